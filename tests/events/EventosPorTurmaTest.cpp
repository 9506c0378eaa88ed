/*
 * Checks charging an event to a whole class: loading its students with their month marks, saving
 * them as XOVDEVE2 rows and XOVDCAR titles, and deleting them again. The fixture builds one small
 * school whose details the expected values depend on: call order, a transferred student, a second
 * class, and a counter at 41. Tests load the rows with turmaA, change marks, hand the rows and the
 * event to gravaTurma or apagaTurma, then read the tables. One test repeats the save while another
 * connection holds the counter, and the last ones drive the window that does the same work.
 */
#include "app/Sessao.h"
#include "events/EventosPorTurma.h"
#include "events/TFrm_EntraEvento3_Unit.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "ContadorEntreEstacoes.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace eventos;

namespace {

class PorTurma : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed base must
        // be checked before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao().UnidadeAtual = QStringLiteral("01");
        // The series go in backwards, 2S before 1S, so the ordered list expected from
        // seriesDaUnidade cannot come from insertion order.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ) VALUES ('01', '2S', 2)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ) VALUES ('01', '1S', 1)"));
        // The counter holds the last number used: starting at 41, the first title saved gets 0042.
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', ?, 41)"), {ano()});
        // Call numbers run against the order of RGM and name, so BRUNO (01) must come before ANA
        // (02). CAIO is transferred (T) and must be left out; DORA is in class B and shows whether
        // work on class A spills over.
        aluno(QStringLiteral("00001"), QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("02"));
        aluno(QStringLiteral("00002"), QStringLiteral("BRUNO"), QStringLiteral("A"), QStringLiteral("01"));
        aluno(QStringLiteral("00003"), QStringLiteral("CAIO"), QStringLiteral("A"), QStringLiteral("03"), QStringLiteral("T"));
        aluno(QStringLiteral("00004"), QStringLiteral("DORA"), QStringLiteral("B"), QStringLiteral("01"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE, EVE_PORC, "
                               "EVE_DATA_INICIAL) VALUES ('01', '03', 'FESTA', 50, 10, ?)"),
                {inicio.startOfDay()});
        // Read back through the catalogue so that the tests pass the event as the application
        // loads it, not one built by hand.
        festa = eventosDaUnidade(QStringLiteral("01")).value().value(0);
    }

    static QString ano() { return QString::number(QDate::currentDate().year()); }

    // A student needs two rows: the register in XOVDALU and this year's enrolment in XOVDHIS,
    // which holds class, call number and type. The series is fixed at 1S.
    void aluno(const QString& rgm, const QString& nome, const QString& turma, const QString& chamada,
               const QString& tipo = QStringLiteral("N"))
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', ?, ?)"), {rgm, nome});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                               "HISTIPMAT) VALUES ('01', ?, ?, '1S', ?, ?, ?)"),
                {ano(), rgm, turma, chamada, tipo});
    }

    QList<LinhaDaTurma> turmaA(bool todos = false)
    {
        return carregaTurma(QStringLiteral("01"), ano(), QStringLiteral("1S"), QStringLiteral("A"), festa, todos).value();
    }

    int titulos(const QString& rgm)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'E'"), {rgm});
    }

    // The start date decides the parcel and the due date. Months are counted from zero in meses,
    // so June is meses[5] there but parcel 06 in the tables.
    const QDate inicio{QDate::currentDate().year(), 6, 15};
    Evento festa;
    GravadorDeMensagens mensagens;
};

// Embedded, and through the test server.
class PorTurmaEntreEstacoes : public PorTurma, public ::testing::WithParamInterface<bool> {
protected:
    // GoogleTest builds the fixture before calling SetUp, so the choice is in place when the
    // database is prepared.
    PorTurmaEntreEstacoes() { noServidor = GetParam(); }
};

TEST_F(PorTurma, CarregaATurmaSemTransferidosEmOrdemDeChamada)
{
    auto linhas = turmaA();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].nome, QStringLiteral("BRUNO"));
    EXPECT_EQ(linhas[1].nome, QStringLiteral("ANA"));
    EXPECT_TRUE(linhas[0].meses[5].isEmpty());
    EXPECT_EQ(turmaA(true)[0].meses[5], QStringLiteral("X"));  // "TODOS" marks the start month
    // A blank class gives an empty list, not a failed read: the result still holds a value.
    EXPECT_TRUE(carregaTurma(QStringLiteral("01"), ano(), QStringLiteral("1S"), QString(), festa, false)->isEmpty());
    EXPECT_EQ(seriesDaUnidade(QStringLiteral("01")), (QStringList{QStringLiteral("1S"), QStringLiteral("2S")}));
}

