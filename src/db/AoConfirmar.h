#pragma once
#include <functional>

namespace db {

// Runs `acao` once the outermost open unit of work has committed: what it
// shows (an account row's next number) follows work that is stored, and is
// written outside the unit's long transaction. A rollback drops it; outside
// a unit it runs at once.
void aoConfirmar(std::function<void()> acao);

}  // namespace db
