// Two workstations on one student's school years at once. A save for a
// later year (either student window, "112 - Zerar Descontos") closes his
// earlier years with the values his row holds at that moment, in the unit
// of work of the change: another workstation's change of his values, or a
// connection lost between the copy and the change, never leaves a year
// closed with values of the wrong moment, and a window that read him
// before another clerk's save never writes its old values over it.
#include "app/MatriculaAutomatica.h"
#include "app/Sessao.h"
#include "app/UtilitariosDoAno.h"
#include "billing/TitulosIndividuais.h"
#include "db/Banco.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"
#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <thread>
#include <utility>

using namespace masterdata;

namespace {

const QString k2027 = QStringLiteral("2027");
const QString k2028 = QStringLiteral("2028");

class AnosEntreEstacoes : public BancoDeTeste, public ::testing::WithParamInterface<bool> {
protected:
    AnosEntreEstacoes() { noServidor = GetParam(); }

    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped())
            return;
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().TipoEscola = 0;
        QString erro;
        ASSERT_TRUE(escola_das_janelas::cadastraParametros(QStringLiteral("01"), k2028, &erro)) << erro.toStdString();
        // Enrolled in 2027 at 33,33 %, due on the 10th.
        FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("BEATRIZ"), QStringLiteral("1S"), QStringLiteral("A"),
                                                   QStringLiteral("01"), QStringLiteral("D"), QString());
        f.percDesconto = QStringLiteral("33,33");
        f.diaVencimento = QStringLiteral("10");
        const auto r = gravaCadastro(f, Edicao::Generica, QString::fromLatin1(kModoInclusao), contexto(k2027));
        ASSERT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
        rgm = r.rgm;
        familia = r.codigoFamilia;
    }

    void TearDown() override
    {
        sessao().AnoLetivo.clear();
        BancoDeTeste::TearDown();
    }

    static ContextoDaSessao contexto(const QString& ano)
    {
        ContextoDaSessao c;
        c.unidadeAtual = QStringLiteral("01");
        c.ano = ano;
        return c;
    }

    // The clerk's save of his 2028 enrolment, at 100 % due on the 20th.
    bool grava2028() const
    {
        FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("BEATRIZ"), QStringLiteral("2S"), QStringLiteral("A"),
                                                   QStringLiteral("01"), QStringLiteral("D"), familia);
        f.rgm = rgm;
        f.percDesconto = QStringLiteral("100");
        f.diaVencimento = QStringLiteral("20");
        return gravaCadastro(f, Edicao::Generica, QString::fromLatin1(kModoEdicao), contexto(k2028)).gravado;
    }

    // His 2027 record's own values: "S|discount|day", or "" while it keeps none.
    QString valoresDe2027()
    {
        const auto coluna = [&](const char* nome) {
            return valor(QStringLiteral("SELECT %1 FROM XOVDHIS WHERE HISANOLET = '2027' AND HISNUMMAT = ?")
                             .arg(QString::fromLatin1(nome)),
                         {rgm});
        };
        if (coluna("HISVALANO").toString().trimmed().isEmpty())
            return {};
        return coluna("HISVALANO").toString().trimmed() + QLatin1Char('|') + QString::number(coluna("HISPERDES").toDouble())
               + QLatin1Char('|') + QString::number(coluna("HISDATVEN").toInt());
    }
    double descontoDoAluno()
    {
        return valor(QStringLiteral("SELECT ALUPERDES FROM XOVDALU WHERE ALUNUMMAT = ?"), {rgm}).toDouble();
    }
    int registrosDe2028() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = '2028'")); }
    bool anoDe2028Executado()
    {
        return valor(QStringLiteral("SELECT PARSITMAT FROM XOVDPAR WHERE PARDATLET = '2028'")).toString().trimmed()
               == QLatin1String("S");
    }

    // Each case on a database of its own, made as SetUp makes it.
    void recomeca()
    {
        if (usado_) {
            TearDown();
            SetUp();
        }
        usado_ = true;
        mensagens.mostradas.clear();
    }

    QString rgm, familia;
    GravadorDeMensagens mensagens;

private:
    bool usado_ = false;
};

