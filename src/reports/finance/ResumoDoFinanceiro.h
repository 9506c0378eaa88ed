#pragma once
#include "db/Dinheiro.h"
#include "db/Consulta.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>

namespace relatorio {
class Relatorio;
}

// The amount generated, paid and in default of the titles of a school year,
// per parcel, per series or per school level, with running grand totals.
namespace financeiro {

enum class FiltroDoResumo { Parcela, Serie, Curso };

// The titles of the unit and year in the order of the filter; a failed result
// when the query failed.
db::Resultado buscaResumoDoFinanceiro(const QString& unidade, const QString& ano,
                                                          FiltroDoResumo filtro);

// One group of the summary and the grand totals after it.
struct GrupoDoResumo {
    QString texto, tipo;
    db::Dinheiro gerado, pago, inadimplencia;
    db::Dinheiro totalGerado, totalPago, totalInadimplencia;
};

// The groups of rows (consecutive rows with the same key); a title paid on
// 01/01/1950 or later counts as paid, one without a payment date or with an
// earlier one as in default.
QList<GrupoDoResumo> gruposDoResumo(const QList<QSqlRecord>& linhas, FiltroDoResumo filtro);

struct CabecalhoDoResumo {
    QString unidade;  // the unit caption "01 - ESCOLA"
    QString ano;
    QImage logo;
    QDate emissao;
};

std::unique_ptr<relatorio::Relatorio> relatorioDoResumo(const QList<GrupoDoResumo>& grupos, FiltroDoResumo filtro,
                                                        const CabecalhoDoResumo& cabecalho);

}  // namespace financeiro
