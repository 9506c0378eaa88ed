#pragma once

// Registers the windows of the settlement library with the form registry.
void registraJanelasSettlement();
