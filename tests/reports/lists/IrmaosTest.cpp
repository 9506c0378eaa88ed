/*
 * Checks the siblings lists and the list of students by payer, both as rows returned by the
 * queries and as printed or drawn pages. The fixture holds three families that differ in how many
 * children are enrolled, transferred or only registered, which decides who appears in each list.
 * Text reports are printed between abre and fecha on a job and then read back from a capture,
 * while the drawn lists are built into a report and inspected by element name.
 */
#include "BancoDeListas.h"
#include "reports/lists/Irmaos.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

#include <QMap>

using namespace irmaos;

namespace {

// Spreads a few numbered lines over a full page of 66, counting from 1. Lines without an entry
// become empty strings, so comparing with the result also proves that the rest of the page is
// blank.
QStringList pagina(const QMap<int, QString>& linhas)
{
    QStringList saida;
    for (int l = 1; l <= 66; ++l)
        saida.append(linhas.value(l));
    return saida;
}

// Family 00010 has two enrolled children, 00020 has one enrolled and one transferred, and 00030
// has one enrolled and one with no enrolment in the year.
class Irmaos : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe("1S", "1a SERIE", 1, 500);
        classe("2S", "2a SERIE", 2, 600, {{"CLADESSER2", "3º ANO"}});
        familia("00010", {{"RESNOMPAI", "JOAO"}, {"RESNOMMAE", "MARIA"}, {"RESNOMTER", "AVO"}});
        familia("00020", {{"RESNOMPAI", "PEDRO"}});
        familia("00030", {{"RESNOMPAI", "LUIS"}});
        // The 100 percent discount brings ANA's fee of 500 down to 0,00 in the report below.
        aluno("00001", "ANA", "00010", "1S", "A", {{"ALUMAERES", "T"}, {"ALUPERDES", 100}, {"HISNUMCHA", "01"}});
        aluno("00002", "BIA", "00010", "2S", "A", {{"ALUMAERES", "T"}, {"ALUNUM9S", "S"}, {"HISNUMCHA", "02"}});
        aluno("00003", "CAIO", "00020", "1S", "A", {{"ALUMAERES", ""}, {"HISNUMCHA", "03"}});
        aluno("00004", "DANI", "00020", "1S", "B", {{"HISTIPMAT", "T"}, {"ALUTIPMAT", "T"}, {"HISNUMCHA", "04"}});
        aluno("00005", "EDU", "00030", "2S", "A", {{"HISNUMCHA", "05"}});
        // A second child of family 00030 registered but not enrolled this year.
        insere("XOVDALU", {{"ALUNUMUNI", "01"}, {"ALUNUMMAT", "00006"}, {"ALUNOMALU", "FABIO"}, {"ALUNUMCOD", "00030"}});
    }
    // The siblings report of unit 01 and 2026 with these options, as the
    // printer got it.
    static matricial::Trabalho impresso(OpcoesDoRelatorio o)
    {
        matricial::CapturaDeImpressao captura;
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        // Unit and year are set on the function's own copy of the options, so callers fill in only
        // what they want to vary.
        o.unidade = "01";
        o.ano = "2026";
        // The issue time is passed in, not read from the clock, which keeps the printed heading
        // the same on every run.
        EXPECT_TRUE(imprimeRelacaoDeIrmaos(t, o, QDateTime(QDate(2026, 3, 5), QTime(9, 7))));
        t.fecha();
        // If nothing was captured, the job itself is returned, so the caller's comparison fails
        // instead of asking an empty capture for its last job.
        return captura.trabalhos.isEmpty() ? t : captura.ultimo();
    }
};

}  // namespace

TEST_F(Irmaos, RelatorioDeIrmaosEmPaginaDeTexto)
{
    OpcoesDoRelatorio o;
    o.escola = "COLEGIO MODELO";
    o.totaisDasFamilias = true;
    o.exibeValor = true;
    // CAIO's family is listed thanks to DANI's enrolment, but DANI is transferred and not printed,
    // so 00020 counts as a "Unico" and only 00010 as a group. EDU is absent because FABIO has no
    // enrolment this year. The "º" of "3º ANO" comes out as a plain "o".
    EXPECT_EQ(impresso(o).linhasDaPagina(1),
              pagina({{2, " ANO LETIVO:2026        COLEGIO MODELO"},
                      {4, "              Relacao de irmaos      DATA DE EMISSAO 05/03/2026 09:07"},
                      {8, " RESP.   RGM                 NOME                                    MENSAL"},
                      {10, " 00010 00001 1a SERIE A    ANA                                         0,00"},
                      {11, " 00010 00002 3o ANO A      BIA                                         600,00"},
                      {12, " -----------------------------------------------------------------"},
                      {13, " 00020 00003 1a SERIE A    CAIO                                        500,00"},
                      {14, " -----------------------------------------------------------------"},
                      {16, "                        Total de Grupos :1"},
                      {17, "                        Total de Unicos :1"}}));
}

