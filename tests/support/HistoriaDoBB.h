#pragma once
#include <QString>

// The Banco do Brasil return read in the history of the edition whose menu
// reads it ("96 - Retorno Automático" of edition 6): months after the
// month's slips, a file of the bank naming the open titles of the school's
// other bank (their Itaú nosso números, as a file of another bank may
// carry the same digits) and the titles paid at the counter. Read in the
// first unit with students; the titles before and after it are kept with
// the history's returns (RetornoLido, bank "001").
namespace escolas {

struct Escola;
struct Historia;

// The school's Banco do Brasil agreement, header and type-2 rows typed into
// their windows in the unit's login; empty, or what failed.
QString cadastraOBancoDoBrasil(const Escola& e, const QString& unidade);

// The Banco do Brasil remittance of the month's parcel in the unit
// ("94 - Gerar Remessa" of editions 6 and 9, "60 - Gerar Remessa" of
// edition 4), as a school set up for it: the agreement, header and type-2
// rows typed into their windows, two accounts
// of the bank saved through the accounts window (an agreement of six digits,
// then one of seven), the first one's counter as an older installation
// left it, a few numbers short of its end (no window writes the range).
// One student's run first, then the whole parcel's, which the range may not
// hold. What each run said and wrote is kept with the history
// (RemessaDoBB).
QString remessaDoBancoDoBrasil(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta);

// The same window's run, after those, of the latest parcel before the
// month's in the unit with the most open titles of it that no run numbered
// (billed by a run that gives no number), the whole parcel into the next
// name the window proposes: the run that sends, its slips numbered in the
// agreement's counter past whatever the booklets took; then the same run
// made again with the month after typed, into the name the window proposes
// after it, which sends the same slips as they stand, due when they were.
// Kept with the history (RemessaDoBB); empty, or what failed.
QString remessaDoBancoDoBrasilQueEnvia(Historia& h, const QString& ano, int mes, const QString& pasta);

// The booklet window's run of the next month's parcel in the unit through
// the Banco do Brasil accounts the remittance saved: one student through
// the six-digit agreement's account (whose range then holds one number),
// the whole parcel through it (which the range cannot hold), another
// student through the seven-digit agreement's account, then through the
// six-digit one (the range's last number), and a third (none left);
// students the history does not follow first. What each run said and did
// is kept with the history (CarneDoBB).
QString carnesNaFaixaDoBB(Historia& h, const QString& ano, int mes, const QString& unidade);

// Writes the file into pasta and reads it; empty, or what failed. The
// history's Banco do Brasil remittances are in it too, two of every three of
// their lines paid, and every title the booklet window numbered through the
// bank's accounts.
QString leRetornoDoBancoDoBrasil(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta);

// The return of the second agreement's slips (HistoriaDasSegundasVias.h),
// a file of its own, each slip paid on the month's 5th at what the ledger
// bills its title; read in the unit. Empty, or what failed.
QString retornoDoOutroConvenioDoBB(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta);

}  // namespace escolas
