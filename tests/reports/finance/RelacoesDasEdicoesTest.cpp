/*
 * Tests the payment lists made for each edition, from the selection of rows through the printed
 * layouts to the windows. A filter names the edition, and the edition decides which titles are
 * read, in what order, and which periods are refused; the rows then go to a layout together with a
 * heading prepared separately. Expected keys give student, type and parcel, as in 00010/P02, and
 * come from one shared set of payments. The last test repeats part of this through windows made by
 * the form registry.
 */
#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "platform/textprint/Saida.h"
#include "reports/finance/RelacoesDasEdicoes.h"
#include "reports/finance/Registro.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>

using financeiro::EdicaoDaRelacao;
using financeiro::FiltroDaEdicao;

class RelacoesDasEdicoes : public BancoDePagamentos {
protected:
    // March 2012 is the starting period; each test then changes the fields it needs on its own
    // copy.
    static FiltroDaEdicao filtro(EdicaoDaRelacao edicao)
    {
        FiltroDaEdicao f;
        f.edicao = edicao;
        f.unidade = QStringLiteral("01");
        f.anoLetivo = QStringLiteral("2012");
        f.inicio = QDate(2012, 3, 1);
        f.fim = QDate(2012, 3, 31);
        return f;
    }
    // Takes the heading by value and returns it with a fixed school, period and issue time, so one
    // call can complete the heading of either kind of list.
    static financeiro::CabecalhoDaRelacao comDatas(financeiro::CabecalhoDaRelacao c)
    {
        c.escola = QStringLiteral("ESCOLA TESTE");
        c.inicio = QDate(2012, 3, 1);
        c.fim = QDate(2012, 3, 31);
        c.emissao = QDateTime(QDate(2012, 4, 2), QTime(8, 30));
        return c;
    }
};

TEST_F(RelacoesDasEdicoes, SelectionOfEachEdition)
{
    // Quelm: the school year of the period, every type but material and reservation.
    FiltroDaEdicao quelm = filtro(EdicaoDaRelacao::Quelm);
    // 00010/P12 is missing although it was paid in March 2012: it was due in December 2011, and
    // this edition reads one school year only.
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDaEdicao(quelm)),
              (QStringList{"00011/D01", "00010/P02", "00011/P02", "00010/P03", "00010/P04"}));
    quelm.reserva = true;
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDaEdicao(quelm)), QStringList{"00011/R71"});
    quelm.material = true;  // both boxes: nothing
    EXPECT_TRUE(financeiro::buscaRelacaoDaEdicao(quelm)->isEmpty());
    FiltroDaEdicao anoAnterior = filtro(EdicaoDaRelacao::Quelm);
    // With anoAnterior the period may begin in 2011; turning it off below makes the same dates
    // fail. With porParcela off the rows are ordered by student and not by parcel.
    anoAnterior.anoAnterior = true;
    anoAnterior.inicio = QDate(2011, 12, 1);
    anoAnterior.porParcela = false;
    EXPECT_TRUE(financeiro::validaFiltroDaEdicao(anoAnterior).isEmpty());
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDaEdicao(anoAnterior)),
              (QStringList{"00010/P02", "00010/P03", "00010/P04", "00011/D01", "00011/P02"}));
    anoAnterior.anoAnterior = false;
    EXPECT_EQ(financeiro::validaFiltroDaEdicao(anoAnterior), QStringLiteral("Selecione datas apenas entre o mesmo ano."));

    // Osko: every type of every school year paid in the period, by family.
    FiltroDaEdicao osko = filtro(EdicaoDaRelacao::Osko);
    osko.porParcela = false;
    // Unlike the Quelm list, this one holds P12 and R71 as well. Rows run by parcel, 01 to 71,
    // even with porParcela off.
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDaEdicao(osko)),
              (QStringList{"00011/D01", "00010/P02", "00011/P02", "00010/P03", "00010/P04", "00010/P12", "00011/R71"}));
    osko.inicio = QDate(2011, 12, 1);
    EXPECT_FALSE(financeiro::validaFiltroDaEdicao(osko).isEmpty());

    // Due date: every title due in the period, paid or not, of the chosen type.
    FiltroDaEdicao vencto = filtro(EdicaoDaRelacao::OskoVencto);
    vencto.inicio = QDate(2012, 2, 1);
    // Due dates decide here, so 00010/P04, paid in March but due on 10/04, stays out until the end
    // of the period moves to May.
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDaEdicao(vencto)),
              (QStringList{"00010/P02", "00011/P02", "00011/R71", "00011/D01", "00010/P03"}));
    vencto.tipo = QStringLiteral("P");
    vencto.fim = QDate(2012, 5, 31);
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDaEdicao(vencto)),
              (QStringList{"00010/P02", "00011/P02", "00010/P03", "00010/P04", "00010/P05"}));
}

TEST_F(RelacoesDasEdicoes, ParcelLayoutWithCount)
{
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimePorParcela(t, *financeiro::buscaRelacaoDaEdicao(filtro(EdicaoDaRelacao::Quelm)),
                                  comDatas(financeiro::cabecalhoDaEdicao(false)), true);
    const QStringList p = t.linhasDaPagina(1);
    EXPECT_EQ(p[6], QStringLiteral(" RGM   NOME RESP         NOME ALUNO           DATA VECTO  DATA PAGTO   VALOR"));
    const QStringList linhas{
        " Parcela: 01",
        "",
        " 00011                   BRUNO LIMA           02/03/2012  09/03/2012    90,00",
        "",
        " Total: R$ 90,00",
        "",
        " Parcela: 02",
        "",
        " 00010 JOSE PAI          ANA SOUZA            10/02/2012  06/03/2012   400,00",
        " 00011                   BRUNO LIMA           10/02/2012  07/03/2012   380,00",
        "",
        " Total: R$ 780,00"};
    EXPECT_EQ(p.mid(9, linhas.size()), linhas);
    // 90,00 + 780,00 + 400,00 + 400,00 make 1.670,00 for the five titles. The groups of parcels 03
    // and 04 lie between the lines compared above and this one.
    EXPECT_EQ(p[36], QStringLiteral("                               Qtd: 5            Total Geral: 1.670,00"));
}

