/*
 * Checks how a title's payment is worked out, saved, undone and totalled, against a real database
 * built for each test. A title is inserted, loaded as a grid row with carregaTitulos, given a
 * payment date, recalculated by recalculaLinha and written by gravaLinha; the test then reads the
 * columns back. Fines depend on the edition number passed in, so the same title can give different
 * amounts. Later tests let another connection, a trigger or a lost connection interfere between
 * loading and saving, and expect the stored title and the error text to agree. The last ones check
 * the footer sums from totais, which need no stored title.
 */
#include "BaseDaBaixa.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "settlement/Baixa.h"
#include "platform/ui/Mascara.h"
#include "support/Intermediario.h"
#include "support/OutraEstacao.h"

#include <QFile>
#include <future>
#include <thread>

#include <cmath>

using namespace baixa;

namespace {

// The footer tests pass fractions of a cent through this, such as 24,135, so rounding to the cent
// here would leave them nothing to check.
db::Dinheiro reais(double valor) { return db::Dinheiro::deReais(valor); }

// Fixture for unit 01 and student 00012. The inherited titulo() takes type, installment, amount,
// due date and, for event titles, the event code; evento() takes code, name, amount and the late
// percentage.
class Baixa : public BaseDaBaixa {
protected:
    // Reloads the student's titles under edition 0 and picks the first one with this type and
    // installment, so each call sees the database as it is now and not an earlier copy of the row.
    LinhaDeBaixa linha(const QString& tipo, const QString& parcela)
    {
        for (const LinhaDeBaixa& l : carregaTitulos(QStringLiteral("01"), ano(), QStringLiteral("00012"), 0))
            if (l.tipo == tipo && l.parcela == parcela)
                return l;
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with an
        // empty row and may fail again further down; the first message is the one to read.
        ADD_FAILURE() << "no row " << tipo.toStdString() << parcela.toStdString();
        return {};
    }

    // The row with its payment date typed, as the grid leaves it.
    LinhaDeBaixa paga(const QString& tipo, const QString& parcela, const QDate& data, int edicao = 0)
    {
        LinhaDeBaixa l = linha(tipo, parcela);
        // The date has to be in the row before recalculaLinha runs, because the days late are
        // counted from it.
        l.dataPagto = data;
        l.flag = QStringLiteral("S");
        // No entry date is passed, so the default applies. The result is not checked here: a test
        // that expects the calculation to fail has to call recalculaLinha itself.
        recalculaLinha(l, edicao, QStringLiteral("1S"));
        return l;
    }

    // The series' fees, event 03 at 10 % and two unpaid titles: monthly fee
    // P/03 of 100 and event title E/06 of 50.
    void mensalidadeEEvento()
    {
        // The class fee of 120 differs on purpose from the title's 100: an edition 4 recalculation
        // would visibly move the row, which the test of the already paid title relies on.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLAVALMAT) VALUES ('01', '1S', 120, 300)"));
        evento(QStringLiteral("03"), QStringLiteral("FESTA"), 50, 10);
        titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
        // Installment 06 belongs to event 3, so the installment number and the event code cannot
        // be confused in this title.
        titulo(QStringLiteral("E"), QStringLiteral("06"), 50, vencimento, 3);
    }

    // A fixed day in March keeps the rate column predictable: payments up to 21 days late still
    // fall in March and use PARJURO03 where the payment's month decides. The year follows the
    // clock.
    const QDate vencimento{QDate::currentDate().year(), 3, 10};
};

// The titles are inserted as April, January and June, and must come back as January, April and
// June, so insertion order cannot pass for due-date order.
TEST_F(Baixa, CarregaTitulosEmOrdemDeVencimentoComDescricoes)
{
    evento(QStringLiteral("03"), QStringLiteral("FESTA JUNINA"), 50, 10);
    titulo(QStringLiteral("P"), QStringLiteral("02"), 100, vencimento.addMonths(1));
    titulo(QStringLiteral("M"), QStringLiteral("01"), 300, vencimento.addMonths(-2));
    titulo(QStringLiteral("E"), QStringLiteral("06"), 50, vencimento.addMonths(3), 3);
    // The database can mark an unpaid title with the date 1950-01-01 instead of NULL; loading must
    // turn both into an invalid date.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '1950-01-01' WHERE CARTIPPAG = 'P'"));
    const auto linhas = carregaTitulos(QStringLiteral("01"), ano(), QStringLiteral("00012"), 0);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].descricao, QStringLiteral("Matrícula"));
    EXPECT_EQ(linhas[1].descricao, QStringLiteral("Carnê"));
    EXPECT_FALSE(linhas[1].dataPagto.isValid());  // the unpaid mark shows empty
    EXPECT_EQ(linhas[2].tituloEvento, QStringLiteral("E"));
    EXPECT_EQ(linhas[2].descricao, QStringLiteral("FESTA JUNINA"));
    // The title stores the event code as the number 3; the text form is padded to two digits, as
    // XOVDEVE holds it.
    EXPECT_EQ(linhas[2].codigoEventoTexto(), QStringLiteral("03"));
    // The same type M row, first by due date, is named differently by edition 12.
    EXPECT_EQ(carregaTitulos(QStringLiteral("01"), ano(), QStringLiteral("00012"), 12)[0].descricao,
              QStringLiteral("Material"));
}

