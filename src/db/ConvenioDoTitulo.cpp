/*
 * Reduces bank, agency, account and wallet to one canonical form, joins them into the text key
 * kept with a title, and builds the SQL conditions that match a return line against it. Keys are
 * compared as text, so writers and readers both have to go through convenio(). The event series is
 * a fixed value that bypasses it.
 */
#include "db/ConvenioDoTitulo.h"

#include <QStringList>

namespace db {

namespace {

// Hyphens and other marks go first, then leading zeros: "0057-1" gives "571". A field of zeros
// only, such as "000", ends up empty, the same as a blank one.
QString comoONumeroDoBanco(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos == QLatin1String("0") ? QString() : digitos;
}

bool doBancoDoBrasil(const QString& banco) { return banco.trimmed() == QLatin1String("001"); }

}  // namespace

QString Convenio::descricao() const
{
    // Checked first, or the internal wallet word would show up in the message.
    if (eDosEventos(*this))
        return QStringLiteral("banco %1, números dos eventos").arg(banco);
    if (doBancoDoBrasil(banco) && agencia.isEmpty() && carteira.isEmpty() && !conta.isEmpty())
        return QStringLiteral("banco %1, convênio %2").arg(banco, conta);
    QString texto = QStringLiteral("banco %1").arg(banco);
    if (!agencia.isEmpty())
        texto += QStringLiteral(", agência %1").arg(agencia);
    if (!conta.isEmpty())
        texto += QStringLiteral(", conta %1").arg(conta);
    if (!carteira.isEmpty())
        texto += QStringLiteral(", carteira %1").arg(carteira);
    return texto;
}

Convenio convenio(const QString& banco, const QString& agencia, const QString& conta, const QString& carteira)
{
    // The cuts come after the zeros are dropped, so padding never uses up the 10, 15 or 10 digits
    // kept.
    return {banco.trimmed().rightJustified(3, QLatin1Char('0')).left(3), comoONumeroDoBanco(agencia).left(10),
            comoONumeroDoBanco(conta).left(15), comoONumeroDoBanco(carteira).left(10)};
}

Convenio convenioDaConta(const QString& banco, const QString& agencia, const QString& conta, const QString& carteira,
                         const QString& codigoCedente)
{
    // A code that is blank or all zeros falls back to the ordinary four-part agreement.
    if (doBancoDoBrasil(banco) && !comoONumeroDoBanco(codigoCedente).isEmpty())
        return convenio(banco, {}, codigoCedente, {});
    return convenio(banco, agencia, conta, carteira);
}

bool semNossoNumero(const QString& CARNOSSO)
{
    for (const QChar c : CARNOSSO.trimmed())
        if (c != QLatin1Char('0'))
            return false;
    return true;
}


QString Convenio::chave() const
{
    return QStringList{banco, agencia, conta, carteira}.join(QLatin1Char('|'));
}

std::optional<Convenio> convenioDaChave(const QString& chave)
{
    // Empty parts are kept by the split, so "001||123456|" still yields four.
    const QStringList partes = chave.trimmed().split(QLatin1Char('|'));
    if (partes.size() != 4 || partes.at(0).isEmpty())
        return std::nullopt;
    return Convenio{partes.at(0), partes.at(1), partes.at(2), partes.at(3)};
}

QVariant convenioGravado(const QString& chave, const QString& nosso)
{
    if (semNossoNumero(nosso) || chave.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return chave.trimmed();
}

QString chaveDoConvenioDaLinha(const QString& banco, const QString& agencia, const QString& conta, const QString& carteira)
{
    const Convenio c = convenio(banco, agencia, conta, carteira);
    return c.conta.isEmpty() ? QString() : c.chave();
}

QString condicaoDoConvenioDaLinha(const QString& tabela, const QString& parametro)
{
    return QStringLiteral("(TRIM(COALESCE(%1.CARCONVENIO, '')) = '' OR TRIM(%1.CARCONVENIO) = %2)").arg(tabela, parametro);
}

QVariant contaDaLinha(const QString& banco, const QString& agencia, const QString& conta)
{
    const Convenio c = convenio(banco, agencia, conta, {});
    // NULL makes STARTING WITH match nothing, whereas an empty prefix would match every key.
    if (c.conta.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    // The empty last part leaves a closing bar, so "341|57|12345|" does not also match account
    // 123456.
    return QStringList{c.banco, c.agencia, c.conta, QString()}.join(QLatin1Char('|'));
}

QString condicaoDaContaDaLinha(const QString& tabela, const QString& parametro)
{
    return QStringLiteral("(TRIM(COALESCE(%1.CARCONVENIO, '')) = '' OR TRIM(%1.CARCONVENIO) STARTING WITH %2)").arg(tabela, parametro);
}

Convenio convenioDosEventos()
{
    // convenio() strips letters from a wallet, so no account row can produce this key.
    return {QStringLiteral("001"), {}, {}, QStringLiteral("EVENTOS")};
}

bool eDosEventos(const Convenio& c)
{
    return c.banco == QLatin1String("001") && c.agencia.isEmpty() && c.conta.isEmpty()
           && c.carteira == QLatin1String("EVENTOS");
}

}  // namespace db
