#pragma once
#include <optional>

namespace ui {

// Whether a message box can reach someone here: false without a display (a
// platform that draws nowhere), where a box would wait for an answer for
// ever.
bool temTela();

// Says whether there is a display instead of asking the platform (a test
// stands for a workstation with or without one); nullopt asks it again.
void defineTela(std::optional<bool> tela);

}  // namespace ui
