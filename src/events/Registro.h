#pragma once

// Registers the windows of the events library with the form registry.
void registraJanelasEvents();
