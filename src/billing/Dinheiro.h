#pragma once
#include <QtGlobal>
#include <compare>

namespace billing {

__extension__ typedef __int128 Inteiro128;

// An amount in units of 1/10,000 of a real (also used for percentages, where
// 1 unit is 0.0001 %). Arithmetic is exact; the only roundings are the named
// ones, each to the nearest unit with a tie going to the even one.
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro deUnidades(qint64 unidades) { return Dinheiro(unidades); }
    static constexpr Dinheiro deCentavos(qint64 centavos) { return Dinheiro(centavos * 100); }
    // From a floating value of the database, to the nearest 1/10,000.
    static Dinheiro deReais(double reais);

    constexpr qint64 unidades() const { return unidades_; }
    double reais() const { return double(unidades_) / 10000.0; }
    // The amount rounded to whole cents (a tie goes to the even cent).
    qint64 arredondaParaCentavos() const;

    // This amount times a percentage over 100, to the nearest 1/10,000.
    Dinheiro percentual(Dinheiro porcentagem) const;
    // This amount less a percentage of itself, to the nearest 1/10,000.
    Dinheiro menosPercentual(Dinheiro porcentagem) const;

    constexpr bool positivo() const { return unidades_ > 0; }
    constexpr Dinheiro operator+(Dinheiro o) const { return Dinheiro(unidades_ + o.unidades_); }
    constexpr Dinheiro operator-(Dinheiro o) const { return Dinheiro(unidades_ - o.unidades_); }
    constexpr auto operator<=>(const Dinheiro&) const = default;

private:
    constexpr explicit Dinheiro(qint64 u) : unidades_(u) {}
    qint64 unidades_ = 0;
};

// n / d to the nearest integer, a tie going to the even one (d > 0).
qint64 divideArredondando(Inteiro128 n, Inteiro128 d);

}  // namespace billing
