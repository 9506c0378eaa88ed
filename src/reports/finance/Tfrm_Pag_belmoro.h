#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/finance/ListaDePagamentos.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// "Relação de Mensalidades Atrasados": the titles paid in a period, on
// dot-matrix pages or exported. Model 2 (Tfrm_Pag_belmoro2) lists every
// school year and every type but "D", with the net-value choice.
class Tfrm_Pag_belmoro : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Pag_belmoro(QWidget* dono = nullptr) : Tfrm_Pag_belmoro(dono, 1) {}

    void btBuscarClick();
    void btVisClick();
    void btImpClick();
    void BtarqClick();

protected:
    Tfrm_Pag_belmoro(QWidget* dono, int modelo);

private:
    void mostraSaidas(bool sim);
    void imprime(bool visualizar, bool comoNaVisualizacao);

    int modelo_;
    QString unidade_, ano_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QRadioButton* ckbDif = nullptr;
    QRadioButton* ckbMes = nullptr;
    QRadioButton* ckbPag = nullptr;
    QCheckBox* CBmat = nullptr;
    QCheckBox* CBres = nullptr;
    QCheckBox* CBmensal = nullptr;
    QCheckBox* CBeve = nullptr;
    QCheckBox* CBarq = nullptr;
    QCheckBox* CkBliq = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    QPushButton* Btarq = nullptr;
    QLabel* llin = nullptr;
    QList<QSqlRecord> linhas_;
    financeiro::FiltroDePagamentos busca_;  // what the rows were searched with: the page header says it
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};

class Tfrm_Pag_belmoro2 : public Tfrm_Pag_belmoro {
    Q_OBJECT
public:
    explicit Tfrm_Pag_belmoro2(QWidget* dono = nullptr) : Tfrm_Pag_belmoro(dono, 2) {}
};
