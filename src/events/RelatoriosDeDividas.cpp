/*
 * Builds the dot-matrix reports on refinanced debts: the parcel map, the receipt, the payment and
 * defaulter lists and the yearly summary. Each report pairs a query with a printing function that
 * takes the rows already read, so the caller runs the query first and hands over the result. The
 * list printers detect the end of a student or group by comparing neighbouring rows, so the ORDER
 * BY of a query and the grouping of its printer must change together. Paginacao holds the page and
 * the current line, p.linha, which the printing code advances by hand. Subtotals are added into
 * totals as each group closes.
 */
#include "events/RelatoriosDeDividas.h"
#include "events/RelacaoDeEventos.h"
#include "db/AnoLetivo.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "app/ImpressosMatriciais.h"
#include "app/Pagador.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Consulta.h"
#include "platform/textprint/Paginacao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QHash>
#include <functional>
#include <QSqlRecord>
#include <QVariant>

namespace eventos {

namespace {

const QString kValor = QStringLiteral("#,##0.00");
const QString kTotal = QStringLiteral("#,###,##0.00");

// The three readers go by column name. A null column, or one left out of the SELECT, comes back as
// empty text, 0 or an invalid date instead of stopping the report, so a new field must be added to
// the query too.
QString texto(const QSqlRecord& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toString(); }
double numero(const QSqlRecord& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toDouble(); }
QDate data(const QSqlRecord& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toDate(); }
// Pads a code to five places: " 123" gives "00123" and blank text gives "00000". Longer text is
// kept whole.
QString cinco(const QString& t) { return t.trimmed().rightJustified(5, QLatin1Char('0')); }

void topo(matricial::Trabalho& t, int linha, const Cabecalho& c, int pagina)
{
    topoDaRelacao(t, linha, c.ano, c.escola, pagina);
}

QString emissao(const Cabecalho& c) { return c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")); }

// Needs a row whose query joined the family, as tituloDoRecibo and inadimplenciaDeDividas do; from
// other rows the RES names would be empty.
QString pagador(const QSqlRecord& r)
{
    return nomeDoPagador(texto(r, "ALUMAERES"), texto(r, "RESNOMPAI"), texto(r, "RESNOMMAE"), texto(r, "RESNOMTER"));
}

}  // namespace

// ---------------------------------------------------------------- map

db::Resultado titulosDoMapa(const QString& unidade, const QString& ano, const QString& rgm,
                                               Especie especie)
{
    QString sql = QStringLiteral("SELECT CARVALPAG, CARVALCAR, CARDATPAG, CARNUMUNI, CARNUMMAT, CARTIPPAG, CARNUMPAR, "
                                 "ALUNUMRES, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUNUMUNI ")
                  + db::titulosComOAluno() + QStringLiteral("WHERE ");
    QVariantList valores;
    // The RGM condition opens the WHERE, so its value has to be the first in valores. An empty rgm
    // takes in every student of the unit.
    if (!rgm.isEmpty()) {
        sql += QStringLiteral("CARNUMMAT = ? AND ");
        valores << rgm;
    }
    // imprimeMapa closes a line whenever the RGM changes, so a student's titles must arrive
    // together; otherwise he would be printed on several lines.
    sql += QStringLiteral("CARTIPPAG = ? AND CARANOLET = ? AND CARNUMUNI = ? ORDER BY CARNUMMAT, CARNUMPAR");
    valores << tipoDaEspecie(especie) << ano << unidade;
    return db::executa(sql, valores);
}

// Prints one line per student with S or N under each parcel. The marks go out as the rows are
// read, while the amounts wait in pago and valor until fechaAluno prints them at the next student
// or at the end. With no rows, only the heading and zero totals appear.
void imprimeMapa(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, Especie especie, const Cabecalho& c)
{
    const bool mensalidade = especie == Especie::Mensalidade;
    // The callback draws the heading of a page and returns the line where the body starts, here
    // 10.
    matricial::Paginacao p(
        t,
        [&](int pagina) {
            const int l = 2;
            topo(t, l, c, pagina);
            t.impNegrito(l + 2, 28, mensalidade ? QStringLiteral("REFINANCIAMENTO DE DÍVIDAS")
                                                : QStringLiteral("PARCELAMENTO DA MATRICULA"));
            t.impNegrito(l + 2, 63, QStringLiteral("Data de Emissão"));
            t.impNegrito(l + 3, 2, QStringLiteral("Ref:"));
            t.imp(l + 3, 6, mensalidade ? QStringLiteral(" Mensalidade") : QStringLiteral(" Matrícula"));
            t.imp(l + 3, 63, emissao(c));
            t.impNegrito(l + 5, 25, QStringLiteral("PARCELAS"));
            t.impNegrito(l + 6, 1, QStringLiteral("RESP"));
            t.impNegrito(l + 6, 8, QStringLiteral("RGM"));
            t.impNegrito(l + 6, 13, QStringLiteral("ALUNO"));
            // Parcels 1 to 8 stand two columns apart, from 25 to 39. From 9 on the step is three,
            // to fit two-digit numbers: 9 at 41, 10 at 44, 13 at 53. The S and N marks further
            // down repeat this formula, so both must change together.
            for (int k = 1; k <= (mensalidade ? 13 : 8); ++k)
                t.impNegrito(l + 6, k <= 8 ? 25 + 2 * (k - 1) : 41 + 3 * (k - 9), QString::number(k));
            t.impNegrito(l + 6, 63, QStringLiteral("PAGOU"));
            t.impNegrito(l + 6, 76, QStringLiteral("DEVE"));
            return l + 8;
        },
        58);
    // A student's line adds his titles' cents; the totals add the lines.
    db::TotalImpresso pago, valor, totalPago, totalDeve;
    QString atual;
    bool algum = false;
    // Ends the current student's line. What he owes is the sum of his title values less what he
    // paid: three titles of 100,00 with one paid in full leave 200,00. Clearing pago and valor at
    // the end keeps his amounts out of the next student's line.
    auto fechaAluno = [&] {
        const db::Dinheiro deve = valor.valor() - pago.valor();
        t.impValorNaLargura(p.linha, 60, pago, kValor, 72);
        t.impValorNaLargura(p.linha, 73, deve, kValor);
        totalPago += pago;
        totalDeve += deve;
        ++p.linha;
        pago = valor = {};
    };
    for (const QSqlRecord& r : linhas) {
        const QString rgm = texto(r, "CARNUMMAT");
        // algum marks the first row apart from a change of RGM: a blank RGM would equal the
        // initial atual and the line would never get its name.
        if (!algum || rgm != atual) {
            if (algum) {
                fechaAluno();
                p.quebraSe();  // a student's line stays on one page
            }
            t.imp(p.linha, 1, texto(r, "ALUNUMCOD"));
            t.imp(p.linha, 7, rgm);
            t.imp(p.linha, 13, texto(r, "ALUNOMALU").left(10));
            atual = rgm;
            algum = true;
        }
        // Enrolment parcels are stored as "91" to "98", so 93 becomes column 3. Text that is no
        // number gives 0 and prints no mark, yet the title's amounts still enter the sums.
        int k = texto(r, "CARNUMPAR").toInt();
        if (k > 13)
            k -= 90;
        const QDate pagamento = data(r, "CARDATPAG");
        // Dates up to 1950-01-01 stand for no payment, just like a null one, and then CARVALPAG is
        // left out of pago.
        const bool pagou = pagamento.isValid() && pagamento > QDate(1950, 1, 1);
        if (k >= 1 && k <= (mensalidade ? 13 : 8))
            t.imp(p.linha, k <= 8 ? 25 + 2 * (k - 1) : 41 + 3 * (k - 9), pagou ? QStringLiteral("S") : QStringLiteral("N"));
        if (pagou)
            pago += db::Dinheiro::deValor(r.value(QStringLiteral("CARVALPAG")));
        valor += db::Dinheiro::deValor(r.value(QStringLiteral("CARVALCAR")));
    }
    // No later row closes the last student, so it is done here; without rows there is no line to
    // close.
    if (algum)
        fechaAluno();
    ++p.linha;
    t.impNegrito(p.linha, 40, QStringLiteral("Total Geral:"));
    t.impValorNaLargura(p.linha, 56, totalPago, kTotal, 68);
    t.impValorNaLargura(p.linha, 69, totalDeve, kTotal);
}

// ---------------------------------------------------------------- receipt

db::Resultado tituloDoRecibo(const QString& unidade, const QString& ano, const QString& rgm,
                                                const QString& parcela)
{
    // The kind is fixed to 'D', so an enrolment parcel finds no row. The LEFT JOIN keeps the title
    // when its unit has no XOVDUNI row, and the UNI fields are then null. The values follow the
    // order of the ? marks, not that of the parameters.
    return db::executa(
        QStringLiteral("SELECT CARNUMPAR, CARNUMUNI, CARNUMMAT, CARANOLET, CARTIPPAG, CARVALPAG, RESNOMPAI, RESNOMMAE, "
                       "RESNOMTER, RESNUMCOD, ALUNUMMAT, ALUNUMCOD, ALUNUMUNI, ALUNOMALU, ALUMAERES, UNINUMUNI, "
                       "UNIDESUNI, UNINUMCGC, UNIDESEND, UNIDESBAI, UNINUMTEL, UNIDESCID ")
            + db::titulosComOAluno() + db::juncaoDaFamilia()
            + QStringLiteral("LEFT JOIN XOVDUNI ON UNINUMUNI = CARNUMUNI WHERE CARTIPPAG = 'D' AND CARNUMMAT = ? AND "
                             "CARNUMPAR = ? AND CARANOLET = ? AND CARNUMUNI = ?"),
        {rgm, parcela, ano, unidade});
}

// Prints the same receipt twice on one page from a single row of tituloDoRecibo. The caller must
// have checked that a row was found, since an empty record would give a receipt with blank names
// and a value of zero.
void imprimeRecibo(matricial::Trabalho& t, const QSqlRecord& r, const QString& escola, const QDate& hoje)
{
    // The month names of the program's printed dates ("05 de Março de 2026").
    const QString dataPorExtenso = linhaDeDataDoImpresso(hoje).section(QStringLiteral(", "), 1);
    // A copy of the receipt from line l. A payer, address, student or city
    // too long for its line flows onto the next ones, and what follows it
    // moves down as many lines (the two copies still fit their halves).
    auto bloco = [&](int l) {
        t.impNegrito(l, 18, escola);
        t.impNegrito(l + 1, 28, QStringLiteral("CGC: ") + texto(r, "UNINUMCGC"));
        // The title below stays at l + 6 however many lines the address takes, which leaves the
        // address lines l + 2 to l + 5.
        t.impEmLinhas(l + 2, 16,
                      texto(r, "UNIDESEND") + QStringLiteral("-") + texto(r, "UNIDESBAI")
                          + QStringLiteral(" - Tel/Fax: (11)") + texto(r, "UNINUMTEL"),
                      true);
        t.impNegrito(l + 6, 35, QStringLiteral("RECIBO"));
        int linha = l + 10;
        linha += t.impEmLinhas(linha, 7, QStringLiteral("Recebemos do(a) Sr(a) ") + pagador(r) + QStringLiteral(", a importância"));
        linha += t.impEmLinhas(linha, 4, QStringLiteral("de R$ ") + ui::formataMascara(numero(r, "CARVALPAG"), QStringLiteral("0.00"))
                                             + QStringLiteral(" como pagamento da parcela ") + texto(r, "CARNUMPAR")
                                             + QStringLiteral(" do refinanciamento de ano(s)"));
        linha += t.impEmLinhas(linha, 4, QStringLiteral("anterior(es), referente ao menor ") + texto(r, "ALUNOMALU")
                                             + QStringLiteral(", RGM: ") + texto(r, "CARNUMMAT") + QStringLiteral("."));
        // Counts the lines used beyond the usual three. When each paragraph fits on one line,
        // linha ends at l + 13 and descida is 0. A payer's name that needs a second line makes it
        // 1, moving the date from l + 15 to l + 16 and the signature from l + 18 to l + 19.
        const int descida = linha - (l + 13);
        t.impEmLinhas(l + 15 + descida, 44, texto(r, "UNIDESCID") + QStringLiteral(", ") + dataPorExtenso, true);
        t.imp(l + 18 + descida, 44, QString(30, QLatin1Char('_')));
    };
    bloco(6);
    t.imp(35, 4, QString(73, QLatin1Char('_')));
    bloco(43);
}

// ---------------------------------------------------------------- payments and defaulters

db::Resultado pagamentosDeDividas(const FiltroDeDividas& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALPAG, CARTIPPAG, CARNUMPAR, CARNUMUNI, CARANOLET, CARDATVEN, CARDATPAG, CARCHEQUE, "
        "ALUNUMMAT, ALUNUMUNI, ALUNUMCOD, ALUNOMALU ") + db::titulosComOAluno()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATPAG > DATE '1900-01-01' AND CARTIPPAG = 'D'");
    QVariantList valores{f.unidade, f.ano};
    // condicao receives valores at this point because the ? marks bind by position: the period
    // comes after the unit and year and before the payer.
    sql += db::DatasDoAnoLetivo::doPeriodo(f.inicio, f.fim).condicao(QStringLiteral("CARDATPAG"), valores);
    if (!f.responsavel.isEmpty()) {
        sql += QStringLiteral(" AND ALUNUMCOD = ?");
        valores << f.responsavel;
    }
    // The payer leads the order because imprimePagamentosDeDividas prints a subtotal at each
    // change of ALUNUMCOD.
    return db::executa(sql + QStringLiteral(" ORDER BY ALUNUMCOD, CARNUMMAT, CARNUMPAR"), valores);
}

// Selects the open titles of kind 'D', those with a null payment date or one before 1950, by due
// date. The family is joined because the list shows the payer's name and telephone.
db::Resultado inadimplenciaDeDividas(const FiltroDeDividas& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALPAG, CARTIPPAG, CARNUMPAR, CARNUMUNI, CARANOLET, CARDATVEN, CARDATPAG, ALUNUMMAT, "
        "ALUNUMUNI, ALUNUMCOD, ALUNOMALU, ALUMAERES, RESNUMCOD, RESNUMUNI, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL ")
        + db::titulosComOAluno() + db::juncaoDaFamilia()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') "
                         "AND CARTIPPAG = 'D'");
    QVariantList valores{f.unidade, f.ano};
    sql += db::DatasDoAnoLetivo::doPeriodo(f.inicio, f.fim).condicao(QStringLiteral("CARDATVEN"), valores);
    if (!f.responsavel.isEmpty()) {
        sql += QStringLiteral(" AND ALUNUMCOD = ?");
        valores << f.responsavel;
    }
    // This choice goes with the grouping in imprimeInadimplenciaDeDividas, which reads the same
    // flag: by due date, or by payer. If the two disagreed, one group would be split over several
    // subtotals.
    sql += f.porVencimento ? QStringLiteral(" ORDER BY CARDATVEN, RESNUMCOD, CARNUMMAT")
                           : QStringLiteral(" ORDER BY RESNUMCOD, CARNUMMAT, CARDATVEN");
    return db::executa(sql, valores);
}

