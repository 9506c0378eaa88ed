#pragma once
#include "ListasDoAno.h"

namespace escola {

// The month's runs that read something of each student before they write
// his titles, each in every unit against one INSERT ... SELECT writing the
// same titles for the whole school: the Itaú edition's reservation run that
// deducts what each student paid of his reservations, the Quelm edition's
// run of the events each student marked for the month, the Brix edition's
// run of the events of his plan's parcel, and the event generator's run of
// one event for the month. Each setup (untimed, on every fresh copy of the
// school) gives the school what the run reads: paid reservations, marked
// events, plan rows, the year's running number.
QList<Operacao> geracoesDoMes(const NaEscola& naEscola, int ano);

}  // namespace escola
