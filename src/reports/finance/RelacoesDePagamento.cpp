/*
 * Lists the titles a unit was paid in a period, on paged printouts or in a text file. A query
 * returns the rows in the order the chosen layout needs; a heading builder and preencheCabecalho
 * prepare the page header; then a print function opens a PaginaDaRelacao, which prints that header
 * on each page and carries the current line in p.linha. The row loops are shared, and callbacks
 * decide what a row shows and which amount it counts. Grouping compares a row only with the one
 * before it, so query order and layout must agree. SeriesDosAlunos has to be loaded beforehand for
 * the lists that show the series.
 */
#include "reports/finance/RelacoesDePagamento.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "billing/ExportacaoDePagamentos.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/PecasDasListas.h"

#include <QDir>
#include <cmath>
#include <functional>

namespace financeiro {

namespace {

// The list ends without a blank or comma, so that the bank columns can be appended to it before
// the joins; whoever uses it must add the separating blank.
const QString kColunasDaRelacao = QStringLiteral(
    "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPPAG, CARNUMPAR, CARTIPBAI, CARVALMUL, "
    "CARCONCHE, CARCHEQUE, CARPERDES, ALUNOMALU, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, CLAVALIND, "
    "CARVALLIQ, CARANOLET");

// The series and class filters and the joins that close every payments query.
void filtrosDeTurma(QString& sql, QVariantList& valores, const QString& serie, const QString& turma)
{
    // Clauses and values are appended in pairs, because values are bound by position: call this
    // after every earlier value is in the list and before ORDER BY is added. A class counts only
    // together with a series; a class given alone is ignored.
    if (!serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = " LISTAS_TEXTO " ");
        valores << serie.trimmed();
        if (!turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = " LISTAS_TEXTO " ");
            valores << turma.trimmed();
        }
    }
}

QString data(const Linha& r, const char* coluna) { return ui::dataBR(r.value(QString::fromLatin1(coluna)).toDate()); }

// Row amounts carry no currency sign; the date and year totals use their own mask with R$.
QString valorTexto(double v) { return ui::formataMascara(v, QStringLiteral("#,##0.00")); }
QString valorTexto(db::Dinheiro v) { return ui::formataMascara(v, QStringLiteral("#,##0.00")); }

QString anoDoVencimento(const Linha& r)
{
    // A missing or invalid due date gives an empty year, which the year totals then compare like
    // any other year.
    const QDate d = r.value(QStringLiteral("CARDATVEN")).toDate();
    return d.isValid() ? QString::number(d.year()) : QString();
}

// The school year whose record gives a title's series: the title's own
// (a school year's titles may fall due in December before it or in the
// year after it); the due date's year only for a row that carries none.
QString anoDaSerie(const Linha& r)
{
    const QString ano = listas::texto(r, "CARANOLET");
    return ano.isEmpty() ? anoDoVencimento(r) : ano;
}

// "Banco" for a title settled from a bank return, "Cheque" when paid by
// cheque; both, condensed in the same room, for a bank-settled cheque.
void imprimeDetalhe(matricial::Trabalho& t, int linha, const Linha& r)
{
    QStringList detalhe;
    if (listas::texto(r, "CARTIPBAI") == QLatin1String("A"))
        detalhe << QStringLiteral("Banco");
    const QString cheque = listas::texto(r, "CARCHEQUE");
    // Both S and P in CARCHEQUE count as paid by cheque.
    if (cheque == QLatin1String("S") || cheque == QLatin1String("P"))
        detalhe << QStringLiteral("Cheque");
    t.impNaLargura(linha, 74, detalhe.join(QLatin1Char(' ')));
}

// Rows grouped by due date with the date, year and grand totals.
void imprimePorVencimento(matricial::Trabalho& t, PaginaDaRelacao& p, const Linhas& linhas,
                          const std::function<void(int, const Linha&)>& imprimeLinha,
                          const std::function<std::optional<double>(const Linha&)>& valorDe)
{
    // The rows must arrive ordered by due date. For example, 100.00 on 10/12/2023, 50.00 on
    // 15/12/2023 and 70.00 on 10/01/2024 print date totals of 100.00, 50.00 and 70.00, a 2023
    // total of 150.00 beside the second date total, a 2024 total of 70.00 after the loop and a
    // grand total of 220.00.
    const QString mascara = QStringLiteral("R$ ###,##0.00");
    db::TotalImpresso subtotal, totalDoAno, total;
    bool haAnterior = false;
    QString dataAnterior, anoAnterior;
    // Closes the group in progress, if there is one, and opens the group of proxima; a null
    // proxima only closes. It reads haAnterior and anoAnterior as the previous row left them, so
    // it must run before the loop updates them.
    auto fechaEAbre = [&](const Linha* proxima) {
        if (haAnterior) {
            ++p.linha;
            t.impNegrito(p.linha, 2, QStringLiteral("Total: ") + ui::formataMascara(subtotal, mascara));
            // The year total grows by whole groups, so the group being closed must be added before
            // the year is tested and printed.
            totalDoAno += subtotal;
            // The year line appears here only when another year follows. The last year has no
            // following row and is printed after the loop.
            if (proxima && anoDoVencimento(*proxima) != anoAnterior) {
                t.impNegrito(p.linha, 40, QStringLiteral("Total do ano de ") + anoAnterior + QLatin1Char(':')
                                              + ui::formataMascara(totalDoAno, mascara));
                totalDoAno = {};
            }
            subtotal = {};
            p.linha += 2;
        }
        if (proxima) {
            t.imp(p.linha, 2, QStringLiteral("Data de vencimento: ") + data(*proxima, "CARDATVEN"));
            subtotal = {};
            p.linha += 2;
        }
    };
    for (const Linha& r : linhas) {
        const QString vencimento = data(r, "CARDATVEN");
        if (!haAnterior || vencimento != dataAnterior)
            fechaEAbre(&r);
        imprimeLinha(p.linha, r);
        // A row without an amount still prints its other columns, but it adds nothing to the date,
        // year or grand total.
        if (const auto v = valorDe(r)) {
            // A blank after the payment date (53 to 62).
            matricial::impNoEspaco(t, p.linha, 64, 71, valorTexto(*v), true);
            subtotal += db::Dinheiro::deReais(*v);
            total += db::Dinheiro::deReais(*v);
        }
        imprimeDetalhe(t, p.linha, r);
        // The previous-row state changes only after the row is printed, so that the next call to
        // fechaEAbre still sees the date and year of the group it closes.
        haAnterior = true;
        dataAnterior = vencimento;
        anoAnterior = anoDoVencimento(r);
        p.avanca();
    }
    // This last call adds the final group to totalDoAno, so it has to come before the year line
    // below.
    fechaEAbre(nullptr);
    t.impNegrito(p.linha, 40, QStringLiteral("Total do ano de ") + anoAnterior + QLatin1Char(':')
                                  + ui::formataMascara(totalDoAno, mascara));
    p.linha += 2;
    imprimeTotalGeral(t, p.linha, total);
}

}  // namespace

// Prints only the titles whose paid amount differs from the title amount, and both totals cover
// just those printed rows. Rows need to come by student, since the number and payer are printed
// once for each run of the same CARNUMMAT.
void imprimeDiferencas(matricial::Trabalho& t, PaginaDaRelacao& p, const Linhas& linhas)
{
    db::TotalImpresso totalTitulos, totalPago;
    QString ultimo;
    for (const Linha& r : linhas) {
        const auto [valorTitulo, pago] = valoresDoTitulo(r);
        // The comparison is made between db::Dinheiro amounts, not doubles, so binary fractions
        // cannot produce a false difference. A skipped row leaves ultimo alone, so the student's
        // next difference does not repeat the name.
        if (pago == valorTitulo)
            continue;
        const QString rgm = listas::texto(r, "CARNUMMAT");
        if (rgm != ultimo) {
            t.imp(p.linha, 2, rgm);
            t.impCondensado(p.linha, 8, listas::pagador(r, false).left(29));
        }
        t.imp(p.linha, 29, data(r, "CARDATVEN"));
        t.imp(p.linha, 40, data(r, "CARDATPAG"));
        // The values may take more than one line. The count returned is added less one, because
        // p.avanca() below makes the last step itself.
        p.linha += imprimeValoresDaDiferenca(t, p.linha, valorTexto(valorTitulo),
                                             db::Dinheiro::deReais(dinheiro(r, "CARPERDES").value_or(0)),
                                             valorTexto(pago), listas::texto(r, "RESNUMTEL"))
                   - 1;
        totalTitulos += valorTitulo;
        totalPago += pago;
        ultimo = rgm;
        p.avanca();
    }
    p.linha += 2;
    imprimeTotaisDaDiferenca(t, p.linha, totalTitulos, totalPago);
}

// This always gives a value, so each row it serves counts in the totals. With liquido it is
// CARVALLIQ, or 0 when that is missing; otherwise a positive payment, or else the class fee. A
// title with CARVALPAG 0 and CLAVALIND 500.00 therefore lists 500.00, and so does one with a
// negative or missing payment.
std::optional<double> valorPagoOuMensalidade(const Linha& r, bool liquido)
{
    if (liquido)
        return dinheiro(r, "CARVALLIQ").value_or(0);
    const auto pago = dinheiro(r, "CARVALPAG");
    return pago && *pago > 0 ? *pago : dinheiro(r, "CLAVALIND").value_or(0);
}

// Prints the payer at column 8 and the student at column 26, both condensed; the 29-character cut
// is made before printing, so longer names lose their end.
void imprimeRgmENomes(matricial::Trabalho& t, int linha, const Linha& r)
{
    t.imp(linha, 2, listas::texto(r, "CARNUMMAT"));
    t.impCondensado(linha, 8, listas::pagador(r, false).left(29));
    t.impCondensado(linha, 26, listas::texto(r, "ALUNOMALU").left(29));
}

// Expects the rows ordered by student: the number and names are printed only when CARNUMMAT
// changes, while each title prints its own dates. If the rows came by due date, a student would be
// named again at each return.
void imprimePorAluno(matricial::Trabalho& t, PaginaDaRelacao& p, const Linhas& linhas, bool comBanco,
                     const ValorDaLinha& valorDe)
{
    db::TotalImpresso total;
    QString ultimo;
    for (const Linha& r : linhas) {
        const QString rgm = listas::texto(r, "CARNUMMAT");
        // With comBanco the row shows the student and the CPF instead of the payer and the
        // student. RESCPF is selected only by the bank form of the query, so the flag must match
        // the one used to fetch the rows.
        if (rgm != ultimo && comBanco) {
            t.imp(p.linha, 2, rgm);
            t.impCondensado(p.linha, 8, listas::texto(r, "ALUNOMALU").left(29));
            t.impCondensado(p.linha, 26, listas::texto(r, "RESCPF").left(29));
        } else if (rgm != ultimo) {
            imprimeRgmENomes(t, p.linha, r);
        }
        t.imp(p.linha, 47, data(r, "CARDATVEN"));
        t.imp(p.linha, 59, data(r, "CARDATPAG"));
        // When valorDe gives nothing, the dates are still printed but the total does not change.
        if (const auto valor = valorDe(r)) {
            imprimeValorDaLinha(t, p.linha, valorTexto(*valor));
            total += db::Dinheiro::deReais(*valor);
        }
        ultimo = rgm;
        p.avanca();
    }
    ++p.linha;
    imprimeTotalDaLista(t, p.linha, total);
}

// Keeps a missing amount apart from a stored zero: null or blank text gives nullopt, while 0 gives
// 0. Callers depend on this, as the per-student list shows the class fee for a payment of 0 and no
// amount for a missing one.
std::optional<double> dinheiro(const Linha& r, const char* coluna)
{
    const QVariant v = r.value(QString::fromLatin1(coluna));
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return db::Dinheiro::deValor(v).reais();
}

// Gives the title amount first and the paid amount second, the order in which imprimeDiferencas
// unpacks them.
ValoresDoTitulo valoresDoTitulo(const Linha& r)
{
    const QVariant carvalcar = r.value(QStringLiteral("CARVALCAR"));
    const bool temValor = !carvalcar.isNull() && !carvalcar.toString().trimmed().isEmpty();
    // The payment is read only when CARVALCAR is filled. A title with CARVALCAR blank counts as
    // having no payment, whatever CARVALPAG holds; with CARVALCAR 0 the payment is kept and only
    // the title amount is worked out from the class fee.
    const db::Dinheiro pago = temValor ? db::Dinheiro::deValor(r.value(QStringLiteral("CARVALPAG"))) : db::Dinheiro();
    if (db::Dinheiro::deValor(carvalcar).positivo())
        return {db::Dinheiro::deValor(carvalcar), pago};
    // The class fee's share its discount names, worked exactly and rounded once to the cent.
    return {db::Dinheiro::deValor(r.value(QStringLiteral("CLAVALIND")))
                .percentualNoCentavo(db::Dinheiro::deValor(r.value(QStringLiteral("CARPERDES")))),
            pago};
}

// The SQL text and the value list grow side by side, and each placeholder takes the value at its
// own position. A new condition must add its value at the same point where it adds its text.
db::Lido<Linhas> buscaRelacaoDePagamentos(const FiltroDaRelacao& f)
{
    QString sql = kColunasDaRelacao;
    // These columns exist in the rows only when comBanco is set; the bank rows, the ordering by
    // CLACODSER and the longer export use them.
    if (f.comBanco)
        sql += QStringLiteral(", CARNUMBAN, HISTIPTUR, CLACODSER, RESCPF");
    sql += QLatin1Char(' ') + db::titulosComAMatricula() + db::juncaoDaFamilia()
           + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " ");
    QVariantList valores{f.unidade};
    // An empty bank code keeps the titles of all banks.
    if (f.comBanco && !f.banco.isEmpty()) {
        sql += QStringLiteral("AND CARNUMBAN = " LISTAS_TEXTO " ");
        valores << f.banco;
    }
    sql += QStringLiteral("AND CARTIPPAG <> 'D' ");
    // Only the first character of the choice matters, and 0 stands for no particular type. A
    // choice starting with M keeps type M alone, 0 keeps all types but D and R, and R keeps R
    // alone. When no choice is set, R titles stay in the list; D is left out in each case.
    if (f.primeiroDoTipo) {
        const QString tipo = f.primeiroDoTipo->left(1);
        if (tipo != QLatin1String("0")) {
            sql += QStringLiteral("AND CARTIPPAG = " LISTAS_TEXTO " ");
            valores << tipo;
        }
        if (tipo != QLatin1String("R"))
            sql += QStringLiteral("AND CARTIPPAG <> 'R' ");
    }
    // BETWEEN includes both end dates and is not true for a null CARDATPAG, so only titles with a
    // payment date in the period come back. The three values below follow the order of the
    // placeholders: the fixed date, the start, the end.
    sql += QStringLiteral("AND (CARDATPAG IS NOT NULL OR CARDATPAG > ?) AND CARDATPAG BETWEEN ? AND ? ");
    valores << QDate(1900, 1, 1) << f.inicio << f.fim;
    filtrosDeTurma(sql, valores, f.serie, f.turma);
    // Titles due on the same day come by student and parcel, so that a
    // printout can be repeated line for line.
    if (!f.porVencimento)
        sql += QStringLiteral("ORDER BY CARNUMMAT, CARNUMPAR");
    else if (f.comBanco)
        sql += QStringLiteral("ORDER BY CARDATVEN, CLACODSER, CARNUMMAT, CARNUMPAR");
    else
        sql += QStringLiteral("ORDER BY CARDATVEN, CARNUMMAT, CARNUMPAR");
    return listas::consulta(sql, valores);
}

