#pragma once
#include <QString>

class QDialog;

// What the windows of this library take from the session when they are
// created.
namespace eventos {

QString unidadeDaJanela();  // characters 1-2 of the unit caption
QString anoDaJanela();      // the school-year box
QString escolaDaJanela();   // the unit caption from its 6th character
// Appends a line to the activity log of the logged user.
void registraNoLog(const QString& linha);

}  // namespace eventos
