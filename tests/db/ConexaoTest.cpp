#include "db/Banco.h"
#include "support/BancoDeTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

class ConexaoTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        db::fechaBanco();
    }
};

TEST_F(ConexaoTest, OpensTheDatabaseNamedInTheFirstLineOfCaminho)
{
    pasta.escreve(QStringLiteral("caminho.txt"), caminhoDoBanco().toUtf8() + "\nsegunda linha ignorada\n");
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Conectado);
    QSqlQuery q(db::ibdb());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR")));
}

TEST_F(ConexaoTest, MissingEmptyOrWrongCaminhoIsReported)
{
    QFile::remove(pasta.arquivo(QStringLiteral("caminho.txt")));
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::SemCaminho);
    pasta.escreve(QStringLiteral("caminho.txt"), "");
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Falhou);
    pasta.escreve(QStringLiteral("caminho.txt"), pasta.arquivo(QStringLiteral("nao-existe.fdb")).toUtf8());
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Falhou);
}

// The database's own reason comes with the failure.
TEST_F(ConexaoTest, AFailedConnectionSaysWhy)
{
    pasta.escreve(QStringLiteral("nao-e-banco.fdb"), QByteArray(8192, 'x'));
    QDir(pasta.caminho()).mkdir(QStringLiteral("pasta.fdb"));
    const char* alvos[] = {"nao-existe.fdb", "nao-e-banco.fdb", "pasta.fdb"};
    for (const char* alvo : alvos) {
        const QString caminho = pasta.arquivo(QString::fromLatin1(alvo));
        pasta.escreve(QStringLiteral("caminho.txt"), caminho.toUtf8());
        QString motivo;
        EXPECT_EQ(db::ConectaBanco(pasta.caminho(), &motivo), db::ResultadoConexao::Falhou) << alvo;
        EXPECT_TRUE(motivo.startsWith(caminho + QStringLiteral(": "))) << motivo.toStdString();
        EXPECT_GT(motivo.size(), caminho.size() + 4) << alvo;
    }
    pasta.escreve(QStringLiteral("caminho.txt"), "");
    QString motivo;
    db::ConectaBanco(pasta.caminho(), &motivo);
    EXPECT_TRUE(motivo.contains(QStringLiteral("primeira linha")));
}

// The first line of caminho.txt is the path whole: a NUL (or another
// control character) in it refuses it, since the path before it would open
// another database; a line far longer than any path is refused in a fixed
// amount of memory, and the message does not repeat it.
TEST_F(ConexaoTest, AFirstLineThatIsNoPathIsRefused)
{
    pasta.escreve(QStringLiteral("caminho.txt"), caminhoDoBanco().toUtf8() + QByteArray("\0", 1) + "-outro.fdb\n");
    QString motivo;
    EXPECT_EQ(db::ConectaBanco(pasta.caminho(), &motivo), db::ResultadoConexao::Falhou);
    EXPECT_TRUE(motivo.contains(QStringLiteral("caractere de controle (código 0) na posição %1").arg(caminhoDoBanco().toUtf8().size() + 1)))
        << motivo.toStdString();

    constexpr qint64 kLonga = qint64(16) << 20;
    pasta.escreve(QStringLiteral("caminho.txt"), caminhoDoBanco().toUtf8() + QByteArray(kLonga, 'x') + "\n");
    EXPECT_EQ(db::ConectaBanco(pasta.caminho(), &motivo), db::ResultadoConexao::Falhou);
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("A primeira linha de caminho.txt tem %1 caracteres")
                                      .arg(caminhoDoBanco().toUtf8().size() + kLonga)))
        << motivo.left(200).toStdString();
    EXPECT_LT(motivo.size(), 500);
}

// The program's last step: closing the connection at the end never keeps
// the process alive past its bound, whatever the engine or the server does.
TEST_F(ConexaoTest, TheCloseAtTheEndReturnsWhenTheDatabaseLetsGo)
{
    pasta.escreve(QStringLiteral("caminho.txt"), caminhoDoBanco().toUtf8());
    ASSERT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Conectado);
    db::fechaBancoAoSair(3);
}

// A signal that interrupted a system call of the main thread (the SIGTERM
// of a session shutdown, while the event loop waited) leaves EINTR in
// errno; the database client then spun for ever in the last detach, and a
// session shutdown never ended the program.
TEST_F(ConexaoTest, TheLastDetachEndsWithAnInterruptedCallLeftInErrno)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pasta.escreve(QStringLiteral("caminho.txt"), caminhoDoBanco().toUtf8());
    EXPECT_EXIT(
        {
            if (db::ConectaBanco(pasta.caminho()) != db::ResultadoConexao::Conectado)
                std::_Exit(2);
            db::executaComPrazoDeSaida(
                [] {
                    errno = EINTR;
                    db::fechaBanco();
                },
                std::chrono::seconds(5), 9);
            std::_Exit(db::ibdb().isOpen() ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FechamentoAoSair, ACloseThatDoesNotReturnEndsTheProcessWithTheProgramsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(db::executaComPrazoDeSaida([] {
                    for (;;)
                        std::this_thread::sleep_for(std::chrono::hours(1));
                },
                                           std::chrono::milliseconds(200), 3),
                ::testing::ExitedWithCode(3), "fechado a tempo");
}
