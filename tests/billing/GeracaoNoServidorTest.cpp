#include "EscolaDeTeste.h"
#include "billing/ConfirmacaoComArquivo.h"
#include "billing/GeracaoDeRemessa.h"
#include "billing/RegrasDoTitulo.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Recibo.h"
#include "support/Intermediario.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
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
    std::unique_ptr<servidor::OutroProcesso> geraEmOutroProcesso(int chaveDaConta, bool paraDepoisDoCommit = false)
    {
        QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
        if (paraDepoisDoCommit)
            ambiente.insert(QStringLiteral("MORVALINE_PARA_DEPOIS_DO_COMMIT"), QStringLiteral("1"));
        ambiente.insert(QStringLiteral("MORVALINE_CONTA_DO_TESTE"), QString::number(chaveDaConta));
        return std::make_unique<servidor::OutroProcesso>(QStringLiteral("OutraEstacao.DISABLED_GeraAParcela04"), ambiente);
    }
    QString arquivo() const { return pasta.arquivo(QStringLiteral("Remessa/remessa.rem")); }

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
    if (qEnvironmentVariableIsSet("MORVALINE_PARA_DEPOIS_DO_COMMIT")) {
        // Stops between the commit and the file's name, tells the test so
        // and waits there for the kill.
        billing::paradaDepoisDoCommit([] {
            db::executa(QStringLiteral("SELECT GEN_ID(MARCA_DEPOIS_DO_COMMIT, 1) FROM RDB$DATABASE"));
            QThread::sleep(600);
        });
    }
    const int conta = qEnvironmentVariableIntValue("MORVALINE_CONTA_DO_TESTE");
    QDir().mkpath(QStringLiteral("Remessa"));
    const PedidoDeGeracao p = pedidoDaEscola(QStringLiteral("2026"), QDir::current().filePath(QStringLiteral("Remessa/remessa.rem")), conta);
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

TEST_F(GeracaoNoServidor, AWorkstationKilledAfterItsCommitGetsItsFileAtTheNextStart)
{
    // The Bradesco run of the other workstation commits its titles and its
    // remittance number 16 and dies before its file takes its name.
    executa(QStringLiteral("CREATE SEQUENCE MARCA_DEPOIS_DO_COMMIT"));
    auto estacao = geraEmOutroProcesso(2, true);
    ASSERT_TRUE(servidor::esperaMarca(QStringLiteral("MARCA_DEPOIS_DO_COMMIT"))) << estacao->mata().saida.toStdString();
    estacao->mata();
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(titulos(), 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 16);

    // The next start on that workstation writes the file the run made.
    const QStringList avisos = db::concluiArquivosPendentes();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(arquivo())
                                     + QStringLiteral(" de uma geração gravada e interrompida")))
        << avisos[0].toStdString();
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_EQ(conteudo.size(), 10 * 402);  // the whole file the run made: header, the 4 titles' records, trailer
    EXPECT_EQ(conteudo.mid(110, 7), QByteArray("0000016"));
    // Once written, nothing is left to do at the start after.
    EXPECT_TRUE(db::concluiArquivosPendentes().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")), 0);
}

// The connection falls while the run's commit waits for its answer, and the
// database stored the run. Reconnected, the run ends as it would have;
// with the database out of reach, the user hears that nobody knows, and
// the file comes at the next start if the run was stored.
class GeracaoSemRespostaDoCommit : public GeracaoNoServidor, public ::testing::WithParamInterface<bool> {};