TEST_F(PorTurma, PlanoGeraUmTituloPorAlunoMarcado)
{
    auto linhas = turmaA();
    // March and May are marked, neither of them the start month. The marks decide whether BRUNO is
    // charged at all, not how many titles he gets: one title comes out, with parcel 06 and the due
    // date taken from the event's start.
    linhas[0].meses[2] = QStringLiteral("X");
    linhas[0].meses[4] = QStringLiteral("x");  // lower case counts and is stored as typed
    const Resultado r = gravaTurma(linhas, festa);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.titulosCriados, 1);
    EXPECT_EQ(titulos(QStringLiteral("00002")), 1);
    EXPECT_EQ(titulos(QStringLiteral("00001")), 0);  // blank months: a row, no title
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE2")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMPAR FROM XOVDCAR")).toString(), QStringLiteral("06"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR")).toDate(), inicio);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMSEQ FROM XOVDCAR")).toString(), QStringLiteral("0042"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARCODEVE FROM XOVDCAR")).toInt(), 3);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR")).toDouble(), 50);
    // The event's percentage, 10, is carried into this column of the title.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALURV FROM XOVDCAR")).toDouble(), 10);

    // Reloading shows the marks; a second save makes no second title but
    // still takes a number.
    linhas = turmaA();
    EXPECT_EQ(linhas[0].meses[4], QStringLiteral("x"));
    ASSERT_TRUE(gravaTurma(linhas, festa).ok);
    EXPECT_EQ(titulos(QStringLiteral("00002")), 1);
    // From 41, the first save took 42 for its title and the second took 43 without creating one.
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 43);
}

// Another workstation's run takes five numbers of the year's counter while
// the class is saved: the save waits for the row, then numbers its titles
// after the other's instead of being refused.
TEST_P(PorTurmaEntreEstacoes, GravarSegueQuandoOutraEstacaoTomaOContador)
{
    auto linhas = turmaA();
    linhas[0].meses[5] = QStringLiteral("X");
    linhas[1].meses[5] = QStringLiteral("X");
    Resultado r;
    // The save runs here while the other connection holds the counter's row. The helper returns
    // whether that connection committed; if it had not, the numbers expected below would not
    // apply.
    ASSERT_TRUE(outraEstacaoTomaOContadorDurante(nomeDoBanco(), [&] { r = gravaTurma(linhas, festa); }));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.titulosCriados, 2);
    // The other run moves the counter from 41 to 46, so this save continues at 47. Numbers follow
    // the call order: BRUNO first, then ANA with 48, where the counter stops.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMSEQ FROM XOVDCAR WHERE CARNUMMAT = '00002'")).toString(),
              QStringLiteral("0047"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMSEQ FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toString(),
              QStringLiteral("0048"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 48);
}

// Runs the test once for each kind of database and names each run after it; GoogleTest accepts
// only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Banco, PorTurmaEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

TEST_F(PorTurma, RegravarNaoApagaOQueOCaixaRecebeu)
{
    // These rows are loaded before the payment below and saved again after it, so they know
    // nothing of the 55 received. The save has to respect what the table holds by then.
    auto linhas = turmaA(true);
    ASSERT_TRUE(gravaTurma(linhas, festa).ok);
    // The counter received parcel 6 of BRUNO.
    executa(QStringLiteral("UPDATE XOVDEVE2 SET EVE2VALEVE06 = 55, EVE2MULTA6 = 5, EVE2DTAPGTO6 = ? "
                           "WHERE EVE2NUMMAT = '00002'"),
            {inicio.addDays(3)});
    // The receipt is recorded in both places, the month's columns of XOVDEVE2 and the title,
    // because the second save must leave both alone.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ?, CARVALPAG = 55, CARPAG = 'S' WHERE CARNUMMAT = '00002'"),
            {inicio.addDays(3)});
    // The price changes only in this object, from 50 to 60; the save takes the value from the
    // event it is given.
    festa.valor = db::Dinheiro::deCentavos(6000);
    ASSERT_TRUE(gravaTurma(linhas, festa).ok);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT EVE2VALEVE06 FROM XOVDEVE2 WHERE EVE2NUMMAT = '00002'")).toDouble(), 55);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT EVE2MULTA6 FROM XOVDEVE2 WHERE EVE2NUMMAT = '00002'")).toDouble(), 5);
    // Protection is by month, not by student: BRUNO's received June stays at 55 while his July
    // takes the new 60, as does ANA's June.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT EVE2VALEVE07 FROM XOVDEVE2 WHERE EVE2NUMMAT = '00002'")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT EVE2VALEVE06 FROM XOVDEVE2 WHERE EVE2NUMMAT = '00001'")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = '00002'")).toDouble(), 55);
}

