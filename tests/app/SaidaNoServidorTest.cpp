#include "app/Programa.h"
#include "app/Tfrm_senha.h"
#include "db/Banco.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Mensagens.h"
#include "support/Janelas.h"
#include "support/GravadorDeMensagens.h"
#include "support/PastaTemporaria.h"
#include "support/ServidorDeTeste.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// A workstation's folder for a program run in a process of its own: the
// template database copied in and named in caminho.txt (through the test's
// server when there is one), and the environment of that process, with a
// user name of its own.
bool preparaEstacao(PastaTemporaria& pasta, servidor::ServidorProprio* servidorDoTeste, const char* usuario,
                    QProcessEnvironment* ambiente, QString* erro)
{
    const QString banco = pasta.arquivo(QStringLiteral("teste.fdb"));
    if (!copiaModeloDoBanco(banco, erro))
        return false;
    pasta.escreve(QStringLiteral("caminho.txt"), (servidorDoTeste ? servidorDoTeste->conexao(banco) : banco).toUtf8());
    *ambiente = servidor::ambienteDoOutroProcesso(pasta);
    ambiente->insert(QStringLiteral("USER"),
                     QStringLiteral("%1-%2").arg(QLatin1String(usuario)).arg(QCoreApplication::applicationPid()));
    return true;
}

// Waits (up to ms) until the file exists in the folder.
bool esperaArquivo(const QString& arquivo, int ms = 120000)
{
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired() && !QFile::exists(arquivo))
        QThread::msleep(50);
    return QFile::exists(arquivo);
}

}  // namespace

// The program, started in a process of its own on a database of a server
// of the test's own, gets SIGTERM (a session shutdown) while that server is
// stopped: it still ends, and says on stderr what it could not store.
TEST(SaidaComServidorParado, TheProgramEndsAndSaysWhatItCouldNotStore)
{
    MORVALINE_EXIGE_SERVIDOR();
    servidor::ServidorProprio servidorDoTeste;
    ASSERT_TRUE(servidorDoTeste.ativo()) << servidorDoTeste.erro().toStdString();
    PastaTemporaria pasta;
    QProcessEnvironment ambiente;
    QString erro;
    ASSERT_TRUE(preparaEstacao(pasta, &servidorDoTeste, "saida", &ambiente, &erro)) << erro.toStdString();
    servidor::OutroProcesso programa(QStringLiteral("SaidaComServidorParado.DISABLED_OPrograma"), ambiente);
    // Started: connected, shown (the start-of-log line) and waiting at the login.
    const QDeadlineTimer prazo(120000);
    while (!prazo.hasExpired() && !pasta.le(QStringLiteral("xov.log")).contains("LOG  - "))
        QThread::msleep(100);
    ASSERT_TRUE(pasta.le(QStringLiteral("xov.log")).contains("LOG  - ")) << programa.mata().saida.toStdString();
    QThread::msleep(500);
    servidorDoTeste.para();
    ::kill(pid_t(programa.pid()), SIGTERM);
    const servidor::Resultado fim = programa.espera(120000);
    servidorDoTeste.continua();
    const QString saida = QString::fromLocal8Bit(fim.saida);
    EXPECT_TRUE(fim.terminou) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("MORVALINE: o registro do período de trabalho (tabela XOVDLOG) não foi gravado "
                                              "no banco de dados: o banco de dados não respondeu em 5 s.\n"
                                              "Linhas do período (também no arquivo ")))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral(" - FIM DO LOG  - "))) << saida.toStdString();
    // The end line is in the log file as well.
    EXPECT_TRUE(pasta.le(QStringLiteral("xov.log")).contains(" - FIM DO LOG  - "));
}

// The program as a workstation runs it, in the folder of the test above.
TEST(SaidaComServidorParado, DISABLED_OPrograma)
{
    const QString pasta = qEnvironmentVariable("MORVALINE_PASTA_DO_TESTE");
    ASSERT_TRUE(!pasta.isEmpty() && QDir::setCurrent(pasta));
    // Nobody answers a box here.
    GravadorDeMensagens mensagens;
    std::exit(executaPrograma(*static_cast<QApplication*>(QCoreApplication::instance())));
}

