#include "app/Programa.h"
#include "support/GravadorDeMensagens.h"
#include "support/PastaTemporaria.h"
#include "support/ServidorDeTeste.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

// The program, started in a process of its own on a database of a server
// of the test's own, gets SIGTERM (a session shutdown) while that server is
// stopped: it still ends, and says on stderr what it could not store.
TEST(SaidaComServidorParado, TheProgramEndsAndSaysWhatItCouldNotStore)
{
    MORVALINE_EXIGE_SERVIDOR();
    servidor::ServidorProprio servidorDoTeste;
    ASSERT_TRUE(servidorDoTeste.ativo()) << servidorDoTeste.erro().toStdString();
    PastaTemporaria pasta;
    const QString banco = pasta.arquivo(QStringLiteral("teste.fdb"));
    QString erro;
    ASSERT_TRUE(copiaModeloDoBanco(banco, &erro)) << erro.toStdString();
    pasta.escreve(QStringLiteral("caminho.txt"), servidorDoTeste.conexao(banco).toUtf8());
    QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
    ambiente.insert(QStringLiteral("USER"), QStringLiteral("saida-%1").arg(QCoreApplication::applicationPid()));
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
