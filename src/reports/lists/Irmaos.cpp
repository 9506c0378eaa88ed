/*
 * Lists the students of one unit and school year by family, in a text report and in graphic lists.
 * Reading and layout are separate steps: a query function returns rows or a failure, and a layout
 * function takes those rows and reads them by column name, so a column renamed in a query must be
 * renamed in its layout too. The text report writes straight into a print job and keeps its own
 * line counter and page breaks, while the graphic layouts define bands and hand the rows over at
 * the end. The family code ALUNUMCOD ties the rows together, either through hashes in memory or
 * through the sort order of the query.
 */
#include "reports/lists/Irmaos.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace irmaos {

using listas::numero;
using listas::texto;
using namespace relatorio;

// ---------------- siblings report ----------------

namespace {

void cabecalhoDoRelatorio(matricial::Trabalho& t, const OpcoesDoRelatorio& o, const QDateTime& agora)
{
    t.impNegrito(2, 2, QStringLiteral("ANO LETIVO:") + o.ano);
    t.impNaLargura(2, 25, o.escola);
    t.imp(4, 15, QStringLiteral("Relação de irmãos"));
    t.imp(4, 38, QStringLiteral("DATA DE EMISSÃO ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t.impNegrito(8, 2, QStringLiteral("RESP.   RGM"));
    t.impNegrito(8, 30, QStringLiteral("NOME"));
    t.impNegrito(8, 70, QStringLiteral("MENSAL"));
}

}  // namespace

// The trimmed and shortened filters travel in the result, so the printing step labels its total
// with what was searched, even if it is given other options later.
db::Lido<RelacaoDeIrmaos> buscaRelacaoDeIrmaos(const OpcoesDoRelatorio& o)
{
    // Trimming comes before the cut: " 10 " gives "10", while cutting first would keep only " 1".
    RelacaoDeIrmaos r{o.unidade, o.ano.trimmed(), o.serie.trimmed().left(2), o.turma.trimmed().left(2), {}, {}, {}};
    // One read of every enrolment of the unit's year in a series, by family,
    // class order and RGM. Each family's number of enrolments counts them
    // all, transferred and classless ones too; the children listed are those
    // in a class and not transferred; the families listed are those with an
    // enrolment in a class that the series and class filters choose.
    QString escolhida = QStringLiteral("XOVDCLA.CLACODSER IS NOT NULL");
    // The values are bound by position. The series and class tests stand in the SELECT list, ahead
    // of the WHERE clause, so their values must enter this list before the unit and the year.
    QVariantList valores;
    // The filters only set the ESCOLHIDA flag and do not go into the WHERE clause. With series "5"
    // chosen, a brother in series "7" still comes back with ESCOLHIDA 0, so he is counted and
    // listed with his family.
    if (!r.serie.isEmpty()) {
        escolhida += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << r.serie;
    }
    if (!r.turma.isEmpty()) {
        escolhida += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << r.turma;
    }
    // These two belong to the WHERE clause, the last placeholders of the statement.
    valores << r.unidade << r.ano;
    // The LEFT JOIN keeps enrolments without a class, which an inner join would drop from the
    // family's count. The class columns are null on those rows, so both flags come out 0 for them.
    const auto matriculas = listas::consulta(
        QStringLiteral("SELECT ALUNUMCOD, ALUNUMMAT, ALUNOMALU, ") + db::descontoDoAno()
            + QStringLiteral(" AS PERDESDOANO, ALUNUM9S, HISNUMMAT, HISNUMSER, HISTIPTUR, "
                       "HISTIPMAT, CLACODSER, CLADESSER, CLAVALIND, CLACODGRA, CLADESSER2, CLANUMSEQ, CASE WHEN ")
            + escolhida + QStringLiteral(" THEN 1 ELSE 0 END AS ESCOLHIDA, CASE WHEN XOVDCLA.CLACODSER IS NOT NULL AND ")
            + db::matriculaNaoTransferida()
            + QStringLiteral(" THEN 1 ELSE 0 END AS LISTADA FROM XOVDHIS JOIN XOVDALU ON ") + db::matriculaDoAluno()
            + QStringLiteral(" LEFT JOIN XOVDCLA ON ") + db::classeDaMatricula()
            + QStringLiteral(" WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO
                             " AND HISNUMSER <> '' ORDER BY ALUNUMCOD, CLANUMSEQ, ALUNUMMAT"),
        valores);
    if (!matriculas)
        return matriculas.falha();
    // A family chosen, in family order, with its lowest class order among
    // its chosen enrolments (none while no class of them has one).
    struct Escolhida {
        QString codigo;
        std::optional<qlonglong> ordem;
    };
    // The list holds the families in the order first met, which is by code, and the hash gives
    // each one's index in it. An index stays valid when the list grows, which a pointer to an
    // element might not.
    QList<Escolhida> escolhidas;
    QHash<QString, qsizetype> posicao;
    for (const Linha& m : *matriculas) {
        const QString codigo = texto(m, "ALUNUMCOD");
        // Counting comes before either flag is tested, so a transferred enrolment adds to the
        // count although it is not listed. The first access to a code starts it at 0.
        ++r.matriculas[codigo];
        if (numero(m, "LISTADA") == 1)
            r.filhos[codigo].append(m);
        // The two flags are independent. ESCOLHIDA does not look at transfers, so a transferred
        // enrolment can choose a family that has no child to list; the printing step passes over
        // such a family.
        if (numero(m, "ESCOLHIDA") != 1)
            continue;
        auto p = posicao.constFind(codigo);
        if (p == posicao.cend()) {
            p = posicao.insert(codigo, escolhidas.size());
            escolhidas.append({codigo, std::nullopt});
        }
        const QVariant ordem = relatorio::valorDaColuna(m, "CLANUMSEQ");
        // The reference points into the list and is used before the next append, which could move
        // the elements. Null orders are ignored: a family with null, 7 and 12 ends with 7, and one
        // with nulls alone keeps no value.
        std::optional<qlonglong>& menor = escolhidas[*p].ordem;
        if (!ordem.isNull() && (!menor || ordem.toLongLong() < *menor))
            menor = ordem.toLongLong();
    }
    // By series: the lowest class order first (a family with none before
    // all, as the server sorts an empty value), then the family.
    if (o.porSerie)
        std::stable_sort(escolhidas.begin(), escolhidas.end(), [](const Escolhida& a, const Escolhida& b) {
            // Two families without an order compare as equal, as do two with the same order, and
            // the stable sort then leaves them by family code. For example, 100 with order 7, 200
            // with none, 300 with 3 and 400 with 7 come out as 200, 300, 100, 400.
            return a.ordem.has_value() != b.ordem.has_value() ? !a.ordem.has_value()
                                                              : a.ordem.has_value() && *a.ordem < *b.ordem;
        });
    // A family row carries its code alone; the children and the count are looked up by that code
    // in the two hashes.
    for (const Escolhida& e : std::as_const(escolhidas))
        r.familias.append(Linha{{QStringLiteral("ALUNUMCOD"), e.codigo}});
    return r;
}

// Runs no query: it walks the families in the order the search left them, prints one line for each
// listed child and closes the family with a row of dashes. The line counter is carried from family
// to family, so a family may be split between two pages.
void imprimeRelacaoDeIrmaos(matricial::Trabalho& t, const RelacaoDeIrmaos& r, const OpcoesDoRelatorio& o,
                            const QDateTime& agora)
{
    int linha = 10, alunosListados = 0, grupos = 0, unicos = 0;
    cabecalhoDoRelatorio(t, o, agora);
    for (const Linha& f : r.familias) {
        const QString codigo = texto(f, "ALUNUMCOD");
        const Linhas filhos = r.filhos.value(codigo);
        // A family chosen only through a transferred enrolment ends here, without dashes and
        // without entering the totals.
        if (filhos.isEmpty())
            continue;
        // This test looks at enrolments, not at the children about to be printed. A family with
        // two enrolments, one of them transferred, passes with a single line and is then counted
        // among the "Unicos".
        if (o.soComIrmaos && r.matriculas.value(codigo) <= 1)
            continue;
        for (const Linha& a : filhos) {
            // A long series name condenses so that the class letter keeps a
            // blank before the student's name at 28; condensed, the family
            // code still starts under "RESP.".
            const QString familia = codigo + QLatin1Char(' ') + texto(a, "ALUNUMMAT") + QLatin1Char(' ')
                                    + listas::descricaoDaSerie(a) + QLatin1Char(' ') + texto(a, "HISTIPTUR");
            // Text of 25 characters starting at column 2 ends at column 26, which leaves column 27
            // blank before the name at 28. The condensed form is held to the same column 26.
            if (familia.size() <= 25)
                t.imp(linha, 2, familia);
            else
                matricial::impCondensadoAte(t, linha, 2, familia, 26);
            // With the fee at 72, a name too long for the room before it condenses.
            t.impNaLargura(linha, 28, texto(a, "ALUNOMALU"), o.exibeValor ? 70 : 0);
            // A discount outside the accepted range prints a notice where the amount would be, so
            // no fee is worked out from it. Otherwise the class's fee is shown with the year's
            // discount applied.
            if (o.exibeValor)
                t.impNaLargura(linha, 72,
                               listas::descontoForaDaFaixa(listas::dinheiro(a, "PERDESDOANO"))
                                   ? listas::descontoInvalido()
                                   : ui::formataMascara(listas::comDesconto(listas::dinheiro(a, "CLAVALIND"),
                                                                            listas::dinheiro(a, "PERDESDOANO")),
                                                        QStringLiteral("#,###,##0.00")));
            ++linha;
            ++alunosListados;
            if (linha >= 58) {
                t.novaPagina();
                cabecalhoDoRelatorio(t, o, agora);
                linha = 10;
            }
        }
        // The split goes by the children printed, so with soComIrmaos off a family with one child
        // also counts here as a single.
        if (filhos.size() == 1)
            ++unicos;
        else
            ++grupos;
        t.imp(linha, 2, QString(65, QLatin1Char('-')));
        ++linha;
    }
    // Printed only for a search with a series filter. The number is that of the child lines
    // printed, and the series and class in the label are those kept by the search.
    if (!r.serie.isEmpty())
        t.impNegrito(linha, 25,
                     QStringLiteral("Total de alunos da ") + r.serie + QLatin1Char(' ') + r.turma + QLatin1Char(':')
                         + ui::formataMascara(alunosListados, QStringLiteral("##0")));
    // The offsets leave the current line free for the students' total, so the family totals keep
    // the same place whether or not that line was printed.
    if (o.totaisDasFamilias) {
        t.impNegrito(linha + 1, 25, QStringLiteral("Total de Grupos :") + ui::formataMascara(grupos, QStringLiteral("###0")));
        t.impNegrito(linha + 2, 25, QStringLiteral("Total de Unicos :") + ui::formataMascara(unicos, QStringLiteral("###0")));
    }
}

// The search runs to its end before the first line is written, so after a failure the job holds
// nothing from this report.
bool imprimeRelacaoDeIrmaos(matricial::Trabalho& t, const OpcoesDoRelatorio& o, const QDateTime& agora)
{
    const auto r = buscaRelacaoDeIrmaos(o);
    if (!r)
        return false;
    imprimeRelacaoDeIrmaos(t, *r, o, agora);
    return true;
}

// ---------------- sibling lists ----------------

db::Lido<Linhas> relacaoDeIrmaos(const QString& unidade, const QString& ano)
{
    // The tables are joined by inner joins, so an enrolment without a matching class does not
    // appear. Rows of one family come together, with the highest class order first.
    return listas::consulta(
        QStringLiteral("SELECT HISNUMSER, HISTIPTUR, HISNUMCHA, ALUNUMCOD, HISNUMMAT, ALUNOMALU "
                       "FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO " AND ")
            + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::classeDaMatricula()
            + QStringLiteral(" ORDER BY ALUNUMCOD, CLANUMSEQ DESC, HISTIPTUR, HISNUMCHA"),
        {unidade, ano.trimmed()});
}

namespace {

// The rule under the titles lies at 16, so the band passed in must be taller than that; the
// callers make theirs 18 or 22 high.
void cabecalhoDeLista(Banda& cab, const listas::Contexto& c, const QString& titulo, const QString& ano, double w,
                      bool comEmissao = true, bool emissaoEmNegrito = false)
{
    listas::cabecalhoDaEscola(cab, c, w, comEmissao, emissaoEmNegrito);
    const Fonte n12{Familia::Proporcional, 12, true};
    cab.texto(QStringLiteral("titulo"), {18, 7, 90, 6}, titulo, n12);
    cab.texto(QStringLiteral("rotuloAno"), {110, 7, 35, 6}, QStringLiteral("ANO LETIVO:"), n12);
    cab.texto(QStringLiteral("ano"), {145, 7, 20, 6}, ano, n12);
    cab.linha({0, 16}, {w, 16}, 0.8);
}

}  // namespace

// Expects the rows of relacaoDeIrmaos, whose columns the detail fields name, and prints them in
// the order received.
void montaRelacaoDeIrmaos(Relatorio& r, const Linhas& linhas, const QString& ano, const listas::Contexto& c)
{
    r.setTitulo(QStringLiteral("Relação de Irmãos"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 10, 10, 10});
    // The printable width in millimetres: a Letter page is 215.9 wide, less the margins of 10 on
    // the left and the right.
    const double w = 195.9;
    cabecalhoDeLista(r.banda(TipoBanda::CabecalhoPagina, 18), c, QStringLiteral("RELAÇÃO DE IRMÃOS"), ano, w);
    const Fonte n9{Familia::Proporcional, 9, true};
    Banda& col = r.banda(TipoBanda::CabecalhoColunas, 7);
    col.texto(QStringLiteral("cabResp"), {7, 1, 20, 5}, QStringLiteral("COD. RES"), n9, Alinhamento::Centro);
    col.texto(QStringLiteral("cabRgm"), {40, 1, 20, 5}, QStringLiteral("RGM"), n9, Alinhamento::Centro);
    col.texto(QStringLiteral("cabNumero"), {72, 1, 20, 5}, QStringLiteral("Nº"), n9, Alinhamento::Centro);
    col.texto(QStringLiteral("cabNome"), {100, 1, 90, 5}, QStringLiteral("NOME DO ALUNO"), n9);
    col.linha({0, 6.5}, {w, 6.5});
    const Fonte f11{Familia::Proporcional, 11};
    Banda& d = r.banda(TipoBanda::Detalhe, 5.5);
    d.campo(QStringLiteral("familia"), {7, 0, 20, 5}, QStringLiteral("ALUNUMCOD"), {}, f11, Alinhamento::Centro);
    d.campo(QStringLiteral("rgm"), {40, 0, 20, 5}, QStringLiteral("HISNUMMAT"), {}, f11, Alinhamento::Centro);
    d.campo(QStringLiteral("numero"), {72, 0, 20, 5}, QStringLiteral("HISNUMCHA"), {}, f11, Alinhamento::Centro);
    // The column runs from 100 to 195, just inside the width of 195.9, so a long name is made to
    // fit here and cannot be given more room.
    d.campo(QStringLiteral("nome"), {100, 0, 95, 5}, QStringLiteral("ALUNOMALU"), {}, f11).ajusta = true;
    r.setLinhas(linhas);
}

// Joins four separate reads in memory: students, their enrolments, the families' members and the
// class names. The result follows the order of the first read, by ALUNUMMAT, so siblings are not
// necessarily next to each other.
db::Lido<Linhas> listaPorIrmaos(const QString& unidade, const QString& ano)
{
    const auto alunos = listas::consulta(
        QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ") + db::tipoDaMatricula()
            + QStringLiteral(" AS TIPODOANO FROM XOVDALU, XOVDHIS WHERE ALUNUMUNI = ? AND ") + db::matriculaDoAluno()
            + QStringLiteral(" AND HISANOLET = " LISTAS_TEXTO " ORDER BY ALUNUMMAT"),
        {unidade, ano.trimmed()});
    const auto matriculas = listas::consulta(
        QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR FROM XOVDHIS WHERE HISNUMUNI = ? "
                       "AND HISANOLET = " LISTAS_TEXTO " ORDER BY HISNUMMAT"),
        {unidade, ano.trimmed()});
    const auto familias = listas::consulta(
        QStringLiteral("SELECT ALUNUMCOD, ALUNUMMAT FROM XOVDALU WHERE ALUNUMUNI = ?"), {unidade});
    const auto classes = listas::consulta(
        QStringLiteral("SELECT CLACODSER, CLADESSER FROM XOVDCLA WHERE CLANUMUNI = ? ORDER BY CLANUMSEQ"), {unidade});
    // The four reads have all been run by now, and one failure is enough to give up the list,
    // since a missing part would produce wrong counts or empty series.
    if (!alunos || !matriculas || !familias || !classes)
        return db::primeiraFalha(alunos, matriculas, familias, classes);
    // One enrolment is kept for each student, the first one read; further rows of the same student
    // are ignored.
    QHash<QString, Linha> matriculaDe;
    for (const Linha& m : *matriculas)
        if (!matriculaDe.contains(texto(m, "HISNUMMAT")))
            matriculaDe.insert(texto(m, "HISNUMMAT"), m);
    // Counts students rather than enrolment rows, unlike the text report: a student with two
    // enrolments adds 1. A family of three students with one enrolled in the year gets 1 and is
    // left out below.
    QHash<QString, int> matriculadosDaFamilia;
    for (const Linha& f : *familias)
        if (matriculaDe.contains(texto(f, "ALUNUMMAT")))
            ++matriculadosDaFamilia[texto(f, "ALUNUMCOD")];
    // Several classes can share a series code; the name comes from the first of them in CLANUMSEQ
    // order.
    QHash<QString, QString> descricao;
    for (const Linha& c : *classes)
        if (!descricao.contains(texto(c, "CLACODSER")))
            descricao.insert(texto(c, "CLACODSER"), texto(c, "CLADESSER"));
    Linhas saida;
    // Each row is taken by copy because columns are added to it. A family absent from the count
    // reads as 0 and is dropped like a family of one.
    for (Linha a : *alunos) {
        if (matriculadosDaFamilia.value(texto(a, "ALUNUMCOD")) <= 1)
            continue;
        const auto m = matriculaDe.constFind(texto(a, "ALUNUMMAT"));
        if (m == matriculaDe.constEnd())
            continue;
        a.insert(QStringLiteral("HISNUMMAT"), texto(*m, "HISNUMMAT"));
        // For type "T" the word replaces series and class together. Otherwise the text is the
        // series name, a blank and the class letter, and a series code without a class row leaves
        // the name part empty.
        a.insert(QStringLiteral("SERIECOL"), texto(a, "TIPODOANO") == QLatin1String("T")
                                                 ? QStringLiteral("Transferido")
                                                 : descricao.value(texto(*m, "HISNUMSER")) + QLatin1Char(' ')
                                                     + texto(*m, "HISTIPTUR"));
        saida.append(a);
    }
    return saida;
}

// Needs rows from listaPorIrmaos, because SERIECOL is not a table column but is made there.
void montaListaPorIrmaos(Relatorio& r, const Linhas& linhas, const QString& ano, const listas::Contexto& c)
{
    r.setTitulo(QStringLiteral("LISTAS DE CLASSE"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 10, 10, 10});
    const double w = 195.9;
    cabecalhoDeLista(r.banda(TipoBanda::CabecalhoPagina, 18), c, QStringLiteral("Relação de irmãos"), ano, w, true, true);
    const Fonte n9{Familia::Proporcional, 9, true};
    Banda& col = r.banda(TipoBanda::CabecalhoColunas, 7);
    col.texto(QStringLiteral("cabResp"), {3.5, 1, 12, 5}, QStringLiteral("Resp."), n9);
    col.texto(QStringLiteral("cabRgm"), {17, 1, 20, 5}, QStringLiteral("RGM"), n9);
    col.texto(QStringLiteral("cabNome"), {40, 1, 80, 5}, QStringLiteral("NOME DO ALUNO"), n9);
    col.texto(QStringLiteral("cabSerie"), {127, 1, 62, 5}, QStringLiteral("Serie"), n9);
    col.linha({0, 6.5}, {w, 6.5}, 0.8);
    const Fonte f8{Familia::Proporcional, 8};
    Banda& d = r.banda(TipoBanda::Detalhe, 4.5);
    d.campo(QStringLiteral("familia"), {3.5, 0, 12, 4}, QStringLiteral("ALUNUMCOD"), {}, f8);
    d.campo(QStringLiteral("rgm"), {17, 0, 20, 4}, QStringLiteral("HISNUMMAT"), {}, f8);
    // The name may use 40 to 125, and the series starts at 127, so a longer name has to be fitted
    // to its width to stay clear of it.
    d.campo(QStringLiteral("nome"), {40, 0, 85, 4}, QStringLiteral("ALUNOMALU"), {}, f8).ajusta = true;
    d.campo(QStringLiteral("serie"), {127, 0, 62, 4}, QStringLiteral("SERIECOL"), {}, f8);
    r.setLinhas(linhas);
}

// ---------------- students by responsible ----------------

db::Lido<Linhas> alunosPorResponsavel(const FiltroDeResponsaveis& f, Colunas colunas)
{
    // The columns the list prints and makes its responsible, class and fee
    // of; each student with the one family row of its code, and the
    // discount and due day his fees of the year were billed with.
    QString sql = QStringLiteral(
        "SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISVALOR, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUMAERES, ")
        + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, ") + db::diaDeVencimentoDoAno()
        + QStringLiteral(" AS DIADOANO, RESNOMPAI, RESNOMMAE, RESNOMTER, CLADESSER, CLAVALIND "
        "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO " AND ")
        + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::classeDaMatricula() + QStringLiteral(" AND ")
        + db::familiaDoAluno();
    // The unit and the year match the first two placeholders. Each optional condition below adds
    // its text and its value together, which keeps the two in step. Here the filters do restrict
    // the rows, so a sibling in another class is not listed.
    QVariantList valores{f.unidade, f.ano.trimmed()};
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << f.serie.trimmed();
    }
    if (!f.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << f.turma.trimmed();
    }
    // The family code must stay first in the sort: the layout groups on it, and scattered rows
    // would repeat the responsible's header. The clause is added last because the optional
    // conditions have to come before it.
    sql += QStringLiteral(" ORDER BY ALUNUMCOD, CLANUMSEQ DESC, HISTIPTUR, HISNUMCHA");
    // Filled for the fee variant alone; the other variants save this read. If it fails, the
    // function returns before the main query is run.
    QHash<QString, Linha> plano;
    if (colunas == Colunas::Mensalidade) {
        // A student's plan is the row of the lowest parcel.
        const auto planos = listas::consulta(
            QStringLiteral("SELECT PLANANOLET, PLANDATVEN, PLANNUMMAT, PLANNUMPAR, PLANNUMUNI, PLANPERDES, PLANTIPPAG, "
                           "PLANVALCAR FROM XOVDPLAN WHERE PLANNUMUNI = ? AND PLANANOLET = " LISTAS_TEXTO
                           " ORDER BY PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR"),
            {f.unidade, f.ano.trimmed()});
        if (!planos)
            return planos.falha();
        // The rows come sorted by student and parcel, so keeping the first of each student keeps
        // the lowest parcel.
        for (const Linha& p : *planos)
            if (!plano.contains(texto(p, "PLANNUMMAT")))
                plano.insert(texto(p, "PLANNUMMAT"), p);
    }
    const auto linhas = listas::consulta(sql, valores);
    if (!linhas)
        return linhas.falha();
    Linhas saida;
    for (Linha l : *linhas) {
        l.insert(QStringLiteral("RESPONSAVEL"), listas::responsavelDaLista(l));
        l.insert(QStringLiteral("SERIECOL"), texto(l, "CLADESSER") + QLatin1Char(' ') + texto(l, "HISTIPTUR"));
        if (colunas == Colunas::Mensalidade) {
            const auto p = plano.constFind(texto(l, "HISNUMMAT"));
            const bool temPlano = p != plano.constEnd();
            // A plan decides the discount by merely existing, even when its value is zero: a plan
            // with 0 against 10 for the year gives 0, printed as blank. Negative values are
            // treated as no discount.
            double desconto = temPlano ? numero(*p, "PLANPERDES") : numero(l, "PERDESDOANO");
            if (desconto < 0)
                desconto = 0;
            // The fee starts from the class, gives way to the enrolment's value and then to the
            // plan's, each only when above zero. With 500, 450 and 0 the result is 450; with 420
            // in the plan it is 420. The discount is shown in its own column and is not taken off
            // here.
            double mensalidade = std::max(0.0, numero(l, "CLAVALIND"));
            if (numero(l, "HISVALOR") > 0)
                mensalidade = numero(l, "HISVALOR");
            if (temPlano && numero(*p, "PLANVALCAR") > 0)
                mensalidade = numero(*p, "PLANVALCAR");
            const int dia = int(numero(l, "DIADOANO"));
            // Zero values become empty strings, so the list shows a blank and not "0,00" or day 0.
            l.insert(QStringLiteral("PERCDESC"), desconto > 0 ? ui::formataMascara(desconto, QStringLiteral("###,##0.00")) : QString());
            l.insert(QStringLiteral("MENSALIDADE"),
                     mensalidade > 0 ? ui::formataMascara(mensalidade, QStringLiteral("###,##0.00")) : QString());
            l.insert(QStringLiteral("DIAVENC"), dia > 0 ? QString::number(dia) : QString());
        }
        saida.append(l);
    }
    return saida;
}

// Lays out the three variants from one table of columns. The rows must come from
// alunosPorResponsavel called with the same variant, since DIAVENC, PERCDESC and MENSALIDADE are
// added only for the fee one.
void montaAlunosPorResponsavel(Relatorio& r, const Linhas& linhas, Colunas colunas, const QString& ano,
                               const listas::Contexto& c)
{
    r.setTitulo(QStringLiteral("Relação de  Responsaveis"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 10, 10, 10});
    const double w = 195.9;
    // Taller than the other lists' header because the page number sits below the rule, from 17 to
    // 21.
    Banda& cab = r.banda(TipoBanda::CabecalhoPagina, 22);
    cabecalhoDeLista(cab, c, QStringLiteral("Relação de  Responsaveis"), ano, w, colunas != Colunas::Serie);
    cab.sistema(QStringLiteral("pagina"), {w - 30, 17, 30, 4}, Sistema::NumeroDaPagina,
                colunas == Colunas::Mensalidade ? QStringLiteral("Página: ") : QString(), Fonte{Familia::Proporcional, 8},
                Alinhamento::Direita);
    const Fonte n8{Familia::Proporcional, 8, true};
    const Fonte f8{Familia::Proporcional, 8};
    // The heading has its own position because in the series variant it does not start where the
    // values do: the name's values begin at 33.5 and its heading at 66.
    struct Coluna {
        QString titulo, campo;
        double x, largura, xTitulo;
        Alinhamento alinhamento;
    };
    QList<Coluna> cols{{QStringLiteral("Resp."), QStringLiteral("ALUNUMCOD"), 3.5, 12, 3.5, Alinhamento::Esquerda},
                       {QStringLiteral("RGM"), QStringLiteral("HISNUMMAT"), 17, 10, 17, Alinhamento::Esquerda}};
    if (colunas == Colunas::Serie) {
        cols += {QStringLiteral("NOME DO ALUNO"), QStringLiteral("ALUNOMALU"), 33.5, 90, 66, Alinhamento::Esquerda};
        cols += {QStringLiteral("Serie"), QStringLiteral("SERIECOL"), 127, 60, 115, Alinhamento::Esquerda};
    } else {
        // The fee variant needs room for three more columns, so the call number shrinks from 18 to
        // 12 and the name moves from 61 to 52. The name then ends at 122, just before the due day
        // at 123, and the last column ends at 193, within the page width.
        const bool fee = colunas == Colunas::Mensalidade;
        cols += {QStringLiteral("Serie"), QStringLiteral("HISNUMSER"), 28, 9, 28, Alinhamento::Esquerda};
        cols += {fee ? QStringLiteral("Nº Cha") : QStringLiteral("Nº Chamada"), QStringLiteral("HISNUMCHA"), 38.5,
                 fee ? 12.0 : 18.0, 38.5, Alinhamento::Centro};
        cols += {QStringLiteral("Nome do(s) Aluno(s)"), QStringLiteral("ALUNOMALU"), fee ? 52.0 : 61.0, 70,
                 fee ? 52.0 : 61.0, Alinhamento::Esquerda};
        if (fee) {
            cols += {QStringLiteral("Dia / Vencto"), QStringLiteral("DIAVENC"), 123, 18, 123, Alinhamento::Centro};
            cols += {QStringLiteral("% Desconto"), QStringLiteral("PERCDESC"), 144, 19, 144, Alinhamento::Direita};
            cols += {QStringLiteral("Vlr Mensalidade"), QStringLiteral("MENSALIDADE"), 165, 28, 165, Alinhamento::Direita};
        }
    }
    Banda& cb = r.banda(TipoBanda::CabecalhoColunas, 6);
    Banda& d = r.banda(TipoBanda::Detalhe, 4.5);
    for (const Coluna& k : cols) {
        // Headings and values keep to their columns, smaller when they must.
        cb.texto(QStringLiteral("cab") + k.campo, {k.xTitulo, 0.5, k.largura, 4.5}, k.titulo, n8, k.alinhamento).ajusta = true;
        // The element's name is the column in lower case, while the column itself is passed
        // unchanged because the rows are keyed by it.
        d.campo(k.campo.toLower(), {k.x, 0, k.largura, 4}, k.campo, {}, f8, k.alinhamento).ajusta = true;
    }
    cb.linha({0, 5.5}, {w, 5.5}, 0.8);
    Grupo& g = r.grupo(QStringLiteral("ALUNUMCOD"), 6, 0);
    // The payer's name (a third payer's runs to 200 characters) flows onto
    // as many lines as it needs, the header growing with it.
    Elemento& responsavel =
        g.cabecalho->memo(QStringLiteral("responsavel"), {3.5, 0.5, 150, 5}, {}, Fonte{Familia::Proporcional, 10, true});
    responsavel.quebraLinhas = true;
    responsavel.estica = true;
    // The memo is created without text, so it is filled from the row passed in just before the
    // header prints. The name given here must match the memo's. The function captures nothing, so
    // it can be called after this layout function has returned.
    g.cabecalho->antesDeImprimir = [](Banda& b, const Linha& l) {
        b.setLinhas(QStringLiteral("responsavel"), {valorDoCampo(l, QStringLiteral("RESPONSAVEL")).toString()});
        return true;
    };
    r.setLinhas(linhas);
}

}  // namespace irmaos
