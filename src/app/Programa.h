#pragma once

class QApplication;

// The program body: splash, main window, routines window, message loop.
int executaPrograma(QApplication& app);
