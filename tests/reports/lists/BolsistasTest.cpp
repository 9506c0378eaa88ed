/*
 * Checks the list of scholarship students in its graphic and printed forms, and the separate list
 * by enrolment type. The fixture gives each student a different source for the discount or the
 * fee: the student row, the enrolment or a plan. The tests fetch rows once, then feed them to the
 * report or to a print job whose captured lines are compared by index.
 */
#include "BancoDeListas.h"
#include "reports/lists/Bolsistas.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

using namespace bolsistas;

namespace {

class Bolsistas : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe("1S", "1a SERIE", 1, 500);
        classe("2S", "2a SERIE", 2, 600);
        // ANA is the only D and EDU the only N. BIA's HISVALOR of 450 is the 500 of her class less
        // 10 %. EDU has no discount, so he stays off the percentage list.
        aluno("00001", "ANA", "00010", "1S", "A", {{"ALUPERDES", 10}, {"HISTIPMAT", "D"}});
        aluno("00002", "BIA", "00010", "1S", "A", {{"ALUPERDES", 10}, {"HISVALOR", 450}, {"HISTIPMAT", "B"}});
        aluno("00003", "CAIO", "00011", "2S", "A", {{"ALUPERDES", 50}, {"HISTIPMAT", "B"}});
        aluno("00004", "DUDA", "00012", "2S", "A", {{"ALUPERDES", 50}, {"HISTIPMAT", "B"}});
        aluno("00005", "EDU", "00013", "2S", "A", {{"HISTIPMAT", "N"}});
        aluno("00006", "FABI", "00014", "2S", "B", {{"ALUPERDES", 100}, {"HISTIPMAT", "B"}});
        // A plan at 0 % takes DUDA out; FABI's plan gives her 100 % at 300,00.
        insere("XOVDPLAN", {{"PLANNUMUNI", "01"}, {"PLANANOLET", "2026"}, {"PLANNUMMAT", "00004"}, {"PLANNUMPAR", "01"},
                            {"PLANPERDES", 0}});
        insere("XOVDPLAN", {{"PLANNUMUNI", "01"}, {"PLANANOLET", "2026"}, {"PLANNUMMAT", "00006"}, {"PLANNUMPAR", "01"},
                            {"PLANPERDES", 100}, {"PLANVALCAR", 300}});
    }
};

// The summary rows keep their text in NOME too, so percentages and total come out after the
// students.
QStringList nomes(const Linhas& l)
{
    QStringList s;
    for (const Linha& x : l)
        s << x.value("NOME").toString();
    return s;
}

}  // namespace

TEST_F(Bolsistas, ListaPorPercentualComResumo)
{
    const auto l = listaDeBolsistas({"01", "2026", "", "", ""});
    ASSERT_TRUE(l);
    // The percentages sort as text, which puts 100,00 before 50,00. The total adds 500 for ANA,
    // 450 for BIA, 600 for CAIO and 300 for FABI: ANA and CAIO count at the full class fee,
    // without their discount.
    EXPECT_EQ(nomes(*l), (QStringList{"ANA", "BIA", "CAIO", "FABI", "Porcentagem: 10,00%  - Quantidade:2",
                                      "Porcentagem: 100,00%  - Quantidade:1", "Porcentagem: 50,00%  - Quantidade:1",
                                      "Total Geral: 1.850,00"}));
    // BIA's enrolment value wins over the class fee of 500, and on the next line FABI's plan value
    // wins over 600.
    EXPECT_DOUBLE_EQ(l->at(1).value("VALOR").toDouble(), 450);
    EXPECT_DOUBLE_EQ(l->at(3).value("VALOR").toDouble(), 300);
    const auto soD = listaDeBolsistas({"01", "2026", "", "", "D"});
    EXPECT_EQ(nomes(*soD).first(), "ANA");
    EXPECT_EQ(soD->size(), 3);  // ANA, her percentage and the total
}

TEST_F(Bolsistas, RelatorioGraficoEMatricial)
{
    const auto l = listaDeBolsistas({"01", "2026", "", "", ""});
    relatorio::Relatorio r;
    montaListaDeBolsistas(r, *l, "2026", contextoDaSessao());
    const auto doc = r.monta();
    ASSERT_EQ(doc.paginas.size(), 1);
    EXPECT_EQ(doc.paginas[0].doElemento("nivel").first().texto, "E.F.");
    EXPECT_EQ(doc.paginas[0].doElemento("desconto").first().texto, "10,00");
    EXPECT_EQ(doc.paginas[0].doElemento("cab0").size(), 4);  // 1S A, 2S A, 2S B and the summary
    EXPECT_EQ(doc.paginas[0].doElemento("ano").first().texto, "Ano: 2026");

    // The header names the series and class the boxes hold.
    const struct {
        // The same unfiltered rows go into every case, so the heading can come only from the
        // series and class passed in. An empty box leaves its part out.
        QString serie, turma, linha;
    } caixas[] = {{"2S", "", "Ano: 2026 Série:2S"}, {"", "B", "Ano: 2026  Turma: B"}, {"2S", "B", "Ano: 2026 Série:2S  Turma: B"}};
    for (const auto& c : caixas) {
        relatorio::Relatorio daTurma;
        montaListaDeBolsistas(daTurma, *l, "2026", contextoDaSessao(), c.serie, c.turma);
        EXPECT_EQ(daTurma.monta().paginas[0].doElemento("ano").first().texto, c.linha);
    }

    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeListaDeBolsistas(t, *l, "2026", "01 - COLEGIO MODELO", QDate(2026, 3, 5));
    // The job is closed before its captured lines are read.
    t.fecha();
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(p[1], " ANO LETIVO:2026             01 - COLEGIO MODELO                     PAG.1");
    EXPECT_EQ(p[3], "              RELACAO DE BOLSISTA           DATA DE EMISSAO 05/03/2026");
    EXPECT_EQ(p[7], "00001 1S     A      ANA                                    10,00         500,00");
    // ANA is at index 7 and four students are listed, so the first percentage falls at 7 + 4 = 11.
    EXPECT_EQ(p[11], "                    Porcentagem: 10,00%  - Quantidade:2");
}

TEST_F(Bolsistas, PorTipoSoOsMarcados)
{
    const auto alunos = alunosPorTipo("01", "2026", "", "");
    ASSERT_TRUE(alunos);
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // The types to print are chosen here, not in the query: with B alone, ANA (D) and EDU (N) are
    // skipped and BIA opens the list.
    imprimeBolsistasPorTipo(t, *alunos, {"B"}, "2026", "COLEGIO MODELO", QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    t.fecha();
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    // The columns after the type are class fee, percentage and net amount: 500,00 less 10 % is
    // 450,00.
    EXPECT_EQ(p[8], "00002 1S    A   BIA                           B     500,00    10        450,00");
    EXPECT_EQ(p[9], "00003 2S    A   CAIO                          B     600,00    50        300,00");
    EXPECT_TRUE(p[11].contains("FABI"));
    // The total fits 450 for BIA, 300 for CAIO, 300 for DUDA (600 less 50 %) and nothing for FABI
    // at 100 %. Unlike the percentage list, this one adds net amounts.
    EXPECT_EQ(p[13], "                                                           Total:     1.050,00");
}
