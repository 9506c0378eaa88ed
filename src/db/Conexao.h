#pragma once
#include <QSqlDatabase>
#include <QString>

// The program's connection as the statements and the units of work run on
// it: the connection itself, whether it was lost, and whether a unit of
// work holds its transaction. Opening and closing it: db/Banco.h.
namespace db {

// The one connection of the program ("ibdb").
inline constexpr const char* kConexao = "ibdb";

QSqlDatabase ibdb();

// Reconnection: when an operation (a statement of db::executa outside a unit
// of work, or the start of a unit of work) finds the connection lost - the
// server restarted, the attachment was ended - it opens the connection again
// with the same settings, once, and goes on. A connection that could not be
// opened again stays marked lost, so the next operation tries again; one
// closed on purpose (fechaBanco) is not reopened. While it is marked lost,
// ibdb() outside a unit of work reconnects too, for the statements that are
// built on it directly.
void marcaConexaoPerdida();
bool conexaoPerdida();

// Closes the connection and opens it again with the same database, user,
// password and options. False with the reason when it could not.
bool reconecta(QString* erro = nullptr);

// True while a unit of work holds the connection's transaction.
bool unidadeDeTrabalhoAberta();

}  // namespace db
