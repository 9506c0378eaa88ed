#pragma once

// Registers the windows of the billing library with the form registry.
void registraJanelasBilling();
