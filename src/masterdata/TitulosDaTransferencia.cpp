/*
 * Finds the titles a transferred student still has in the old unit, words the question and the
 * notice about them, and deletes the open ones. titulosDeixados sorts the rows it reads into two
 * lists: a title with a reason to stay goes to ficam, the others to abertos. Both texts are built
 * from these lists through descricao. excluiTitulosDeixados must get the rows as they were read,
 * because it finds each title again by those values and repeats the payment, family and cheque
 * conditions in its SQL.
 */
#include "masterdata/TitulosDaTransferencia.h"

#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "db/Transferencias.h"
#include "platform/ui/Formatos.h"

#include <QVariant>

namespace masterdata {

namespace {

// A payment date up to 01/01/1950 is no payment, as the program has always
// read an open title.
const QDate kPagamentoDesde(1950, 1, 1);

// The family title's rows and the cheques of the title read (C).
const char* const kDaFamilia =
    "EXISTS (SELECT 1 FROM MORVALINE_TITULO_DA_FAMILIA F WHERE F.CARNUMUNI = C.CARNUMUNI AND F.CARANOLET = C.CARANOLET "
    "AND F.CARTIPPAG = C.CARTIPPAG AND F.CARNUMPAR = C.CARNUMPAR AND F.CARNUMMAT = C.CARNUMMAT)";
// Both fragments refer to the outer row as C, so a statement that uses them must give XOVDCAR that
// alias. The SELECT and the DELETE share them, which keeps the list shown and the rows deleted
// under the same rule.
const char* const kComCheque =
    "EXISTS (SELECT 1 FROM XOVDCHEQUE Q WHERE Q.CHEQNUMUNI = C.CARNUMUNI AND Q.CHEQANOLET = C.CARANOLET "
    "AND Q.CHEQNUMMAT = C.CARNUMMAT AND Q.CHEQNUMPAR = C.CARNUMPAR AND Q.CHEQTIPPAG = C.CARTIPPAG)";

// Trims the value, so that blanks around a column's text do not spoil a comparison such as the one
// with "E".
QString texto(const QSqlRecord& l, const char* coluna) { return l.value(QLatin1String(coluna)).toString().trimmed(); }

}  // namespace

QString TituloDeixado::descricao() const
{
    QString d = texto(linha, "CARTIPPAG") + QLatin1Char(' ') + texto(linha, "CARNUMPAR");
    // Only an event title with a code shows it, for example "E 01 (evento 12)".
    if (!linha.value(QStringLiteral("CARCODEVE")).isNull() && texto(linha, "CARTIPPAG") == QLatin1String("E"))
        d += QStringLiteral(" (evento %1)").arg(texto(linha, "CARCODEVE"));
    d += QStringLiteral(" - venc. ") + ui::dataBR(linha.value(QStringLiteral("CARDATVEN")).toDate()) + QStringLiteral(" - ")
         + ui::dinheiroBR(db::Dinheiro::deValor(linha.value(QStringLiteral("CARVALCAR"))));
    // An open title has no motivo, so its description ends at the amount.
    if (!motivo.isEmpty())
        d += QStringLiteral(": ") + motivo;
    return d;
}

std::optional<TitulosDeixados> titulosDeixados(const QString& unidade, const QString& ano, const QString& rgm,
                                               const QDate& saida, QString* erro)
{
    TitulosDeixados t;
    // Without a usable leaving date there is no month to start from, so the answer is two empty
    // lists and not an error.
    if (!saida.isValid() || saida <= kPagamentoDesde)
        return t;
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT C.CARNUMUNI, C.CARANOLET, C.CARNUMMAT, C.CARTIPPAG, C.CARNUMPAR, C.CARCODEVE, C.CARDATVEN, "
                       "C.CARDATPAG, C.CARVALCAR, C.CARNOSSO, IIF(")
            + QLatin1String(kDaFamilia) + QStringLiteral(", 1, 0) AS DAFAMILIA, IIF(") + QLatin1String(kComCheque)
            + QStringLiteral(", 1, 0) AS COMCHEQUE FROM XOVDCAR C WHERE C.CARNUMUNI = ? AND C.CARANOLET = ? AND "
                             "C.CARNUMMAT = ? AND C.CARTIPPAG IN ('P', 'M', 'R', 'E') "
                             "ORDER BY C.CARDATVEN, C.CARTIPPAG, C.CARNUMPAR, C.CARCODEVE"),
        {unidade, ano, rgm});
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return std::nullopt;
    }
    for (const QSqlRecord& l : r.linhas) {
        // A null or unreadable date becomes an invalid QDate, which the test below leaves out of
        // both lists.
        const QDate vencimento = l.value(QStringLiteral("CARDATVEN")).toDate();
        // Due in a month the unit he left still bills, the month it falls
        // in with its own year (or with no date): his.
        if (!vencimento.isValid() || db::matriculaCobraOMes(QStringLiteral("T"), saida, vencimento))
            continue;
        TituloDeixado d{l, {}};
        const QDate pagamento = l.value(QStringLiteral("CARDATPAG")).toDate();
        // The first reason that applies is the one shown: a family title already paid is named as
        // paid. A payment date before 1950 falls through to the other tests, in line with the
        // DELETE, which takes such a date as unpaid.
        if (pagamento.isValid() && pagamento >= kPagamentoDesde)
            d.motivo = QStringLiteral("pago em %1, fica").arg(ui::dataBR(pagamento));
        else if (l.value(QStringLiteral("DAFAMILIA")).toInt() != 0)
            d.motivo = QStringLiteral("título da família, cobra também os irmãos, fica");
        else if (l.value(QStringLiteral("COMCHEQUE")).toInt() != 0)
            d.motivo = QStringLiteral("tem cheque registrado, fica");
        (d.motivo.isEmpty() ? t.abertos : t.ficam).append(d);
    }
    return t;
}

