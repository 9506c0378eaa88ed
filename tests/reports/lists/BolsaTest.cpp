/*
 * Checks the grant form and the collection letter against one family with four students. The
 * fixture stores the classes, the family and the students; the tests read them back through alunos
 * and compare the text of pagina, the pages of the graphic report or the captured lines of a print
 * job. Expected texts are found by line index and include their spacing, so a line added to a
 * layout shifts those after it.
 */
#include "BancoDeListas.h"
#include "reports/lists/Bolsa.h"

using namespace bolsa;

namespace {

class Bolsa : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe("1S", "1a SERIE", 1, 500);
        classe("P1", "PRE 1", 0, 300);
        familia("00010", {{"RESNOMPAI", "JOAO"}, {"RESNOMMAE", "MARIA"}, {"RESNOMTER", "AVO"}, {"RESRG", "9.999"},
                          {"RESTELRECA", "5555"}, {"RESDESEND", "RUA A"}, {"RESDESBAI", "CENTRO"}, {"RESNUMCEP", "01000"}});
        // The four students cover half discount, full discount, no discount stored and
        // transferred. ANA is the one with ALUMAERES T, and her form names RESNOMTER rather than
        // the father or the mother.
        aluno("00001", "ANA", "00010", "1S", "A", {{"ALUTIPMAT", "N"}, {"ALUPERDES", 50}, {"ALUMAERES", "T"}});
        aluno("00002", "BIA", "00010", "1S", "A", {{"ALUTIPMAT", "N"}, {"ALUPERDES", 100}, {"ALUMAERES", "P"}});
        aluno("00003", "CAIO", "00010", "1S", "B", {{"ALUTIPMAT", "N"}, {"ALUMAERES", "P"}});
        aluno("00004", "DUDA", "00010", "1S", "B", {{"ALUTIPMAT", "T"}, {"HISTIPMAT", "T"}});
    }
    QStringList declaracao(const QString& rgm)
    {
        // The RGM has to be one that alunos returns: for the transferred 00004 the list is empty
        // and first() would have no row.
        const auto a = alunos("01", "2026", rgm);
        return pagina(a->first(), "2026").value("DECLARACAO").toString().split('\n');
    }
};

}  // namespace

TEST_F(Bolsa, ValoresAnuaisDosNiveis)
{
    const auto niveis = linhasDosNiveis("01");
    ASSERT_TRUE(niveis);
    const QStringList& n = *niveis;
    // PRE 1 costs 300 a month, and 12 x 300 = 3.600,00.
    EXPECT_EQ(n[0], QStringLiteral("Educação Infantil       ...................R$3.600,00"));
    // A level without an amount ends at R$ instead of showing 0,00.
    EXPECT_EQ(n[1], QStringLiteral("Ensino Fundamental 1.................R$"));
}

TEST_F(Bolsa, DeclaracaoPeloResponsavel)
{
    const QStringList d = declaracao("00001");
    EXPECT_EQ(d[0], QStringLiteral("Sr (a) AVO  RG: 9.999"));
    EXPECT_EQ(d[1], QStringLiteral(" Responsável  pelo (a) aluno (a)  ANA  matriculado (a) na 1a SERIE"));
    EXPECT_EQ(d[2], QStringLiteral(" do Ensino Fundamental  em 2026 por intermedio deste, esta recebendo uma bolsa de estudos ou abatimento"));
    EXPECT_EQ(d[3], QStringLiteral(" nas mensalidades para  o  ano de 2026 com  percentual  de  50 % (ficando  o  valor  total   da   mensalidade"));
    // Eleven fees of 500 at half price come to 2.750,00 (11 x 250), while the table of levels
    // shows twelve fees.
    EXPECT_TRUE(d[4].startsWith(QStringLiteral(" em 2.750,00) sobre")));
    EXPECT_EQ(d[10], QStringLiteral(" Endereço: RUA A - CENTRO - 01000"));
    // The family has just RESTELRECA stored, so the other two numbers print as underscores.
    EXPECT_EQ(d[11], QStringLiteral(" Telefones: residencial __________________ Comercial: 5555 Celular: __________________"));
    EXPECT_EQ(d.size(), 14);
}

