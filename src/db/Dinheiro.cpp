#include "db/Dinheiro.h"

#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

__extension__ typedef unsigned __int128 Natural128;

// A whole number over a power of ten: one factor of an amount worked
// exactly.
struct Fator {
    qint64 numerador;
    int casas;  // the denominator is 10^casas
};

// An amount times its factors, kept exactly as a decimal number of any
// length (limbs of nine digits, least significant first), with its sign.
class ProdutoExato {
public:
    explicit ProdutoExato(qint64 unidades) : negativo_(unidades < 0)
    {
        quint64 m = unidades < 0 ? quint64(0) - quint64(unidades) : quint64(unidades);
        while (m > 0) {
            limbs_.push_back(quint32(m % kBase));
            m /= kBase;
        }
    }

    void multiplica(const Fator& f)
    {
        if (f.numerador < 0)
            negativo_ = !negativo_;
        const quint64 m = f.numerador < 0 ? quint64(0) - quint64(f.numerador) : quint64(f.numerador);
        Natural128 vaiUm = 0;
        for (quint32& limb : limbs_) {
            const Natural128 p = Natural128(limb) * m + vaiUm;
            limb = quint32(p % kBase);
            vaiUm = p / kBase;
        }
        while (vaiUm > 0) {
            limbs_.push_back(quint32(vaiUm % kBase));
            vaiUm /= kBase;
        }
        casas_ += f.casas;
        if (m == 0)
            limbs_.clear();
    }

    // The largest amount in cents a Dinheiro holds.
    static constexpr qint64 kMaiorCentavo = std::numeric_limits<qint64>::max() / 100;

    // Whether the product in cents is past the largest amount (centavos()
    // then gives that amount).
    bool foraDoLimite() const
    {
        if (limbs_.empty())
            return false;
        const qsizetype digitos = qsizetype(limbs_.size() - 1) * 9 + QByteArray::number(limbs_.back()).size();
        return digitos - (casas_ + 2) > 17;
    }

    // The product in cents (units of 1/10,000 over 100, over every
    // denominator), a half cent going away from zero.
    qint64 centavos() const
    {
        QByteArray digitos;
        for (qsizetype i = limbs_.size() - 1; i >= 0; --i)
            digitos += digitos.isEmpty() ? QByteArray::number(limbs_[i])
                                         : QByteArray::number(limbs_[i]).rightJustified(9, '0');
        const qsizetype corte = casas_ + 2;  // digits below the cent
        const qsizetype inteiros = digitos.size() - corte;
        quint64 q = 0;
        for (qsizetype i = 0; i < inteiros; ++i) {
            q = q * 10 + quint64(digitos[i] - '0');
            if (q >= quint64(kMaiorCentavo))
                return negativo_ ? -kMaiorCentavo : kMaiorCentavo;
        }
        if (inteiros >= 0 && inteiros < digitos.size() && digitos[inteiros] >= '5')
            ++q;
        q = std::min(q, quint64(kMaiorCentavo));
        return negativo_ ? -qint64(q) : qint64(q);
    }

private:
    static constexpr quint32 kBase = 1000000000;
    std::vector<quint32> limbs_;
    bool negativo_ = false;
    int casas_ = 0;
};

constexpr qint64 kCemPorCento = 1000000;  // 100 % in units of a percentage

// 100 % + p, over 100 %.
Fator acrescimo(Dinheiro porcentagem) { return {kCemPorCento + porcentagem.unidades(), 6}; }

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

Dinheiro Dinheiro::percentualNoCentavo(Dinheiro porcentagem) const
{
    ProdutoExato p(unidades_);
    p.multiplica({porcentagem.unidades_, 6});
    return deCentavos(p.centavos());
}

Dinheiro Dinheiro::valorCorrigido(Dinheiro multa, Dinheiro diaria, qint64 dias) const
{
    ProdutoExato p(unidades_);
    p.multiplica(acrescimo(multa + (dias > 0 ? diaria.vezes(dias) : Dinheiro())));
    const qint64 centavos = p.centavos();
    return deCentavos(centavos < 0 ? -centavos : centavos);
}

Dinheiro Dinheiro::comMultaEJurosSimples(Dinheiro multa, Dinheiro diaria, qint64 dias) const
{
    ProdutoExato p(unidades_);
    p.multiplica(acrescimo(multa));
    // 100 % + diaria x dias / 100, over 100 %: in units of 1/100 of a
    // percentage unit.
    if (dias > 0)
        p.multiplica({kCemPorCento * 100 + diaria.unidades_ * dias, 8});
    return deCentavos(p.centavos());
}

Dinheiro Dinheiro::comMultaEJurosCompostos(Dinheiro multa, Dinheiro diaria, qint64 dias) const
{
    ProdutoExato p(unidades_);
    p.multiplica(acrescimo(multa));
    // A growing amount past any that can be stored stops growing (a due
    // date mistyped a century back).
    for (qint64 i = 0; i < dias && !(diaria.unidades_ >= 0 && p.foraDoLimite()); ++i)
        p.multiplica(acrescimo(diaria));
    return deCentavos(p.centavos());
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
