#include "platform/boleto/ContadorDaConta.h"

#include "db/AoConfirmar.h"
#include "db/Consulta.h"
#include "db/Contador.h"
#include "db/NossoNumero.h"
#include "platform/boleto/Convenio.h"

#include <QSqlRecord>
#include <QVariant>

namespace boleto {

namespace {

// An account row's columns: the agreement it belongs to (bank, agency,
// account, wallet), its range and the next number it shows.
struct ColunasDoContador {
    const char* consulta;  // bank, agency, account, wallet, first, last, next, payee code of the key's row
    const char* espelho;   // stores the account's next number (shown by its window and handed to the component): the
                           // number twice and the key, returning the key
};

std::optional<qint64> tomaDoContador(const ColunasDoContador& c, int chave, int quantidade, QString* erro)
{
    const auto falha = [&](const QString& motivo) -> std::optional<qint64> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    const db::Resultado conta = db::executa(QLatin1String(c.consulta), {chave});
    if (!conta)
        return falha(QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2").arg(chave).arg(conta.mensagem()));
    if (conta.linhas.isEmpty())
        return falha(QStringLiteral("A conta corrente %1 não foi encontrada.").arg(chave));
    const QSqlRecord& l = conta.linhas.first();
    if (const QString recusa = recusaDoConvenio(l.value(0).toString(), l.value(7).toString()); !recusa.isEmpty())
        return falha(recusa);
    const auto numero = [&](int i) { return l.value(i).toString().trimmed().toLongLong(); };
    const db::Convenio convenio = db::convenioDaConta(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                                                      l.value(3).toString(), l.value(7).toString());
    // The account's own first and next numbers are a floor: the agreement's
    // counter never gives less, and never goes back.
    const qint64 piso = qMax(numero(4), numero(6));
    // Numbers a title of the bank already holds are passed over.
    const std::optional<qint64> primeiro = db::tomaNossosNumerosLivres(
        convenio, quantidade, piso, numero(5), baseDoNossoNumero(l.value(0).toString(), l.value(7).toString()), erro);
    if (!primeiro)
        return std::nullopt;
    // The account row shows the next number once the run's work is stored,
    // in a short transaction of its own: updated inside the run's unit of
    // work it would be held until the run ends, and another workstation's
    // run of the same agreement, which updates it too, would fail on it.
    // It never goes back: runs may store their work out of order. It is a
    // floor for the agreement's counter, which alone hands out numbers: a
    // crash between the run's commit and this write leaves the row behind
    // the counter, never a number given twice.
    const QString proximo = QString::number(*primeiro + quantidade);
    const QString espelho = QLatin1String(c.espelho);
    db::aoConfirmar([espelho, proximo, chave] { db::tomaDoContador(espelho, {proximo, proximo, chave}); });
    return primeiro;
}

constexpr ColunasDoContador kContaDoBanco{
    "SELECT C.CTC_BANCO, C.CTC_AGCEDENTE, C.CTC_CEDENTE, H.CARTEIRA, C.CTC_INICIONOSSONUM, C.CTC_FIMNOSSONUM, "
    "C.CTC_PROXNOSSONUM, C.CTC_CODCEDENTE FROM XOVDCTC C LEFT JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE WHERE C.CTC_CHAVE = ?",
    "UPDATE XOVDCTC SET CTC_PROXNOSSONUM = CASE WHEN TRIM(CTC_PROXNOSSONUM) SIMILAR TO '[0-9]{1,18}' AND "
    "CAST(TRIM(CTC_PROXNOSSONUM) AS BIGINT) > CAST(? AS BIGINT) THEN CTC_PROXNOSSONUM ELSE ? END WHERE CTC_CHAVE = ? "
    "RETURNING CTC_CHAVE"};
constexpr ColunasDoContador kContaDeBoletos{
    "SELECT BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, CARTEIRA, INICIONOSSONUMERO, FIMNOSSONUMERO, "
    "PROXIMONOSSONUMERO, CODIGOCEDENTE FROM CONTASCORRENTES WHERE CHAVECONTACORRENTE = ?",
    "UPDATE CONTASCORRENTES SET PROXIMONOSSONUMERO = CASE WHEN TRIM(PROXIMONOSSONUMERO) SIMILAR TO '[0-9]{1,18}' AND "
    "CAST(TRIM(PROXIMONOSSONUMERO) AS BIGINT) > CAST(? AS BIGINT) THEN PROXIMONOSSONUMERO ELSE ? END "
    "WHERE CHAVECONTACORRENTE = ? RETURNING CHAVECONTACORRENTE"};

}  // namespace

std::optional<qint64> tomaNossoNumero(int chave, QString* erro) { return tomaNossosNumeros(chave, 1, erro); }

std::optional<qint64> tomaNossosNumeros(int chave, int quantidade, QString* erro)
{
    return tomaDoContador(kContaDoBanco, chave, quantidade, erro);
}

std::optional<int> tomaNumeroDeRemessa(int chave, QString* erro)
{
    const db::Resultado r = db::executa(
        QStringLiteral("UPDATE XOVDCTC SET CTC_REMSEQ = COALESCE(CTC_REMSEQ, 0) + 1 WHERE CTC_CHAVE = ? RETURNING CTC_REMSEQ"),
        {chave});
    if (!r.ok || r.valor().isNull()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível tomar o número da remessa da conta %1: %2")
                        .arg(chave)
                        .arg(r.ok ? QStringLiteral("a conta não foi encontrada.") : r.mensagem());
        return std::nullopt;
    }
    return r.valor().toInt();
}

std::optional<qint64> tomaNossoNumeroDaContaDeBoletos(int chave, QString* erro)
{
    return tomaNossosNumerosDaContaDeBoletos(chave, 1, erro);
}

std::optional<qint64> tomaNossosNumerosDaContaDeBoletos(int chave, int quantidade, QString* erro)
{
    return tomaDoContador(kContaDeBoletos, chave, quantidade, erro);
}

}  // namespace boleto
