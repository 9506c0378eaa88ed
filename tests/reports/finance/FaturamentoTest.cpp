/*
 * Checks monthly billing from the search through to the printed result: the rows each search mode
 * finds, the dot-matrix list and summary, the list of students with up to six titles, the graphic
 * report and the window. Most tests follow one path: filtro picks the mode, buscaFaturamento reads
 * the rows, opcoes gives the installment and the heading, and a print function lays them out on a
 * Trabalho or a Relatorio. The search and the printing both drop students, so an expected list
 * depends on the two together. SetUp inserts six students whose fees, discounts and dates give the
 * numbers compared below.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Faturamento.h"
#include "reports/finance/Registro.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QMap>
#include <QTest>
#include <memory>

using financeiro::FiltroDoFaturamento;
using financeiro::ModoDoFaturamento;

// 1st year (10% series discount) classes A and B and infant class A: a student
// with 50% discount, one enrolled on 29/02/2012, a transferred one, a teacher's
// child.
class Faturamento : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        // The sequence numbers run against the series codes: N1 has 1 and 1A has 2. An order by
        // sequence therefore shows up as the infant class coming first.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLACODGRA, CLADESSER, CLAVALIND, CLAMAT, "
                               "CLADESESER) VALUES ('01', '1A', 2, '1', '1º ANO', 500, 300, 10)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLACODGRA, CLADESSER, CLAVALIND, CLAMAT, "
                               "CLADESESER) VALUES ('01', 'N1', 1, '0', 'INFANTIL 1', 400, 200, 0)"));
        // The fee table gets a row for 1A and none for N1, which is what keeps the infant class
        // out of the searches by table.
        executa(QStringLiteral("INSERT INTO XOVDMEN (MENNUMUNI, MENANOLET, MENNUMSER, MENMESMEN, MENVALIND) "
                               "VALUES ('01', '2012', '1A', '01', 450)"));
        aluno("00001", "ANA", "1A", "A", 1, QDate(2012, 1, 10), "N", 50);
        aluno("00002", "BIA", "1A", "A", 2, QDate(2012, 2, 29), "N");
        // His transfer on 15/02 falls before February's cut-off, so the searches find him but the
        // February and March billing leaves him out.
        aluno("00003", "CAIO", "1A", "B", 1, QDate(2012, 1, 5), "T", 0, QDate(2012, 2, 15));
        aluno("00004", "DUDA", "1A", "B", 2, QDate(2012, 1, 5), "N");
        aluno("00005", "EVA", "N1", "A", 1, QDate(2012, 1, 5), "F");
        aluno("00006", "FABIO", "N1", "A", 2, QDate(2012, 1, 5), "N");
    }
    // The kind of enrolment goes to the year's row (HISTIPMAT), while the register always gets
    // 'N'; a search that read the register would take EVA and CAIO for ordinary students. A
    // student who did not leave carries 01/01/1950 as transfer date, so an early date there does
    // not by itself mean that he is gone. The texts are read as Latin-1; plain ASCII names keep
    // them unchanged.
    void aluno(const char* rgm, const char* nome, const char* serie, const char* turma, int chamada, const QDate& entrada,
               const char* tipo, double desconto = 0, const QDate& transferencia = QDate(1950, 1, 1))
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUPERDES, ALUTIPMAT) "
                               "VALUES ('01', ?, ?, ?, 'N')"),
                {QString::fromLatin1(rgm), QString::fromLatin1(nome), desconto});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                               "HISDATMAT, HISTIPMAT, HISTRAN) VALUES ('01', '2012', ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(serie), QString::fromLatin1(turma), chamada, entrada,
                 QString::fromLatin1(tipo), transferencia});
    }
    // Series and class stay blank, which means no restriction in the AnoAtual mode but a search
    // for a blank value in Serie and Turma.
    static FiltroDoFaturamento filtro(ModoDoFaturamento modo)
    {
        return {QStringLiteral("01"), QStringLiteral("2012"), QString(), QString(), modo};
    }
    // The time of issue is fixed so that headings can be compared whole. The default installment
    // 02 puts the cut-off at 29/02/2012, BIA's day of enrolment.
    static financeiro::OpcoesDoFaturamento opcoes(const char* parcela = "02")
    {
        financeiro::OpcoesDoFaturamento o;
        o.ano = QStringLiteral("2012");
        o.escola = QStringLiteral("ESCOLA TESTE");
        o.parcela = QString::fromLatin1(parcela);
        o.emissao = QDateTime(QDate(2012, 3, 1), QTime(10, 0));
        return o;
    }
    // Keeps the order of the rows, so the comparisons check the sorting as well as who was found.
    // The search must have succeeded, since the result is dereferenced here.
    static QStringList rgms(const db::Lido<listas::Linhas>& linhas)
    {
        QStringList r;
        for (const auto& l : *linhas)
            r << listas::texto(l, "HISNUMMAT");
        return r;
    }
    static void mostra(const matricial::Trabalho& t, const char* p)
    {
        for (int i = 1; i <= t.paginas(); ++i)
            for (const QString& l : t.linhasDaPagina(i))
                if (!l.isEmpty())
                    printf("%s%d|%s\n", p, i, qPrintable(l));
    }
    GravadorDeMensagens mensagens;
};

// Runs each mode over the same six students, then checks the date by which a student must be
// enrolled to count in a month. The expected lists are in the order the search returns.
TEST_F(Faturamento, SearchModesAndCutOffDate)
{
    // The class fees leave abandoned and teachers' children out; a
    // transferred child is kept for the months before he left, which the
    // printouts decide (financeiro::faturadoNoMes). The fee table keeps the
    // transferred ones too (and needs the series' fee row).
    EXPECT_EQ(rgms(financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual))),
              (QStringList{"00001", "00002", "00003", "00004", "00006"}));
    // FABIO drops out here though his enrolment is an ordinary one: his series N1 has no row in
    // the fee table.
    EXPECT_EQ(rgms(financeiro::buscaFaturamento(filtro(ModoDoFaturamento::TabelaDoMes))),
              (QStringList{"00001", "00002", "00003", "00004"}));
    FiltroDoFaturamento turmaB = filtro(ModoDoFaturamento::AnoAtual);
    turmaB.turma = QStringLiteral("B");
    // The class filter works alone: with the series still blank, B finds CAIO and DUDA of 1A.
    EXPECT_EQ(rgms(financeiro::buscaFaturamento(turmaB)), (QStringList{"00003", "00004"}));
    // The Quelm modes apply a blank box, which then finds nothing; they keep
    // the transferred for the printouts to decide too.
    FiltroDoFaturamento serie = filtro(ModoDoFaturamento::Serie);
    EXPECT_TRUE(financeiro::buscaFaturamento(serie)->isEmpty());
    serie.serie = QStringLiteral("1A");
    EXPECT_EQ(rgms(financeiro::buscaFaturamento(serie)), (QStringList{"00001", "00002", "00003", "00004"}));
    FiltroDoFaturamento turma = filtro(ModoDoFaturamento::Turma);
    turma.serie = QStringLiteral("1A");
    turma.turma = QStringLiteral("B");
    EXPECT_EQ(rgms(financeiro::buscaFaturamento(turma)), (QStringList{"00003", "00004"}));
    // The summary search is the one here that keeps EVA, the teacher's child, and it puts N1
    // before 1A, following the sequence numbers.
    EXPECT_EQ(rgms(financeiro::buscaFaturamento(filtro(ModoDoFaturamento::Resumo))),
              (QStringList{"00005", "00006", "00001", "00002", "00003", "00004"}));

    // The calendar's month end: a student enrolled on 29/02 of a leap year counts in February.
    EXPECT_EQ(financeiro::dataDeCorte(QStringLiteral("02"), QStringLiteral("2012")), QDate(2012, 2, 29));
    // 2027 is not a leap year, so its February closes on the 28th, against the 29th in 2012.
    EXPECT_EQ(financeiro::dataDeCorte(QStringLiteral("02"), QStringLiteral("2027")), QDate(2027, 2, 28));
    EXPECT_EQ(financeiro::dataDeCorte(QStringLiteral("04"), QStringLiteral("2012")), QDate(2012, 4, 30));
    EXPECT_EQ(financeiro::dataDeCorte(QStringLiteral("12"), QStringLiteral("2012")), QDate(2012, 12, 31));
    // There is no month 13: the answer is an invalid date, not one carried over into the next
    // year.
    EXPECT_FALSE(financeiro::dataDeCorte(QStringLiteral("13"), QStringLiteral("2012")).isValid());
}

// Three classes still have someone to bill, so there are three pages. The number after the dash is
// the student's call number in the class: BIA is 00002-2 and FABIO 00006-2.
TEST_F(Faturamento, ListBreaksPagesByClassWithStudentDiscount)
{
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    auto o = opcoes();
    // The student's own discount is taken off: ANA pays 500 less 50%, that is 250,00, and with
    // BIA's 500,00 the class adds up to 750,00.
    o.comDesconto = true;
    financeiro::imprimeFaturamento(t, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual)), o);
    ASSERT_EQ(t.paginas(), 3);
    const QStringList esperado{
        "",
        " ANO LETIVO:2012        ESCOLA TESTE",
        "",
        "              FATURAMENTO MENSAL     DATA DE EMISSAO 01/03/2012 10:00",
        "",
        " Parcela:02               1o ANO A  -  EF1",
        "",
        " RGM-No    DT ENTRADA  NOME                                          VALOR",
        " =========================================================================",
        " 00001-1  10/01/2012  ANA                                           250,00",
        " 00002-2  29/02/2012  BIA                                           500,00",  // enrolled on February's last day
        "                                                             -------------------",
        "                                                             Total:750,00",
        "                                                      Total de alunos:2"};
    // Just as many lines as are expected are compared; what follows them on the page is not looked
    // at.
    EXPECT_EQ(t.linhasDaPagina(1).mid(0, esperado.size()), esperado);
    EXPECT_EQ(t.linha(2, 6), QStringLiteral(" Parcela:02               1o ANO B  -  EF1"));
    // Grade code 0 prints as EI, where code 1 gives EF1 in this layout.
    EXPECT_EQ(t.linha(3, 6), QStringLiteral(" Parcela:02               INFANTIL 1 A  -  EI"));
    EXPECT_EQ(t.linha(3, 10), QStringLiteral(" 00006-2  05/01/2012  FABIO                                         400,00"));

    matricial::Trabalho marco(matricial::formato66x80());
    marco.abre();
    // The same search for March, this time without the student discount: ANA is billed her full
    // 500, so the class total is 1.000,00.
    financeiro::imprimeFaturamento(marco, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual)), opcoes("03"));
    EXPECT_EQ(marco.linha(1, 11), QStringLiteral(" 00002-2  29/02/2012  BIA                                           500,00"));
    EXPECT_EQ(marco.linha(1, 13), QStringLiteral("                                                             Total:1.000,00"));
}

// In this layout the series discount counts and ANA's own does not: 500 less 10% is 450,00 for
// each of the two, 900,00 together. The student lines lose the call number, and the grade that
// reads EF1 in the plain list reads EF2 here.
TEST_F(Faturamento, QuelmListAndSummaryTakeTheSeriesDiscount)
{
    auto o = opcoes();
    o.quelm = true;
    FiltroDoFaturamento serie = filtro(ModoDoFaturamento::Serie);
    serie.serie = QStringLiteral("1A");
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeFaturamento(t, *financeiro::buscaFaturamento(serie), o);
    const QStringList esperado{
        " Parcela:02               1o ANO A  -  EF2",
        "",
        " RGM       DT ENTRADA  NOME                                          VALOR",
        "",
        " 00001    10/01/2012  ANA                                           450,00",
        " 00002    29/02/2012  BIA                                           450,00",
        "",
        "                                                             Total:900,00",
        "                                                      Total de alunos:2"};
    EXPECT_EQ(t.linhasDaPagina(1).mid(5, esperado.size()), esperado);

    matricial::Trabalho resumo(matricial::formato66x80());
    resumo.abre();
    // The Resumo rows bring EVA in, so the infant class has 2 students at 400, as its series
    // discount is 0.
    financeiro::imprimeResumoDoFaturamento(resumo, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::Resumo)), o);
    // The summary keeps teachers' children; a series of no summary level
    // repeats the level of the line before.
    EXPECT_EQ(resumo.linha(1, 13), QStringLiteral("      INFANTIL 1   A - EI                 2                     800,00"));
    EXPECT_EQ(resumo.linha(1, 14), QStringLiteral("      1o ANO       A - EI                 2                     900,00"));
    EXPECT_EQ(resumo.linha(1, 15), QStringLiteral("      1o ANO       B - EI                 1                     450,00"));
    // 2 + 2 + 1 students make 5, and 800 + 900 + 450 make 2.150,00. CAIO was found by the search
    // but is not counted in class B.
    EXPECT_EQ(resumo.linha(1, 17), QStringLiteral("                                          5                     2.150,00"));
}

// The plain summary takes the class fee with no discount at all: 2 x 500, 1 x 500 and 1 x 400 give
// 1.900,00 for 4 students. EVA is missing because the AnoAtual search leaves her out, CAIO because
// the printing does.
TEST_F(Faturamento, SummaryOneLinePerClass)
{
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeResumoDoFaturamento(t, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual)), opcoes());
    const QStringList esperado{
        " ANO LETIVO:2012        ESCOLA TESTE",
        "",
        "",
        "                         RESUMO DO FATURAMENTO MENSAL",
        "",
        "",
        " DATA DE EMISSAO: 01/03/2012 10:00",
        " PARCELA: 02",
        "",
        "      SERIE        TURMA               QTD ALU                  VALOR",
        " =============================================================================",
        "      1o ANO       A - EF                 2                     1.000,00",
        "      1o ANO       B - EF                 1                     500,00",
        "      INFANTIL 1   A - EI                 1                     400,00",
        "",
        "                                          4                     1.900,00"};
    EXPECT_EQ(t.linhasDaPagina(1).mid(1, esperado.size()), esperado);
}

// A class fee typed past the cent in an older version (500,005) prints
// 500,01 on each line: the class's total and the summary add those cents
// (1.000,02 and 1.900,03; the fees' exact sums print 1.000,01 and 1.900,02).
TEST_F(Faturamento, TotalsAddTheCentsTheLinesPrint)
{
    // Both students of class A and DUDA in B now have this fee; FABIO keeps 400, so one line of
    // the summary has no fraction to round.
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 500.005 WHERE CLACODSER = '1A'"));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeFaturamento(t, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual)), opcoes("03"));
    EXPECT_EQ(t.linha(1, 10), QStringLiteral(" 00001-1  10/01/2012  ANA                                           500,01"));
    EXPECT_EQ(t.linha(1, 11), QStringLiteral(" 00002-2  29/02/2012  BIA                                           500,01"));
    EXPECT_EQ(t.linha(1, 13), QStringLiteral("                                                             Total:1.000,02"));

    matricial::Trabalho resumo(matricial::formato66x80());
    resumo.abre();
    financeiro::imprimeResumoDoFaturamento(resumo, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual)),
                                           opcoes("03"));
    EXPECT_EQ(resumo.linha(1, 13), QStringLiteral("      1o ANO       A - EF                 2                     1.000,02"));
    EXPECT_EQ(resumo.linha(1, 14), QStringLiteral("      1o ANO       B - EF                 1                     500,01"));
    // 1.000,02 + 500,01 + 400,00: the grand total adds the class totals as printed, not the three
    // fees of 500,005.
    EXPECT_EQ(resumo.linha(1, 17), QStringLiteral("                                          4                     1.900,03"));
}

// ANA gets seven titles, one more than the limit, and must vanish from the list. The others have
// no title row at all and still belong in it, so a student missing from the counts has to be taken
// as having zero.
TEST_F(Faturamento, ShortTitleListCountsEveryTitleOfTheYear)
{
    for (int p = 1; p <= 7; ++p)
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR) "
                               "VALUES ('01', '2012', '00001', 'P', ?)"),
                {QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'))});
    // The counts come from a query of their own, which is checked before it is dereferenced for
    // printing.
    const auto titulos = financeiro::titulosPorAluno(QStringLiteral("01"), QStringLiteral("2012"));
    ASSERT_TRUE(titulos);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeAteSeisTitulos(t, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::SeisTitulos)), *titulos,
                                      opcoes());
    EXPECT_EQ(t.linha(1, 5), QStringLiteral("                       ALUNOS COM ATE 6 TITULOS GERADOS"));
    EXPECT_EQ(t.linha(1, 13), QStringLiteral("      1A-A         00002-BIA"));
    // CAIO stays in this list although he left in February: the rule that drops him from the
    // monthly billing is not applied to it.
    EXPECT_EQ(t.linha(1, 14), QStringLiteral("      1A-B         00003-CAIO"));
    EXPECT_EQ(t.linha(1, 15), QStringLiteral("      1A-B         00004-DUDA"));
    EXPECT_EQ(t.linha(1, 16), QStringLiteral("      N1-A         00006-FABIO"));
    EXPECT_EQ(t.linha(1, 18), QStringLiteral("                                          4"));
}

// CAIO is among the rows of the fee table search, so it is the report itself that has to drop him,
// from the names as well as from the totals.
TEST_F(Faturamento, GraphicReportLeavesTransferredStudentsOut)
{
    relatorio::Relatorio r;
    auto o = opcoes();
    o.tabelaDoMes = true;
    financeiro::montaRelatorioDoFaturamento(r, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::TabelaDoMes)), o, {});
    const auto documento = r.monta();
    ASSERT_FALSE(documento.paginas.isEmpty());
    // Gathers the texts of one element over the pages in order, so a list has one entry for each
    // time the element was printed.
    auto textos = [&documento](const char* elemento) {
        QStringList lista;
        for (const auto& pagina : documento.paginas)
            for (const auto& item : pagina.doElemento(QString::fromLatin1(elemento)))
                lista << item.texto;
        return lista;
    };
    EXPECT_EQ(textos("NOME"), (QStringList{"ANA", "BIA", "DUDA"}));  // BIA enrolled on February's last day, CAIO transferred
    // The value starts again with each class: 2 x 450 for ANA and BIA, then 450 for DUDA. The
    // count below does not.
    EXPECT_EQ(textos("TOTAL"), (QStringList{"TOTAL DOS VALORES:  R$ 900,00", "TOTAL DOS VALORES:  R$ 450,00"}));
    EXPECT_EQ(textos("QTD"), (QStringList{"QTD  DE ALUNOS 2", "QTD  DE ALUNOS 3"}));  // runs on across classes
    EXPECT_EQ(textos("SERIE").first(), QStringLiteral("SÉRIE: 1º ANO"));
}

// With the series box empty the report runs over every class: each class
// starts its own page, so the page header names the class of the students
// under it, never the first row's.
TEST_F(Faturamento, GraphicHeaderNamesTheClassOfItsPage)
{
    relatorio::Relatorio r;
    financeiro::montaRelatorioDoFaturamento(r, *financeiro::buscaFaturamento(filtro(ModoDoFaturamento::AnoAtual)),
                                            opcoes(), {});
    // The class expected over each student. CAIO and EVA have no entry: if one of them were
    // printed, the lookup would give an empty text and the comparison would fail.
    const QMap<QString, QString> classeDe{{"ANA", "SÉRIE: 1º ANO|TURMA: A"},
                                          {"BIA", "SÉRIE: 1º ANO|TURMA: A"},
                                          {"DUDA", "SÉRIE: 1º ANO|TURMA: B"},
                                          {"FABIO", "SÉRIE: INFANTIL 1|TURMA: A"}};
    QStringList listados;
    for (const auto& pagina : r.monta().paginas) {
        // One heading on each page is required before its first item is read; a page without it
        // ends the test here.
        ASSERT_EQ(pagina.doElemento(QStringLiteral("SERIE")).size(), 1);
        const QString cabecalho = pagina.doElemento(QStringLiteral("SERIE")).first().texto + QLatin1Char('|')
                                  + pagina.doElemento(QStringLiteral("TURMA")).first().texto;
        for (const auto& item : pagina.doElemento(QStringLiteral("NOME"))) {
            EXPECT_EQ(cabecalho, classeDe.value(item.texto)) << item.texto.toStdString();
            listados << item.texto;
        }
    }
    // Closes a gap in the loop, which would also pass if the pages held no student at all.
    EXPECT_EQ(listados, (QStringList{"ANA", "BIA", "DUDA", "FABIO"}));
}

// The preview button is hidden until a search has been made and hides again once the list is
// printed, so each printing needs a new search.
TEST_F(Faturamento, WindowOffersPrintingAfterASearch)
{
    // SetUp blanked the session, so the unit has to be set before the window is created and
    // searches.
    sessao().UnidadeAtual = QStringLiteral("01");
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("TREL_FATU_quelm")));
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TREL_FATU"), nullptr));
    ASSERT_TRUE(janela);
    auto* visualizar = filho<QPushButton>(janela.get(), "PRINTA");
    // The window itself is never shown, so isVisible would be false either way; isHidden tells
    // whether the button was hidden on its own account.
    EXPECT_TRUE(visualizar->isHidden());
    QTest::mouseClick(filho<QPushButton>(janela.get(), "CHECA"), Qt::LeftButton);
    EXPECT_FALSE(visualizar->isHidden());
    // Created before the click so that the job is caught.
    matricial::CapturaDeImpressao captura;
    QTest::mouseClick(filho<QPushButton>(janela.get(), "verpri"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(visualizar->isHidden());
    EXPECT_TRUE(captura.ultimo().linha(1, 4).contains(QStringLiteral("FATURAMENTO MENSAL")));
}
