/*
 * Lays out small reports with Relatorio::monta() and checks the Documento it returns: which texts
 * land on which page, where, at what size, and what was left out. The tests add bands and
 * elements, hand over rows with setLinhas() where they have any, and only then call monta(). Items
 * are found again by the element name given while building, through doElemento() or textosDe().
 * Text that did not fit is read from naoColocados, and widths are checked with larguraEmMm, which
 * measures apart from the layout under test.
 */
#include "platform/report/PaginaAPagina.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "Largura.h"
#include "Parcelas.h"

using namespace relatorio;

#include "support/ImpressaoQt.h"

namespace {

// The size the fitting tests start from: they expect exactly 8 when a text fits and 6 to 7.9 once
// it has been shrunk, so a change here moves those ranges too.
const Fonte fonte8{Familia::Proporcional, 8};

// 60 titles in three classes, 20 each, value 10.00 + row number.
Linhas titulos()
{
    // The rows come already in class order. Row 0 is T1, ALUNO 01, 10.00, due 10 January; row 20
    // is the first of T2 because 20 / 20 + 1 = 2. Numbers are padded to two digits and the due
    // month starts over after row 11.
    Linhas linhas;
    for (int i = 0; i < 60; ++i)
        linhas.append({{QStringLiteral("TURMA"), QStringLiteral("T%1").arg(i / 20 + 1)},
                       {QStringLiteral("ALUNO"), QStringLiteral("ALUNO %1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                       {QStringLiteral("VALOR"), 10.0 + i},
                       {QStringLiteral("VENCE"), QDate(2026, 1 + i % 12, 10)}});
    return linhas;
}

// Fills r with one band of each kind the first test looks at, and ends by handing over the 60
// rows, so the caller only has to call monta(). The paper is 210 mm wide with 10 mm margins, which
// leaves the 190 mm that the title and the rule under it span.
void relatorioAgrupado(Relatorio& r)
{
    r.setPapel(QPageSize::A4);
    r.setMargens({10, 10, 10, 10});
    Banda& cabecalho = r.banda(TipoBanda::CabecalhoPagina, 15);
    cabecalho.texto(QStringLiteral("titulo"), {0, 0, 190, 6}, QStringLiteral("RELAÇÃO DE TÍTULOS"),
                    Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro);
    // The last argument is a prefix: the page number is written right after it, giving "Pág.: 1"
    // and "Pág.: 2".
    cabecalho.sistema(QStringLiteral("pagina"), {160, 8, 30, 5}, Sistema::NumeroDaPagina, QStringLiteral("Pág.: "));
    cabecalho.linha({0, 14}, {190, 14});
    r.banda(TipoBanda::CabecalhoColunas, 6).texto(QStringLiteral("colunas"), {0, 0, 60, 5}, QStringLiteral("Aluno"));
    // The group breaks on TURMA and brings its own header and footer bands, which are filled
    // through the returned reference.
    Grupo& g = r.grupo(QStringLiteral("TURMA"), 7, 7);
    g.cabecalho->campo(QStringLiteral("turma"), {0, 1, 40, 5}, QStringLiteral("TURMA"));
    g.rodape->texto(QStringLiteral("rotuloTotal"), {100, 1, 20, 5}, QStringLiteral("Total:"));
    // The same kind of total stands here and in the summary band; the band it sits in decides its
    // reach. In a group footer it covers that class's rows, in the summary all 60.
    g.rodape->total(QStringLiteral("totalTurma"), {120, 1, 30, 5}, QStringLiteral("VALOR"), Agregado::Soma,
                    QStringLiteral("###,##0.00"));
    g.rodape->total(QStringLiteral("contaTurma"), {160, 1, 20, 5}, QStringLiteral("ALUNO"), Agregado::Contagem,
                    QStringLiteral("##0"));
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 5);
    detalhe.campo(QStringLiteral("aluno"), {0, 0, 60, 5}, QStringLiteral("ALUNO"), {}, fonte8);
    detalhe.campo(QStringLiteral("vence"), {70, 0, 25, 5}, QStringLiteral("VENCE"), QStringLiteral("dd/mm/yyyy"),
                  fonte8);
    detalhe.campo(QStringLiteral("valor"), {120, 0, 30, 5}, QStringLiteral("VALOR"), QStringLiteral("###,##0.00"),
                  fonte8, Alinhamento::Direita);
    r.banda(TipoBanda::Resumo, 8)
        .total(QStringLiteral("totalGeral"), {120, 1, 30, 5}, QStringLiteral("VALOR"), Agregado::Soma,
               QStringLiteral("###,##0.00"));
    r.banda(TipoBanda::RodapePagina, 8)
        .sistema(QStringLiteral("emissao"), {0, 2, 60, 5}, Sistema::Data, QStringLiteral("Emissão: "));
    r.setLinhas(titulos());
}

// Texts of the items one named element left on a page, in the order the page holds them. An
// element that printed nothing there gives an empty list, which the tests also use to check for
// absence.
QStringList textosDe(const PaginaDoDocumento& p, const QString& nome)
{
    QStringList saida;
    for (const Item& i : p.doElemento(nome))
        saida.append(i.texto);
    return saida;
}

}  // namespace

TEST(MontagemDoRelatorio, GruposTotaisEQuebraDePagina)
{
    Relatorio r;
    relatorioAgrupado(r);
    const Documento d = r.monta();
    // Margins, header, column header and footer leave 297 - 20 - 15 - 6 - 8 = 248 mm a page for
    // the rest. Sixty rows of 5 mm, three pairs of 7 mm group bands and the 8 mm summary need 300
    // + 42 + 8 = 350 mm, so one page is too few and two are enough.
    ASSERT_EQ(d.paginas.size(), 2);
    EXPECT_NEAR(d.papel.width(), 210, 0.5);
    EXPECT_NEAR(d.papel.height(), 297, 0.5);

    // Header, column header and page footer on every page, with the page number.
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(textosDe(d.paginas[p], QStringLiteral("titulo")), QStringList{QStringLiteral("RELAÇÃO DE TÍTULOS")});
        EXPECT_EQ(textosDe(d.paginas[p], QStringLiteral("pagina")), QStringList{QStringLiteral("Pág.: %1").arg(p + 1)});
        EXPECT_EQ(d.paginas[p].doElemento(QStringLiteral("colunas")).size(), 1);
        const QList<Item> rodape = d.paginas[p].doElemento(QStringLiteral("emissao"));
        ASSERT_EQ(rodape.size(), 1);
        EXPECT_TRUE(rodape[0].texto.startsWith(QStringLiteral("Emissão: ")));
        // The footer band sits on the bottom margin, not after the last row: its top is 297 - 10 -
        // 8 = 279 mm and the element starts 2 mm lower, even on a page that is not full.
        EXPECT_NEAR(rodape[0].area.top(), 297 - 10 - 8 + 2, 0.5);
    }
    // Rows run in order across the pages; no band runs into the page footer.
    QStringList alunos = textosDe(d.paginas[0], QStringLiteral("aluno")) + textosDe(d.paginas[1], QStringLiteral("aluno"));
    ASSERT_EQ(alunos.size(), 60);
    EXPECT_EQ(alunos.first(), QStringLiteral("ALUNO 01"));
    EXPECT_EQ(alunos.last(), QStringLiteral("ALUNO 60"));
    for (const PaginaDoDocumento& p : d.paginas) {
        for (const Item& i : p.itens) {
            // Footer items lie below the 279 mm limit by design, so they are left out; anything
            // else reaching past it would print over the footer.
            if (i.banda != TipoBanda::RodapePagina) {
                EXPECT_LE(i.area.bottom(), 297 - 10 - 8 + 0.01) << i.texto.toStdString();
            }
        }
    }

