#pragma once
#include <QString>

// A benchmark stopped from outside (SIGTERM, SIGINT) ends at once. The
// embedded database engine takes both signals when it first attaches and
// answers the first one by ending every connection; the benchmark then went
// on against connections that were gone, each failing statement reported
// as a failure of the operation timed ("connection shutdown"), while the
// engine let later signals pass unheard. terminaAoSinal takes both signals
// back for the process: the first one is told on stderr, then the engine
// ends every connection (its lock files go with them) while what the
// main thread says of its failing statements goes nowhere, `pasta` (the
// benchmark's temporary school) is removed and the process ends with 128
// plus the signal's number. Called before the database is first opened and
// again once it is open (the engine's own handlers replace the benchmark's
// at that first attach).
namespace bancada {

void terminaAoSinal(const QString& pasta);

}  // namespace bancada
