#pragma once
#include "reports/common/Listas.h"
#include "reports/finance/ListaParaContabilidade.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

// "RELAÇÃO PARA CONTABILIDADE": a class's titles paid in a month, for the
// school's accountant.
class Tfrm_Rel_Cont_Pelud : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Rel_Cont_Pelud(QWidget* dono = nullptr);

    void btBuscarClick();
    void btVisClick();
    void btImpClick();

private:
    void imprime(bool visualizar);

    listas::Contexto contexto_;
    QComboBox* cbMes = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QComboBox* cbPer = nullptr;
    QRadioButton* rbVencimento = nullptr;
    QRadioButton* rbPagamento = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    std::optional<listas::Linhas> linhas_;
    financeiro::CabecalhoDaContabilidade cabecalho_;  // what the rows were searched with: the page header says it
};