    // Each class: header, its rows, then the footer with its own sum and count.
    const QStringList turmas =
        textosDe(d.paginas[0], QStringLiteral("turma")) + textosDe(d.paginas[1], QStringLiteral("turma"));
    // Three entries over both pages mean that a class whose rows run on to the next page does not
    // print its header a second time there.
    EXPECT_EQ(turmas, (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
    const QStringList totais =
        textosDe(d.paginas[0], QStringLiteral("totalTurma")) + textosDe(d.paginas[1], QStringLiteral("totalTurma"));
    // T1: 10..29 = 390; T2: 30..49 = 790; T3: 50..69 = 1190
    EXPECT_EQ(totais, (QStringList{QStringLiteral("390,00"), QStringLiteral("790,00"), QStringLiteral("1.190,00")}));
    const QStringList contas =
        textosDe(d.paginas[0], QStringLiteral("contaTurma")) + textosDe(d.paginas[1], QStringLiteral("contaTurma"));
    EXPECT_EQ(contas, (QStringList{QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("20")}));
    // 390 + 790 + 1,190 = 2,370. The summary comes after the last row, so its total belongs to
    // page 2 and must be missing from page 1.
    EXPECT_EQ(textosDe(d.paginas[1], QStringLiteral("totalGeral")), QStringList{QStringLiteral("2.370,00")});
    EXPECT_TRUE(textosDe(d.paginas[0], QStringLiteral("totalGeral")).isEmpty());

    // The texts of page 1 read top to bottom: header first, the first class header before its first row.
    const QStringList pagina1 = d.paginas[0].textos();
    EXPECT_EQ(pagina1.mid(0, 5), (QStringList{QStringLiteral("RELAÇÃO DE TÍTULOS"), QStringLiteral("Pág.: 1"),
                                              QStringLiteral("Aluno"), QStringLiteral("T1"), QStringLiteral("ALUNO 01")}));
    // The first row goes on with its date and value, left to right: month 1 + 0 % 12 gives January
    // and the value is 10.0 + 0.
    EXPECT_EQ(pagina1.mid(5, 2), (QStringList{QStringLiteral("10/01/2026"), QStringLiteral("10,00")}));
}

TEST(MontagemDoRelatorio, EtiquetasEmTresColunasEnchemCadaColunaDeCimaParaBaixo)
{
    Relatorio r;
    r.setPapel(QPageSize::Letter);
    // The margins go top, bottom, left, right, as the checks below show: the first label starts at
    // 8 mm from the left and 14 mm from the top, 14 + 3 = 17 mm is taken off the height and 8 + 5
    // = 13 mm off the width.
    r.setMargens({14, 3, 8, 5});
    // Three columns with 3 mm between them. The width left is 215.9 - 13 = 202.9 mm; less two gaps
    // it is 196.9 mm, and a third of that is the 65.63 mm checked below.
    r.setColunas(3, 3);
    Banda& etiqueta = r.banda(TipoBanda::Detalhe, 25.4);
    etiqueta.campo(QStringLiteral("l1"), {1.1, 1.6, 61.6, 4}, QStringLiteral("LINHA1"), {}, fonte8);
    etiqueta.campo(QStringLiteral("l2"), {1.1, 6.1, 61.6, 4}, QStringLiteral("LINHA2"), {}, fonte8);
    Linhas linhas;
    // Thirty-five labels fill the three columns of ten on page 1 and leave five for page 2.
    for (int i = 1; i <= 35; ++i)
        linhas.append({{QStringLiteral("LINHA1"), QStringLiteral("NOME %1").arg(i)},
                       {QStringLiteral("LINHA2"), QStringLiteral("1SA,3CB")}});
    r.setLinhas(linhas);
    EXPECT_NEAR(r.larguraDaColuna(), 65.63, 0.01);
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 2);
    const QList<Item> pagina1 = d.paginas[0].doElemento(QStringLiteral("l1"));
    ASSERT_EQ(pagina1.size(), 30);  // ten labels a column: (279.4 - 17) / 25.4
    // Left edges of the text in the three columns: 9.1, then one column width and one gap further
    // each time, about 77.73 and 146.37 mm.
    const double x0 = 8 + 1.1, x1 = x0 + 65.633 + 3, x2 = x1 + 65.633 + 3;
    EXPECT_EQ(pagina1[0].texto, QStringLiteral("NOME 1"));
    EXPECT_NEAR(pagina1[0].area.left(), x0, 0.01);
    EXPECT_NEAR(pagina1[0].area.top(), 14 + 1.6, 0.01);
    EXPECT_NEAR(pagina1[9].area.top(), 14 + 9 * 25.4 + 1.6, 0.01);
    // Item 10 opens the second column, back at the height of item 0. Filling across instead of
    // down would put NOME 2 beside NOME 1 and the eleventh label further down.
    EXPECT_EQ(pagina1[10].texto, QStringLiteral("NOME 11"));
    EXPECT_NEAR(pagina1[10].area.left(), x1, 0.01);
    EXPECT_NEAR(pagina1[10].area.top(), 14 + 1.6, 0.01);
    EXPECT_NEAR(pagina1[20].area.left(), x2, 0.01);
    const QList<Item> pagina2 = d.paginas[1].doElemento(QStringLiteral("l1"));
    ASSERT_EQ(pagina2.size(), 5);
    EXPECT_EQ(pagina2[0].texto, QStringLiteral("NOME 31"));
    // A new page starts again at the leftmost column, whichever column the page before ended in.
    EXPECT_NEAR(pagina2[0].area.left(), x0, 0.01);

    // The same report is laid out again with one column: monta() must work from the new setting
    // and keep nothing of the earlier layout. Ten labels still fit in the height, and the column
    // takes the whole 202.9 mm.
    r.setColunas(1);
    const QList<Item> umaColuna = r.monta().paginas[0].doElemento(QStringLiteral("l1"));
    EXPECT_EQ(umaColuna.size(), 10);
    EXPECT_NEAR(r.larguraDaColuna(), 215.9 - 13, 0.1);
}

// A field reads each row by that row's own columns, whatever the rows
// before it had: rows made apart hold their columns in other orders and
// cases, and some lack the field. The sum goes by the same reading.
TEST(MontagemDoRelatorio, UmCampoLeCadaLinhaPelasSuasColunas)
{
    Relatorio r;
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 5);
    detalhe.campo(QStringLiteral("aluno"), {0, 0, 50, 5}, QStringLiteral("aluno"));
    // The total asks for "Valor" while the rows hold "VALOR": names are matched without regard to
    // case, and 1 + 2 + 3 + 4 + 5 gives the 15 expected below.
    r.banda(TipoBanda::Resumo, 5).total(QStringLiteral("soma"), {0, 0, 30, 5}, QStringLiteral("Valor"), Agregado::Soma,
                                         QStringLiteral("##0"));
    // With no ALUNO column this row must print an empty text, not the name of the row before it,
    // and its 4 still goes into the sum.
    Linha semAluno{{QStringLiteral("VALOR"), 4}};
    r.setLinhas({{{QStringLiteral("ALUNO"), QStringLiteral("ANA")}, {QStringLiteral("VALOR"), 1}},
                 {{QStringLiteral("VALOR"), 2}, {QStringLiteral("Aluno"), QStringLiteral("BIA")}},
                 {{QStringLiteral("ALUNO"), QStringLiteral("CAU")}, {QStringLiteral("VALOR"), 3}},
                 semAluno,
                 {{QStringLiteral("aluno"), QStringLiteral("DUDA")}, {QStringLiteral("ALUNO"), QStringLiteral("EVA")},
                  {QStringLiteral("VALOR"), 5}}});
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    // The last row holds both "aluno" and "ALUNO". The field is named "aluno", and the column
    // spelled exactly like it wins, so DUDA prints and not EVA.
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("aluno")),
              (QStringList{QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAU"), QString(), QStringLiteral("DUDA")}));
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("soma")), QStringList{QStringLiteral("15")});
}