TEST_F(Irmaos, SerieEscolhidaTrazTodosOsFilhosDaFamilia)
{
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.setTiraAcentos(false);
    t.abre();
    OpcoesDoRelatorio o;
    o.unidade = "01";
    o.ano = "2026";
    // Turning this off lets in EDU, the only enrolled child of family 00030.
    o.soComIrmaos = false;
    // BIA and EDU are in 2S. ANA is in 1S and comes along as BIA's sister, and the total under the
    // "2S" caption counts her as well, giving 3.
    o.serie = "2S";
    ASSERT_TRUE(imprimeRelacaoDeIrmaos(t, o, QDateTime(QDate(2026, 3, 5), QTime(9, 7))));
    t.fecha();
    const QStringList l = captura.ultimo().linhasDaPagina(1);
    EXPECT_TRUE(l[9].contains("ANA"));
    EXPECT_TRUE(l[10].contains("BIA"));
    EXPECT_TRUE(l[12].contains("EDU"));
    EXPECT_EQ(l[14], QStringLiteral("                        Total de alunos da 2S :3"));
}

TEST_F(Irmaos, ListaPorIrmaosSoFamiliasComDoisMatriculados)
{
    const auto linhas = listaPorIrmaos("01", "2026");
    ASSERT_TRUE(linhas);
    QStringList saida;
    for (const auto& l : *linhas)
        saida << l.value("HISNUMMAT").toString() + "|" + l.value("SERIECOL").toString();
    // EDU is left out as the only enrolled child of the family. DANI still counts as the second
    // child of 00020, with "Transferido" in place of the series, and BIA keeps the plain series
    // name despite the nine-year flag.
    EXPECT_EQ(saida, (QStringList{"00001|1a SERIE A", "00002|2a SERIE A", "00003|1a SERIE A", "00004|Transferido"}));
    relatorio::Relatorio r;
    montaListaPorIrmaos(r, *linhas, "2026", contextoDaSessao());
    const auto doc = r.monta();
    EXPECT_EQ(doc.paginas[0].doElemento("serie").size(), 4);
    // This list prints "Emissão:" in bold; the other sibling list does not.
    ASSERT_EQ(doc.paginas[0].doElemento("emissao").size(), 1);
    EXPECT_TRUE(doc.paginas[0].doElemento("emissao").first().fonte.negrito);
    relatorio::Relatorio relacao;
    montaRelacaoDeIrmaos(relacao, *relacaoDeIrmaos("01", "2026"), "2026", contextoDaSessao());
    const auto outra = relacao.monta();
    ASSERT_FALSE(outra.paginas.isEmpty());
    ASSERT_EQ(outra.paginas[0].doElemento("emissao").size(), 1);
    EXPECT_FALSE(outra.paginas[0].doElemento("emissao").first().fonte.negrito);
}

TEST_F(Irmaos, RelacaoDeIrmaosOrdenadaPorFamilia)
{
    const auto linhas = relacaoDeIrmaos("01", "2026");
    // Unlike the list above, this one does not ask for two enrolled children, so EDU makes the
    // fifth row.
    ASSERT_EQ(linhas->size(), 5);
    EXPECT_EQ(linhas->at(0).value("HISNUMMAT").toString(), "00002");  // highest series first in the family
    EXPECT_EQ(linhas->at(4).value("HISNUMMAT").toString(), "00005");
}

