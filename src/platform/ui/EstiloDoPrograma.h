#pragma once

// The program's style: the platform's own, except that the arrow of a tool
// bar or menu bar too narrow for its buttons is read only when it is first
// drawn. Reading it loads every image plugin, which the window that starts
// the program (the login) does not need: installed before the main window
// is built, the login shows without that work.
namespace ui {

void instalaEstiloDoPrograma();

}  // namespace ui