// A sum adds each row's amount at the cent its line prints: three amounts
// worked out past the cent print 841,31, 840,51 and 840,12, and their total
// is 2.521,94 (their exact sum would print 2.521,95); the count is a count.
TEST(MontagemDoRelatorio, ASomaAdicionaOCentavoQueCadaLinhaImprime)
{
    Relatorio r;
    r.banda(TipoBanda::Detalhe, 5)
        .campo(QStringLiteral("valor"), {0, 0, 30, 5}, QStringLiteral("VALOR"), QStringLiteral("###,##0.00"));
    Banda& resumo = r.banda(TipoBanda::Resumo, 5);
    resumo.total(QStringLiteral("soma"), {0, 0, 30, 5}, QStringLiteral("VALOR"), Agregado::Soma, QStringLiteral("###,##0.00"));
    resumo.total(QStringLiteral("conta"), {40, 0, 30, 5}, QStringLiteral("VALOR"), Agregado::Contagem, QStringLiteral("##0"));
    // The parts past the cent, 0.0047 + 0.0049 + 0.0049 = 0.0145, are what separates the two ways
    // of adding: the exact sum is 2,521.9545, while the printed lines add up to 2,521.94.
    r.setLinhas({{{QStringLiteral("VALOR"), 841.3147}}, {{QStringLiteral("VALOR"), 840.5149}},
                 {{QStringLiteral("VALOR"), 840.1249}}});
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("valor")),
              (QStringList{QStringLiteral("841,31"), QStringLiteral("840,51"), QStringLiteral("840,12")}));
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("soma")), QStringList{QStringLiteral("2.521,94")});
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("conta")), QStringList{QStringLiteral("3")});
}

TEST(MontagemDoRelatorio, AntesDeImprimirMudaTextosESuprimeABanda)
{
    Relatorio r;
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 10);
    detalhe.texto(QStringLiteral("tipo"), {0, 0, 50, 5}, QString());
    detalhe.campo(QStringLiteral("nome"), {60, 0, 50, 5}, QStringLiteral("NOME"));
    int chamadas = 0;
    // Runs before the band is laid out for a row. Returning false drops the band for that row;
    // returning true prints it with whatever the function changed. chamadas is captured by
    // reference, so it has to be alive when monta() runs.
    detalhe.antesDeImprimir = [&](Banda& b, const Linha& l) {
        ++chamadas;
        // The counter has already gone up when this returns, so BIA's suppressed row uses number 2
        // and CAU's text below carries 3.
        if (valorDoCampo(l, QStringLiteral("histipmat")).toString() == QLatin1String("T"))
            return false;
        b.setTexto(QStringLiteral("tipo"), QStringLiteral("Mensalidade %1").arg(chamadas));
        return true;
    };
    r.setLinhas({{{QStringLiteral("NOME"), QStringLiteral("ANA")}, {QStringLiteral("HISTIPMAT"), QStringLiteral("N")}},
                 {{QStringLiteral("NOME"), QStringLiteral("BIA")}, {QStringLiteral("HISTIPMAT"), QStringLiteral("T")}},
                 {{QStringLiteral("NOME"), QStringLiteral("CAU")}, {QStringLiteral("HISTIPMAT"), QStringLiteral("N")}}});
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    // One call for each row, the suppressed one included. A layout that called the function again,
    // say to measure the band first, would change this count and the numbers in the texts.
    EXPECT_EQ(chamadas, 3);
    const QList<Item> nomes = d.paginas[0].doElemento(QStringLiteral("nome"));
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_EQ(nomes[1].texto, QStringLiteral("CAU"));
    EXPECT_NEAR(nomes[1].area.top() - nomes[0].area.top(), 10, 0.01);  // the suppressed band took no room
    EXPECT_EQ(d.paginas[0].doElemento(QStringLiteral("tipo"))[1].texto, QStringLiteral("Mensalidade 3"));
}

TEST(MontagemDoRelatorio, MemoQuebraLinhasEEsticaABanda)
{
    Relatorio r;
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 10);
    // Two paragraphs: twenty words that need several lines at 40 mm, then "fim", which must start
    // a line of its own and so marks where each band's memo ends.
    Elemento& memo = detalhe.memo(QStringLiteral("corpo"), {0, 0, 40, 10},
                                  {QStringLiteral("palavra ").repeated(20).trimmed(), QStringLiteral("fim")}, fonte8);
    // The two flags do separate jobs: quebraLinhas breaks a paragraph at the box's width, and
    // estica lets the box and its band grow below their 10 mm to hold the lines.
    memo.quebraLinhas = true;
    memo.estica = true;
    detalhe.texto(QStringLiteral("marca"), {0, 0, 10, 5}, QStringLiteral("x"));
    // Two rows without columns are enough to print the band twice, as nothing in it reads a field.
    r.setLinhas({{}, {}});
    const Documento d = r.monta();
    const QList<Item> linhas = d.paginas[0].doElemento(QStringLiteral("corpo"));
    ASSERT_GT(linhas.size(), 4);
    EXPECT_EQ(linhas.last().texto, QStringLiteral("fim"));
    // Both rows print the same lines, so half the items belong to the first band, and its last
    // line is item porBanda - 1.
    const int porBanda = int(linhas.size()) / 2;
    for (const Item& i : linhas.mid(0, porBanda - 1))
        EXPECT_TRUE(i.texto.startsWith(QStringLiteral("palavra")));
    EXPECT_EQ(linhas[porBanda - 1].texto, QStringLiteral("fim"));
    const double fundoDaPrimeira = linhas[porBanda - 1].area.bottom();
    const QList<Item> marcas = d.paginas[0].doElemento(QStringLiteral("marca"));
    ASSERT_EQ(marcas.size(), 2);
    EXPECT_NEAR(marcas[1].area.top(), fundoDaPrimeira, 0.01);  // the second band starts below the grown first one
}

