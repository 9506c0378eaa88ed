#pragma once

// Registers the individual title generation and the title maintenance windows.
void registraJanelasDeTitulos();
