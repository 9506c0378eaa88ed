#pragma once
#include <QtGlobal>
#include <compare>

class QVariant;

namespace db {

__extension__ typedef __int128 Inteiro128;

// An amount in units of 1/10,000 of a real (also used for percentages, where
// 1 unit is 0.0001 %, the finest percentage a box takes: see
// casasDoPercentual). Arithmetic is exact; the only roundings are the named
// ones: to the nearest unit with a tie going to the even one, and to the cent
// (comoImpresso).
//
// The rule: DESIGN-NOTES.md, "Money and the calendar".
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro deUnidades(qint64 unidades) { return Dinheiro(unidades); }
    static constexpr Dinheiro deCentavos(qint64 centavos) { return Dinheiro(centavos * 100); }
    // From a floating value of the database, to the nearest 1/10,000.
    static Dinheiro deReais(double reais);
    // A money or percentage column as the query returned it: a floating
    // value, a whole number or the decimal text of a NUMERIC column; NULL
    // is 0.
    static Dinheiro deValor(const QVariant& valor);

    constexpr qint64 unidades() const { return unidades_; }
    double reais() const { return double(unidades_) / 10000.0; }
    // The one rounding to the cent of the program, a half cent going away
    // from zero as a money mask prints it: the cent a title stores and bills,
    // a bank file charges, a sale charges and a page prints. A page that
    // prints a worked-out amount (a corrected value, a fee after discount)
    // adds this, so its total is the sum of its lines.
    Dinheiro comoImpresso() const;
    // The same cent as a number of cents.
    qint64 arredondaParaCentavos() const;

    // A fee less a percentage discount, to the cent: what a title of that fee
    // and percentage bills, worked exactly and rounded once (a half cent
    // away from zero). Every generator that writes a discounted title and
    // every page that works a fee after discount out of a student's
    // percentage calls it, so they agree to the cent.
    Dinheiro comDesconto(Dinheiro porcentagem) const;
    // The discount that comDesconto takes off: the fee less the fee after discount.
    Dinheiro descontoDe(Dinheiro porcentagem) const { return *this - comDesconto(porcentagem); }

    // This amount times numerador / denominador (denominador > 0), to the
    // nearest 1/10,000: the one rounding of every product and share.
    Dinheiro fracao(Inteiro128 numerador, Inteiro128 denominador) const;
    // This amount times a percentage over 100, to the nearest 1/10,000.
    Dinheiro percentual(Dinheiro porcentagem) const;
    // This amount less a percentage of itself, to the nearest 1/10,000.
    Dinheiro menosPercentual(Dinheiro porcentagem) const;
    // This amount times a percentage over 100, to the cent: worked exactly
    // and rounded once (a half cent away from zero). The fine of a late
    // title.
    Dinheiro percentualNoCentavo(Dinheiro porcentagem) const;

    // The amounts of a late payment, each worked exactly from this amount
    // and rounded once to the cent, a half cent away from zero, as every
    // page prints and every settlement stores it. Percentages are in the
    // units of a percentage (1 unit = 0.0001 %); dias below 1 add no interest.
    //
    // The corrected value of an overdue title the letters, the overdue lists
    // and booklets print: |this x (100 % + multa + diaria x dias) / 100 %|.
    Dinheiro valorCorrigido(Dinheiro multa, Dinheiro diaria, qint64 dias) const;
    // The counter's general rule: this plus multa %, the whole grown by
    // diaria x dias / 100 % (the rate is over 100 and over 100 once more).
    Dinheiro comMultaEJurosSimples(Dinheiro multa, Dinheiro diaria, qint64 dias) const;
    // The counter's rule of edition 4: this plus multa %, the whole then
    // grown by diaria % a day for dias days, compounded.
    Dinheiro comMultaEJurosCompostos(Dinheiro multa, Dinheiro diaria, qint64 dias) const;

    // A unit price times a quantity (exact).
    constexpr Dinheiro vezes(qint64 quantidade) const { return Dinheiro(unidades_ * quantidade); }

    constexpr bool positivo() const { return unidades_ > 0; }
    constexpr Dinheiro operator+(Dinheiro o) const { return Dinheiro(unidades_ + o.unidades_); }
    constexpr Dinheiro operator-(Dinheiro o) const { return Dinheiro(unidades_ - o.unidades_); }
    constexpr Dinheiro operator-() const { return Dinheiro(-unidades_); }
    constexpr Dinheiro& operator+=(Dinheiro o) { unidades_ += o.unidades_; return *this; }
    constexpr Dinheiro& operator-=(Dinheiro o) { unidades_ -= o.unidades_; return *this; }
    constexpr auto operator<=>(const Dinheiro&) const = default;

private:
    constexpr explicit Dinheiro(qint64 u) : unidades_(u) {}
    qint64 unidades_ = 0;
};

// The decimals of a percentage the program keeps: a box of a percentage
// refuses more.
inline constexpr int casasDoPercentual = 4;

// n / d to the nearest integer, a tie going to the even one (d > 0).
qint64 divideArredondando(Inteiro128 n, Inteiro128 d);

}  // namespace db