TEST_P(GeracaoSemRespostaDoCommit, TheRunIsCheckedBeforeTheUserIsToldAnything)
{
    const bool foraDoAr = GetParam();
    Intermediario rede;
    ASSERT_TRUE(rede.ativo());
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(rede.conexao(caminhoDoBanco()), &erro)) << erro.toStdString();
    ResultadoDaGeracao r;
    {
        CommitSemResposta semResposta(rede, nomeDoBanco(), foraDoAr);
        ASSERT_TRUE(semResposta.pronto()) << semResposta.erro().toStdString();
        r = GeracaoDeRemessa(pedido(2)).executa();
        EXPECT_TRUE(semResposta.soltou());
    }
    const QString texto = mensagens.ultimo();
    if (foraDoAr) {
        EXPECT_EQ(r.situacao, ResultadoDaGeracao::Situacao::Incerta) << texto.toStdString();
        EXPECT_TRUE(texto.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era confirmada: "
                                                    "não se sabe se foi gravada.")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Se a geração foi gravada, o arquivo de remessa ") + QDir::toNativeSeparators(arquivo())
                                   + QStringLiteral(" será gravado quando o programa for aberto de novo nesta estação.")))
            << texto.toStdString();
        EXPECT_FALSE(QFile::exists(arquivo()));
        rede.recusaConexoes(false);
        db::fechaBanco();
        ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
        EXPECT_EQ(db::concluiArquivosPendentes().size(), 1);
    } else {
        EXPECT_EQ(r.situacao, ResultadoDaGeracao::Situacao::Concluida) << texto.toStdString();
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Processo concluído com sucesso.\n\nTítulos gravados: 4"))) << texto.toStdString();
        db::fechaBanco();
        ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    }
    EXPECT_EQ(titulos(), 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 16);
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_EQ(conteudo.size(), 10 * 402);
    EXPECT_EQ(conteudo.mid(110, 7), QByteArray("0000016"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")), 0);
}

INSTANTIATE_TEST_SUITE_P(Conexao, GeracaoSemRespostaDoCommit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("ForaDoAr") : std::string("Reconectada"); });

// The other process: a whole-year run of the school takes the year's
// sequence numbers for its 30 titles inside its unit of work, tells the
// test, and waits there for the kill.
TEST(OutraEstacao, DISABLED_TomaASequenciaDoAnoEEspera)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    db::UnidadeDeTrabalho trabalho;
    ASSERT_TRUE(trabalho.iniciada()) << trabalho.erro().toStdString();
    ASSERT_TRUE(billing::tomaNumerosDaSequencia(QStringLiteral("01"), QStringLiteral("2026"), 30, &erro)) << erro.toStdString();
    db::executa(QStringLiteral("SELECT GEN_ID(MARCA_SEQUENCIA_TOMADA, 1) FROM RDB$DATABASE"));
    QThread::sleep(600);
}

// A whole-year run killed in the middle stored nothing: the numbers it took
// go back at the next take, while they are still the last ones; numbers
// another run took after them meanwhile keep them taken.
TEST_F(GeracaoNoServidor, AKilledRunsSequenceNumbersGoBackWhileTheyAreStillTheLast)
{
    const auto sequencia = [&] {
        return valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01' AND PARDATLET = '2026'")).toInt();
    };
    const auto conexoes = [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")); };
    int marcas = 0;
    const auto comecaUmaCorrida = [&] {
        auto estacao = std::make_unique<servidor::OutroProcesso>(QStringLiteral("OutraEstacao.DISABLED_TomaASequenciaDoAnoEEspera"),
                                                                 servidor::ambienteDoOutroProcesso(pasta));
        EXPECT_TRUE(servidor::esperaMarca(QStringLiteral("MARCA_SEQUENCIA_TOMADA"), ++marcas)) << estacao->mata().saida.toStdString();
        return estacao;
    };
    const auto mata = [&](std::unique_ptr<servidor::OutroProcesso> estacao, int conexoesAntes) {
        estacao->mata();
        // The server lets the killed workstation's connection go.
        for (int i = 0; i < 500 && conexoes() > conexoesAntes; ++i)
            QThread::msleep(20);
    };
    const auto toma = [&](int quantos) {
        QString erro;
        db::UnidadeDeTrabalho trabalho;
        const auto primeiro = billing::tomaNumerosDaSequencia(QStringLiteral("01"), QStringLiteral("2026"), quantos, &erro);
        EXPECT_TRUE(primeiro) << erro.toStdString();
        EXPECT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
        return primeiro.value_or(-1);
    };
    servidor::criaMarca(QStringLiteral("MARCA_SEQUENCIA_TOMADA"));
    const int inicio = sequencia();

    int antes = conexoes();
    mata(comecaUmaCorrida(), antes);
    EXPECT_EQ(sequencia(), inicio + 30);
    EXPECT_EQ(toma(1), inicio + 1);
    EXPECT_EQ(sequencia(), inicio + 1);

    // While a run is at work, another takes numbers after its 30; then it is killed.
    antes = conexoes();
    auto corrida = comecaUmaCorrida();
    EXPECT_EQ(toma(5), inicio + 32);
    mata(std::move(corrida), antes);
    EXPECT_EQ(toma(1), inicio + 37);
    EXPECT_EQ(sequencia(), inicio + 37);
    // The stored takes of a workstation that ends keep their numbers.
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    EXPECT_EQ(toma(1), inicio + 38);
    EXPECT_EQ(sequencia(), inicio + 38);
}
