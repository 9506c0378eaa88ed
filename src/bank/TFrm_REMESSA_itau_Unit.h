#pragma once
#include <QDate>
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// "Gera arquivo de REMESSA" of the Itaú portfolio 172, for titles already
// generated, to the account picked among the XOVDHEAD rows.
class TFrm_REMESSA_itau_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_REMESSA_itau_Unit(QWidget* dono = nullptr);

    void BTNPathClick();
    void sbGERARCARNEClick();
    void defineHoje(const QDate& hoje) { hoje_ = hoje; }

private:
    void carregaContas();

    QLineEdit* ed_PATH_ORIGEM = nullptr;
    QComboBox* mkMes = nullptr;
    QComboBox* mkDia = nullptr;
    QLineEdit* EdAnoLetivo = nullptr;
    QLineEdit* ED_RGM = nullptr;
    QLineEdit* Ed_CARNUMPAR = nullptr;
    QComboBox* mktipo = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* pStatus = nullptr;
    QList<int> contas_;
    QDate hoje_;
};
