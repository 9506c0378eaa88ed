#pragma once

class QAbstractButton;
class QLineEdit;
class QWidget;

// Keyboard conventions of the program's windows, each applied by one call.
namespace ui {

// Enter (and Return) in a field moves the focus to the next field; a button
// still takes Enter as a click, a multi-line box keeps it.
void enterAvanca(QWidget* janela);

// Esc closes the window.
void escFecha(QWidget* janela);

// Enter (and Return) and the down arrow move the focus to the next field, the
// up arrow to the previous one, in every box of the window except `semSetas`
// and what lies inside it (a grid keeps its arrows); a button still takes
// Enter as a click.
void setasNavegam(QWidget* janela, QWidget* semSetas);

// Everything typed into the box becomes upper case.
void maiusculas(QLineEdit* caixa);

// F5, F6 and F7 press the report window's "Buscar (F5)", "Visualizar (F6)"
// and "Imprimir (F7)" buttons while these are enabled (also when hidden);
// a button may be null.
void teclasDeRelatorio(QWidget* janela, QAbstractButton* buscar, QAbstractButton* visualizar,
                       QAbstractButton* imprimir);

}  // namespace ui