TEST_F(PorTurma, ApagarMantemOsPagosEAsOutrasTurmas)
{
    ASSERT_TRUE(gravaTurma(turmaA(true), festa).ok);
    auto turmaB = carregaTurma(QStringLiteral("01"), ano(), QStringLiteral("1S"), QStringLiteral("B"), festa, true).value();
    ASSERT_TRUE(gravaTurma(turmaB, festa).ok);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ? WHERE CARNUMMAT = '00002'"), {inicio});
    // A payment date of 1950-01-01 stands for no payment, so ANA's title must be deleted although
    // the column is filled.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '1950-01-01' WHERE CARNUMMAT = '00001'"));  // unpaid mark

    const Resultado r = apagaTurma(turmaA(), festa);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // BRUNO's paid title is the one kept, and his XOVDEVE2 row has to stay with it. DORA's title
    // survives for another reason: she is not among the rows passed in.
    EXPECT_EQ(r.titulosMantidos, 1);
    EXPECT_EQ(titulos(QStringLiteral("00002")), 1);
    EXPECT_EQ(titulos(QStringLiteral("00001")), 0);
    EXPECT_EQ(titulos(QStringLiteral("00004")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE2 WHERE EVE2NUMMAT = '00002'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE2 WHERE EVE2NUMMAT = '00001'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE2 WHERE EVE2NUMMAT = '00004'")), 1);
}

TEST_F(PorTurma, JanelaExecutaMarcaEGrava)
{
    TFrm_EntraEvento3_Unit janela;
    janela.show();
    auto* eventosGrade = janela.findChild<QTableWidget*>(QStringLiteral("grdEventos"));
    ASSERT_EQ(eventosGrade->rowCount(), 1);
    janela.findChild<QComboBox*>(QStringLiteral("cbSerie"))->setCurrentText(QStringLiteral("1S"));
    janela.findChild<QComboBox*>(QStringLiteral("cbTurma"))->setCurrentText(QStringLiteral("A"));
    auto* gravar = janela.findChild<QPushButton*>(QStringLiteral("btnGravar"));
    // There is nothing to save until a class has been loaded.
    EXPECT_FALSE(gravar->isEnabled());
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    // The events grid is locked while a class is open, so the selected event cannot change between
    // loading and saving.
    EXPECT_FALSE(eventosGrade->isEnabled());
    auto* alunos = janela.findChild<QTableWidget*>(QStringLiteral("grdAlunos"));
    ASSERT_EQ(alunos->rowCount(), 2);
    // The month columns start at column 8, and June is five further on. Row 1 is ANA because the
    // grid follows the call order.
    alunos->item(1, 8 + 5)->setText(QStringLiteral("X"));  // ANA, June
    ASSERT_TRUE(gravar->isEnabled());
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_EQ(titulos(QStringLiteral("00001")), 1);
    EXPECT_EQ(titulos(QStringLiteral("00002")), 0);
    // Saving closes the class: the students' grid is emptied and the events can be chosen again.
    EXPECT_EQ(alunos->rowCount(), 0);
    EXPECT_TRUE(eventosGrade->isEnabled());

    // The save emptied the grid, so the class has to be loaded again before it can be deleted.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    mensagens.responde(ui::Resposta::Sim);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnApagar")), Qt::LeftButton);
    EXPECT_EQ(titulos(QStringLiteral("00001")), 0);
    // Deleting also removes BRUNO's row, which had blank months and no title.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE2")), 0);
}

TEST_F(PorTurma, JanelaCriaEventoComCodigoDaUnidade)
{
    // This window numbers within the unit: unit 01 has 03, so the new event gets 04. Counting over
    // both units would give 08.
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE) VALUES ('02', '07', 'OUTRA')"));
    TFrm_EntraEvento3_Unit janela;
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grdEventos"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnNovoEvento")), Qt::LeftButton);
    ASSERT_EQ(grade->rowCount(), 2);
    // The edited columns are description, value, percentage and start date; the date is typed day
    // first, so 10/09 is stored as 10 September.
    grade->item(1, 1)->setText(QStringLiteral("PASSEIO"));
    grade->item(1, 2)->setText(QStringLiteral("80,00"));
    grade->item(1, 3)->setText(QStringLiteral("5"));
    grade->item(1, 4)->setText(QStringLiteral("10/09/2026"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGravarEvento")), Qt::LeftButton);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT EVECODEVE FROM XOVDEVE WHERE EVEDESEVE = 'PASSEIO'")).toString(),
              QStringLiteral("04"));
    EXPECT_EQ(valor(QStringLiteral("SELECT EVE_DATA_INICIAL FROM XOVDEVE WHERE EVEDESEVE = 'PASSEIO'")).toDate(),
              QDate(2026, 9, 10));
}

// A row saved again for another box keeps the late percentage it held to
// its fourth decimal: the grid shows what the row holds.
TEST_F(PorTurma, RegravarALinhaMantemOPercentualDigitado)
{
    {
        // The inner block destroys this window, so the second one has to read the percentage from
        // the database.
        TFrm_EntraEvento3_Unit janela;
        auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grdEventos"));
        grade->item(0, 3)->setText(QStringLiteral("1,9998"));
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGravarEvento")), Qt::LeftButton);
    }
    TFrm_EntraEvento3_Unit janela;
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grdEventos"));
    EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("1,9998"));
    // Only the description changes, but the save covers the whole row. If the percentage cell
    // showed 2,00 for 1,9998, saving could store the rounded figure, so the cell has to show all
    // four decimals.
    grade->item(0, 1)->setText(QStringLiteral("FESTA JUNINA"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGravarEvento")), Qt::LeftButton);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT EVEDESEVE FROM XOVDEVE WHERE EVECODEVE = '03'")).toString().trimmed(), QStringLiteral("FESTA JUNINA"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT EVE_PORC FROM XOVDEVE WHERE EVECODEVE = '03'")).toDouble(), 1.9998);
}

}  // namespace
