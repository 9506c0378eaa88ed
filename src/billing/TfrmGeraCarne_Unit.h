#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace masterdata { class GrupoDeOpcoes; }

// "Geração de Carnês": the batch generation of a year's titles handed to
// the boleto component (logic in GeracaoDeCarnes).
class TfrmGeraCarne_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGeraCarne_Unit(QWidget* dono = nullptr);

    void GeraCarnes();

private:
    void carregaContas();
    void mudaModo();
    void pesquisaAluno();
    QString linhaDoLog() const;

    QComboBox* cbAnoLet_;
    QLineEdit* eRGM_;
    QPushButton* BTNPesquisarAluno_;
    QComboBox* SERBOX_;
    QComboBox* TURBOX_;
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
    QTableWidget* dbgCtc_;
    QPushButton* BitBtn1_;
    QProgressBar* Gauge1_;
    QLabel* registros_;
    QLabel* atual_;
    QList<int> chaves_;
    QPointer<QDialog> pesquisa_;
};
