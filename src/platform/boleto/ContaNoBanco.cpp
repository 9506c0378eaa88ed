#include "platform/boleto/ContaNoBanco.h"

#include "db/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace boleto {

std::optional<TContaCorrente> leConta(int chave, bool* ok)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral(
        "SELECT C.CTC_BANCO, C.CTC_AGCEDENTE, C.CTC_CEDENTE, C.CTC_CODCEDENTE, C.CTC_INICIONOSSONUM, "
        "C.CTC_FIMNOSSONUM, C.CTC_PROXNOSSONUM, C.CTC_LAYRETORNO, C.CTC_NOMEC, C.CTC_CPFCNPJ, H.CARTEIRA "
        "FROM XOVDCTC C LEFT JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE WHERE C.CTC_CHAVE = ?"));
    q.addBindValue(chave);
    const bool certo = q.exec();
    if (ok)
        *ok = certo;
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

std::optional<qint64> tomaNossoNumero(int chave, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral(
        "UPDATE XOVDCTC SET CTC_PROXNOSSONUM = "
        "CAST(CAST(COALESCE(NULLIF(TRIM(CTC_PROXNOSSONUM), ''), NULLIF(TRIM(CTC_INICIONOSSONUM), ''), '1') AS BIGINT) + 1 "
        "AS VARCHAR(20)) WHERE CTC_CHAVE = ? "
        "RETURNING CAST(COALESCE(NULLIF(TRIM(OLD.CTC_PROXNOSSONUM), ''), NULLIF(TRIM(OLD.CTC_INICIONOSSONUM), ''), '1') "
        "AS BIGINT), OLD.CTC_INICIONOSSONUM, OLD.CTC_FIMNOSSONUM"));
    q.addBindValue(chave);
    if (!q.exec()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível tomar o próximo nosso número da conta %1: %2")
                        .arg(chave)
                        .arg(q.lastError().text());
        return std::nullopt;
    }
    if (!q.next() || q.value(0).isNull()) {
        if (erro)
            *erro = QStringLiteral("A conta corrente %1 não foi encontrada.").arg(chave);
        return std::nullopt;
    }
    const qint64 numero = q.value(0).toLongLong();
    bool temInicio = false, temFim = false;
    const qint64 inicio = q.value(1).toString().trimmed().toLongLong(&temInicio);
    const qint64 fim = q.value(2).toString().trimmed().toLongLong(&temFim);
    if ((temInicio && numero < inicio) || (temFim && fim > 0 && numero > fim)) {
        if (erro)
            *erro = QStringLiteral("A faixa de nosso número da conta %1 acabou (próximo %2, faixa %3 a %4).")
                        .arg(chave)
                        .arg(numero)
                        .arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
        return std::nullopt;
    }
    return numero;
}

}  // namespace boleto
