/*
 * Produces two printouts about the students of a school year: a laser report of fee, discount and
 * net value per student, grouped by series, and a dot-matrix list of payments. The student query
 * feeds both: the report takes its rows in the order they were sorted, while the payments list
 * uses them as a lookup from year and RGM to name and series. The titles come from a separate
 * query by due date. Totals are accumulated row by row here, and in the report each row carries
 * them to the footer.
 */
#include "reports/finance/ResumoPorAluno.h"
#include "platform/report/OrdemPelaChave.h"
#include "platform/ui/TextoDigitado.h"
#include "db/Familias.h"
#include "db/ValoresDoAno.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

#include <QHash>
#include <algorithm>

namespace financeiro {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;
using relatorio::TipoBanda;

namespace {

const QString kValor = QStringLiteral("#,###,##0.00");

// The short school level shown beside the series name. The caller trims the code; one other than
// 0, 1 or 2 gives an empty text.
QString abreviacaoDoNivel(const QString& grau)
{
    if (grau == QLatin1String("0"))
        return QStringLiteral("E.I.");
    if (grau == QLatin1String("1"))
        return QStringLiteral("E.F.");
    if (grau == QLatin1String("2"))
        return QStringLiteral("E.M.");
    return {};
}

}  // namespace

// The joins are inner ones, so a student whose class or responsible is not found is left out. The
// condition on HISTIPMAT drops type T and, as SQL comparisons with NULL are not true, also
// enrolments with no type.
db::Resultado alunosDoResumo(const QString& unidade, const QString& ano)
{
    // The student and class join within the unit, the responsible by the
    // one family rule; the discount is the year's (db::descontoDoAno). The bank
    // column of the enrolment is not read: nothing uses it.
    auto linhas = db::executa(
        QStringLiteral("SELECT B.ALUNUMMAT, B.ALUNUMCOD, B.ALUNOMALU, ") + db::descontoDoAno(QStringLiteral("A"), QStringLiteral("B"))
            + QStringLiteral(" AS PERDESDOANO, A.HISANOLET, "
                       "A.HISTIPMAT, A.HISNUMMAT, A.HISNUMSER, A.HISTIPTUR, A.HISNUMCHA, A.HISTIPPER, "
                       "A.HISVALOR, C.RESNUMCOD, C.RESNUMTEL, D.CLACODSER, D.CLADESSER, D.CLAVALIND, D.CLACODGRA "
                       "FROM XOVDHIS A, XOVDALU B, XOVDRES C, XOVDCLA D WHERE A.HISNUMUNI = ? AND A.HISANOLET = ? "
                       "AND A.HISNUMMAT = B.ALUNUMMAT AND A.HISNUMUNI = B.ALUNUMUNI AND A.HISTIPMAT <> 'T' "
                       "AND A.HISNUMSER = D.CLACODSER AND A.HISNUMUNI = D.CLANUMUNI "
                       "AND ") + db::familiaDoAluno(QStringLiteral("B"), QStringLiteral("C")),
        {unidade, ano});
    // A failed result goes back untouched, before it is dereferenced for sorting.
    if (!linhas)
        return linhas;
    // Sorted here by series and then by name, with ui::ordemDoNome supplying the name's sort key.
    // The series must come first: the report breaks its groups and restarts its count when the
    // series changes from one row to the next.
    relatorio::ordenaPelaChave(*linhas, [](const QSqlRecord& r) {
        return std::make_pair(r.value(QStringLiteral("HISNUMSER")).toString(),
                              ui::ordemDoNome(r.value(QStringLiteral("ALUNOMALU")).toString()));
    });
    return linhas;
}

// Selects by due date, both ends included, and not by school year or payment. Whether a title was
// paid, and whether its student is known, is decided later in imprimePagamentosDoResumo, which
// keeps this order by due date and then RGM.
db::Resultado titulosDoResumo(const QString& unidade, const QDate& inicio, const QDate& fim)
{
    return db::executa(QStringLiteral("SELECT CARNUMUNI, CARTIPPAG, CARANOLET, CARVALPAG, CARVALMUL, CARPERDES, CARVALCAR, "
                                   "CARDATVEN, CARDATPAG, CARNUMPAR, CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = ? "
                                   "AND CARDATVEN BETWEEN ? AND ? ORDER BY CARDATVEN, CARNUMMAT"),
                    {unidade, inicio, fim});
}

// Expects the rows as alunosDoResumo returns them, with equal series adjacent. An empty list gives
// the page header and no rows.
std::unique_ptr<relatorio::Relatorio> relatorioDoResumoPorAluno(const QList<QSqlRecord>& alunos, const QString& unidade,
                                                                const QString& ano, const QImage& logo,
                                                                const QDate& emissao)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Resumo Financeiro Reservas"));
    r->setPapel(QPageSize::Letter);
    const Fonte normal{Familia::Proporcional, 9};
    const Fonte negrito{Familia::Proporcional, 9, true};

    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 34);
    cab.figura(QStringLiteral("logo"), QRectF(0, 0, 30, 18), logo);
    cab.texto(QStringLiteral("unidade"), QRectF(32, 0, 110, 6), unidade, Fonte{Familia::Proporcional, 12, true}).ajusta = true;
    cab.texto(QStringLiteral("ano"), QRectF(32, 7, 60, 5), QStringLiteral("ANO LETIVO: ") + ano, normal);
    cab.texto(QStringLiteral("titulo"), QRectF(0, 18, 196, 6), QStringLiteral("Resumo Financeiro Reservas"),
              Fonte{Familia::Proporcional, 11, true}, Alinhamento::Centro);
    cab.texto(QStringLiteral("emissao"), QRectF(146, 0, 50, 5), QStringLiteral("Data de emissão ") + ui::dataBR(emissao),
              normal, Alinhamento::Direita);
    cab.sistema(QStringLiteral("pagina"), QRectF(146, 6, 50, 5), relatorio::Sistema::NumeroDaPagina,
                QStringLiteral("Página: "), normal, Alinhamento::Direita);
    // An empty campo means a heading without a detail value. CURSO is such a column: its value,
    // NIVEL, is printed at the same position in the series header.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        Alinhamento alinhamento;
    };
    // Two columns serve more than one kind of row. The first shows the series name in the group
    // header and the student's name below it; QTD shows the discount percentage on a student's row
    // and the number of students in the footer.
    const Coluna colunas[] = {{"SÉRIE ATUAL", "ALUNOMALU", 0, 80, Alinhamento::Esquerda},
                              {"CURSO", "", 82, 20, Alinhamento::Esquerda},
                              {"QTD", "PERCENTUAL", 104, 16, Alinhamento::Direita},
                              {"Vr Mens", "CLAVALIND", 122, 24, Alinhamento::Direita},
                              {"DESCONTO", "DESCONTO", 148, 24, Alinhamento::Direita},
                              {"Vr Liquido", "LIQUIDO", 172, 24, Alinhamento::Direita}};
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 4.5);
    for (const Coluna& c : colunas) {
        cab.texto({}, QRectF(c.x, 27, c.largura, 5), QString::fromUtf8(c.titulo), negrito, c.alinhamento);
        // A value keeps to its column, smaller when it must (a name of 50
        // characters, an amount in the millions).
        if (*c.campo)
            detalhe.campo(QString::fromLatin1(c.campo), QRectF(c.x, 0.3, c.largura, 4), QString::fromLatin1(c.campo), {},
                          normal, c.alinhamento)
                .ajusta = true;
    }
    cab.linha(QPointF(0, 32.5), QPointF(196, 32.5));

    // The footer holds the series count on its first line and the running report totals on the
    // second, so TOTAL GERAL appears after each series and covers the report up to there.
    relatorio::Grupo& serie = r->grupo(QStringLiteral("HISNUMSER"), 6, 11);
    serie.cabecalho->campo(QStringLiteral("CLADESSER"), QRectF(0, 0.5, 80, 5), QStringLiteral("CLADESSER"), {}, negrito);
    serie.cabecalho->campo(QStringLiteral("NIVEL"), QRectF(82, 0.5, 20, 5), QStringLiteral("NIVEL"), {}, negrito);
    relatorio::Banda& rodape = *serie.rodape;
    rodape.texto({}, QRectF(0, 0.5, 30, 4.5), QStringLiteral("SUB TOTAL "), negrito);
    rodape.campo(QStringLiteral("QTDSERIE"), QRectF(104, 0.5, 16, 4.5), QStringLiteral("QTDSERIE"), {}, negrito,
                 Alinhamento::Direita);
    rodape.texto({}, QRectF(0, 5.5, 30, 4.5), QStringLiteral("TOTAL GERAL:"), negrito);
    // The positions repeat the x of the QTD, DESCONTO and Vr Liquido columns in the table above;
    // they are not read from it, so a column moved there has to be moved here too.
    for (const auto& [campo, x] : {std::pair{"QTDGERAL", 104.0}, {"DESCONTOGERAL", 148.0}, {"LIQUIDOGERAL", 172.0}}) {
        // Wrapped in QByteArray to compare the text, since == on two char pointers would compare
        // addresses. The widths 16 and 24 are those of the columns above.
        const double largura = QByteArray(campo) == "QTDGERAL" ? 16 : 24;
        rodape.campo(QString::fromLatin1(campo), QRectF(x, 5.5, largura, 4.5), QString::fromLatin1(campo), {}, negrito,
                     Alinhamento::Direita)
            .ajusta = true;
    }

    // Totals carried by each row: the series count so far and the report's.
    relatorio::Linhas dados;
    // Only the last row of a series holds its full count: three students carry 1, 2 and 3, so the
    // footer has to be printed with the third. qtdGeral follows the same pattern over the whole
    // report, without the restart.
    int qtdSerie = 0, qtdGeral = 0;
    db::TotalImpresso descontoGeral, liquidoGeral;
    QString ultimaSerie;
    for (const QSqlRecord& a : alunos) {
        const QString serieDoAluno = a.value(QStringLiteral("HISNUMSER")).toString();
        // ultimaSerie starts empty, which does no harm if the first series is empty too, because
        // the count is already 0.
        if (serieDoAluno != ultimaSerie)
            qtdSerie = 0;
        ultimaSerie = serieDoAluno;
        // An empty discount reads as 0, and a negative one is treated as none below, so the net
        // value never exceeds the fee on that account.
        const double perdes = a.value(QStringLiteral("PERDESDOANO")).toDouble();
        const db::Dinheiro mensalidade = db::Dinheiro::deValor(a.value(QStringLiteral("CLAVALIND")));
        // The fee after discount is the cent its title bills and the
        // discount the fee less it, so each line adds up to the fee and the
        // totals are the sums of the lines.
        const db::Dinheiro percentual = db::Dinheiro::deReais(perdes > 0 ? perdes : 0.0);
        // Both figures come from the same fee and percentage. A fee of 500,00 with 10 percent
        // gives 450,00 net and 50,00 discount.
        const db::Dinheiro liquido = mensalidade.comDesconto(percentual);
        const db::Dinheiro desconto = mensalidade.descontoDe(percentual);
        ++qtdSerie;
        ++qtdGeral;
        descontoGeral += desconto;
        liquidoGeral += liquido;
        relatorio::Linha d;
        d.insert(QStringLiteral("HISNUMSER"), serieDoAluno);
        d.insert(QStringLiteral("CLADESSER"), a.value(QStringLiteral("CLADESSER")));
        d.insert(QStringLiteral("NIVEL"), abreviacaoDoNivel(a.value(QStringLiteral("CLACODGRA")).toString().trimmed()));
        d.insert(QStringLiteral("ALUNOMALU"), a.value(QStringLiteral("ALUNOMALU")));
        // The percentage is shown with a decimal comma and no trailing zeros: 12.5 becomes "12,5%"
        // and 10 becomes "10%". Without a discount the column stays blank instead of showing a
        // zero.
        d.insert(QStringLiteral("PERCENTUAL"),
                 perdes > 0 ? QString::number(perdes).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%')
                            : QString());
        d.insert(QStringLiteral("CLAVALIND"), ui::formataMascara(mensalidade, kValor));
        d.insert(QStringLiteral("DESCONTO"), ui::formataMascara(desconto, kValor));
        d.insert(QStringLiteral("LIQUIDO"), ui::formataMascara(liquido, kValor));
        // Counts and totals are written after this row was added, so they include it.
        d.insert(QStringLiteral("QTDSERIE"), ui::formataMascara(qtdSerie, QStringLiteral("#,###,##0")));
        d.insert(QStringLiteral("QTDGERAL"), ui::formataMascara(qtdGeral, QStringLiteral("#,###,##0")));
        d.insert(QStringLiteral("DESCONTOGERAL"), ui::formataMascara(descontoGeral, kValor));
        d.insert(QStringLiteral("LIQUIDOGERAL"), ui::formataMascara(liquidoGeral, kValor));
        dados << d;
    }
    r->setLinhas(dados);
    return r;
}

