#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {

// The one connection of the program ("ibdb").
inline constexpr const char* kConexao = "ibdb";

QSqlDatabase ibdb();

enum class ResultadoConexao { Conectado, SemCaminho, Falhou };

// The database passwords tried in turn: settings SENHA_BANCO_1 to 3.
QStringList senhasDoBanco();

// Opens the database named in the first line of "caminho.txt" of the given
// folder as user sysdba, trying the three configured passwords in turn. On
// failure motivo holds the database's own reason (not a database, a
// folder, host unreachable, ...).
ResultadoConexao ConectaBanco(const QString& pasta, QString* motivo = nullptr);

// Opens a database by path directly (tools and tests).
bool abreBanco(const QString& caminho, QString* erro = nullptr);

void fechaBanco();

// Commits the work of the open unit of work (if any), which then goes on
// in a new transaction.
void ConfirmaTransacao();

}  // namespace db
