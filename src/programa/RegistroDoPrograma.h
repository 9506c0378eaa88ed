#pragma once

// Every library's windows and actions registered with the form registry, as
// the program does before the main window builds its menus. A library added
// to the program adds its call here.
void registraJanelasDoPrograma();