// General rule: a 2 % fine on the amount, then simple interest of rate x days x fined amount /
// 10000. At a rate of 0,33, 100 becomes 102,00 and ten days add 0,0337.
TEST_F(Baixa, MultaEJurosDaRegraGeralComAsTaxasDoAno)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    const LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    // In this rule valorMulta holds the 2 % alone; the 0,03 of interest shows only in
    // valorReceber. Edition 4 differs: there the fine column takes in the interest too.
    EXPECT_NEAR(l.valorMulta->reais(), 2.00, 1e-9);
    EXPECT_NEAR(l.valorReceber->reais(), 102.03, 1e-9);  // 102,0337 to the cent
    // Editions 3 and 11 charge nothing on titles.
    const LinhaDeBaixa semMulta = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10), 3);
    EXPECT_NEAR(semMulta.valorReceber->reais(), 100, 1e-9);
}

// One day late is enough for the event's whole percentage: 50 + 10 % = 55. No daily interest is
// added, unlike on a monthly fee.
TEST_F(Baixa, EventoAtrasadoCobraOPercentualDoEvento)
{
    evento(QStringLiteral("03"), QStringLiteral("FESTA"), 50, 10);
    titulo(QStringLiteral("E"), QStringLiteral("06"), 50, vencimento, 3);
    EXPECT_NEAR(paga(QStringLiteral("E"), QStringLiteral("06"), vencimento.addDays(1)).valorReceber->reais(), 55.0,
                1e-9);
}

// Edition 4 drops the title's own 100 and starts from the class fee of 120, adds 4 % (124,80) and
// compounds the daily rate. The first two days late do not count for the interest: five days late
// give three days of growth.
TEST_F(Baixa, Edicao4CobraOValorDaClasseDoAtrasado)
{
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLAVALMAT) VALUES ('01', '1S', 120, 300)"));
    executa(QStringLiteral("UPDATE XOVDPAR SET PARJURO03 = 0.5"));
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    const LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(5), 4);
    EXPECT_NEAR(l.valorCarne->reais(), 120, 1e-9);
    EXPECT_NEAR(l.valorReceber->reais(), 126.68, 1e-9);  // 124,80 x 1,005^3 = 126,6813756
    // The fine is everything above the class fee: 126,68 - 120 = 6,68.
    EXPECT_NEAR(l.valorMulta->reais(), 6.68, 1e-9);
}

// Every month has its own daily rate here: the general rule takes the rate
// of the month of the entry (today), edition 4 that of the payment's month.
TEST_F(Baixa, TaxaDiariaDoMesCertoEmCadaRegra)
{
    QString meses;
    // Builds "PARJURO01 = 0.1, PARJURO02 = 0.2" and so on up to 1.2. With twelve different rates,
    // an amount tells which month's column was read.
    for (int m = 1; m <= 12; ++m)
        meses += QStringLiteral("%1PARJURO%2 = %3").arg(m > 1 ? ", " : "").arg(m, 2, 10, QLatin1Char('0')).arg(m / 10.0);
    executa(QStringLiteral("UPDATE XOVDPAR SET ") + meses);
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLAVALMAT) VALUES ('01', '1S', 120, 300)"));
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    const QDate julho(vencimento.year(), 7, 1);

    // recalculaLinha is called directly here, since paga() offers no way to choose the entry date.
    LinhaDeBaixa geral = linha(QStringLiteral("P"), QStringLiteral("03"));
    geral.dataPagto = vencimento.addDays(10);  // paid in March, entered in July
    recalculaLinha(geral, 0, QStringLiteral("1S"), julho);
    // March's rate of 0,3 would give 102,0306, so 102,03: the extra four cents show that July's
    // rate was used.
    EXPECT_NEAR(geral.valorReceber->reais(), 102.07, 1e-9);  // 102,00 + 0,7 x 10 x 102,00 / 10000 = 102,0714

    LinhaDeBaixa pendrila = linha(QStringLiteral("P"), QStringLiteral("03"));
    pendrila.dataPagto = vencimento.addDays(10);
    // The same July entry date goes in, but it must not matter: July's 0,7 % would bring the
    // amount to about 131,96.
    recalculaLinha(pendrila, 4, QStringLiteral("1S"), julho);
    // 124,80 grown by 0,3 % a day for 8 days: 127,826839...
    EXPECT_EQ(*pendrila.valorReceber, db::Dinheiro::deCentavos(12783));
}

