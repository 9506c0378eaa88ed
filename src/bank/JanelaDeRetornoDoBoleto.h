#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;
namespace boleto { class TContaCorrente; struct LeituraDeRetorno; }

// What the two return windows of the boleto component share: the grid of
// bank accounts, the status line and the reading of the chosen file.
class JanelaDeRetornoDoBoleto : public QDialog {
    Q_OBJECT
public:
    explicit JanelaDeRetornoDoBoleto(QWidget* dono, bool porBanco);

    // The unit and school year of the runs: those of the main window when
    // the window opens.
    void defineUnidadeEAno(const QString& unidade, const QString& ano);

protected:
    // The file chosen in the dialog ("Arquivos Retornos (*.ret)"), empty when cancelled.
    QString escolheArquivo();
    // The account of the selected row; false after a message when none.
    bool contaSelecionada(boleto::TContaCorrente* conta);
    void status(const QString& texto);

    QTableWidget* dbgCtc_;
    QLabel* pControle_;
    QString unidade_;
    QString ano_;

private:
    QList<int> chaves_;
};
