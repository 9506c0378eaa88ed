#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <iostream>
#include <thread>

// The files kept in receipts, recovered by starts of the program on
// workstations that share the database through the test server.

namespace {

class RecibosNoServidor : public BancoNoServidor {
protected:
    // A stored run's file kept in its receipt, to go to the test's folder.
    QString guardaArquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.arquivo(QStringLiteral("Remessa/") + nome);
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, conteudo};
        QString erro;
        EXPECT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        EXPECT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
        return caminho;
    }

    // A start of the program in another process, in the test's folder.
    std::unique_ptr<servidor::OutroProcesso> abertura(const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
        for (const QString& chave : extra.keys())
            ambiente.insert(chave, extra.value(chave));
        return std::make_unique<servidor::OutroProcesso>(QStringLiteral("OutraAbertura.DISABLED_ConcluiOsArquivos"),
                                                         ambiente);
    }
};

}  // namespace

// The other process: a start of the program in the test's folder, which
// writes the kept files it may and prints what it tells the user.
TEST(OutraAbertura, DISABLED_ConcluiOsArquivos)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    for (const QString& texto : db::concluiArquivosPendentes())
        std::cout << "AVISO: " << texto.toStdString() << std::endl;
}

// Two starts on one workstation, in two folders, at once: the one whose
// folder the file belongs to writes it; the other waits for it and names
// it, instead of saying the file was not written.
TEST_F(RecibosNoServidor, AStartInAnotherFolderNamesTheStartThatWroteTheFile)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    const QByteArray conteudo = QByteArray(400, '1') + "\r\n" + QByteArray(400, '9') + "\r\n";
    const QString caminho = guardaArquivo(QStringLiteral("CB140101.rem"), conteudo);
    // The start in the test's folder is held once it has written the file,
    // before its commit: a trigger of the test waits on a row a connection
    // of the test keeps locked.
    executa(QStringLiteral("CREATE TABLE TRAVA_DO_TESTE (N INTEGER)"));
    executa(QStringLiteral("INSERT INTO TRAVA_DO_TESTE (N) VALUES (0)"));
    executa(QStringLiteral("CREATE SEQUENCE MARCA_DA_GRAVACAO"));
    executa(QStringLiteral("CREATE TRIGGER ESPERA_NA_GRAVACAO FOR MORVALINE_RECIBO AFTER UPDATE AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (NEW.GRAVADO_POR IS NOT NULL AND OLD.GRAVADO_POR IS NULL) THEN BEGIN "
                           "N = GEN_ID(MARCA_DA_GRAVACAO, 1); UPDATE TRAVA_DO_TESTE SET N = 1; END END"));
    std::promise<bool> travada;
    std::thread trava([&, conexao = nomeDoBanco()] {
        OutraEstacao estacao(conexao);
        OutraEstacao olhos(conexao);  // asks outside any transaction, so it sees each moment
        const bool ok = estacao.aberta() && olhos.aberta() && estacao.comeca()
                        && estacao.executa(QStringLiteral("UPDATE TRAVA_DO_TESTE SET N = 2"));
        travada.set_value(ok);
        // Let go once the other start waits for the receipt the first holds.
        olhos.esperaComandoDeOutraConexao(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO = GRAVADO"));
        estacao.desfaz();
    });
    ASSERT_TRUE(travada.get_future().get());
    auto primeira = abertura();
    const qint64 processoDaPrimeira = primeira->pid();
    const bool segurada = servidor::esperaMarca(QStringLiteral("MARCA_DA_GRAVACAO"));
    QStringList avisos;
    if (segurada) {
        // The second start, in a folder of its own.
        QTemporaryDir outraPasta;
        const QString antes = QDir::currentPath();
        QDir::setCurrent(outraPasta.path());
        avisos = db::concluiArquivosPendentes();
        QDir::setCurrent(antes);
    }
    trava.join();
    const servidor::Resultado fim = primeira->espera();
    ASSERT_TRUE(segurada) << fim.saida.toStdString();
    EXPECT_TRUE(fim.saida.contains(" foi gravado agora.")) << fim.saida.toStdString();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(caminho)
                                     + QStringLiteral(" de uma geração gravada e interrompida (")))
        << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(") foi gravado pela abertura do programa na pasta %1 (processo %2).")
                                       .arg(QDir::toNativeSeparators(pasta.caminho()))
                                       .arg(processoDaPrimeira)))
        << avisos[0].toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
}

// A workstation whose clock runs a day ahead starts while another's file
// waits in its receipt: ages are counted by the database's clock, so the
// fresh file is kept, even with the shortest age set.
TEST_F(RecibosNoServidor, AWorkstationWhoseClockRunsAheadKeepsAFreshFile)
{
    // The folder is gone: the file stays kept.
    const QString caminho = guardaArquivo(QStringLiteral("CB140102.rem"), QByteArray(402, 'X'));
    QProcessEnvironment adiantada;
    adiantada.insert(QStringLiteral("TZ"), QStringLiteral("XXX-24:59"));
    adiantada.insert(QStringLiteral("MORVALINE_DIAS_DOS_ARQUIVOS_PENDENTES"), QStringLiteral("1"));
    auto outra = abertura(adiantada);
    const servidor::Resultado fim = outra->espera();
    ASSERT_TRUE(fim.terminou) << fim.saida.toStdString();
    EXPECT_FALSE(fim.saida.contains("foi descartado")) << fim.saida.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO = ? AND CONTEUDO IS NOT NULL"),
                    {caminho}),
              1);
}