// A title paid meanwhile in the database keeps the row's amounts in the
// edition-4 rule and in the event rule.
TEST_F(Baixa, TituloJaPagoNoBancoNaoMudaALinha)
{
    // Without a payment in the database each of these cases would change the row, as the payment
    // date typed below is five days late.
    mensalidadeEEvento();
    const struct {
        const char* tipo;
        const char* parcela;
        int edicao;
    } casos[] = {{"P", "03", 4}, {"E", "06", 4}, {"E", "06", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.parcela + " edition " + std::to_string(c.edicao));
        LinhaDeBaixa l = linha(QString::fromLatin1(c.tipo), QString::fromLatin1(c.parcela));
        // Copied before the date is typed, so the comparison covers just what the recalculation
        // did to the amounts.
        const LinhaDeBaixa antes = l;
        // The payment is written behind the loaded row's back, so recalculaLinha can learn of it
        // only by looking at the database again.
        executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ? WHERE CARTIPPAG = ?"),
                {vencimento, QString::fromLatin1(c.tipo)});
        l.dataPagto = vencimento.addDays(5);
        recalculaLinha(l, c.edicao, QStringLiteral("1S"));
        EXPECT_EQ(l.valorCarne, antes.valorCarne);
        EXPECT_EQ(l.valorMulta, antes.valorMulta);
        EXPECT_EQ(l.valorReceber, antes.valorReceber);
        // Reopens the titles for the next case; the two event cases share one title.
        executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = NULL"));
    }
}

// A rate, class fee or event percentage that cannot be read is a failure
// with the database's reason, never a fine computed at 0 %; the row keeps
// its amounts.
TEST_F(Baixa, TaxaQueNaoPodeSerLidaEFalhaENaoZero)
{
    // The dropped columns are not restored between cases, so by the third all three are gone. A
    // new case must therefore still be able to load its row without the columns dropped before it.
    mensalidadeEEvento();
    const struct {
        const char* tipo;
        const char* parcela;
        int edicao;
        const char* quebra;
    } casos[] = {{"P", "03", 0, "ALTER TABLE XOVDPAR DROP PARJUROS"},
                 {"P", "03", 4, "ALTER TABLE XOVDCLA DROP CLAVALIND"},
                 {"E", "06", 0, "ALTER TABLE XOVDEVE DROP EVE_PORC"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.quebra) + " edition " + std::to_string(c.edicao));
        // The row is loaded while its column still exists, so the failure comes from the
        // recalculation and not from the loading.
        LinhaDeBaixa l = linha(QString::fromLatin1(c.tipo), QString::fromLatin1(c.parcela));
        const LinhaDeBaixa antes = l;
        // Forty days late, so that each of the three rules has a charge to work out and needs the
        // value it cannot read.
        l.dataPagto = vencimento.addDays(40);
        executa(QString::fromLatin1(c.quebra));
        QString erro;
        EXPECT_FALSE(recalculaLinha(l, c.edicao, QStringLiteral("1S"), QDate::currentDate(), &erro));
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro do banco de dados:"))) << erro.toStdString();
        EXPECT_EQ(l.valorMulta, antes.valorMulta);
        EXPECT_EQ(l.valorReceber, antes.valorReceber);
    }
}

