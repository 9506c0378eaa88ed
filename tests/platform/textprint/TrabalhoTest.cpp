#include "platform/textprint/Trabalho.h"

#include <gtest/gtest.h>

using matricial::Trabalho;

#include "support/ImpressaoQt.h"

namespace {

QStringList primeiras(const Trabalho& t, int pagina, int n) { return t.linhasDaPagina(pagina).mid(0, n); }

}  // namespace

TEST(PaginasDeTexto, TextosCaemNaLinhaENaColunaPedidas)
{
    Trabalho t;
    t.abre();
    t.imp(2, 2, QStringLiteral("ANO LETIVO:2026"));
    t.impNegrito(2, 25, QStringLiteral("ESCOLA MODELO"));
    t.imp(2, 72, QStringLiteral("PAG. 1"));
    t.linhaDupla(4, 2, 10);
    t.impValor(5, 10, 1234.5, QStringLiteral("#,##0.00"));
    t.impValor(6, 10, 5, QStringLiteral("#,##0.00"));
    t.impDireita(6, 30, QStringLiteral("1.234,56"));
    t.imp(7, 5, QStringLiteral("ABCDEF"));
    t.imp(7, 7, QStringLiteral("xy"));  // a later text overwrites the columns it covers
    const QStringList esperado{
        QString(),
        QStringLiteral(" ANO LETIVO:2026        ESCOLA MODELO                                  PAG. 1"),
        QString(),
        QStringLiteral(" ========="),
        QStringLiteral("         1.234,50"),
        QStringLiteral("             5,00     1.234,56"),  // ends at column 30
        QStringLiteral("    ABxyEF"),
        QString(),
    };
    EXPECT_EQ(primeiras(t, 1, 8), esperado);
    EXPECT_EQ(t.linhasDaPagina(1).size(), 66);
}

TEST(PaginasDeTexto, NovaPaginaComecaEmBrancoEAbreEsvaziaOTrabalho)
{
    Trabalho t(matricial::formato32x80());
    t.imp(1, 1, QStringLiteral("velho"));
    t.abre();
    t.imp(1, 1, QStringLiteral("um"));
    t.novaPagina();
    t.imp(3, 4, QStringLiteral("dois"));
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_EQ(t.linha(1, 1), QStringLiteral("um"));
    EXPECT_EQ(t.linha(2, 1), QString());
    EXPECT_EQ(t.linha(2, 3), QStringLiteral("   dois"));
    EXPECT_EQ(t.linhasDaPagina(2).size(), 32);
    EXPECT_EQ(t.linha(3, 1), QString());  // no such page
}

TEST(PaginasDeTexto, EstiloPadraoNegritoValeParaOsTextosSemEstiloProprio)
{
    Trabalho t;
    t.setNegritoPadrao(true);
    t.imp(1, 1, QStringLiteral("a"));
    t.impCondensado(2, 1, QStringLiteral("b"));
    t.setNegritoPadrao(false);
    t.imp(3, 1, QStringLiteral("c"));
    const auto& textos = t.pagina(0).textos;
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[0].negrito);
    EXPECT_TRUE(textos[1].negrito);
    EXPECT_TRUE(textos[1].condensado);
    EXPECT_FALSE(textos[2].negrito);
}

TEST(PaginasDeTexto, AcentosSaoTrocadosQuandoOTrabalhoPede)
{
    Trabalho t;
    t.imp(1, 1, QStringLiteral("AÇÃO Média 1º ano, 2ª série, pão è ñ"));
    EXPECT_EQ(t.linha(1, 1), QStringLiteral("ACAO Media 1o ano, 2a serie, pao e n"));
    t.setTiraAcentos(false);
    EXPECT_EQ(t.linha(1, 1), QStringLiteral("AÇÃO Média 1º ano, 2ª série, pão è ñ"));
}
