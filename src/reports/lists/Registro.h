#pragma once

// Registers the receipt, list and label windows that the menus and the
// report launcher open by name.
void registraJanelasReportsLists();