// Takes one title through its whole life: paid with the computed amount, reloaded, saved again
// with a typed amount, then undone. It also fixes which columns an undo empties and which it
// keeps.
TEST_F(Baixa, GravaEDesfazUmaBaixa)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    QString erro;
    ASSERT_TRUE(gravaLinha(l, &erro)) << erro.toStdString();
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).toDate(),
              vencimento.addDays(10));
    EXPECT_NEAR(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 102.03,
                1e-9);
    // "M" is the mark of a payment entered by hand; settlements read from a bank's return file
    // carry "A".
    EXPECT_EQ(coluna(QStringLiteral("CARTIPBAI"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("M"));
    EXPECT_EQ(coluna(QStringLiteral("CARPAG"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("S"));
    // CARDATA is the day of the entry, not the day of the payment, which goes to CARDATPAG.
    EXPECT_EQ(coluna(QStringLiteral("CARDATA"), QStringLiteral("P"), QStringLiteral("03")).toDate(), QDate::currentDate());

    // Reloaded, the amount paid shows; a typed amount wins over the computed one.
    l = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_NEAR(l.valorPago.value_or(db::Dinheiro()).reais(), 102.03, 1e-9);
    // The computed amount is still 102,03 or less, so a stored 110 can come only from the typed
    // field.
    l.valorPago = reais(110);
    l.flag = QStringLiteral("S");
    ASSERT_TRUE(gravaLinha(l, &erro));
    EXPECT_NEAR(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 110, 1e-9);

    // Undo: what F8 marks, then the save.
    marcaParaDesfazer(l);
    // The row is saved again without being reloaded. The change made by its own previous save must
    // not be taken for one from another workstation.
    ASSERT_TRUE(gravaLinha(l, &erro));
    for (const char* nome : {"CARDATPAG", "CARTIPBAI", "CARVALMUL", "CARCHEBAN", "CARNUMCHE", "CARCONCHE"})
        EXPECT_TRUE(coluna(QString::fromLatin1(nome), QStringLiteral("P"), QStringLiteral("03")).isNull()) << nome;
    // CARPAG stays "S" after the undo, so it does not tell whether a title is paid; an empty
    // CARDATPAG does.
    EXPECT_EQ(coluna(QStringLiteral("CARPAG"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("S"));
    EXPECT_NEAR(coluna(QStringLiteral("CARVALCAR"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 100, 1e-9);
    // Open again: the amount due, as the title was generated.
    EXPECT_NEAR(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 100, 1e-9);
}

// A title with no CARVALCAR has no generated amount to go back to, so the undo fills that column
// with the row's amount to receive, here 95.
TEST_F(Baixa, DesfazerTituloSemValorGuardaOValorAReceber)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = NULL"));
    LinhaDeBaixa l = linha(QStringLiteral("P"), QStringLiteral("03"));
    marcaParaDesfazer(l);
    // Set after the mark, so that 95 is what the save finds in the row whatever the marking did to
    // it.
    l.valorReceber = reais(95);
    ASSERT_TRUE(gravaLinha(l, nullptr));
    EXPECT_NEAR(coluna(QStringLiteral("CARVALCAR"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 95, 1e-9);
}

// marcaCheques sums up the cheques in three marks on the row: marcaCheque is "P" when one is good
// only after the due date and "S" otherwise, compensado is "S" only if no cheque is uncleared, and
// marca shows "F7" when there are cheques.
TEST_F(Baixa, DoisChequesGravadosComOTituloEMarcas)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento);
    // Tests that give a row its cheques by hand also set this flag, as if the cheque window had
    // been opened for the row.
    l.chequesAbertos = true;
    // The two cheques add up to 60 + 40 = 100, the whole amount due, as a payment on the due date
    // carries no fine.
    l.cheques = {Cheque{QStringLiteral("341"), QStringLiteral("1001"), vencimento, vencimento, QStringLiteral("S"),
                        reais(60), {}},
                 Cheque{QStringLiteral("237"), QStringLiteral("2002"), vencimento, vencimento.addDays(30),
                        QStringLiteral("S"), reais(40), QStringLiteral("PARA 30 DIAS")}};
    marcaCheques(l, 0);
    EXPECT_EQ(l.marcaCheque, QStringLiteral("P"));  // one cheque good only after the due date
    EXPECT_EQ(l.compensado, QStringLiteral("S"));
    EXPECT_EQ(l.marca, QStringLiteral("F7"));
    ASSERT_TRUE(gravaLinha(l, nullptr));
    // A title that is not of an event keeps its cheques under event code 0.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCHEQUE WHERE CHEQNUMMAT = '00012' AND CHEQNUMPAR = '03' "
                                   "AND CHEQTIPPAG = 'P' AND CHEQCODEVE = 0")),
              2);
    EXPECT_EQ(coluna(QStringLiteral("CARCHEQUE"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("P"));
    EXPECT_EQ(coluna(QStringLiteral("CARCONCHE"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("S"));

    // One cheque not cleared; reloading keeps the stored cheques and marks.
    LinhaDeBaixa outra = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_EQ(outra.marca, QStringLiteral("F7"));
    // Loading a title brings back its marks but the cheques are fetched separately, so they must
    // be read before the marks are worked out again.
    outra.cheques = chequesDoTitulo(outra);
    outra.chequesAbertos = true;
    ASSERT_EQ(outra.cheques.size(), 2);
    outra.cheques[1].compensado = QStringLiteral("N");
    // Bringing the second cheque's date back to the due date is what turns the "P" into "S"; its
    // missing clearance alone turns the other mark to "N".
    outra.cheques[1].dataEntrada = vencimento;
    marcaCheques(outra, 0);
    EXPECT_EQ(outra.marcaCheque, QStringLiteral("S"));
    EXPECT_EQ(outra.compensado, QStringLiteral("N"));

    // No cheque left clears the marks (edition 3 still says "S").
    outra.cheques.clear();
    marcaCheques(outra, 0);
    EXPECT_TRUE(outra.marcaCheque.isEmpty() && outra.compensado.isEmpty() && outra.marca.isEmpty());
    marcaCheques(outra, 3);
    EXPECT_EQ(outra.marcaCheque, QStringLiteral("S"));
}

// The title and its cheques are saved as one unit. The trigger refuses the cheque, and the title's
// payment must not remain without it.
TEST_F(Baixa, FalhaDeixaOTituloEOsChequesComoEstavam)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    executa(QStringLiteral("CREATE EXCEPTION CHEQUE_RECUSADO 'cheque recusado'"));
    executa(QStringLiteral("CREATE TRIGGER RECUSA_CHEQUE FOR XOVDCHEQUE BEFORE INSERT AS BEGIN "
                           "EXCEPTION CHEQUE_RECUSADO; END"));
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    l.chequesAbertos = true;
    l.cheques = {Cheque{QStringLiteral("341"), QStringLiteral("1001"), {}, {}, QStringLiteral("S"), reais(100), {}}};
    marcaCheques(l, 0);
    QString erro;
    // Starts at a step other than the expected one, so the caption checked below proves that
    // gravaLinha set it.
    EtapaDaGravacao etapa = EtapaDaGravacao::BuscaDoTitulo;
    EXPECT_FALSE(gravaLinha(l, &erro, &etapa));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(tituloDaFalha(etapa), QStringLiteral("Gravação do Título"));
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).isNull());
    EXPECT_TRUE(coluna(QStringLiteral("CARPAG"), QStringLiteral("P"), QStringLiteral("03")).isNull());
    // The amount is still the 100 due, not the 102,03 that the refused save carried.
    EXPECT_NEAR(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 100, 1e-9);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCHEQUE")), 0);
}

// The due date is part of what identifies a title. Moving it by one day makes the loaded row point
// to nothing, and the save must refuse instead of inserting a second title.
TEST_F(Baixa, TituloQueSumiuNaoECriado)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATVEN = ?"), {vencimento.addDays(1)});
    QString erro;
    EtapaDaGravacao etapa = EtapaDaGravacao::Titulo;
    EXPECT_FALSE(gravaLinha(l, &erro, &etapa));
    EXPECT_EQ(tituloDaFalha(etapa), QStringLiteral("Alterações canceladas"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 1);
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).isNull());
}

// Two workstations on one database: two connections to the embedded file, and
// two connections through the test server (skipped without one).
class BaixaEntreEstacoes : public Baixa, public ::testing::WithParamInterface<bool> {
protected:
    // Set in the constructor because GoogleTest runs SetUp after it, so the choice is known before
    // the database is prepared.
    BaixaEntreEstacoes() { noServidor = GetParam(); }
};

// Another clerk settles the same title at another workstation.
const char* const kBaixaDaOutraEstacao =
    "UPDATE XOVDCAR SET CARDATPAG = ?, CARVALPAG = 100, CARPAG = 'S', CARTIPBAI = 'M' WHERE CARNUMPAR = '03'";

// The row was loaded unpaid, and the other payment is complete before the save starts. The save
// must notice that the title changed since loading and leave the other clerk's date and 100 in
// place.
TEST_P(BaixaEntreEstacoes, UmaBaixaDeOutraEstacaoDepoisDeCarregarNaoESobrescrita)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    {
        OutraEstacao outra(nomeDoBanco());
        ASSERT_TRUE(outra.executa(QString::fromLatin1(kBaixaDaOutraEstacao), {vencimento}))
            << outra.erro().text().toStdString();
    }
    QString erro;
    EXPECT_FALSE(gravaLinha(l, &erro));
    EXPECT_EQ(erro, db::alteradoPorOutraEstacao(QStringLiteral("O título da parcela 03")));
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).toDate(), vencimento);
    EXPECT_NEAR(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 100, 1e-9);
}

