#pragma once
#include <QString>
#include <random>

// The draws of the clerk's actions of a later school year (the title
// altered, the record changed): one generator per seed, year and action,
// so each action's draws stay the same whatever the others draw.
namespace escolas {

inline std::mt19937_64 sorteDoAno(quint64 semente, int indiceDoAno, quint64 sal)
{
    return std::mt19937_64(semente ^ sal ^ (quint64(indiceDoAno) << 44));
}

inline int entre(std::mt19937_64& m, int de, int ate) { return de + int(m() % quint64(ate - de + 1)); }

// The month (2 to 11) of a school year after the first in which the clerk
// takes the action of the salt; 0 in the first year.
inline int mesDaAcaoNoAno(quint64 semente, int indiceDoAno, quint64 sal)
{
    if (indiceDoAno < 1)
        return 0;
    auto m = sorteDoAno(semente, indiceDoAno, sal);
    return entre(m, 2, 11);
}

// Cents as a clerk types them: "1234,56", no thousands' dot.
inline QString reaisDigitados(qint64 c) { return QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0')); }

}  // namespace escolas