TEST(MontagemDoRelatorio, GraficoDeBarrasProporcionalAoEixo)
{
    Relatorio r;
    r.setPapel(QPageSize::A4, true);
    GraficoDeBarras g;
    // The legend joins a label to its value at two decimals, as in "2º -00007  5,00" checked
    // below, while the label under the bars stands alone.
    g.rotulos = {QStringLiteral("1º -01234"), QStringLiteral("2º -00007")};
    g.valores = {20, 5};
    g.maximoY = 25;
    g.posicoesX = 10;
    g.tituloX = QStringLiteral("ALUNOS");
    g.tituloY = QStringLiteral("PERCENTUAL DEVEDOR");
    r.banda(TipoBanda::Titulo, 179).grafico(QStringLiteral("grafico"), {16, 47, 236, 122}, g);
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_GT(d.papel.width(), d.papel.height());
    // The chart is broken into items named after the element plus a suffix: bars, scale figures,
    // labels and legend are each looked up that way.
    const QList<Item> barras = d.paginas[0].doElemento(QStringLiteral("grafico.barra"));
    ASSERT_EQ(barras.size(), 2);
    // Heights follow the values, 20 to 5, so the ratio is 4, and the bars stand on the same base
    // line. With two values there are two bars, even though posicoesX is 10.
    EXPECT_NEAR(barras[0].area.height() / barras[1].area.height(), 4.0, 1e-6);
    EXPECT_NEAR(barras[0].area.bottom(), barras[1].area.bottom(), 1e-6);
    EXPECT_TRUE(barras[0].hachura);
    const QList<Item> eixo = d.paginas[0].doElemento(QStringLiteral("grafico.escala"));
    ASSERT_FALSE(eixo.isEmpty());
    // The scale figures run up to maximoY, so the last one is 25 and not the highest value, 20.
    EXPECT_EQ(eixo.last().texto, QStringLiteral("25"));
    EXPECT_EQ(d.paginas[0].doElemento(QStringLiteral("grafico.rotulo"))[0].texto, QStringLiteral("1º -01234"));
    EXPECT_EQ(d.paginas[0].doElemento(QStringLiteral("grafico.legenda"))[1].texto, QStringLiteral("2º -00007  5,00"));
    // 20 of a 25 axis: four fifths of the plot's height
    const double alturaDoPlano = barras[0].area.height() / 0.8;
    // The first bar is 20 / 25 = 0.8 of the plot, so dividing by 0.8 gives back the plot's height.
    // It must be 104 mm: the 122 mm box less the 18 mm not used for bars.
    EXPECT_NEAR(alturaDoPlano, 122 - 18, 1e-6);
}

TEST(MontagemDoRelatorio, SemLinhasSaiUmaPaginaComCabecalhoEResumo)
{
    Relatorio r;
    r.banda(TipoBanda::Titulo, 10).texto(QStringLiteral("t"), {0, 0, 50, 5}, QStringLiteral("Consulta do LOG"));
    r.banda(TipoBanda::Detalhe, 5).campo(QStringLiteral("d"), {0, 0, 50, 5}, QStringLiteral("TEXTO"));
    r.banda(TipoBanda::Resumo, 5).total(QStringLiteral("s"), {0, 0, 50, 5}, QStringLiteral("V"), Agregado::Soma,
                                        QStringLiteral("0.00"));
    // No rows were set. The report must still give one page, with the title and a sum written as
    // 0,00 and not blank, and without a detail band.
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_EQ(d.paginas[0].textos(), (QStringList{QStringLiteral("Consulta do LOG"), QStringLiteral("0,00")}));
}

TEST(MontagemDoRelatorio, TotalDeMuitosValoresNaoPerdeOCentavo)
{
    // 120.000 titles of 123,45 and a fine of 0,0050: 14.814.000,005 is
    // written 14.814.000,01; a floating-point sum comes out just under it.
    Linhas linhas(120000, Linha{{QStringLiteral("V"), 123.45}});
    linhas.append(Linha{{QStringLiteral("V"), 0.005}});
    Relatorio r;
    r.setLinhas(linhas);
    // A band of no height lets all 120,001 rows go through the total without taking room, which
    // keeps the report to a single page.
    r.banda(TipoBanda::Detalhe, 0);
    r.banda(TipoBanda::Resumo, 5).total(QStringLiteral("s"), {0, 0, 50, 5}, QStringLiteral("V"), Agregado::Soma,
                                        QStringLiteral("###,###,##0.00"));
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_EQ(d.paginas[0].textos(), QStringList{QStringLiteral("14.814.000,01")});
}

