#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/finance/RelacoesDasEdicoes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// "Relação de Mensalidades Atrasados" of the Quelm and Sarvenelo editions:
// the paid titles of one school year per student, by parcel or the
// differences. Tfrm_Pag_osko lists a calendar year by family and exports;
// Tfrm_Pag_osko_2 compares what fell due with what was paid at due date.
class Tfrm_Pag_quelm : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Pag_quelm(QWidget* dono = nullptr) : Tfrm_Pag_quelm(dono, financeiro::EdicaoDaRelacao::Quelm) {}

    void btBuscarClick();
    void btVisClick();
    void btImpClick();

protected:
    Tfrm_Pag_quelm(QWidget* dono, financeiro::EdicaoDaRelacao edicao);

private:
    QRadioButton* radio(const char* texto, const char* nome);
    void mostraSaidas(bool sim);
    void imprime(bool visualizar);
    void exporta();
    QString tipo() const;

    financeiro::EdicaoDaRelacao edicao_;
    listas::Contexto contexto_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QRadioButton* ckbDif = nullptr;
    QRadioButton* ckbMes = nullptr;
    QRadioButton* ckbPag = nullptr;
    QRadioButton* ckbmen = nullptr;
    QRadioButton* ckbMat = nullptr;
    QRadioButton* ckbtd = nullptr;
    QCheckBox* CBmat = nullptr;
    QCheckBox* CBres = nullptr;
    QCheckBox* CBmensal = nullptr;
    QCheckBox* CBarq = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    std::optional<financeiro::Linhas> linhas_;
    financeiro::FiltroDaEdicao busca_;  // what the rows were searched with: the page header says it
    ui::EscolhasDaBusca escolhas_;       // the boxes as the search read them: the print reads these
};

class Tfrm_Pag_osko : public Tfrm_Pag_quelm {
    Q_OBJECT
public:
    explicit Tfrm_Pag_osko(QWidget* dono = nullptr) : Tfrm_Pag_quelm(dono, financeiro::EdicaoDaRelacao::Osko) {}
};

class Tfrm_Pag_osko_2 : public Tfrm_Pag_quelm {
    Q_OBJECT
public:
    explicit Tfrm_Pag_osko_2(QWidget* dono = nullptr) : Tfrm_Pag_quelm(dono, financeiro::EdicaoDaRelacao::OskoVencto) {}
};
