#pragma once
#include "support/HistoriaSemeada.h"

#include "reports/delinquency/Inadimplencia.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/delinquency/PagamentosPorSerie.h"

#include <QHash>
#include <QString>
#include <optional>

// The searches of the lists of a unit's titles as a clerk runs them at a
// moment of the history, over the widest period the date boxes take: one
// set-up for the checks that read their rows and those that read their
// pages.
namespace escolas {

// The overdue lists of the school year (phones, addresses, by parcel):
// open titles of the year due before the moment's day, every kind but the
// refinanced debt.
inadimplencia::FiltroDeAtrasados vencidosDoAno(const Momento& m, const QString& unidade, const QString& ano);

// Payments (or delinquents) of monthly fees by series, of the school year.
inadimplencia::FiltroPorSerie porSerieDoAno(const Momento& m, const QString& unidade, const QString& ano, bool inadimplentes);

// Delinquents of monthly fees by due-date range of the school year: its
// enrolments and the titles the search finds, as both outputs take them.
struct FaixaLida {
    QHash<QString, inadimplencia::Linha> alunos;
    inadimplencia::Linhas titulos;
};
std::optional<FaixaLida> faixaDoAno(const Momento& m, const QString& unidade, const QString& ano, QString* erro);

}  // namespace escolas
