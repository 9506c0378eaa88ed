#pragma once

// Registers the financial report windows with the window registry.
void registraJanelasReportsFinance();
