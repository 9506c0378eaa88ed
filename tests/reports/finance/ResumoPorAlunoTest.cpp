/*
 * Checks the summary by student: a report of fees, discounts and net amounts by series, a text
 * listing of the payments of one type, and the window that produces either. Both outputs use the
 * students that alunosDoResumo reads for a unit and year. The listing also takes the titles of a
 * period from titulosDoResumo and looks up their names among those students. In the window
 * CHECAClick validates and searches, then PRINT1 prints, and capture objects keep the output for
 * the tests to read.
 */
#include "EscolaDoFinanceiro.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/ResumoPorAluno.h"
#include "reports/finance/Trel_fina_resumo_res.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class ResumoPorAluno : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        EscolaDoFinanceiro::SetUp();
        // BRUNO goes in before ANA, so the order expected in the report cannot come from the order
        // of insertion. FABIO is in 1S with type T, where he would change that series' count and
        // totals if he were let through.
        aluno(QStringLiteral("00011"), QStringLiteral("BRUNO"));
        aluno(QStringLiteral("00010"), QStringLiteral("ANA"));
        aluno(QStringLiteral("00012"), QStringLiteral("CARLA"), QStringLiteral("2S"));
        aluno(QStringLiteral("00015"), QStringLiteral("FABIO"), QStringLiteral("1S"), QStringLiteral("A"),
              QStringLiteral("T"));
        executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 50 WHERE ALUNUMMAT = '00010'"));
        executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 10 WHERE ALUNUMMAT = '00012'"));
    }
};

TEST_F(ResumoPorAluno, StudentsBySeriesWithDiscountsAndTotals)
{
    const auto alunos = financeiro::alunosDoResumo(QStringLiteral("01"), QStringLiteral("2012"));
    ASSERT_TRUE(alunos);
    auto r = financeiro::relatorioDoResumoPorAluno(*alunos, QStringLiteral("01 - ESCOLA"), QStringLiteral("2012"), {},
                                                   QDate(2012, 6, 1));
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    const relatorio::PaginaDoDocumento& p = d.paginas[0];
    // Collects the texts of one element in print order, so a comparison covers the values, their
    // order and how many were printed.
    auto textos = [&p](const char* nome) {
        QStringList t;
        for (const auto& item : p.doElemento(QString::fromLatin1(nome)))
            t << item.texto;
        return t;
    };
    // The transferred student is left out.
    EXPECT_EQ(textos("ALUNOMALU"), (QStringList{"ANA", "BRUNO", "CARLA"}));
    // Without a discount the percentage prints blank, while the discount amount still prints 0,00.
    EXPECT_EQ(textos("PERCENTUAL"), (QStringList{"50%", "", "10%"}));
    // 50 % of ANA's fee of 400 is 200, and 10 % of CARLA's fee of 500 is 50.
    EXPECT_EQ(textos("DESCONTO"), (QStringList{"200,00", "0,00", "50,00"}));
    EXPECT_EQ(textos("LIQUIDO"), (QStringList{"200,00", "400,00", "450,00"}));
    EXPECT_EQ(textos("CLADESSER"), (QStringList{"1a SERIE", "2a SERIE"}));
    EXPECT_EQ(textos("NIVEL"), (QStringList{"E.F.", "E.F."}));
    EXPECT_EQ(textos("QTDSERIE"), (QStringList{"2", "1"}));
    // QTDSERIE counts one series, but the GERAL elements run on from series to series: 2, then 2 +
    // 1 = 3 students; 200, then 250 of discount; 600, then 600 + 450 = 1.050 net.
    EXPECT_EQ(textos("QTDGERAL"), (QStringList{"2", "3"}));
    EXPECT_EQ(textos("DESCONTOGERAL"), (QStringList{"200,00", "250,00"}));
    EXPECT_EQ(textos("LIQUIDOGERAL"), (QStringList{"600,00", "1.050,00"}));
}

