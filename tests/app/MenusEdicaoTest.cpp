/*
 * Checks which menus and items the main window shows for an edition code. A test stores the code
 * in the session, has the window readjust itself, then reads the visible flags of the actions, so
 * nothing has to be drawn or clicked. The client menus replace one another between editions, while
 * changes to single items carry over from one edition to the next within the same window.
 */
#include "ShellFixture.h"

#include "app/FormRegistry.h"
#include "app/ItensDeMenu.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

class MenusEdicaoTest : public ShellTest {
protected:
    // Joins the captions of the visible menus tied to an edition; menus with edicao 0 are left
    // out. Two menus shown at once would give a run-together text such as "BelmoroMelquirus", so
    // comparing with one caption also proves that the others are hidden.
    QString menuClienteVisivel()
    {
        QString visivel;
        for (const MenuDeTopo& topo : menusDeTopo()) {
            if (topo.edicao != 0 && principal()->menu(topo.nome)->menuAction()->isVisible())
                visivel += topo.texto;
        }
        return visivel;
    }
    bool itemVisivel(const char* menu, const char* texto)
    {
        QAction* a = principal()->acao(QString::fromUtf8(menu), QString::fromUtf8(texto));
        return a && a->isVisible();
    }
    bool relatoriosVisivel()
    {
        return principal()->menuBar()->findChild<QAction*>(QStringLiteral("Relatorios1"))->isVisible();
    }
    // Sets the code first, because AjustaMenusEscola takes no argument and works from the session.
    void edicao(int codigo)
    {
        sessao().TipoEscola = codigo;
        principal()->AjustaMenusEscola();
    }
};

TEST_F(MenusEdicaoTest, EachEditionShowsItsClientMenuOnly)
{
    // Codes 0, 13 and 99 have no client menu and expect an empty text. The cases run without
    // rebuilding the window, so each step must also hide the menu of the step before.
    const std::pair<int, const char*> casos[] = {
        {0, ""},           {1, "Belmoro"}, {2, "Melquirus"}, {3, "Peludina"}, {4, "Pendrila"},
        {5, "Dorv"},       {7, "Omri"},    {8, "Quelm"},     {9, "Tizo"},     {12, "Brix"},
        {13, ""},          {99, ""},
    };
    for (const auto& [codigo, menu] : casos) {
        edicao(codigo);
        EXPECT_EQ(menuClienteVisivel(), QString::fromUtf8(menu)) << codigo;
    }
}

TEST_F(MenusEdicaoTest, LaidOutMenuHidesProductsAndCashDeskMaintenance)
{
    edicao(0);
    EXPECT_FALSE(itemVisivel("Cadastros1", "23 - Produtos"));
    EXPECT_FALSE(itemVisivel("Manutencao1", "88 - Manutenção do Frente de Caixa"));
    EXPECT_TRUE(itemVisivel("Manutencao1", "77 - Baixa de Títulos c/ Eventos"));
    EXPECT_TRUE(itemVisivel("Manutencao1", "86 - Cadastro de Eventos - Genérico"));
    EXPECT_TRUE(relatoriosVisivel());
}

TEST_F(MenusEdicaoTest, EditionSixHidesPaymentPositionsAndDiscountReset)
{
    edicao(6);
    EXPECT_EQ(menuClienteVisivel(), QStringLiteral("Tovane"));
    EXPECT_FALSE(itemVisivel("Manutencao1", "77 - Baixa de Títulos c/ Eventos"));
    EXPECT_FALSE(itemVisivel("Manutencao1", "07 - Posição de Pagamentos"));
    EXPECT_FALSE(itemVisivel("Manutencao1", "06 - Posição de Pagamentos Periódico"));
    EXPECT_FALSE(itemVisivel("Utilitarios1", "112 - Zerar Descontos"));
    EXPECT_TRUE(itemVisivel("Manutencao1", "76 - Manutenção de Títulos ( Deletar )"));
}

TEST_F(MenusEdicaoTest, EditionFourteenHidesTheReportLauncher)
{
    edicao(14);
    EXPECT_EQ(menuClienteVisivel(), QStringLiteral("Osko"));
    EXPECT_FALSE(relatoriosVisivel());
}

TEST_F(MenusEdicaoTest, ItemChangesOfAnEditionStayAfterAnotherUnitLogsIn)
{
    edicao(11);
    EXPECT_EQ(menuClienteVisivel(), QStringLiteral("Sarvenelo"));
    EXPECT_TRUE(itemVisivel("Cadastros1", "23 - Produtos"));
    EXPECT_TRUE(itemVisivel("Manutencao1", "88 - Manutenção do Frente de Caixa"));
    EXPECT_FALSE(itemVisivel("Manutencao1", "86 - Cadastro de Eventos - Genérico"));
    // Edition 1 swaps the client menu but leaves 23 and 88 shown and 86 hidden, as edition 11 set
    // them. Under edition 0, in the second test, these three are the other way round.
    edicao(1);
    EXPECT_EQ(menuClienteVisivel(), QStringLiteral("Belmoro"));
    EXPECT_TRUE(itemVisivel("Cadastros1", "23 - Produtos"));
    EXPECT_TRUE(itemVisivel("Manutencao1", "88 - Manutenção do Frente de Caixa"));
    EXPECT_FALSE(itemVisivel("Manutencao1", "86 - Cadastro de Eventos - Genérico"));
}

TEST_F(MenusEdicaoTest, ItemOfAnUnregisteredWindowIsDisabledUntilItRegisters)
{
    edicao(0);
    QAction* classes = principal()->acao(QStringLiteral("Cadastros1"), QStringLiteral("15 - Classes"));
    ASSERT_NE(classes, nullptr);
    FormRegistry::remove(QStringLiteral("TFrm_Cadastro_Classe_Unit"));
    // The item is checked only after this call, which brings its enabled state in line with the
    // registry.
    principal()->AjustaMenusEscola();
    EXPECT_FALSE(classes->isEnabled());
    // The factory may return null because the item is not triggered here; being registered is
    // enough to enable it.
    FormRegistry::registraJanela(QStringLiteral("TFrm_Cadastro_Classe_Unit"), [](QWidget*) { return nullptr; });
    principal()->AjustaMenusEscola();
    EXPECT_TRUE(classes->isEnabled());
    FormRegistry::remove(QStringLiteral("TFrm_Cadastro_Classe_Unit"));
    // Items that do nothing are shown and enabled.
    EXPECT_TRUE(principal()->acao(QStringLiteral("Manutencao1"),
                                  QStringLiteral("31 - Gerar Carnês  ( Gera Arquivo de Remessa )"))
                    ->isEnabled());
}