// Harder than the previous case: when the save starts, the other payment is written but not
// committed. The save has to wait on the locked row and judge the title by what was committed
// meanwhile.
TEST_P(BaixaEntreEstacoes, DuasEstacoesGravandoAoMesmoTempoUmaSoGrava)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    // The other workstation writes first and commits only once this save is
    // waiting for its row: the save must then be refused.
    std::promise<void> escreveu;
    // Written by the thread and read here only after join(), so they need no lock.
    bool outraGravou = false, esperou = false;
    QString erroDaOutra;
    std::thread outra([&] {
        // Both connections are created inside the thread, since Qt allows an SQL connection to be
        // used only from the thread that made it.
        OutraEstacao e(nomeDoBanco());
        OutraEstacao monitor(nomeDoBanco());
        const bool escrita = e.comeca() && e.executa(QString::fromLatin1(kBaixaDaOutraEstacao), {vencimento});
        // Signalled even if the write failed; otherwise the main thread would wait forever.
        escreveu.set_value();
        // Needs a connection of its own, apart from the one holding the transaction. The text is
        // the start of the command gravaLinha sends: if that statement is reworded, this wait must
        // follow.
        esperou = escrita && monitor.esperaComandoDeOutraConexao(QStringLiteral("UPDATE XOVDCAR SET CARDATA"));
        outraGravou = escrita && e.confirma();
        erroDaOutra = e.erro().text() + monitor.erro().text();
    });
    // Holds the save back until the other workstation has its uncommitted write on the row.
    escreveu.get_future().wait();
    QString erro;
    const bool gravou = gravaLinha(l, &erro);
    // Must come before any ASSERT: one that returned early would destroy a running thread and end
    // the whole program.
    outra.join();
    ASSERT_TRUE(outraGravou) << erroDaOutra.toStdString();
    EXPECT_TRUE(esperou) << erroDaOutra.toStdString();
    EXPECT_FALSE(gravou);
    EXPECT_EQ(erro, db::alteradoPorOutraEstacao(QStringLiteral("O título da parcela 03")));
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).toDate(), vencimento);
}