TEST(MontagemDoRelatorio, GrupoEmPaginaPropriaLevaOCabecalhoDaPaginaDoSeuPrimeiroAluno)
{
    Relatorio r;
    Banda& cabecalho = r.banda(TipoBanda::CabecalhoPagina, 10);
    cabecalho.texto(QStringLiteral("serie"), {0, 0, 50, 5}, QString());
    // The page header is handed a row as well. For the second page it must be the first row of the
    // new group; the last row printed before the break would head T2's page with T1.
    cabecalho.antesDeImprimir = [](Banda& b, const Linha& l) {
        b.setTexto(QStringLiteral("serie"), QStringLiteral("SÉRIE: ") + valorDoCampo(l, QStringLiteral("TURMA")).toString());
        return true;
    };
    Grupo& g = r.grupo(QStringLiteral("TURMA"), 5, 5);
    // Starts each class on a page of its own. The first class must not leave an empty page ahead
    // of it, hence two pages for two classes.
    g.novaPagina = true;
    g.rodape->total(QStringLiteral("conta"), {0, 0, 30, 5}, QStringLiteral("ALUNO"), Agregado::Contagem,
                    QStringLiteral("##0"));
    r.banda(TipoBanda::Detalhe, 5).campo(QStringLiteral("aluno"), {0, 0, 50, 5}, QStringLiteral("ALUNO"));
    // Rows 15 to 24 are ALUNO 16 to ALUNO 25; the class changes at row 20, which is why page 2
    // opens with ALUNO 21.
    r.setLinhas(titulos().mid(15, 10));  // five of T1, five of T2
    const Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 2);
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("serie")), QStringList{QStringLiteral("SÉRIE: T1")});
    EXPECT_EQ(textosDe(d.paginas[1], QStringLiteral("serie")), QStringList{QStringLiteral("SÉRIE: T2")});
    EXPECT_EQ(textosDe(d.paginas[1], QStringLiteral("aluno")).first(), QStringLiteral("ALUNO 21"));
    // The footer of T1 goes out before the page changes, so its count stays with its own students.
    // The next count starts again from zero: 5, not 10.
    EXPECT_EQ(textosDe(d.paginas[0], QStringLiteral("conta")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(textosDe(d.paginas[1], QStringLiteral("conta")), QStringList{QStringLiteral("5")});
}

// A paragraph wrapped once is not measured again; the lines must still be
// those of its own width and font, wherever else the same text appears.
TEST(MontagemDoRelatorio, OMesmoParagrafoQuebraPelaLarguraEPelaFonteDeCadaMemo)
{
    const QString paragrafo = QStringLiteral("Em nossos registros não consta o pagamento da mensalidade de seu filho, "
                                             "devidamente matriculado na 1ª série, turma A, referente aos meses abaixo.");
    struct Caso {
        const char* nome;
        double largura;
        Fonte fonte;
    };
    const Caso casos[] = {
        {"largo", 180, Fonte{Familia::Proporcional, 14}},
        {"estreito", 40, Fonte{Familia::Proporcional, 14}},
        {"negrito", 40, Fonte{Familia::Proporcional, 14, true}},
        {"pequeno", 40, fonte8},
    };
    // Lays out the paragraph alone in a new report, where no other memo can have influenced its
    // lines. The result is what the memos sharing a band must match. The single empty row makes
    // the band print once.
    auto linhasSozinho = [&](const Caso& c) {
        Relatorio r;
        Elemento& m = r.banda(TipoBanda::Detalhe, 10).memo(QStringLiteral("m"), {0, 0, c.largura, 10}, {paragrafo}, c.fonte);
        m.quebraLinhas = true;
        m.estica = true;
        r.setLinhas({{}});
        return textosDe(r.monta().paginas[0], QStringLiteral("m"));
    };
    // Every memo in one band, over three rows.
    Relatorio juntos;
    // The memos lie on top of one another at the same corner. That does no harm here, because the
    // lines are compared by element name and not by position.
    Banda& banda = juntos.banda(TipoBanda::Detalhe, 10);
    for (const Caso& c : casos) {
        Elemento& m = banda.memo(QString::fromLatin1(c.nome), {0, 0, c.largura, 10}, {paragrafo}, c.fonte);
        m.quebraLinhas = true;
        m.estica = true;
    }
    juntos.setLinhas({{}, {}, {}});
    const Documento d = juntos.monta();
    QStringList vistos;
    for (const Caso& c : casos) {
        const QStringList esperado = linhasSozinho(c);
        ASSERT_GT(esperado.size(), 0) << c.nome;
        // A break takes out only the blank it falls on, so joining the lines with one blank must
        // give back the whole paragraph, with no word lost or doubled.
        EXPECT_EQ(esperado.join(QLatin1Char(' ')), paragrafo) << c.nome;
        // The grown bands may fall on different pages, so the memo's lines are collected over the
        // whole document: its own lines, three times over.
        QStringList todas;
        for (const PaginaDoDocumento& p : d.paginas)
            todas << textosDe(p, QString::fromLatin1(c.nome));
        EXPECT_EQ(todas, esperado + esperado + esperado) << c.nome;
        vistos << esperado.join(QLatin1Char('|'));
    }
    vistos.removeDuplicates();
    // Shows that the cases do tell widths and fonts apart. If two of them broke alike, a layout
    // that mixed up their stored lines could pass the comparison above.
    EXPECT_EQ(vistos.size(), 4);  // each width and font breaks the paragraph its own way
}

// A memo whose box does not grow keeps the lines that fit and the job says
// which were left out.
TEST(MontagemDoRelatorio, MemoDeCaixaFixaDizAsLinhasQueFicaramDeFora)
{
    Relatorio r;
    QStringList linhas;
    for (int i = 1; i <= 6; ++i)
        linhas << QStringLiteral("LINHA %1").arg(i);
    // Six lines at 8 points need about 6 x 2.8 = 17 mm by the point size alone, and the box is 10
    // mm high, so some lines must stay out.
    r.banda(TipoBanda::Detalhe, 12).memo(QStringLiteral("parcelas"), {0, 0, 40, 10}, linhas, fonte8);
    r.setLinhas({{}});
    const Documento d = r.monta();
    const QStringList postas = textosDe(d.paginas[0], QStringLiteral("parcelas"));
    ASSERT_GT(postas.size(), 0);
    ASSERT_LT(postas.size(), 6);
    // The memo gets one note for all its missing lines, not one for each, and the page in it
    // counts from 1.
    ASSERT_EQ(d.naoColocados.size(), 1);
    EXPECT_EQ(d.naoColocados[0].pagina, 1);
    EXPECT_EQ(d.naoColocados[0].elemento, QStringLiteral("parcelas"));
    // The missing lines come joined by line feeds. Put after the printed ones they must make up
    // the original list, so nothing is lost, repeated or out of order.
    EXPECT_EQ(postas + d.naoColocados[0].cortado.split(QLatin1Char('\n')), linhas);
}

// A band its memo made taller than a page goes on over the next pages below
// their page header; nothing passes a page's foot and the next band starts
// after it.
TEST(MontagemDoRelatorio, BandaEsticadaAlemDaPaginaContinuaNasSeguintes)
{
    Relatorio r;
    r.setPapel(QPageSize::A5);
    r.setMargens({10, 10, 10, 10});
    r.banda(TipoBanda::CabecalhoPagina, 12).texto(QStringLiteral("cabecalho"), {0, 0, 100, 5}, QStringLiteral("TOPO"));
    r.banda(TipoBanda::RodapePagina, 8).texto(QStringLiteral("rodape"), {0, 0, 100, 5}, QStringLiteral("PÉ"));
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 30);
    detalhe.campo(QStringLiteral("aluno"), {0, 0, 60, 5}, QStringLiteral("ALUNO"));
    // The memo starts empty and the helper on the next line supplies its lines: the row's N says
    // how many, from PARCELA 1 to PARCELA N, as the expected list shows.
    detalhe.memo(QStringLiteral("parcelas"), {0, 6, 60, 20}, {}, fonte8).estica = true;
    listaAsParcelasDaLinha(detalhe);
    r.setLinhas({{{QStringLiteral("ALUNO"), QStringLiteral("ANA")}, {QStringLiteral("N"), 130}},
                 {{QStringLiteral("ALUNO"), QStringLiteral("BIA")}, {QStringLiteral("N"), 2}}});
    const Documento d = r.monta();
    // The lowest point a line may reach: an A5 page is 210 mm high, less the 10 mm margin and the
    // 8 mm footer, so 192 mm.
    const double pe = r.papel().height() - 10 - 8;
    QStringList parcelas;
    // Stays at -1 if BIA is never printed, which the comparison with the last page below would
    // then catch.
    int paginaDaBia = -1;
    for (int p = 0; p < d.paginas.size(); ++p) {
        const QList<Item> linhas = d.paginas[p].doElemento(QStringLiteral("parcelas"));
        for (const Item& i : linhas) {
            EXPECT_LE(i.area.bottom(), pe + 0.001) << i.texto.toStdString();
            // The upper bound: the 10 mm margin plus the 12 mm page header. Lines carried over
            // must start below the header of the new page, which is printed there too.
            EXPECT_GE(i.area.top(), 10 + 12 - 0.001) << i.texto.toStdString();
            parcelas << i.texto;
        }
        EXPECT_EQ(textosDe(d.paginas[p], QStringLiteral("cabecalho")), QStringList{QStringLiteral("TOPO")});
        if (textosDe(d.paginas[p], QStringLiteral("aluno")).contains(QStringLiteral("BIA")))
            paginaDaBia = p;
    }
    QStringList esperadas;
    for (int i = 1; i <= 130; ++i)
        esperadas << QStringLiteral("PARCELA %1").arg(i);
    esperadas << QStringLiteral("PARCELA 1") << QStringLiteral("PARCELA 2");
    EXPECT_EQ(parcelas, esperadas);
    // Between 22 and 192 mm a page has 170 mm. ANA's 130 lines take some 366 mm by their point
    // size of 2.8 mm alone, more than two pages hold.
    ASSERT_GE(d.paginas.size(), 3);
    EXPECT_EQ(paginaDaBia, d.paginas.size() - 1);
    // Lines carried on to another page are printed, so they must not be reported as left out.
    EXPECT_TRUE(d.naoColocados.isEmpty());
}