namespace {

QString lista(const QList<TituloDeixado>& titulos)
{
    QString s;
    for (const TituloDeixado& t : titulos)
        s += QStringLiteral("\n  ") + t.descricao();
    return s;
}

}  // namespace

QString perguntaDosTitulosDeixados(const QString& unidade, const QDate& saida, const TitulosDeixados& t)
{
    // The date and the unit are filled in before the list is appended, so a percent sign in a
    // title's text is not taken for a place marker.
    QString s = QStringLiteral("O aluno foi transferido em %1: a partir deste mês quem cobra é a unidade que o recebeu.\n"
                               "Títulos em aberto desses meses na unidade %2:")
                    .arg(ui::dataBR(saida), unidade.trimmed())
                + lista(t.abertos);
    if (!t.ficam.isEmpty())
        s += QStringLiteral("\nFicam na unidade %1:").arg(unidade.trimmed()) + lista(t.ficam);
    return s + QStringLiteral("\n\nExcluir os títulos em aberto ao gravar?");
}

// Returns an empty string when both lists are empty. The flag excluidos changes only the heading
// of the open titles, so the caller must pass what was really done.
QString avisoDosTitulosDeixados(const QString& unidade, const TitulosDeixados& t, bool excluidos)
{
    QString s;
    if (!t.abertos.isEmpty())
        s = (excluidos ? QStringLiteral("Títulos excluídos da unidade %1:") : QStringLiteral("Títulos mantidos em aberto na unidade %1:"))
                .arg(unidade.trimmed())
            + lista(t.abertos);
    // The line break is added only when the open titles came first, so the text never starts with
    // a blank line.
    if (!t.ficam.isEmpty())
        s += (s.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Ficam na unidade %1:").arg(unidade.trimmed())
             + lista(t.ficam);
    return s;
}

bool excluiTitulosDeixados(const QList<TituloDeixado>& abertos, QString* erro)
{
    for (const TituloDeixado& t : abertos) {
        const QSqlRecord& l = t.linha;
        // The columns that may be null are compared with IS NOT DISTINCT FROM, since "= NULL"
        // matches no row. ROWS 1 limits each pass to one row: if two rows are identical in these
        // columns, the list holds both and each pass removes one. The bound values must keep the
        // order of the nine question marks.
        const db::Resultado r = db::executa(
            QStringLiteral("DELETE FROM XOVDCAR C WHERE C.CARNUMUNI = ? AND C.CARANOLET = ? AND C.CARNUMMAT = ? AND "
                           "C.CARTIPPAG = ? AND C.CARNUMPAR = ? AND C.CARCODEVE IS NOT DISTINCT FROM ? AND "
                           "C.CARDATVEN IS NOT DISTINCT FROM ? AND C.CARVALCAR IS NOT DISTINCT FROM ? AND "
                           "C.CARNOSSO IS NOT DISTINCT FROM ? AND (C.CARDATPAG IS NULL OR C.CARDATPAG < DATE '1950-01-01') "
                           "AND NOT ")
                + QLatin1String(kDaFamilia) + QStringLiteral(" AND NOT ") + QLatin1String(kComCheque)
                + QStringLiteral(" ROWS 1"),
            {l.value(QStringLiteral("CARNUMUNI")), l.value(QStringLiteral("CARANOLET")), l.value(QStringLiteral("CARNUMMAT")),
             l.value(QStringLiteral("CARTIPPAG")), l.value(QStringLiteral("CARNUMPAR")), l.value(QStringLiteral("CARCODEVE")),
             l.value(QStringLiteral("CARDATVEN")), l.value(QStringLiteral("CARVALCAR")), l.value(QStringLiteral("CARNOSSO"))});
        if (!r) {
            if (erro)
                *erro = r.mensagem();
            return false;
        }
        // Zero rows means that a compared value changed, or that the title was paid, joined a
        // family title or got a cheque since the reading. Titles deleted earlier in the loop stay
        // deleted until the caller rolls back.
        if (r.afetadas != 1) {
            if (erro)
                *erro = QStringLiteral("Outra estação alterou o título %1 depois de carregado; nada foi gravado. "
                                       "Grave de novo para ver os títulos como estão.")
                            .arg(t.descricao());
            return false;
        }
    }
    return true;
}

}  // namespace masterdata
