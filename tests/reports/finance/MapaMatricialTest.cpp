/*
 * Checks the financial map printed as plain text, one line per student with thirteen parcel
 * columns and the sum paid. alunosDoMapa selects the students of a class, titulosDoMapa attaches
 * their titles, and imprimeMapaMatricial writes the pages, so the calls must come in that order.
 * The tests compare whole lines, which fixes every column, and cover the page break with a list
 * built in memory. The last one follows the window from its input checks to the preview.
 */
#include "EscolaDoFinanceiro.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/MapaMatricial.h"
#include "reports/finance/TFRM_MapaFina.h"

#include <QComboBox>
#include <QPushButton>

using financeiro::FiltroDoMapa;

class MapaMatricial : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        EscolaDoFinanceiro::SetUp();
        // Only ANA has a responsible code, R1; the other lines leave that column blank.
        aluno(QStringLiteral("00010"), QStringLiteral("ANA"), QStringLiteral("1S"), QStringLiteral("A"),
              QStringLiteral("N"), QStringLiteral("R1"));
        aluno(QStringLiteral("00011"), QStringLiteral("BRUNO TRANSFERIDO"), QStringLiteral("1S"), QStringLiteral("A"),
              QStringLiteral("T"));
        aluno(QStringLiteral("00012"), QStringLiteral("CARLA"), QStringLiteral("1S"), QStringLiteral("B"));
    }
    // Prints on a new job each time and returns the lines of the page asked for, counted from
    // zero. The number of pages stays in paginas for the caller.
    QStringList imprime(const QList<financeiro::AlunoDoMapa>& mapa, int pagina = 1)
    {
        matricial::Trabalho t;
        t.abre();
        financeiro::imprimeMapaMatricial(t, mapa, filtro, QStringLiteral("ESCOLA"),
                                         QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
        paginas = t.paginas();
        return t.linhasDaPagina(pagina);
    }
    // Series 1S, class A: ANA and BRUNO match, CARLA in class B does not.
    FiltroDoMapa filtro{QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("1S"), QStringLiteral("A")};
    int paginas = 0;
};

TEST_F(MapaMatricial, PageMarksPaidAndOpenParcelsUpTo13)
{
    const QString ana = QStringLiteral("00010");
    titulo(ana, QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400, QDate(2012, 2, 9), 400);
    // The date 01/01/1950 means the parcel is open: it prints N and its 400 stays out of the sum.
    titulo(ana, QStringLiteral("P"), QStringLiteral("02"), QDate(2012, 3, 10), 400, QDate(1950, 1, 1), 400);
    titulo(ana, QStringLiteral("P"), QStringLiteral("13"), QDate(2012, 12, 10), 100, QDate(2012, 12, 1), 100);
    // Parcel 14 lies beyond the last column, so it is neither marked nor added.
    titulo(ana, QStringLiteral("P"), QStringLiteral("14"), QDate(2012, 12, 10), 100, QDate(2012, 12, 1), 100);
    // An event does not count either, so P3 stays blank.
    titulo(ana, QStringLiteral("E"), QStringLiteral("03"), QDate(2012, 4, 10), 50, QDate(2012, 4, 1), 50);
    const auto alunos = financeiro::alunosDoMapa(filtro);
    ASSERT_TRUE(alunos);
    // The transferred student stays; the other class does not come.
    ASSERT_EQ(alunos->size(), 2);
    const auto mapa = financeiro::titulosDoMapa(*alunos, filtro);
    ASSERT_TRUE(mapa);
    const QStringList p = imprime(*mapa);
    EXPECT_EQ(p[1], QStringLiteral(" ANO LETIVO: 2012      ESCOLA                                          PAG. 1"));
    EXPECT_EQ(p[3], QStringLiteral("                               MAPA FINANCEIRO                Data de Emissao"));
    EXPECT_EQ(p[4], QStringLiteral(" Serie: 1S  Turma: A                                          01/06/2012 09:30"));
    EXPECT_EQ(p[6], QStringLiteral("RESP   RGM  ALUNO             P1 P2 P3 P4 P5 P6 P7 P8 P9 P10 P11 P12 P13  PAGOU"));
    // The sum is parcel 01 plus parcel 13, 400 + 100 = 500. Unlike an open parcel, one without a
    // title is left blank.
    EXPECT_EQ(p[8], QStringLiteral("R1    00010 ANA               S  N                                   S    500,00"));
    // The name is cut to 16 characters, which drops the final O, and a student without titles
    // shows 0,00.
    EXPECT_EQ(p[9], QStringLiteral("      00011 BRUNO TRANSFERID                                                0,00"));
    EXPECT_EQ(p[10], QString());
    EXPECT_EQ(p[11], QStringLiteral("                                            Total Geral:                  500,00"));
}

