#include "BancoDeListas.h"
#include "reports/lists/Descontos.h"
#include "reports/lists/Tfrm_END_des1.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "support/Janelas.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>

using namespace descontos;

namespace {

class Descontos : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe("N2", "JARDIM", 1, 380);
        familia("00010", {{"RESNOMPAI", "JOAO"}, {"RESPAIRG", "11.111"}, {"RESDESEND", "RUA A, 1"}});
        aluno("00001", "ANA", "00010", "N2", "A", {{"ALUMAERES", "P"}, {"HISNUMCHA", "01"}, {"HISTIPMAT", "B"},
                                                   {"ALUPERDES", 100}});
        insere("XOVDMEN", {{"MENNUMUNI", "01"}, {"MENANOLET", "2026"}, {"MENNUMSER", "N2"}, {"MENMESMEN", "01"},
                           {"MENVALIND", 400}});
        for (int p = 3; p <= 6; ++p)
            titulo("00001", "P", QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')), 200, QDate(2026, p, 10),
                   p == 3 ? QVariant(QDate(2026, 3, 9)) : QVariant(), {{"CARPERDES", 50}});
    }
    Busca periodo()
    {
        Busca b;
        b.unidade = "01";
        b.anoLetivo = "2026";
        b.inicial = QDate(2026, 1, 1);
        b.final_ = QDate(2026, 12, 31);
        b.hoje = QDate(2026, 6, 10);  // the June fee is due today: not listed
        return b;
    }
    // The first page of the discount layout of the titles.
    QStringList paginaDeDescontos(const Linhas& titulos)
    {
        matricial::CapturaDeImpressao captura;
        matricial::Trabalho t(matricial::formato66x132Paisagem());
        t.abre();
        imprimeDescontos(t, titulos, periodo(), "COLEGIO MODELO", QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
        t.fecha();
        return captura.ultimo().linhasDaPagina(1);
    }
};

}  // namespace

TEST_F(Descontos, DescontosComEnderecoEParcelas)
{
    const auto titulos = busca(periodo());
    ASSERT_TRUE(titulos);
    ASSERT_EQ(titulos->size(), 3);
    const QStringList p = paginaDeDescontos(*titulos);
    EXPECT_EQ(p[1], QString(44, ' ') + "COLEGIO MODELO" + QString(36, ' ') + "PAG.: 1");
    EXPECT_EQ(p[4], " VENCIMENTO INICIAL: 01/01/2026  VENCIMENTO FINAL: 31/12/2026");
    EXPECT_EQ(p[8], " JDA ANA                     RUA A, 1                           JOAO                   11.111"
                    "    400,00   50,00   200,00   200,00");
    EXPECT_EQ(p[9].mid(29), "P A R C E L A:  0 4" + QString(49, ' ') + "400,00   50,00   200,00   200,00");
    EXPECT_EQ(p[10].mid(29, 19), "P A R C E L A:  0 3");
    EXPECT_TRUE(p[12].endsWith("Total DESCONTOS : 600,00"));
    EXPECT_TRUE(p[13].endsWith("Total TITULOS : 600,00"));
}

TEST_F(Descontos, BolsistasDoAnoSemDatas)
{
    Busca b = periodo();
    b.bolsistas100 = true;
    // Her 2026 kept the 50 % it was billed with when her 2027 was saved:
    // she held no full scholarship that year, whatever her discount is now.
    insere("XOVDHIS", {{"HISNUMUNI", "01"}, {"HISANOLET", "2027"}, {"HISNUMMAT", "00001"}, {"HISNUMSER", "N2"},
                       {"HISTIPTUR", "A"}, {"HISTIPMAT", "B"}});
    executa("UPDATE XOVDHIS SET HISVALANO = 'S', HISPERDES = 50 WHERE HISANOLET = '2026'");
    EXPECT_TRUE(busca(b)->isEmpty());
    executa("UPDATE XOVDHIS SET HISPERDES = 100 WHERE HISANOLET = '2026'");
    const auto alunos = busca(b);
    ASSERT_EQ(alunos->size(), 1);
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x132Paisagem());
    t.abre();
    imprimeBolsistas(t, *alunos, "COLEGIO MODELO", QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
    t.fecha();
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(p[2], QString(44, ' ') + "DESCONTO: 100%");
    EXPECT_TRUE(p[7].startsWith(" 00001   JDA   ANA"));
    EXPECT_TRUE(p[7].endsWith("380,00"));
    EXPECT_EQ(p[7].size(), 129);
    EXPECT_TRUE(p[9].endsWith("Total TITULOS : 380,00"));
    executa("UPDATE XOVDHIS SET HISTIPMAT = 'N'");
    EXPECT_TRUE(busca(b)->isEmpty());
}

