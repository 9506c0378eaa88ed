/*
 * Tests the check of user rights, the school year check, the opening of windows from the main
 * window, and the counting of days. A test sets the rights string in the session and hands
 * aoAbrirModal what to do with the next modal window; that action runs during the opening call and
 * must close the window so that the call returns. Refusals are read from the messages collected in
 * mensagens. The day counts need none of this and run without the fixture.
 */
#include "ShellFixture.h"

#include "app/Acesso.h"
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QLabel>
#include <QDialog>
#include <QTimeZone>

class AcessoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
        principal();
        sessao().LoginAtivo = true;  // a user is logged in
        // The registered factory makes a plain dialog; its title is the text the caption test
        // expects to find in the main window.
        FormRegistry::registraJanela(QStringLiteral("JanelaDeTeste"), [](QWidget* dono) {
            auto* janela = new QDialog(dono);
            janela->setWindowTitle(QStringLiteral("Posição de pagamentos"));
            return janela;
        });
    }
    // The registry is reached through static calls and outlasts the fixture object, so the window
    // is taken out here to keep it from later tests.
    void TearDown() override
    {
        FormRegistry::remove(QStringLiteral("JanelaDeTeste"));
        ShellTest::TearDown();
    }
};

// Option n is looked up at the nth character, counting from 1. In "SNSs" options 1 and 3 are
// granted, 2 is "N" and 4 a lowercase "s"; 5 lies past the end and 0 before the start, and both
// are refused.
TEST_F(AcessoTest, RightsStringGrantsOnlyCapitalS)
{
    sessao().DireitosUsuario = QStringLiteral("SNSs");
    const std::pair<int, bool> casos[] = {{1, true}, {2, false}, {3, true}, {4, false}, {5, false}, {0, false}};
    for (const auto& [opcao, concedido] : casos) {
        // Cleared for each case, so the size check counts the messages of this one call.
        mensagens->mostradas.clear();
        EXPECT_EQ(TemAcesso(opcao), concedido) << opcao;
        if (!concedido) {
            ASSERT_EQ(mensagens->mostradas.size(), 1);
            EXPECT_EQ(mensagens->mostradas[0].texto, QStringLiteral("Acesso negado."));
            EXPECT_EQ(mensagens->mostradas[0].titulo, QStringLiteral("Controle de Acesso"));
        }
    }
}

TEST_F(AcessoTest, SchoolYearMustBeANumberAbove1950)
{
    // Option 1 is granted, so a refusal below can come just from the year.
    sessao().DireitosUsuario = QStringLiteral("S");
    QComboBox* anos = principal()->CBANO();
    const std::pair<const char*, bool> casos[] = {{"1950", false}, {"1951", true}, {"ABCD", false}, {"", false}};
    for (const auto& [ano, abre] : casos) {
        anos->clear();
        anos->addItem(QString::fromLatin1(ano));
        mensagens->mostradas.clear();
        // A QPointer becomes null when its dialog is destroyed, and the slot is expected to be
        // empty after a refusal as well as after a normal close.
        QPointer<QDialog> slot = new QDialog;
        if (abre)
            aoAbrirModal([](QWidget* janela) { janela->close(); });
        EXPECT_EQ(AbreFormulario(slot, 1, slot), abre) << ano;
        EXPECT_TRUE(slot.isNull());
        EXPECT_EQ(mensagens->textos(), abre ? QStringList{} : QStringList{QStringLiteral("Ano Letivo Inválido.")});
    }
}

TEST_F(AcessoTest, OpenWindowShowsItsOptionInTheMainCaptionAndFreesItsSlotOnClose)
{
    sessao().DireitosUsuario = QStringLiteral("SSSSSSS");
    const QString antes = principal()->windowTitle();
    QString durante;
    QRect lugar;
    // Caption, position and slot are looked at while the window is open, because the caption and
    // the slot are expected to be back to their former state once abreJanela returns.
    aoAbrirModal([&](QWidget* janela) {
        durante = principal()->windowTitle();
        lugar = janela->geometry();
        EXPECT_FALSE(FormRegistry::slot(QStringLiteral("JanelaDeTeste")).isNull());
        janela->close();
    });
    principal()->abreJanela(QStringLiteral("JanelaDeTeste"), 7);
    EXPECT_EQ(durante, QStringLiteral("MORVALINE  -  [ 7 ] Posição de pagamentos") + QString(25, QLatin1Char(' '))
                           + QStringLiteral("Versão: 2.71 - 19/05/2012"));
    EXPECT_EQ(lugar, QRect(0, 103, 800, 447));
    EXPECT_EQ(principal()->windowTitle(), antes);
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("JanelaDeTeste")).isNull());
    // Unlike the caption and the slot, the current option keeps its value after the window closes.
    EXPECT_EQ(sessao().OpcaoAtual, 7);
}