TEST_F(Irmaos, AlunosPorResponsavelComMensalidade)
{
    // The second instalment goes in before the first, so the result does not lean on the order of
    // insertion.
    insere("XOVDPLAN", {{"PLANNUMUNI", "01"}, {"PLANANOLET", "2026"}, {"PLANNUMMAT", "00003"}, {"PLANNUMPAR", "02"},
                        {"PLANPERDES", 0}, {"PLANVALCAR", 0}});
    insere("XOVDPLAN", {{"PLANNUMUNI", "01"}, {"PLANANOLET", "2026"}, {"PLANNUMMAT", "00003"}, {"PLANNUMPAR", "01"},
                        {"PLANPERDES", 0}, {"PLANVALCAR", 0}});
    // The student's own 30 percent would make the fee 350,00. The plan's 0 percent takes
    // precedence, so the fee stays at 500,00 and the discount column is blank.
    executa("UPDATE XOVDALU SET ALUPERDES = 30, ALUDATVEN = 10 WHERE ALUNUMMAT = '00003'");
    // A value on the enrolment replaces the class fee, so EDU pays 450 instead of the 600 of 2S.
    executa("UPDATE XOVDHIS SET HISVALOR = 450 WHERE HISNUMMAT = '00005'");
    FiltroDeResponsaveis f{"01", "2026", "", ""};
    const auto linhas = alunosPorResponsavel(f, Colunas::Mensalidade);
    ASSERT_TRUE(linhas);
    // Keyed by RGM, so the checks do not depend on the order of the rows.
    QMap<QString, listas::Linha> por;
    for (const auto& l : *linhas)
        por.insert(l.value("HISNUMMAT").toString(), l);
    EXPECT_EQ(por["00003"].value("PERCDESC").toString(), QString());  // the plan says 0 %
    EXPECT_EQ(por["00003"].value("DIAVENC").toString(), "10");
    EXPECT_EQ(por["00003"].value("MENSALIDADE").toString(), "500,00");
    EXPECT_EQ(por["00005"].value("MENSALIDADE").toString(), "450,00");
    EXPECT_EQ(por["00001"].value("PERCDESC").toString(), "100,00");
    EXPECT_EQ(por["00001"].value("RESPONSAVEL").toString(), "AVO");
    EXPECT_EQ(por["00003"].value("RESPONSAVEL").toString(), QString());

    relatorio::Relatorio r;
    montaAlunosPorResponsavel(r, *linhas, Colunas::Mensalidade, "2026", contextoDaSessao());
    const auto doc = r.monta();
    QStringList cabecalhos;
    for (const auto& i : doc.paginas[0].doElemento("responsavel"))
        cabecalhos << i.texto;
    // There is one heading for each family, and CAIO's empty payer code still gives 00020 its own
    // heading, a blank one. The five students all get a fee line, the transferred DANI included.
    EXPECT_EQ(cabecalhos, (QStringList{"AVO", "", "LUIS"}));
    EXPECT_EQ(doc.paginas[0].doElemento("mensalidade").size(), 5);
}

// A family code with a row in each unit, as a database carried over from
// older versions holds it: each student is listed once, under the family
// row of the student's own unit.
TEST_F(Irmaos, AlunosPorResponsavelUmaVezComAFamiliaDaPropriaUnidade)
{
    // Joining on the family code alone would list EDU twice, the second time under "OUTRO PAI".
    insere("XOVDRES", {{"RESNUMUNI", "02"}, {"RESNUMCOD", "00030"}, {"RESNOMPAI", "OUTRO PAI"}});
    const auto linhas = alunosPorResponsavel({"01", "2026", "", ""}, Colunas::Base);
    ASSERT_TRUE(linhas);
    QStringList rgms, responsaveis;
    for (const auto& l : *linhas) {
        rgms << l.value("HISNUMMAT").toString();
        if (l.value("HISNUMMAT").toString() == "00005")
            responsaveis << l.value("RESPONSAVEL").toString();
    }
    // A plain list keeps duplicates, so a student returned twice would show here. It also fixes
    // the order: by family, with BIA's higher series before ANA's.
    EXPECT_EQ(rgms, (QStringList{"00002", "00001", "00003", "00004", "00005"}));
    EXPECT_EQ(responsaveis, QStringList{"LUIS"});
}

// A series name too long for the room before the student's name condenses
// the code, RGM and series: they still start under "RESP.", at column 2.
TEST_F(Irmaos, CondensedFamilyCodeStartsUnderResp)
{
    // This name has 12 characters against the 8 of "1a SERIE", enough to trigger the condensed
    // print.
    classe("3S", "TERCEIRA SER", 3, 700);
    familia("00040", {{"RESNOMPAI", "RUI"}});
    aluno("00007", "GIL", "00040", "3S", "A", {{"HISNUMCHA", "07"}});
    // HUGO is there so that the family has two enrolled children and appears under the default
    // options.
    aluno("00008", "HUGO", "00040", "3S", "B", {{"HISNUMCHA", "08"}});
    const matricial::Trabalho t = impresso(OpcoesDoRelatorio{});
    QList<matricial::Texto> familia;
    // pagina counts from 0, while linhasDaPagina counts from 1. The separate text pieces are
    // needed because they keep the column and the condensed flag.
    for (const auto& texto : t.pagina(0).textos)
        if (texto.texto.startsWith(QStringLiteral("00040 ")))
            familia << texto;
    ASSERT_EQ(familia.size(), 2);
    for (const auto& texto : familia) {
        EXPECT_TRUE(texto.condensado);
        EXPECT_EQ(texto.coluna, 2) << texto.texto.toStdString();
    }
    EXPECT_TRUE(t.transbordos().isEmpty());
}
