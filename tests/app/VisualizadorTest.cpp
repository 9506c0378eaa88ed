/*
 * Opens the report list window over the main window and drives it by mouse and keyboard, as a user
 * would. SetUp prepares the base fixture, registers three fake windows and shows the list. The
 * tests pick an entry by its exact text, then read what was opened, which message was shown, and
 * what the main window's title and the form slots hold afterwards.
 */
#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_VISUALIZADOR_QRP_Unit.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace {

class Visualizador : public ComPrincipal {
protected:
    void SetUp() override
    {
        // The base runs first because the list window below takes principal as its parent.
        ComPrincipal::SetUp();
        registraFalsa(QStringLiteral("TREL_VEN2"));
        registraFalsa(QStringLiteral("TFRM_MapaFina"));
        registraFalsa(QStringLiteral("Tlista_map_fina2"));
        janela = std::make_unique<TFrm_VISUALIZADOR_QRP_Unit>(principal.get());
        janela->show();
    }
    void TearDown() override
    {
        // The list window goes while principal still exists. If principal were to delete it as its
        // child first, the unique_ptr would delete it a second time.
        janela.reset();
        ComPrincipal::TearDown();
    }

    QListWidgetItem* entrada(const QString& texto)
    {
        // The whole text must match, so a reworded entry gives nullptr here, and clicaDuasVezes
        // then fails instead of clicking elsewhere.
        const auto achados = janela->lista()->findItems(texto, Qt::MatchExactly);
        return achados.isEmpty() ? nullptr : achados.first();
    }

    void clicaDuasVezes(const QString& texto)
    {
        QListWidgetItem* item = entrada(texto);
        ASSERT_NE(item, nullptr);
        QListWidget* lista = janela->lista();
        const QPoint ponto = lista->visualItemRect(item).center();
        // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to
        // the list widget around it.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    }

    std::unique_ptr<TFrm_VISUALIZADOR_QRP_Unit> janela;
};

}  // namespace

TEST_F(Visualizador, ListsTheTwentyThreeReportsInOrder)
{
    ASSERT_EQ(janela->lista()->count(), 23);
    EXPECT_EQ(janela->lista()->item(0)->text(), QStringLiteral("80 - Recibo de Mensalidades (mais de uma parcela)"));
    EXPECT_EQ(janela->lista()->item(22)->text(), QStringLiteral("98 - Posição de pagtos"));
    for (const auto& e : TFrm_VISUALIZADOR_QRP_Unit::entradas())
        EXPECT_EQ(TFrm_VISUALIZADOR_QRP_Unit::numeroDaEntrada(e.texto), e.opcao) << e.texto.toStdString();
}

TEST_F(Visualizador, DoubleClickOpensTheReportUnderItsListNumber)
{
    const QString antes = principal->windowTitle();
    clicaDuasVezes(QStringLiteral("09 - Relação de Descontos"));
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0].classe, QStringLiteral("TREL_VEN2"));
    EXPECT_EQ(abertas[0].opcao, 9);
    EXPECT_EQ(sessao().OpcaoAtual, 9);
    EXPECT_EQ(abertas[0].tituloPrincipal, QStringLiteral("MORVALINE  -  [ 9 ] Janela TREL_VEN2") + QString(25, QLatin1Char(' '))
                                              + QStringLiteral("Versão: 1.14"));
    // The title with the report's number lasts just while the report is open; afterwards the old
    // one is back and the slot is free again.
    EXPECT_EQ(principal->windowTitle(), antes);
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("TREL_VEN2")).isNull());
}

TEST_F(Visualizador, RefusedYearOrRightLeavesTheSlotEmptyAndTheEntryOpensLater)
{
    principal->CBANO()->clear();
    clicaDuasVezes(QStringLiteral("86 - Mapa Financeiro"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Ano Letivo Inválido."));
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("TFRM_MapaFina")).isNull());

    principal->CBANO()->addItem(QStringLiteral("2026"));
    QString direitos(100, QLatin1Char('S'));
    // The string counts from 0, so index 85 is the right of option 86. Option 95 reads another
    // position and still opens below.
    direitos[85] = QLatin1Char('N');
    sessao().DireitosUsuario = direitos;
    clicaDuasVezes(QStringLiteral("86 - Mapa Financeiro"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Acesso negado."));
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("TFRM_MapaFina")).isNull());

    clicaDuasVezes(QStringLiteral("95 - Mapa Financeiro - Modelo 2"));
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0].opcao, 95);

    sessao().DireitosUsuario = QString(100, QLatin1Char('S'));
    clicaDuasVezes(QStringLiteral("86 - Mapa Financeiro"));
    ASSERT_EQ(abertas.size(), 2);
    EXPECT_EQ(abertas[1].classe, QStringLiteral("TFRM_MapaFina"));
}

TEST_F(Visualizador, AnEntryWhoseWindowIsNotBuiltIsGreyedAndOpensNothing)
{
    QListWidgetItem* item = entrada(QStringLiteral("44 - Pagamentos ao Banco"));
    ASSERT_NE(item, nullptr);
    // A greyed entry can still be made current from code, so Enter is tried on it as well: nothing
    // opens and no message appears.
    EXPECT_FALSE(item->flags() & Qt::ItemIsEnabled);
    janela->lista()->setCurrentItem(item);
    QTest::keyClick(janela->lista(), Qt::Key_Return);
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(Visualizador, EnterOpensTheSelectedEntry)
{
    janela->lista()->setCurrentItem(entrada(QStringLiteral("09 - Relação de Descontos")));
    QTest::keyClick(janela->lista(), Qt::Key_Return);
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0].opcao, 9);
}
