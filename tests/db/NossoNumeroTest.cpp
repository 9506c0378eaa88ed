#include "db/Banco.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/ServidorDeTeste.h"

#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <future>
#include <thread>

// The bank agreement's one counter of nosso números.

namespace {

class NossoNumero : public BancoDeTeste {};

}  // namespace

TEST_F(NossoNumero, AnAgreementIsItsBankAgencyAccountAndWalletAsTheBankReadsThem)
{
    const db::Convenio a = db::convenio(QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("175"));
    const db::Convenio b = db::convenio(QStringLiteral(" 341"), QStringLiteral("57 "), QStringLiteral("012345"), QStringLiteral("175"));
    EXPECT_EQ(a.banco, b.banco);
    EXPECT_EQ(a.agencia, b.agencia);
    EXPECT_EQ(a.conta, b.conta);
    EXPECT_EQ(a.carteira, b.carteira);
    EXPECT_EQ(a.descricao(), QStringLiteral("banco 341, agência 57, conta 12345, carteira 175"));

    // A run that names only its bank takes the agreement of the school's
    // account there, whichever table holds it; the bank alone without one.
    executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                           "CARTEIRA) VALUES (3, '001', '1234', '99', '18')"));
    QString erro;
    const auto doBanco = db::convenioDoBanco(QStringLiteral("001"), &erro);
    ASSERT_TRUE(doBanco) << erro.toStdString();
    EXPECT_EQ(doBanco->descricao(), QStringLiteral("banco 001, agência 1234, conta 99, carteira 18"));
    EXPECT_EQ(db::convenioDoBanco(QStringLiteral("409"), &erro)->descricao(), QStringLiteral("banco 409"));
}

