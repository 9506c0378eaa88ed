/*
 * Checks two printed lists over a period, the manual settlements and the nosso número list,
 * together with their windows. The tests search with a filter for March 2012, print the rows under
 * a header with fixed dates and compare the lines of page 1. The filter and the header are
 * separate values: changing the period searched does not change the period printed.
 */
#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "reports/finance/BaixasENossoNumero.h"
#include "reports/finance/Registro.h"
#include "support/Janelas.h"

#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <memory>

// Adds to the payments database the columns these lists need, and holds the shared filter, header
// and printing helper.
class BaixasENossoNumero : public BancoDePagamentos {
protected:
    void SetUp() override
    {
        BancoDePagamentos::SetUp();
        executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'N'"));
        // Joins student, fee and the last digit of 2012: student 00010 and fee 02 give 00010022.
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = CARNUMMAT || CARNUMPAR || '2'"));
    }
    static financeiro::FiltroDoPeriodo marco()
    {
        financeiro::FiltroDoPeriodo f;
        f.unidade = QStringLiteral("01");
        f.anoLetivo = QStringLiteral("2012");
        f.inicio = QDate(2012, 3, 1);
        f.fim = QDate(2012, 3, 31);
        return f;
    }
    // The header of March's lists, emitted on 02/04/2012 08:30.
    static financeiro::CabecalhoDaRelacao deMarco(financeiro::CabecalhoDaRelacao c)
    {
        c.escola = QStringLiteral("ESCOLA TESTE");
        c.inicio = QDate(2012, 3, 1);
        c.fim = QDate(2012, 3, 31);
        c.emissao = QDateTime(QDate(2012, 4, 2), QTime(8, 30));
        return c;
    }
    // Prints rows with the given function and returns page 1, counted from 0, so p[6] is the
    // seventh line. It fills in the header through deMarco itself; passing one already filled
    // changes nothing.
    template <typename F>
    static QStringList imprime(F imprimir, financeiro::CabecalhoDaRelacao c, const financeiro::Linhas& linhas)
    {
        c = deMarco(c);
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        imprimir(t, linhas, c);
        return t.linhasDaPagina(1);
    }
};

TEST_F(BaixasENossoNumero, ManualSettlementsByPaymentKindWithRunningTotals)
{
    const auto linhas = financeiro::buscaBaixasManuais(marco());
    // The period goes by payment date: fee 04 is due on 10/04 but was paid on 11/03, so it belongs
    // to March.
    EXPECT_EQ(chaves(linhas), (QStringList{"00010/04", "00011/02", "00010/02"}));
    // Totals run on from one payment kind to the next. Cash ends at 800,00; the cheque adds 400,00
    // and gives 1.200,00, while the amount paid stays at 380,00, which is 400,00 less 5%.
    const QStringList esperado{
        " Tipo de Pagamento: Dinheiro",
        "",
        " 00010 JOSE PAI             10/04/2012 11/03/2012 400,00    0,00",
        " 00011                      10/02/2012 07/03/2012 400,00 5% 380,00",
        "",
        " Total Valor Titulo: R$ 800,00",
        " Total Valor Pago: R$ 380,00",
        "",
        " Tipo de Pagamento: Cheque",
        "",
        " 00010 JOSE PAI             10/02/2012 06/03/2012 400,00    0,00",
        "",
        " Total Valor Titulo: R$ 1.200,00",
        " Total Valor Pago: R$ 380,00"};
    const QStringList p = imprime(financeiro::imprimeBaixasManuais, financeiro::cabecalhoDasBaixasManuais(), *linhas);
    EXPECT_EQ(p[6], QStringLiteral(" RGM   NOME RESP            DATA VECTO DATA PAGTO VALOR TIT VALOR PAG"));
    EXPECT_EQ(p.mid(9, esperado.size()), esperado);

    // December 2011 to March 2012 crosses a year's end, so the period is refused with a message.
    auto doisAnos = marco();
    doisAnos.inicio = QDate(2011, 12, 15);
    EXPECT_EQ(financeiro::validaPeriodo(doisAnos), QStringLiteral("Selecione datas apenas entre o mesmo ano."));
}