INSTANTIATE_TEST_SUITE_P(Banco, BaixaEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

// The connection falls while the save's commit waits for its answer, and
// the database stored the payment. Reconnected, the save is told as stored;
// with the database still out of reach, the clerk hears that nobody knows.
class BaixaSemRespostaDoCommit : public Baixa, public ::testing::WithParamInterface<bool> {
protected:
    // Runs through the server in both cases, as there has to be a network connection to cut. The
    // parameter means something else here: whether the database stays out of reach after the cut.
    BaixaSemRespostaDoCommit() { noServidor = true; }
};

TEST_P(BaixaSemRespostaDoCommit, OQueFoiGravadoEConferidoAntesDeDizerQualquerCoisa)
{
    const bool foraDoAr = GetParam();
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    Intermediario rede;
    ASSERT_TRUE(rede.ativo());
    // The title was created and loaded over the direct connection; from here the program's
    // connection goes through the relay, so the save is what meets the cut.
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(rede.conexao(caminhoDoBanco()), &erro)) << erro.toStdString();
    {
        CommitSemResposta semResposta(rede, nomeDoBanco(), foraDoAr);
        ASSERT_TRUE(semResposta.pronto()) << semResposta.erro().toStdString();
        // True when the program could reconnect and find the payment, false when it could not
        // check. A false here does not mean that nothing was stored.
        EXPECT_EQ(gravaLinha(l, &erro), !foraDoAr) << erro.toStdString();
        // Without this, a save that met no cut at all would pass the reconnected case.
        EXPECT_TRUE(semResposta.soltou());
    }
    if (foraDoAr)
        EXPECT_TRUE(erro.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era confirmada: "
                                                   "não se sabe se foi gravada.")))
            << erro.toStdString();
    else
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    // Whatever was said, the payment is stored.
    db::fechaBanco();
    // Opened directly this time, past the relay, to read what the database really holds.
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).toDate(), vencimento.addDays(10));
}

INSTANTIATE_TEST_SUITE_P(Conexao, BaixaSemRespostaDoCommit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("ForaDoAr") : std::string("Reconectada"); });

// With the file moved away, saving and loading must both give the connection as the reason. A
// missing title or an empty list would send the clerk looking in the wrong place.
TEST_F(Baixa, BancoForaDoArNaoEDitoComoTituloNaoEncontrado)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
    LinhaDeBaixa l = paga(QStringLiteral("P"), QStringLiteral("03"), vencimento.addDays(10));
    db::fechaBanco();
    // The database is closed first so that the program no longer holds the file; the next call has
    // to open it again and fails.
    ASSERT_TRUE(QFile::rename(caminhoDoBanco(), caminhoDoBanco() + QStringLiteral(".fora")));
    QString erro;
    EXPECT_FALSE(gravaLinha(l, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível falar com o banco de dados"))) << erro.toStdString();
    // Cleared so that the next check sees the message of carregaTitulos and not the one left by
    // the save.
    erro.clear();
    // The list is empty on failure too, so only the error text tells it from a student without
    // titles.
    EXPECT_TRUE(carregaTitulos(QStringLiteral("01"), ano(), QStringLiteral("00012"), 0, &erro).isEmpty());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível falar com o banco de dados"))) << erro.toStdString();
}

// The event's own columns refuse the write: the title stays as it was and
// the failure is told as the event's.
TEST_F(Baixa, FalhaNasColunasDoEventoEDitaComoDoEvento)
{
    evento(QStringLiteral("03"), QStringLiteral("FESTA"), 50, 10);
    titulo(QStringLiteral("E"), QStringLiteral("03"), 50, vencimento, 3);
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2VALEVE03) "
                           "VALUES ('01', ?, '03', '00012', 50)"),
            {ano()});
    executa(QStringLiteral("CREATE EXCEPTION EVENTO_RECUSADO 'evento recusado'"));
    // The trigger refuses updates only, so the event row inserted above stands and just the save's
    // change to it fails.
    executa(QStringLiteral("CREATE TRIGGER RECUSA_EVENTO FOR XOVDEVE2 BEFORE UPDATE AS BEGIN "
                           "EXCEPTION EVENTO_RECUSADO; END"));
    LinhaDeBaixa l = paga(QStringLiteral("E"), QStringLiteral("03"), vencimento.addDays(2));
    l.valorPago = reais(55);
    QString erro;
    // Starts as the title's step, so that the event caption below can come only from gravaLinha.
    EtapaDaGravacao etapa = EtapaDaGravacao::Titulo;
    EXPECT_FALSE(gravaLinha(l, &erro, &etapa));
    EXPECT_EQ(tituloDaFalha(etapa), QStringLiteral("Gravação do Evento"));
    EXPECT_TRUE(erro.contains(QStringLiteral("evento recusado"))) << erro.toStdString();
    // The title shares the fate of the event row: it was not the one refused, yet its payment is
    // not kept.
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("E"), QStringLiteral("03")).isNull());
}

