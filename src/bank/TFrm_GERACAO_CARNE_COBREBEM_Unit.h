#pragma once
#include "bank/GeracaoCobreBem.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace masterdata { class GrupoDeOpcoes; }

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

private:
    void botoes();
    int chaveDaConta() const;
    QString linhaDoLog() const;

    QComboBox* cbAnoLet_;
    QLineEdit* eRGM_;
    masterdata::GrupoDeOpcoes* rgTipPag_;
    masterdata::GrupoDeOpcoes* RGTIPMAT_;
    QRadioButton* rbMen_;
    QRadioButton* rbAn_;
    QComboBox* cbDiaVenc_;
    QComboBox* cbMesVenc_;
    QComboBox* cbNumPar_;
    QCheckBox* ckbRemessa_;
    QCheckBox* ckbVTot_;
    QCheckBox* CheckBox1_;
    QComboBox* SERBOX_;
    QComboBox* TURBOX_;
    QPlainTextEdit* ed_Demonstrativo_;
    QPlainTextEdit* ed_InstrucoesCaixa_;
    QTableWidget* dbgCtc_;
    QPushButton* btGerar_;
    QPushButton* btRemessa_;
    QPushButton* btBoleto_;
    QProgressBar* Gauge1_;
    QLabel* registros_;
    QLabel* atual_;
    QList<int> chaves_;
    QList<QString> bancos_;
    QList<bank::DocumentoVirtual> documentos_;
};