TEST_F(BaixasENossoNumero, NossoNumeroListByParcel)
{
    auto f = marco();
    f.inicio = QDate(2012, 2, 1);
    // Rows follow the fee number, not the due date: fee 01, due on 02/03, comes before both fees
    // 02, due on 10/02, and 71 is last. The total is 90 + 400 + 380 + 400 + 100 = 1.370.
    const QStringList esperado{
        " 00011                   BRUNO LIMA           02/03/2012  00011012      90,00",
        " 00010 JOSE PAI          ANA SOUZA            10/02/2012  00010022     400,00",
        " 00011                   BRUNO LIMA           10/02/2012  00011022     380,00",
        " 00010 JOSE PAI          ANA SOUZA            10/03/2012  00010032     400,00",
        " 00011                   BRUNO LIMA           01/03/2012  00011712     100,00",
        "",
        "                                                             Total: 1.370,00"};
    const QStringList p = imprime(financeiro::imprimeNossoNumero, financeiro::cabecalhoDoNossoNumero(),
                                  *financeiro::buscaNossoNumero(f));
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE NOSSO NUMERO                    DATA DE EMISSAO: 02/04/2012 08:30"));
    // These dates come from the header, which still says March although the search began in
    // February.
    EXPECT_EQ(p[4], QStringLiteral(" VENC INICIAL: 01/03/2012        VENC FINAL: 31/03/2012"));
    EXPECT_EQ(p[6], QStringLiteral(" RGM   NOME RESP         NOME ALUNO           DATA VECTO  NOSSO NUM    VALOR"));
    EXPECT_EQ(p.mid(9, esperado.size()), esperado);
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Tfrm_NossoNum")));
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("TfrmBaiManual")));
}

// The window lays the titles out as they are read: the same page as the
// list of the rows searched, in a job that held another list's pages.
TEST_F(BaixasENossoNumero, NossoNumeroLaidOutAsReadLikeTheRowsSearched)
{
    auto f = marco();
    f.inicio = QDate(2012, 2, 1);
    const auto c = deMarco(financeiro::cabecalhoDoNossoNumero());
    const QStringList esperado = imprime(financeiro::imprimeNossoNumero, c, *financeiro::buscaNossoNumero(f));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // Leaves two pages of other content in the job, which the list must clear: a single page is
    // expected afterwards.
    t.imp(3, 1, QStringLiteral("OUTRA LISTA"));
    t.novaPagina();
    const auto titulos = financeiro::listaNossoNumero(t, f, c);
    // The optional holds the number of titles laid out, so it is checked before it is read.
    ASSERT_TRUE(titulos);
    EXPECT_EQ(*titulos, 5);
    EXPECT_EQ(t.paginas(), 1);
    EXPECT_EQ(t.linhasDaPagina(1), esperado);
}

// The search leaves its statement, with the values written in, on the clipboard.
TEST_F(BaixasENossoNumero, ManualSettlementsSearchGoesToTheClipboard)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = QStringLiteral("2012");
    // Emptied first, so that the text found later can only come from this search.
    QGuiApplication::clipboard()->clear();
    registraJanelasReportsFinance();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TfrmBaiManual"), nullptr));
    ASSERT_TRUE(janela);
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    filho<QPushButton>(janela.get(), "btBuscar")->click();
    const QString texto = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("SELECT CARNUMMAT"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CARANOLET = CAST('2012' AS VARCHAR(200))")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CARDATPAG BETWEEN '01.03.2012' AND '31.03.2012'")));
    // A question mark left over would be a parameter whose value was not written in.
    EXPECT_FALSE(texto.contains(QLatin1Char('?')));
}
