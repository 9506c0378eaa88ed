#pragma once
#include <QDate>
#include <QStringList>
#include <optional>

namespace relatorio {
class Relatorio;
}

// The stored activity logs (XOVDLOG) read back for the log viewer.
namespace consultaDeLog {

// The names of the users of a unit; nullopt with the user's text in erro
// when the query failed.
std::optional<QStringList> usuariosDaUnidade(const QString& unidade, QString* erro = nullptr);

// The memo text: every log of the user in the unit stored from the first
// date at 00:00 to the last date at 23:59, by moment, each followed by a
// line of 55 "-". nullopt with the user's text in erro when the query failed.
std::optional<QString> buscaLogs(const QString& unidade, const QString& usuario, const QDate& de, const QDate& ate,
                                 QString* erro = nullptr);

// The report over the memo lines (one detail line each): title "Consulta do
// LOG", the date of issue, "Ocorrências" and the user and date line.
void montaRelatorio(relatorio::Relatorio& relatorio, const QStringList& linhas, const QString& usuario,
                    const QDate& data);

}  // namespace consultaDeLog
