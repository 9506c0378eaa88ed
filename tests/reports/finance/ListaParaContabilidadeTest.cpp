#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "reports/finance/ListaParaContabilidade.h"
#include "reports/finance/Registro.h"

using financeiro::FiltroDaContabilidade;

class ListaParaContabilidade : public BancoDePagamentos {
protected:
    void SetUp() override
    {
        BancoDePagamentos::SetUp();
        executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'N'"));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARVALMUL = 12.5 WHERE CARNUMMAT = '00011' AND CARNUMPAR = '02'"));
    }
    static FiltroDaContabilidade filtro(int mes, bool porPagamento)
    {
        return {QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("1S"), QStringLiteral("A"), mes, porPagamento};
    }
};

TEST_F(ListaParaContabilidade, ByDueMonthOrPaymentMonth)
{
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(2, false))), (QStringList{"00010/02", "00011/02"}));
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(3, false))), (QStringList{"00010/03", "00011/71"}));
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(3, true))),
              (QStringList{"00010/02", "00010/03", "00010/04", "00011/02", "00011/71"}));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'T' WHERE ALUNUMMAT = '00011'"));
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(2, false))), QStringList{"00010/02"});
}

TEST_F(ListaParaContabilidade, LinesTotalsAndCounts)
{
    const auto titulos = financeiro::buscaContabilidade(filtro(2, false));
    EXPECT_EQ(financeiro::linhaDaContabilidade(titulos->at(1)),
              QStringLiteral("00011      BRUNO LIMA                                  5 %       380,00   400,00    03     "
                             "12,50    S  07/03/2012    ESCOLA"));
    EXPECT_EQ(financeiro::linhaDaContabilidade(titulos->at(0)),
              QStringLiteral("00010      ANA SOUZA                                             0,00     400,00    03     "
                             "         S  06/03/2012    CHEQUE"));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeContabilidade(t, *titulos, {QStringLiteral("02"), QStringLiteral("1S"), QStringLiteral("A"),
                                                   QStringLiteral("M"), QDate(2012, 4, 2)});
    QList<matricial::Texto> esperados{
        {2, 2, QStringLiteral("RELACAO PARA CONTABILIDADE"), false, true},
        {2, 60, QStringLiteral("EMISSAO: 02/04/2012"), false, true},
        {3, 25, QStringLiteral(" -  ENSINO FUNDAMENTAL"), false, true},
        {7, 2, financeiro::linhaDaContabilidade(titulos->at(0)), false, true},
        {11, 40, QStringLiteral("380,00"), false, true},
        {11, 45, QStringLiteral("800,00"), false, true},
        {11, 55, QStringLiteral("12,50"), false, true},
        {15, 2, QStringLiteral("QUANTIDADE DE ALUNOS QUE PAGARAM:"), false, true},
        {15, 40, QStringLiteral("2"), false, true},
        {15, 54, QStringLiteral("380,00"), false, true},
        {16, 2, QStringLiteral("QUANTIDADE DE ALUNOS COM MULTA:"), false, true},
        {16, 40, QStringLiteral("1"), false, true},
        {16, 54, QStringLiteral("12,50"), false, true}};
    const auto& textos = t.pagina(0).textos;
    for (const auto& e : esperados)
        EXPECT_TRUE(textos.contains(e)) << e.linha << "," << e.coluna << " " << e.texto.toStdString();
    EXPECT_EQ(t.paginas(), 1);
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Tfrm_Rel_Cont_Pelud")));
}
