#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Sends the responsibles of one series a collection notice by e-mail, from
// the older system's dBASE tables (folder setting PASTA_ALIASFINA).
class TfrmMail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMail(QWidget* dono = nullptr);

private:
    void executa();
    bool envia();

    inadimplencia::Contexto contexto_;
    QComboBox* serie_ = nullptr;
    QDateEdit* dataFinal_ = nullptr;
    QLineEdit* para_ = nullptr;
    QLabel* aluno_ = nullptr;
    QPushButton* enviar_ = nullptr;
    QStringList corpo_;
};
