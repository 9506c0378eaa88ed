#pragma once
#include "support/HistoriaDaContaMudada.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaImpressa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Second copies of Bradesco slips after the school's account moved
// (HistoriaDaContaMudada.h): in editions 9 and 10, the month the account
// window moved it to another agency and account, after that month's runs,
// the clerk prints in "Emissão de 2ª Via", on the Bradesco account, a few
// children's slips as a family asks for them, each as he does it: the
// year, the RGM and the parcel typed, "Pesquisar", "Imprimir":
// - a slip the generation sent under the moved account (printed again);
// - a slip it sent under the account before it moved;
// - the month's parcel of a child whose title no run numbered yet, where
//   there is one: the account numbers it, and the slip joins the
//   history's slips (HistoriaDosBancos.h), which the Bradesco returns of
//   the following months pay.
namespace escolas {

struct Historia;

// What the clerk asked for and what the window did.
struct SegundaViaDaHistoria {
    QString ano, rgm, parcela;
    QString titulo;         // the ledger's title of the RGM in the year's parcel
    // The account the title was sent under, as the school typed it; for a
    // title never sent, the account as it is now: as the Bradesco lines
    // name it (convenioBradescoDoBoleto).
    QString convenio;
    QString nossoEnviado;   // the number the remittance sent it with; empty: never sent
    QString disse;          // what the window said
    QList<BoletoNaPagina> boletos;  // the slips printed (none: refused)
};

// The Bradesco agreement as its remittance and return lines name it
// (columns 21-37: "0", wallet, agency and account, the account's digit):
// of the account as the school typed it, and of a slip's printed wallet,
// agency and account.
QString convenioBradesco(const ContaDoBradesco& c);
QString convenioBradescoDoBoleto(const BoletoNaPagina& b);

// The second copies above, in the month mes of the year: the slips drawn
// from the seed's on, the title no run numbered of the first child among
// quem (unit, RGM: in the order the seed draws them, those who pay the
// month at the counter last) who has one. Kept in h.segundasVias and
// h.passos. Empty, or what failed.
QString segundasViasDaContaMudada(Historia& h, const QString& ano, int mes, quint64 semente,
                                  const QList<std::pair<QString, QString>>& quem);

// A second Itaú account of the school, beside the one its runs number
// under (another agency and account, wallet 109), saved in the accounts
// window as the clerk saves it, in the first year in three seeds of four
// (its own draws, so the rest of the seed's history stays as it was): in
// editions 3 and 10 the month after the Itaú remittances, before the
// portfolio-172 form sends that month (HistoriaDasJanelasDeRemessa.h); in
// the others a month drawn from then to October. On that account the
// clerk prints in "Emissão de 2ª Via", as families ask for them:
// - the month's parcel of two or three children whose titles no run
//   numbered yet: the second account numbers them from its own counter, so
//   the same digits may be a slip of the school's first account too; each
//   slip joins the history's slips (HistoriaDosBancos.h) under the account
//   it was printed with;
// - a slip the Itaú remittance sent under the first account: printed
//   again under that account with its number, or refused naming the title.
// Then the clerk runs the Itaú edition's generator again for the first of
// those children's RGM and parcel: it must leave the title as the second
// account's slip holds it, and say so.
// In editions 3 and 10, whose menus read Itaú's return, the month after
// the bank's return pays the second account's slips, each line naming
// that account's agency and account (a slip whose title the family paid
// at the counter meanwhile is not paid again): of the first two, one on its due
// date and the other late on the 20th, the last (of three) never; each at
// what the ledger bills.
// The school's first Itaú account, or the second, as the clerk types it,
// and its agreement as the Itaú lines name it: "agency/account/wallet".
escola_das_janelas::ContaNova contaDoItau(bool segunda);
QString convenioItau(const escola_das_janelas::ContaNova& c);
// The Itaú agreement of a printed slip: "agency/account/wallet".
QString convenioItauDoBoleto(const BoletoNaPagina& b);
// The month of the first year the seed's school opens its second Itaú
// account; 0: it holds none.
int mesDaOutraContaDoItau(quint64 semente, int edicao, int mesDaRemessa);
// The second copies on the second account (above), in the month mes; quem
// as segundasViasDaContaMudada's. Kept in h.segundasViasDoItau and
// h.passos. Empty, or what failed.
QString segundasViasNaOutraContaDoItau(Historia& h, const QString& ano, int mes, quint64 semente,
                                       const QList<std::pair<QString, QString>>& quem);
// The bank's return of the second account's slips (above), read in the
// month mes. Empty, or what failed.
QString retornoDaOutraContaDoItau(Historia& h, const QString& ano, int mes, const QString& pasta);

// A second Banco do Brasil agreement of the school, beside the one its
// remittance and booklets number under (HistoriaDoBB.h): another account of
// the bank with agreement kOutroConvenioDoBB, saved in the accounts window
// as the clerk saves it, in the first year in three seeds of four (its own
// draws, so the rest of the seed's history stays as it was): in editions
// 4, 6 and 9, whose menus hold the bank's remittance, the month after that
// remittance; in the others a month drawn from the month after the Itaú
// remittances to October. On that account the clerk prints in
// "Emissão de 2ª Via" the month's parcel of two or three children whose
// titles no run numbered: the agreement numbers them from its own counter,
// its code in front of five digits, and each slip joins the history's
// slips (HistoriaDosBancos.h) under that agreement; and a slip the bank's
// remittance sent under the first agreement: printed again under that
// agreement's account with its number, or refused naming the title. In edition 6, whose
// menu reads the bank's return, the month of that return a file of the
// bank of the second agreement's slips pays each at what the ledger bills
// (HistoriaDoBB.h).
inline constexpr char kOutroConvenioDoBB[] = "654321";
// Its account, as the clerk types it.
escola_das_janelas::ContaNova contaDoOutroConvenioDoBB();
// The month of the first year the seed's school opens it; 0: never.
int mesDoOutroConvenioDoBB(quint64 semente, int edicao, int mesDaRemessa);
// The second copies on it (above), in the month mes; quem as
// segundasViasDaContaMudada's. Kept in h.segundasViasDoBB and h.passos.
// Empty, or what failed.
QString segundasViasNoOutroConvenioDoBB(Historia& h, const QString& ano, int mes, quint64 semente,
                                        const QList<std::pair<QString, QString>>& quem);

}  // namespace escolas
