#pragma once
#include <QString>
#include <functional>

class QPlainTextEdit;

// The activity log: each line goes to the main window's log pane and is
// appended to "<user>xov.log" in the working directory; at logout and when
// the main window closes, the whole pane is stored as one XOVDLOG row.

// Appends the line to the pane and to the file; never reports an error.
void GravaLog(const QString& linha, const QString& arquivo, QPlainTextEdit* painel);

// The log file name of the logged user ("xov.log" while nobody is logged in).
QString arquivoDeLog();

// "<user> - INÍCIO DO LOG  - <now> - MENU PRINCIPAL - FINA - Ano:<year>" and
// the same with " - FIM DO LOG  - ".
QString linhaDeInicioDoLog(const QString& ano);
QString linhaDeFimDoLog(const QString& ano);
QString linhaDeFimDoLog(const QString& usuario, const QString& ano);

// The period of work open in the user's log file, as the main thread last
// left it, for the bound on the program's way out (db::limitaASaida) to end
// in the file when the main thread cannot (it waits on a database that does
// not answer): the period's start, or a login, opens it for the logged user
// (the file "<user>xov.log" of the working directory) and the year; a new
// year chosen changes it.
void abrePeriodoNoArquivo(const QString& usuario, const QString& ano);
void mudaAnoDoPeriodo(const QString& ano);
// The program ends without an end line ("Sair", a login window that gave up).
void esquecePeriodoNoArquivo();
// The main thread ends the period: escreve (its end line) runs unless the
// bound has already written it, and the period is closed.
void fechaPeriodoNoArquivo(const std::function<void()>& escreve);
// From any thread: the end line into the open period's file (the file
// only: the database and the log pane are the main thread's); nothing when
// no period is open.
void fechaPeriodoNaSaida();

// Current moment as the log lines carry it: "dd/mm/yyyy hh:mm:ss".
QString momentoDoLog();

// Stores the pane text as one XOVDLOG row in the open work; false on failure.
bool gravaPeriodoDeLog(const QString& unidade, const QString& usuario, const QString& texto);
