#pragma once
#include "db/Consulta.h"

#include <QString>
#include <QVariantList>

// Counters every workstation draws from (the year's title sequence, the RGM
// and family codes) are taken in a short transaction of their own on the
// program's connection and committed at once: their row is held for that
// moment only, never for a whole run or save, so two workstations at work
// at once both get their numbers, and never the same ones.
namespace db {

// Runs `sql`, one statement that returns one row (UPDATE ... RETURNING, or
// EXECUTE BLOCK with RETURNS and one SUSPEND), with `valores` bound in order
// (text or whole numbers), in a transaction of its own, and commits it. The
// wait for a locked row is bounded (db::esperaPorTrava()); a conflict with
// another workstation's take, or a row it created at the same moment, is
// tried again. valor() is the row's first column, a whole number or null.
//
// Inside a unit of work, `devolucao` (when given) is what puts the numbers
// back: run with `valores` and then the number taken, in a transaction of
// its own, when that unit is rolled back before any commit (the numbers
// were used by nothing stored). It must change nothing once another
// workstation has taken numbers after these (its WHERE says so). The take
// is recorded with the numbers, and the run's unit marks them used with its
// work: the numbers of a run that never stored its work because it was
// killed or lost its workstation are given back by the next take with the
// same give-back, while they are still the last ones taken.
Resultado tomaDoContador(const QString& sql, const QVariantList& valores, const QString& devolucao = {});

// The take failed because another workstation held the counter's row for
// longer than the wait allows.
bool esperaEsgotada(const Resultado& r);

}  // namespace db
