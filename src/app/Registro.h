#pragma once

// Registers the windows of the application shell with the window registry.
void registraJanelasApp();