namespace {

// Fills lines l to l + 4 for both period lists. The callers put their column titles at l + 6 and
// start the body at l + 8, so another line here must stay above those. coluna is where the
// report's title starts, given by the caller to suit its length.
void cabecalhoDoPeriodo(matricial::Trabalho& t, int l, const Cabecalho& c, int pagina, const QString& titulo, int coluna,
                        const FiltroDeDividas& f)
{
    topo(t, l, c, pagina);
    t.impNegrito(l + 2, coluna, titulo);
    t.impNegrito(l + 3, 2, QStringLiteral("Período: "));
    t.impNegrito(l + 3, 64, QStringLiteral("Data de Emissão"));
    t.imp(l + 4, 2, QStringLiteral("de ") + ui::dataBR(f.inicio) + QStringLiteral(" a ") + ui::dataBR(f.fim));
    t.imp(l + 4, 64, emissao(c));
}

}  // namespace

// Reads the enrolments of the whole unit, not just of those who paid. The bound is exclusive: for
// 2026 it is 2023, so the years from 2024 on are returned.
db::Resultado matriculasDosPagamentos(const FiltroDeDividas& f)
{
    return db::executa(QStringLiteral("SELECT HISNUMSER, HISANOLET, HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND "
                                      "HISANOLET > ? ORDER BY HISANOLET"),
                       {f.unidade, QString::number(f.ano.toInt() - 3)});
}

