#pragma once
#include <QDialog>
#include <QList>

#include "reports/finance/ResumoDoFinanceiro.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Resumo do Financeiro": generated, paid and overdue amounts of a school
// year per parcel, series or school level.
class Trel_fina_resumo : public QDialog {
    Q_OBJECT
public:
    explicit Trel_fina_resumo(QWidget* dono = nullptr);
    ~Trel_fina_resumo() override;

    void CHECAClick();
    void PRINT1Click();
    void PRINT2Click();

private:
    std::unique_ptr<relatorio::Relatorio> relatorio() const;

    QComboBox* anobox = nullptr;
    QRadioButton* parcela_ = nullptr;
    QRadioButton* serie_ = nullptr;
    QRadioButton* curso_ = nullptr;
    QPushButton* CHECA = nullptr;
    QPushButton* PRINT1 = nullptr;
    QPushButton* PRINT2 = nullptr;
    QLabel* aguarde_ = nullptr;
    financeiro::FiltroDoResumo filtro_ = financeiro::FiltroDoResumo::Parcela;
    QList<financeiro::GrupoDoResumo> grupos_;
    QString ano_;
};