// Unlike the general query, this one does not join the family, so its rows carry no RES columns
// and the list made from them shows only the student's name. The due-date order is what
// imprimePorVencimento needs for its groups.
db::Lido<Linhas> buscaPagamentosPorBaixa(const FiltroDeBaixas& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPPAG, CARNUMPAR, CARTIPBAI, CARVALMUL, "
        "CARCONCHE, CARCHEQUE, CARPERDES, ALUNOMALU, ALUMAERES, CLAVALIND, CARVALLIQ, CARANOLET ")
                  + db::titulosComAMatricula()
                  + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARTIPPAG <> 'D' ");
    QVariantList valores{f.unidade};
    // This clause binds no value, so including it or not does not shift the positions of the
    // values that follow.
    if (f.tipoEscola == 3)
        sql += QStringLiteral("AND CARTIPPAG <> 'R' ");
    sql += QStringLiteral("AND CARTIPBAI = " LISTAS_TEXTO " "
                          "AND (CARDATPAG IS NOT NULL OR CARDATPAG > ?) AND CARDATPAG BETWEEN ? AND ? ");
    valores << f.tipoDeBaixa << QDate(1900, 1, 1) << f.inicio << f.fim;
    filtrosDeTurma(sql, valores, f.serie, f.turma);
    sql += QStringLiteral("ORDER BY CARDATVEN, CARNUMMAT, CARNUMPAR");
    return listas::consulta(sql, valores);
}

