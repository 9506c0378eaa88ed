#pragma once

// Registers the shell's windows and actions that the menus open by name.
void registraJanelasApp();
