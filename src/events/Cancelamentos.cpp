/*
 * Deletes unpaid titles from XOVDCAR, either one generated group or the whole-enrolment titles of
 * students who pay the enrolment in parcels, and words the outcome for the clerk. Each deletion
 * first reads what it has to report, then deletes, inside a single UnidadeDeTrabalho, and sets ok
 * only after the commit. The two message functions work on the returned result alone and touch no
 * database.
 */
#include "events/Cancelamentos.h"

#include "billing/RegrasDoTitulo.h"
#include "events/Execucao.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlRecord>
#include <QVariant>

namespace eventos {

Exclusao excluiGeracao(const QString& unidade, const QString& ano, const QString& tipo, const QString& parcela,
                       const QString& codigoEvento)
{
    Exclusao r;
    const QString t = tipo.trimmed();
    const QString p = parcela.trimmed();
    if (t.isEmpty() || p.isEmpty()) {
        r.erro = QStringLiteral("Tipo e parcela devem ser informados.");
        return r;
    }
    // onde and valores grow together: a condition added with a ? needs its value appended in the
    // same order. The two SELECTs and the DELETE share them, so what is reported and what is
    // deleted come from the same group.
    QString onde = QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = ? AND CARNUMPAR = ?");
    QVariantList valores{unidade, ano, t, p};
    // Titles of type "E" are narrowed by event too; without this, the same parcel of other events
    // would go with them. The code is bound as a number, so "07" becomes 7.
    if (t == QLatin1String("E")) {
        bool numero = false;
        const int codigo = codigoEvento.trimmed().toInt(&numero);
        if (!numero) {
            r.erro = QStringLiteral("Código do Evento inválido: \"%1\".").arg(codigoEvento.trimmed());
            return r;
        }
        onde += QStringLiteral(" AND CARCODEVE = ?");
        valores << codigo;
    }
    // Opened before the reads, so that they and the DELETE belong to the same work. A return
    // before commit() leaves that work uncommitted.
    db::UnidadeDeTrabalho trabalho;
    // The paid titles of the run stay, each named.
    const db::Resultado pagos = db::executa(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARDATPAG") + onde
                                                + QStringLiteral(" AND CARDATPAG IS NOT NULL ORDER BY CARNUMMAT"),
                                            valores, &r.erro);
    if (!pagos)
        return r;
    // From here on onde covers unpaid titles only. The query for the paid ones had to run before
    // this line, since both conditions together would match nothing.
    onde += QStringLiteral(" AND CARDATPAG IS NULL");
    // The titles whose slip or booklet was printed, or that went to the
    // bank in a remittance, are deleted too, as the run they came from is
    // undone; each is named, for the school to cancel it at the bank and to
    // know that a payment of it will come back as an unmatched payment. A
    // title the event generator only numbered was never printed: not named.
    const db::Resultado impressos = db::executa(
        QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARNOSSO, CARNUMBAN, CARREMESSA") + onde + QStringLiteral(" AND ")
            + QLatin1String(billing::kCondicaoImpressoOuEnviado) + QStringLiteral(" ORDER BY CARNUMMAT"),
        valores, &r.erro);
    if (!impressos)
        return r;
    // Removes each unpaid title of the group, printed or not. The printed ones had to be read
    // first, because their rows are gone after this.
    const db::Resultado exclusao = db::executa(QStringLiteral("DELETE") + onde, valores, &r.erro);
    if (!exclusao)
        return r;
    // Counted before the commit, hence the reset to 0 when the commit fails.
    r.excluidos = exclusao.afetadas;
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        r.excluidos = 0;
        return r;
    }
    // The lines are built only after the commit, so a failed result names no title as deleted. The
    // value indexes follow the column order of the SELECT. A full line reads "RGM 123, parcela 03,
    // nosso número 456 (banco 9), enviado ao banco em remessa".
    for (const QSqlRecord& l : impressos.linhas) {
        const QString nosso = l.value(2).toString().trimmed();
        const QString banco = l.value(3).toString().trimmed();
        QString texto = QStringLiteral("RGM %1, parcela %2").arg(l.value(0).toString().trimmed(), l.value(1).toString().trimmed());
        if (!nosso.isEmpty())
            texto += QStringLiteral(", nosso número %1").arg(nosso) + (banco.isEmpty() ? QString() : QStringLiteral(" (banco %1)").arg(banco));
        if (l.value(4).toString().trimmed() == QLatin1String("S"))
            texto += QStringLiteral(", enviado ao banco em remessa");
        r.impressosOuEnviados << texto;
    }
    for (const QSqlRecord& l : pagos.linhas)
        r.pagos << QStringLiteral("RGM %1, parcela %2, pago em %3")
                       .arg(l.value(0).toString().trimmed(), l.value(1).toString().trimmed(),
                            l.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    r.ok = true;
    return r;
}

// Chooses the sentence by the count alone and adds the paid titles in both cases, so a parcel
// already paid in full reads as nothing deleted, followed by the titles that stay. It does not
// look at ok: a failed result also has a count of 0, so the caller must test ok first.
QString mensagemDaExclusao(const Exclusao& r, const QString& tipo, const QString& parcela)
{
    QString texto = r.excluidos == 0
                        ? QStringLiteral("Nenhum título foi excluído: não há título em aberto do tipo %1, parcela %2, "
                                         "nesta unidade e ano.")
                              .arg(tipo.trimmed(), parcela.trimmed())
                        : QStringLiteral("títulos Excluidos com sucesso ");
    if (!r.pagos.isEmpty())
        texto += QStringLiteral("\n\nTÍTULOS PAGOS, QUE FICAM:\n") + r.pagos.join(QLatin1Char('\n'));
    return texto;
}

namespace {
// Titles the message names one by one; the rest are counted.
constexpr int kImpressosMostrados = 30;
}  // namespace

// Puts the total in front and names at most kImpressosMostrados titles. With 34 entries it lists
// 30 and ends with "... e mais 4."; with exactly 30 there is no such ending.
QString avisoDosImpressos(const QStringList& impressosOuEnviados)
{
    if (impressosOuEnviados.isEmpty())
        return {};
    return QStringLiteral("%1 título(s) excluído(s) já tinha(m) boleto ou carnê impresso, ou fora(m) enviado(s) ao banco. "
                          "Peça ao banco a baixa do que foi enviado e avise as famílias de que esse boleto não vale mais; "
                          "um pagamento dele ficará entre os nossos números desconhecidos:\n")
               .arg(impressosOuEnviados.size())
           + impressosOuEnviados.mid(0, kImpressosMostrados).join(QLatin1Char('\n'))
           + (impressosOuEnviados.size() > kImpressosMostrados
                  ? QStringLiteral("\n... e mais %1.").arg(impressosOuEnviados.size() - kImpressosMostrados)
                  : QString());
}

// Collects the students having an "F" title of parcel "91", then handles them one at a time:
// counts the "M" titles of parcel "99" that are no longer open, deletes the open ones and adds a
// line. DISTINCT keeps a student with several matching rows down to one line.
Limpeza cancelaMatriculasParceladas(const QString& unidade, const QString& ano)
{
    Limpeza r;
    db::UnidadeDeTrabalho trabalho;
    const db::Resultado alunos = db::executa(QStringLiteral("SELECT DISTINCT CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                        "CARANOLET = ? AND CARTIPPAG = 'F' AND CARNUMPAR = '91' ORDER BY CARNUMMAT"),
                                         {unidade, ano}, &r.erro);
    if (!alunos)
        return r;
    QStringList rgms;
    // The RGM is kept as read, without trimming, because it is bound again as the key of the next
    // queries.
    for (const QSqlRecord& l : alunos.linhas)
        rgms << l.value(0).toString();
    const QString titulo = QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'M' "
                                          "AND CARNUMPAR = '99' AND CARNUMMAT = ?");
    for (const QString& rgm : rgms) {
        const QVariantList chave{unidade, ano, rgm};
        // The same constant splits the student's titles in two: the count takes those it does not
        // hold for, the DELETE those it does. It is placed right after NOT and AND, so it must
        // remain a single condition.
        const db::Resultado pagos = db::executa(QStringLiteral("SELECT COUNT(*)") + titulo + QStringLiteral(" AND NOT ")
                                                    + QString::fromLatin1(billing::kCondicaoEmAberto),
                                                chave);
        // When the count failed, its result is passed on in place of the deletion, so the one test
        // below covers both queries and reports the message of the one that failed.
        const db::Resultado exclui = pagos ? db::executa(QStringLiteral("DELETE") + titulo + QStringLiteral(" AND ")
                                                             + QString::fromLatin1(billing::kCondicaoEmAberto),
                                                         chave)
                                           : pagos;
        // One student's failure ends the run. The deletions of the earlier students are in the
        // same uncommitted work, so their lines and count are dropped as well.
        if (!exclui) {
            r.erro = exclui.mensagem();
            r.linhas.clear();
            r.excluidos = 0;
            return r;
        }
        r.excluidos += exclui.afetadas;
        // The wording depends only on the count of titles no longer open; excluidos is the figure
        // that tells how many were really deleted.
        if (pagos.valor().toInt() > 0)
            r.linhas << QStringLiteral("Matricula total para o Rgm: ") + rgm + QStringLiteral(" já paga: mantida");
        else
            r.linhas << QStringLiteral("Matricula total para o Rgm: ") + rgm + QStringLiteral(" cancelado");
    }
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        r.linhas.clear();
        r.excluidos = 0;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace eventos