// Another clerk's change of his discount holds his row when the save for
// 2028 (or 112) has copied his values into 2027 and goes to change them:
// the other clerk commits, or the connection falls there. Nothing of the
// save stays, 2027 keeps no values yet, and the save made again closes it
// with the values of that moment.
TEST_P(AnosEntreEstacoes, AYearIsClosedWithTheValuesOfTheMomentItsChangeIsStored)
{
    struct Operacao {
        const char* nome;
        const char* esperaEm;  // the statement that waits for his row, after the copy
        std::function<bool()> roda;
        const char* falha;     // how the failure begins
    };
    const Operacao operacoes[] = {
        {"the student window's save for 2028", "UPDATE XOVDALU SET ALUPERDES = ?", [&] { return grava2028(); },
         "Não foi possível gravar dados de Aluno.\n"},
        {"112 for 2028", "UPDATE XOVDALU SET ALUPERDES = 0",
         [&] {
             const auto r = zeraDescontos(k2028);
             if (r.situacao == SituacaoDoUtilitario::Falhou)
                 mensagens.mostradas.append({QString(), r.erro, ui::Icone::Erro});
             return r.situacao == SituacaoDoUtilitario::Executado;
         },
         ""},
    };
    const struct {
        const char* nome;
        bool confirma;  // the other clerk commits; else the connection falls
        const char* motivo;
        double descontoDepois;  // his row's discount once the other clerk is done
    } desfechos[] = {
        {"the other clerk commits", true, "Outra estação alterou os mesmos dados ao mesmo tempo; nada foi gravado.", 50.0},
        {"the connection falls", false, "Não foi possível falar com o banco de dados", 33.33},
    };
    for (const auto& op : operacoes) {
        for (const auto& d : desfechos) {
            // The embedded engine ends the attachments one at a time: the
            // save may go on, and end, once the other clerk's is gone. On
            // the server only.
            if (!d.confirma && !GetParam())
                continue;
            SCOPED_TRACE(std::string(op.nome) + ", " + d.nome);
            recomeca();
            std::promise<void> segura;
            bool outraFez = false;
            std::thread outra([&] {
                OutraEstacao e(nomeDoBanco());
                OutraEstacao monitor(nomeDoBanco());
                const bool escrita =
                    e.comeca()
                    && e.executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 50 WHERE ALUNUMUNI = '01' AND ALUNUMMAT = ?"),
                                 {rgm});
                segura.set_value();
                const bool esperou = escrita && monitor.esperaComandoDeOutraConexao(QString::fromLatin1(op.esperaEm));
                outraFez = esperou && (d.confirma ? e.confirma() : monitor.derrubaAsOutrasConexoes());
            });
            segura.get_future().wait();
            const bool feito = op.roda();
            outra.join();
            ASSERT_TRUE(outraFez);
            EXPECT_FALSE(feito);
            // A fallen connection may be met by the save's next statement
            // (the year's record after the row): either says so.
            if (d.confirma || !*op.falha)
                EXPECT_TRUE(mensagens.ultimo().startsWith(QString::fromUtf8(op.falha) + QString::fromUtf8(d.motivo)))
                    << mensagens.ultimo().toStdString();
            else
                EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Não foi possível gravar dados d"))
                            && mensagens.ultimo().contains(QLatin1Char('\n') + QString::fromUtf8(d.motivo)))
                    << mensagens.ultimo().toStdString();
            EXPECT_EQ(valoresDe2027(), QString());
            EXPECT_DOUBLE_EQ(descontoDoAluno(), d.descontoDepois);
            EXPECT_EQ(registrosDe2028(), 0);
            EXPECT_FALSE(anoDe2028Executado());

            ASSERT_TRUE(op.roda()) << mensagens.ultimo().toStdString();
            EXPECT_EQ(valoresDe2027(), d.confirma ? QStringLiteral("S|50|10") : QStringLiteral("S|33.33|10"));
        }
    }
}