// Paying an event title also writes the student's row in XOVDEVE2. The installment's number picks
// the columns, with two digits in EVE2VALEVE03 and one in EVE2DTAPGTO3 and EVE2VLRRECEB3.
TEST_F(Baixa, EventoPagoEscreveAsColunasDaParcela)
{
    evento(QStringLiteral("03"), QStringLiteral("FESTA"), 50, 10);
    titulo(QStringLiteral("E"), QStringLiteral("03"), 50, vencimento, 3);
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2VALEVE03, "
                           "EVE2MULTA3) VALUES ('01', ?, '03', '00012', 50, 10)"),
                {ano()});
    LinhaDeBaixa l = paga(QStringLiteral("E"), QStringLiteral("03"), vencimento.addDays(2));
    l.valorPago = reais(55);
    ASSERT_TRUE(gravaLinha(l, nullptr));
    // The paid amount replaces the 50 that the event row had for this installment.
    EXPECT_NEAR(valor(QStringLiteral("SELECT EVE2VALEVE03 FROM XOVDEVE2")).toDouble(), 55, 1e-9);
    EXPECT_EQ(valor(QStringLiteral("SELECT EVE2DTAPGTO3 FROM XOVDEVE2")).toDate(), vencimento.addDays(2));
    EXPECT_NEAR(valor(QStringLiteral("SELECT EVE2VLRRECEB3 FROM XOVDEVE2")).toDouble(), 55, 1e-9);

    // Undoing the event title leaves the event row as it was.
    marcaParaDesfazer(l);
    ASSERT_TRUE(gravaLinha(l, nullptr));
    EXPECT_EQ(valor(QStringLiteral("SELECT EVE2DTAPGTO3 FROM XOVDEVE2")).toDate(), vencimento.addDays(2));
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("E"), QStringLiteral("03")).isNull());
}

// An event title paid late with only its date typed: the title and the
// student's event row both store the cent the grid shows (33,33 + 2,5 % =
// 34,16325, so 34,16), the row written though no "Valor Pago" was typed.
TEST_F(Baixa, EventoSemValorPagoEscreveALinhaDoEventoNoCentavo)
{
    evento(QStringLiteral("03"), QStringLiteral("FESTA"), 33.33, 2.5);
    titulo(QStringLiteral("E"), QStringLiteral("03"), 33.33, vencimento, 3);
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2VALEVE03, "
                           "EVE2MULTA3) VALUES ('01', ?, '03', '00012', 33.33, 2.5)"),
            {ano()});
    LinhaDeBaixa l = paga(QStringLiteral("E"), QStringLiteral("03"), vencimento.addDays(2));
    EXPECT_EQ(l.valorReceber, db::Dinheiro::deCentavos(3416));
    QString erro;
    ASSERT_TRUE(gravaLinha(l, &erro)) << erro.toStdString();
    EXPECT_EQ(db::Dinheiro::deValor(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("E"), QStringLiteral("03"))),
              db::Dinheiro::deCentavos(3416));
    EXPECT_EQ(db::Dinheiro::deValor(valor(QStringLiteral("SELECT EVE2VALEVE03 FROM XOVDEVE2"))), db::Dinheiro::deCentavos(3416));
    EXPECT_EQ(db::Dinheiro::deValor(valor(QStringLiteral("SELECT EVE2VLRRECEB3 FROM XOVDEVE2"))),
              db::Dinheiro::deCentavos(3416));
    EXPECT_EQ(valor(QStringLiteral("SELECT EVE2DTAPGTO3 FROM XOVDEVE2")).toDate(), vencimento.addDays(2));
}