TEST_F(Bolsa, PlanoIntegralESemPercentual)
{
    const auto a = alunos("01", "2026", std::nullopt);
    ASSERT_EQ(a->size(), 3);  // the transferred student never prints
    const Linha integral = pagina(alunos("01", "2026", QStringLiteral("00002"))->first(), "2026");
    EXPECT_EQ(integral.value("PLANO").toString(), "01");
    // A full discount is a known amount and prints 0,00. CAIO, below, has no percentage stored, so
    // both his percentage and his amount stay as underscores.
    EXPECT_TRUE(integral.value("DECLARACAO").toString().contains(" em 0,00) sobre"));
    const QStringList d = declaracao("00003");
    EXPECT_TRUE(d[3].contains("percentual  de  ______ %"));
    EXPECT_TRUE(d[4].startsWith(" em ______)"));
    EXPECT_TRUE(alunos("01", "2026", QStringLiteral("00004"))->isEmpty());
    // The fixture has no class N1: the phrase depends on the series code alone.
    EXPECT_EQ(fraseDoNivel("N1"), QStringLiteral(" da Educação Infantil "));

    relatorio::Relatorio r;
    monta(r, *a, *linhasDosNiveis("01"), "2026", contextoDaSessao());
    const auto doc = r.monta();
    // There is one page per student in the order of the list, so index 1 is BIA with plan 01.
    ASSERT_EQ(doc.paginas.size(), 3);
    EXPECT_EQ(doc.paginas[1].doElemento("plano").first().texto, "01");
    EXPECT_EQ(doc.paginas[0].doElemento("declaracao").first().texto, "Sr (a) AVO  RG: 9.999");
}

// A discount stored above 100 by an older version leaves the year's amount
// blank on the grant form: the family is never told the year costs less
// than nothing.
TEST_F(Bolsa, DescontoAcimaDeCemNaoDaValorNegativo)
{
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 100.01 WHERE ALUNUMMAT = '00001'"));
    const QStringList d = declaracao("00001");
    EXPECT_TRUE(d[3].contains("percentual  de  100,01 %")) << d[3].toStdString();
    // Applied as stored, 100,01 % would turn a fee of 500 into -0,05. The percentage itself still
    // prints.
    EXPECT_TRUE(d[4].startsWith(" em ______)")) << d[4].toStdString();
}

#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

TEST_F(Bolsa, CartaDeCobrancaComMesesEmAtraso)
{
    titulo("00001", "P", "02", 100, QDate(2026, 2, 10));
    titulo("00001", "P", "03", 100, QDate(2026, 3, 10));
    titulo("00001", "P", "04", 100, QDate(2026, 4, 10), QDate(2026, 4, 1));  // paid
    titulo("00001", "M", "99", 100, QDate(2026, 1, 10));
    titulo("00002", "P", "07", 100, QDate(2026, 7, 10));  // not yet due: no letter
    titulo("00003", "P", "02", 100, QDate(2026, 2, 10));
    const auto titulos = titulosEmAberto("01", "2026", TiposDaCarta::Geral);
    ASSERT_TRUE(titulos);
    const QDate hoje(2026, 5, 20);
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeCartas(t, *alunos("01", "2026", std::nullopt), *titulos, "2026", "01 - COLEGIO MODELO", QDate(2026, 5, 20),
                  QDate(2026, 5, 30), hoje);
    t.fecha();
    // ANA and CAIO have overdue titles, and their two letters share one page.
    ASSERT_EQ(captura.ultimo().paginas(), 1);
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(p[1], QStringLiteral("            01 - COLEGIO MODELO"));
    EXPECT_EQ(p[3], QString(46, ' ') + "Sao Paulo, 20 de Maio de 2026");
    EXPECT_EQ(p[13], QStringLiteral(" de seu(sua) filho(a) ANA - RGM: 00001"));
    EXPECT_EQ(p[14], QStringLiteral(" , devidamente matriculado(a) na 1a SERIE, turma A do Ensino Fundamental de"));
    // January was inserted last and still comes first; April is missing because it was paid.
    EXPECT_EQ(p[17], QStringLiteral(" - Janeiro (Matric.),Fevereiro (Mens.),Marco (Mens.)"));
    EXPECT_EQ(p[20], QStringLiteral(" 30/05/2026. Apos essa data o colegio tomara as providencias cabiveis."));
    EXPECT_EQ(p[30], QStringLiteral(" ") + QString(78, '='));
    // A letter takes 31 rows, the last being the rule at index 30, so the line that names ANA at
    // 13 names CAIO at 13 + 31 = 44.
    EXPECT_EQ(p[44], QStringLiteral(" de seu(sua) filho(a) CAIO - RGM: 00003"));
}

TEST_F(Bolsa, MesesDoTipoDesconhecidoRepetemORotulo)
{
    // The order of the rows matters: X comes first and prints its month with no label, while E,
    // right after F, prints the same label as F. By 1 December all three are overdue.
    const Linhas t{{{"CARTIPPAG", "X"}, {"CARDATVEN", QDate(2026, 1, 5)}},
                   {{"CARTIPPAG", "F"}, {"CARDATVEN", QDate(2026, 2, 5)}},
                   {{"CARTIPPAG", "E"}, {"CARDATVEN", QDate(2026, 3, 5)}}};
    EXPECT_EQ(mesesEmAtraso(t, QDate(2026, 12, 1)),
              QStringLiteral("Janeiro ,Fevereiro (Matr. Parc.),Março (Matr. Parc.)"));
}
