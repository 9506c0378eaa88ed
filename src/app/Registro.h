#pragma once

// Registers the shell's windows with the window registry.
void registraJanelasApp();
