/*
 * Fetches and prints two further lists: fees paid late in a given month, and open titles due
 * within a date range, the latter either as a graphic report or as text. For the range list, one
 * query brings the enrolments of the year and another the titles; titulosComAluno then joins them
 * in memory, so both outputs print the same selection of rows. The text lists share
 * imprimePaginado, which moves a line counter that the caller's header and row callbacks also use
 * by reference.
 */
#include "reports/delinquency/OutrasListas.h"

#include "db/AnoLetivo.h"
#include "db/Banco.h"
#include "db/Familias.h"
#include "db/TotalImpresso.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>

namespace inadimplencia {

namespace {

QString dataBR(const QDate& d) { return d.isValid() ? ui::dataBR(d) : QString(); }

// Writes the rows from line n under the page header, a new page before a
// row once line 57 is used; n ends on the line of the total (one below the
// last row, or the first of a new page).
void imprimePaginado(const Linhas& linhas, int& n, const std::function<void()>& cabecalho,
                     const std::function<void(const Linha&)>& imprimeLinha)
{
    // The header comes first even when there are no rows, so an empty list still gives a page with
    // a total. The callback must also set n to the first detail line, since nothing here resets
    // it.
    cabecalho();
    bool pendente = false;
    for (const Linha& l : linhas) {
        if (pendente) {
            cabecalho();
            pendente = false;
        }
        imprimeLinha(l);
        // The page break is only noted here and carried out before the next row or the total, so
        // the header is written when something is known to follow it.
        if (n >= 57)
            pendente = true;
        else
            ++n;
    }
    if (pendente)
        cabecalho();
    else
        ++n;
}

}  // namespace

db::Lido<Linhas> buscaPagosEmAtraso(const QString& unidade, const QString& anoLetivo, int mes)
{
    // A month that doMes does not accept ends the search with a message, before a query is sent.
    const auto datas = db::DatasDoAnoLetivo::doMes(QString::number(mes));
    if (!datas)
        return db::Falhou{QStringLiteral("Busca"), QStringLiteral("Mês inválido: %1.").arg(mes)};
    // Values are bound by position, so unit and year go first, as their marks do in the text. The
    // list is then handed to condicao while the text is built, which is why sql must be complete
    // before consulta receives valores.
    QVariantList valores{unidade, anoLetivo};
    const QString sql = QStringLiteral(
                            "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
                            "CARCHEQUE, ALUNOMALU ")
                        + db::titulosComOAluno()
                        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'D'")
                        + datas->condicao(QStringLiteral("CARDATPAG"), valores) + QStringLiteral(" AND ")
                        + db::mesAntesDe(QStringLiteral("CARDATVEN"), QStringLiteral("CARDATPAG"))
                        + QStringLiteral(" ORDER BY CARNUMMAT, CARNUMPAR");
    // The order by RGM is what lets imprimePagosEmAtraso print each student's name once, above his
    // parcels.
    return consulta(sql, valores);
}

double imprimePagosEmAtraso(matricial::Trabalho& t, const CabecalhoSimples& c, const Linhas& linhas)
{
    // The blocks of the rule mark the fields: the second runs from column 8 to 47, the 40
    // characters the name is cut to, and the others start at the heads on 49, 56 and 68.
    const QString regua = QStringLiteral("===== ======================================== ====   ==========  =========");
    int pagina = 0;
    int n = 0;
    auto cabecalho = [&] {
        // The first header has no earlier page to leave, so a page is ejected from the second call
        // on.
        if (pagina > 0)
            t.novaPagina();
        ++pagina;
        t.imp(2, 2, QStringLiteral("ANO LETIVO: ") + c.anoLetivo);
        t.impNaLargura(2, 24, c.escola, 69);
        t.imp(2, 70, QStringLiteral("PAG.: ") + QString::number(pagina));
        t.imp(4, 2, QStringLiteral("RELAÇÃO DE MENSALIDADES ATRASADAS "));
        t.imp(4, 50, QStringLiteral("DATA DE EMISSÃO: ") + dataBR(c.hoje));
        t.imp(5, 2, QStringLiteral("MES DE PAGAMENTO: ") + c.mes);
        t.imp(7, 2, regua);
        t.imp(8, 2, QStringLiteral("RGM"));
        t.imp(8, 8, QStringLiteral("NOME"));
        t.imp(8, 49, QStringLiteral("PARC"));
        t.imp(8, 56, QStringLiteral("DATA PAGTO"));
        t.imp(8, 68, QStringLiteral("TIPO PAG."));
        t.imp(9, 2, regua);
        n = 11;
    };
    QString anterior;
    db::TotalImpresso total;
    imprimePaginado(linhas, n, cabecalho, [&](const Linha& l) {
        const QString rgm = texto(l, "CARNUMMAT");
        // RGM and name print when the student changes. The variable lives outside the callback so
        // that it keeps its value from one row to the next.
        if (rgm != anterior) {
            t.imp(n, 2, rgm);
            t.imp(n, 8, texto(l, "ALUNOMALU").left(40));
            anterior = rgm;
        }
        t.imp(n, 50, texto(l, "CARNUMPAR"));
        t.imp(n, 56, dataBR(data(l, "CARDATPAG")));
        // The tests have an order: a title marked "A" in CARTIPBAI is shown as bank even if its
        // cheque flag is "S", and whatever matches neither test is shown as cash.
        const QString forma = texto(l, "CARTIPBAI") == QLatin1String("A") ? QStringLiteral("BANCO")
            : texto(l, "CARCHEQUE") == QLatin1String("S")                  ? QStringLiteral("CHEQUE")
                                                                           : QStringLiteral("DINHEIRO");
        t.imp(n, 68, forma);
        total += dinheiro(l, "CARVALPAG");  // the cent the counter received
    });
    // imprimePaginado has left n on the total's line, on a fresh page if the last row filled the
    // one before.
    t.imp(n, 62, QStringLiteral("Total: ") + ui::formataMascara(total, QStringLiteral("#,###,##0.00")));
    return total.valor().reais();
}

db::Lido<QHash<QString, Linha>> buscaAlunosDaFaixa(const BuscaPorFaixa& b)
{
    // The columns the list prints and finds the student by.
    QString sql = QStringLiteral("SELECT HISANOLET, HISNUMMAT, HISNUMSER, ALUNOMALU, ") + db::tipoDaMatricula()
                  + QStringLiteral(" AS TIPODOANO, HISTRAN FROM XOVDHIS, XOVDALU, XOVDCLA "
                                 "WHERE HISNUMUNI = ? AND HISANOLET = ? ");
    // Each optional filter below adds its condition and its value together, which keeps the marks
    // and the values in step. A series or class of blanks counts as not asked for.
    QVariantList valores{b.unidade, b.anoLetivo};
    if (!b.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << b.serie.trimmed();
    }
    if (!b.turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << b.turma.trimmed();
    }
    // These are inner joins, so an enrolment without its student row or without a matching series
    // row does not come back, and its titles will not find a student.
    sql += QStringLiteral("AND HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT "
                          "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER AND ")
           + db::temFamilia();
    const auto linhas = consulta(sql, valores);
    if (!linhas)
        return linhas.falha();
    // alunoDoTitulo looks students up here under year, a bar and RGM, so the key built for this
    // table must keep that form.
    return primeiraPorAnoEAluno(*linhas, "HISNUMMAT");
}

db::Lido<Linhas> buscaTitulosDaFaixa(const BuscaPorFaixa& b)
{
    // The columns the list prints and finds the student by, and whether the
    // title's record of its year is gone ("Excluir Histórico"): such a title
    // is still owed, and is listed under a blank series with the name of
    // its student row.
    QString sql = QStringLiteral("SELECT CARANOLET, CARNUMMAT, CARNUMPAR, CARDATVEN, CARDATPAG, CARVALPAG, CARVALCAR, "
                                 "CASE WHEN XOVDHIS.HISNUMMAT IS NULL THEN 'S' END AS SEMREGISTRO, "
                                 "XOVDALU.ALUNOMALU AS NOMEDOTITULO ")
                  + db::titulosComOAluno()
                  + QStringLiteral("WHERE CARNUMUNI = ? AND (CARDATPAG IS NULL OR CARDATPAG < ?) "
                                   "AND CARDATVEN BETWEEN ? AND ? ");
    // The conditions added here hold literals and no marks, so the four values bound below are the
    // same for each type.
    switch (b.tipo) {
    case TipoDaFaixa::Mensalidades: sql += QStringLiteral("AND CARTIPPAG = 'P' "); break;
    case TipoDaFaixa::Reserva: sql += QStringLiteral("AND CARTIPPAG = 'R' "); break;
    case TipoDaFaixa::Material:
        // Parcels are two digits: as texts "91" to "98" compare as the numbers do.
        sql += QStringLiteral("AND (CARTIPPAG = 'M' OR CARTIPPAG = 'T') AND CARNUMPAR BETWEEN '91' AND '98' ");
        break;
    }
    sql += QStringLiteral("ORDER BY CARDATVEN, CARNUMMAT");
    // The second value is the limit for the payment date: a title counts as open when that date is
    // null or earlier than 1950, so a filler date such as 1900-01-01 does not make it paid. The
    // due date range includes both ends.
    auto titulos = consulta(sql, {b.unidade, QDate(1950, 1, 1), b.inicio, b.fim});
    if (!titulos)
        return titulos;
    // A title with no record is the list's when it is of the list's year and
    // no series or class is asked for: it has neither.
    const bool daSerie = !b.serie.trimmed().isEmpty() || !b.turma.trimmed().isEmpty();
    // Clearing the flag is what excludes a title later: titulosComAluno keeps a title without a
    // student only when SEMREGISTRO is "S". With the list set to 2024, an unrecorded title of 2023
    // is cleared here and dropped there.
    for (Linha& l : *titulos)
        if (daSerie || texto(l, "CARANOLET") != b.anoLetivo)
            l.insert(QStringLiteral("SEMREGISTRO"), QString());
    return titulos;
}

namespace {

const Linha* alunoDoTitulo(const QHash<QString, Linha>& alunos, const Linha& titulo)
{
    // The pointer returned leads into the table, so it holds only while alunos is alive and
    // unchanged; null means the title has no enrolment among those fetched.
    const auto it = alunos.constFind(texto(titulo, "CARANOLET") + QLatin1Char('|') + texto(titulo, "CARNUMMAT"));
    return it == alunos.constEnd() ? nullptr : &*it;
}

// The titles both outputs print: those whose student is found among the
// enrolments of the year (other series, classes and years drop out, and so
// do the months his enrolment of the year no longer bills once he left:
// his debts of the months before stay), each given the student's RGM,
// series and name in place: titles handed over are not copied.
Linhas titulosComAluno(Linhas titulos, const QHash<QString, Linha>& alunos)
{
    // Compacts the list in place: i reads, n is where the next kept title goes, and n never passes
    // i. If the second of three titles is dropped, the third moves from index 2 to 1 and the list
    // is cut to two.
    qsizetype n = 0;
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        // Reading through as_const avoids the detach that a non-const index would cause on a list
        // still shared with the caller; a dropped title is skipped without being written to.
        const Linha* a = alunoDoTitulo(alunos, std::as_const(titulos)[i]);
        if (!a) {
            Linha& l = titulos[i];
            if (texto(l, "SEMREGISTRO") != QLatin1String("S"))
                continue;
            // With no enrolment to copy from, the title fills the same three fields itself, so the
            // outputs can read them without a special case for missing keys.
            l.insert(QStringLiteral("HISNUMMAT"), texto(l, "CARNUMMAT"));
            l.insert(QStringLiteral("HISNUMSER"), QString());
            l.insert(QStringLiteral("ALUNOMALU"), texto(l, "NOMEDOTITULO"));
            // Moves only when an earlier title was dropped; otherwise the row is already in its
            // place and would be moved onto itself.
            if (n != i)
                titulos[n] = std::move(l);
            ++n;
            continue;
        }
        // A title without a due date is tested as if due in January 1900, so matriculaCobraOMes
        // receives a valid date, far earlier than the school years handled.
        const QDate vencimento = data(std::as_const(titulos)[i], "CARDATVEN");
        if (!db::matriculaCobraOMes(texto(*a, "TIPODOANO"), data(*a, "HISTRAN"),
                                    vencimento.isValid() ? vencimento : QDate(1900, 1, 1)))
            continue;
        Linha& l = titulos[i];
        l.insert(QStringLiteral("HISNUMMAT"), texto(*a, "HISNUMMAT"));
        l.insert(QStringLiteral("HISNUMSER"), texto(*a, "HISNUMSER"));
        l.insert(QStringLiteral("ALUNOMALU"), texto(*a, "ALUNOMALU"));
        if (n != i)
            titulos[n] = std::move(l);
        ++n;
    }
    // Cuts off the tail, which holds dropped titles and rows already moved forward.
    titulos.resize(n);
    return titulos;
}

}  // namespace

