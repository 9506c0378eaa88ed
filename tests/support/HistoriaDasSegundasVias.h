#pragma once
#include "support/HistoriaDaContaMudada.h"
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

}  // namespace escolas