// Answers as the recorder does, after running `acao` at the first question.
class AcaoNaPergunta final : public ui::Mensagens {
public:
    AcaoNaPergunta(GravadorDeMensagens& gravador, std::function<void()> acao) : gravador_(gravador), acao_(std::move(acao))
    {
        ui::instalaMensagens(this);
    }
    ~AcaoNaPergunta() override { ui::instalaMensagens(&gravador_); }
    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes) override
    {
        if (botoes != ui::Botoes::Ok && acao_)
            std::exchange(acao_, nullptr)();
        return gravador_.mostra(titulo, texto, icone, botoes);
    }

private:
    GravadorDeMensagens& gravador_;
    std::function<void()> acao_;
};

// The save that records the day he left deletes, on the clerk's word, the
// open titles of the months from then on. Another workstation settles one
// of them while the clerk reads the question, or at the moment the save
// deletes it (and commits, or the connection falls): the save stores
// nothing, the payment stays, and the save made again leaves the paid
// title and deletes the others.
TEST_P(AnosEntreEstacoes, ATitleSettledWhileTheTransferDeletesItStaysAndTheSaveStoresNothing)
{
    const QString pagamento =
        QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = DATE '2027-08-05', CARVALPAG = 500 WHERE CARNUMUNI = '01' "
                       "AND CARANOLET = '2027' AND CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = '08'");
    const struct {
        const char* nome;
        int quando;  // 0: while the question is shown; 1: at the deletion, committed; 2: at it, the connection falls
        const char* falha;
    } casos[] = {
        {"settled while the question is shown", 0,
         "Não foi possível gravar dados do Histórico.\nOutra estação alterou o título P 08"},
        {"settled at the moment it is deleted", 1,
         "Não foi possível gravar dados do Histórico.\nOutra estação alterou os mesmos dados ao mesmo tempo"},
        {"the connection falls as it is deleted", 2,
         "Não foi possível gravar dados do Histórico.\nNão foi possível falar com o banco de dados"},
    };
    for (const auto& c : casos) {
        if (c.quando == 2 && !GetParam())
            continue;  // as above: on the server only
        SCOPED_TRACE(c.nome);
        recomeca();
        QString erro;
        ASSERT_TRUE(escola_das_janelas::cadastraClasse(QStringLiteral("01"), QStringLiteral("1S"), QStringLiteral("1ª SÉRIE"),
                                                       QStringLiteral("1.000,00"), QStringLiteral("1"), &erro))
            << erro.toStdString();
        const auto alunos = billing::alunosParaGeracao(QStringLiteral("01"), k2027, rgm, true);
        ASSERT_TRUE(alunos && alunos->size() == 1);
        for (int parcela = 1; parcela <= 12; ++parcela)
            ASSERT_EQ(billing::geraTituloDaParcela(alunos->first(),
                                                   {QStringLiteral("01"), k2027, QStringLiteral("P"), QStringLiteral("10"),
                                                    QString::number(parcela), QString::number(parcela)},
                                                   QDate(2027, 1, 5)),
                      billing::Geracao::Gravado);
        // He leaves on 15/06/2027: parcels 06 to 12 are the unit's no more.
        FichaDoAluno saida = escola_das_janelas::ficha(QStringLiteral("BEATRIZ"), QStringLiteral("1S"), QStringLiteral("A"),
                                                       QStringLiteral("01"), QStringLiteral("T"), familia);
        saida.rgm = rgm;
        saida.percDesconto = QStringLiteral("33,33");
        saida.diaVencimento = QStringLiteral("10");
        saida.dataTransferencia = QStringLiteral("15/06/2027");
        const auto salva = [&] {
            return gravaCadastro(saida, Edicao::Generica, QString::fromLatin1(kModoEdicao), contexto(k2027)).gravado;
        };
        bool gravou = false;
        bool outraFez = false;
        if (c.quando == 0) {
            OutraEstacao e(nomeDoBanco());
            AcaoNaPergunta acao(mensagens, [&] { outraFez = e.executa(pagamento, {rgm}); });
            gravou = salva();
        } else {
            std::promise<void> segura;
            std::thread outra([&] {
                OutraEstacao e(nomeDoBanco());
                OutraEstacao monitor(nomeDoBanco());
                const bool escrita = e.comeca() && e.executa(pagamento, {rgm});
                segura.set_value();
                const bool esperou = escrita && monitor.esperaComandoDeOutraConexao(QStringLiteral("DELETE FROM XOVDCAR C"));
                outraFez = esperou && (c.quando == 1 ? e.confirma() : monitor.derrubaAsOutrasConexoes());
            });
            segura.get_future().wait();
            gravou = salva();
            outra.join();
        }
        ASSERT_TRUE(outraFez);
        EXPECT_FALSE(gravou);
        EXPECT_TRUE(mensagens.ultimo().startsWith(QString::fromUtf8(c.falha))) << mensagens.ultimo().toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 12);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARDATPAG IS NOT NULL")), c.quando == 2 ? 0 : 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT HISTIPMAT FROM XOVDHIS WHERE HISNUMMAT = ?"), {rgm}).toString().trimmed(),
                  QStringLiteral("D"));

        ASSERT_TRUE(salva()) << mensagens.ultimo().toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR >= '06'")), c.quando == 2 ? 0 : 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR < '06'")), 5);
    }
}

