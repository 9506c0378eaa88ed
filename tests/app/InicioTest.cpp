#include "ShellFixture.h"

#include "app/Acesso.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/InstanciaUnica.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

using InicioTest = ShellTest;

TEST_F(InicioTest, MissingCaminhoEndsTheProgramWithItsMessage)
{
    QFile::remove(pasta.arquivo(QStringLiteral("caminho.txt")));
    EXPECT_TRUE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].titulo, QStringLiteral("Erro de Sistema"));
    EXPECT_EQ(mensagens->mostradas[0].texto, QStringLiteral("Banco de dados não encontrado.\nO programa será fechado."));
    EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Erro);
}

TEST_F(InicioTest, UnopenableDatabaseEndsTheProgramWithItsMessage)
{
    pasta.escreve(QStringLiteral("caminho.txt"), pasta.arquivo(QStringLiteral("outro.fdb")).toUtf8());
    EXPECT_TRUE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    // The database's reason follows the fixed text.
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("Impossível conectar ao Banco de Dados.\nO programa será fechado.\n\n")
                                               + pasta.arquivo(QStringLiteral("outro.fdb")) + QStringLiteral(": ")))
        << mensagens->ultimo().toStdString();
}

TEST_F(InicioTest, ASettingsFileWithALineNotUnderstoodIsSaidAtStart)
{
    pasta.escreve(QStringLiteral("morvaline.conf"), "FIRMAS_RECIBO=A;B\nLINHA QUEBRADA\n");
    EXPECT_FALSE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("linha 2"))) << mensagens->ultimo().toStdString();
}

// A run of this workstation stored its titles and receipt and stopped
// before its file took its name: the start writes the file and says so.
TEST_F(InicioTest, AStoredRunsFileThatNeverTookItsNameIsWrittenAtStart)
{
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    const QByteArray conteudo = QByteArray(400, 'X') + "\r\n";
    {
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, conteudo};
        QString erro;
        ASSERT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
    }
    EXPECT_FALSE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(caminho)
                                               + QStringLiteral(" de uma geração gravada e interrompida (")))
        << mensagens->ultimo().toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
}

TEST_F(InicioTest, YearBoxListsEveryParameterRowInYearOrderAndSelectsTheLast)
{
    anoLetivo(QStringLiteral("02"), QStringLiteral("2012"));
    anoLetivo(QStringLiteral("01"), QStringLiteral("2011"));
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    QComboBox* anos = principal()->CBANO();
    ASSERT_FALSE(principal()->terminacaoPedida());
    QStringList itens;
    for (int i = 0; i < anos->count(); ++i)
        itens << anos->itemText(i);
    EXPECT_EQ(itens, (QStringList{"2011", "2012", "2012"}));
    EXPECT_EQ(anos->currentIndex(), 2);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

TEST_F(InicioTest, EmptyParameterTableLeavesNoYearAndEveryOpeningIsRefused)
{
    EXPECT_EQ(principal()->CBANO()->count(), 0);
    QPointer<QDialog> slot = new QDialog;
    EXPECT_FALSE(AbreFormulario(slot, 1, slot));
    EXPECT_TRUE(slot.isNull());
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Ano Letivo Inválido.")});
}

TEST(InstanciaUnica, SecondCopyRaisesTheFirstAndEnds)
{
    const QString nome = QStringLiteral("morvaline-teste-instancia-%1").arg(QCoreApplication::applicationPid());
    ui::InstanciaUnica primeira(nome);
    ASSERT_FALSE(primeira.outraCopiaRodando(true));
    QSignalSpy ativada(&primeira, &ui::InstanciaUnica::ativacaoPedida);
    ui::InstanciaUnica segunda(nome);
    EXPECT_TRUE(segunda.outraCopiaRodando(true));
    EXPECT_TRUE(ativada.wait(2000));
}
