#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// Nosso-número restoration from a Banco do Brasil remittance file.
class TFrm_recup_carnosso : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_recup_carnosso(QWidget* dono = nullptr);

private:
    void BitBtn1Click();

    QLineEdit* epath_ = nullptr;
    QLineEdit* EANO_ = nullptr;
    QComboBox* CBPAR_ = nullptr;
    QLabel* LSTatus_ = nullptr;
    QTableWidget* grade_ = nullptr;
};
