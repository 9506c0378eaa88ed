/*
 * Builds an in-memory boleto account from one database row, for either of the two tables that keep
 * accounts. Both readers bind the key, run one query and copy its columns by position into a fresh
 * TContaCorrente, so the order of the SELECT list and the indexes below it must change together.
 * The key and the table stay on the object, and later numbering uses them to reach the same row's
 * counter.
 */
#include "platform/boleto/ContaNoBanco.h"

#include "db/Banco.h"
#include "db/Consulta.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace boleto {

// A null result with ok true means that no row has the key, and with ok false that the query
// failed. Callers that must tell the two apart have to pass ok.
std::optional<TContaCorrente> leConta(int chave, bool* ok, QString* erro)
{
    QSqlQuery q(db::ibdb());
    const bool preparado = q.prepare(QStringLiteral(
        "SELECT C.CTC_BANCO, C.CTC_AGCEDENTE, C.CTC_CEDENTE, C.CTC_CODCEDENTE, C.CTC_INICIONOSSONUM, "
        "C.CTC_FIMNOSSONUM, C.CTC_PROXNOSSONUM, C.CTC_LAYRETORNO, C.CTC_NOMEC, C.CTC_CPFCNPJ, H.CARTEIRA "
        "FROM XOVDCTC C LEFT JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE WHERE C.CTC_CHAVE = ?"));
    q.addBindValue(chave);
    // A failed prepare skips exec, so lastError still holds the reason the prepare failed.
    const bool certo = preparado && q.exec();
    if (ok)
        *ok = certo;
    if (!certo && erro)
        *erro = db::mensagemDaFalha(q.lastError());
    if (!certo || !q.next())
        return std::nullopt;
    // A NULL column becomes an empty string here, and padding around the text is dropped.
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
    // The LEFT JOIN keeps an account without a remittance header, whose portfolio is then empty.
    conta.Carteira = texto(10);
    return conta;
}

std::optional<TContaCorrente> leContaDeBoletos(int chave, bool* ok)
{
    db::ConsultaPreparada q(db::ibdb());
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
    // Without this the default, XOVDCTC, would stand, and Chave would be looked up in the wrong
    // table when a number is taken.
    conta.TabelaDaConta = TContaCorrente::Tabela::CONTASCORRENTES;
    conta.Chave = chave;
    conta.Banco = texto(0);
    conta.CodigoAgencia = texto(1);
    conta.NumeroContaCorrente = texto(2);
    conta.CodigoCedente = texto(3);
    conta.InicioNossoNumero = texto(4);
    conta.FimNossoNumero = texto(5);
    conta.ProximoNossoNumero = texto(6);
    // This query has no return layout column, so the indexes from here on are one lower than in
    // leConta and LayoutRetorno stays empty.
    conta.NomeCedente = texto(7);
    conta.CpfCnpjCedente = texto(8);
    conta.Carteira = texto(9);
    return conta;
}

}  // namespace boleto
