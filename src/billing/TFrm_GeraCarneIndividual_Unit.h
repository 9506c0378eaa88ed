#pragma once
#include "billing/TitulosIndividuais.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace masterdata {
class GrupoDeOpcoes;
}

namespace billing {
class GradeDeTitulos;
}

// "Geração de Carnês - Individual": one monthly-fee, enrolment or
// reservation title for the student of the student window.
class TFrm_GeraCarneIndividual_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_GeraCarneIndividual_Unit(QWidget* dono = nullptr);

    Q_INVOKABLE void CarregaAluno();
    Q_INVOKABLE void CarregaTitulos();
    void BTNPesquisarClick();
    void BTNGerarCarne1Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void GeraTitulo();
    void mostraTitulos(const QString& tipo);

    QLineEdit* mkrgm = nullptr;
    QLabel* lnome = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    masterdata::GrupoDeOpcoes* rgTipPag = nullptr;
    QLineEdit* ed_DiaVenc = nullptr;
    QLineEdit* Ed_mesi = nullptr;
    QLineEdit* ed_par = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    QPushButton* BTNGerarCarne1 = nullptr;
    billing::GradeDeTitulos* grade = nullptr;
    // The student query: exactly one row lets "Gerar Carnês" run.
    QList<billing::AlunoDaGeracao> alunos_;
};
