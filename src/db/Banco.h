#pragma once
#include <QSqlDatabase>
#include <QString>

namespace db {

// The one connection of the program ("ibdb").
inline constexpr const char* kConexao = "ibdb";

QSqlDatabase ibdb();

enum class ResultadoConexao { Conectado, SemCaminho, Falhou };

// Opens the database named in the first line of "caminho.txt" of the given
// folder as user sysdba, trying the three configured passwords in turn.
ResultadoConexao ConectaBanco(const QString& pasta);

// Opens a database by path directly (tools and tests).
bool abreBanco(const QString& caminho, QString* erro = nullptr);

void fechaBanco();

// Commits the work of the open unit of work (if any), which then goes on
// in a new transaction.
void ConfirmaTransacao();

}  // namespace db
