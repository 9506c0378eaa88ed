#pragma once

// Registers the editions' booklet generator windows.
void registraJanelasDasEdicoes();
