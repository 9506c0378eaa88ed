#pragma once

// Registers the windows of the bank library with the form registry.
void registraJanelasBank();