std::unique_ptr<relatorio::Relatorio> relatorioDaFaixa(Linhas titulos, const QHash<QString, Linha>& alunos,
                                                       const CabecalhoSimples& c, const QImage& logo)
{
    using relatorio::Alinhamento;
    using relatorio::TipoBanda;
    Linhas linhas = titulosComAluno(std::move(titulos), alunos);
    // Done before the rows are handed to the report, because the detail field and the grand total
    // both read CARVALPAG from them.
    listas::poeValoresImpressos(linhas, {"CARVALPAG"});
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("RELATÓRIO DE INADIMPLENTES"));
    r->setPapel(QPageSize::Letter);
    r->setMargens({10, 10, 10, 10});
    r->setLinhas(linhas);
    // Millimetres: the width of Letter paper less the two 10 mm side margins, 195.9. Positions
    // counted from the right edge depend on it, so a change of paper or margins must change this
    // too.
    const double largura = 215.9 - 20;
    relatorio::Fonte negrito;
    negrito.negrito = true;
    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 40);
    cab.figura(QStringLiteral("QRLogo"), QRectF(0, 0, 25, 18), logo);
    // One bold font serves all the bold texts, so its size has to be set before each group that
    // uses it; the last size, 9, also applies to the column heads and the summary.
    negrito.pontos = 12;
    // The box runs from 30 to largura - 45, exactly where the school year's box begins, and ajusta
    // is set so that a long school name can be fitted to it.
    cab.texto(QStringLiteral("QREscola"), QRectF(30, 2, largura - 75, 6), c.escola, negrito, Alinhamento::Centro).ajusta = true;
    negrito.pontos = 10;
    cab.texto(QStringLiteral("QRAnoLetivo"), QRectF(largura - 45, 2, 45, 5), QStringLiteral("ANO LETIVO: ") + c.anoLetivo,
              negrito, Alinhamento::Direita);
    negrito.pontos = 14;
    cab.texto(QStringLiteral("QRTitulo"), QRectF(30, 12, largura - 60, 7), QStringLiteral("RELATÓRIO DE INADIMPLENTES"),
              negrito, Alinhamento::Centro);
    cab.texto(QStringLiteral("QREmissao"), QRectF(largura - 60, 12, 60, 5), QStringLiteral("Data de emissão ") + dataBR(c.hoje),
              {}, Alinhamento::Direita);
    cab.sistema(QStringLiteral("QRPagina"), QRectF(largura - 40, 18, 40, 5), relatorio::Sistema::NumeroDaPagina,
                QStringLiteral("Página "), {}, Alinhamento::Direita);
    negrito.pontos = 9;
    // Each entry gives title, left edge, width and alignment. The detail fields below repeat the
    // same edges and widths by hand, so a column moved here must be moved there. The value column
    // takes what is left, 195.9 - 172 = 23.9 mm.
    const QList<std::tuple<const char*, double, double, Alinhamento>> colunas{
        {"RGM", 0, 15, Alinhamento::Esquerda},          {"Série", 16, 10, Alinhamento::Esquerda},
        {"NOME DO ALUNO", 28, 80, Alinhamento::Esquerda}, {"PARCELA", 110, 16, Alinhamento::Centro},
        {"VENCTO", 128, 20, Alinhamento::Centro},       {"PAGTO", 150, 20, Alinhamento::Centro},
        {"VALOR", 172, largura - 172, Alinhamento::Direita}};
    // The titles are held as plain char pointers, so the accented one has to be decoded as UTF-8
    // here.
    for (const auto& [titulo, x, w, a] : colunas)
        cab.texto(QString(), QRectF(x, 30, w, 5), QString::fromUtf8(titulo), negrito, a);
    cab.linha(QPointF(0, 36), QPointF(largura, 36), 0.8);
    relatorio::Banda& d = r->banda(TipoBanda::Detalhe, 5);
    d.campo(QStringLiteral("QRRgm"), QRectF(0, 0.5, 15, 4.5), QStringLiteral("HISNUMMAT"));
    d.campo(QStringLiteral("QRSerie"), QRectF(16, 0.5, 10, 4.5), QStringLiteral("HISNUMSER"));
    d.campo(QStringLiteral("QRNome"), QRectF(28, 0.5, 80, 4.5), QStringLiteral("ALUNOMALU")).ajusta = true;
    d.campo(QStringLiteral("QRParcela"), QRectF(110, 0.5, 16, 4.5), QStringLiteral("CARNUMPAR"), {}, {},
            Alinhamento::Centro);
    d.campo(QStringLiteral("QRVencto"), QRectF(128, 0.5, 20, 4.5), QStringLiteral("CARDATVEN"), QStringLiteral("dd/mm/yyyy"),
            {}, Alinhamento::Centro);
    d.campo(QStringLiteral("QRPagto"), QRectF(150, 0.5, 20, 4.5), QStringLiteral("CARDATPAG"), QStringLiteral("dd/mm/yyyy"),
            {}, Alinhamento::Centro);
    d.campo(QStringLiteral("QRValor"), QRectF(172, 0.5, largura - 172, 4.5), QStringLiteral("CARVALPAG"),
            QStringLiteral("#,###,##0.00"), {}, Alinhamento::Direita);
    relatorio::Banda& s = r->banda(TipoBanda::Resumo, 10);
    s.texto(QStringLiteral("QRTotalGeral"), QRectF(120, 2, 35, 5), QStringLiteral("TOTAL GERAL:"), negrito);
    // The sum begins where its label's box ends, at 155, and runs to the right edge, lining up
    // with the value column above it.
    s.total(QStringLiteral("QRSoma"), QRectF(155, 2, largura - 155, 5), QStringLiteral("CARVALPAG"),
            relatorio::Agregado::Soma, QStringLiteral("###,###,##0.00"), negrito);
    return r;
}

