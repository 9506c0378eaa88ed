/*
 * Computes check digits as text from strings of decimal digits. The bank functions first validate
 * their input with digitos(), then add up weighted digits and reduce the sum modulo 10 or 11; bad
 * input leaves through falha(), which returns a null string. DigitoNossoNumero() joins the parts
 * and picks the function by kind. Nothing is kept between calls, and ok may be null.
 */
#include "cnab/Digitos.h"

namespace cnab {

namespace {

// Checks only the first `quantos` characters; longer input passes and the rest is ignored. Only
// ASCII 0 to 9 are accepted.
bool digitos(const QString& entrada, int quantos)
{
    if (entrada.size() < quantos)
        return false;
    for (int i = 0; i < quantos; ++i)
        if (entrada[i] < QLatin1Char('0') || entrada[i] > QLatin1Char('9'))
            return false;
    return true;
}

QString falha(bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

}  // namespace

QString DacNossoNumeroItau(const QString& entrada, bool* ok)
{
    if (!digitos(entrada, 20))
        return falha(ok);
    int soma = 0;
    for (int i = 0; i < 20; ++i) {
        const int produto = entrada[i].digitValue() * (i % 2 == 0 ? 1 : 2);
        // A 7 with weight 2 gives 14, which adds 1 + 4 = 5.
        soma += produto / 10 + produto % 10;
    }
    // A sum of 37 gives 3; a sum of 40 gives 10, which the outer modulo turns into 0.
    const int digito = (10 - soma % 10) % 10;
    if (ok)
        *ok = true;
    return QString::number(digito);
}

QString DacNossoNumeroBradesco(const QString& entrada, bool* ok)
{
    static const int pesos[13] = {2, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (!digitos(entrada, 13))
        return falha(ok);
    int soma = 0;
    for (int i = 0; i < 13; ++i)
        soma += entrada[i].digitValue() * pesos[i];
    if (ok)
        *ok = true;
    const int resto = soma % 11;
    if (resto == 0)
        return QStringLiteral("0");
    // A sum of 23 leaves 1, so d is 10 and the result is "P".
    const int d = 11 - resto;
    return d == 10 ? QStringLiteral("P") : QString::number(d);
}

QString DacNossoNumeroSantander(const QString& nosso, bool* ok)
{
    if (nosso.isEmpty() || !digitos(nosso, int(nosso.size())))
        return falha(ok);
    int soma = 0;
    int peso = 2;
    for (qsizetype i = nosso.size() - 1; i >= 0; --i) {
        soma += nosso.at(i).digitValue() * peso;
        // The ninth digit from the right gets weight 2 again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    if (ok)
        *ok = true;
    const int resto = soma % 11;
    if (resto == 0 || resto == 1)
        return QStringLiteral("0");
    return resto == 10 ? QStringLiteral("1") : QString::number(11 - resto);
}

QString DigitoNossoNumero(int tipo, const QString& agencia, const QString& conta, const QString& carteira,
                          const QString& parcela, const QString& rgm, const QString& ano, bool* ok)
{
    switch (tipo) {
    case 1:
    case 2:
    case 4:
        // From the year "2024" only the "4" is used.
        return DacNossoNumeroItau(agencia + conta + carteira + rgm + parcela + ano.mid(3, 1), ok);
    case 3:
        return DacNossoNumeroBradesco(QStringLiteral("09") + rgm + parcela + ano, ok);
    default:
        if (ok)
            *ok = true;
        return {};
    }
}

}  // namespace cnab
