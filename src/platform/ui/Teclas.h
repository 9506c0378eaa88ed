#pragma once
#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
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

// Each function key runs its action, from anywhere in the window. A cell
// still being edited in one of the window's grids is committed first, so the
// action sees what was typed, just as when the mouse leaves the cell.
void teclasDeFuncao(QWidget* janela, std::vector<std::pair<int, std::function<void()>>> acoes);

// A name box whose items end with the student's RGM ("NAME - 00010"):
// picking an item, and with aoSair also leaving the box, puts the last five
// characters of its text into the RGM box when the text is longer than five.
void rgmDoNome(QComboBox* nome, QLineEdit* rgm, bool aoSair);

// Commits the cell being edited in any grid of the window (the one holding
// the focus), so the grid's data holds what was typed.
void confirmaEdicaoAberta(QWidget* janela);

}  // namespace ui
