#pragma once
#include <QDate>
#include <optional>

// Fine and interest of a payment made after the due date, by the rule of
// each client edition. Plain computations on the values the settlement grid
// holds; the caller reads the rates from the parameters of the year.
namespace baixa {

struct Acrescimo {
    double valor = 0;    // value of the title (edition 4 may raise it to the class value)
    double multa = 0;    // "Valor Multa"
    double receber = 0;  // "Valor Receber"
};

// Whole days from the due date to the payment date; 0 when not later or
// when a date is missing.
int diasDeAtraso(const QDate& vencimento, const QDate& pagamento);

// General rule: fine of taxaMulta % once late, then simple interest of
// taxaDiaria % per day late over value plus fine. Empty when the value is
// not above 0 (the row keeps its amounts).
std::optional<Acrescimo> multaJuros(double valor, const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                    double taxaDiaria);

// Edition 4: a late title is charged the full class value (when known),
// the fine is taxaMulta % for one day late and twice that from two days on,
// and from the third day the amount grows by taxaDiaria % a day, compounded.
// The fine shown is everything above the value.
std::optional<Acrescimo> multaJurosPendrila(double valorDoCarne, std::optional<double> valorDaClasse,
                                            const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                            double taxaDiaria);

// Event titles: value plus the event's late percentage once late; on time
// the amount to receive is the value.
double receberEvento(double valor, const QDate& vencimento, const QDate& pagamento, double percentual);

}  // namespace baixa
