/*
 * Builds the number of a bank slip's bar code, its digitable line and the bar widths to draw.
 * codigoDeBarras joins the parts and puts in the check digit from digitoGeral; linhaDigitavel
 * rearranges the resulting 44 digits and adds a modulo10 digit to three fields. Both return an
 * empty string for parts that do not fit, so callers must test for it.
 */
#include "platform/boleto/CodigoDeBarras.h"

#include <zint.h>

#include <memory>

namespace boleto {

namespace {

// Accepts only ASCII 0 to 9. An empty text passes, so the callers check the length as well.
bool soDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

int fatorDeVencimento(const QDate& vencimento)
{
    if (!vencimento.isValid())
        return 0;
    qint64 dias = QDate(1997, 10, 7).daysTo(vencimento);
    // Dates before 03/07/2000 fall under 1000 and give 0, the same as no date.
    if (dias < 1000)
        return 0;
    // Takes off as many cycles as needed: 10000 days become 1000, and 19000 become 10000 and then
    // 1000.
    while (dias > 9999)
        dias -= 9000;
    return int(dias);
}

int modulo10(const QString& digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = digitos.at(i).digitValue() * peso;
        // A product has at most two digits, so 9 x 2 = 18 adds 1 + 8. For "123" the sum is 6 + 2 +
        // 2 = 10, and the digit is 0.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int digito = 10 - soma % 10;
    return digito == 10 ? 0 : digito;
}

int digitoGeral(const QString& digitos43)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos43.size() - 1; i >= 0; --i) {
        soma += digitos43.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 give 11 and 10, and both become 1; a remainder of 2 gives 9.
    const int digito = 11 - soma % 11;
    return (digito == 0 || digito == 10 || digito == 11) ? 1 : digito;
}

QString codigoDeBarras(const QString& banco, const QDate& vencimento, qint64 centavos, const QString& campoLivre)
{
    if (banco.size() != 3 || !soDigitos(banco) || campoLivre.size() != 25 || !soDigitos(campoLivre) || centavos < 0
        || centavos > 9999999999LL)
        return {};
    const QString fator = QString::number(fatorDeVencimento(vencimento)).rightJustified(4, QLatin1Char('0'));
    const QString valor = QString::number(centavos).rightJustified(10, QLatin1Char('0'));
    const QString semDigito = banco + QLatin1Char('9') + fator + valor + campoLivre;
    // The digit is worked out over the 43 others and then goes in as the fifth, after bank and
    // currency.
    return semDigito.left(4) + QString::number(digitoGeral(semDigito)) + semDigito.mid(4);
}

QString linhaDigitavel(const QString& c)
{
    if (c.size() != 44 || !soDigitos(c))
        return {};
    // The free field starts at index 19. Its first 5 digits join bank and currency, and the other
    // 20 fill the next two fields.
    const QString campo1 = c.left(4) + c.mid(19, 5);
    const QString campo2 = c.mid(24, 10);
    const QString campo3 = c.mid(34, 10);
    const auto comDigito = [](const QString& campo) { return campo + QString::number(modulo10(campo)); };
    const QString d1 = comDigito(campo1), d2 = comDigito(campo2), d3 = comDigito(campo3);
    return d1.left(5) + QLatin1Char('.') + d1.mid(5) + QLatin1Char(' ') + d2.left(5) + QLatin1Char('.') + d2.mid(5)
           + QLatin1Char(' ') + d3.left(5) + QLatin1Char('.') + d3.mid(5) + QLatin1Char(' ') + c.at(4) + QLatin1Char(' ')
           + c.mid(5, 14);
}

QList<int> barrasInterleaved2de5(const QString& digitos, QString* erro)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo) {
        if (erro)
            *erro = QStringLiteral("Sem memória para o código de barras.");
        return {};
    }
    simbolo->symbology = BARCODE_C25INTER;
    const QByteArray dados = digitos.toLatin1();
    const int resultado = ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
                                          int(dados.size()));
    // Results below ZINT_ERROR are only warnings, and the symbol is still used.
    if (resultado >= ZINT_ERROR || simbolo->rows < 1) {
        if (erro)
            *erro = QString::fromLatin1(simbolo->errtxt);
        return {};
    }
    // The modules of the first row, bit-packed eight to a byte, least
    // significant bit first; runs of equal modules make the bars and spaces.
    const auto marcado = [&](int x) { return (simbolo->encoded_data[0][x >> 3] >> (x & 7)) & 1; };
    QList<int> larguras;
    // -1 equals no module value, so the first module always opens a run. Modules 1, 1, 1, 0, 1
    // give the widths 3, 1, 1.
    int corrente = -1;
    for (int x = 0; x < simbolo->width; ++x) {
        const int m = marcado(x);
        if (m == corrente)
            ++larguras.last();
        else {
            larguras.append(1);
            corrente = m;
        }
    }
    return larguras;
}

}  // namespace boleto
