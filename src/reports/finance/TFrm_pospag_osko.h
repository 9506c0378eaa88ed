#pragma once
#include "reports/common/Listas.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// "Posição de pagamentos": a family's titles of the school year, found by the
// RGM of one of its students, as a graphic report.
class TFrm_pospag_osko : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_pospag_osko(QWidget* dono = nullptr);

    void BTNPesquisarClick();
    void btImpClick();

private:
    listas::Contexto contexto_;
    QString familia_;
    QLineEdit* mkrgm = nullptr;
    QLabel* MKNOM = nullptr;
    QLabel* lres = nullptr;
    QLabel* lser = nullptr;
    listas::Linhas titulos_;
};