// A line prints the fee after discount its title bills (worked exactly,
// rounded once) and the fee less it as the discount, so the two add up to
// the fee: 25,714 % of 36,07 leaves 26,79 (26,7949...), not 26,80.
TEST_F(ResumoPorAluno, FeeAfterDiscountIsTheCentTheTitleBills)
{
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 36.07 WHERE CLACODSER = '2S'"));
    // 36,07 x 0,74286 is 26,79496. Rounding first to three places would give 26,795 and then
    // 26,80, which is why it may be rounded only once. The discount is then 36,07 - 26,79 = 9,28.
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 25.714 WHERE ALUNUMMAT = '00012'"));
    const auto alunos = financeiro::alunosDoResumo(QStringLiteral("01"), QStringLiteral("2012"));
    ASSERT_TRUE(alunos);
    auto r = financeiro::relatorioDoResumoPorAluno(*alunos, QStringLiteral("01 - ESCOLA"), QStringLiteral("2012"), {},
                                                   QDate(2012, 6, 1));
    // value(0) gives an empty page when there is none, and the lambda below an empty text when the
    // element is absent, so missing output shows up as a failed comparison.
    const relatorio::PaginaDoDocumento p = r->monta().paginas.value(0);
    // The last line is CARLA's, since 2S is printed after 1S.
    auto ultimo = [&p](const char* nome) {
        const auto itens = p.doElemento(QString::fromLatin1(nome));
        return itens.isEmpty() ? QString() : itens.last().texto;
    };
    EXPECT_EQ(ultimo("LIQUIDO"), QStringLiteral("26,79"));
    EXPECT_EQ(ultimo("DESCONTO"), QStringLiteral("9,28"));
    // The total adds the net fees already rounded: 200 + 400 + 26,79.
    EXPECT_EQ(ultimo("LIQUIDOGERAL"), QStringLiteral("626,79"));
}

TEST_F(ResumoPorAluno, PaymentsListingOfOneTypeNamesUnknownStudents)
{
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400,
           QDate(2012, 2, 9), 400);
    // Unpaid, so it is read with the period but not printed.
    titulo(QStringLiteral("00011"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400);
    // Paid by an RGM that is not among the students: it gets the line "Matric nao localizado" and
    // its 400 stays out of the total.
    titulo(QStringLiteral("00099"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 12), 400,
           QDate(2012, 2, 9), 400);
    // Paid, but of type M, while the listing asks for P.
    titulo(QStringLiteral("00012"), QStringLiteral("M"), QStringLiteral("01"), QDate(2012, 2, 15), 300,
           QDate(2012, 2, 9), 300);
    // Dated 01/01/1950, it is left out of this listing, although the summary by group counts that
    // same date as paid.
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("02"), QDate(2012, 2, 20), 400,
           QDate(1950, 1, 1), 400);
    // Due in March, so it is the one title the search itself leaves out.
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("03"), QDate(2012, 3, 10), 400,
           QDate(2012, 3, 9), 400);
    const auto alunos = financeiro::alunosDoResumo(QStringLiteral("01"), QStringLiteral("2012"));
    const auto titulos = financeiro::titulosDoResumo(QStringLiteral("01"), QDate(2012, 2, 1), QDate(2012, 2, 29));
    ASSERT_TRUE(alunos && titulos);
    // The period is compared with the due date: the unpaid title and the one dated 1950 are among
    // the five. Payment and type are filtered later, when the listing is printed.
    ASSERT_EQ(titulos->size(), 5);
    matricial::Trabalho t;
    t.abre();
    financeiro::imprimePagamentosDoResumo(t, *titulos, *alunos, QStringLiteral("P"), QStringLiteral("2012"),
                                          QStringLiteral("ESCOLA"), QDate(2012, 6, 1));
    const QStringList p = t.linhasDaPagina(1);
    const QStringList esperadas{
        QStringLiteral(" ANO LETIVO: 2012            ESCOLA                                  PAG. 1"),
        QString(),
        QStringLiteral("              RELACAO DE PAGAMENTOS         DATA DE EMISSAO 01/06/2012"),
        QString(),
        QStringLiteral(" NOME                                 SERIE  RGM   PARCELA    VENC.      VALOR"),
        QString(),
        QStringLiteral(" ANA                                  1S     00010  01       10/02/2012 400,00"),
        QStringLiteral(" Matric nao localizado : 00099"),
        QString(),
        QStringLiteral("                                                      Total: 400,00"),
    };
    // The listing starts at row 1 of the page, so row 0 is skipped.
    EXPECT_EQ(p.mid(1, esperadas.size()), esperadas);
    // The rows after the total must be empty, so an extra title printed there would be caught.
    EXPECT_EQ(p.mid(1 + esperadas.size()).join(QString()), QString());
}

