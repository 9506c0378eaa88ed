#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

// "Consulta do log": the stored activity logs of a user of the login's unit
// in a date range, a text search in them, and their preview or print.
class Tfrm_cons_log : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_cons_log(QWidget* dono = nullptr);

    void fbtn_consulta1Click();
    // Searches the memo for the text (as typed, case-sensitive) and says whether it is there.
    void localizaTexto(const QString& texto);
    void FlatButton2Click();
    void PRINT2Click();
    QStringList linhasDoRelatorio() const { return linhas_; }

private:
    void FlatButton1Click();

    QComboBox* cbUsuario = nullptr;
    QDateEdit* dtInicial = nullptr;
    QDateEdit* dtFinal = nullptr;
    QPlainTextEdit* Mhis = nullptr;
    QPushButton* fbtn_consulta1 = nullptr;
    QPushButton* FlatButton1 = nullptr;
    QPushButton* FlatButton2 = nullptr;
    QPushButton* PRINT2 = nullptr;
    QPushButton* fbtn_sair = nullptr;
    QStringList linhas_;  // the report's rows: one per memo line
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};
