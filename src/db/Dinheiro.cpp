#include "db/Dinheiro.h"

#include <QVariant>
#include <cmath>

namespace db {

namespace {

constexpr Inteiro128 kEscalaDoPercentual = Inteiro128(100) * 10000;

// "-1234.56789" to units of 1/10,000 (the fifth decimal and on rounded by the
// rule); false when the text is not a plain decimal number.
bool leDecimal(const QString& texto, qint64* unidades)
{
    const QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    const QString corpo = negativo || t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
    const qsizetype ponto = corpo.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? corpo : corpo.left(ponto);
    const QString decimais = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    if (inteira.isEmpty() && decimais.isEmpty())
        return false;
    Inteiro128 n = 0, d = 1;
    for (const QString& parte : {inteira, decimais})
        for (QChar c : parte) {
            if (!c.isDigit() || n > Inteiro128(1) << 100)
                return false;
            n = n * 10 + c.digitValue();
        }
    for (qsizetype i = 0; i < decimais.size(); ++i)
        d *= 10;
    *unidades = divideArredondando((negativo ? -n : n) * 10000, d);
    return true;
}

}  // namespace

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

Dinheiro Dinheiro::deValor(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Dinheiro(valor.toLongLong() * 10000);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        qint64 u = 0;
        return leDecimal(valor.toString(), &u) ? Dinheiro(u) : Dinheiro();
    }
    default:
        return deReais(valor.toDouble());
    }
}

qint64 Dinheiro::arredondaParaCentavos() const { return comoImpresso().unidades_ / 100; }

Dinheiro Dinheiro::comoImpresso() const
{
    return deCentavos(unidades_ >= 0 ? (unidades_ + 50) / 100 : -((-unidades_ + 50) / 100));
}

Dinheiro Dinheiro::comDesconto(Dinheiro porcentagem) const
{
    // fee x (100 % - p) / 100 %, in cents: one rounding of the exact value.
    const Inteiro128 n = Inteiro128(unidades_) * (kEscalaDoPercentual - porcentagem.unidades_);
    const Inteiro128 d = kEscalaDoPercentual * 100;
    const Inteiro128 absoluto = n < 0 ? -n : n;
    const Inteiro128 centavos = (absoluto + d / 2) / d;
    return deCentavos(qint64(n < 0 ? -centavos : centavos));
}

Dinheiro Dinheiro::fracao(Inteiro128 numerador, Inteiro128 denominador) const
{
    return Dinheiro(divideArredondando(Inteiro128(unidades_) * numerador, denominador));
}

Dinheiro Dinheiro::percentual(Dinheiro porcentagem) const
{
    return fracao(porcentagem.unidades_, kEscalaDoPercentual);
}

Dinheiro Dinheiro::menosPercentual(Dinheiro porcentagem) const
{
    return fracao(kEscalaDoPercentual - porcentagem.unidades_, kEscalaDoPercentual);
}

}  // namespace db