// A text fitted to its box: as it was when it fits, drawn smaller when it
// does not, cut at the box's edge and said when it does not fit even at 6
// points. A text that is not fitted, in a box as wide as it, prints as it
// stands, and the job says when it runs off the paper.
TEST(MontagemDoRelatorio, TextoAjustadoAoQuadroEncolheEDizOQueCortou)
{
    const QString curto = QStringLiteral("MARIA");
    const QString medio = QStringLiteral("JOÃO CARLOS DE ASSUNÇÃO VIEIRA BARBOSA");  // 40
    const QString longo = QStringLiteral("ANTÔNIO ").repeated(25);                    // 200
    // corpoMinimo and corpoMaximo bracket the size the text may print at. Equal values demand one
    // exact size: 8 for a text left alone, 6 for one shrunk as far as allowed.
    struct Caso {
        const char* nome;
        QString texto;
        double x;
        bool ajusta;
        double corpoMinimo, corpoMaximo;
        bool cortado;
    };
    // The last two cases are not fitted. The sheet is 215.9 mm wide, so at 190 at most 25.9 mm
    // remains and the name runs off the paper; at 110 there is room for all of it.
    const Caso casos[] = {
        {"curto", curto, 2, true, 8, 8, false},
        {"medio", medio, 2, true, 6, 7.9, false},
        {"longo", longo, 2, true, 6, 6, true},
        {"naBorda", medio, 190, false, 8, 8, true},
        {"noPapel", medio, 110, false, 8, 8, false},
    };
    for (const Caso& c : casos) {
        Relatorio r;
        r.setPapel(QPageSize::Letter);
        // A text that is not fitted has a box as wide as it needs (a narrower
        // box cuts it: TextoSoltoMaisLargoQueACaixaECortadoNaBordaEDito).
        const double largura = c.ajusta ? 62 : 100;
        Elemento& e = r.banda(TipoBanda::Detalhe, 5).texto(QStringLiteral("t"), {c.x, 0, largura, 4}, c.texto, fonte8);
        e.ajusta = c.ajusta;
        r.setLinhas({{}});
        const Documento d = r.monta();
        const QList<Item> itens = d.paginas[0].doElemento(QStringLiteral("t"));
        ASSERT_EQ(itens.size(), 1) << c.nome;
        const Item& i = itens[0];
        EXPECT_GE(i.fonte.pontos, c.corpoMinimo) << c.nome;
        EXPECT_LE(i.fonte.pontos, c.corpoMaximo) << c.nome;
        ASSERT_EQ(d.naoColocados.size(), c.cortado ? 1 : 0) << c.nome;
        if (c.ajusta) {
            EXPECT_LE(larguraEmMm(i.texto, i.fonte), 62.01) << c.nome;
            // What was printed plus what was cut must be the whole text. longo ends in a blank,
            // which fitting drops, so the comparison is made with the trimmed text.
            const QString resto = c.cortado ? d.naoColocados[0].cortado : QString();
            EXPECT_EQ(i.texto + resto, c.texto.trimmed()) << c.nome;
        } else {
            // Running off the paper adds a note but does not shorten the item: the text stays
            // whole, unlike that of a fitted one.
            EXPECT_EQ(i.texto, c.texto) << c.nome;
        }
    }
}

// A wrapped memo fitted to its box: as a wrapped memo when its lines fit,
// drawn smaller until its lines fit the box's height, and past 6 points the
// lines that fit are drawn and the rest said.
TEST(MontagemDoRelatorio, MemoQuebradoEAjustadoEncolheAteCaberNaCaixa)
{
    const QString curto = QStringLiteral("COLÉGIO MORVALINE");
    // Four repeats make 152 characters, cut to 150: too many lines for the 12 mm box at 8 points,
    // but few enough to fit at some size from 6 points up.
    const QString longo = QStringLiteral("FUNDAÇÃO EDUCACIONAL SÃO JOÃO BATISTA ").repeated(4).left(150);
    const QString enorme = QStringLiteral("ANTÔNIO ").repeated(100);
    struct Caso {
        const char* nome;
        QString texto;
        double corpoMinimo, corpoMaximo;
        bool cortado;
    };
    const Caso casos[] = {
        {"curto", curto, 8, 8, false},
        {"longo", longo, 6, 7.9, false},
        {"enorme", enorme, 6, 6, true},
    };
    for (const Caso& c : casos) {
        Relatorio r;
        r.setPapel(QPageSize::Letter);
        Elemento& e = r.banda(TipoBanda::Detalhe, 14).memo(QStringLiteral("m"), {2, 0, 62, 12}, {c.texto}, fonte8);
        // With both flags set the text is broken again at each size tried, since smaller letters
        // put more words on a line. estica stays unset, so the box keeps its 12 mm.
        e.quebraLinhas = true;
        e.ajusta = true;
        r.setLinhas({{}});
        const Documento d = r.monta();
        const QList<Item> itens = d.paginas[0].doElemento(QStringLiteral("m"));
        ASSERT_FALSE(itens.isEmpty()) << c.nome;
        QStringList linhas;
        for (const Item& i : itens) {
            EXPECT_GE(i.fonte.pontos, c.corpoMinimo) << c.nome;
            EXPECT_LE(i.fonte.pontos, c.corpoMaximo) << c.nome;
            EXPECT_LE(larguraEmMm(i.texto, i.fonte), 62.01) << c.nome;
            // Measured from the top of the first line, because the item areas are page positions
            // and the box itself is not in the result.
            EXPECT_LE(i.area.bottom(), itens[0].area.top() + 12.01) << c.nome;  // within the box
            linhas << i.texto;
        }
        ASSERT_EQ(d.naoColocados.size(), c.cortado ? 1 : 0) << c.nome;
        if (c.cortado)
            linhas << d.naoColocados[0].cortado.split(QLatin1Char('\n'));
        // Breaks swallow a blank, and the cut lines arrive separated by line feeds, so both sides
        // are reduced to single blanks before comparing the words.
        EXPECT_EQ(linhas.join(QLatin1Char(' ')).simplified(), c.texto.simplified()) << c.nome;
    }
    // Unfitted, the long text loses its last lines.
    Relatorio r;
    r.setPapel(QPageSize::Letter);
    r.banda(TipoBanda::Detalhe, 14).memo(QStringLiteral("m"), {2, 0, 62, 12}, {longo}, fonte8).quebraLinhas = true;
    r.setLinhas({{}});
    // The same text, box and font without ajusta leave lines out, so it was the shrinking that
    // made "longo" fit above.
    EXPECT_EQ(r.monta().naoColocados.size(), 1);
}

