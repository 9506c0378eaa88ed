#pragma once
#include "db/Recibo.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

// "Arquivos de remessa não gravados": this workstation's bank files that a
// start could not write to their folder (gone, read-only, or refused). The
// clerk writes the chosen one to a folder of their choice, or drops it
// after a question. Opened after the login of a start that left such files,
// by a clerk who may open the windows that write bank files.
class JanelaDeArquivosPendentes : public QDialog {
    Q_OBJECT
public:
    explicit JanelaDeArquivosPendentes(QWidget* dono = nullptr);

    // What a user who may not handle them is told instead of the list:
    // how many files wait and the rights (of the logged edition) that
    // handle them.
    static QString avisoSemDireito(int quantos, int edicao);

    // Reads the list again; false (told) when it cannot be read.
    bool carrega();
    const QList<db::ArquivoPendente>& arquivos() const { return arquivos_; }

    // The chosen file: to a file the clerk picks in a save dialog, or dropped.
    void gravaEmOutraPasta();
    void descarta();

private:
    const db::ArquivoPendente* escolhido();

    QTableWidget* grade_ = nullptr;
    QPushButton* gravarEm_ = nullptr;
    QPushButton* descartar_ = nullptr;
    QList<db::ArquivoPendente> arquivos_;
};
