#pragma once

class QApplication;

// The program body: splash, main window, routines window, message loop.
int executaPrograma(QApplication& app);

// The printouts' own faces, loaded once the clerk is in: the login needs
// none of them, and reading them is a good part of the start. Every page
// loads them before it is measured (fontes::fonte); a face that did not
// load is told once, at the first login.
void carregaAsFontesDosImpressos();
