#pragma once
#include "events/Refinanciamento.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// "Controle de Dívidas": the instalment plan of one student's refinanced
// debt or split enrolment, edited in a grid of parcels and saved as titles.
class TFRM_Dividas : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Dividas(QWidget* dono = nullptr);

    void BtnLocalizarClick();
    void BtnOkClick();
    void BtnGravarClick();
    void BtnCancelClick();

private:
    eventos::Especie especie() const;
    void mostraPlano(const eventos::Plano& plano);
    eventos::Plano planoDaGrade() const;

    QString unidade_, ano_;
    eventos::Plano carregado_;  // the titles as the grid was loaded from them
    // The receipt of the last save of the plan on screen, when its outcome is unknown.
    QString reciboIncerto_;
    QComboBox* CBAluno = nullptr;
    QLineEdit* EdRGM = nullptr;
    QComboBox* CBTipo = nullptr;
    QCheckBox* CHB1 = nullptr;
    QLineEdit* EDvrtot = nullptr;
    QComboBox* CBpar = nullptr;
    QLineEdit* EDvenc = nullptr;
    QWidget* P1 = nullptr;
    QWidget* P4 = nullptr;
    QLabel* LBRES = nullptr;
    QTableWidget* SGDiv = nullptr;
};
