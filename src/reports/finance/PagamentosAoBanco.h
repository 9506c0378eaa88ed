#pragma once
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

// The titles of a unit due in a date range that were sent, or not sent, to
// the bank in a remittance, with their values and a total.
namespace financeiro {

// The titles of the unit due between the dates (both included) whose
// remittance mark is "S" (enviados) or "N"; a failed result when the query failed.
db::Resultado buscaPagamentosAoBanco(const QString& unidade, const QDate& inicio, const QDate& fim,
                                                         bool enviados);

std::unique_ptr<relatorio::Relatorio> relatorioDePagamentosAoBanco(const QList<QSqlRecord>& linhas, bool enviados,
                                                                    const QString& escola, const QImage& logo,
                                                                    const QDate& emissao);

}  // namespace financeiro
