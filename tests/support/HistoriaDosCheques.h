#pragma once
#include <QDate>
#include <QList>
#include <QString>

// Counter payments by cheque in the history: of the parcels the history
// pays at the counter, every second one is paid with a cheque typed into
// the title's cheque window ("[F7] Lançto de Cheque") before the save;
// every third of those is pre-dated ("Data Bom Para" after the due date),
// every other one not yet cleared.
namespace baixa {
struct LinhaDeBaixa;
}

namespace escolas {

struct Historia;

// A cheque the history received for a title.
struct ChequeDaHistoria {
    QString titulo;  // unit/year/RGM/type/parcel/event, as titulosAgora keys it
    QString banco, numero;
    QDate data, bomPara;  // "Data do Cheque", "Data de Entrada"
    bool predatado = false, compensado = true;
    qint64 centavos = 0;
};

// The cheque the clerk receives for a title paid on a day, of the amount
// given in cents: its bank and number follow the cheques received so far,
// every third is good only 20 days after the due date, every other one not
// yet cleared. Kept in h.cheques.
ChequeDaHistoria recebeCheque(Historia& h, const QString& titulo, const QDate& pagamento, const QDate& vencimento,
                              qint64 centavos);

// Called for a row about to be saved by the counter (its payment date and
// amounts computed): when the row's turn is a cheque's, puts the cheque on
// it as the cheque window leaves it and keeps it in h.cheques.
void talvezComCheque(Historia& h, baixa::LinhaDeBaixa& linha, int edicao);

}  // namespace escolas
