#pragma once
#include "db/Dinheiro.h"

namespace db {

// A printed total of money: each amount added is taken to the cent its line
// prints (Dinheiro::comoImpresso, the one rounding) and the cents are added
// exactly, so the total is the sum of the lines printed above it, whatever
// fraction of a cent an amount read or worked out carries. Every page,
// window footer and file that prints a total of money adds through it.
//
// The rule: DESIGN-NOTES.md, "Money and the calendar".
class TotalImpresso {
public:
    constexpr TotalImpresso() = default;

    // Adds one printed amount.
    TotalImpresso& operator+=(Dinheiro valor)
    {
        soma_ += valor.comoImpresso();
        return *this;
    }
    TotalImpresso& operator-=(Dinheiro valor)
    {
        soma_ -= valor.comoImpresso();
        return *this;
    }
    // A partial total (a group's, a page's) already holds whole cents.
    TotalImpresso& operator+=(const TotalImpresso& parcial)
    {
        soma_ += parcial.soma_;
        return *this;
    }

    // The total, in whole cents.
    constexpr Dinheiro valor() const { return soma_; }
    constexpr operator Dinheiro() const { return soma_; }
    double reais() const { return soma_.reais(); }

private:
    Dinheiro soma_;
};

}  // namespace db
