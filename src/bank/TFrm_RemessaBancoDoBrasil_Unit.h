#pragma once
#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "Gera arquivo de REMESSA" of the Banco do Brasil schools.
class TFrm_RemessaBancoDoBrasil_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RemessaBancoDoBrasil_Unit(QWidget* dono = nullptr);

    void BTNPathClick();
    void sbGERARCARNEClick();
    // The date of the runs (today unless set, for tests).
    void defineHoje(const QDate& hoje) { hoje_ = hoje; }

private:
    void formataTaxa();

    QLineEdit* ed_PATH_ORIGEM = nullptr;
    QComboBox* EdAnoLetivo = nullptr;
    QComboBox* mktipo = nullptr;
    QLineEdit* Ed_CARNUMPAR = nullptr;
    QLineEdit* ED_RGM = nullptr;
    QComboBox* mkMes = nullptr;
    QComboBox* mkDia = nullptr;
    QLineEdit* ed_TAXA = nullptr;
    QLabel* pStatus = nullptr;
    QDate hoje_;
};