// Prints one line per payment, a subtotal per payer and a grand total. matriculas comes from
// matriculasDosPagamentos and serves only to find the series of each student in the title's school
// year. Without rows the loop does not run and no total is printed.
void imprimePagamentosDeDividas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas,
                                const QList<QSqlRecord>& matriculas, const FiltroDeDividas& f, const Cabecalho& c)
{
    QHash<QString, QString> series;  // RGM + year -> series
    // A later row replaces an earlier one with the same RGM and year, so the last enrolment read
    // wins. The lookup below uses the texts untrimmed, so both tables must hold the RGM and year
    // alike; a key not found prints a blank series.
    for (const QSqlRecord& m : matriculas)
        series.insert(m.value(2).toString() + QLatin1Char('|') + m.value(1).toString(), m.value(0).toString());

    matricial::Paginacao p(
        t,
        [&](int pagina) {
            const int l = 2;
            cabecalhoDoPeriodo(t, l, c, pagina, QStringLiteral("RELAÇÃO DE PAGAMENTO DE DÍVIDAS"), 24, f);
            const QList<std::pair<int, const char*>> titulos{{1, "RESP"},        {8, "RGM"},        {15, "ALUNO"},
                                                            {36, "SERIE"},      {42, "PAR"},       {47, "DATA/VENC."},
                                                            {59, "DATA/PAG."},  {73, "VALOR"},     {79, "PG"}};
            for (const auto& [coluna, texto] : titulos)
                t.impNegrito(l + 6, coluna, QString::fromLatin1(texto));
            return l + 8;
        },
        58);
    db::TotalImpresso subtotal, total;
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord& r = linhas[i];
        const QDate vencimento = data(r, "CARDATVEN");
        t.imp(p.linha, 1, cinco(texto(r, "ALUNUMCOD")));
        t.imp(p.linha, 7, cinco(texto(r, "CARNUMMAT")));
        t.imp(p.linha, 13, texto(r, "ALUNOMALU").left(21));
        t.imp(p.linha, 37, series.value(texto(r, "CARNUMMAT") + QLatin1Char('|') + texto(r, "CARANOLET")));
        t.imp(p.linha, 42, texto(r, "CARNUMPAR"));
        t.imp(p.linha, 47, ui::dataBR(vencimento));
        t.imp(p.linha, 59, ui::dataBR(data(r, "CARDATPAG")));
        t.impValorNaLargura(p.linha, 70, numero(r, "CARVALPAG"), kValor, 78);
        if (texto(r, "CARCHEQUE").trimmed() == QLatin1String("S"))
            t.imp(p.linha, 79, QStringLiteral("Ch"));
        ++p.linha;
        subtotal += db::Dinheiro::deReais(numero(r, "CARVALPAG"));
        const bool ultima = i + 1 == linhas.size();
        // Testing ultima first keeps linhas[i + 1] from being read past the end. For payers 7, 7,
        // 9 a subtotal follows the second row and another the third.
        if (ultima || texto(linhas[i + 1], "ALUNUMCOD") != texto(r, "ALUNUMCOD")) {
            t.impNegrito(p.linha, 57, QStringLiteral("Subtotal:"));
            t.impValorNaLargura(p.linha, 70, subtotal, kValor, 0, true);
            p.linha += 2;
            // total grows only when a group closes. The last row closes its group as well, so
            // total is complete by the time it is printed below.
            total += subtotal;
            subtotal = {};
        }
        if (ultima) {
            t.impNegrito(p.linha, 43, QStringLiteral("Total Geral:"));
            t.impValorNaLargura(p.linha, 66, total, kTotal, 0, true);
        } else {
            // The page check waits until any subtotal is out, so a subtotal stays on the page of
            // its last payment. The last row skips it, and the grand total follows directly.
            p.quebraSe();
        }
    }
}

