#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Pagamentos ao Banco": the titles due in a date range that were sent, or
// not sent, to the bank.
class TfrmCarBanco : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCarBanco(QWidget* dono = nullptr);
    ~TfrmCarBanco() override;

    void btPesqClick();
    void btImpClick();
    void rgBancoClick();

private:
    QLineEdit* eData1 = nullptr;
    QLineEdit* eData2 = nullptr;
    QRadioButton* sim_ = nullptr;
    QRadioButton* nao_ = nullptr;
    QPushButton* btImp = nullptr;
    QList<QSqlRecord> linhas_;
    bool enviados_ = true;
};
