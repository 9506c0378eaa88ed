#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Contador.h"
#include "db/Recibo.h"
#include "db/Travas.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

// Two workstations on one database through the test server: no transaction
// of the program waits without end for rows another workstation holds, and
// two starts never both write one receipt's file.

namespace {

class TravaNoServidor : public BancoNoServidor {
protected:
    void SetUp() override
    {
        // A short wait keeps the test quick; the setting is read when the
        // connection opens.
        qputenv("MORVALINE_ESPERA_POR_TRAVA", "2");
        BancoNoServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        executa(QStringLiteral("INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT, GERULTCOD, GERTOTMAT) VALUES ('01', 7, 0, 0)"));
    }
    void TearDown() override
    {
        qunsetenv("MORVALINE_ESPERA_POR_TRAVA");
        BancoNoServidor::TearDown();
    }
};

}  // namespace

// Another workstation is frozen in the middle of its work, holding the
// row: a unit of work, a statement of its own and a counter's take each
// give up after the set wait, say which workstation holds the row and what
// it is doing there, and that nothing was stored.
TEST_F(TravaNoServidor, EveryWaitForAHeldRowEndsInTheSetTimeNamingWhoHoldsIt)
{
    OutraEstacao congelada(nomeDoBanco());
    ASSERT_TRUE(congelada.aberta()) << congelada.erro().text().toStdString();
    // That workstation's program says who it is, as this one's does.
    ASSERT_TRUE(congelada
                    .valor(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_ESTACAO', 'CAIXA-2') "
                                          "+ RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_USUARIO', 'ANA') "
                                          "+ RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_TRABALHO', '[ 54 ] Gerar Carnê') "
                                          "FROM RDB$DATABASE"))
                    .isValid());
    ASSERT_TRUE(congelada.comeca());
    ASSERT_TRUE(congelada.executa(QStringLiteral("UPDATE XOVDGER SET GERTOTMAT = 1 WHERE GERNUMUNI = '01'")));

    const QString esperado = QStringLiteral("Estes dados estão em uso na estação CAIXA-2 (usuário ANA), em \"[ 54 ] Gerar Carnê\" "
                                            "há mais de 2 segundos; nada foi gravado. Tente outra vez quando aquela "
                                            "estação terminar.");
    const QString muda = QStringLiteral("UPDATE XOVDGER SET GERULTMAT = 8 WHERE GERNUMUNI = '01'");
    struct Caso {
        const char* nome;
        std::function<QString()> tenta;  // the user's text of the failure
    };
    const Caso casos[] = {
        {"a unit of work",
         [&] {
             db::UnidadeDeTrabalho trabalho;
             const db::Resultado r = db::executa(muda);
             EXPECT_TRUE(db::emUso(r));
             return r.mensagem();
         }},
        {"a statement outside a unit", [&] { return db::executa(muda).mensagem(); }},
        {"a statement of the connection's own",
         [&] {
             QSqlQuery q(db::ibdb());
             EXPECT_FALSE(q.exec(muda));
             return db::mensagemDaFalha(q.lastError());
         }},
        {"a counter's take",
         [&] {
             db::UnidadeDeTrabalho trabalho;
             const db::Resultado r = db::tomaDoContador(
                 QStringLiteral("UPDATE XOVDGER SET GERULTMAT = GERULTMAT + 1 WHERE GERNUMUNI = '01' RETURNING GERULTMAT"), {});
             EXPECT_TRUE(db::esperaEsgotada(r));
             return r.mensagem();
         }},
    };
    for (const Caso& caso : casos) {
        const QString texto = caso.tenta();
        EXPECT_TRUE(texto.startsWith(esperado)) << caso.nome << ": " << texto.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT GERULTMAT FROM XOVDGER")).toInt(), 7) << caso.nome;
    }
    // Once that workstation is done, the same work goes through.
    ASSERT_TRUE(congelada.confirma());
    EXPECT_TRUE(db::executa(muda).ok);
    EXPECT_EQ(valor(QStringLiteral("SELECT GERULTMAT FROM XOVDGER")).toInt(), 8);
}

// Two starts of the program on one host at once, with one receipt whose
// file never took its name: the one that takes the receipt writes the file
// (and says so); the other says nothing of it.
TEST_F(TravaNoServidor, OfTwoStartsRecoveringOneFileOnlyOneWritesAndTellsIt)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    const QString caminho = pasta.arquivo(QStringLiteral("Remessa/remessa.rem"));
    const QByteArray conteudo = QByteArray(400, 'X') + "\r\n";
    {
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, conteudo};
        QString erro;
        ASSERT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
    }
    // The other start took the receipt first and is writing the file while
    // this one comes to it.
    std::promise<bool> tomou;
    std::thread outra([&] {
        OutraEstacao inicio(nomeDoBanco());
        OutraEstacao monitor(nomeDoBanco());  // sees the moment, outside any transaction
        const bool certo =
            inicio.comeca()
            && inicio.executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET CAMINHO = NULL, CONTEUDO = NULL WHERE CAMINHO IS NOT NULL"));
        tomou.set_value(certo);
        if (!certo)
            return;
        monitor.esperaComandoDeOutraConexao(QStringLiteral("UPDATE MORVALINE_RECIBO"));
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::NewOnly))
            arquivo.write(conteudo);
        arquivo.close();
        inicio.confirma();
    });
    const bool tomado = tomou.get_future().get();
    const QStringList avisos = tomado ? db::concluiArquivosPendentes() : QStringList{QStringLiteral("?")};
    outra.join();
    ASSERT_TRUE(tomado);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")), 0);
}