double imprimeFaixa(matricial::Trabalho& t, const CabecalhoSimples& c, Linhas titulos,
                    const QHash<QString, Linha>& alunos)
{
    int pagina = 0;
    int n = 0;
    auto cabecalho = [&] {
        if (pagina > 0)
            t.novaPagina();
        ++pagina;
        t.imp(2, 2, QStringLiteral("ANO LETIVO:") + c.anoLetivo);
        t.impNaLargura(2, 30, c.escola, 69);
        t.imp(2, 70, QStringLiteral("PAG.") + QString::number(pagina));
        t.imp(4, 15, QStringLiteral("RELAÇÃO DE PAGAMENTOS "));
        t.imp(4, 45, QStringLiteral("DATA DE EMISSÃO ") + dataBR(c.hoje));
        const QList<QPair<int, QString>> colunas{{2, QStringLiteral("NOME")},     {39, QStringLiteral("SERIE")},
                                                 {46, QStringLiteral("RGM")},     {52, QStringLiteral("PARCELA")},
                                                 {63, QStringLiteral("VENC.")},   {74, QStringLiteral("VALOR")}};
        // Inside this loop the name texto is the column head and hides the function of the same
        // name that reads a field from a row.
        for (const auto& [coluna, texto] : colunas)
            t.imp(6, coluna, texto);
        n = 8;
    };
    db::TotalImpresso total;
    // The titles are moved in, so the caller's list can be reused in place instead of copied. The
    // joined list is a temporary that lives until imprimePaginado returns, long enough for the
    // rows passed by reference.
    imprimePaginado(titulosComAluno(std::move(titulos), alunos), n, cabecalho, [&](const Linha& l) {
        // A title whose record of the year was deleted is still owed: its
        // RGM is named, as the list names a student it does not find.
        if (texto(l, "SEMREGISTRO") == QLatin1String("S")) {
            t.imp(n, 2, QStringLiteral("Matric não localizado : ") + texto(l, "CARNUMMAT"));
            return;
        }
        // A long name condenses to end before the series.
        t.impNaLargura(n, 2, texto(l, "ALUNOMALU"), 38);
        t.imp(n, 39, texto(l, "HISNUMSER"));
        t.imp(n, 46, texto(l, "CARNUMMAT"));
        t.imp(n, 53, texto(l, "CARNUMPAR"));
        t.imp(n, 62, dataBR(data(l, "CARDATVEN")));
        // The amount is read once, and the same value is both printed and added, so the total
        // agrees with the lines above it.
        const db::Dinheiro valor = listas::valorImpresso(l, "CARVALCAR");
        t.impNaLargura(n, 73, ui::formataMascara(valor, QStringLiteral("#,###,##0.00")));
        total += valor;
    });
    t.imp(n, 62, QStringLiteral("Total:") + ui::formataMascara(total, QStringLiteral("#,###,##0.00")));
    return total.valor().reais();
}

db::Lido<QStringList> turmasCadastradas()
{
    // DISTINCT gives each class once, though several series may use the same one, and the order is
    // that of the text.
    const auto linhas = consulta(QStringLiteral("SELECT DISTINCT SESTIPTUR FROM XOVDSES ORDER BY SESTIPTUR"), {});
    if (!linhas)
        return linhas.falha();
    QStringList turmas;
    for (const Linha& l : *linhas)
        turmas << texto(l, "SESTIPTUR");
    return turmas;
}

}  // namespace inadimplencia
