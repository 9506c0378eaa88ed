/*
 * Checks the reservation of a student number, first through masterdata::reservaRgm, then through
 * the window, then with two workstations at once. A number can be reserved when it lies between 1
 * and the unit's counter and no student holds it. A reservation writes a student row and, if the
 * code has none, a family row, both or neither. The first fixture seeds the counter and the
 * occupied numbers; the second works on a server database, because its test needs separate
 * connections.
 */
#include "JanelaDeTeste.h"

#include "masterdata/ReservaDeRgm.h"
#include "masterdata/Tfrm_val_aluno.h"
#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include <future>
#include <thread>

namespace {

using masterdata::Reserva;

class ReservaDeRgm : public JanelaDeTeste<Tfrm_val_aluno> {
protected:
    // The counter of 120 sets the upper limit. 12 is held in unit 01, 30 in unit 02, and 40 has a
    // family but no student.
    void SetUp() override
    {
        JanelaDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT, GERULTCOD) VALUES ('01', 120, 120)"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00012', 'ANA')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('02', '00030', 'BIA')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00040', 'PAI')"));
    }
    // The number is bound twice because a reserved student carries it as family code too. The unit
    // is fixed at 01, where reservations are stored whatever unit asked for them.
    int reservados(const char* rgm)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMUNI = '01' AND ALUNUMMAT = ? AND "
                                    "ALUNUMCOD = ? AND ALUNOMALU = 'reservado'"),
                     {QString::fromLatin1(rgm), QString::fromLatin1(rgm)});
    }
    // Counts in all units, so a family row written under another unit would be noticed.
    int familias(const char* codigo)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMCOD = ?"), {QString::fromLatin1(codigo)});
    }
};

}  // namespace

TEST_F(ReservaDeRgm, RefusesNumbersOutsideTheIssuedRangeOrHeld)
{
    // The limits are tested from both sides: 121 is just above the counter and 0 just below the
    // first number. Text that is not a number and a negative one both come back as 00000. Number
    // 30 is held in unit 02 and is refused when asked for from there.
    const struct {
        const char* unidade;
        const char* texto;
        Reserva situacao;
        const char* rgm;
    } casos[] = {
        {"01", "121", Reserva::ForaDaFaixa, "00121"}, {"01", "0", Reserva::ForaDaFaixa, "00000"},
        {"01", "abc", Reserva::ForaDaFaixa, "00000"}, {"01", "-5", Reserva::ForaDaFaixa, "00000"},
        {"01", "12", Reserva::JaCadastrado, "00012"}, {"02", "30", Reserva::JaCadastrado, "00030"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const auto r = masterdata::reservaRgm(QString::fromLatin1(caso.unidade), QString::fromLatin1(caso.texto));
        EXPECT_EQ(r.situacao, caso.situacao);
        EXPECT_EQ(r.rgm, QString::fromLatin1(caso.rgm));
    }
    // The refusals must leave only the seeded rows: two students and one family.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), 1);
}

TEST_F(ReservaDeRgm, ReservesAFreeNumberInUnit01)
{
    const auto r = masterdata::reservaRgm(QStringLiteral("01"), QStringLiteral("57"));
    EXPECT_EQ(r.situacao, Reserva::Reservado);
    EXPECT_EQ(reservados("00057"), 1);
    // The family row gets the placeholder name too, under the same code as the student.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMUNI = '01' AND RESNUMCOD = '00057' "
                                   "AND RESNOMPAI = 'reservado'")),
              1);
    // Looked up in the logged unit, stored in unit 01.
    EXPECT_EQ(masterdata::reservaRgm(QStringLiteral("02"), QStringLiteral("5")).situacao, Reserva::Reservado);
    EXPECT_EQ(reservados("00005"), 1);
    // A family that already holds the code keeps it alone.
    EXPECT_EQ(masterdata::reservaRgm(QStringLiteral("01"), QStringLiteral("40")).situacao, Reserva::Reservado);
    EXPECT_EQ(reservados("00040"), 1);
    EXPECT_EQ(familias("00040"), 1);
    // Reserving fills a free number below the counter and must not advance it.
    EXPECT_EQ(valor(QStringLiteral("SELECT GERULTMAT FROM XOVDGER")).toInt(), 120);
}

