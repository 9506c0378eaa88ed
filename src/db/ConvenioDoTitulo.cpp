#include "db/NossoNumero.h"

#include "db/Consulta.h"

// The agreement a title keeps with its number (CARCONVENIO).
namespace db {

QString Convenio::chave() const
{
    return QStringList{banco, agencia, conta, carteira}.join(QLatin1Char('|'));
}

std::optional<Convenio> convenioDaChave(const QString& chave)
{
    const QStringList partes = chave.trimmed().split(QLatin1Char('|'));
    if (partes.size() != 4 || partes.at(0).isEmpty())
        return std::nullopt;
    return Convenio{partes.at(0), partes.at(1), partes.at(2), partes.at(3)};
}

Convenio convenioDosEventos()
{
    return {QStringLiteral("001"), {}, {}, QStringLiteral("EVENTOS")};
}

bool eDosEventos(const Convenio& c)
{
    return c.banco == QLatin1String("001") && c.agencia.isEmpty() && c.conta.isEmpty()
           && c.carteira == QLatin1String("EVENTOS");
}

std::optional<bool> unicoConvenioDoBanco(const Convenio& c, QString* erro)
{
    const Convenio eventos = convenioDosEventos();
    const Resultado r = executa(
        QStringLiteral("SELECT COUNT(*) FROM XOVDCONV WHERE CONV_BANCO = ? AND NOT (CONV_AGENCIA = ? AND CONV_CONTA = ? AND "
                       "CONV_CARTEIRA = ?) AND NOT (CONV_BANCO = ? AND CONV_AGENCIA = ? AND CONV_CONTA = ? AND CONV_CARTEIRA = ?)"),
        {c.banco, c.agencia, c.conta, c.carteira, eventos.banco, eventos.agencia, eventos.conta, eventos.carteira}, erro);
    if (!r)
        return std::nullopt;
    return r.valor().toLongLong() == 0;
}

bool jaEDaSerie(const SerieDoConvenio& serie, const QString& convenioDoTitulo)
{
    const QString chave = serie.chaveDoConvenio.trimmed();
    return !chave.isEmpty() && convenioDoTitulo.trimmed() == chave;
}

}  // namespace db
