/*
 * Declares the dialog that charges one event to one student, holding the events and student rows
 * that its loads leave for the generate button.
 */
#pragma once
#include "billing/TitulosIndividuais.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace billing {
class GradeDeTitulos;
}

// "Geração de Carnês - Individual" of events: one event title for the
// student of the student window.
class TFrm_GeraeventoIndividual_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_GeraeventoIndividual_Unit(QWidget* dono = nullptr);

    // Invokable by name through Qt's meta-object system, so renaming it can break a caller without
    // a compile error.
    Q_INVOKABLE void CarregaAluno();
    Q_INVOKABLE void CarregaTitulos();
    void BTNPesquisarClick();
    void BTNGerarCarne1Click();

protected:
    void showEvent(QShowEvent* evento) override;
    // Esc does not close this window.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void GeraTituloEvento();

    QLineEdit* mkrgm = nullptr;
    QLabel* lnome = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    QComboBox* cbeve = nullptr;
    QLineEdit* ed_DiaVenc = nullptr;
    QLineEdit* Ed_mesi = nullptr;
    QLineEdit* Ed_VALOR = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    QPushButton* BTNGerarCarne1 = nullptr;
    billing::GradeDeTitulos* grade = nullptr;
    // In the order of cbeve's entries, whose index selects from it.
    QList<billing::EventoDaUnidade> eventos_;
    // Generation needs exactly one row here.
    QList<billing::AlunoDaGeracao> alunos_;
    // Set after the first warning about events, so that later loads stay silent.
    bool avisouSemEventos_ = false;
};