// SIGTERM while the main thread waits on a server that does not answer (a
// login checked against a stopped server): the way out still ends within
// its limit, and says so on stderr.
TEST(SaidaComServidorParado, ASignalWhileTheMainThreadWaitsOnTheServerEndsWithinTheLimit)
{
    MORVALINE_EXIGE_SERVIDOR();
    servidor::ServidorProprio servidorDoTeste;
    ASSERT_TRUE(servidorDoTeste.ativo()) << servidorDoTeste.erro().toStdString();
    PastaTemporaria pasta;
    QProcessEnvironment ambiente;
    QString erro;
    ASSERT_TRUE(preparaEstacao(pasta, &servidorDoTeste, "espera", &ambiente, &erro)) << erro.toStdString();
    servidor::OutroProcesso programa(QStringLiteral("SaidaComServidorParado.DISABLED_OProgramaEntra"), ambiente);
    // At the login, the box filled in, waiting for the word to confirm it.
    ASSERT_TRUE(esperaArquivo(pasta.arquivo(QStringLiteral("no-login")))) << programa.mata().saida.toStdString();
    servidorDoTeste.para();
    pasta.escreve(QStringLiteral("entra"), "1");
    // The login's check is now waiting on the stopped server.
    ASSERT_TRUE(esperaArquivo(pasta.arquivo(QStringLiteral("entrando")))) << programa.mata().saida.toStdString();
    QThread::msleep(1000);
    ::kill(pid_t(programa.pid()), SIGTERM);
    const servidor::Resultado fim = programa.espera(120000);
    servidorDoTeste.continua();
    const QString saida = QString::fromLocal8Bit(fim.saida);
    EXPECT_TRUE(fim.terminou) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("MORVALINE: o programa não terminou em 30 s depois do pedido de saída")))
        << saida.toStdString();
    // The period of work still ends in the log file (of no user yet: the
    // login was being checked), after its start.
    const QStringList linhas = QString::fromLatin1(pasta.le(QStringLiteral("xov.log"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral(" - INÍCIO DO LOG  - "))) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral(" - FIM DO LOG  - "))) << linhas.join(QLatin1Char('|')).toStdString();
}

// The program as a workstation runs it, in the folder of the test above,
// logging in once the test says so.
TEST(SaidaComServidorParado, DISABLED_OProgramaEntra)
{
    const QString pasta = qEnvironmentVariable("MORVALINE_PASTA_DO_TESTE");
    ASSERT_TRUE(!pasta.isEmpty() && QDir::setCurrent(pasta));
    GravadorDeMensagens mensagens;
    aoAbrirModal([](QWidget* login) {
        login->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("1"));
        login->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("AB12"));
        QFile(QStringLiteral("no-login")).open(QIODevice::WriteOnly);
        esperaArquivo(QStringLiteral("entra"));
        QFile(QStringLiteral("entrando")).open(QIODevice::WriteOnly);
        static_cast<Tfrm_senha*>(login)->FBt1Click();
    });
    std::exit(executaPrograma(*static_cast<QApplication*>(QCoreApplication::instance())));
}

namespace {

// The boxes of the program in the test below: the one about unwritten bank
// files waits as a clerk who has not read it yet; the others are answered.
class CaixaQueEspera final : public ui::Mensagens {
public:
    CaixaQueEspera() { ui::instalaMensagens(this); }
    ~CaixaQueEspera() override { ui::instalaMensagens(nullptr); }
    ui::Resposta mostra(const QString&, const QString& texto, ui::Icone, ui::Botoes) override
    {
        if (texto.contains(QStringLiteral("arquivo de remessa"))) {
            QFile(QStringLiteral("na-caixa")).open(QIODevice::WriteOnly);
            QDialog caixa;
            caixa.exec();
        }
        return ui::Resposta::Sim;
    }
};

}  // namespace

// SIGTERM while the box about the unwritten bank files waits, before the
// login, on the embedded database (whose engine puts its own handlers in
// place when it attaches): the program ends.
TEST(SaidaAntesDoLogin, ASignalWhileTheBoxOfUnwrittenFilesWaitsEndsTheProgram)
{
    PastaTemporaria pasta;
    QProcessEnvironment ambiente;
    QString erro;
    ASSERT_TRUE(preparaEstacao(pasta, nullptr, "caixa", &ambiente, &erro)) << erro.toStdString();
    {
        // A run stored its file's receipt; the folder was gone before the
        // file took its name.
        ASSERT_EQ(db::ConectaBanco(pasta.caminho(), &erro), db::ResultadoConexao::Conectado) << erro.toStdString();
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{pasta.arquivo(QStringLiteral("Remessa/CB130101.rem")), QByteArray(402, '1')};
        ASSERT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
        db::fechaBanco();
    }
    servidor::OutroProcesso programa(QStringLiteral("SaidaAntesDoLogin.DISABLED_OPrograma"), ambiente);
    ASSERT_TRUE(esperaArquivo(pasta.arquivo(QStringLiteral("na-caixa")))) << programa.mata().saida.toStdString();
    QThread::msleep(500);
    ::kill(pid_t(programa.pid()), SIGTERM);
    const servidor::Resultado fim = programa.espera(60000);
    EXPECT_TRUE(fim.terminou) << fim.saida.toStdString();
    // Ended at once by the program's own way out, not by the bound on it.
    EXPECT_FALSE(fim.saida.contains("MORVALINE: o programa não terminou em")) << fim.saida.toStdString();
    // Ended before the window showed: no start of the log.
    EXPECT_FALSE(pasta.le(QStringLiteral("xov.log")).contains("LOG  - "));
}

TEST(SaidaAntesDoLogin, DISABLED_OPrograma)
{
    const QString pasta = qEnvironmentVariable("MORVALINE_PASTA_DO_TESTE");
    ASSERT_TRUE(!pasta.isEmpty() && QDir::setCurrent(pasta));
    CaixaQueEspera caixas;
    std::exit(executaPrograma(*static_cast<QApplication*>(QCoreApplication::instance())));
}