// A text neither fitted to its box nor wrapped (a caption, a field, a total,
// a line of a memo that does not wrap) that is wider than its box is cut at
// the box's edge, drawn within it, and noted with what was left out: it
// never runs over the column beside it. One that fits prints as it stands.
TEST(MontagemDoRelatorio, TextoSoltoMaisLargoQueACaixaECortadoNaBordaEDito)
{
    const QString nomeLongo = QStringLiteral("MARIA DA CONCEIÇÃO JOSÉ ANTÔNIO GONÇALVES DE ASSUN");  // 50
    struct Caso {
        const char* nome;
        TipoElemento tipo;
        Alinhamento alinhamento;
        double largura;
        bool cortado;
        // A case may bring its own text; when this is empty the loop uses nomeLongo, which is how
        // the tab case differs from the others.
        QString texto = {};  // the name when empty
    };
    const Caso casos[] = {
        {"texto que cabe", TipoElemento::Texto, Alinhamento::Esquerda, 120, false},
        // Three letters at the widest would fit; the tab reaches its stop past the box.
        {"texto com tabulação", TipoElemento::Texto, Alinhamento::Esquerda, 12, true, QStringLiteral("A\tB")},
        {"texto", TipoElemento::Texto, Alinhamento::Esquerda, 40, true},
        {"campo", TipoElemento::Campo, Alinhamento::Esquerda, 40, true},
        {"campo à direita", TipoElemento::Campo, Alinhamento::Direita, 40, true},
        {"campo ao centro", TipoElemento::Campo, Alinhamento::Centro, 40, true},
        {"linha de memo", TipoElemento::Memo, Alinhamento::Esquerda, 40, true},
    };
    for (const Caso& c : casos) {
        const QString nome = c.texto.isEmpty() ? nomeLongo : c.texto;
        Relatorio r;
        r.setPapel(QPageSize::A4);
        Banda& b = r.banda(TipoBanda::Detalhe, 6);
        // The box starts at 50 mm and the neighbour starts exactly where it ends, so any text
        // passing the edge would print over "Ser/Tur".
        const QRectF caixa(50, 0, c.largura, 5);
        if (c.tipo == TipoElemento::Texto)
            b.texto(QStringLiteral("t"), caixa, nome, fonte8, c.alinhamento);
        else if (c.tipo == TipoElemento::Campo)
            b.campo(QStringLiteral("t"), caixa, QStringLiteral("NOME"), {}, fonte8, c.alinhamento);
        else
            b.memo(QStringLiteral("t"), caixa, {nome}, fonte8);
        b.texto(QStringLiteral("vizinho"), {50 + c.largura, 0, 20, 5}, QStringLiteral("Ser/Tur"), fonte8);
        // Only the field cases read NOME; a caption and a memo carry the text themselves. Giving
        // the row to all of them keeps one path for every case.
        r.setLinhas({{{QStringLiteral("NOME"), nome}}});
        const Documento d = r.monta();
        const QList<Item> itens = d.paginas[0].doElemento(QStringLiteral("t"));
        ASSERT_EQ(itens.size(), 1) << c.nome;
        const Item& i = itens[0];
        // Without ajusta the size must not change: such a text is cut, not shrunk.
        EXPECT_EQ(i.fonte.pontos, 8) << c.nome;
        EXPECT_LE(larguraEmMm(i.texto, i.fonte), c.largura + 0.01) << c.nome;
        ASSERT_EQ(d.naoColocados.size(), c.cortado ? 1 : 0) << c.nome;
        if (!c.cortado) {
            EXPECT_EQ(i.texto, nome) << c.nome;
            continue;
        }
        EXPECT_TRUE(i.noQuadro) << c.nome;  // the painter keeps it within the box
        EXPECT_EQ(d.naoColocados[0].elemento, QStringLiteral("t")) << c.nome;
        EXPECT_EQ(d.naoColocados[0].texto, nome) << c.nome;
        EXPECT_FALSE(d.naoColocados[0].cortado.isEmpty()) << c.nome;
        // The cut falls between two letters and drops nothing: the two pieces put together are the
        // text. The note also holds the full text, so a reader sees what it should have said.
        EXPECT_EQ(i.texto + d.naoColocados[0].cortado, nome) << c.nome;
        // One letter more would not have fitted.
        EXPECT_GT(larguraEmMm(nome.left(i.texto.size() + 1), i.fonte), c.largura) << c.nome;
    }
}