// Amounts a row holds past the cent (a grid loaded from an older database)
// are stored as the cents the grid shows.
TEST_F(Baixa, ValoresDaLinhaAlemDoCentavoGravamOCentavo)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 823.08, vencimento);
    LinhaDeBaixa l = linha(QStringLiteral("P"), QStringLiteral("03"));
    l.dataPagto = vencimento.addDays(64);
    l.flag = QStringLiteral("S");
    // deUnidades counts ten-thousandths: 164616 is 16,4616 and 8413147 is 841,3147. The amounts
    // are set by hand because recalculaLinha would already round them to the cent.
    l.valorMulta = db::Dinheiro::deUnidades(164616);
    l.valorReceber = db::Dinheiro::deUnidades(8413147);
    l.chequesAbertos = true;
    l.cheques = {Cheque{QStringLiteral("341"), QStringLiteral("1"), {}, {}, QStringLiteral("S"),
                        db::Dinheiro::deUnidades(100050), {}}};
    ASSERT_TRUE(gravaLinha(l, nullptr));
    EXPECT_EQ(db::Dinheiro::deValor(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03"))),
              db::Dinheiro::deCentavos(84131));
    EXPECT_EQ(db::Dinheiro::deValor(coluna(QStringLiteral("CARVALMUL"), QStringLiteral("P"), QStringLiteral("03"))),
              db::Dinheiro::deCentavos(1646));
    // 100050 units are 10,005, and the half cent goes up to 10,01.
    EXPECT_EQ(db::Dinheiro::deValor(valor(QStringLiteral("SELECT CHEQVALOR FROM XOVDCHEQUE"))), db::Dinheiro::deCentavos(1001));
}

// "Diferença" is the amount received less the amount to receive over all rows, and stays zero
// while no row has a payment. An amount left empty, like the second row's fine, counts as zero.
TEST_F(Baixa, TotaisDaGrade)
{
    LinhaDeBaixa a, b;
    a.valorCarne = reais(100);
    a.valorMulta = reais(2);
    a.valorReceber = reais(102);
    b.valorCarne = reais(50);
    b.valorReceber = reais(50);
    Totais t = totais({a, b});
    EXPECT_EQ(t.receber, db::Dinheiro::deCentavos(15200));
    EXPECT_EQ(t.diferenca, db::Dinheiro());  // nothing received yet
    b.valorPago = reais(160);
    t = totais({a, b});
    // 160 received - 152 to receive = 8,00: the first row has no payment, yet its 102 still
    // counts.
    EXPECT_EQ(t.diferenca, db::Dinheiro::deCentavos(800));
}

// The footer adds the cents the grid shows: three titles paid late, each
// "Valor Receber" and fine worked out past the cent (841,3147 with 16,4647;
// 840,5149 with 15,6649; 840,1249), show 841,31, 840,51 and 840,12 with
// fines of 16,46 and 15,66; the footer shows their sums, 2.521,94 and
// 32,12 (the unrounded sums would show 2.521,95 and 32,13).
TEST_F(Baixa, TotaisDaGradeSomamOQueAGradeMostra)
{
    LinhaDeBaixa a, b, c;
    a.valorCarne = b.valorCarne = c.valorCarne = reais(824.85);
    a.valorMulta = reais(16.4647);
    a.valorReceber = reais(841.3147);
    b.valorMulta = reais(15.6649);
    b.valorReceber = reais(840.5149);
    c.valorReceber = reais(840.1249);
    const Totais t = totais({a, b, c});
    // The mask is written with a comma for thousands and a point for decimals, but the text comes
    // out the Brazilian way round.
    const QString m = QStringLiteral("###,##0.00");
    EXPECT_EQ(ui::formataMascara(t.carne, m), QStringLiteral("2.474,55"));
    EXPECT_EQ(ui::formataMascara(t.multa, m), QStringLiteral("32,12"));
    EXPECT_EQ(ui::formataMascara(t.receber, m), QStringLiteral("2.521,94"));
}

// "Diferença" of a year whose last title, 24,135 to receive, was paid with
// 24,13: half a cent short over 1.024,135, shown as a cent short.
TEST_F(Baixa, DiferencaDeMeioCentavoApareceNoTotal)
{
    LinhaDeBaixa a, b;
    a.valorCarne = a.valorReceber = a.valorPago = reais(1000);
    b.valorCarne = reais(20);
    b.valorReceber = reais(24.135);
    // The first title is paid in full and adds nothing to the difference. For this one 24,135 is
    // shown as 24,14, and 24,13 - 24,14 gives the -0,01.
    b.valorPago = reais(24.13);
    const Totais t = totais({a, b});
    const QString m = QStringLiteral("###,##0.00");
    EXPECT_EQ(ui::formataMascara(t.receber, m), QStringLiteral("1.024,14"));
    EXPECT_EQ(ui::formataMascara(t.diferenca, m), QStringLiteral("-0,01"));
}

}  // namespace
