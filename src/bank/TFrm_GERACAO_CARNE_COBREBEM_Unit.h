#pragma once
#include "bank/GeracaoCobreBem.h"
#include "billing/PartesDaGeracao.h"

#include <QDialog>
#include <QList>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Geração de Carnês" of the boleto component: titles, then the remittance
// file or the slips, and the settlement of a return file.
class TFrm_GERACAO_CARNE_COBREBEM_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_GERACAO_CARNE_COBREBEM_Unit(QWidget* dono = nullptr);

    void Gerar();
    void Remessa();
    void Boleto();
    // The settlement of a chosen return file ("RETORNO - Baixa Automática" asks for it first).
    void Retorno(const QString& arquivo);
    const QList<bank::DocumentoVirtual>& documentos() const { return documentos_; }

    void reject() override;

private:
    void botoes();
    int chaveDaConta() const;
    QString linhaDoLog() const;

    QPlainTextEdit* ed_Demonstrativo_;
    QPlainTextEdit* ed_InstrucoesCaixa_;
    billing::CamposDoCarne campos_;
    QTableWidget* dbgCtc_;
    QPushButton* btGerar_;
    QPushButton* btRemessa_;
    QPushButton* btBoleto_;
    QList<int> chaves_;
    QList<QString> bancos_;
    QList<bank::DocumentoVirtual> documentos_;
    int contaDosDocumentos_ = 0;  // the account chosen at "Gerar"
};
