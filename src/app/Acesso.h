#pragma once
#include <QDateTime>
#include <QPointer>
#include <QString>

class QDialog;

// True when the user's rights string has a capital "S" at position n;
// otherwise shows "Acesso negado." and returns false.
bool TemAcesso(int opcao);

// The same for the work on bank files outside their windows (the files a
// start could not write): true when the rights string grants the option of
// any window or tool button of the logged edition that writes bank files;
// otherwise shows recusa (caption "Controle de Acesso") and returns false.
bool TemAcessoAosArquivosDeBanco(const QString& recusa);

// Opens a work window over the main window after the school-year and rights
// checks: modal, borderless at 0,103 800x447, with the option number in the
// main caption while it shows. The window is released when it closes, the
// caption is as before and the status label reads "Menu Principal" again; on
// a refusal it is released unseen and the opener's slot emptied.
// Returns true when the window was shown.
bool AbreFormulario(QDialog* janela, int opcao, QPointer<QDialog>& slot);
// The same, with another version text in the main caption (the report
// launcher shows its own).
bool AbreFormulario(QDialog* janela, int opcao, QPointer<QDialog>& slot, const QString& versao);

// A text of a window's own in the main window's status label while it is
// open (AbreFormulario puts "Menu Principal" back when it closes).
void mostraNoStatus(const QString& texto);

// Whole-day steps from inicio up to fim (0 when fim is not later).
int ContaDias(const QDateTime& inicio, const QDateTime& fim);

// The session's school year (the main window's year box) as a number (0
// when empty or not a number).
int anoLetivoSelecionado();