// A text every page prints alike (the school's name, a label, the same
// value row after row) is shaped once for the whole report, whether it is
// fitted to its box, shrunk, cut, wrapped or left as it stands: a long job
// measures its texts, not its pages.
TEST(MontagemDoRelatorio, OMesmoTextoEmCadaPaginaEMedidoUmaVez)
{
    const QString escola = QStringLiteral("COLÉGIO MORVALINE DE EDUCAÇÃO INFANTIL E ENSINO FUNDAMENTAL");
    const QString medio = QStringLiteral("JOÃO CARLOS DE ASSUNÇÃO VIEIRA BARBOSA");
    const QString longo = QStringLiteral("ANTÔNIO ").repeated(25);
    // Each case puts one element named "t" in the band it is given. The texts are captured by
    // reference and outlive the calls, as both belong to this test.
    struct Caso {
        const char* nome;
        std::function<void(Banda&)> monta;
    };
    const Caso casos[] = {
        {"texto ajustado que cabe",
         [&](Banda& b) { b.texto(QStringLiteral("t"), {0, 0, 150, 6}, escola, fonte8).ajusta = true; }},
        {"texto ajustado que encolhe",
         [&](Banda& b) { b.texto(QStringLiteral("t"), {0, 0, 62, 6}, medio, fonte8).ajusta = true; }},
        {"texto ajustado cortado a 6 pontos",
         [&](Banda& b) { b.texto(QStringLiteral("t"), {0, 0, 62, 6}, longo, fonte8).ajusta = true; }},
        {"campo ajustado",
         [&](Banda& b) { b.campo(QStringLiteral("t"), {0, 0, 62, 6}, QStringLiteral("NOME"), {}, fonte8).ajusta = true; }},
        {"campo em linhas ajustado",
         [&](Banda& b) {
             Elemento& e = b.campoEmLinhas(QStringLiteral("t"), {0, 0, 62, 5}, QStringLiteral("NOME"), fonte8);
             // With growing off and fitting on, the wrapped field has to shrink into its 5 mm box,
             // so several sizes may be measured before one fits; those trials must not be repeated
             // on later pages either.
             e.estica = false;
             e.ajusta = true;
         }},
        {"memo quebrado que estica",
         [&](Banda& b) { b.campoEmLinhas(QStringLiteral("t"), {0, 0, 40, 5}, QStringLiteral("NOME"), fonte8); }},
        {"texto solto cortado na borda",
         [&](Banda& b) { b.texto(QStringLiteral("t"), {0, 0, 30, 6}, escola, fonte8); }},
    };
    for (const Caso& c : casos) {
        // Lays out a new report of the given number of pages and returns how many texts that
        // measured. The rows are all alike, so additional pages bring no new text.
        auto medidasDe = [&](int paginas) {
            Relatorio r;
            r.setPapel(QPageSize::A4);
            // Two bands of 270 mm cannot share a 297 mm page, so each row makes one page, which
            // the size check below confirms.
            c.monta(r.banda(TipoBanda::Detalhe, 270));
            r.setLinhas(Linhas(paginas, Linha{{QStringLiteral("NOME"), medio}}));
            // The counter goes on running from one report to the next, so only the difference
            // around monta() belongs to this report.
            const quint64 antes = textosMedidos();
            const Documento d = r.monta();
            EXPECT_EQ(d.paginas.size(), paginas) << c.nome;
            return textosMedidos() - antes;
        };
        const quint64 umaPagina = medidasDe(1);
        // Guards the next check: a counter that stood still would give 0 for both reports and they
        // would agree.
        EXPECT_GT(umaPagina, 0u) << c.nome;
        // Equality works both ways. Measuring again on later pages makes the count too high, and
        // reusing measures of the one-page report would make it too low.
        EXPECT_EQ(medidasDe(30), umaPagina) << c.nome;
    }
}

// A caption prints on every page as the first page fitted it, and as a
// report of that page alone would: cut and noted on each page it is cut
// on, with that page's number; fitted smaller; and fitted anew on the pages
// where the band changes its text, font or box before printing.
TEST(MontagemDoRelatorio, CadaLegendaEmCadaPaginaComoNumRelatorioSoDela)
{
    const QString curta = QStringLiteral("Ano Letivo");
    const QString longa = QStringLiteral("FORMA DE PAGAMENTO: BOLETO BANCÁRIO OU CARNÊ");
    // The caption each row prints: its text, size and box's width.
    struct Pagina {
        QString texto;
        double pontos, largura;
    };
    // The order matters: the same caption twice, then another text, then back to the first, then a
    // larger size, a wider box, and the short one again. A fit kept from an earlier page under the
    // wrong text, size or width shows up on one of these steps.
    const QList<Pagina> paginas{{longa, 8, 40}, {longa, 8, 40}, {curta, 8, 40}, {longa, 8, 40},
                                {longa, 10, 40}, {longa, 10, 80}, {curta, 8, 40}};
    for (bool ajusta : {false, true}) {
        // Builds the report for a list of pages. It is called with the full list and then with
        // single pages, so both sides of the comparison come from the same code.
        auto monta = [&](const QList<Pagina>& estas) {
            Relatorio r;
            r.setPapel(QPageSize::A4);
            Banda& b = r.banda(TipoBanda::Detalhe, 270);
            b.texto(QStringLiteral("t"), {20, 0, 40, 5}, longa, fonte8).ajusta = ajusta;
            // N is the row's place in estas, counted from 0, so a one-page report reads its only
            // entry. The list is captured by reference, which holds because monta() runs before
            // this lambda returns.
            b.antesDeImprimir = [&estas](Banda& banda, const Linha& l) {
                const Pagina& p = estas.at(valorDoCampo(l, QStringLiteral("N")).toInt());
                Elemento* e = banda.elemento(QStringLiteral("t"));
                // Text, size and width are all written for every row, so a page does not depend on
                // what the page before left in the element.
                e->texto = p.texto;
                e->fonte.pontos = p.pontos;
                e->area.setWidth(p.largura);
                return true;
            };
            Linhas linhas;
            for (int n = 0; n < estas.size(); ++n)
                linhas.append({{QStringLiteral("N"), n}});
            r.setLinhas(linhas);
            return r.monta();
        };
        const Documento d = monta(paginas);
        ASSERT_EQ(d.paginas.size(), paginas.size());
        // Walks through the notes of the long report, which stand in page order, while the loop
        // takes the pages one by one.
        qsizetype notas = 0;
        for (int n = 0; n < paginas.size(); ++n) {
            const std::string onde = (ajusta ? "ajustada, página " : "solta, página ") + std::to_string(n + 1);
            // The same page as a report of its own: nothing fitted earlier can reach it, so its
            // item and its notes are the reference for page n + 1.
            const Documento so = monta({paginas[n]});
            const Item& i = d.paginas[n].doElemento(QStringLiteral("t")).at(0);
            const Item& esperado = so.paginas[0].doElemento(QStringLiteral("t")).at(0);
            EXPECT_EQ(i.texto, esperado.texto) << onde;
            EXPECT_EQ(i.fonte.pontos, esperado.fonte.pontos) << onde;
            EXPECT_EQ(i.noQuadro, esperado.noQuadro) << onde;
            EXPECT_EQ(i.area.width(), paginas[n].largura) << onde;
            // No margins were set, so this is the default 10 mm top margin: the band, and the
            // caption with it, starts each page.
            EXPECT_NEAR(i.area.top(), 10, 0.01) << onde;
            for (const NaoColocado& c : so.naoColocados) {
                ASSERT_LT(notas, d.naoColocados.size()) << onde;
                // The lone report would say page 1; here the note must carry the number of the
                // page it stands on, even when the fit itself was worked out on an earlier page.
                EXPECT_EQ(d.naoColocados[notas].pagina, n + 1) << onde;
                EXPECT_EQ(d.naoColocados[notas].texto, c.texto) << onde;
                EXPECT_EQ(d.naoColocados[notas].cortado, c.cortado) << onde;
                ++notas;
            }
        }
        // All notes must have been matched. One left over would mean a page reported a cut that it
        // does not have when printed alone.
        EXPECT_EQ(notas, d.naoColocados.size());
        // The long caption at 8 points does not fit 40 mm: cut, or smaller.
        EXPECT_TRUE(ajusta || d.naoColocados.size() >= 4);
    }
}