TEST_F(AcessoTest, ClosingAnOpenedWindowPutsTheMainStatusLabelBack)
{
    sessao().DireitosUsuario = QStringLiteral("SSSSSSS");
    aoAbrirModal([&](QWidget* janela) {
        // Stands for a window that writes its own text in the main status label while it is open.
        principal()->Lmem()->setText(QStringLiteral("Remessa / Retorno"));
        janela->close();
    });
    principal()->abreJanela(QStringLiteral("JanelaDeTeste"), 7);
    EXPECT_EQ(principal()->Lmem()->text(), QStringLiteral("Menu Principal"));
}

TEST_F(AcessoTest, RefusedRightEmptiesTheSlotSoTheItemCanBeChosenAgain)
{
    // Just the seventh character differs from the granting string used below, so the right to
    // option 7 decides between the two attempts.
    sessao().DireitosUsuario = QStringLiteral("SSSSSSN");
    principal()->abreJanela(QStringLiteral("JanelaDeTeste"), 7);
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Acesso negado.")});
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("JanelaDeTeste")).isNull());

    sessao().DireitosUsuario = QStringLiteral("SSSSSSS");
    bool abriu = false;
    aoAbrirModal([&](QWidget* janela) {
        abriu = true;
        janela->close();
    });
    principal()->abreJanela(QStringLiteral("JanelaDeTeste"), 7);
    // Shows that the second attempt really opened a window, which the absence of a message would
    // not prove.
    EXPECT_TRUE(abriu);
}

TEST(ContaDias, CountsWholeDaysUpToTheEndDate)
{
    const QDateTime dia10(QDate(2012, 3, 10), QTime(0, 0));
    EXPECT_EQ(ContaDias(dia10, dia10), 0);
    EXPECT_EQ(ContaDias(dia10, QDateTime(QDate(2012, 3, 15), QTime(0, 0))), 5);
    // An end before the start counts as 0, not as a negative number.
    EXPECT_EQ(ContaDias(QDateTime(QDate(2012, 3, 15), QTime(0, 0)), dia10), 0);
    // Just 36 hours apart, yet two dates apart: dividing the hours by 24 would give 1.
    EXPECT_EQ(ContaDias(QDateTime(QDate(2012, 3, 10), QTime(12, 0)), QDateTime(QDate(2012, 3, 12), QTime(0, 0))), 2);
    // 2012 is a leap year, so 29 February lies between the two dates.
    EXPECT_EQ(ContaDias(QDateTime(QDate(2012, 2, 28), QTime(0, 0)), QDateTime(QDate(2012, 3, 1), QTime(0, 0))), 2);
    // Days on the calendar: the night summer time ends (25 hours) or
    // begins (23 hours) is one day.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    const auto emSaoPaulo = [&](int ano, int mes, int dia) { return QDateTime(QDate(ano, mes, dia), QTime(0, 0), saoPaulo); };
    EXPECT_EQ(ContaDias(emSaoPaulo(2018, 2, 17), emSaoPaulo(2018, 2, 18)), 1);
    EXPECT_EQ(ContaDias(emSaoPaulo(2018, 2, 10), emSaoPaulo(2018, 2, 20)), 10);
    // These two midnights are 47 hours apart, which whole 24-hour periods would count as 1.
    // Midnight of the 15th is skipped by the clock change, so the test uses the days around it.
    EXPECT_EQ(ContaDias(emSaoPaulo(2017, 10, 14), emSaoPaulo(2017, 10, 16)), 2);
}