// Lists the titles of one payment type that have a payment date, with the student's name and
// series looked up in alunos. The caller chooses the period through the titles passed in; ano is
// only printed in the heading.
void imprimePagamentosDoResumo(matricial::Trabalho& t, const QList<QSqlRecord>& titulos,
                               const QList<QSqlRecord>& alunos, const QString& tipo, const QString& ano,
                               const QString& escola, const QDate& emissao)
{
    // Maps "year|RGM" to the student's record, so that a title matches the enrolment of its own
    // school year. The values point into alunos, which must stay unchanged while this runs. If a
    // key occurs twice the later record replaces the earlier.
    QHash<QString, const QSqlRecord*> porChave;
    for (const QSqlRecord& a : alunos)
        porChave.insert(a.value(QStringLiteral("HISANOLET")).toString() + QLatin1Char('|')
                            + a.value(QStringLiteral("HISNUMMAT")).toString(),
                        &a);
    // The callback prints the heading of a page from line l and returns the line for the first
    // row, l + 6, leaving one blank line under the column names at l + 4. It captures the
    // parameters by reference, which holds because p lives no longer than this call.
    PaginasDeLista p(t, [&](matricial::Trabalho& tr, int l, int pagina) {
        linhaDoAnoLetivo(tr, l, ano, 30, escola, false, 70, pagina);
        tr.imp(l + 2, 15, QStringLiteral("RELAÇÃO DE PAGAMENTOS "));
        tr.imp(l + 2, 45, QStringLiteral("DATA DE EMISSÃO ") + ui::dataBR(emissao));
        const std::pair<int, const char*> titulosDasColunas[] = {{2, "NOME"},     {39, "SERIE"}, {46, "RGM"},
                                                                 {52, "PARCELA"}, {63, "VENC."}, {74, "VALOR"}};
        for (const auto& [coluna, texto] : titulosDasColunas)
            tr.imp(l + 4, coluna, QString::fromLatin1(texto));
        return l + 6;
    });
    static const QDate limite(1950, 1, 1);
    db::TotalImpresso total;
    for (const QSqlRecord& c : titulos) {
        const QString rgm = c.value(QStringLiteral("CARNUMMAT")).toString();
        // The key must be put together exactly as in the map above, separator included. value()
        // gives a null pointer when there is no such student.
        const QSqlRecord* aluno = porChave.value(c.value(QStringLiteral("CARANOLET")).toString() + QLatin1Char('|') + rgm);
        // This comes before the type and payment tests, so a title without a matching student gets
        // a notice line whatever its type and even if unpaid. It adds nothing to the total.
        if (!aluno) {
            t.imp(p.linha, 2, QStringLiteral("Matric não localizado : ") + rgm);
            p.avanca();
            continue;
        }
        const QDate pagamento = c.value(QStringLiteral("CARDATPAG")).toDate();
        // The type must match exactly, without trimming. A title counts as paid only with a valid
        // date after 01/01/1950; that day itself is skipped along with earlier ones.
        if (c.value(QStringLiteral("CARTIPPAG")).toString() != tipo || !pagamento.isValid() || pagamento <= limite)
            continue;
        // The amount listed and totalled is CARVALCAR, with an empty value read as 0; CARVALPAG is
        // not used here.
        const double valor = c.value(QStringLiteral("CARVALCAR")).toDouble();
        // Cut to 36 characters, the name fills columns 2 to 37 and leaves one blank before the
        // series at 39.
        t.imp(p.linha, 2, aluno->value(QStringLiteral("ALUNOMALU")).toString().left(36));
        t.imp(p.linha, 39, aluno->value(QStringLiteral("HISNUMSER")).toString());
        t.imp(p.linha, 46, rgm);
        t.imp(p.linha, 53, c.value(QStringLiteral("CARNUMPAR")).toString());
        t.imp(p.linha, 62, ui::dataBR(c.value(QStringLiteral("CARDATVEN")).toDate()));
        t.impNaLargura(p.linha, 73, ui::formataMascara(valor, kValor));
        total += db::Dinheiro::deReais(valor);
        // Called once the whole row is printed, because the calls above share p.linha and would
        // otherwise land on different lines.
        p.avanca();
    }
    // The total is printed even when no title qualified, and then shows zero.
    p.pula(1);
    t.imp(p.linha, 55, QStringLiteral("Total:"));
    t.imp(p.linha, 62, ui::formataMascara(total, kValor));
}

}  // namespace financeiro
