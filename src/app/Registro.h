#pragma once

// Registers the shell's windows that the menus open by name.
void registraJanelasApp();