TEST_F(ResumoPorAluno, WindowSearchesAndShowsTheReport)
{
    abrePrincipal();
    Trel_fina_resumo_res janela;
    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("PRINT1"));
    // Both dates are still blank, so the search is refused and there is nothing to print.
    janela.CHECAClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Data inválida."));
    EXPECT_TRUE(visualizar->isHidden());
    janela.findChild<QLineEdit*>(QStringLiteral("DATAINICIAL"))->setText(QStringLiteral("01/02/2012"));
    janela.findChild<QLineEdit*>(QStringLiteral("DATAFINAL"))->setText(QStringLiteral("29/02/2012"));
    janela.CHECAClick();
    EXPECT_FALSE(visualizar->isHidden());
    relatorio::CapturaDeRelatorios captura;
    visualizar->click();
    ASSERT_EQ(captura.registros.size(), 1);
    // The report lists students, not titles: this test adds no title and still gets three lines,
    // with FABIO left out.
    EXPECT_EQ(captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("ALUNOMALU")).size(), 3);
    EXPECT_TRUE(visualizar->isHidden());
}

// The year in the window's "Ano Letivo" box is the year searched and the
// year printed: a clerk who types 2011 in a window opened on 2012 gets the
// students of 2011 under "ANO LETIVO: 2011", on the report and on the
// payments listing, never 2012's under that heading.
TEST_F(ResumoPorAluno, TheYearInTheBoxIsTheYearSearchedAndPrinted)
{
    // Only BRUNO gets a record of 2011 here, so a search that kept to 2012 would give itself away
    // by listing ANA and CARLA too.
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                           "VALUES ('01', '2011', '00011', '1S', 'A', 'N')"));
    abrePrincipal();
    Trel_fina_resumo_res janela;
    janela.findChild<QLineEdit*>(QStringLiteral("DATAINICIAL"))->setText(QStringLiteral("01/01/2011"));
    janela.findChild<QLineEdit*>(QStringLiteral("DATAFINAL"))->setText(QStringLiteral("31/12/2011"));
    // The year changes after the window has opened and before the search, so a year kept from the
    // opening would show up in the names or the heading.
    janela.findChild<QComboBox*>(QStringLiteral("anobox"))->setCurrentText(QStringLiteral("2011"));
    janela.CHECAClick();
    relatorio::CapturaDeRelatorios captura;
    janela.findChild<QPushButton*>(QStringLiteral("PRINT1"))->click();
    ASSERT_EQ(captura.registros.size(), 1);
    const relatorio::PaginaDoDocumento& p = captura.ultimo().documento.paginas[0];
    QStringList nomes;
    for (const auto& item : p.doElemento(QStringLiteral("ALUNOMALU")))
        nomes << item.texto;
    EXPECT_EQ(nomes, QStringList{QStringLiteral("BRUNO")});
    ASSERT_EQ(p.doElemento(QStringLiteral("ano")).size(), 1);
    EXPECT_EQ(p.doElemento(QStringLiteral("ano")).first().texto, QStringLiteral("ANO LETIVO: 2011"));
    // The listing of the titles paid.
    janela.findChild<QCheckBox*>(QStringLiteral("cbm"))->setChecked(true);
    // Printing the report hid the button, so the search runs again. With cbm checked, the same
    // PRINT1 sends the text listing to a print job instead of making the report.
    janela.CHECAClick();
    matricial::CapturaDeImpressao listagem;
    janela.findChild<QPushButton*>(QStringLiteral("PRINT1"))->click();
    ASSERT_EQ(listagem.trabalhos.size(), 1);
    // Row 1 holds the heading, as in the listing test above, and it must carry the year of the box
    // even though this test adds no titles.
    EXPECT_TRUE(listagem.ultimo().linhasDaPagina(1).value(1).startsWith(QStringLiteral(" ANO LETIVO: 2011 ")))
        << listagem.ultimo().linhasDaPagina(1).value(1).toStdString();
}