// Loads four school years, the given one and the three before it: for 2024, the years 2021 to
// 2024. A title from any other year finds no record and prints ** as its series. A failed query is
// passed on as the failure, with no partial table.
db::Lido<SeriesDosAlunos> SeriesDosAlunos::carrega(const QString& unidade, int anoLetivo)
{
    const auto linhas = listas::consulta(
        QStringLiteral("SELECT HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR FROM XOVDHIS WHERE HISNUMUNI = " LISTAS_TEXTO
                       " AND HISANOLET >= ? AND HISANOLET <= ?"),
        {unidade, QString::number(anoLetivo - 3), QString::number(anoLetivo)});
    if (!linhas)
        return linhas.falha();
    SeriesDosAlunos s;
    for (const Linha& l : *linhas)
        s.insere(listas::texto(l, "HISANOLET"), listas::texto(l, "HISNUMMAT"), listas::texto(l, "HISNUMSER"),
                 listas::texto(l, "HISTIPTUR"));
    return s;
}

void SeriesDosAlunos::insere(const QString& ano, const QString& rgm, const QString& serie, const QString& turma)
{
    // The key joins year and student, as in 2024|1234, because a student's series changes from
    // year to year. The lookup in serie must build it in exactly the same way.
    series_.insert(ano + QLatin1Char('|') + rgm, {serie, turma});
}

