#pragma once
#include <QDate>
#include <QStringList>
#include <optional>

namespace relatorio {
class Relatorio;
}

// The stored activity logs (XOVDLOG) read back for the log viewer.
namespace consultaDeLog {

// The names of the users of a unit; empty when the query failed (the user
// was told).
std::optional<QStringList> usuariosDaUnidade(const QString& unidade);

// The memo text: every log of the user in the unit stored from the first
// date at 00:00 to the last date at 23:59, by moment, each followed by a
// line of 55 "-". Empty when the query failed (the user was told).
std::optional<QString> buscaLogs(const QString& unidade, const QString& usuario, const QDate& de, const QDate& ate);

// The report over the memo lines (one detail line each): title "Consulta do
// LOG", the date of issue, "Ocorrências" and the user and date line.
void montaRelatorio(relatorio::Relatorio& relatorio, const QStringList& linhas, const QString& usuario,
                    const QDate& data);

}  // namespace consultaDeLog
