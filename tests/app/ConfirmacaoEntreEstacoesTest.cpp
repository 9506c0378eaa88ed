// "114 - MANUTENÇÃO MATRIC CONFIRMADAS" and a title written at another
// workstation at the same moment, on the test server. 114 removes the
// records of the year that hold no title; a title of one of them that the
// other workstation is writing (not yet committed, so 114 does not see it),
// or writes after 114 removed the record (not yet committed, so the writer
// still reads it), never ends without its record: whichever of the two
// comes second stores nothing and says so, and run again does what is
// left to do.
#include "app/Sessao.h"
#include "app/UtilitariosDoAno.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"
#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <future>
#include <iostream>
#include <thread>

namespace {

const QString kOutraEstacaoAlterou = QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo; nada foi gravado. "
                                                    "Carregue os dados de novo e tente outra vez.");

// servidor::esperaMarca for a thread of the test: asked through the
// thread's own connection.
bool esperaMarcaPor(OutraEstacao& monitor, const QString& nome, int ms = 60000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!relogio.hasExpired(ms)) {
        if (monitor.valor(QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", 0) FROM RDB$DATABASE")).toInt() >= 1)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The school of the windows on the server, with one more student of unit
// 01's 2S A whose "Gerar carnê" the clerk left unticked: the one record of
// the year that 114 removes while it holds no title, and that the batch run
// of parcel 04 bills.
class ConfirmacaoEntreEstacoes : public BancoDeTeste {
protected:
    ConfirmacaoEntreEstacoes() { noServidor = true; }

    void SetUp() override
    {
        // The second writer waits for the first one's commit, which waits
        // for the test: the wait is long enough for a loaded machine.
        qputenv("MORVALINE_ESPERA_POR_TRAVA", "120");
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString erro;
        escola = escola_das_janelas::criaEscola(&erro);
        ASSERT_TRUE(escola) << erro.toStdString();
        masterdata::FichaDoAluno f =
            escola_das_janelas::ficha(QStringLiteral("SEM CARNÊ DA SILVA"), QStringLiteral("2S"), QStringLiteral("A"),
                                      QStringLiteral("09"), QStringLiteral("N"), QString());
        f.gerarCarne = false;
        const auto r = escola_das_janelas::salvaAluno(f, QStringLiteral("01"), escola->ano,
                                                      QStringList{escola->anoAnterior, escola->ano}, masterdata::kModoInclusao);
        ASSERT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
        rgm = r.rgm;
        sessao().UsuarioLogado = QStringLiteral("ADM");
        sessao().UnidadeAtual = QStringLiteral("01");
        executa(QStringLiteral("CREATE SEQUENCE MARCA_DO_PRIMEIRO"));
        executa(QStringLiteral("CREATE SEQUENCE MARCA_DO_TITULO"));
        executa(QStringLiteral("CREATE TABLE TRAVA_DO_TESTE (N INTEGER)"));
        executa(QStringLiteral("INSERT INTO TRAVA_DO_TESTE (N) VALUES (0)"));
    }
    void TearDown() override
    {
        qunsetenv("MORVALINE_ESPERA_POR_TRAVA");
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    int registros()
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = ? AND HISNUMMAT = ?"), {escola->ano, rgm});
    }
    int titulos()
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMMAT = ?"), {escola->ano, rgm});
    }
    bool anoFechado()
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARDATLET = ? AND PARSITMAT = 'S'"), {escola->ano}) > 0;
    }

    // The first writer, at another workstation: "114", or the batch run of
    // parcel 04 of unit 01. It stops where the test's trigger makes it wait
    // for the row the test holds.
    std::unique_ptr<servidor::OutroProcesso> primeiro(const QString& qual)
    {
        QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
        ambiente.insert(QStringLiteral("MORVALINE_ESPERA_POR_TRAVA"), QStringLiteral("120"));
        ambiente.insert(QStringLiteral("MORVALINE_QUAL"), qual);
        ambiente.insert(QStringLiteral("MORVALINE_ANO"), escola->ano);
        ambiente.insert(QStringLiteral("MORVALINE_CONTA"), QString::number(escola->chaveDaConta));
        return std::make_unique<servidor::OutroProcesso>(QStringLiteral("OutraEstacao.DISABLED_ConfirmaOuGeraAParcela04"),
                                                         ambiente);
    }

    // Holds the row the first writer's trigger waits for, in a thread of its
    // own, and lets it go once `ate` returns (its result is not asked).
    void seguraAte(std::function<void(OutraEstacao& monitor)> ate)
    {
        std::promise<void> segura;
        trava_ = std::thread([this, &segura, ate = std::move(ate)] {
            OutraEstacao e(nomeDoBanco());
            OutraEstacao monitor(nomeDoBanco());
            segurou_ = e.comeca() && e.executa(QStringLiteral("UPDATE TRAVA_DO_TESTE SET N = 2"));
            segura.set_value();
            if (segurou_)
                ate(monitor);
            e.desfaz();
        });
        segura.get_future().wait();
    }
    void solta()
    {
        if (trava_.joinable())
            trava_.join();
    }

    QString loteAqui()
    {
        return escola_das_janelas::geraParcela04EmLote(*escola, QStringLiteral("01"), pasta.arquivo(QStringLiteral("lote.rem")),
                                                       QLatin1Char('G'));
    }

    GravadorDeMensagens mensagens;
    std::optional<escola_das_janelas::Escola> escola;
    QString rgm;
    bool segurou_ = false;
    std::thread trava_;
};

}  // namespace