QString SeriesDosAlunos::serie(const QString& ano, const QString& rgm, bool comTurma) const
{
    const auto i = series_.constFind(ano + QLatin1Char('|') + rgm);
    // A missing record gives a visible mark instead of an empty text, so the row still prints and
    // the gap shows on paper.
    if (i == series_.constEnd())
        return QStringLiteral("**");
    return comTurma ? i->first + i->second : i->first;
}

namespace {

// The header of a page of a list; gives the line of its first row.
int imprimeCabecalhoDaRelacao(matricial::Trabalho& t, const CabecalhoDaRelacao& c, int pagina)
{
    int linha = 2;
    t.imp(linha, 2, c.escola);
    t.imp(linha, 70, QStringLiteral("PAG.: ") + QString::number(pagina));
    linha += 2;
    // The last title line carries the issue date: a title that would reach
    // it condenses.
    for (int i = 0; i < c.titulo.size(); ++i) {
        if (i > 0)
            ++linha;
        t.impNaLargura(linha, 2, c.titulo.at(i), i + 1 == c.titulo.size() ? c.colunaDaEmissao - 1 : 0,
                       c.tituloNegrito);
    }
    t.imp(linha, c.colunaDaEmissao, c.rotuloDaEmissao + c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    ++linha;
    t.imp(linha, 2, c.rotuloDoInicio + ui::dataBR(c.inicio));
    t.imp(linha, 34, c.rotuloDoFim + ui::dataBR(c.fim));
    if (!c.serie.trimmed().isEmpty())
        imprimeLinhaDaSerie(t, ++linha, c.serie.trimmed(), c.turma.trimmed());
    linha += 2;
    for (const auto& [coluna, texto] : c.colunas)
        t.imp(linha, coluna, texto);
    if (c.regua)
        t.linhaDupla(++linha, 2, 79);
    linha += 2;
    return linha;
}

}  // namespace

// The callback holds references to the print job and the header, and runs again for later pages.
// Both must outlive this object, so a temporary CabecalhoDaRelacao must not be passed.
PaginaDaRelacao::PaginaDaRelacao(matricial::Trabalho& trabalho, const CabecalhoDaRelacao& c)
    : Paginacao(
          trabalho, [&trabalho, &c](int pagina) { return imprimeCabecalhoDaRelacao(trabalho, c, pagina); }, 58)
{
}

// Sets only the titles and column headings; preencheCabecalho supplies the school, period and
// class. The positions repeat those used by the row printers, so moving a printed column means
// moving its heading here too.
CabecalhoDaRelacao cabecalhoDaRelacao(LayoutDaRelacao layout, bool comBanco, const QString& banco)
{
    CabecalhoDaRelacao c;
    const QString nome = comBanco ? QStringLiteral("NOME ALUNO") : QStringLiteral("NOME RESP");
    // The differences list returns early because it has its own columns and ignores the bank in
    // its title.
    if (layout == LayoutDaRelacao::Diferencas) {
        c.titulo = {QStringLiteral("RELAÇÃO DE DIFERENÇAS MENSAIS"), QStringLiteral("VALOR PAGO DIFERENTE DO VALOR DO TITULO")};
        c.tituloNegrito = true;
        c.colunas = {{2, QStringLiteral("RGM")},         {8, nome},
                     {29, QStringLiteral("DATA VECTO")}, {40, QStringLiteral("DATA PAGTO")},
                     {51, QStringLiteral("VALOR TIT")},  {61, QStringLiteral("VALOR PAG")},
                     {71, QStringLiteral("TELEFONE")}};
        return c;
    }
    QString titulo = QStringLiteral("RELAÇÃO DE PAGAMENTOS");
    if (comBanco) {
        titulo += QLatin1Char(' ');
        // Only these two codes add a name to the title; with any other code, or none, the list
        // prints without one.
        if (banco == QLatin1String("341"))
            titulo += QStringLiteral("Itau");
        else if (banco == QLatin1String("237"))
            titulo += QStringLiteral("Bradesco");
    }
    c.titulo = {titulo};
    c.colunas = {{2, QStringLiteral("RGM")}, {8, nome}};
    c.colunas << std::pair{26, comBanco ? QStringLiteral("   CPF    ") : QStringLiteral("NOME ALUNO")};
    if (layout == LayoutDaRelacao::PorVencimento) {
        c.colunas << std::pair{43, QStringLiteral("TIPO")} << std::pair{48, QStringLiteral("PAR")}
                  << std::pair{53, QStringLiteral("DATA PAGTO")} << std::pair{67, QStringLiteral("VALOR")}
                  << std::pair{74, QStringLiteral("DETALHE")};
        return c;
    }
    // The per-student rows print the due date at 47, the payment date at 59
    // and the amount ending at 77, with no detail: each heading over its
    // column, none over another.
    c.colunas << std::pair{47, QStringLiteral("DATA VECTO")} << std::pair{59, QStringLiteral("DATA PAGTO")}
              << std::pair{72, QStringLiteral("VALOR")};
    return c;
}

// Only A selects the automatic title; any other value gives the manual one. The headings match the
// columns of imprimeBaixas, where the student's name takes the room up to the series.
CabecalhoDaRelacao cabecalhoDasBaixas(const QString& tipoDeBaixa)
{
    CabecalhoDaRelacao c;
    c.titulo = {tipoDeBaixa == QLatin1String("A") ? QStringLiteral("RELAÇÃO DE PAGAMENTO DAS BAIXAS AUTOMÁTICAS ")
                                                  : QStringLiteral("RELAÇÃO DE PAGAMENTO DAS BAIXAS MANUAIS ")};
    c.colunas = {{2, QStringLiteral("RGM")},         {8, QStringLiteral("NOME ALUNO")}, {43, QStringLiteral("TIPO")},
                 {48, QStringLiteral("PAR")},        {53, QStringLiteral("DATA PAGTO")}, {67, QStringLiteral("VALOR")},
                 {74, QStringLiteral("DETALHE")}};
    return c;
}

// The rows must have been fetched for the same layout and the same comBanco: the due-date layout
// needs them by CARDATVEN, the other two by student. The series table is used only by the due-date
// layout.
void imprimeRelacaoDePagamentos(matricial::Trabalho& t, const Linhas& linhas, LayoutDaRelacao layout,
                                const CabecalhoDaRelacao& cabecalho, const SeriesDosAlunos& series, bool liquido,
                                bool comBanco)
{
    PaginaDaRelacao p(t, cabecalho);
    if (layout == LayoutDaRelacao::Diferencas) {
        imprimeDiferencas(t, p, linhas);
        return;
    }
    if (layout == LayoutDaRelacao::PorVencimento) {
        auto linha = [&](int l, const Linha& r) {
            t.imp(l, 2, listas::texto(r, "CARNUMMAT"));
            const QString rgm = listas::texto(r, "CARNUMMAT");
            if (comBanco) {
                t.impCondensado(l, 8, listas::texto(r, "ALUNOMALU").left(29));
                t.impCondensado(l, 26, listas::texto(r, "RESCPF").left(20));
                // The series comes from the record of the title's own school year, while the class
                // comes from the fetched row. The family form below prints the series alone.
                t.imp(l, 41, series.serie(anoDaSerie(r), rgm, false) + listas::texto(r, "HISTIPTUR"));
            } else {
                QString nome = listas::pagador(r, false);
                // The father's name fills in only when the payer's name is empty and ALUMAERES is
                // T; in other cases an empty name stays empty.
                if (nome.isEmpty() && listas::texto(r, "ALUMAERES") == QLatin1String("T"))
                    nome = listas::texto(r, "RESNOMPAI");
                t.impCondensado(l, 8, nome.left(29));
                t.impCondensado(l, 26, listas::texto(r, "ALUNOMALU").left(20));
                t.imp(l, 42, series.serie(anoDaSerie(r), rgm, false));
            }
            t.imp(l, 45, listas::texto(r, "CARTIPPAG"));
            t.imp(l, 49, listas::texto(r, "CARNUMPAR"));
            t.imp(l, 53, data(r, "CARDATPAG"));
        };
        imprimePorVencimento(t, p, linhas, linha, [liquido](const Linha& r) { return valorPagoOuMensalidade(r, liquido); });
        return;
    }
    // This rule differs from valorPagoOuMensalidade, used by the due-date layout: a negative or
    // missing payment shows the class fee there and no amount here, so the two totals can differ
    // for the same rows.
    imprimePorAluno(t, p, linhas, comBanco, [liquido](const Linha& r) -> std::optional<double> {
        if (liquido)
            return dinheiro(r, "CARVALLIQ").value_or(0);
        // Paid 0 lists the class fee; a negative or missing amount lists nothing.
        const auto pago = dinheiro(r, "CARVALPAG");
        if (!pago || *pago < 0)
            return std::nullopt;
        return *pago > 0 ? *pago : dinheiro(r, "CLAVALIND").value_or(0);
    });
}

void imprimeBaixas(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho,
                   const SeriesDosAlunos& series)
{
    PaginaDaRelacao p(t, cabecalho);
    auto linha = [&](int l, const Linha& r) {
        const QString rgm = listas::texto(r, "CARNUMMAT");
        t.imp(l, 2, rgm);
        t.imp(l, 8, listas::texto(r, "ALUNOMALU").left(29));
        t.imp(l, 41, series.serie(anoDaSerie(r), rgm, true));
        t.imp(l, 46, listas::texto(r, "CARTIPPAG"));
        t.imp(l, 49, listas::texto(r, "CARNUMPAR"));
        t.imp(l, 53, data(r, "CARDATPAG"));
    };
    // Only a positive payment is listed and totalled. There is no fall back to the class fee here,
    // so a title settled with 0 prints its row without an amount.
    auto valor = [](const Linha& r) -> std::optional<double> {
        const auto pago = dinheiro(r, "CARVALPAG");
        if (pago && *pago > 0)
            return pago;
        return std::nullopt;
    };
    imprimePorVencimento(t, p, linhas, linha, valor);
}

bool exportaRelacao(const Linhas& linhas, bool comBanco, const QString& pasta, QString* erro)
{
    QByteArray cabecalho = "RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ; tipo de baixa ;data de vecto ; "
                           "data de pagto ; valor do bruto ; valor do carne ; valor pago ; desconto ; parcela";
    cabecalho += comBanco ? QByteArray(";cpf;serie;turma;banco") : QByteArray(" ");
    // The order must follow the heading text above, name by name, since nothing else ties a value
    // to its heading. The four bank columns go at the end in both, and are in the rows only when
    // the query was run with comBanco.
    QList<const char*> colunas{"CARNUMMAT", "RESNOMPAI", "RESNOMMAE", "ALUNOMALU", "CARTIPPAG",
                               "CARTIPBAI", "CARDATVEN", "CARDATPAG", "CLAVALIND", "CARVALCAR",
                               "CARVALPAG", "CARPERDES", "CARNUMPAR"};
    if (comBanco)
        colunas << "RESCPF" << "CLACODSER" << "HISTIPTUR" << "CARNUMBAN";
    QList<QStringList> campos;
    for (const Linha& r : linhas) {
        QStringList c;
        for (const char* coluna : colunas)
            c << billing::campoDePagamentos(r.value(QString::fromLatin1(coluna)));
        campos << c;
    }
    // The file name is fixed within the chosen folder. The result and the error text are those of
    // the writing call.
    return billing::gravaArquivoDePagamentos(QDir(pasta).filePath(QStringLiteral("relcarpag.txt")), cabecalho, campos,
                                             erro);
}

// Call this before printing starts, since the page header reads these fields. The issue time is
// taken once here, so every page of a printout shows the same one.
void preencheCabecalho(CabecalhoDaRelacao& c, const QString& escola, const listas::PeriodoETurma& busca)
{
    c.escola = escola;
    c.inicio = busca.inicio;
    c.fim = busca.fim;
    c.serie = busca.serie;
    c.turma = busca.turma;
    c.emissao = QDateTime::currentDateTime();
}

}  // namespace financeiro
