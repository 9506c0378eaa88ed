#pragma once
#include "support/EscolaSemeada.h"

#include <QStringList>

// The financial summaries a clerk reads the year's money by, each run
// through its window in each unit of a seeded school once every generator
// ran, read back from the pages it prints and checked against the titles
// and students of the school, worked out here:
// - the summary by parcel, series and level: each group once, its billed,
//   paid and open amounts those of the unit's titles of the year to the
//   cent, billed = paid + open, the running grand totals the sums of the
//   groups printed so far and the last one the unit's;
// - the summary by student, of the year and of the year before typed in
//   its box: each student of the unit enrolled that year (the transferred
//   left out) once, under his series, at the class fee, his discount and
//   the fee after it to the cent, each series' count and the running grand
//   count, discount and net the sums of the lines;
// - its payments listing of the year and of February alone (a 29th in a
//   leap year): each paid title of the type due in the dates once, with its
//   student's series, parcel, due date and value, the RGMs it cannot match
//   named, its total the sum of its lines.
namespace escolas {

QStringList confereResumos(const Escola& escola, const QString& pasta);

}  // namespace escolas
