/*
 * Reads the rows a remittance file is built from (headers, accounts, trailer) and keeps each
 * account's remittance counter. The readers copy columns into plain structs by position, and
 * report a failed query through ok, so an empty result with ok true means there is no such row.
 * Taking the next number is passed on to the boleto component and runs in the caller's unit of
 * work, while setting the counter by hand opens and commits its own.
 */
#include "billing/ContasDeRemessa.h"

#include "db/Banco.h"
#include "platform/boleto/ContaNoBanco.h"
#include "db/Consulta.h"
#include "db/Configuracao.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace billing {

ConstantesDeRemessa ConstantesDeRemessa::daConfiguracao()
{
    return {db::configuracao(QStringLiteral("BRADESCO_CODIGO_EMPRESA")), db::configuracao(QStringLiteral("BRADESCO_ENDERECO")),
            db::configuracao(QStringLiteral("BRADESCO_PREFIXO_CEP")), db::configuracao(QStringLiteral("SANTANDER_AGENCIA"))};
}

QList<HeaderDeRemessa> leHeadersDeRemessa(bool* ok)
{
    QList<HeaderDeRemessa> linhas;
    QSqlQuery q(db::ibdb());
    // The column order is a contract with the loop below: CHAVE_CTC is value 0, and the ten text
    // columns follow in the order of the pointer array.
    const bool certo = q.exec(QStringLiteral(
        "SELECT CHAVE_CTC, CODREG, CODREM, LITREM, CODSER, LITSER, CODEMP, NOMEMP, CODBAN, NOMBAN, CARTEIRA "
        "FROM XOVDHEAD ORDER BY CHAVE_CTC"));
    while (certo && q.next()) {
        HeaderDeRemessa h;
        h.CHAVE_CTC = q.value(0).toInt();
        // Entry i receives column i + 1, so CODREG takes value 1 and CARTEIRA value 10. A new
        // column needs its place in the SELECT, in this array and in the loop's limit.
        QString* campos[] = {&h.CODREG, &h.CODREM, &h.LITREM, &h.CODSER, &h.LITSER,
                             &h.CODEMP, &h.NOMEMP, &h.CODBAN, &h.NOMBAN, &h.CARTEIRA};
        for (int i = 0; i < 10; ++i)
            *campos[i] = q.value(i + 1).toString();
        linhas.append(h);
    }
    if (ok)
        *ok = certo;
    return linhas;
}

namespace {

// Shared by both account queries, which append their own WHERE or ORDER BY; the trailing space
// keeps the words apart. contaDaLinha reads these columns by index, so the two change together.
const char* const kColunasDaConta = "SELECT CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_DACAGENCIA, CTC_CEDENTE, CTC_CODCEDENTE, "
                                    "CTC_CPFCNPJ, CTC_REMSEQ, CTC_BANDESCR FROM XOVDCTC ";

ContaDeRemessa contaDaLinha(const QSqlRecord& q)
{
    ContaDeRemessa c;
    c.CTC_CHAVE = q.value(0).toInt();
    c.CTC_BANCO = q.value(1).toString();
    c.CTC_AGCEDENTE = q.value(2).toString();
    c.CTC_DACAGENCIA = q.value(3).toString();
    c.CTC_CEDENTE = q.value(4).toString();
    c.CTC_CODCEDENTE = q.value(5).toString();
    c.CTC_CPFCNPJ = q.value(6).toString();
    c.CTC_REMSEQ = q.value(7).toInt();
    c.CTC_BANDESCR = q.value(8).toString();
    return c;
}

}  // namespace

std::optional<ContaDeRemessa> leContaDeRemessa(int chave, bool* ok, QString* erro)
{
    const db::Resultado r = db::executa(QString::fromLatin1(kColunasDaConta) + QStringLiteral("WHERE CTC_CHAVE = ?"), {chave});
    if (ok)
        *ok = r.ok;
    if (!r.ok && erro)
        *erro = r.mensagem();
    // Reached by a failed query as well as by a missing account; only ok tells them apart, so a
    // caller that passes null for it can't distinguish them.
    if (r.linhas.isEmpty())
        return std::nullopt;
    return contaDaLinha(r.linhas.first());
}

QList<ContaDeRemessa> leContasDeRemessa(bool* ok, QString* erro)
{
    const db::Resultado r = db::executa(QString::fromLatin1(kColunasDaConta) + QStringLiteral("ORDER BY CTC_CHAVE"));
    QList<ContaDeRemessa> contas;
    for (const QSqlRecord& linha : r.linhas)
        contas.append(contaDaLinha(linha));
    if (ok)
        *ok = r.ok;
    if (!r.ok && erro)
        *erro = r.mensagem();
    return contas;
}

std::optional<TraillerDeRemessa> leTraillerDeRemessa(const QString& codemp, bool* ok, QString* erro)
{
    // The key is trimmed here because the header's CODEMP may carry padding; the stored column is
    // compared as it is.
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT CODREG, CODEMP FROM TRAILLER WHERE CODEMP = ? ORDER BY CODEMP"), {codemp.trimmed()});
    if (ok)
        *ok = r.ok;
    if (!r.ok && erro)
        *erro = r.mensagem();
    if (r.linhas.isEmpty())
        return std::nullopt;
    return TraillerDeRemessa{r.linhas.first().value(0).toString(), r.linhas.first().value(1).toString()};
}

std::optional<int> tomaNumeroDeRemessa(int chave, QString* erro) { return boleto::tomaNumeroDeRemessa(chave, erro); }

bool gravaContadorDeRemessa(int chave, int contador, QString* erro)
{
    db::UnidadeDeTrabalho trabalho;
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDCTC SET CTC_REMSEQ = ? WHERE CTC_CHAVE = ?"));
    q.addBindValue(contador);
    q.addBindValue(chave);
    // The short-circuit keeps the UPDATE from running when the unit of work did not start, since
    // it would then not be covered by the commit below.
    if (!trabalho.iniciada() || !q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    // An UPDATE that matches no row still succeeds in SQL, so a wrong key shows only in the row
    // count. Returning before the commit reports it as an error instead of a change that never
    // happened.
    if (q.numRowsAffected() != 1) {
        if (erro)
            *erro = QStringLiteral("A conta %1 não existe.").arg(chave);
        return false;
    }
    if (!trabalho.commit()) {
        if (erro)
            *erro = trabalho.erro();
        return false;
    }
    return true;
}

}  // namespace billing
