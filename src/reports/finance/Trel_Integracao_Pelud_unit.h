#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/common/Listas.h"
#include "reports/finance/IntegracaoContabil.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

// "Integração Contábil": a month's or a year's payments by course level on
// one dot-matrix page. Trel_Integracao_belmoro_unit counts only the selected
// school year's titles, refinanced instalments included, in four levels.
class Trel_Integracao_Pelud_unit : public QDialog {
    Q_OBJECT
public:
    explicit Trel_Integracao_Pelud_unit(QWidget* dono = nullptr) : Trel_Integracao_Pelud_unit(dono, false) {}

    void btBuscarClick();
    void btVisClick();
    void btImpClick();

protected:
    Trel_Integracao_Pelud_unit(QWidget* dono, bool belmoro);

private:
    void imprime(bool visualizar);

    bool belmoro_;
    listas::Contexto contexto_;
    QComboBox* cbMes = nullptr;
    QCheckBox* CBanual = nullptr;
    QCheckBox* CBliq = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    std::optional<listas::Linhas> linhas_;
    financeiro::FiltroDaIntegracao busca_;  // what the rows were searched with: the page header says it
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};

class Trel_Integracao_belmoro_unit : public Trel_Integracao_Pelud_unit {
    Q_OBJECT
public:
    explicit Trel_Integracao_belmoro_unit(QWidget* dono = nullptr) : Trel_Integracao_Pelud_unit(dono, true) {}
};
