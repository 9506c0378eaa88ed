/*
 * Declares a dialog that searches first and prints afterwards, keeping the search result between
 * the two steps.
 */
#pragma once
#include <QDialog>
#include <QList>

#include "reports/finance/FechamentoDeCaixa.h"

class QCheckBox;
class QComboBox;
class QPushButton;

// "Relação por Fechamento de Caixa": what was received day by day, titles
// or cash-desk sales, on dot-matrix pages.
class TFRM_Rel_Fechamento_Quelm : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Rel_Fechamento_Quelm(QWidget* dono = nullptr);
    ~TFRM_Rel_Fechamento_Quelm() override;

    void sbExecuteClick();
    void btvisuClick();
    void PRINTAClick();

private:
    void imprime(bool visualizar);
    void reabreBusca();

    QString unidade_, ano_;
    QComboBox* SERBOX = nullptr;
    QComboBox* TURBOX = nullptr;
    QComboBox* CBmes = nullptr;
    QComboBox* CBDia = nullptr;
    QCheckBox* CBcx = nullptr;
    QCheckBox* CBger = nullptr;
    QPushButton* sbExecute = nullptr;
    QPushButton* btvisu = nullptr;
    QPushButton* printa = nullptr;
    // Joined by date; replaced only when a search reads all its sources without error.
    QList<financeiro::LinhaDeFechamento> linhas_;
    // Stored with linhas_ so the output matches the search, not the current check boxes.
    financeiro::TipoDeFechamento tipo_ = financeiro::TipoDeFechamento::Titulos;
    // Set when the search had a month but no day.
    bool totalDoMes_ = false;
};