TEST_F(ReservaDeRgm, AFailedWriteStoresNothingAndIsNotReportedAsSuccess)
{
    // The family row is refused once the student row is in: neither stays.
    executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    // Fires on the family insert only, so the student insert before it succeeds and has to be
    // undone. The exception is created first because the trigger refers to it.
    executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR XOVDRES BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));
    const auto r = masterdata::reservaRgm(QStringLiteral("02"), QStringLiteral("57"));
    EXPECT_EQ(r.situacao, Reserva::Falhou);
    EXPECT_EQ(reservados("00057"), 0);
    EXPECT_EQ(familias("00057"), 0);
    // The caller sees only this text, so a failure must not be worded like the success.
    EXPECT_NE(masterdata::mensagemDaReserva(r), QStringLiteral("DADOS do ALUNO INSERIDOS COM SUCESSO!!!"));
}

TEST_F(ReservaDeRgm, TheWindowShowsTheCounterAndTheAnswers)
{
    abre();
    // The counter 120 is shown with five digits, like the student numbers.
    EXPECT_EQ(controle<QLabel>("lger")->text(), QStringLiteral("00120"));
    const struct {
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"121", "O ALUNO NÃO PODE SER CADASTRADO"},
        {"12", "O aluno:00012 - \nANA\n  Já está Cadastrado"},
        {"57", "DADOS do ALUNO INSERIDOS COM SUCESSO!!!"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Messages pile up in the recorder, so each case starts from an empty list to find its own
        // at index 0.
        mensagens.mostradas.clear();
        digita("ergm", QString::fromLatin1(caso.texto));
        clica("sb1");
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.mostradas[0].texto, QString::fromUtf8(caso.mensagem));
        // The button must be usable after each answer, since the next case clicks it in the same
        // window.
        EXPECT_TRUE(controle<QPushButton>("sb1")->isEnabled());
    }
    EXPECT_EQ(reservados("00057"), 1);
}

namespace {

// Two workstations through one server.
class ReservaNoServidor : public BancoNoServidor {
protected:
    void SetUp() override
    {
        // Runs before the base SetUp, so the need for a server is settled before a database is set
        // up there.
        MORVALINE_EXIGE_SERVIDOR();
        BancoNoServidor::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT, GERULTCOD) VALUES ('01', 120, 120)"));
    }
    GravadorDeMensagens mensagens;
};

}  // namespace

// Another workstation reserves 57 and has not committed yet when this one
// looks 57 up (free) and stores it: the number is stored once, and the one
// that came second is told who holds it.
TEST_F(ReservaNoServidor, TheSameNumberReservedAtOnceFromTwoWorkstationsIsStoredOnce)
{
    // Carries the result of the other station's insert to the test thread, and holds that thread
    // back until the row is in.
    std::promise<bool> inserida;
    // The database name is read on the test thread and moved in as a copy; the rest is captured by
    // reference, which holds because the thread is joined before the test returns.
    std::thread outra([&, caminho = nomeDoBanco()] {
        OutraEstacao estacao(caminho);
        OutraEstacao observador(caminho);  // sees the moment, outside any transaction
        // The insert runs only if the transaction began. It stays uncommitted, so the lookup on
        // the other connection still finds 57 free.
        const bool certo = estacao.comeca()
                           && estacao.executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, "
                                                             "ALUNOMALU) VALUES ('01', '00057', '00057', 'reservado')"));
        // Set before the early return as well; otherwise a failed insert would leave the test
        // thread waiting in get() without end.
        inserida.set_value(certo);
        if (!certo)
            return;
        // Commits only once the other connection is seen at its own insert. Committing earlier
        // would let the lookup find the row, and the collision between the two inserts would not
        // be tested.
        observador.esperaComandoDeOutraConexao(QStringLiteral("INSERT INTO XOVDALU"));
        estacao.confirma();
    });
    const bool certo = inserida.get_future().get();
    // Without the rival row there is no collision to test, so the reservation is skipped and the
    // assertion below reports it.
    const auto r = certo ? masterdata::reservaRgm(QStringLiteral("02"), QStringLiteral("57")) : masterdata::ResultadoDaReserva{};
    // Joined before the first ASSERT, which returns from the test: destroying a thread that is
    // still joinable would end the whole program.
    outra.join();
    ASSERT_TRUE(certo);
    EXPECT_EQ(masterdata::mensagemDaReserva(r), QStringLiteral("O aluno:00057 - \nreservado\n  Já está Cadastrado"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMMAT = '00057'")), 1);
    // The other station wrote no family, so a row here could only be a remnant of the refused
    // reservation.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMCOD = '00057'")), 0);
}
