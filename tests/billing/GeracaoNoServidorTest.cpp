#include "EscolaDeTeste.h"
#include "billing/GeracaoDeRemessa.h"
#include "db/Banco.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <iostream>

// Two workstations on one database through the test server: the generation
// run of one workstation, in another process, against the other's work.

using namespace billing;

namespace {

class GeracaoNoServidor : public EscolaDeTeste {
protected:
    GeracaoNoServidor() { noServidor = true; }
    void TearDown() override
    {
        if (outra_.isValid()) {
            outra_.rollback();
            outra_.close();
            outra_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("outra-estacao"));
        }
        EscolaDeTeste::TearDown();
    }
    // The other workstation's connection, in a transaction of its own.
    QSqlDatabase& outra()
    {
        if (!outra_.isValid()) {
            QString erro;
            outra_ = servidor::abreConexao(QStringLiteral("outra-estacao"), caminhoDoBanco(), &erro);
            EXPECT_TRUE(outra_.isOpen()) << erro.toStdString();
            outra_.transaction();
        }
        return outra_;
    }
    void executaNaOutra(const QString& sql)
    {
        QSqlQuery q(outra());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
    // Starts the generation run of the account in another process.
    std::unique_ptr<servidor::OutroProcesso> geraEmOutroProcesso(int chaveDaConta)
    {
        QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
        ambiente.insert(QStringLiteral("MORVALINE_CONTA_DO_TESTE"), QString::number(chaveDaConta));
        return std::make_unique<servidor::OutroProcesso>(QStringLiteral("OutraEstacao.DISABLED_GeraAParcela04"), ambiente);
    }
    QString arquivo() const { return pasta.arquivo(QStringLiteral("remessa.rem")); }

    QSqlDatabase outra_;
};

}  // namespace

// The other process: the run of parcel 04 of the school, its file in the
// test's folder; prints the messages it would show.
TEST(OutraEstacao, DISABLED_GeraAParcela04)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    GravadorDeMensagens mensagens;
    const int conta = qEnvironmentVariableIntValue("MORVALINE_CONTA_DO_TESTE");
    const PedidoDeGeracao p = pedidoDaEscola(QStringLiteral("2026"), QDir::current().filePath(QStringLiteral("remessa.rem")), conta);
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    std::cout << "situacao " << int(r.situacao) << "\n";
    for (const auto& m : mensagens.mostradas)
        std::cout << "mensagem: " << m.texto.toStdString() << "\n";
    db::fechaBanco();
}

TEST_F(GeracaoNoServidor, TheSecondWorkstationOfTheSameTitleIsRefusedAndWritesNothing)
{
    // The first workstation has written RGM 00012's parcel 04 and not yet
    // committed: the second one's existing-title test cannot see it.
    executa(QStringLiteral("CREATE SEQUENCE MARCA_00012"));
    executa(QStringLiteral("CREATE TRIGGER MARCA_00012 FOR XOVDCAR BEFORE INSERT AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (NEW.CARNUMMAT = '00012') THEN N = GEN_ID(MARCA_00012, 1); END"));
    executaNaOutra(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                                  "CARNOSSO) VALUES ('01', '2026', '00012', 'P', '04', 637.5, '00012046')"));
    auto segunda = geraEmOutroProcesso(1);
    // The second workstation reached RGM 00012 (it waits there on the first
    // one's title); the first one commits.
    ASSERT_TRUE(servidor::esperaMarca(QStringLiteral("MARCA_00012"), 2)) << segunda->mata().saida.toStdString();
    ASSERT_TRUE(outra().commit());
    const servidor::Resultado r = segunda->espera();
    ASSERT_TRUE(r.terminou) << r.saida.toStdString();
    const QString saida = QString::fromUtf8(r.saida);

    EXPECT_TRUE(saida.contains(QStringLiteral("O título do RGM 00012, parcela 04, acaba de ser gravado por outra estação de trabalho.")))
        << r.saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("A geração foi desfeita: nenhum título foi gravado"))) << r.saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("Processo concluído com sucesso"))) << r.saida.toStdString();
    EXPECT_EQ(titulos(), 1);
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '00012'")), 1);
    EXPECT_FALSE(QFile::exists(arquivo()));

    // Run again, it skips the title the first workstation wrote.
    mensagens.mostradas.clear();
    const ResultadoDaGeracao deNovo = GeracaoDeRemessa(pedido()).executa();
    EXPECT_EQ(deNovo.situacao, ResultadoDaGeracao::Situacao::Concluida) << mensagens.ultimo().toStdString();
    EXPECT_EQ(deNovo.titulos, 3);  // 00011, 00013 and 00021
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '00012'")), 1);
}

TEST_F(GeracaoNoServidor, AWorkstationKilledBeforeItsCommitLeavesNoFileAndNoCounterMoved)
{
    // The Bradesco run takes the account's remittance number 16. Its commit
    // is held (a commit trigger of the test waits on a row the test keeps
    // locked) once its file is complete; then the workstation dies.
    executa(QStringLiteral("CREATE TABLE TRAVA_DO_TESTE (N INTEGER)"));
    executa(QStringLiteral("INSERT INTO TRAVA_DO_TESTE (N) VALUES (0)"));
    executa(QStringLiteral("CREATE SEQUENCE MARCA_DO_COMMIT"));
    executa(QStringLiteral("CREATE TRIGGER TITULO_NA_TRANSACAO FOR XOVDCAR AFTER INSERT AS DECLARE VARIABLE C INTEGER; "
                           "BEGIN C = RDB$SET_CONTEXT('USER_TRANSACTION', 'TITULOS', '1'); END"));
    executa(QStringLiteral("CREATE TRIGGER ESPERA_NO_COMMIT ON TRANSACTION COMMIT AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TITULOS') IS NOT NULL "
                           "AND GEN_ID(MARCA_DO_COMMIT, 0) = 0) THEN BEGIN "
                           "N = GEN_ID(MARCA_DO_COMMIT, 1); UPDATE TRAVA_DO_TESTE SET N = 1; END END"));
    executaNaOutra(QStringLiteral("UPDATE TRAVA_DO_TESTE SET N = 2"));

    auto estacao = geraEmOutroProcesso(2);
    ASSERT_TRUE(servidor::esperaMarca(QStringLiteral("MARCA_DO_COMMIT"))) << estacao->mata().saida.toStdString();
    // Between the file and the commit: no file under its final name.
    EXPECT_FALSE(QFile::exists(arquivo()));
    estacao->mata();
    ASSERT_TRUE(outra().rollback());

    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(titulos(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 15);

    // The next run takes the same number and writes its file.
    const ResultadoDaGeracao r = GeracaoDeRemessa(pedido(2)).executa();
    ASSERT_EQ(r.situacao, ResultadoDaGeracao::Situacao::Concluida) << mensagens.ultimo().toStdString();
    EXPECT_EQ(r.numeroDaRemessa, 16);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 16);
    EXPECT_EQ(r.titulos, 4);
    EXPECT_EQ(titulos(), 4);
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().mid(110, 7), QByteArray("0000016"));
}