// Works like the payment list, with a look at the next row to close each group, but the group is a
// due date or a payer depending on f.porVencimento. The rows must therefore come from
// inadimplenciaDeDividas called with the same filter.
void imprimeInadimplenciaDeDividas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeDividas& f,
                                   const Cabecalho& c)
{
    matricial::Paginacao p(
        t,
        [&](int pagina) {
            const int l = 2;
            cabecalhoDoPeriodo(t, l, c, pagina, QStringLiteral("INADIMPLÊCIA DE DÍVIDAS"), 28, f);
            const QList<std::pair<int, const char*>> titulos{{1, "COD"},   {7, "RGM"},         {14, "RESPONSAVEL"},
                                                            {33, "ALUNO"}, {47, "PAR"},        {51, "DATA/VENC."},
                                                            {65, "VALOR"}, {73, "TELEFONE"}};
            for (const auto& [coluna, texto] : titulos)
                t.impNegrito(l + 6, coluna, QString::fromLatin1(texto));
            return l + 8;
        },
        58);
    // Due dates are compared as printed text, so titles due on the same day fall into one group
    // whoever the payer is, and one lambda can return text for both kinds of grouping.
    auto grupo = [&f](const QSqlRecord& r) {
        return f.porVencimento ? ui::dataBR(data(r, "CARDATVEN")) : texto(r, "ALUNUMCOD");
    };
    db::TotalImpresso subtotal, total;
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord& r = linhas[i];
        t.imp(p.linha, 1, cinco(texto(r, "ALUNUMCOD")));
        t.imp(p.linha, 7, cinco(texto(r, "CARNUMMAT")));
        t.imp(p.linha, 13, pagador(r).left(17));
        t.imp(p.linha, 32, texto(r, "ALUNOMALU").left(14));
        t.imp(p.linha, 47, texto(r, "CARNUMPAR"));
        t.imp(p.linha, 51, ui::dataBR(data(r, "CARDATVEN")));
        t.impValorNaLargura(p.linha, 63, numero(r, "CARVALPAG"), kValor, 71);
        t.impNaLargura(p.linha, 72, texto(r, "RESNUMTEL"));
        ++p.linha;
        subtotal += db::Dinheiro::deReais(numero(r, "CARVALPAG"));
        const bool ultima = i + 1 == linhas.size();
        // The last row always closes its group, and being tested first it also prevents reading
        // beyond the list.
        if (ultima || grupo(linhas[i + 1]) != grupo(r)) {
            t.impNegrito(p.linha, 50, QStringLiteral("Subtotal:"));
            t.impValorNaLargura(p.linha, 63, subtotal, kValor, 0, true);
            p.linha += 2;
            total += subtotal;
            subtotal = {};
        }
        if (ultima) {
            t.impNegrito(p.linha, 47, QStringLiteral("Total Geral:"));
            t.impValorNaLargura(p.linha, 59, total, kTotal, 0, true);
        } else {
            // Runs between rows only, so the grand total is not preceded by a page check.
            p.quebraSe();
        }
    }
}

