/*
 * Declares the dialog whose search result lives in linhas_ from a successful search until a filter
 * change, a cancel or a print, with cabecalho_ describing that same search.
 */
#pragma once
#include "reports/delinquency/PagamentosPorSerie.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// Payments or delinquents of one title kind by series and period.
class TfrmPosSer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPosSer(QWidget* dono = nullptr);
    // Only today's date comes from the caller; the rest is read from the widgets and the session.
    inadimplencia::FiltroPorSerie filtro(const QDate& hoje) const;

private:
    void busca();
    void cancela();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QCheckBox* ckPeriodo_ = nullptr;
    QComboBox* cbSerie_ = nullptr;
    QComboBox* cbTurma_ = nullptr;
    QCheckBox* ckSerie_ = nullptr;
    QComboBox* cbAno_ = nullptr;
    QRadioButton* rbPagamentos_ = nullptr;
    QRadioButton* rbInadimplentes_ = nullptr;
    // Ids 0 to 4, cast to TipoDePagamento.
    QButtonGroup* tipos_ = nullptr;
    QCheckBox* ckCiclo_ = nullptr;
    // Ids 1 to 4, cast to Ciclo.
    QButtonGroup* ciclos_ = nullptr;
    QRadioButton* rbRgm_ = nullptr;
    QRadioButton* rbVencimento_ = nullptr;
    QPushButton* btBuscar_ = nullptr;
    QPushButton* btVisualizar_ = nullptr;
    QPushButton* btImprimir_ = nullptr;
    QPushButton* btCancelar_ = nullptr;
    // Empty means no usable search, which differs from a search that found no rows.
    std::optional<inadimplencia::Linhas> linhas_;
    inadimplencia::CabecalhoPorSerie cabecalho_;
};
