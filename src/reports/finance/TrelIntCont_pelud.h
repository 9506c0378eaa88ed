#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/finance/ControleDePagamentos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QWidget;

// "Controle de Pagamentos": the monthly fees due in a month, paid on time,
// late or not at all, by course level, on screen and on one dot-matrix page.
// TrelIntCont_belmoro is the same window for the other editions.
class TrelIntCont_pelud : public QDialog {
    Q_OBJECT
public:
    explicit TrelIntCont_pelud(QWidget* dono = nullptr);

    void pesquisa();
    void imprime();

private:
    void mostraResultado(bool sim);

    listas::Contexto contexto_;
    QComboBox* cbMes = nullptr;
    QCheckBox* CBliq = nullptr;
    QPushButton* btImprimir = nullptr;
    QWidget* pQuadros = nullptr;
    QTableWidget* gridReais = nullptr;
    QTableWidget* gridPercentuais = nullptr;
    financeiro::QuadrosDeControle quadros_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};

class TrelIntCont_belmoro : public TrelIntCont_pelud {
    Q_OBJECT
public:
    explicit TrelIntCont_belmoro(QWidget* dono = nullptr) : TrelIntCont_pelud(dono) {}
};
