/*
 * Computes two modulo 11 check digits, each from a fixed row of weights applied from the left,
 * after checking the exact length and that the input is all digits.
 */
#include "cnab/DigitosDosBancos.h"

namespace cnab {

namespace {

bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !t.isEmpty();
}

QString falha(bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

}  // namespace

QString DacNossoNumeroBB(const QString& nossoNumero, bool* ok)
{
    // Weights are stored as characters, so '0' is subtracted before multiplying.
    static const char pesos[] = "78923456789";
    if (nossoNumero.size() != 11 || !soDigitos(nossoNumero))
        return falha(ok);
    int soma = 0;
    for (int i = 0; i < 11; ++i)
        soma += nossoNumero.at(i).digitValue() * (pesos[i] - '0');
    const int r = soma % 11;
    if (ok)
        *ok = true;
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

QString DacNossoNumeroUnibanco(const QString& rgm, const QString& parcela, const QString& ano, bool* ok)
{
    static const int pesos[] = {7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const QString digitos = QStringLiteral("000") + rgm + parcela + ano;
    // The length is checked on the joined text, so the caller must pad each part to its own width.
    if (digitos.size() != 14 || !soDigitos(digitos))
        return falha(ok);
    int soma = 0;
    for (int i = 0; i < 14; ++i)
        soma += digitos.at(i).digitValue() * pesos[i];
    // A sum of 25 gives 250 mod 11 = 8, the same as 11 minus the remainder 3.
    const int r = (soma * 10) % 11;
    if (ok)
        *ok = true;
    return QString::number(r == 10 ? 0 : r);
}

}  // namespace cnab
