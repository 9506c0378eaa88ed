/*
 * Follows payments made by cheque from the search to the printed page, first through direct calls
 * and then through the window. The fixture adds cheques to titles that come from its base class,
 * and the print function joins the two, setting the cheques under the title they paid. The direct
 * tests compare exact lines for both editions; the window tests search, print into a capture and
 * check which school year was used.
 */
#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/textprint/Saida.h"
#include "reports/finance/ListaDeCheques.h"
#include "reports/finance/Registro.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using financeiro::FiltroDeCheques;

// The fee 02 of student 00010 paid by cheque with two cheques recorded (one
// noted with "*"), the fee 03 by a pre-dated cheque with none.
class ListaDeCheques : public BancoDePagamentos {
protected:
    void SetUp() override
    {
        BancoDePagamentos::SetUp();
        cheque("02", "P", "341", "000123", 200.0, "*conferido");
        // The amount is NULL, and its column is expected blank, not as 0,00.
        cheque("02", "P", "033", "000124", QVariant(QMetaType(QMetaType::Double)), "pendente");
        // Same student, year and instalment as the first two, but payment type M: it must stay off
        // the page even though its note has a "*", which shows that the type takes part in
        // matching cheques to titles.
        cheque("02", "M", "001", "999999", 10.0, "*outro titulo");
    }
    // Unit, year and student are fixed in the statement, so each cheque belongs to student 00010
    // in 2012. The amount is a QVariant so that a NULL can be passed.
    void cheque(const char* parcela, const char* tipo, const char* banco, const char* numero, const QVariant& valor,
                const char* nota)
    {
        executa(QStringLiteral("INSERT INTO XOVDCHEQUE (CHEQNUMUNI, CHEQANOLET, CHEQNUMMAT, CHEQNUMPAR, CHEQTIPPAG, "
                               "CHEQBANCO, CHEQNUMCHE, CHEQVALOR, CHEQMEMO) VALUES ('01', '2012', '00010', ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(parcela), QString::fromLatin1(tipo), QString::fromLatin1(banco),
                 QString::fromLatin1(numero), valor, QString::fromLatin1(nota)});
    }
    static FiltroDeCheques filtro(bool belmoro = false)
    {
        FiltroDeCheques f;
        f.unidade = QStringLiteral("01");
        f.anoLetivo = QStringLiteral("2012");
        f.inicio = QDate(2012, 3, 1);
        f.fim = QDate(2012, 3, 31);
        f.belmoro = belmoro;
        return f;
    }
    // Joins two separate loads: the titles, limited by the filter, and the cheques of the whole
    // unit and year. The second takes 01 and 2012 as literals, so they must be kept equal to those
    // of filtro(). Both results are dereferenced at once, so the queries have to succeed.
    static QStringList pagina(const FiltroDeCheques& f, bool asterisco)
    {
        financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDosCheques();
        c.escola = QStringLiteral("ESCOLA TESTE");
        c.inicio = f.inicio;
        c.fim = f.fim;
        c.emissao = QDateTime(QDate(2012, 4, 2), QTime(8, 30));
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        financeiro::imprimeCheques(t, *financeiro::buscaPagamentosComCheque(f),
                                   *financeiro::ChequesDosTitulos::carrega(QStringLiteral("01"), QStringLiteral("2012")), c,
                                   asterisco);
        return t.linhasDaPagina(1);
    }
};

TEST_F(ListaDeCheques, TitlesByChequeWithTheirChequesAndTotal)
{
    // The total adds the titles, 0,00 and -5,00; the 200,00 of a cheque does not enter it. The
    // title of 10/03 has no recorded cheque and still prints its own line.
    const QStringList esperado{
        " RGM     NOME                  BANCO   N.CHEQUE TIPO  DATA PGTO  PARC  VALOR",
        "",
        " 00010   ANA SOUZA                               C    06/03/2012  02     0,00",
        "                               341     000123                          200,00",
        "                               033     000124",
        "                                                 P    10/03/2012  03    -5,00",
        "",
        "                                                             Total: -5,00"};
    const QStringList p = pagina(filtro(), false);
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE PAGAMENTOS COM CHEQUE           DATA DE EMISSAO: 02/04/2012 08:30"));
    EXPECT_EQ(p.mid(6, esperado.size()), esperado);
}

