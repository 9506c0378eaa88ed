#pragma once
#include "billing/ContasDeRemessa.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// Generation and remittance: one title per student marked for remittance,
// for one type and parcel, with the CNAB 400 remittance file of the bank
// account chosen in the grid.
class TfrmBradesco : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBradesco(QWidget* dono = nullptr);

private:
    void montaTela();
    void caminhoPadrao();
    void CarregaSeriesTurmas();
    bool AbreHeader();
    bool AbreConta();
    void cbSerChange();
    void btGerarClick();

    QString unidade_;
    QString ano_;
    QList<billing::HeaderDeRemessa> headers_;
    std::optional<billing::ContaDeRemessa> conta_;

    QLineEdit* eCmh_ = nullptr;
    QLabel* lAno_ = nullptr;
    QComboBox* cbDia_ = nullptr;
    QComboBox* cbMes_ = nullptr;
    QLabel* lpi_ = nullptr;
    QComboBox* cbParcela_ = nullptr;
    QLabel* lpf_ = nullptr;
    QComboBox* cbparfim_ = nullptr;
    QComboBox* cbSer_ = nullptr;
    QComboBox* cbTur_ = nullptr;
    QLineEdit* eRGM_ = nullptr;
    QComboBox* cbTipPag_ = nullptr;
    QCheckBox* ckbRem_ = nullptr;
    QTableWidget* dbgHeader_ = nullptr;
    QPushButton* btGerar_ = nullptr;
    QProgressBar* brProgresso_ = nullptr;
    QLabel* pStatus_ = nullptr;
};
