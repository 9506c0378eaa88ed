#pragma once
#include "reports/common/Listas.h"
#include "reports/finance/RelacoesDePagamento.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// "Relação de Mensalidades Atrasados": the titles paid in a period that were
// settled by hand or from a bank return file, grouped by due date.
class Tfrm_Pag_PeludM : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Pag_PeludM(QWidget* dono = nullptr);

    void btBuscarClick();
    void btVisClick();
    void btImpClick();

private:
    void imprime(bool visualizar);
    QString tipoDeBaixa() const;

    listas::Contexto contexto_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    std::optional<listas::Linhas> linhas_;
    financeiro::FiltroDeBaixas busca_;  // what the rows were searched with: the page header says it
};
