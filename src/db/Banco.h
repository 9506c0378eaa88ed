#pragma once
#include "db/Conexao.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace db {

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

// At the program's end (a session shutdown's SIGTERM included): closes the
// connection, and when the database does not let go within prazo - an
// engine stuck in its detach, a server that no longer answers - ends the
// process at once with codigo instead of hanging. Everything the program
// stores was committed before; a transaction still open is rolled back by
// the engine or the server once the process is gone.
void fechaBancoAoSair(int codigo, std::chrono::milliseconds prazo = std::chrono::seconds(5));

// The bound of fechaBancoAoSair for any closing step: runs fecha in this
// thread and, when it has not returned within prazo, writes why on stderr
// and ends the process with codigo.
void executaComPrazoDeSaida(const std::function<void()>& fecha, std::chrono::milliseconds prazo, int codigo);

// Commits the work of the open unit of work (if any), which then goes on
// in a new transaction. False with the database's reason when the commit
// failed (the work since the last commit is then lost).
bool ConfirmaTransacao(QString* erro = nullptr);

}  // namespace db