// A year of fees over ten thousand still ends at the last column.
TEST_F(MapaMatricial, PaidSumOfFiveDigitsEndsAtTheLastColumn)
{
    const QString ana = QStringLiteral("00010");
    // Twelve paid parcels of 850 make 10.200,00, one digit more than a sum such as 9.350,00.
    for (int parcela = 1; parcela <= 12; ++parcela)
        titulo(ana, QStringLiteral("P"), QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')),
               QDate(2012, parcela, 10), 850, QDate(2012, parcela, 9), 850);
    const auto alunos = financeiro::alunosDoMapa(filtro);
    ASSERT_TRUE(alunos);
    const auto mapa = financeiro::titulosDoMapa(*alunos, filtro);
    ASSERT_TRUE(mapa);
    matricial::Trabalho t;
    t.abre();
    financeiro::imprimeMapaMatricial(t, *mapa, filtro, QStringLiteral("ESCOLA"), QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    EXPECT_TRUE(t.transbordos().isEmpty()) << t.descricaoDosTransbordos().join('\n').toStdString();
    EXPECT_EQ(t.linha(1, 9), QStringLiteral("R1    00010 ANA               S  S  S  S  S  S  S  S  S  S   S   S     10.200,00"));
}

TEST_F(MapaMatricial, FiftiethStudentStartsASecondPage)
{
    QList<financeiro::AlunoDoMapa> mapa;
    const auto alunos = financeiro::alunosDoMapa(filtro);
    for (int i = 0; i < 49; ++i)
        mapa << financeiro::AlunoDoMapa{alunos->first(), {}};
    imprime(mapa);
    // The 49th student on line 57: the total goes to the next page.
    EXPECT_EQ(paginas, 2);
    // The list is printed again because the helper returns a single page per call.
    const QStringList segunda = imprime(mapa, 2);
    EXPECT_EQ(segunda.mid(0, 9).join(QString()).contains(QStringLiteral("PAG. 2")), true);
    EXPECT_EQ(segunda[8], QString());
    // With no student left for page 2, the total follows the heading and one blank line.
    EXPECT_TRUE(segunda[9].contains(QStringLiteral("Total Geral:")));
}

TEST_F(MapaMatricial, WindowAsksForSeriesAndClass)
{
    abrePrincipal();
    TFRM_MapaFina janela;
    auto* executar = janela.findChild<QPushButton*>(QStringLiteral("sbExecute"));
    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("btvisu"));
    // Both boxes are still empty, so the window answers with the request to fill them in and does
    // not search.
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Os campos Série e Turma devem ser preenchidos."));
    // The fixture has no student in 2S, so this passes the input check but finds nothing, and the
    // button stays enabled for another try.
    janela.findChild<QComboBox*>(QStringLiteral("CBSer"))->setCurrentText(QStringLiteral("2S"));
    janela.findChild<QComboBox*>(QStringLiteral("CBTur"))->setCurrentText(QStringLiteral("A"));
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(executar->isEnabled());
    // Only the series changes; class A remains from the step before.
    janela.findChild<QComboBox*>(QStringLiteral("CBSer"))->setCurrentText(QStringLiteral("1S"));
    janela.sbExecuteClick();
    // A search that finds students disables its own button, leaving the view button as the next
    // step.
    EXPECT_FALSE(executar->isEnabled());
    // Created before the click so that the printed job is collected here.
    matricial::CapturaDeImpressao captura;
    visualizar->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    // The job must be marked for viewing, not sent straight to the printer.
    EXPECT_TRUE(captura.ultimo().visualizar());
    EXPECT_TRUE(captura.ultimo().linha(1, 9).contains(QStringLiteral("00010 ANA")));
}
