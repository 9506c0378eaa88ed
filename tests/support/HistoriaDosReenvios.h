#pragma once
#include <QString>

// The generation with remittance made again for another month than its
// parcel's, as a clerk does who typed the wrong due month: right after the
// first unit's first run of the year's generation with remittance (the
// Itaú run of the month of the remittances; in editions 9 and 10 also the
// Bradesco run of the month after), the same parcel on the same account
// with the next month typed, into a file of its own. Every student of the
// unit who holds the parcel is skipped and named, and nobody else is
// billed (no child came into the unit between the two runs); no title is
// renumbered or re-dated: the registry of slips (HistoriaDosBancos.h)
// checks every title sent and every file written.
namespace escolas {

struct Historia;

// That run, in the calendar month noMes, for the parcel in the unit on the
// account (its key), the month typed being mes; its file kept with
// h.remessasDosBancos. Empty, or what failed.
QString geracaoRefeitaParaOutroMes(Historia& h, const QString& ano, int noMes, const QString& unidade, const QString& banco, int conta,
                                   int parcela, int mes, const QString& pasta);

}  // namespace escolas
