#pragma once
#include <QByteArray>
#include <QString>
#include <initializer_list>

class QSqlError;

// Rows another workstation holds. Every transaction the program starts (a
// unit of work's, a single statement's, a counter's) waits for such rows at
// most esperaPorTrava() seconds; the failure then says which workstation
// holds them and what it is doing there, and that nothing was stored.
namespace db {

struct Resultado;  // db/Consulta.h

// The setting ESPERA_POR_TRAVA, 10 by default, read when the connection opens.
int esperaPorTrava();
// The parameters of a transaction that begin with inicio (version, access,
// isolation) and wait for a locked row at most esperaPorTrava() seconds.
QByteArray parametrosComEsperaLimitada(std::initializer_list<char> inicio);

// What this workstation is doing, for the clerk of another workstation that
// waits for rows this one holds: the user and the window open. Kept on the
// connection (and again on each new one).
void defineTrabalhoAtual(const QString& usuario, const QString& trabalho);

// Who holds the rows a statement waited for, from the number of the
// holding transaction the server gave: the workstation, its user and the
// window open there (X (usuário U), em "W"); empty when that transaction is
// over or cannot be read.
QString quemSeguraATransacao(qint64 transacao);

// The failure was a wait for rows another workstation still holds, longer
// than esperaPorTrava(): mensagemDaFalha then names that workstation and
// what it is doing, and says that nothing was stored.
bool emUsoPorOutraEstacao(const QSqlError& erro);
bool emUso(const Resultado& r);

}  // namespace db