// The first writer's part, in a process of its own; prints its outcome.
TEST(OutraEstacao, DISABLED_ConfirmaOuGeraAParcela04)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    GravadorDeMensagens mensagens;
    sessao().UsuarioLogado = QStringLiteral("OUTRA");
    sessao().UnidadeAtual = QStringLiteral("01");
    const QString ano = qEnvironmentVariable("MORVALINE_ANO");
    if (qEnvironmentVariable("MORVALINE_QUAL") == QLatin1String("114")) {
        const ResultadoDoUtilitario r = confirmaMatriculas(ano);
        std::cout << "situacao " << int(r.situacao) << " linhas " << r.linhas << "\n" << r.erro.toStdString() << "\n";
    } else {
        escola_das_janelas::Escola e;
        e.ano = ano;
        e.chaveDaConta = qEnvironmentVariableIntValue("MORVALINE_CONTA");
        const QString falha = escola_das_janelas::geraParcela04EmLote(e, QStringLiteral("01"),
                                                                      QDir::current().filePath(QStringLiteral("outra.rem")),
                                                                      QLatin1Char('G'));
        std::cout << (falha.isEmpty() ? std::string("lote concluido") : falha.toStdString()) << "\n";
    }
    db::fechaBanco();
}

// The batch run has written his parcel 04 and not committed when 114 runs:
// 114 waits for it, then stores nothing (the gate stays open); run again,
// it keeps his record, which now holds a title.
TEST_F(ConfirmacaoEntreEstacoes, ATitleBeingWrittenKeepsItsRecordFrom114)
{
    executa(QStringLiteral("CREATE TRIGGER TITULO_ESPERA FOR XOVDCAR AFTER INSERT POSITION 100 AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (NEW.CARNUMMAT = '%1') THEN BEGIN N = GEN_ID(MARCA_DO_PRIMEIRO, 1); "
                           "UPDATE TRAVA_DO_TESTE SET N = 1; END END")
                .arg(rgm));
    // Let go once 114 waits for his record (or after a while, when it does not).
    seguraAte([](OutraEstacao& monitor) {
        if (esperaMarcaPor(monitor, QStringLiteral("MARCA_DO_PRIMEIRO")))
            monitor.esperaComandoDeOutraConexao(QStringLiteral("DELETE FROM XOVDHIS"), 5000);
    });
    auto lote = primeiro(QStringLiteral("LOTE"));
    if (!servidor::esperaMarca(QStringLiteral("MARCA_DO_PRIMEIRO"))) {
        solta();
        FAIL() << lote->mata().saida.toStdString();
    }
    const ResultadoDoUtilitario r = confirmaMatriculas(escola->ano);
    solta();
    const servidor::Resultado dele = lote->espera();
    ASSERT_TRUE(segurou_);
    ASSERT_TRUE(dele.terminou) << dele.saida.toStdString();
    EXPECT_TRUE(dele.saida.contains("lote concluido")) << dele.saida.toStdString();

    EXPECT_EQ(titulos(), 1);
    EXPECT_EQ(registros(), 1);
    EXPECT_EQ(r.situacao, SituacaoDoUtilitario::Falhou);
    EXPECT_EQ(r.erro, kOutraEstacaoAlterou);
    EXPECT_FALSE(anoFechado());

    const ResultadoDoUtilitario deNovo = confirmaMatriculas(escola->ano);
    EXPECT_EQ(deNovo.situacao, SituacaoDoUtilitario::Executado) << deNovo.erro.toStdString();
    EXPECT_EQ(deNovo.linhas, 0);
    EXPECT_EQ(registros(), 1);
    EXPECT_TRUE(anoFechado());
}

