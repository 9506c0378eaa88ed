#include "Cobranca.h"
#include "NotasECarnes.h"
#include "Semeadas.h"
#include "Totais.h"
#include "Verdade.h"

#include "db/Banco.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// The invariants every school keeps, each checked on the school of every
// seed by its own reckoning (its own SQL and arithmetic over the school's
// shape), never by the code under test.
namespace {

using namespace escolas;

TEST(ValorEsperado, ODescontoDigitadoExatoArredondadoUmaVez)
{
    EXPECT_EQ(valorComDesconto(234567, QStringLiteral("10")).centavos, 211110);  // 2.111,103
    EXPECT_EQ(valorComDesconto(9999999, QStringLiteral("99,99999")).centavos, 1);  // 0,0099999...
    EXPECT_EQ(valorComDesconto(1, QStringLiteral("99,99999")).centavos, 0);
    const ValorEsperado meio = valorComDesconto(159050, QStringLiteral("15"));  // 1.351,925
    EXPECT_EQ(meio.centavos, 135192);
    EXPECT_TRUE(meio.empate);
    EXPECT_EQ(valorComDesconto(125000, QString()).centavos, 125000);
    EXPECT_EQ(valorComDesconto(125000, QStringLiteral("100")).centavos, 0);
    EXPECT_EQ(vencimento(2028, 2, 31), QDate(2028, 2, 29));
    EXPECT_EQ(vencimento(2027, 2, 29), QDate(2027, 2, 28));
    EXPECT_EQ(vencimento(2027, 4, 31), QDate(2027, 4, 30));
    EXPECT_EQ(ultimoDiaDoMes(2028, 2), 29);
    EXPECT_EQ(ultimoDiaDoMes(2027, 2), 28);
    EXPECT_EQ(ultimoDiaDoMes(2100, 2), 28);
    EXPECT_EQ(ultimoDiaDoMes(2000, 2), 29);
    EXPECT_EQ(ultimoDiaDoMes(2027, 11), 30);
    EXPECT_EQ(ultimoDiaDoMes(2027, 12), 31);
}

// The ledger's counter: the general rule's fine and interest (value
// 100,00, fine 2 %, paid 10 days late at 0,33 % a day: 2,00 of fine and
// 102,0337 received, 102,03), none on or before the due date, and an
// amount typed past the cent is the cent its box shows.
TEST(Livro, OCaixaRecebeAMultaEOsJurosDaRegraGeral)
{
    const QDate venceu(2027, 3, 10);
    const Recebimento atrasado = aReceber(10000, venceu, venceu.addDays(10), 20000, 3300);
    EXPECT_EQ(atrasado.centavos, 10203);
    EXPECT_EQ(atrasado.multa, 200);
    EXPECT_EQ(atrasado.juros, 3);
    const Recebimento emDia = aReceber(10000, venceu, venceu, 20000, 3300);
    EXPECT_EQ(emDia.centavos, 10000);
    EXPECT_EQ(emDia.multa, 0);
    EXPECT_EQ(aReceber(10000, venceu, venceu.addDays(-5), 20000, 3300).centavos, 10000);
    EXPECT_EQ(aReceber(10000, venceu, venceu.addDays(30)).centavos, 10000);  // no fine rate: the value
    EXPECT_EQ(centavosDigitados(QStringLiteral("10,005")), 1001);
    EXPECT_EQ(centavosDigitados(QStringLiteral("1.234,564")), 123456);
    EXPECT_EQ(centavosDigitados(QStringLiteral("7")), 700);
    EXPECT_EQ(centavosDigitados(QStringLiteral("1,2a")), std::nullopt);
}

// The ledger's corrected value: 100,00 due on the day printed is 102,00
// (the fine alone), ten days late 103,00, due later still 102,00; worked
// exactly and rounded once (1.000,01 due 1.476 days before: 2.496,02496,
// printed 2.496,02), a half cent going up.
TEST(Livro, OValorCorrigidoEDoisPorCentoEUmDecimoAoDiaArredondadoUmaVez)
{
    const QDate hoje(2031, 3, 15);
    const struct {
        qint64 valor;
        QDate vencimento;
        qint64 corrigido;
    } casos[] = {
        {10000, hoje, 10200},
        {10000, hoje.addDays(-10), 10300},
        {10000, hoje.addDays(30), 10200},
        {100001, hoje.addDays(-1476), 249602},
        {25, hoje, 26},  // 0,255: the half cent goes up
    };
    for (const auto& c : casos)
        EXPECT_EQ(corrigido(c.valor, c.vencimento, hoje), c.corrigido) << c.valor << " vencido em " << qPrintable(c.vencimento.toString());
}

// Who a run must bill is worked out from the fee that run reads: Quelm
// bills the full fee whatever discount short of 100 % the student has, and
// Banco do Brasil bills the class fee, not the fee typed for the student.
TEST(ValorEsperado, QuemORodadaCobraPelaMensalidadeQueEssaRodadaLe)
{
    Escola e;
    e.mensalidade.insert(QStringLiteral("03|1S"), 2650884);  // 26.508,84
    Aluno a;
    a.unidade = QStringLiteral("03");
    a.serie = QStringLiteral("1S");
    a.tipo = QStringLiteral("D");
    a.desconto = QStringLiteral("99,9999");
    a.mensalidadeDigitada = 4770;  // 0,0048 after the discount
    const struct {
        const char* gerador;
        const char* desconto;
        Espera esperado;
    } casos[] = {
        {"Quelm", "99,9999", Espera::Cobra},
        {"Quelm", "100", Espera::Nunca},
        {"BancoDoBrasil", "99,9999", Espera::Cobra},  // 0,0265 of the class fee: 0,03
        {"Itau", "99,9999", Espera::Nunca},
        {"LoteGeral", "99,9999", Espera::Nunca},
    };
    for (const auto& c : casos) {
        a.desconto = QLatin1String(c.desconto);
        EXPECT_EQ(espera(QLatin1String(c.gerador), e, a), c.esperado) << c.gerador << " " << c.desconto;
    }
}

class Invariante : public ::testing::TestWithParam<quint64> {};

// 1. Billing: every generator run in every unit bills each student it
// should exactly once, in the unit of the student's enrolment, and no one
// it should not (transfers, full scholarships, the types its run leaves
// out, a fee that comes to no cent).
TEST_P(Invariante, CobrancaUmaVezNaUnidadeDoAluno)
{
    confereASemente(GetParam(), [](const Escola& e, const QString& pasta) {
        return confereCobranca(e, pasta, Aspecto::UmaVezNaUnidade);
    });
}

// 1. Billing, as the school's ledger has it: the school's own runs (the
// batch run, the generation with remittance) wrote each title the ledger
// bills, at its cent and due date, and none it does not; each payment at
// the counter and by the bank's return was of a title of the ledger; and
// the titles table keeps each title at the ledger's cent and due date and
// each payment at the ledger's date and cent.
TEST_P(Invariante, AsExecucoesDaEscolaGravamOQueOLivroCobra)
{
    confereASemente(GetParam(), [](const Escola& e, const QString&) { return e.livro.achados + e.livro.confereComOBanco(); });
}

// 1. Billing: each title at the fee after the discount typed, rounded once
// to the cent.
TEST_P(Invariante, CobrancaNoValorAoCentavo)
{
    confereASemente(GetParam(), [](const Escola& e, const QString& pasta) {
        return confereCobranca(e, pasta, Aspecto::ValorAoCentavo);
    });
}

// 1. Billing: each title on the due date of the billing rule (the
// student's own day, else the run's; the month's last day when it lacks
// that day).
TEST_P(Invariante, CobrancaNoVencimentoDaRegra)
{
    confereASemente(GetParam(), [](const Escola& e, const QString& pasta) {
        return confereCobranca(e, pasta, Aspecto::Vencimento);
    });
}

// 2. Bank round trip: each line of the Itaú return made from a unit's own
// remittance and read in any unit settles the title its slip was printed
// for (the remittance's nosso número), at the amount and date paid, and no
// other title is settled by a return.
QStringList idaEVoltaPeloBanco(const Escola& e, const QString&)
{
    QStringList achados;
    if (e.retornoLido.isEmpty())
        return achados;
    QFile arquivo(e.retornoLido);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {QStringLiteral("o retorno processado não foi encontrado: ") + e.retornoLido};
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARDATPAG, CAST(ROUND(CARVALPAG * 100, 0) AS BIGINT), CARTIPBAI "
                             "FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNOSSO = ?"));
    int pagos = 0;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        if (linha.size() < 400 || linha.at(0) != '1')
            continue;
        ++pagos;
        const QString nosso = QString::fromLatin1(linha.mid(85, 8));
        const QDate pagamento = QDate::fromString(QString::fromLatin1(linha.mid(110, 6)), QStringLiteral("ddMMyy")).addYears(100);
        const qint64 valor = linha.mid(253, 13).toLongLong();
        q.addBindValue(e.unidadeDaRemessa);
        q.addBindValue(e.ano);
        q.addBindValue(nosso);
        if (!q.exec()) {
            achados << q.lastError().text();
            continue;
        }
        int achadosDoNumero = 0;
        while (q.next()) {
            ++achadosDoNumero;
            if (q.value(2).toDate() != pagamento || q.value(3).toLongLong() != valor || q.value(4).toString() != QLatin1String("A"))
                achados << QStringLiteral("nosso número %1 (RGM %2, parcela %3, unidade %4) pago em %5 por %6 centavos, "
                                          "lido na unidade %7: o título ficou com %8, %9 centavos, baixa \"%10\"")
                               .arg(nosso, q.value(0).toString(), q.value(1).toString(), e.unidadeDaRemessa,
                                    pagamento.toString(QStringLiteral("dd/MM/yyyy")))
                               .arg(valor)
                               .arg(e.unidadeDoRetorno, q.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                               .arg(q.value(3).toLongLong())
                               .arg(q.value(4).toString());
        }
        if (achadosDoNumero != 1)
            achados << QStringLiteral("nosso número %1 da remessa da unidade %2: %3 títulos").arg(nosso, e.unidadeDaRemessa).arg(achadosDoNumero);
    }
    QSqlQuery todos(db::ibdb());
    if (!todos.exec(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPBAI = 'A'")) || !todos.next())
        achados << todos.lastError().text();
    else if (todos.value(0).toInt() != pagos)
        achados << QStringLiteral("%1 títulos baixados por retorno, %2 linhas pagas no arquivo").arg(todos.value(0).toInt()).arg(pagos);
    return achados;
}

// 2. Bank round trip: every slip paid through its bank's return file, read
// in any unit, settles its own title and no other.
TEST_P(Invariante, IdaEVoltaPeloBancoBaixaOTituloDoBoleto)
{
    confereASemente(GetParam(), idaEVoltaPeloBanco);
}

// 2. No two live titles of one bank share a nosso número, once every
// generator ran in every unit. The number is read as a number, as the bank
// reads it ("0501" and "501" are one number): grouped by its digits without
// leading zeros, and the bank without its blanks.
QStringList nossosNumerosUnicos(const Escola& e, const QString& pasta)
{
    QStringList achados = rodaOsGeradores(e, pasta);
    QSqlQuery q(db::ibdb());
    if (!q.exec(QStringLiteral("SELECT BANCO, NUMERO, COUNT(*), MIN(TITULO), MAX(TITULO), MIN(NOSSO), MAX(NOSSO) FROM ("
                               "SELECT TRIM(COALESCE(CARNUMBAN, '')) AS BANCO, TRIM(LEADING '0' FROM TRIM(CARNOSSO)) AS NUMERO, "
                               "CARNUMUNI || ' ' || CARNUMMAT || '/' || CARNUMPAR AS TITULO, TRIM(CARNOSSO) AS NOSSO FROM XOVDCAR "
                               "WHERE CARNOSSO IS NOT NULL AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')) "
                               "WHERE NUMERO <> '' GROUP BY 1, 2 HAVING COUNT(*) > 1")))
        return achados << q.lastError().text();
    while (q.next())
        achados << QStringLiteral("banco \"%1\", nosso número %2: %3 títulos em aberto (%4 ... %5, escritos \"%6\" ... \"%7\")")
                       .arg(q.value(0).toString(), q.value(1).toString())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
    return achados;
}

TEST_P(Invariante, NenhumNossoNumeroEmDoisTitulosVivosDoBanco)
{
    confereASemente(GetParam(), nossosNumerosUnicos);
}

// 5. Truth: each run that concluded wrote every title it counts and every
// one it was asked for, or named the student; a parcel it left out for its
// value is named; a run that cannot read its students says it failed.
TEST_P(Invariante, VerdadeDoQueCadaExecucaoDiz)
{
    confereASemente(GetParam(), confereVerdade);
}

// 6. Service invoices: each unit invoices the month's titles of its own
// students, one invoice each at the cent of the earliest title, and its RPS
// file declares those invoices, their count and sum, over the month by the
// calendar.
TEST_P(Invariante, NotasFiscaisDoMesEArquivoRPS)
{
    confereASemente(GetParam(), confereNotas);
}

// 7. Individual booklet: the student's monthly fees of the parcels typed,
// as numbers, each at its due date and amount, and nothing else.
TEST_P(Invariante, CarneIndividualDasParcelasDigitadas)
{
    confereASemente(GetParam(), confereCarnes);
}

INSTANTIATE_TEST_SUITE_P(Sementes, Invariante, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace


namespace {

using namespace escolas;

class Totais : public ::testing::TestWithParam<quint64> {};

// 3. Totals: each month's due-date list and cash closing, in each unit,
// print what an independent sum over the same titles gives, to the cent.
TEST_P(Totais, ListaPorVencimentoEFechamentoDeCaixaSomamOsTitulos)
{
    confereASemente(GetParam(), confereTotais);
}

// 3. Totals: the finance reports a clerk checks the school's money with
// (the payments lists, the bank payments list, the financial summary, the
// monthly billing, the payment position, the automatic settlements list),
// in each unit, print per group and in total what the titles they cover
// sum, each student they list once, in his unit and class.
TEST_P(Totais, RelatoriosFinanceirosSomamOsTitulos)
{
    confereASemente(GetParam(), confereRelatoriosFinanceiros);
}

INSTANTIATE_TEST_SUITE_P(Sementes, Totais, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