// ---------------------------------------------------------------- summary

db::Resultado titulosDoResumo(const QString& unidade, const QString& ano, const QString& rgm)
{
    // Fetches two school years at once, both ends included: for 2026 the titles of 2025 and 2026.
    // Every kind is read, since imprimeResumo sorts debt from agreement by itself; titles with no
    // value are left out.
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARNUMPAR, CARDATVEN, CARVALPAG, CARTIPPAG, CARNUMUNI, CARANOLET, CARDATPAG, CARVALCAR, "
        "ALUNUMMAT, ALUNUMUNI, ALUNUMCOD, ALUNOMALU ") + db::titulosComOAluno()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARVALCAR > 0 AND CARANOLET BETWEEN ? AND ?");
    QVariantList valores{unidade, QString::number(ano.toInt() - 1), ano};
    if (!rgm.isEmpty()) {
        sql += QStringLiteral(" AND CARNUMMAT = ?");
        valores << rgm;
    }
    // Students are kept together under their payer, as imprimeResumo closes a line when the next
    // row has another RGM.
    return db::executa(sql + QStringLiteral(" ORDER BY ALUNUMCOD, CARNUMMAT, CARTIPPAG"), valores);
}

// Prints one line per student with three sums gathered from his titles: the debt of the previous
// year, the agreement of this year and what was paid of it. A student whose titles match none of
// the three still gets a line, with zeros.
void imprimeResumo(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const Cabecalho& c)
{
    const QString anterior = QString::number(c.ano.toInt() - 1);
    matricial::Paginacao p(
        t,
        [&](int pagina) {
            const int l = 2;
            topo(t, l, c, pagina);
            t.impNegrito(l + 2, 24, QStringLiteral("RESUMO DO REFINANCEAMENTO"));
            t.impNegrito(l + 2, 64, QStringLiteral("Data de Emissão"));
            t.imp(l + 3, 64, emissao(c));
            t.impNegrito(l + 5, 1, QStringLiteral("RESP"));
            t.impNegrito(l + 5, 9, QStringLiteral("RGM"));
            t.impNegrito(l + 5, 16, QStringLiteral("ALUNO"));
            t.impNegrito(l + 5, 41, QStringLiteral("Dívida/") + anterior);
            t.impNegrito(l + 5, 58, QStringLiteral("Acordo"));
            t.impNegrito(l + 5, 70, QStringLiteral("Pago/") + c.ano);
            return l + 6;
        },
        58);
    db::TotalImpresso divida, acordo, pago, tDivida, tAcordo, tPago;
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord& r = linhas[i];
        const bool refinanciado = texto(r, "CARTIPPAG").trimmed() == QLatin1String("D");
        const QString anoDoTitulo = texto(r, "CARANOLET");
        const bool semPagamento = r.value(QStringLiteral("CARDATPAG")).isNull();
        // Last year's debt takes only titles of other kinds than 'D' with a null payment date, at
        // CARVALCAR. For c.ano 2026 an unpaid title of 2025 counts here, while one of 2026 does
        // not.
        if (anoDoTitulo == anterior && !refinanciado && semPagamento)
            divida += db::Dinheiro::deReais(numero(r, "CARVALCAR"));
        // A title of the agreement counts in acordo whether paid or not, and again in pago once it
        // has a payment date. Two parcels of 50,00 with one paid give 100,00 and 50,00.
        if (anoDoTitulo == c.ano && refinanciado) {
            acordo += db::Dinheiro::deReais(numero(r, "CARVALPAG"));
            if (!semPagamento)
                pago += db::Dinheiro::deReais(numero(r, "CARVALPAG"));
        }
        // The titles of a student may mix years and kinds, so his line can be printed only after
        // his last row has been added.
        if (i + 1 == linhas.size() || texto(linhas[i + 1], "CARNUMMAT") != texto(r, "CARNUMMAT")) {
            t.imp(p.linha, 1, cinco(texto(r, "ALUNUMCOD")));
            t.imp(p.linha, 8, cinco(texto(r, "CARNUMMAT")));
            t.imp(p.linha, 15, texto(r, "ALUNOMALU").left(22));
            t.impValorNaLargura(p.linha, 44, divida, kValor, 55);
            t.impValorNaLargura(p.linha, 56, acordo, kValor, 70);
            t.impValorNaLargura(p.linha, 71, pago, kValor);
            ++p.linha;
            tDivida += divida;
            tAcordo += acordo;
            tPago += pago;
            // Without this reset the next student's line would start from these sums, and the
            // totals would count them twice.
            divida = acordo = pago = {};
            if (i + 1 < linhas.size())
                p.quebraSe();
        }
    }
    // Stands outside the loop, so an empty list still prints its totals, as zeros.
    ++p.linha;
    t.impNegrito(p.linha, 30, QStringLiteral("Totais:"));
    t.impValorNaLargura(p.linha, 42, tDivida, kValor, 55, true);
    t.impValorNaLargura(p.linha, 56, tAcordo, kValor, 70, true);
    t.impValorNaLargura(p.linha, 71, tPago, kValor, 0, true);
}

}  // namespace eventos