// 114 has removed his record and not committed when the batch run, which
// read the record before, writes his parcel 04: the run stores nothing and
// says so; run again, it bills nobody without a record.
TEST_F(ConfirmacaoEntreEstacoes, ARunThatBillsARecord114RemovesStoresNothing)
{
    executa(QStringLiteral("CREATE TRIGGER REGISTRO_ESPERA FOR XOVDHIS AFTER DELETE AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (OLD.HISNUMMAT = '%1') THEN BEGIN N = GEN_ID(MARCA_DO_PRIMEIRO, 1); "
                           "UPDATE TRAVA_DO_TESTE SET N = 1; END END")
                .arg(rgm));
    executa(QStringLiteral("CREATE TRIGGER TITULO_CHEGA FOR XOVDCAR BEFORE INSERT AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (NEW.CARNUMMAT = '%1') THEN N = GEN_ID(MARCA_DO_TITULO, 1); END")
                .arg(rgm));
    // Let go once the run, begun while 114 waits, comes to write his title,
    // or waits itself for 114 (the year's counter shares 114's gate row).
    seguraAte([](OutraEstacao& monitor) {
        if (esperaMarcaPor(monitor, QStringLiteral("MARCA_DO_PRIMEIRO")))
            esperaMarcaPor(monitor, QStringLiteral("MARCA_DO_TITULO"), 5000);
    });
    auto confirmacao = primeiro(QStringLiteral("114"));
    if (!servidor::esperaMarca(QStringLiteral("MARCA_DO_PRIMEIRO"))) {
        solta();
        FAIL() << confirmacao->mata().saida.toStdString();
    }
    const QString falha = loteAqui();
    solta();
    const servidor::Resultado dele = confirmacao->espera();
    ASSERT_TRUE(segurou_);
    ASSERT_TRUE(dele.terminou) << dele.saida.toStdString();
    EXPECT_TRUE(dele.saida.contains("situacao 0 linhas 1")) << dele.saida.toStdString();

    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(titulos(), 0);
    EXPECT_EQ(falha, QStringLiteral("falhou: Não foi possível gravar o título do RGM %1, parcela 04, tipo P: ").arg(rgm)
                         + kOutraEstacaoAlterou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '04' AND CARNUMUNI = '01' "
                                   "AND CARANOLET = ?"), {escola->ano}),
              1);  // MUITAS's, from before

    EXPECT_EQ(loteAqui(), QString());
    EXPECT_EQ(titulos(), 0);
    EXPECT_EQ(registros(), 0);
}