// His 2028 record written at another workstation, in a process of its own:
// "MATRICULA" runs the automatic enrolment of unit 01's 2027, anything else
// the clerk's save of his 2028 enrolment (as grava2028). Prints what it
// would show.
TEST(OutraEstacao, DISABLED_GravaORegistroDe2028)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    GravadorDeMensagens mensagens;
    sessao().UsuarioLogado = QStringLiteral("OUTRA");
    sessao().UnidadeAtual = QStringLiteral("01");
    if (qEnvironmentVariable("MORVALINE_QUAL") == QLatin1String("MATRICULA")) {
        const ResultadoDaMatriculaAutomatica r = TransfereAlunos(QStringLiteral("01"), k2027);
        std::cout << "concluida " << r.concluida << " gravadas " << r.gravadas << "\n" << r.erro.toStdString() << "\n";
    } else {
        FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("BEATRIZ"), QStringLiteral("2S"), QStringLiteral("A"),
                                                   QStringLiteral("01"), QStringLiteral("D"),
                                                   qEnvironmentVariable("MORVALINE_FAMILIA"));
        f.rgm = qEnvironmentVariable("MORVALINE_RGM");
        f.percDesconto = QStringLiteral("100");
        f.diaVencimento = QStringLiteral("20");
        ContextoDaSessao c;
        c.unidadeAtual = QStringLiteral("01");
        c.ano = k2028;
        std::cout << "gravado " << gravaCadastro(f, Edicao::Generica, QString::fromLatin1(kModoEdicao), c).gravado << "\n";
    }
    for (const auto& m : mensagens.mostradas)
        std::cout << "mensagem: " << m.texto.toStdString() << "\n";
    db::fechaBanco();
}

