#pragma once
#include <functional>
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
// A number that changes whenever a unit of work's transaction begins (the
// outermost unit's start, a commit midway): what was prepared in one such
// transaction is prepared again in the next (db::ComandoDaUnidade).
quint64 transacaoDaUnidadeDeTrabalho();
void novaTransacaoDaUnidadeDeTrabalho();

// What this workstation is doing, for the clerk of another workstation that
// waits for rows this one holds: the user and the window open. Kept on the
// connection (and again on each new one).
void defineTrabalhoAtual(const QString& usuario, const QString& trabalho);

// This workstation's name, as other workstations and the receipts see it.
QString nomeDaEstacao();

// For opening and closing the connection (db/Banco.cpp) and for the units
// of work (db/UnidadeDeTrabalho.cpp):
// - the connection object as it stands, never reopened here;
QSqlDatabase conexaoSemReconectar();
// - an attach or a detach starts from a clean errno (see Conexao.cpp);
void semInterrupcaoPendente();
// What must let go of the connection before it closes (its prepared
// statements): registered once, run before each close (db/Banco.cpp) and by
// reconecta().
void aoFecharAConexao(std::function<void()> acao);
// Runs what aoFecharAConexao registered; called just before the
// program's connection is closed.
void antesDeFecharAConexao();
// - the connection says which workstation it is and what it is doing, where
//   another workstation's connection can read it (the monitoring tables);
void identificaConexao();
// - a connection opened or closed on purpose is no longer lost;
void esqueceConexaoPerdida();
// - a unit of work begins or ends (they nest).
void entraNaUnidadeDeTrabalho();
void saiDaUnidadeDeTrabalho();

}  // namespace db
