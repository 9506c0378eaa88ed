#include "platform/boleto/ContaNoBanco.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlQuery>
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

struct ColunasDoContador {
    const char* tabela;
    const char* chave;
    const char* proximo;
    const char* inicio;
    const char* fim;
};

std::optional<qint64> tomaDoContador(const ColunasDoContador& c, int chave, int quantidade, QString* erro)
{
    // Outside the caller's unit of work the statement has one of its own,
    // committed only when the range holds the numbers taken.
    std::optional<db::UnidadeDeTrabalho> propria;
    if (!db::unidadeDeTrabalhoAberta()) {
        propria.emplace();
        if (!propria->iniciada()) {
            if (erro)
                *erro = QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2").arg(chave).arg(propria->erro());
            return std::nullopt;
        }
    }
    const QString proximo = QLatin1String(c.proximo), inicio = QLatin1String(c.inicio), fim = QLatin1String(c.fim);
    const QString atual = QStringLiteral("COALESCE(NULLIF(TRIM(%1), ''), NULLIF(TRIM(%2), ''), '1')");
    QSqlQuery q(db::ibdb());
    const bool preparado = q.prepare(QStringLiteral("UPDATE ") + QLatin1String(c.tabela) + QStringLiteral(" SET ") + proximo
              + QStringLiteral(" = CAST(CAST(") + atual.arg(proximo, inicio) + QStringLiteral(" AS BIGINT) + CAST(? AS INTEGER) AS VARCHAR(20)) WHERE ")
              + QLatin1String(c.chave) + QStringLiteral(" = ? RETURNING CAST(")
              + atual.arg(QStringLiteral("OLD.") + proximo, QStringLiteral("OLD.") + inicio) + QStringLiteral(" AS BIGINT), OLD.")
              + inicio + QStringLiteral(", OLD.") + fim);
    q.addBindValue(quantidade);
    q.addBindValue(chave);
    if (!preparado || !q.exec()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2")
                        .arg(chave)
                        .arg(db::mensagemDaFalha(q.lastError()));
        return std::nullopt;
    }
    if (!q.next() || q.value(0).isNull()) {
        if (erro)
            *erro = QStringLiteral("A conta corrente %1 não foi encontrada.").arg(chave);
        return std::nullopt;
    }
    const qint64 numero = q.value(0).toLongLong();
    bool temInicio = false, temFim = false;
    const qint64 primeiro = q.value(1).toString().trimmed().toLongLong(&temInicio);
    const qint64 ultimo = q.value(2).toString().trimmed().toLongLong(&temFim);
    if ((temInicio && numero < primeiro) || (temFim && ultimo > 0 && numero + quantidade - 1 > ultimo)) {
        if (erro)
            *erro = QStringLiteral("A faixa de nosso número da conta %1 acabou (próximo %2, faixa %3 a %4).")
                        .arg(chave)
                        .arg(numero)
                        .arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
        return std::nullopt;
    }
    q.finish();
    if (propria && !propria->commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2").arg(chave).arg(propria->erro());
        return std::nullopt;
    }
    return numero;
}

}  // namespace

std::optional<qint64> tomaNossoNumero(int chave, QString* erro) { return tomaNossosNumeros(chave, 1, erro); }

std::optional<qint64> tomaNossosNumeros(int chave, int quantidade, QString* erro)
{
    return tomaDoContador({"XOVDCTC", "CTC_CHAVE", "CTC_PROXNOSSONUM", "CTC_INICIONOSSONUM", "CTC_FIMNOSSONUM"}, chave,
                          quantidade, erro);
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
    return tomaDoContador({"CONTASCORRENTES", "CHAVECONTACORRENTE", "PROXIMONOSSONUMERO", "INICIONOSSONUMERO", "FIMNOSSONUMERO"},
                          chave, quantidade, erro);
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