TEST_F(RelacoesDasEdicoes, FamilyLayoutCountsAndShowsTheType)
{
    FiltroDaEdicao osko = filtro(EdicaoDaRelacao::Osko);
    osko.porParcela = false;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimePorFamilia(t, *financeiro::buscaRelacaoDaEdicao(osko), comDatas(financeiro::cabecalhoDaEdicao(false)));
    // Number and names print only when the student differs from the row above, so 00010 is named
    // again after 00011. The seven rows add up to 2.170,00.
    const QStringList linhas{
        " 00011                   BRUNO LIMA           02/03/2012  09/03/2012    90,00 D",
        " 00010 JOSE PAI          ANA SOUZA            10/02/2012  06/03/2012   400,00 P",
        " 00011                   BRUNO LIMA           10/02/2012  07/03/2012   380,00 P",
        " 00010 JOSE PAI          ANA SOUZA            10/03/2012  10/03/2012   400,00 P",
        "                                              10/04/2012  11/03/2012   400,00 P",
        "                                              10/12/2011  05/03/2012   400,00 P",
        " 00011                   BRUNO LIMA           01/03/2012  08/03/2012   100,00 R",
        "",
        "                                         Qtd: 7              Total: 2.170,00"};
    EXPECT_EQ(t.linhasDaPagina(1).mid(9, linhas.size()), linhas);
}

TEST_F(RelacoesDasEdicoes, PaymentsAtDueDateFromTheDayBeforeThePeriod)
{
    // The period below starts on 5 March, so the payment of the 4th is listed and the one of the
    // 3rd is not.
    titulo("2012", "00011", "P", "03", QDate(2012, 3, 10), 400, 400, QDate(2012, 3, 4), "M", "N", {});
    titulo("2012", "00011", "E", "05", QDate(2012, 3, 20), 50, 50, QDate(2012, 3, 3), "M", "N", {});
    FiltroDaEdicao vencto = filtro(EdicaoDaRelacao::OskoVencto);
    vencto.inicio = QDate(2012, 3, 5);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::CabecalhoDaRelacao c = comDatas(financeiro::cabecalhoNoVencimento(QString()));
    // The planned value sums the titles due in the period, 400 + 400 + 50 = 850,00, including the
    // one whose payment is not listed. Paid is -5 + 400 = 395,00, which leaves a difference of
    // 455,00.
    financeiro::imprimeNoVencimento(t, *financeiro::buscaRelacaoDaEdicao(vencto), c, vencto.inicio, vencto.fim);
    const QStringList p = t.linhasDaPagina(1);
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE PAGAMENTOS NO VENCIMENTO               EMISSAO: 02/04/2012 08:30"));
    const QStringList linhas{
        " 00010 JOSE PAI          ANA SOUZA            10/03/2012  10/03/2012    -5,00 P",
        " 00011                   BRUNO LIMA           10/03/2012  04/03/2012   400,00 P",
        " " + QString(79, QLatin1Char('-')),
        " Vr.prev. : 850,00    Dif.: 455,00       Qtd pago: 2     Total pago: 395,00"};
    EXPECT_EQ(p.mid(9, linhas.size()), linhas);
    // The type letter adds its word to the title; the heading printed above, made without a type,
    // ends at VENCIMENTO.
    EXPECT_EQ(financeiro::cabecalhoNoVencimento(QStringLiteral("M")).titulo.first(),
              QStringLiteral("RELAÇÃO DE PAGAMENTOS NO VENCIMENTO MATRÍCULA"));
}

TEST_F(RelacoesDasEdicoes, WindowsRefuseTwoYearsAndOskoPrintsWithoutExporting)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    registraJanelasReportsFinance();
    // Windows from the registry are made here without a parent, so the test owns them and deletes
    // them.
    std::unique_ptr<QDialog> quelm(FormRegistry::cria(QStringLiteral("Tfrm_Pag_quelm"), nullptr));
    ASSERT_TRUE(quelm);
    filho<QDateEdit>(quelm.get(), "dtpIni")->setDate(QDate(2011, 12, 1));
    filho<QDateEdit>(quelm.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    QTest::mouseClick(filho<QPushButton>(quelm.get(), "btBuscar"), Qt::LeftButton);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas.first().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Selecione datas apenas entre o mesmo ano."));

    std::unique_ptr<QDialog> osko(FormRegistry::cria(QStringLiteral("Tfrm_Pag_osko"), nullptr));
    ASSERT_TRUE(osko);
    filho<QDateEdit>(osko.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(osko.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    // The box is ticked on purpose: in this window printing must still produce pages and write no
    // file.
    filho<QCheckBox>(osko.get(), "CBarq")->setChecked(true);
    QTest::mouseClick(filho<QPushButton>(osko.get(), "btBuscar"), Qt::LeftButton);
    matricial::CapturaDeImpressao captura;
    QTest::mouseClick(filho<QPushButton>(osko.get(), "btImp"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_EQ(captura.ultimo().linha(1, 10).right(1), QStringLiteral("D"));  // the family layout
    EXPECT_FALSE(QFile::exists(QStringLiteral("relcarpag.txt")));
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Tfrm_Pag_osko_2")));
}
