#pragma once
#include "reports/finance/PosicaoDePagamentos.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Posição de pagamentos": one student's titles of the school year, with
// the report of them. The Sarvenelo edition's window (TFrm_pospag_SV) adds
// each title's description to the report.
class TFrm_pospag_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_pospag_Unit(QWidget* dono = nullptr) : TFrm_pospag_Unit(dono, false) {}
    ~TFrm_pospag_Unit() override;

    Q_INVOKABLE void CarregaAluno();
    Q_INVOKABLE void CarregaTitulos();
    void BTNPesquisarClick();
    void btImpClick();

    const QList<financeiro::LinhaDaPosicao>& linhas() const { return linhas_; }

protected:
    TFrm_pospag_Unit(QWidget* dono, bool sarvenelo);

private:
    void mostraLinhas();

    bool sarvenelo_;
    QString unidade_;
    QString ano_;
    QLineEdit* mkrgm = nullptr;
    QLabel* MKNOM = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    financeiro::AlunoDaPosicao aluno_;
    QList<financeiro::LinhaDaPosicao> linhas_;
};

class TFrm_pospag_SV : public TFrm_pospag_Unit {
    Q_OBJECT
public:
    explicit TFrm_pospag_SV(QWidget* dono = nullptr) : TFrm_pospag_Unit(dono, true) {}
};
