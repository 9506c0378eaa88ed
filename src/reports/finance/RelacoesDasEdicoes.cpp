/*
 * Searches and prints the payment lists of particular editions. validaFiltroDaEdicao checks the
 * period, buscaRelacaoDaEdicao turns the filter into one statement whose conditions and order
 * depend on the edition, and each print function walks the rows once, adding up totals as it goes.
 * The printers do not sort: their blocks and their suppressed repeated names follow from the order
 * of the search, so the two must be changed together. The shared page, header and name pieces come
 * from PecasDasListas.
 */
#include "reports/finance/RelacoesDasEdicoes.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/PecasDasListas.h"

namespace financeiro {

namespace {

QString data(const Linha& r, const char* coluna) { return ui::dataBR(r.value(QString::fromLatin1(coluna)).toDate()); }

QString dinheiroTexto(double v, const char* mascara) { return ui::formataMascara(v, QString::fromLatin1(mascara)); }
QString dinheiroTexto(db::Dinheiro v, const char* mascara) { return ui::formataMascara(v, QString::fromLatin1(mascara)); }

QString quantidade(int n) { return ui::formataMascara(n, QStringLiteral("######")); }

void imprimeDatas(matricial::Trabalho& t, int linha, const Linha& r)
{
    t.imp(linha, 47, data(r, "CARDATVEN"));
    t.imp(linha, 59, data(r, "CARDATPAG"));
}

// Takes the optional's value without a test, so it counts on valorPagoOuMensalidade giving one for
// every row when the second argument is false.
double valorDaLinha(const Linha& r) { return *valorPagoOuMensalidade(r, false); }

}  // namespace

// An empty text means the filter is accepted; otherwise it is the message for the user.
QString validaFiltroDaEdicao(const FiltroDaEdicao& f)
{
    // Quelm with anoAnterior is let through because the search then leaves out the period. Any
    // other filter from 15/12 to 10/01 is refused, as its dates fall in two years.
    const bool livre = f.edicao == EdicaoDaRelacao::Quelm && f.anoAnterior;
    if (!livre && f.inicio.year() != f.fim.year())
        return QStringLiteral("Selecione datas apenas entre o mesmo ano.");
    return {};
}

db::Lido<Linhas> buscaRelacaoDaEdicao(const FiltroDaEdicao& f)
{
    // Each LISTAS_TEXTO or question mark takes one entry of valores, in the order of the text, so
    // a condition and its value must be added together.
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
        "CARCHEQUE, CARPERDES, ALUNOMALU, ALUNUMCOD, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, CLAVALIND, "
        "CARVALLIQ ")
                  + db::titulosComAMatricula() + db::juncaoDaFamilia()
                  + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " ");
    QVariantList valores{f.unidade};
    const bool quelm = f.edicao == EdicaoDaRelacao::Quelm;
    if (quelm) {
        // The main window's school year: its titles paid in the period,
        // those paid in December before it or in the year after it too.
        sql += QStringLiteral("AND CARANOLET = " LISTAS_TEXTO " ");
        valores << f.anoLetivo;
    }
    // With neither flag the types M and R are left out; with just one of them set, only that type
    // is listed.
    if (quelm) {
        if (!f.reserva && !f.material)
            sql += QStringLiteral("AND CARTIPPAG <> 'M' AND CARTIPPAG <> 'R' ");
        if (f.material)
            sql += QStringLiteral("AND CARTIPPAG = 'M' ");
        if (f.reserva)
            sql += QStringLiteral("AND CARTIPPAG = 'R' ");
    }
    // This edition selects by due date and so keeps unpaid titles, which imprimeNoVencimento needs
    // for the expected amount. The others select by payment date.
    if (f.edicao == EdicaoDaRelacao::OskoVencto) {
        sql += QStringLiteral("AND CARDATVEN BETWEEN ? AND ? ");
        valores << f.inicio << f.fim;
    } else {
        sql += QStringLiteral("AND (CARDATPAG IS NOT NULL OR CARDATPAG > ?) ");
        valores << QDate(1900, 1, 1);
        // With anoAnterior, Quelm skips the dates and lists the paid titles of the whole school
        // year.
        if (!quelm || !f.anoAnterior) {
            sql += QStringLiteral("AND CARDATPAG BETWEEN ? AND ? ");
            valores << f.inicio << f.fim;
        }
    }
    if (f.edicao == EdicaoDaRelacao::OskoVencto && !f.tipo.isEmpty()) {
        sql += QStringLiteral("AND CARTIPPAG = " LISTAS_TEXTO " ");
        valores << f.tipo;
    }
    // The class narrows the list only within a series: a turma given without a serie is ignored.
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = " LISTAS_TEXTO " ");
        valores << f.serie.trimmed();
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = " LISTAS_TEXTO " ");
            valores << f.turma.trimmed();
        }
    }
    // The edition is tested before porParcela, so OskoVencto keeps its own order even with that
    // flag set. The CARNUMPAR order serves imprimePorParcela, which opens a block at each change
    // of parcel.
    if (f.edicao == EdicaoDaRelacao::OskoVencto)
        sql += QStringLiteral("ORDER BY ALUNUMCOD, CARDATVEN, CARTIPPAG, CARCODEVE, CARNUMMAT");
    else if (f.porParcela)
        sql += QStringLiteral("ORDER BY CARNUMPAR, CARNUMMAT");
    else if (quelm)
        sql += QStringLiteral("ORDER BY CARNUMMAT, CARNUMPAR");
    else
        sql += QStringLiteral("ORDER BY ALUNUMCOD, CARNUMPAR, CARTIPPAG, CARCODEVE, CARNUMMAT");
    return listas::consulta(sql, valores);
}

