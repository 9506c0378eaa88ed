#pragma once
#include <QString>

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

// Current moment as the log lines carry it: "dd/mm/yyyy hh:mm:ss".
QString momentoDoLog();

// Stores the pane text as one XOVDLOG row in the open work; false on failure.
bool gravaPeriodoDeLog(const QString& unidade, const QString& usuario, const QString& texto);