// Numbers go up from the floor a caller gives, never back; a take that the
// range cannot hold takes nothing; numbers taken inside a unit of work that
// stores nothing go back while nobody took numbers after them.
TEST_F(NossoNumero, TheCounterTakesFromTheFloorStopsAtTheEndAndGivesBackWhatNothingUsed)
{
    const db::Convenio c = db::convenio(QStringLiteral("237"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"));
    QString erro;
    EXPECT_EQ(db::proximoNossoNumero(c, &erro), 1);
    EXPECT_EQ(db::tomaNossosNumeros(c, 3, 500, 0, &erro), 500);
    EXPECT_EQ(db::tomaNossosNumeros(c, 1, 10, 0, &erro), 503);  // a lower floor changes nothing
    EXPECT_FALSE(db::tomaNossosNumeros(c, 5, 0, 506, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();
    EXPECT_EQ(db::proximoNossoNumero(c, &erro), 504);
    {
        db::UnidadeDeTrabalho trabalho;
        EXPECT_EQ(db::tomaNossosNumeros(c, 2, 0, 0, &erro), 504);
    }  // rolled back
    EXPECT_EQ(db::proximoNossoNumero(c, &erro), 504);
    EXPECT_EQ(db::tomaNossosNumeros(c, 0, 600, 0, &erro), 600);  // moved up only
    EXPECT_EQ(db::proximoNossoNumero(c, &erro), 600);
}

// A run that picks no number never takes one a title of the bank holds,
// open or settled, in any unit or year: it moves past them.
TEST_F(NossoNumero, NumbersATitleOfTheBankHoldsAreSkipped)
{
    const char* insercao = "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNUMBAN, CARNOSSO, "
                           "CARDATPAG) VALUES (?, ?, ?, 'P', '03', ?, ?, ?)";
    executa(QLatin1String(insercao), {QStringLiteral("02"), QStringLiteral("2025"), QStringLiteral("00001"), QStringLiteral("001"),
                                      QStringLiteral("00000002"), QDate(2025, 3, 1)});
    executa(QLatin1String(insercao), {QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("00002"), QStringLiteral("001"),
                                      QStringLiteral("3"), QVariant(QMetaType::fromType<QDate>())});
    executa(QLatin1String(insercao), {QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00003"), QStringLiteral("409"),
                                      QStringLiteral("6"), QVariant(QMetaType::fromType<QDate>())});
    const db::Convenio c = db::convenio(QStringLiteral("001"), {}, {}, {});
    QString erro;
    EXPECT_EQ(db::tomaNossosNumerosLivres(c, 3, 1, 0, 0, &erro), 4) << erro.toStdString();
    EXPECT_EQ(db::tomaNossosNumerosLivres(c, 3, 1, 0, 0, &erro), 7) << erro.toStdString();  // 6 is another bank's
    const QString ocupada = db::faixaDeNossoNumeroOcupada(QStringLiteral("001"), 1, 3);
    EXPECT_TRUE(ocupada.contains(QStringLiteral("00000002 - unidade 02, ano 2025, RGM 00001, tipo P, parcela 03 (pago em 01/03/2025)")))
        << ocupada.toStdString();
    EXPECT_TRUE(ocupada.contains(QStringLiteral("3 - unidade 03, ano 2026"))) << ocupada.toStdString();
}

// A database carried over from before the agreement's counter: its titles
// hold a long row of numbers past the counter. The take moves past all of
// them at once, whatever their count, to the first free numbers in a row.
TEST_F(NossoNumero, ALongRowOfHeldNumbersPastTheCounterIsSkippedWhole)
{
    executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 120) DO BEGIN "
                           "IF (I <> 75 AND I <> 90 AND I <> 91) THEN "
                           "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNUMBAN, CARNOSSO) "
                           "VALUES ('01', '2025', LPAD(:I, 5, '0'), 'P', '01', '237', LPAD(:I, 8, '0')); I = I + 1; END END"));
    const db::Convenio c = db::convenio(QStringLiteral("237"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"));
    QString erro;
    EXPECT_EQ(db::tomaNossosNumerosLivres(c, 1, 1, 0, 0, &erro), 75) << erro.toStdString();
    EXPECT_EQ(db::tomaNossosNumerosLivres(c, 2, 1, 0, 0, &erro), 90) << erro.toStdString();
    EXPECT_EQ(db::tomaNossosNumerosLivres(c, 3, 1, 0, 0, &erro), 121) << erro.toStdString();
    // A range that ends before a free row is spent, and says so.
    const db::Convenio d = db::convenio(QStringLiteral("237"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"));
    EXPECT_FALSE(db::tomaNossosNumerosLivres(d, 3, 1, 100, 0, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();
}

// A take reads only the bank's titles that hold numbers from its first one
// on: however many titles hold numbers below the counter, it reads none of
// them. Numbers are read as numbers whatever their zeros, and a text that
// is no number holds none.
TEST_F(NossoNumero, ATakeReadsOnlyTheTitlesFromItsNumbersOn)
{
    const db::Convenio c = db::convenio(QStringLiteral("237"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"));
    const char* insercao = "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNUMBAN, CARNOSSO) "
                           "VALUES ('01', '2026', ?, 'P', '01', ?, ?)";
    executa(QLatin1String(insercao), {QStringLiteral("00001"), QStringLiteral("237"), QStringLiteral("00001001")});
    executa(QLatin1String(insercao), {QStringLiteral("00002"), QStringLiteral("237"), QStringLiteral(" 1002 ")});
    executa(QLatin1String(insercao), {QStringLiteral("00003"), QStringLiteral("237"), QStringLiteral("10X")});
    executa(QLatin1String(insercao), {QStringLiteral("00004"), QStringLiteral("23"), QStringLiteral("1003")});
    QString erro;
    auto titulosLidos = [&](qint64 piso, qint64 esperado) {
        const long long antes = registrosLidos("XOVDCAR");
        EXPECT_EQ(db::tomaNossosNumerosLivres(c, 3, piso, 0, 0, &erro), esperado) << erro.toStdString();
        return registrosLidos("XOVDCAR") - antes;
    };
    EXPECT_EQ(titulosLidos(1000, 1003), 2);  // 1001 and 1002 held: the three from 1003
    executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200) DO BEGIN "
                           "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNUMBAN, CARNOSSO) "
                           "VALUES ('02', '2025', LPAD(:I, 5, '0'), 'P', '01', '237', LPAD(:I, 8, '0')); I = I + 1; END END"));
    EXPECT_EQ(titulosLidos(1000, 1006), 0);
}

// ---- Two workstations take from one agreement at once (server group)

namespace {

class NossoNumeroNoServidor : public BancoNoServidor {};

constexpr int kTomadas = 60;

db::Convenio convenioDoTeste()
{
    return db::convenio(QStringLiteral("341"), QStringLiteral("57"), QStringLiteral("12345"), QStringLiteral("175"));
}

}  // namespace

// Another process and this one take numbers of one agreement at the same
// time, one by one, some inside units of work that commit: every number is
// given once, and none is lost.
TEST_F(NossoNumeroNoServidor, TwoWorkstationsTakingAtOnceNeverGetTheSameNumber)
{
    MORVALINE_EXIGE_SERVIDOR();
    servidor::OutroProcesso outro(QStringLiteral("OutraEstacaoDoNossoNumero.DISABLED_TakesNumbers"),
                                  servidor::ambienteDoOutroProcesso(pasta));
    QList<qint64> daqui;
    QString erro;
    for (int i = 0; i < kTomadas; ++i) {
        db::UnidadeDeTrabalho trabalho;
        const auto n = db::tomaNossosNumeros(convenioDoTeste(), 1, 1, 0, &erro);
        ASSERT_TRUE(n) << erro.toStdString();
        daqui << *n;
        ASSERT_TRUE(trabalho.commit());
    }
    const servidor::Resultado r = outro.espera();
    ASSERT_TRUE(r.terminou) << r.saida.toStdString();
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    QSet<qint64> todos(daqui.begin(), daqui.end());
    int deLa = 0;
    for (const QByteArray& linha : r.saida.split('\n'))
        if (linha.startsWith("NOSSO ")) {
            ++deLa;
            todos.insert(linha.mid(6).trimmed().toLongLong());
        }
    EXPECT_EQ(deLa, kTomadas) << r.saida.toStdString();
    EXPECT_EQ(todos.size(), 2 * kTomadas);
    for (qint64 n = 1; n <= 2 * kTomadas; ++n)
        EXPECT_TRUE(todos.contains(n)) << n;
}

// The other process's part of the test above: prints each number it took.
TEST(OutraEstacaoDoNossoNumero, DISABLED_TakesNumbers)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    for (int i = 0; i < kTomadas; ++i) {
        const auto n = db::tomaNossosNumeros(convenioDoTeste(), 1, 1, 0, &erro);
        ASSERT_TRUE(n) << erro.toStdString();
        std::printf("NOSSO %lld\n", static_cast<long long>(*n));
        std::fflush(stdout);
    }
    db::fechaBanco();
}