CabecalhoDaRelacao cabecalhoDaEdicao(bool diferencas)
{
    return cabecalhoDaRelacao(diferencas ? LayoutDaRelacao::Diferencas : LayoutDaRelacao::PorAluno, false, {});
}

// Starts from the per-student header and changes the title and the issue date's label and column.
// A tipo other than P or M leaves the title without a suffix.
CabecalhoDaRelacao cabecalhoNoVencimento(const QString& tipo)
{
    CabecalhoDaRelacao c = cabecalhoDaEdicao(false);
    QString titulo = QStringLiteral("RELAÇÃO DE PAGAMENTOS NO VENCIMENTO");
    if (tipo == QLatin1String("P"))
        titulo += QStringLiteral(" MENSALIDADES");
    else if (tipo == QLatin1String("M"))
        titulo += QStringLiteral(" MATRÍCULA");
    c.titulo = {titulo};
    c.rotuloDaEmissao = QStringLiteral("EMISSÃO: ");
    c.colunaDaEmissao = 52;
    return c;
}

// Prints a block per parcel with its subtotal, then the grand total. A parcel whose rows are not
// adjacent would get more than one block.
void imprimePorParcela(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho,
                      bool comQuantidade)
{
    PaginaDaRelacao p(t, cabecalho);
    db::TotalImpresso subtotal, total;
    int n = 0;
    bool haAnterior = false;
    QString anterior;
    // Closes the open block, if there is one, and opens that of proxima; a null proxima, after the
    // last row, only closes. For an empty list it prints nothing.
    auto fechaEAbre = [&](const Linha* proxima) {
        if (haAnterior) {
            ++p.linha;
            t.impNegrito(p.linha, 2, QStringLiteral("Total: ") + dinheiroTexto(subtotal, "R$ ###,##0.00"));
            subtotal = {};
            p.linha += 2;
        }
        if (proxima) {
            t.imp(p.linha, 2, QStringLiteral("Parcela: ") + listas::texto(*proxima, "CARNUMPAR"));
            subtotal = {};
            p.linha += 2;
        }
    };
    for (const Linha& r : linhas) {
        const QString parcela = listas::texto(r, "CARNUMPAR");
        // haAnterior is tested first because anterior starts empty: a first row with an empty
        // CARNUMPAR would otherwise look like a continuation and get no heading.
        if (!haAnterior || parcela != anterior)
            fechaEAbre(&r);
        imprimeRgmENomes(t, p.linha, r);
        imprimeDatas(t, p.linha, r);
        const double valor = valorDaLinha(r);
        imprimeValorDaLinha(t, p.linha, dinheiroTexto(valor, "#,##0.00"));
        subtotal += db::Dinheiro::deReais(valor);
        total += db::Dinheiro::deReais(valor);
        ++n;
        haAnterior = true;
        anterior = parcela;
        p.avanca();
    }
    fechaEAbre(nullptr);
    p.linha += 2;
    if (comQuantidade)
        t.imp(p.linha, 32, QStringLiteral("Qtd: ") + quantidade(n));
    imprimeTotalGeral(t, p.linha, total);
}