// A class fee typed past the cent in an older version (380,005) prints
// 380,01 for each scholarship student: the total adds those cents (760,02;
// the fees' exact sum prints 760,01). ANA's fees of the year billed at
// 100 %, BIA's not billed yet (her discount of now is the year's).
TEST_F(Descontos, BolsistasSomamOsCentavosDasLinhas)
{
    executa("UPDATE XOVDCLA SET CLAVALIND = 380.005");
    executa("UPDATE XOVDCAR SET CARPERDES = 100");
    aluno("00002", "BIA", "00010", "N2", "A", {{"ALUMAERES", "P"}, {"HISNUMCHA", "02"}, {"HISTIPMAT", "B"},
                                               {"ALUPERDES", 100}});
    Busca b = periodo();
    b.bolsistas100 = true;
    const auto alunos = busca(b);
    ASSERT_EQ(alunos->size(), 2);
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x132Paisagem());
    t.abre();
    imprimeBolsistas(t, *alunos, "COLEGIO MODELO", QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
    t.fecha();
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(p.filter("380,01").size(), 2);
    ASSERT_EQ(p.filter("Total TITULOS").size(), 1);
    EXPECT_TRUE(p.filter("Total TITULOS").first().endsWith("Total TITULOS : 760,02")) << p.filter("Total").join('\n').toStdString();
}

TEST_F(Descontos, DatasEmDoisAnosBuscamOAnoLetivoDaJanela)
{
    Tfrm_END_des1 janela;
    filho<QDateEdit>(&janela, "dtpIni")->setDate(QDate(2011, 12, 15));
    filho<QDateEdit>(&janela, "dtpFin")->setDate(QDate(2012, 1, 10));
    QTest::mouseClick(filho<QPushButton>(&janela, "btBuscar"), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    filho<QDateEdit>(&janela, "dtpIni")->setDate(QDate(2012, 1, 1));
    QTest::mouseClick(filho<QPushButton>(&janela, "btBuscar"), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(filho<QPushButton>(&janela, "btVis")->isHidden());
}

// A fee table without a January row for the series: the discounted titles
// are listed all the same, on the class's monthly fee.
TEST_F(Descontos, SemLinhaDeJaneiroABaseEAMensalidadeDaClasse)
{
    executa("UPDATE XOVDMEN SET MENMESMEN = '02'");
    const auto titulos = busca(periodo());
    ASSERT_TRUE(titulos);
    ASSERT_EQ(titulos->size(), 3);
    const QStringList p = paginaDeDescontos(*titulos);
    EXPECT_TRUE(p[8].endsWith("380,00   50,00   190,00   200,00")) << p[8].toStdString();
    EXPECT_TRUE(p[12].endsWith("Total DESCONTOS : 570,00")) << p[12].toStdString();
}

// The discount printed is the one the title took off the fee: 100,40 at
// 12,3456 % bills 88,01 (100,40 x 0,876544 = 88,0050176), so 12,39 came
// off, not 12,40 (100,40 x 12,3456 % = 12,3949824 rounded twice).
TEST_F(Descontos, ODescontoEOQueOTituloTirouDaMensalidade)
{
    executa("UPDATE XOVDMEN SET MENVALIND = 100.40");
    executa("UPDATE XOVDCAR SET CARPERDES = 12.3456, CARVALCAR = 88.01, CARVALPAG = 88.01");
    const auto titulos = busca(periodo());
    ASSERT_TRUE(titulos);
    const QStringList p = paginaDeDescontos(*titulos);
    EXPECT_TRUE(p[8].endsWith("100,40   12,35    12,39    88,01")) << p[8].toStdString();
    EXPECT_TRUE(p[12].endsWith("Total DESCONTOS : 37,17")) << p[12].toStdString();
}
