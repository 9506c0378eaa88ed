#pragma once

namespace escola {
// Statements executed through the Firebird client since the start.
long long statementsExecutados();
}  // namespace escola
