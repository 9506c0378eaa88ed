#include "platform/boleto/ContaNoBanco.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace boleto {

std::optional<TContaCorrente> leConta(int chave, bool* ok, QString* erro)
{
    QSqlQuery q(db::ibdb());
    const bool preparado = q.prepare(QStringLiteral(
        "SELECT C.CTC_BANCO, C.CTC_AGCEDENTE, C.CTC_CEDENTE, C.CTC_CODCEDENTE, C.CTC_INICIONOSSONUM, "
        "C.CTC_FIMNOSSONUM, C.CTC_PROXNOSSONUM, C.CTC_LAYRETORNO, C.CTC_NOMEC, C.CTC_CPFCNPJ, H.CARTEIRA "
        "FROM XOVDCTC C LEFT JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE WHERE C.CTC_CHAVE = ?"));
    q.addBindValue(chave);
    const bool certo = preparado && q.exec();
    if (ok)
        *ok = certo;
    if (!certo && erro)
        *erro = db::mensagemDaFalha(q.lastError());
    if (!certo || !q.next())
        return std::nullopt;
    const auto texto = [&](int i) { return q.value(i).toString().trimmed(); };
    TContaCorrente conta;
    conta.Chave = chave;
    conta.Banco = texto(0);
    conta.CodigoAgencia = texto(1);
    conta.NumeroContaCorrente = texto(2);
    conta.CodigoCedente = texto(3);
    conta.InicioNossoNumero = texto(4);
    conta.FimNossoNumero = texto(5);
    conta.ProximoNossoNumero = texto(6);
    conta.LayoutRetorno = texto(7);
    conta.NomeCedente = texto(8);
    conta.CpfCnpjCedente = texto(9);
    conta.Carteira = texto(10);
    return conta;
}

namespace {

// An account row's columns: the agreement it belongs to (bank, agency,
// account, wallet), its range and the next number it shows.
struct ColunasDoContador {
    const char* consulta;  // bank, agency, account, wallet, first, last, next, payee code of the key's row
    const char* espelho;   // stores the account's next number (shown by its window and handed to the component)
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
    const db::Convenio convenio =
        db::convenio(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(), l.value(3).toString());
    // The account's own first and next numbers are a floor: the agreement's
    // counter never gives less, and never goes back.
    const qint64 piso = qMax(numero(4), numero(6));
    // Numbers a title of the bank already holds are passed over.
    const std::optional<qint64> primeiro = db::tomaNossosNumerosLivres(
        convenio, quantidade, piso, numero(5), baseDoNossoNumero(l.value(0).toString(), l.value(7).toString()), erro);
    if (!primeiro)
        return std::nullopt;
    // Outside the caller's unit of work the account's row is stored by a
    // unit of its own.
    std::optional<db::UnidadeDeTrabalho> propria;
    if (!db::unidadeDeTrabalhoAberta()) {
        propria.emplace();
        if (!propria->iniciada())
            return falha(QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2").arg(chave).arg(propria->erro()));
    }
    const db::Resultado espelho = db::executa(QLatin1String(c.espelho), {QString::number(*primeiro + quantidade), chave});
    if (!espelho)
        return falha(QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2").arg(chave).arg(espelho.mensagem()));
    if (propria && !propria->commit())
        return falha(QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2").arg(chave).arg(propria->erro()));
    return primeiro;
}

constexpr ColunasDoContador kContaDoBanco{
    "SELECT C.CTC_BANCO, C.CTC_AGCEDENTE, C.CTC_CEDENTE, H.CARTEIRA, C.CTC_INICIONOSSONUM, C.CTC_FIMNOSSONUM, "
    "C.CTC_PROXNOSSONUM, C.CTC_CODCEDENTE FROM XOVDCTC C LEFT JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE WHERE C.CTC_CHAVE = ?",
    "UPDATE XOVDCTC SET CTC_PROXNOSSONUM = ? WHERE CTC_CHAVE = ?"};
constexpr ColunasDoContador kContaDeBoletos{
    "SELECT BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, CARTEIRA, INICIONOSSONUMERO, FIMNOSSONUMERO, "
    "PROXIMONOSSONUMERO, CODIGOCEDENTE FROM CONTASCORRENTES WHERE CHAVECONTACORRENTE = ?",
    "UPDATE CONTASCORRENTES SET PROXIMONOSSONUMERO = ? WHERE CHAVECONTACORRENTE = ?"};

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

std::optional<TContaCorrente> leContaDeBoletos(int chave, bool* ok)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, "
                             "PROXIMONOSSONUMERO, NOMECEDENTE, CPFCNPJCEDENTE, CARTEIRA FROM CONTASCORRENTES "
                             "WHERE CHAVECONTACORRENTE = ?"));
    q.addBindValue(chave);
    const bool certo = q.exec();
    if (ok)
        *ok = certo;
    if (!certo || !q.next())
        return std::nullopt;
    const auto texto = [&](int i) { return q.value(i).toString().trimmed(); };
    TContaCorrente conta;
    conta.TabelaDaConta = TContaCorrente::Tabela::CONTASCORRENTES;
    conta.Chave = chave;
    conta.Banco = texto(0);
    conta.CodigoAgencia = texto(1);
    conta.NumeroContaCorrente = texto(2);
    conta.CodigoCedente = texto(3);
    conta.InicioNossoNumero = texto(4);
    conta.FimNossoNumero = texto(5);
    conta.ProximoNossoNumero = texto(6);
    conta.NomeCedente = texto(7);
    conta.CpfCnpjCedente = texto(8);
    conta.Carteira = texto(9);
    return conta;
}

}  // namespace boleto
