/*
 * Does money arithmetic on integers counting ten-thousandths of a real, so 1.50 is 15000. Results
 * are rounded half to even, and products are formed in 128 bits so they don't overflow before the
 * division.
 */
#include "billing/Dinheiro.h"

#include <cmath>

namespace billing {

// Needs d positive. 250 / 100 gives 2 and 350 / 100 gives 4; for -250, the floor step makes q -3
// and r 50, and the tie then goes to -2.
qint64 divideArredondando(Inteiro128 n, Inteiro128 d)
{
    Inteiro128 q = n / d;
    Inteiro128 r = n % d;
    if (r < 0) {  // floor division
        q -= 1;
        r += d;
    }
    const Inteiro128 dobro = 2 * r;
    if (dobro > d || (dobro == d && (q % 2 != 0)))
        q += 1;
    return qint64(q);
}

Dinheiro Dinheiro::deReais(double reais)
{
    return Dinheiro(qint64(std::nearbyint(reais * 10000.0)));
}

qint64 Dinheiro::arredondaParaCentavos() const { return divideArredondando(unidades_, 100); }

Dinheiro Dinheiro::percentual(Dinheiro porcentagem) const
{
    // Percentages carry four decimals too: 2% is 20000, so 100.00 (1000000) times 20000 over
    // 1000000 is 20000, or 2.00.
    return Dinheiro(divideArredondando(Inteiro128(unidades_) * porcentagem.unidades_, Inteiro128(100) * 10000));
}

Dinheiro Dinheiro::menosPercentual(Dinheiro porcentagem) const
{
    // Multiplying by the remaining share rounds once, not once for the discount and again for the
    // difference.
    const Inteiro128 escala = Inteiro128(100) * 10000;
    return Dinheiro(divideArredondando(Inteiro128(unidades_) * (escala - porcentagem.unidades_), escala));
}

}  // namespace billing
