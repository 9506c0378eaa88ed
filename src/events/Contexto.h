#pragma once
#include <QString>

class QDialog;

// What the windows of this library take from the main window when they are
// created, with the session's values when no main window is there.
namespace eventos {

QString unidadeDaJanela();  // characters 1-2 of the unit caption
QString anoDaJanela();      // the school-year box
QString escolaDaJanela();   // the unit caption from its 6th character
// Appends a line to the activity log of the logged user.
void registraNoLog(const QString& linha);
// The main window's status label back to "Menu Principal".
void voltaAoMenuPrincipal();

}  // namespace eventos