void imprimePorAlunoQuelm(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho)
{
    PaginaDaRelacao p(t, cabecalho);
    // Passes the optional on as it is, unlike valorDaLinha, which unwraps it.
    imprimePorAluno(t, p, linhas, false, [](const Linha& r) { return valorPagoOuMensalidade(r, false); });
}

void imprimeDiferencasDaEdicao(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho)
{
    PaginaDaRelacao p(t, cabecalho);
    imprimeDiferencas(t, p, linhas);
}

void imprimePorFamilia(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho)
{
    PaginaDaRelacao p(t, cabecalho);
    db::TotalImpresso total;
    int n = 0;
    QString ultimo;
    for (const Linha& r : linhas) {
        const QString rgm = listas::texto(r, "CARNUMMAT");
        // The names are printed only when the RGM differs from the line before. Two students
        // alternating under one ALUNUMCOD, parcel by parcel, therefore have their names on every
        // line.
        if (rgm != ultimo)
            imprimeRgmENomes(t, p.linha, r);
        imprimeDatas(t, p.linha, r);
        t.imp(p.linha, 79, listas::texto(r, "CARTIPPAG"));
        const double valor = valorDaLinha(r);
        imprimeValorDaLinha(t, p.linha, dinheiroTexto(valor, "#,##0.00"));
        total += db::Dinheiro::deReais(valor);
        ++n;
        ultimo = rgm;
        p.avanca();
    }
    ++p.linha;
    t.imp(p.linha, 42, QStringLiteral("Qtd: ") + quantidade(n));
    imprimeTotalDaLista(t, p.linha, total);
}

// Prints only titles paid within the period but measures them against the expected amount of all
// rows. Titles of 100 and 200 with only the first paid, at 100, give Vr.prev. 300, Dif. 200, Qtd
// pago 1 and Total pago 100.
void imprimeNoVencimento(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho,
                         const QDate& inicio, const QDate& fim)
{
    PaginaDaRelacao p(t, cabecalho);
    db::TotalImpresso previsto, pago;
    int n = 0;
    QString ultimo;
    for (const Linha& r : linhas) {
        // Added before the payment test, so that unpaid titles count in the expected amount too;
        // an empty CARVALCAR adds 0.
        previsto += db::Dinheiro::deReais(dinheiro(r, "CARVALCAR").value_or(0));
        const QDate pagamento = r.value(QStringLiteral("CARDATPAG")).toDate();
        // Skipped rows do not touch ultimo, so a student's names still appear on the first line
        // printed for that student.
        if (!pagamento.isValid() || pagamento < inicio.addDays(-1) || pagamento > fim)
            continue;
        const QString rgm = listas::texto(r, "CARNUMMAT");
        if (rgm != ultimo)
            imprimeRgmENomes(t, p.linha, r);
        imprimeDatas(t, p.linha, r);
        t.imp(p.linha, 79, listas::texto(r, "CARTIPPAG"));
        const double valor = dinheiro(r, "CARVALPAG").value_or(0);
        imprimeValorDaLinha(t, p.linha, dinheiroTexto(valor, "#,##0.00"));
        pago += db::Dinheiro::deReais(valor);
        ++n;
        ultimo = rgm;
        p.avanca();
    }
    t.imp(p.linha, 2, QString(79, QLatin1Char('-')));
    ++p.linha;
    // Each figure keeps to its room before the next one, condensed when the
    // totals reach the millions.
    t.impNaLargura(p.linha, 2, QStringLiteral("Vr.prev. : ") + dinheiroTexto(previsto, "#,###,##0.00"), 22);
    // Expected less paid; it turns negative when the payments, with fines for instance, exceed the
    // titles' value.
    t.impNaLargura(p.linha, 23, QStringLiteral("Dif.: ") + dinheiroTexto(previsto.valor() - pago.valor(), "#,###,##0.00"), 41);
    t.impNaLargura(p.linha, 42, QStringLiteral("Qtd pago: ") + quantidade(n), 57);
    t.impNaLargura(p.linha, 58, QStringLiteral("Total pago: ") + dinheiroTexto(pago, "#,###,##0.00"));
}

}  // namespace financeiro
