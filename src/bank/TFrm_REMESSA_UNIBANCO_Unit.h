#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

// "Gera arquivo de REMESSA" of the Belmoro and Quelm schools: the Unibanco
// remittance and the Banco Real one, for the account picked in the grid.
class TFrm_REMESSA_UNIBANCO_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_REMESSA_UNIBANCO_Unit(QWidget* dono = nullptr);

    void BTNPathClick();
    void sbGERARCARNEClick();   // "Remessa Unibanco"
    void SpeedButton2Click();   // "Remessa (REAL)"

private:
    void carregaContas();
    void gera(bool real);

    QLineEdit* ed_PATH_ORIGEM = nullptr;
    QComboBox* mkDia = nullptr;
    QComboBox* mkMes = nullptr;
    QLineEdit* EdAnoLetivo = nullptr;
    QComboBox* mktipo = nullptr;
    QLineEdit* Ed_CARNUMPAR = nullptr;
    QLineEdit* ED_RGM = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPlainTextEdit* MSG1 = nullptr;
    QPlainTextEdit* msg2 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QRadioButton* r1 = nullptr;
    QRadioButton* r2 = nullptr;
    QRadioButton* R3 = nullptr;
    QLabel* pStatus = nullptr;
    QStringList contas_;  // AGEN of each grid row
};
