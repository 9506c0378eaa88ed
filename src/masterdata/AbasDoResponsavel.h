#pragma once
#include "masterdata/CamposDeColunas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace masterdata {

class TelaDoAluno;

// "Cadastro de Responsáveis" of the student windows: the full family row of
// the student on screen (father, mother, billing or third payer).
class AbasDoResponsavel : public QDialog {
    Q_OBJECT
public:
    AbasDoResponsavel(TelaDoAluno& aluno, QWidget* dono);
    void gravaClick();
    void cancelaClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TelaDoAluno& aluno_;
    CamposDeColunas campos_;
    QString codigo_;
    QLineEdit* codigoCaixa_ = nullptr;
    QLabel* ano_ = nullptr;
    QLabel* nome_ = nullptr;
    QTabWidget* paginas_ = nullptr;
};

// Opens the editor of the edition's student window, modally; when it closes
// the student window shows the family again.
void abreAbasDoResponsavel(TelaDoAluno& aluno);

}  // namespace masterdata

class TFrm_Cadastro_Res_padrao : public masterdata::AbasDoResponsavel {
    Q_OBJECT
public:
    TFrm_Cadastro_Res_padrao(masterdata::TelaDoAluno& aluno, QWidget* dono);
};

class TFrm_Cadastro_Respon2_Unit : public masterdata::AbasDoResponsavel {
    Q_OBJECT
public:
    TFrm_Cadastro_Respon2_Unit(masterdata::TelaDoAluno& aluno, QWidget* dono);
};