// The automatic enrolment of 2027 and a clerk saving his 2028 enrolment,
// at two workstations at once: the first writes his 2028 record and has not
// committed when the second, which found no record of 2028, writes its own.
// The second stores nothing and says so in the program's words; the first
// keeps all it wrote, and the second, run again, finds the record.
TEST_P(AnosEntreEstacoes, TheNextYearsRecordWrittenByTheAutomaticEnrolmentAndAClerkAtOnceIsWrittenOnce)
{
    if (!GetParam())
        GTEST_SKIP() << "the other workstation is a process of its own: on the server only";
    const QString jaGravado = QStringLiteral("Outra estação acaba de gravar o mesmo registro; nada foi gravado. "
                                             "Carregue os dados de novo e tente outra vez.");
    const struct {
        const char* nome;
        bool matriculaPrimeiro;  // the automatic enrolment is the other workstation, the first
    } casos[] = {{"the automatic enrolment first", true}, {"the clerk's save first", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        recomeca();
        QString erro;
        for (const auto& [serie, ordem] : {std::pair{"1S", "1"}, std::pair{"2S", "2"}})
            ASSERT_TRUE(escola_das_janelas::cadastraClasse(QStringLiteral("01"), QLatin1String(serie), QLatin1String(serie),
                                                           QStringLiteral("1.000,00"), QLatin1String(ordem), &erro))
                << erro.toStdString();
        // The first writer's record of 2028 waits, uncommitted, on a row the
        // test holds; the second writer's insert does not.
        executa(QStringLiteral("CREATE SEQUENCE MARCA_DE_2028"));
        executa(QStringLiteral("CREATE TABLE TRAVA_DO_TESTE (N INTEGER)"));
        executa(QStringLiteral("INSERT INTO TRAVA_DO_TESTE (N) VALUES (0)"));
        executa(QStringLiteral("CREATE TRIGGER MARCA_DE_2028 FOR XOVDHIS AFTER INSERT AS BEGIN IF (NEW.HISANOLET = '2028') "
                               "THEN IF (GEN_ID(MARCA_DE_2028, 1) = 1) THEN UPDATE TRAVA_DO_TESTE SET N = 1; END"));
        // The second writer's insert, as it waits for the first one's record.
        const QString segundaEspera = c.matriculaPrimeiro ? QStringLiteral("INSERT INTO XOVDHIS (HISNUMSER")
                                                          : QStringLiteral("INSERT INTO XOVDHIS (HISANOLET");
        std::promise<void> segura;
        bool soltou = false;
        std::thread trava([&] {
            OutraEstacao e(nomeDoBanco());
            OutraEstacao monitor(nomeDoBanco());
            const bool tem = e.comeca() && e.executa(QStringLiteral("UPDATE TRAVA_DO_TESTE SET N = 2"));
            segura.set_value();
            soltou = tem && monitor.esperaComandoDeOutraConexao(segundaEspera, 120000) && e.desfaz();
            if (!soltou)
                e.desfaz();
        });
        segura.get_future().wait();
        QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
        ambiente.insert(QStringLiteral("MORVALINE_ESPERA_POR_TRAVA"), QStringLiteral("120"));
        ambiente.insert(QStringLiteral("MORVALINE_QUAL"), c.matriculaPrimeiro ? QStringLiteral("MATRICULA") : QString());
        ambiente.insert(QStringLiteral("MORVALINE_RGM"), rgm);
        ambiente.insert(QStringLiteral("MORVALINE_FAMILIA"), familia);
        servidor::OutroProcesso primeira(QStringLiteral("OutraEstacao.DISABLED_GravaORegistroDe2028"), ambiente);
        if (!servidor::esperaMarca(QStringLiteral("MARCA_DE_2028"))) {
            trava.join();
            FAIL() << primeira.mata().saida.toStdString();
        }
        ResultadoDaMatriculaAutomatica matricula;
        bool gravou = false;
        if (c.matriculaPrimeiro)
            gravou = grava2028();
        else
            matricula = TransfereAlunos(QStringLiteral("01"), k2027);
        trava.join();
        const servidor::Resultado r = primeira.espera();
        ASSERT_TRUE(soltou);
        ASSERT_TRUE(r.terminou) << r.saida.toStdString();
        const QString saida = QString::fromUtf8(r.saida);
        EXPECT_TRUE(saida.contains(c.matriculaPrimeiro ? QStringLiteral("concluida 1 gravadas 1") : QStringLiteral("gravado 1")))
            << r.saida.toStdString();

        EXPECT_EQ(registrosDe2028(), 1);
        const QString registro =
            valor(QStringLiteral("SELECT HISNUMSER || HISTIPMAT || HIS_CARNE FROM XOVDHIS WHERE HISANOLET = '2028'"))
                .toString();
        if (c.matriculaPrimeiro) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Não foi possível gravar dados do Histórico.\n") + jaGravado);
            EXPECT_EQ(registro, QStringLiteral("2SDS"));  // the automatic enrolment's, as it wrote it
            EXPECT_DOUBLE_EQ(descontoDoAluno(), 33.33);
            // Saved again, the clerk's save changes the record it finds.
            mensagens.mostradas.clear();
            EXPECT_TRUE(grava2028()) << mensagens.ultimo().toStdString();
            EXPECT_DOUBLE_EQ(descontoDoAluno(), 100.0);
        } else {
            EXPECT_FALSE(matricula.concluida);
            // He is named (his name fills its column).
            EXPECT_TRUE(matricula.erro.startsWith(QStringLiteral("Matrícula de BEATRIZ"))
                        && matricula.erro.endsWith(QStringLiteral(" (RGM %1) em 2028:\n").arg(rgm) + jaGravado))
                << matricula.erro.toStdString();
            EXPECT_DOUBLE_EQ(descontoDoAluno(), 100.0);  // the clerk's save, whole
            // Run again, the automatic enrolment finds him enrolled.
            matricula = TransfereAlunos(QStringLiteral("01"), k2027);
            EXPECT_TRUE(matricula.concluida) << matricula.erro.toStdString();
            EXPECT_EQ(matricula.jaMatriculados, 1);
        }
        EXPECT_EQ(registrosDe2028(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Banco, AnosEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

// Two student windows open on him at once, each at its workstation: what
// the second clerk read is gone once the first has saved, and his save
// says so and stores nothing.
class JanelasEntreEstacoes : public AnosEntreEstacoes {};

template <typename W>
W* filho(QWidget* janela, const char* nome)
{
    W* w = janela->findChild<W*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// The student window of the school year, with him found.
std::unique_ptr<TFrm_CadAluno_padrao> janelaDe(const QString& ano, const QString& rgm)
{
    sessao().AnoLetivo = ano;
    auto janela = std::make_unique<TFrm_CadAluno_padrao>();
    janela->show();
    auto* caixa = filho<QLineEdit>(janela.get(), "Ed_Localizar");
    caixa->setText(rgm);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "BtnLocalizar"), Qt::LeftButton);
    // A year he has no record of yet: the clerk ticks his type, "D".
    auto* tipo = filho<GrupoDeOpcoes>(janela.get(), "RGTIPO_MATRICULA");
    if (tipo->itemIndex() < 0)
        tipo->botao(2)->click();
    return janela;
}

void grava(TFrm_CadAluno_padrao* janela) { QTest::mouseClick(filho<QPushButton>(janela, "BtnGravar"), Qt::LeftButton); }

TEST_P(JanelasEntreEstacoes, ASaveOfWhatAnotherClerkChangedSinceItWasReadStoresNothing)
{
    struct Caso {
        const char* nome;
        const char* anoDaJanela;        // the second clerk's window
        std::function<void()> primeiro;  // the first clerk, once both windows read him
        double desconto;                 // his row's discount after the first clerk
        const char* de2027;              // and his 2027 record's own values
        const char* de2027Depois;        // once the second clerk has saved again
    };
    const Caso casos[] = {
        {"the first clerk saves his new 2028 record at 100 %", "2027", [this] { EXPECT_TRUE(grava2028()); }, 100.0,
         "S|33.33|10", "S|33.33|10"},
        {"112 runs for 2028", "2027",
         [] { EXPECT_EQ(zeraDescontos(k2028).situacao, SituacaoDoUtilitario::Executado); }, 0.0, "S|33.33|10",
         "S|33.33|10"},
        {"the first clerk gives him 50 % in 2027, still his latest year", "2028",
         [this] {
             auto janela = janelaDe(k2027, rgm);
             filho<QLineEdit>(janela.get(), "Ed_DESCONTO")->setText(QStringLiteral("50"));
             grava(janela.get());
         },
         50.0, "", "S|50|10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recomeca();
        auto segunda = janelaDe(QString::fromLatin1(c.anoDaJanela), rgm);
        c.primeiro();
        ASSERT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
        grava(segunda.get());
        EXPECT_EQ(mensagens.ultimo(),
                  QStringLiteral("Não foi possível gravar dados de Aluno.\nO aluno (RGM %1) foi alterado por outra estação "
                                 "depois de carregado; nada foi gravado. Carregue os dados de novo e tente outra vez.")
                      .arg(rgm));
        EXPECT_DOUBLE_EQ(descontoDoAluno(), c.desconto);
        EXPECT_EQ(valoresDe2027(), QString::fromLatin1(c.de2027));
        // Found again, his save goes through.
        mensagens.mostradas.clear();
        segunda = janelaDe(QString::fromLatin1(c.anoDaJanela), rgm);
        grava(segunda.get());
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
        EXPECT_DOUBLE_EQ(descontoDoAluno(), c.desconto);
        EXPECT_EQ(valoresDe2027(), QString::fromLatin1(c.de2027Depois));
    }
}

INSTANTIATE_TEST_SUITE_P(Banco, JanelasEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

}  // namespace
