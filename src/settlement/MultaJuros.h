#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <optional>

// Fine and interest of a payment made after the due date, by the rule of
// each client edition. Plain computations on the values the settlement grid
// holds; the caller reads the rates from the parameters of the year. The
// fine and the amount to receive are each worked exactly and rounded once
// to the cent (the helpers of db::Dinheiro): the cent the grid shows is the
// cent stored.
namespace baixa {

struct Acrescimo {
    db::Dinheiro valor;    // value of the title (edition 4 may raise it to the class value)
    db::Dinheiro multa;    // "Valor Multa"
    db::Dinheiro receber;  // "Valor Receber"
};

// Whole days from the due date to the payment date; 0 when not later or
// when a date is missing.
int diasDeAtraso(const QDate& vencimento, const QDate& pagamento);

// General rule: fine of taxaMulta % once late, then simple interest of
// taxaDiaria % per day late over value plus fine. Empty when the value is
// not above 0 (the row keeps its amounts).
std::optional<Acrescimo> multaJuros(db::Dinheiro valor, const QDate& vencimento, const QDate& pagamento,
                                    double taxaMulta, double taxaDiaria);

// Edition 4: a late title is charged the full class value (when known),
// the fine is taxaMulta % for one day late and twice that from two days on,
// and from the third day the amount grows by taxaDiaria % a day, compounded.
// The fine shown is everything above the value.
std::optional<Acrescimo> multaJurosPendrila(db::Dinheiro valorDoCarne, std::optional<db::Dinheiro> valorDaClasse,
                                            const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                            double taxaDiaria);

// Event titles: value plus the event's late percentage once late; on time
// the amount to receive is the value.
db::Dinheiro receberEvento(db::Dinheiro valor, const QDate& vencimento, const QDate& pagamento, double percentual);

}  // namespace baixa
