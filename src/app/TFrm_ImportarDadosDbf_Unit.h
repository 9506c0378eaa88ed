#pragma once
#include "app/ImportacaoDbf.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

// "Importador de Dados": replaces the rows of a table with those of the
// dBASE file of the same name.
class TFrm_ImportarDadosDbf_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ImportarDadosDbf_Unit(QWidget* dono = nullptr);
    ~TFrm_ImportarDadosDbf_Unit() override;

    // "Pesquisar" with the file already chosen (the dialog's part is apart).
    void escolheArquivo(const QString& caminhoCompleto);
    void BTNPathClick();
    void BTNImportarClick();

private:
    void mostraOrigem();
    void mostraDestino(const QString& tabela);

    QLineEdit* EdPath = nullptr;
    QLineEdit* EdArquivo = nullptr;
    QTableWidget* GridOrigem = nullptr;
    QTableWidget* GridDestino = nullptr;
    QLabel* Rodape1 = nullptr;
    QLabel* Rodape2 = nullptr;
    TabelaDbf origem_;
    QString tabela_;  // the table named by the file read
    bool origemAberta_ = false;
};