TEST_F(ListaDeCheques, BelmoroListsChequesOnlyAndTheMarkedOnes)
{
    // The comparison starts at entry 8, past the column headings. The pre-dated fee 03 is gone,
    // which brings the total to 0,00, and cheque 000124 is gone because its note has no "*".
    const QStringList esperado{
        " 00010   ANA SOUZA                               C    06/03/2012  02     0,00",
        "                               341     000123                          200,00",
        "",
        "                                                             Total: 0,00"};
    EXPECT_EQ(pagina(filtro(true), true).mid(8, esperado.size()), esperado);

    // December 2011 to March 2012 crosses a year: one edition refuses the span, the other accepts
    // it, and its search still returns a single title.
    FiltroDeCheques doisAnos = filtro();
    doisAnos.inicio = QDate(2011, 12, 1);
    EXPECT_EQ(financeiro::validaFiltroDeCheques(doisAnos), QStringLiteral("Selecione datas apenas entre o mesmo ano."));
    doisAnos.belmoro = true;
    EXPECT_TRUE(financeiro::validaFiltroDeCheques(doisAnos).isEmpty());
    EXPECT_EQ(financeiro::buscaPagamentosComCheque(doisAnos)->size(), 1);
}

TEST_F(ListaDeCheques, WindowSearchesAndPrints)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = QStringLiteral("2012");
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Tfrm_lis_cheque_belmoro")));
    // Each dialog here is a temporary, destroyed once its title is compared. The class name is
    // added to the message to tell which of the two failed.
    for (const char* classe : {"Tfrm_lis_cheque", "Tfrm_lis_cheque_belmoro"})
        EXPECT_EQ(std::unique_ptr<QDialog>(FormRegistry::cria(QString::fromLatin1(classe), nullptr))->windowTitle(),
                  QStringLiteral("Relação de Pagamentos com Cheque"))
            << classe;
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Tfrm_lis_cheque"), nullptr));
    ASSERT_TRUE(janela);
    janela->show();
    EXPECT_EQ(filho<QDateEdit>(janela.get(), "dtpFin")->date().day(), 28);
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    // F5 does the search and F7 prints what it found, so the order of the keys matters. The job
    // must be a direct print, not a preview.
    QTest::keyClick(janela.get(), Qt::Key_F5);
    matricial::CapturaDeImpressao captura;
    QTest::keyClick(janela.get(), Qt::Key_F7);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_FALSE(captura.ultimo().visualizar());
    EXPECT_TRUE(filho<QPushButton>(janela.get(), "btImp")->isHidden());
    // The titles and their cheques are those of the main window's school
    // year (2012): the fee's cheque follows it.
    EXPECT_EQ(captura.ultimo().linha(1, 10).trimmed(), QStringLiteral("341     000123                          200,00"));
}

// The titles and their cheques are those of the main window's school year
// at the search, not of the year it showed when the window was opened.
TEST_F(ListaDeCheques, ChequesOfTheMainWindowsYearAtTheSearch)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    // Declared before the list window and so destroyed after it: the main window is still there
    // when the search needs its year.
    TFrm_MORVALINE_Unit principal;
    principal.CBANO()->addItems({QStringLiteral("2011"), QStringLiteral("2012")});
    principal.CBANO()->setCurrentText(QStringLiteral("2011"));
    principal.mostraUnidade(QStringLiteral("01 - ESCOLA TESTE"));
    registraJanelasReportsFinance();
    for (const char* classe : {"Tfrm_lis_cheque", "Tfrm_lis_cheque_belmoro"})
        EXPECT_EQ(std::unique_ptr<QDialog>(FormRegistry::cria(QString::fromLatin1(classe), nullptr))->windowTitle(),
                  QStringLiteral("Relação de Pagamentos com Cheque"))
            << classe;
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Tfrm_lis_cheque"), nullptr));
    ASSERT_TRUE(janela);
    janela->show();
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    // The year changes after the list window is created and before the search. The cheques are
    // recorded under 2012 alone, so a window that had kept 2011 would not print 000123.
    principal.CBANO()->setCurrentText(QStringLiteral("2012"));
    filho<QPushButton>(janela.get(), "btBuscar")->click();
    matricial::CapturaDeImpressao captura;
    filho<QPushButton>(janela.get(), "btVis")->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().linhasDaPagina(1).join('\n').contains(QStringLiteral("000123")));
}
