/*
 * Holds the Banco do Brasil agreement rules: which agreements are refused, and what amount turns a
 * counter value into a nosso número. The refusal has to come first, because the base keeps just
 * six digits of the code.
 */
#include "platform/boleto/Convenio.h"

#include "cnab/Texto.h"

namespace boleto {

QString recusaDoConvenio(const QString& banco, const QString& codigoCedente)
{
    if (banco.trimmed() != QLatin1String("001"))
        return {};
    // Leading zeros don't count: "0123456" is measured as 123456, six digits, and accepted.
    QString convenio = cnab::SoNumeros(codigoCedente);
    while (convenio.startsWith(QLatin1Char('0')))
        convenio.remove(0, 1);
    if (convenio.size() <= 6)
        return {};
    return QStringLiteral("O convênio %1 do Banco do Brasil tem %2 dígitos. Este sistema emite o nosso número dos convênios "
                          "de até 6 dígitos (o convênio e 5 dígitos do contador, 11 ao todo); um convênio de 7 dígitos "
                          "pede o nosso número de 17 dígitos, que ele não emite, e cortado a 6 dígitos o convênio seria "
                          "outro. Nenhum boleto foi numerado nem impresso com esta conta: cadastre a conta com um "
                          "convênio de 6 dígitos.")
        .arg(codigoCedente.trimmed())
        .arg(convenio.size());
}

qint64 baseDoNossoNumero(const QString& banco, const QString& codigoCedente)
{
    // Agreement 123456 gives 12345600000, so counter value 42 becomes 12345600042, 11 digits. The
    // counter has five digits of room before it would run into the agreement.
    return banco.trimmed() == QLatin1String("001") ? cnab::SoNumeros(codigoCedente).right(6).toLongLong() * 100000 : 0;
}

}  // namespace boleto
