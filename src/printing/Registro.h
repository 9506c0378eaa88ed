#pragma once

// Registers the booklet and slip windows with the window registry.
void registraJanelasPrinting();
