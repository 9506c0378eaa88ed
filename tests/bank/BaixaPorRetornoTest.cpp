/*
 * Runs bank::processaRetorno over return files built in memory or read from samples, against a
 * test database, and checks what it stored and what it reported. A test inserts titles into
 * XOVDCAR, processes a file, then reads back the titles and the unmatched payments in XOVDBXERR.
 * Its result counts lines settled, unmatched, ignored and already settled, and gravado tells
 * whether the file's work was stored. A file is applied whole or not at all, and reading it again
 * must add nothing.
 */
#include <ostream>
#include "ArquivoDeRetornoDeTeste.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/TitulosDesconhecidos.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/Intermediario.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using cnab::BancoDoRetorno;

namespace {

// The payment date an open title holds. It lies before 1950, the limit pagos() uses, so an open
// title is never counted as paid.
const QDate kEmAberto{1890, 12, 31};

// A sample that cannot be opened is recorded as a failure, and the empty content returned then
// makes the caller's expectations fail too.
QByteArray amostra(const char* nome)
{
    QFile f(QStringLiteral(MORVALINE_SHARED_FIXTURES "/bank-returns/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The edition goes into tipoEscola and decides how an Itaú number is decoded, so a test must pair
// it with numbers of the right form: 23450326 belongs to edition 10 and 02345036 to edition 3. The
// unit is 01, the one titulo() writes.
ContextoDaSessao contexto(int edicao, const QString& ano = QStringLiteral("2026"))
{
    ContextoDaSessao c;
    c.unidadeDoCaption = QStringLiteral("01");
    c.ano = ano;
    c.tipoEscola = edicao;
    return c;
}

}  // namespace

// Titles are written and read back here with plain SQL, so the expectations do not rest on the
// lookups of the code under test.
class BaixaPorRetorno : public BancoDeTeste {
protected:
    // Inserts a title of unit 01, of 850, due on 10 March of its school year. An open title also
    // starts with 850 in CARVALPAG unless told otherwise, so it is the payment date that tells an
    // open title from a settled one. An empty settlement type is stored as NULL, and no bank is
    // filled in: a test that needs CARNUMBAN sets it with an UPDATE.
    void titulo(const QString& rgm, const QString& tipo, const QString& parcela, const QString& ano, const QString& nosso,
                const QDate& pago = kEmAberto, const QString& tipoDeBaixa = {}, double valorPago = 850.0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNOSSO, "
                               "CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPBAI) VALUES ('01', ?, ?, ?, ?, ?, 850, ?, ?, ?, ?)"),
                {ano, rgm, tipo, parcela, nosso, valorPago, QDate(ano.toInt(), 3, 10), pago,
                 tipoDeBaixa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(tipoDeBaixa)});
    }
    // Selects by RGM alone, so it suits tests where one title holds that RGM. Where several titles
    // share it, the test selects by CARTIPPAG or counts with pagos(). The column name is pasted
    // into the SQL because a column cannot be a bound parameter.
    QVariant coluna(const QString& col, const QString& rgm)
    {
        return valor(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM XOVDCAR WHERE CARNUMMAT = ?"), {rgm});
    }
    int desconhecidos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")); }
    // Counts by date: kEmAberto falls before the limit and the payment dates used in these tests
    // fall after it. Titles a test inserts as already settled are counted too.
    int pagos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARDATPAG > '1950-01-01'")); }
};

// ---- A small file per bank: one title settled, one stray recorded once, another occurrence ignored

struct CasoDeBanco {
    // Names the case in the test's name, so it must hold letters, digits or underscores and be
    // unique within its suite.
    const char* nome;
    // The bank whose reader is asked to process the file; it must agree with leiaute, or the
    // header is refused.
    BancoDoRetorno banco;
    // The bank code given to the file builder, which writes it in the header and picks the detail
    // columns by it.
    const char* leiaute;
    int edicao;
    // The number stored in the title. In the suites that settle by it, it is also the number on
    // the paid line.
    const char* nossoDoTitulo;
    // A number on a line that must not settle a title of the file's bank. It stays empty where a
    // suite does not read it.
    const char* nossoSemTitulo;
};
// Printed as its name, so the test names stay short and stable.
void PrintTo(const CasoDeBanco& caso, std::ostream* os) { *os << caso.nome; }

// Joins the database fixture with the bank parameter, so one test body runs once per bank against
// the same helpers.
class ArquivoPequeno : public BaixaPorRetorno, public ::testing::WithParamInterface<CasoDeBanco> {};

// The file carries three lines: a payment of the title, a payment of a number no title answers to,
// and occurrence 02 on the title's own number. They must come out as one settled, one unmatched
// and one ignored, and a second reading of the same bytes must leave the same rows.
TEST_P(ArquivoPequeno, SettlesTheTitleRecordsTheStrayOnceAndIgnoresOtherOccurrences)
{
    const CasoDeBanco& c = GetParam();
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QString::fromLatin1(c.nossoDoTitulo));
    // A second open title that no line names; its date is checked below to show that a settlement
    // does not spill over to other rows.
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("04"), QStringLiteral("2026"), QStringLiteral("X"));
    DetalheDeTeste pago{QString::fromLatin1(c.nossoDoTitulo)};
    DetalheDeTeste estranho{QString::fromLatin1(c.nossoSemTitulo)};
    // An amount unlike the title's, so the unmatched row is seen to carry its own line's value:
    // 0000000012345 is in cents and becomes 123.45.
    estranho.valor = QStringLiteral("0000000012345");
    // This line names the same title with another date and an amount of one cent. Were it taken as
    // a payment, it would change the counts checked below.
    DetalheDeTeste confirmado{QString::fromLatin1(c.nossoDoTitulo), QStringLiteral("02"), QStringLiteral("010126"),
                              QStringLiteral("0000000000001")};
    const QByteArray arquivo =
        ArquivoDeRetornoDeTeste(QString::fromLatin1(c.leiaute)).detalhe(pago).detalhe(estranho).detalhe(confirmado).conteudo();

    const auto r = bank::processaRetorno(arquivo, QStringLiteral("MEN1.RET"), c.banco, contexto(c.edicao));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.desconhecidos, 1);
    EXPECT_EQ(r.ignorados, 1);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("02345")).toDouble(), 850.0);
    // Amounts are thirteen digits in cents: the default fine 0000000001250 is 12.50, as the
    // default payment 0000000085000 is 850.00.
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALMUL"), QStringLiteral("02345")).toDouble(), 12.5);
    // The default payment date 150326 reads day, month, year, which gives 15 March 2026; the
    // credit date 160326 is the day after.
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(coluna(QStringLiteral("CARDATCRE"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 16));
    EXPECT_EQ(coluna(QStringLiteral("CARTIPBAI"), QStringLiteral("02345")).toString(), QStringLiteral("A"));
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02346")).toDate(), kEmAberto);

    ASSERT_EQ(desconhecidos(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QString::fromLatin1(c.nossoSemTitulo));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT BXERRVALPAG FROM XOVDBXERR")).toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT BXERRVALMUL FROM XOVDBXERR")).toDouble(), 12.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRDATPAG FROM XOVDBXERR")).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRDATCRE FROM XOVDBXERR")).toDate(), QDate(2026, 3, 16));
    // Unit, school year and handled flag are read as one string: 01, 2026 and N give 012026N. The
    // unit and year come from the session, since the stray line names no title to take them from.
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNUMUNI || BXERRANOLET || BXERRBAIXOU FROM XOVDBXERR")).toString(),
              QStringLiteral("012026N"));

    // The same bytes again: the stray line is known by now and adds no row, and the title stays
    // settled once.
    const auto denovo = bank::processaRetorno(arquivo, QStringLiteral("MEN1.RET"), c.banco, contexto(c.edicao));
    ASSERT_TRUE(denovo.gravado) << denovo.erro.toStdString();
    EXPECT_EQ(denovo.desconhecidos, 0);
    EXPECT_EQ(desconhecidos(), 1);
    EXPECT_EQ(pagos(), 1);
}

// The Itaú numbers spell their title. In edition 10, 23450326 is RGM 02345 without its leading
// zero, parcel 03 and year 26; in edition 3, 02345036 is the full RGM, parcel 03 and the last
// digit of 2026. The Bradesco number is simply the one stored in the title.
INSTANTIATE_TEST_SUITE_P(PorBanco, ArquivoPequeno,
                         ::testing::Values(CasoDeBanco{"Itau10", BancoDoRetorno::Itau, "341", 10, "23450326", "99990326"},
                                           CasoDeBanco{"Itau3", BancoDoRetorno::Itau, "341", 3, "02345036", "55555036"},
                                           CasoDeBanco{"Bradesco", BancoDoRetorno::Bradesco, "237", 9, "02345032026",
                                                       "99999032026"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The commit's answer lost with the connection

// The database stored the file's settlements and its unmatched line, and
// the answer to the commit never came. Reconnected, the reader checks and
// tells the file as stored (so the window renames it); with the database
// out of reach, it says that nobody knows yet, never that nothing was
// stored.
class RetornoSemRespostaDoCommit : public BaixaPorRetorno, public ::testing::WithParamInterface<bool> {
protected:
    // Set in the constructor because GoogleTest runs SetUp after it, so the flag is in place
    // before the fixture's setup begins.
    RetornoSemRespostaDoCommit() { noServidor = true; }
};

// The parameter tells whether the database stays out of reach after the commit. In both runs the
// rows are in the database at the end; what differs is what the reader can honestly say about
// them.
TEST_P(RetornoSemRespostaDoCommit, WhatWasStoredIsCheckedBeforeAnythingIsSaid)
{
    const bool foraDoAr = GetParam();
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("23450326"));
    const QByteArray arquivo = ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                   .detalhe(DetalheDeTeste{QStringLiteral("23450326")})
                                   .detalhe(DetalheDeTeste{QStringLiteral("99990326")})
                                   .conteudo();
    Intermediario rede;
    ASSERT_TRUE(rede.ativo());
    // The connection is opened again through the go-between, because the lost answer can be staged
    // just on traffic that passes through it.
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(rede.conexao(caminhoDoBanco()), &erro)) << erro.toStdString();
    // Declared outside the block so that the result outlives the staged failure, which ends with
    // the block.
    bank::ResultadoDoArquivo r;
    {
        // It must exist before the file is processed and be ready, so that the commit of this very
        // run is the one left without an answer.
        CommitSemResposta semResposta(rede, nomeDoBanco(), foraDoAr);
        ASSERT_TRUE(semResposta.pronto()) << semResposta.erro().toStdString();
        r = bank::processaRetorno(arquivo, QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
        // Proves the failure really took place. Without this check a run with an ordinary commit
        // would pass the reconnected case and show nothing.
        EXPECT_TRUE(semResposta.soltou());
    }
    if (foraDoAr) {
        // gravado is false here although the rows are stored: it means the storing could not be
        // confirmed. So the message must send the user to check the titles and must not say that
        // nothing was stored.
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era "
                                                     "confirmada: não se sabe se foi gravada.")))
            << r.erro.toStdString();
        EXPECT_TRUE(r.erro.endsWith(QStringLiteral("O arquivo MEN1.RET continua com o nome que tinha. Antes de lê-lo de "
                                                   "novo, confira nos títulos se as baixas dele já estão gravadas.")))
            << r.erro.toStdString();
        EXPECT_FALSE(r.erro.contains(QStringLiteral("Nenhuma baixa deste arquivo foi gravada"))) << r.erro.toStdString();
    } else {
        // Once reconnected, the counts must be those of the work done before the break, as if the
        // answer had arrived.
        EXPECT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, 1);
        EXPECT_EQ(r.desconhecidos, 1);
    }
    // Whatever was said, the file's work is stored.
    db::fechaBanco();
    // Opened by the database's own name and not through the go-between, so the final check works
    // even in the case left out of reach.
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    EXPECT_EQ(pagos(), 1);
    EXPECT_EQ(desconhecidos(), 1);
}

// GoogleTest would name these by index; the names tell which of the two endings a failing run
// belongs to.
INSTANTIATE_TEST_SUITE_P(Conexao, RetornoSemRespostaDoCommit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("ForaDoAr") : std::string("Reconectada"); });

// ---- Malformed input: a message, and nothing changes

struct CasoMalformado {
    const char* nome;
    // The whole file as bytes, so that a case can also be empty, lack its header or stop before
    // the trailer.
    QByteArray conteudo;
    // A fragment looked for inside the message, not the whole text. It is decoded as UTF-8 because
    // the messages carry accents.
    const char* mensagem;
};
// Printed as its name, so the test names stay short and stable.
void PrintTo(const CasoMalformado& caso, std::ostream* os) { *os << caso.nome; }

class ArquivoMalformado : public BaixaPorRetorno, public ::testing::WithParamInterface<CasoMalformado> {};

// Whatever the fault, the counts must stay at zero. The title inserted here is the one the first
// good line pays, so a settlement made before the fault was found would show.
TEST_P(ArquivoMalformado, GivesItsMessageAndChangesNothing)
{
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("23450326"));
    const auto r = bank::processaRetorno(GetParam().conteudo, QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8(GetParam().mensagem))) << r.erro.toStdString();
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(desconhecidos(), 0);
}

namespace {

// A paid title and a stray before the faulty line, so that a partial run would show.
ArquivoDeRetornoDeTeste bomComeco()
{
    ArquivoDeRetornoDeTeste a(QStringLiteral("341"));
    a.detalhe({QStringLiteral("23450326")}).detalhe({QStringLiteral("99990326")});
    return a;
}

QByteArray comDetalhe(DetalheDeTeste d) { return bomComeco().detalhe(d).conteudo(); }

QByteArray linhaCurta()
{
    // The record is built at 400 columns and then cut to 300, with sequence 4 to match its place.
    // A cut line is written as it stands, since linha() does not pad.
    QString l = ArquivoDeRetornoDeTeste::registro(QLatin1Char('1'), 4);
    return bomComeco().linha(l.left(300)).conteudo();
}

// Takes a pointer to the field to spoil and leaves the others at valid defaults, so each message
// can come from that field alone. For example, passing the fine and 0000000 01250 gives a payment
// of 88880326 that is sound except for the blank in its fine.
DetalheDeTeste com(QString DetalheDeTeste::*campo, const char* valor)
{
    DetalheDeTeste d{QStringLiteral("88880326")};
    d.*campo = QString::fromLatin1(valor);
    return d;
}

// The type is a single character, so a NUL can be given as well; passing it as a string would end
// at the NUL.
DetalheDeTeste doTipo(char tipo)
{
    DetalheDeTeste d{QStringLiteral("88880326")};
    d.tipo = QLatin1Char(tipo);
    return d;
}

// A record after the trailer, or a second header, in the middle of the file.
QByteArray comRegistroNoMeio(char tipo)
{
    ArquivoDeRetornoDeTeste a = bomComeco();
    QString l = ArquivoDeRetornoDeTeste::registro(QLatin1Char(tipo), 4);
    // A second header is filled in like a real one, with its literal and bank code, so that it is
    // refused for its position and not for its content. A trailer needs nothing more than its type
    // and sequence.
    if (tipo == '0') {
        ArquivoDeRetornoDeTeste::poe(l, 2, QStringLiteral("2RETORNO01COBRANCA"));
        ArquivoDeRetornoDeTeste::poe(l, 77, QStringLiteral("341"));
    }
    return a.linha(l).detalhe({QStringLiteral("88880326")}).conteudo();
}

}  // namespace

// The cases cover length, amounts, dates, number, occurrence, record type and the order of header
// and trailer. Characters that cannot be printed are expected in escaped form: a NUL between 8888
// and 326 is shown as 8888\x00326. Two-digit years are read in this century, so 311299 becomes
// 31/12/2099 and is refused as too late, while 310226 is refused because February has no day 31.
INSTANTIATE_TEST_SUITE_P(
    Casos, ArquivoMalformado,
    ::testing::Values(
        CasoMalformado{"LinhaCurta", linhaCurta(), "A linha 4 do arquivo MEN1.RET tem 300 caracteres"},
        CasoMalformado{"LetrasNoValor", comDetalhe(com(&DetalheDeTeste::valor, "00000000850AB")),
                       "A linha 4 (nosso número 88880326) do arquivo MEN1.RET tem um valor pago ou de juros que não é número"},
        CasoMalformado{"LetrasNosJuros", comDetalhe(com(&DetalheDeTeste::multa, "0000000 01250")), "não é número"},
        CasoMalformado{"OutroBanco", ArquivoDeRetornoDeTeste(QStringLiteral("341"), QStringLiteral("237"))
                                         .detalhe({QStringLiteral("23450326")})
                                         .conteudo(),
                       "O arq MEN1.RET Não é do Banco Itau"},
        CasoMalformado{"Vazio", QByteArray(), "O arquivo MEN1.RET está vazio."},
        CasoMalformado{"SoLinhasEmBranco", QByteArray("\r\n   \r\n"), "O arquivo MEN1.RET está vazio."},
        CasoMalformado{"SoHeader", ArquivoDeRetornoDeTeste(QStringLiteral("341")).semTrailler(),
                       "O arquivo MEN1.RET está incompleto: falta o registro trailer"},
        CasoMalformado{"CortadoNoMeio", bomComeco().semTrailler(), "falta o registro trailer"},
        CasoMalformado{"DataDePagamentoInvalida", comDetalhe(com(&DetalheDeTeste::pagamento, "310226")),
                       "tem a data de pagamento \"310226\", que não é uma data"},
        CasoMalformado{"DataDePagamentoEmBranco", comDetalhe(com(&DetalheDeTeste::pagamento, "      ")), "data de pagamento"},
        CasoMalformado{"DataDeCreditoInvalida", comDetalhe(com(&DetalheDeTeste::credito, "1503AB")),
                       "tem a data de crédito \"1503AB\", que não é uma data"},
        CasoMalformado{"PagamentoSemNossoNumero", comDetalhe(com(&DetalheDeTeste::nossoNumero, "        ")),
                       "A linha 4 do arquivo MEN1.RET é um pagamento sem nosso número"},
        CasoMalformado{"RegistroDoTipo5", comDetalhe(doTipo('5')),
                       "A linha 4 do arquivo MEN1.RET é um registro do tipo \"5\", que um retorno não tem"},
        CasoMalformado{"NulNoTipo", comDetalhe(doTipo('\0')), "registro do tipo \"\\x00\""},
        CasoMalformado{"TraillerNoMeio", comRegistroNoMeio('9'),
                       "O registro trailer (tipo 9) da linha 4 do arquivo MEN1.RET não é o último"},
        CasoMalformado{"SegundoHeader", comRegistroNoMeio('0'), "A linha 4 do arquivo MEN1.RET é um segundo registro header"},
        CasoMalformado{"LetrasNoNossoNumero", comDetalhe(com(&DetalheDeTeste::nossoNumero, "8888ABCD")),
                       "A linha 4 do arquivo MEN1.RET tem o nosso número \"8888ABCD\", que não é só de algarismos"},
        CasoMalformado{"NulNoNossoNumero", comDetalhe(DetalheDeTeste{QStringLiteral("8888") + QChar(0) + QStringLiteral("326")}),
                       "tem o nosso número \"8888\\x00326\""},
        CasoMalformado{"OcorrenciaComLetras", comDetalhe(com(&DetalheDeTeste::ocorrencia, "0X")),
                       "A linha 4 do arquivo MEN1.RET tem a ocorrência \"0X\", que não é um código de dois algarismos"},
        CasoMalformado{"PagamentoEm2099", comDetalhe(com(&DetalheDeTeste::pagamento, "311299")),
                       "tem a data de pagamento \"311299\" (31/12/2099), depois de 31/12/"},
        CasoMalformado{"CreditoEm2099", comDetalhe(com(&DetalheDeTeste::credito, "010199")),
                       "tem a data de crédito \"010199\" (01/01/2099)"},
        CasoMalformado{"SemHeader", QByteArray(ArquivoDeRetornoDeTeste::registro(QLatin1Char('1'), 1).toLatin1() + "\r\n"
                                               + ArquivoDeRetornoDeTeste::registro(QLatin1Char('9'), 2).toLatin1()),
                       "não começa pelo registro header"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Checks on dates and amounts belong to payments. Occurrence 02 settles nothing, so its blank date
// and the letters in its amount must not hold back the file. No title is inserted, so the two good
// lines before it end as unmatched payments.
TEST_F(BaixaPorRetorno, ALineOfAnotherOccurrenceIsNotCheckedForDatesOrAmounts)
{
    DetalheDeTeste entrada{QStringLiteral("23450326"), QStringLiteral("02"), QStringLiteral("      "), QStringLiteral("ABC")};
    const auto r = bank::processaRetorno(bomComeco().detalhe(entrada).conteudo(), QStringLiteral("MEN1.RET"),
                                         BancoDoRetorno::Itau, contexto(10));
    EXPECT_TRUE(r.gravado) << r.erro.toStdString();
}

// A paid line of no amount settles nothing: the payment goes to the
// unmatched ones, whichever bank's reader reads it.
class PagamentoSemValor : public BaixaPorRetorno, public ::testing::WithParamInterface<CasoDeBanco> {};

// The line names the open title by its right number, so the zero amount is the one reason it is
// not settled. The title must keep its open date, and the payment must not vanish: it is listed
// for someone to look at.
TEST_P(PagamentoSemValor, SettlesNothingAndIsListedWithTheUnmatched)
{
    const CasoDeBanco& c = GetParam();
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QString::fromLatin1(c.nossoDoTitulo));
    DetalheDeTeste zero{QString::fromLatin1(c.nossoDoTitulo)};
    zero.valor = QStringLiteral("0000000000000");
    // The fine is zeroed too, so that the line carries no money at all.
    zero.multa = QStringLiteral("0000000000000");
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QString::fromLatin1(c.leiaute)).detalhe(zero).conteudo(),
                                         QStringLiteral("RET1.RET"), c.banco, contexto(c.edicao));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 0);
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), kEmAberto);
    EXPECT_EQ(desconhecidos(), 1);
}

// Each reader is tried because each finds titles in its own way. The last field stays empty, since
// this test builds no stray line.
INSTANTIATE_TEST_SUITE_P(PorBanco, PagamentoSemValor,
                         ::testing::Values(CasoDeBanco{"Itau10", BancoDoRetorno::Itau, "341", 10, "23450326", ""},
                                           CasoDeBanco{"Bradesco", BancoDoRetorno::Bradesco, "237", 9, "02345032026", ""},
                                           CasoDeBanco{"BancoDoBrasil", BancoDoRetorno::BancoDoBrasil, "001", 6, "12345600001", ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- Crash safety: one unit of work per file

TEST_F(BaixaPorRetorno, AFailureOnTheSecondSettlementLeavesTheWholeFileUnapplied)
{
    // These titles hold no number, so the lines reach them by decoding: 00010326 is RGM 00001,
    // parcel 03, year 2026, and 00020326 is RGM 00002.
    titulo(QStringLiteral("00001"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {});
    titulo(QStringLiteral("00002"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {});
    executa(QStringLiteral("CREATE EXCEPTION E_FALHA_DE_TESTE 'falha injetada'"));
    // The trigger lets the first title be updated and raises an error on the second, so the run
    // breaks after work has already been done.
    executa(QStringLiteral("CREATE TRIGGER T_FALHA_DE_TESTE FOR XOVDCAR BEFORE UPDATE AS BEGIN "
                           "IF (NEW.CARNUMMAT = '00002') THEN EXCEPTION E_FALHA_DE_TESTE; END"));
    const QByteArray arquivo = ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                   .detalhe({QStringLiteral("00010326")})
                                   .detalhe({QStringLiteral("99990326")})
                                   .detalhe({QStringLiteral("00020326")})
                                   .conteudo();
    const auto r = bank::processaRetorno(arquivo, QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Não foi possível gravar a baixa da linha 4 (nosso número 00020326) do arquivo MEN1.RET")))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Nenhuma baixa deste arquivo foi gravada"))) << r.erro.toStdString();
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(desconhecidos(), 0);
}

// ---- Which title a line settles

TEST_F(BaixaPorRetorno, ATitleSettledByHandIsKeptAndTheLineListedAsUnmatched)
{
    // Settled by hand on 9 March with 900, which differs from the line's date and amount, so any
    // overwriting would show in the columns read below.
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {}, QDate(2026, 3, 9),
           QStringLiteral("M"), 900.0);
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe({QStringLiteral("23450326")}).conteudo(),
                                         QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 0);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("02345")).toDouble(), 900.0);
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(coluna(QStringLiteral("CARTIPBAI"), QStringLiteral("02345")).toString(), QStringLiteral("M"));
    // The bank did receive this money, so the line is not dropped: it is recorded under its own
    // number while the clerk's entry stays as it was.
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QStringLiteral("23450326"));
}

// A title an earlier return settled keeps that payment: a later line of
// its number (the same slip paid again, a file of years later) is another
// payment and goes to the unmatched ones. Only the same payment read again
// (the same date, amount and fine) leaves the title as it is, settled, and
// is told as read before, not as a title settled.
TEST_F(BaixaPorRetorno, ATitleSettledByAnEarlierReturnKeepsItsPaymentAndARepeatIsListedAsUnmatched)
{
    // Settled in 2016 with 1.00, so the line of 15 March 2026 with 850.00 is plainly another
    // payment.
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {}, QDate(2016, 3, 1),
           QStringLiteral("A"), 1.0);
    // This one holds the date and amount the second line carries. With the fine set below it is
    // that same payment, already read.
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {}, QDate(2026, 3, 15),
           QStringLiteral("A"), 850.0);
    // titulo() does not fill in the fine. All three values must agree for the line to count as
    // read before, and 0000000001250 on the line is 12.50 here.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALMUL = 12.5 WHERE CARNUMMAT = '02346'"));
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                             .detalhe({QStringLiteral("23450326")})
                                             .detalhe({QStringLiteral("23460326")})
                                             .conteudo(),
                                         QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 0);
    // A repeated payment has a count of its own: it is neither a settlement nor an unmatched line,
    // so baixados stays at 0 and XOVDBXERR gets the one row of the other title.
    EXPECT_EQ(r.jaBaixados, 1);
    EXPECT_EQ(r.desconhecidos, 1);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("02345")).toDouble(), 1.0);
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2016, 3, 1));
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QStringLiteral("23450326"));
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02346")).toDate(), QDate(2026, 3, 15));
}

// A return reads its own bank's titles only: a number another bank's
// title holds, or the RGM, parcel and year of another bank's title, is a
// payment the file cannot name. Titles that kept no bank are still read.
// Of each case: nossoDoTitulo is stored in the other bank's title, and
// nossoSemTitulo is the line's, which names no title of the file's bank.
class TituloDeOutroBanco : public BaixaPorRetorno, public ::testing::WithParamInterface<CasoDeBanco> {};

// For each other bank the same title is given to that bank and the file is read. The names of the
// parameters mislead here, so read the values: the line carries nossoSemTitulo, which would lead
// to this title if its bank were ignored.
TEST_P(TituloDeOutroBanco, IsNeverSettledAndThePaymentIsListedAsUnmatched)
{
    const CasoDeBanco& c = GetParam();
    for (const char* banco : {"341", "237", "001"}) {
        // The file's own bank is passed over, since its title would rightly be settled.
        if (QString::fromLatin1(banco) == QString::fromLatin1(c.leiaute))
            continue;
        // Both tables are emptied for each bank. A row left from the round before would make the
        // line count as already recorded, and the count of unmatched payments would mean nothing.
        BancoDeTeste::executa(QStringLiteral("DELETE FROM XOVDCAR"));
        BancoDeTeste::executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"),
               QString::fromLatin1(c.nossoDoTitulo));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = ?"), {QString::fromLatin1(banco)});
        const auto r = bank::processaRetorno(
            ArquivoDeRetornoDeTeste(QString::fromLatin1(c.leiaute)).detalhe({QString::fromLatin1(c.nossoSemTitulo)}).conteudo(),
            QStringLiteral("RET1.RET"), c.banco, contexto(c.edicao));
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, 0) << banco;
        EXPECT_EQ(pagos(), 0) << banco;
        EXPECT_EQ(desconhecidos(), 1) << banco;
    }
}

// In the Itaú cases the line spells the title's RGM, parcel and year while the title holds an
// unrelated number: 23450326 leads to 02345, 03 and 2026. In the other two the line repeats the
// stored number itself. Together they cover both ways a title can be found.
INSTANTIATE_TEST_SUITE_P(PorBanco, TituloDeOutroBanco,
                         ::testing::Values(CasoDeBanco{"Itau10", BancoDoRetorno::Itau, "341", 10, "12345600001", "23450326"},
                                           CasoDeBanco{"Itau3", BancoDoRetorno::Itau, "341", 3, "12345600001", "02345036"},
                                           CasoDeBanco{"Bradesco", BancoDoRetorno::Bradesco, "237", 9, "02345032026",
                                                       "02345032026"},
                                           CasoDeBanco{"BancoDoBrasil", BancoDoRetorno::BancoDoBrasil, "001", 6, "12345600001",
                                                       "12345600001"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A bank gives a number again years later: the title of years before,
// settled, keeps its payment, and the open title holding the number now is
// the one the line pays. The file read again changes nothing more.
TEST_P(TituloDeOutroBanco, ANumberGivenAgainSettlesTheOpenTitleAndTheOldOneKeepsItsPayment)
{
    const CasoDeBanco& c = GetParam();
    // For Itaú the number must not lead anywhere by decoding, so that the stored number alone
    // finds the title. In edition 10, 00012345 would be RGM 00001, parcel 23, year 2045; in
    // edition 3 it would be RGM 00012, parcel 34. Neither title here has such a key.
    const QString nosso = QLatin1String(c.leiaute) == QLatin1String("341") ? QStringLiteral("00012345")
                                                                           : QString::fromLatin1(c.nossoDoTitulo);
    // Same number and, after the update below, same bank as the open title. What tells them apart
    // is that this one was settled in 2016.
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2016"), nosso, QDate(2016, 3, 9),
           QStringLiteral("A"), 790.0);
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), nosso);
    // Both titles are given the file's bank; without it they would be titles that kept no bank,
    // which follow another rule.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = ?"), {QString::fromLatin1(c.leiaute)});
    const QByteArray arquivo = ArquivoDeRetornoDeTeste(QString::fromLatin1(c.leiaute)).detalhe({nosso}).conteudo();
    // The second round reads the same bytes with both titles settled. The line must be recognised
    // as the payment the 2026 title already holds, and not be taken as a stray because two settled
    // titles share its number.
    for (const char* leitura : {"first", "again"}) {
        const auto r = bank::processaRetorno(arquivo, QStringLiteral("RET1.RET"), c.banco, contexto(c.edicao));
        ASSERT_TRUE(r.gravado) << leitura << ": " << r.erro.toStdString();
        EXPECT_EQ(r.desconhecidos, 0) << leitura;
        EXPECT_EQ(desconhecidos(), 0) << leitura;
        EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02346")).toDate(), QDate(2026, 3, 15)) << leitura;
        EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2016, 3, 9)) << leitura;
        EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("02345")).toDouble(), 790.0) << leitura;
    }
}

// A title that kept no bank holds a number another bank's title holds too:
// the number is that bank's, so a line of this bank that names no title of
// its own does not pay the title without a bank; the payment is kept as
// unmatched. Without the other bank's title the same line settles it.
TEST_P(TituloDeOutroBanco, ANumberAnotherBankHoldsNeverSettlesATitleThatKeptNoBank)
{
    const CasoDeBanco& c = GetParam();
    // Some bank other than the file's: Bradesco's code for the Itaú cases, Itaú's for the rest.
    const char* outro = QLatin1String(c.leiaute) == QLatin1String("341") ? "237" : "341";
    // The two rounds differ just in the other bank's title, so the change in outcome can come from
    // nothing else.
    for (const bool comOutroBanco : {true, false}) {
        SCOPED_TRACE(comOutroBanco ? "another bank's title holds the number" : "no other bank's title");
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        // The title without a bank holds the number the line spells (Itaú:
        // its RGM, parcel and year, and a number of its own).
        const QString doSemBanco = QLatin1String(c.leiaute) == QLatin1String("341") ? QStringLiteral("555")
                                                                                    : QString::fromLatin1(c.nossoSemTitulo);
        titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), doSemBanco);
        if (comOutroBanco) {
            // For Itaú the two stored numbers are 555 and 0000555, so the comparison must not be
            // misled by leading zeros. For the other banks the two titles store the same text.
            // This title is already settled, which shows that its state does not matter: it still
            // claims the number.
            titulo(QStringLiteral("07777"), QStringLiteral("P"), QStringLiteral("01"), QStringLiteral("2025"),
                   QLatin1String(c.leiaute) == QLatin1String("341") ? QStringLiteral("0000555") : doSemBanco, QDate(2025, 1, 9),
                   QStringLiteral("A"));
            // Just the rival title gets a bank; the one of RGM 02345 must stay without.
            executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = ? WHERE CARNUMMAT = '07777'"), {QString::fromLatin1(outro)});
        }
        const auto r = bank::processaRetorno(
            ArquivoDeRetornoDeTeste(QString::fromLatin1(c.leiaute)).detalhe({QString::fromLatin1(c.nossoSemTitulo)}).conteudo(),
            QStringLiteral("RET1.RET"), c.banco, contexto(c.edicao));
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, comOutroBanco ? 0 : 1);
        EXPECT_EQ(desconhecidos(), comOutroBanco ? 1 : 0);
        // The title's own date is read and not pagos(), because the rival title is settled from
        // the start and would be counted as well.
        EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(),
                  comOutroBanco ? kEmAberto : QDate(2026, 3, 15));
    }
}

// An Itaú file mixes lines whose number a title of the bank holds with
// lines found by RGM, parcel and year: each settles its own title, in the
// file's order, and a second payment of a title stays unmatched.
TEST_F(BaixaPorRetorno, ItauLinesByNumberAndByRgmInOneFileEachSettleTheirTitle)
{
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {});
    // Found by its stored number: decoded, 00012345 would be RGM 00001, parcel 23, which no title
    // here has. The two around it hold no number and are found by decoding.
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("05"), QStringLiteral("2026"), QStringLiteral("00012345"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341' WHERE CARNUMMAT = '02346'"));
    titulo(QStringLiteral("02347"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {});
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                             .detalhe({QStringLiteral("23450326")})
                                             .detalhe({QStringLiteral("00012345")})
                                             .detalhe({QStringLiteral("23470326")})
                                             .detalhe({QStringLiteral("23450326")})
                                             .conteudo(),
                                         QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 3);
    // The last line equals the first in number, date, amount and fine. Within one file that still
    // makes two payments, one per line, so it is listed and reported; it is not taken for a
    // payment read before.
    EXPECT_EQ(r.desconhecidos, 1);
    EXPECT_EQ(r.avisos.size(), 1);
    for (const char* rgm : {"02345", "02346", "02347"})
        EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QString::fromLatin1(rgm)).toDate(), QDate(2026, 3, 15)) << rgm;
}

// A long Itaú file whose numbers the bank's titles hold from its counter
// (numbers that spell no RGM, parcel and year of theirs): the numbers are
// looked up many at a time, and every line, early or late in the file,
// settles the title that holds its number; lines found by RGM among them
// settle theirs.
TEST_F(BaixaPorRetorno, ALongItauFileSettlesEveryTitleThatHoldsALinesNumber)
{
    // Long enough for the numbers to be looked up in several groups, so a title reached from a
    // later group is tested as well as one from the first.
    constexpr int kTitulos = 130;
    ArquivoDeRetornoDeTeste arquivo(QStringLiteral("341"));
    for (int i = 1; i <= kTitulos; ++i) {
        // Eight digits, from 00000001 to 00000130. Decoded, they would give RGM 00000 or a parcel
        // no title has, while the titles below have RGMs from 10001 on, so the stored number is
        // the one way to them.
        const QString numero = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        titulo(QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("P"), QStringLiteral("03"),
               QStringLiteral("2026"), numero);
        arquivo.detalhe({numero});
        if (i % 50 == 0) {
            const QString rgm = QStringLiteral("0%1").arg(2000 + i);
            titulo(rgm, QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {});
            arquivo.detalhe({rgm.mid(1) + QStringLiteral("0326")});
        }
    }
    // The titles that hold a number get the bank. Those found by RGM have neither number nor bank
    // and stay as they are.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341' WHERE CARNOSSO IS NOT NULL"));
    const auto r = bank::processaRetorno(arquivo.conteudo(), QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.desconhecidos, 0);
    // 130 by number and 130 / 50 = 2 by RGM make 132 settlements. Each is in the file once, so
    // pagos() must give the same total.
    EXPECT_EQ(r.baixados, kTitulos + kTitulos / 50);
    EXPECT_EQ(pagos(), kTitulos + kTitulos / 50);
}

// A return as a bank sends it: most lines carry the number their title holds,
// some (titles that kept no number) are found by RGM, parcel and year, the
// two kinds alternating irregularly over several blocks; among them a title
// paid twice, a number no title answers to, a title settled by hand and a
// title named by both kinds of line (the first line in the file settles it).
// Each title settles once, and exactly the four stray payments wait for the
// clerk.
TEST_F(BaixaPorRetorno, AMixedItauFileSettlesEachTitleOnceAndKeepsTheStrayPayments)
{
    constexpr int kLinhas = 150;
    ArquivoDeRetornoDeTeste arquivo(QStringLiteral("341"));
    QStringList peloNumero, peloRgm;
    for (int i = 1; i <= kLinhas; ++i) {
        // Mixes the two kinds without a regular beat. Up to 150, 22 values leave 3 when divided by
        // 7 and 13 are multiples of 11; 66 and 143 are both, so 33 lines go by RGM, the count
        // checked below.
        if (i % 7 == 3 || i % 11 == 0) {
            const QString rgm = QStringLiteral("0%1").arg(3000 + i);
            // i = 73 falls in this branch and makes RGM 03073, the title settled by hand on 2
            // March. Its line, 30730326, must end among the unmatched payments.
            titulo(rgm, QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {},
                   i == 73 ? QDate(2026, 3, 2) : kEmAberto, i == 73 ? QStringLiteral("M") : QString(),
                   i == 73 ? 850.0 : 0.0);
            arquivo.detalhe({rgm.mid(1) + QStringLiteral("0326")});
            peloRgm << rgm;
        } else {
            const QString rgm = QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'));
            // The numbers run from 00000501 to 00000650. That leaves 00000777, used further down,
            // free for the title that two lines name.
            titulo(rgm, QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"),
                   QStringLiteral("%1").arg(500 + i, 8, 10, QLatin1Char('0')));
            arquivo.detalhe({QStringLiteral("%1").arg(500 + i, 8, 10, QLatin1Char('0'))});
            peloNumero << rgm;
        }
        if (i == 60)
            arquivo.detalhe({QStringLiteral("99990326")});
    }
    titulo(QStringLiteral("04444"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"),
           QStringLiteral("00000777"));
    arquivo.detalhe({QStringLiteral("44440326")});
    DetalheDeTeste peloNumeroDepois{QStringLiteral("00000777")};
    // Another day, so the stored title shows which of its two lines paid it: it must keep 15
    // March.
    peloNumeroDepois.pagamento = QStringLiteral("180326");
    arquivo.detalhe(peloNumeroDepois);
    // Line 20's title paid again at the end of the file, on another day.
    DetalheDeTeste denovo{QStringLiteral("00000520")};
    denovo.pagamento = QStringLiteral("200326");
    arquivo.detalhe(denovo);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341' WHERE CARNOSSO IS NOT NULL"));

    const auto r = bank::processaRetorno(arquivo.conteudo(), QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(peloRgm.size(), 33);
    // Of the 150 titles made in the loop one was settled by hand, which leaves 149; the title of
    // RGM 04444 makes it 150 again.
    EXPECT_EQ(r.baixados, kLinhas);
    EXPECT_EQ(r.desconhecidos, 4);
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0], bank::avisoDeSegundoPagamento(kLinhas + 5, QStringLiteral("00000520")));
    for (const QString& rgm : peloNumero + peloRgm + QStringList{QStringLiteral("04444")}) {
        // The title settled by hand must keep both its date and its type M. Every other one must
        // show the day of its first line and type A.
        const bool aMao = rgm == QStringLiteral("03073");
        EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), rgm).toDate(), aMao ? QDate(2026, 3, 2) : QDate(2026, 3, 15)) << qPrintable(rgm);
        EXPECT_EQ(coluna(QStringLiteral("CARTIPBAI"), rgm).toString(), aMao ? QStringLiteral("M") : QStringLiteral("A")) << qPrintable(rgm);
    }
    QStringList registrados;
    QSqlQuery q(db::ibdb());
    // Read in order of number so that the list can be compared whole: exactly these four, each
    // with its own line's payment date, and nothing besides.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT BXERRNOSSO, BXERRDATPAG FROM XOVDBXERR ORDER BY BXERRNOSSO")));
    while (q.next())
        registrados << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toDate().toString(Qt::ISODate);
    EXPECT_EQ(registrados, (QStringList{QStringLiteral("00000520 2026-03-20"), QStringLiteral("00000777 2026-03-18"),
                                        QStringLiteral("30730326 2026-03-15"), QStringLiteral("99990326 2026-03-15")}));
}

TEST_F(BaixaPorRetorno, ItauNeverSettlesADebtInstalmentNorAnAmbiguousLine)
{
    // Type D is a debt instalment. The first line spells exactly its RGM, parcel and year, and it
    // must still stay open.
    titulo(QStringLiteral("02345"), QStringLiteral("D"), QStringLiteral("03"), QStringLiteral("2026"), {});
    // Two open titles share RGM 02346, parcel 04 and year 2026, so 23460426 could mean either. The
    // reader does not choose, and the payment is listed.
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("04"), QStringLiteral("2026"), {});
    titulo(QStringLiteral("02346"), QStringLiteral("M"), QStringLiteral("04"), QStringLiteral("2026"), {});
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                             .detalhe({QStringLiteral("23450326")})
                                             .detalhe({QStringLiteral("23460426")})
                                             .conteudo(),
                                         QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(r.desconhecidos, 2);
}

// An Itaú line names RGM, parcel and year; monthly, event and family titles
// may share a parcel number. A key that finds two titles settles neither,
// whatever the other one's state (settled by hand or by an earlier return,
// it is still a title the line may mean); a debt instalment is never one of
// them, so the line settles the one other title.
TEST_F(BaixaPorRetorno, AnItauKeyOfTwoTitlesSettlesNeitherAndADebtInstalmentIsNotOne)
{
    struct Titulo {
        const char* tipo;
        // The payment date the title starts with; kEmAberto leaves it open.
        QDate pago;
        // The settlement type the title starts with: M by hand, A by a return, empty for none,
        // which titulo() stores as NULL.
        const char* baixa;
    };
    struct Caso {
        const char* nome;
        QList<Titulo> titulos;
        const char* baixado;  // the type of the title the line settles; "" none
    };
    const QDate antes(2026, 3, 1);
    const Caso casos[] = {
        {"both open", {{"P", kEmAberto, ""}, {"E", kEmAberto, ""}}, ""},
        {"the other settled by hand", {{"P", antes, "M"}, {"E", kEmAberto, ""}}, ""},
        {"the other settled by an earlier return", {{"P", antes, "A"}, {"F", kEmAberto, ""}}, ""},
        {"a debt instalment shares the parcel", {{"D", kEmAberto, ""}, {"P", kEmAberto, ""}}, "P"},
    };
    for (const Caso& c : casos) {
        // The four cases use the same RGM and the same line, so each must start from empty tables.
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        // All titles of a case share RGM, parcel and year and differ by type. Open ones start with
        // 0.0 paid and settled ones with 1.0, so neither can be mistaken for the 850.00 of the
        // line.
        for (const Titulo& t : c.titulos)
            titulo(QStringLiteral("02345"), QString::fromLatin1(t.tipo), QStringLiteral("03"), QStringLiteral("2026"), {},
                   t.pago, QString::fromLatin1(t.baixa), t.pago == kEmAberto ? 0.0 : 1.0);
        const auto r = bank::processaRetorno(
            ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe({QStringLiteral("23450326")}).conteudo(),
            QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
        ASSERT_TRUE(r.gravado) << c.nome << ": " << r.erro.toStdString();
        // An empty string starts with its ending zero, so this tells whether the case expects a
        // settlement at all.
        const bool algum = *c.baixado != 0;
        EXPECT_EQ(r.baixados, algum ? 1 : 0) << c.nome;
        EXPECT_EQ(r.desconhecidos, algum ? 0 : 1) << c.nome;
        // Every other title keeps what it held.
        for (const Titulo& t : c.titulos) {
            // The RGM is the same for all of them, so the type is what picks one row; no type
            // appears twice in a case.
            const QVariantList chave{QString::fromLatin1(t.tipo)};
            const bool este = QLatin1String(t.tipo) == QLatin1String(c.baixado);
            // The title the line settles takes the line's date; the others must still hold the
            // date they were inserted with, open or not.
            EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARTIPPAG = ?"), chave).toDate(),
                      este ? QDate(2026, 3, 15) : t.pago)
                << c.nome << " " << t.tipo;
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARTIPPAG = ?"), chave).toDouble(),
                             este ? 850.0 : t.pago == kEmAberto ? 0.0 : 1.0)
                << c.nome << " " << t.tipo;
        }
    }
}

// Edition 9 has no way to decode an Itaú number, and the title holds no number either, so nothing
// leads to it. With edition 10 the same line would settle it. The payment is not lost and counts
// as unmatched.
TEST_F(BaixaPorRetorno, ItauInAnotherEditionMatchesNothing)
{
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), {});
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe({QStringLiteral("23450326")}).conteudo(),
                                         QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(9));
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(r.desconhecidos, 1);
}

TEST_F(BaixaPorRetorno, ASecondPaymentOfATitleInOneFileIsKeptAsUnmatchedAndReported)
{
    struct Caso {
        BancoDoRetorno banco;
        const char* leiaute;
        int edicao;
        const char* nosso;
    };
    // One bank found by decoding and one by stored number, since the second payment must be caught
    // whichever way the title is reached.
    const Caso casos[] = {{BancoDoRetorno::Itau, "341", 10, "23450326"},
                          {BancoDoRetorno::Bradesco, "237", 9, "02345032026"}};
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"),
               QString::fromLatin1(c.nosso));
        DetalheDeTeste primeiro{QString::fromLatin1(c.nosso)};
        DetalheDeTeste segundo{QString::fromLatin1(c.nosso)};
        // Another day and another amount, 900.00 against 850.00, so what is read back tells which
        // payment went where.
        segundo.pagamento = QStringLiteral("200326");
        segundo.valor = QStringLiteral("0000000090000");
        const auto r = bank::processaRetorno(
            ArquivoDeRetornoDeTeste(QString::fromLatin1(c.leiaute)).detalhe(primeiro).detalhe(segundo).conteudo(),
            QStringLiteral("MEN1.RET"), c.banco, contexto(c.edicao));
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, 1) << c.leiaute;
        EXPECT_EQ(r.desconhecidos, 1) << c.leiaute;
        // The first payment stays on the title; the second waits for the clerk.
        EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 15)) << c.leiaute;
        EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("02345")).toDouble(), 850.0) << c.leiaute;
        // The listed row must be the second line's, of 20 March. Having the first one there would
        // mean the later payment had replaced it on the title.
        EXPECT_EQ(valor(QStringLiteral("SELECT BXERRDATPAG FROM XOVDBXERR WHERE BXERRNOSSO = ?"), {QString::fromLatin1(c.nosso)})
                      .toDate(),
                  QDate(2026, 3, 20))
            << c.leiaute;
        ASSERT_EQ(r.avisos.size(), 1) << c.leiaute;
        EXPECT_EQ(r.avisos[0], bank::avisoDeSegundoPagamento(3, QString::fromLatin1(c.nosso)));
    }
}

TEST_F(BaixaPorRetorno, BradescoSettlesAnyTypeByNossoNumeroAndLeavesABlankCreditDateEmpty)
{
    // A number given to two titles, as a database from before the
    // nosso-número key may still hold it: the line settles neither.
    executa(QStringLiteral("DROP INDEX UX_XOVDCAR_NOSSO_BANCO"));
    // A debt instalment again, but here the line names it by its stored number, so the type does
    // not matter and it is settled.
    titulo(QStringLiteral("02345"), QStringLiteral("D"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("02345032026"));
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("02346032026"));
    titulo(QStringLiteral("02347"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("02346032026"));
    DetalheDeTeste semCredito{QStringLiteral("02345032026")};
    // Six blanks fill the date's columns. A credit date may be missing and is stored as NULL,
    // while a payment date may not: a blank one is refused among the malformed cases.
    semCredito.credito = QStringLiteral("      ");
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("237"))
                                             .detalhe(semCredito)
                                             .detalhe({QStringLiteral("02346032026")})
                                             .conteudo(),
                                         QStringLiteral("CB1.RET"), BancoDoRetorno::Bradesco, contexto(9));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 15));
    EXPECT_TRUE(coluna(QStringLiteral("CARDATCRE"), QStringLiteral("02345")).isNull());
    // The one unmatched row is the number shared by two titles. It is checked by name, so the
    // settled line cannot be the one listed.
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QStringLiteral("02346032026"));
}

// Besides the amount paid this bank sends a net amount, and the two are kept in separate columns.
// The file builder writes no occurrence for this layout, so both details are treated as payments.
TEST_F(BaixaPorRetorno, BancoDoBrasilSettlesEveryDetailByNossoNumeroWithTheNetAmount)
{
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("12345670001"));
    // No title holds this number. Its blank credit date must reach the unmatched row as NULL too,
    // and not as some default date.
    DetalheDeTeste semCredito{QStringLiteral("12345670099")};
    semCredito.credito = QStringLiteral("      ");
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("001"))
                                             .detalhe({QStringLiteral("12345670001")})
                                             .detalhe(semCredito)
                                             .conteudo(),
                                         QStringLiteral("CBR1.RET"), BancoDoRetorno::BancoDoBrasil, contexto(6));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.desconhecidos, 1);
    // 0000000083750 in cents: the 850.00 paid less 12.50.
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALLIQ"), QStringLiteral("02345")).toDouble(), 837.5);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("02345")).toDouble(), 850.0);
    EXPECT_EQ(coluna(QStringLiteral("CARDATCRE"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 16));
    EXPECT_EQ(coluna(QStringLiteral("CARTIPBAI"), QStringLiteral("02345")).toString(), QStringLiteral("A"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT BXERRDATCRE FROM XOVDBXERR")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QStringLiteral("12345670099"));

    // Header and trailer with no detail between them make a complete file with nothing to do, so
    // it is accepted. A file with the header alone is refused as incomplete.
    const auto vazio = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("001")).conteudo(), QStringLiteral("CBR2.RET"),
                                             BancoDoRetorno::BancoDoBrasil, contexto(6));
    EXPECT_TRUE(vazio.gravado) << vazio.erro.toStdString();
}

// A file rewritten between the check and the settlement (another program
// still writing it, a copy over it) is applied as it was checked or not at
// all: never with lines the check did not see, never with a line left out.
TEST_F(BaixaPorRetorno, AFileThatChangesBetweenTheCheckAndTheSettlementIsRefusedWhole)
{
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("12345670001"));
    // Its number is in some of the changed files but not in the checked one, so a settlement here
    // would come from a line the check never saw.
    titulo(QStringLiteral("02346"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("12345670002"));
    // Gives a new builder each time, because every file needs its own header and its own count of
    // records.
    const auto bb = [] { return ArquivoDeRetornoDeTeste(QStringLiteral("001")); };
    // What the first reading sees: one sound payment, of the first title.
    const QByteArray conferido = bb().detalhe({QStringLiteral("12345670001")}).conteudo();
    DetalheDeTeste em2099{QStringLiteral("12345670001")};
    em2099.pagamento = QStringLiteral("311299");
    DetalheDeTeste semData{QStringLiteral("12345670001")};
    semData.pagamento = QStringLiteral("      ");
    // Each pair is a name for the messages and the content the second reading finds. Two spoil the
    // checked line, one changes which title it names, one drops it and one adds a line after it.
    // The last begins exactly like the checked file, so comparing just the lines already seen
    // would not be enough.
    const std::pair<const char*, QByteArray> casos[] = {
        {"a payment date of 2099", bb().detalhe(em2099).conteudo()},
        {"no payment date", bb().detalhe(semData).conteudo()},
        {"another title's number", bb().detalhe({QStringLiteral("12345670002")}).conteudo()},
        {"its line gone", bb().conteudo()},
        {"a line more", bb().detalhe({QStringLiteral("12345670001")}).detalhe({QStringLiteral("12345670002")}).conteudo()},
    };
    for (const auto& [nome, depois] : casos) {
        ArquivoQueMuda arquivo(conferido, depois);
        const auto r = bank::processaRetorno(arquivo, QStringLiteral("CBR1.RET"), BancoDoRetorno::BancoDoBrasil, contexto(6));
        // Makes sure the reader did go back to the start and met the new content; otherwise the
        // case would have tested nothing.
        EXPECT_TRUE(arquivo.releu()) << nome;
        EXPECT_FALSE(r.gravado) << nome;
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O arquivo CBR1.RET mudou enquanto era lido"))) << nome << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.endsWith(QStringLiteral("Nenhuma baixa deste arquivo foi gravada e ele continua com o nome CBR1.RET.")))
            << nome;
        EXPECT_EQ(r.baixados, 0) << nome;
        // In the case of an added line, the first line is still good when the change is found. It
        // must not stay settled.
        EXPECT_EQ(pagos(), 0) << nome;
        EXPECT_EQ(desconhecidos(), 0) << nome;
    }
    // The same lines read again settle what the check saw.
    ArquivoQueMuda igual(conferido, conferido);
    // Reading twice is not itself a reason to refuse: with equal content the file is applied as
    // usual, and the second title stays open because no line names it.
    const auto r = bank::processaRetorno(igual, QStringLiteral("CBR1.RET"), BancoDoRetorno::BancoDoBrasil, contexto(6));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02345")).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("02346")).toDate(), kEmAberto);
}

TEST_F(BaixaPorRetorno, BancoDoBrasilChecksTheColumnsItReadsAndTheBank)
{
    // Takes the detail line out of a complete file: split at the line feed, element 0 is the
    // header and element 1 the detail. Trimming drops the carriage return; the record keeps its
    // 400 characters because it begins with its type and ends with its sequence number.
    const QString detalhe = QString::fromLatin1(ArquivoDeRetornoDeTeste(QStringLiteral("001"))
                                                    .detalhe({QStringLiteral("12345670001")})
                                                    .semTrailler()
                                                    .split('\n')
                                                    .value(1))
                                .trimmed();
    const auto contextoBB = contexto(6);
    // The net amount takes columns 306 to 318. Cut at 317, its last digit is missing and the line
    // is refused; cut at 318 it is whole and accepted, although shorter than 400.
    const auto curto = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("001")).linha(detalhe.left(317)).conteudo(),
                                             QStringLiteral("CBR1.RET"), BancoDoRetorno::BancoDoBrasil, contextoBB);
    EXPECT_TRUE(curto.erro.contains(QStringLiteral("A linha 2 do arquivo CBR1.RET tem 317 caracteres"))) << curto.erro.toStdString();
    const auto ateOLiquido = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("001")).linha(detalhe.left(318)).conteudo(),
                                                   QStringLiteral("CBR1.RET"), BancoDoRetorno::BancoDoBrasil, contextoBB);
    EXPECT_TRUE(ateOLiquido.gravado) << ateOLiquido.erro.toStdString();
    DetalheDeTeste liquidoComLetras{QStringLiteral("12345670001")};
    // One letter in the net amount is enough to refuse the file, though the amount paid is sound.
    liquidoComLetras.liquido = QStringLiteral("00000000837X0");
    EXPECT_TRUE(bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("001")).detalhe(liquidoComLetras).conteudo(),
                                      QStringLiteral("CBR1.RET"), BancoDoRetorno::BancoDoBrasil, contextoBB)
                    .erro.contains(QStringLiteral("não é número")));
    EXPECT_EQ(bank::processaRetorno(amostra("itau-sample.ret"), QStringLiteral("i.ret"), BancoDoRetorno::BancoDoBrasil, contextoBB).erro,
              QStringLiteral("O arq i.ret Não é do Banco do Brasil"));
    // The one row is from the file cut at 318: no title was inserted, so its payment is unmatched.
    // The three refused files left nothing.
    EXPECT_EQ(desconhecidos(), 1);
}

struct CasoDeNossoNumero {
    const char* nosso;
    int edicao;
    // The last digit of a year fits many years, so the payment date decides which one is meant.
    QDate pagamento;
    const char* rgm;  // nullptr: no key
    const char* parcela;
    const char* ano;
};

// Tries the decoding by itself, without a database, so a plain TEST is enough.
TEST(NossoNumeroItau, DecodesRgmParcelAndYearByEdition)
{
    // In edition 3 the year is one digit, and the expected years lie between five before and four
    // after the payment. Paid in 2026, digit 1 is 2021 and 7 is 2027; paid in 2031, 5 is 2035 and
    // 6 is 2026. Ten years in a row hold each digit once, so there is no doubt. Edition 10 writes
    // two digits of the year and drops the RGM's first zero. Another edition, seven digits or a
    // letter give no key.
    const CasoDeNossoNumero casos[] = {
        {"12345061", 3, {2001, 7, 1}, "12345", "06", "2001"},
        {"12345061", 3, {2026, 7, 1}, "12345", "06", "2021"},
        {"12345067", 3, {2026, 12, 20}, "12345", "06", "2027"},  // next year's title paid in advance
        {"12345065", 3, {2031, 2, 1}, "12345", "06", "2035"},
        {"12345066", 3, {2031, 2, 1}, "12345", "06", "2026"},
        {"23450611", 10, {2011, 6, 10}, "02345", "06", "2011"},
        {"23450631", 10, {2031, 6, 10}, "02345", "06", "2031"},
        {"23450611", 9, {2011, 6, 10}, nullptr, nullptr, nullptr},
        {"2345061", 10, {2011, 6, 10}, nullptr, nullptr, nullptr},
        {"1234506X", 3, {2011, 6, 10}, nullptr, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        const auto chave = bank::chaveDoNossoNumeroItau(QString::fromLatin1(c.nosso), c.edicao, c.pagamento);
        SCOPED_TRACE(std::string(c.nosso) + " edition " + std::to_string(c.edicao));
        // With no key expected there is nothing to compare, and reading through an empty optional
        // below would be undefined.
        if (!c.rgm) {
            EXPECT_FALSE(chave.has_value());
            continue;
        }
        ASSERT_TRUE(chave.has_value());
        EXPECT_EQ(chave->rgm, QString::fromLatin1(c.rgm));
        EXPECT_EQ(chave->parcela, QString::fromLatin1(c.parcela));
        EXPECT_EQ(chave->ano, QString::fromLatin1(c.ano));
    }
}

// ---- Unmatched payments: one row per line of a file

// A payment is one line of one file: two payments of one number are two
// rows; the file read again, under another name, after the rows were
// handled, for another school year or in another unit, records none of its
// lines again.
TEST_F(BaixaPorRetorno, AnUnmatchedPaymentLineIsRecordedOnceWhateverYearOrUnitReadsTheFile)
{
    // Two lines equal in every field but their place in the file. Both are recorded, since the
    // line is part of what identifies a payment.
    const QByteArray arquivo = ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                   .detalhe({QStringLiteral("99990326")})
                                   .detalhe({QStringLiteral("99990326")})
                                   .conteudo();
    EXPECT_EQ(bank::processaRetorno(arquivo, QStringLiteral("A.RET"), BancoDoRetorno::Itau, contexto(10)).desconhecidos, 2);
    EXPECT_EQ(bank::processaRetorno(arquivo, QStringLiteral("B.RET"), BancoDoRetorno::Itau, contexto(10)).desconhecidos, 0);
    bool ok = false;
    // The rows are fetched and handled one by one, as the clerk would do. They are marked and not
    // removed, so the next reading can still recognise them.
    for (const QSqlRecord& linha : bank::listaDesconhecidos(QStringLiteral("01"), QStringLiteral("2026"), false, &ok)) {
        QString erro;
        ASSERT_TRUE(bank::baixaDesconhecido(linha, &erro)) << erro.toStdString();
    }
    EXPECT_EQ(bank::processaRetorno(arquivo, QStringLiteral("C.RET"), BancoDoRetorno::Itau, contexto(10)).desconhecidos, 0);

    // The session's year is stored in the row but does not tell payments apart; otherwise reading
    // last year's file in January would list the same money twice.
    const auto umAnoDepois = bank::processaRetorno(arquivo, QStringLiteral("D.RET"), BancoDoRetorno::Itau,
                                                   contexto(10, QStringLiteral("2027")));
    ASSERT_TRUE(umAnoDepois.gravado) << umAnoDepois.erro.toStdString();
    EXPECT_EQ(umAnoDepois.desconhecidos, 0);
    // The user is told that two lines were passed over as already recorded; without that, a result
    // of zero unmatched could look like a file with no strays.
    EXPECT_TRUE(umAnoDepois.avisos.join(QLatin1Char(' ')).contains(bank::avisoDeJaRegistrados(2)));
    ContextoDaSessao outraUnidade = contexto(10);
    outraUnidade.unidadeDoCaption = QStringLiteral("02");
    EXPECT_EQ(bank::processaRetorno(arquivo, QStringLiteral("E.RET"), BancoDoRetorno::Itau, outraUnidade).desconhecidos, 0);

    EXPECT_EQ(desconhecidos(), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRBAIXOU = 'S'")), 2);
    // Asked with true, the list still gives both rows after they were handled, under the unit and
    // year that first recorded them. The later year and the other unit have none.
    EXPECT_EQ(bank::listaDesconhecidos(QStringLiteral("01"), QStringLiteral("2026"), true, &ok).size(), 2);
    EXPECT_EQ(bank::listaDesconhecidos(QStringLiteral("01"), QStringLiteral("2027"), false, &ok).size(), 0);
    EXPECT_EQ(bank::listaDesconhecidos(QStringLiteral("02"), QStringLiteral("2026"), false, &ok).size(), 0);
    EXPECT_TRUE(ok);
    // A different file holding a payment of the same number is another payment.
    const QByteArray outro = ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe({QStringLiteral("99990326")}).conteudo();
    EXPECT_EQ(bank::processaRetorno(outro, QStringLiteral("F.RET"), BancoDoRetorno::Itau, contexto(10, QStringLiteral("2027")))
                  .desconhecidos,
              1);
}

// Each unmatched line of a file is checked against the rows already recorded
// by its own key: a file of many such lines does not read them all again
// for every line. Read again, the file records none of them twice.
TEST_F(BaixaPorRetorno, UnmatchedLinesAreCheckedByTheirKeyNotAgainstEveryRowRecorded)
{
    // Enough lines for the count of rows read to tell the two ways of checking apart.
    constexpr int kLinhas = 80;
    ArquivoDeRetornoDeTeste arquivo(QStringLiteral("341"));
    for (int i = 0; i < kLinhas; ++i)
        arquivo.detalhe({QStringLiteral("9%10326").arg(i, 3, 10, QLatin1Char('0'))});
    // Taken before the first reading, because the counter may already hold reads made by the
    // setup.
    const long long antes = registrosLidos("XOVDBXERR");
    EXPECT_EQ(bank::processaRetorno(arquivo.conteudo(), QStringLiteral("A.RET"), BancoDoRetorno::Itau, contexto(10)).desconhecidos,
              kLinhas);
    // At most one row read per line. Going through all the rows recorded so far for every line
    // would read 0 + 1 + ... + 79 = 3160 rows instead of at most 80.
    EXPECT_LE(registrosLidos("XOVDBXERR") - antes, kLinhas);
    EXPECT_EQ(bank::processaRetorno(arquivo.conteudo(), QStringLiteral("B.RET"), BancoDoRetorno::Itau, contexto(10)).desconhecidos,
              0);
    EXPECT_EQ(desconhecidos(), kLinhas);
}

// The database's unique key is what stops the second copy of the line. The user must be told what
// happened in plain words, and the settlement made earlier in the same file must be undone.
TEST_F(BaixaPorRetorno, ALineAnotherWorkstationRecordedFromTheSameFileIsToldPlainly)
{
    titulo(QStringLiteral("02345"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("23450326"));
    // Another workstation reads the same file at the same moment and commits
    // the line first (a trigger of the test does it, in a transaction of its own).
    executa(QStringLiteral("CREATE SEQUENCE OUTRA_ESTACAO"));
    // The trigger's own INSERT fires it a second time. The sequence then gives 2 and not 1, so it
    // stops there instead of calling itself without end. The autonomous transaction commits on its
    // own, so the copied row is already stored when the reader's own insert goes ahead and meets
    // the key.
    executa(QStringLiteral("CREATE TRIGGER OUTRA_ESTACAO FOR XOVDBXERR BEFORE INSERT AS BEGIN "
                           "IF (GEN_ID(OUTRA_ESTACAO, 1) = 1) THEN IN AUTONOMOUS TRANSACTION DO "
                           "INSERT INTO XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRARQ, BXERRLIN, BXERRBAIXOU) "
                           "VALUES (NEW.BXERRNUMUNI, NEW.BXERRANOLET, NEW.BXERRNOSSO, NEW.BXERRARQ, NEW.BXERRLIN, 'N'); END"));
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                             .detalhe({QStringLiteral("23450326")})
                                             .detalhe({QStringLiteral("99990326")})
                                             .conteudo(),
                                         QStringLiteral("MEN1.RET"), BancoDoRetorno::Itau, contexto(10));
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("linha 3 (nosso número 99990326) do arquivo MEN1.RET: o pagamento desta linha "
                                               "acaba de ser registrado por outra estação de trabalho")))
        << r.erro.toStdString();
    // The name of the database key means nothing to the user and must not leak into the message.
    EXPECT_FALSE(r.erro.contains(QStringLiteral("UQ_XOVDBXERR"))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Nenhuma baixa deste arquivo foi gravada"))) << r.erro.toStdString();
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(desconhecidos(), 1);  // the other workstation's
}

// ---- Files written by others

TEST_F(BaixaPorRetorno, TheItauSampleIsReadToTheEndWithCrLfAndLfAndSettlesNothingOfOthers)
{
    // Holds the number of one of the sample's payments but kept no bank. Decoded, 00231327 is RGM
    // 00231, parcel 32 in edition 3 and RGM 00023, parcel 13 in edition 10, and this title is
    // parcel 03. So neither way may settle it.
    titulo(QStringLiteral("00231"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("00231327"));
    const QByteArray crlf = amostra("itau-sample.ret");
    // The sample must really have CR LF line ends, or the copy made below would be equal to it and
    // the LF case would test nothing.
    ASSERT_TRUE(crlf.contains("\r\n"));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    int ano = 2026;
    for (const int edicao : {3, 10}) {
        for (const QByteArray& conteudo : {crlf, lf}) {
            const auto r = bank::processaRetorno(conteudo, QStringLiteral("itau-sample.ret"),
                                                 BancoDoRetorno::Itau, contexto(edicao, QString::number(ano)));
            ASSERT_TRUE(r.gravado) << r.erro.toStdString();
            // ano is raised after the comparison, so the four readings are made in the years 2026
            // to 2029. The first expects three new rows and the other three expect none.
            EXPECT_EQ(r.baixados, 0);
            // The three payments ("06"; the "25" line is passed over), once:
            // the file's lines are the same whatever their line ends, and a
            // later year reading it records none of them again.
            EXPECT_EQ(r.desconhecidos, ano++ == 2026 ? 3 : 0);
            EXPECT_EQ(r.ignorados, 1);
        }
    }
    EXPECT_EQ(pagos(), 0);
    // The filter on 2026 ties the row to the first reading. The amount is in cents in the file, so
    // this also checks the conversion on a record not made by the test's own builder.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT BXERRVALPAG FROM XOVDBXERR WHERE BXERRANOLET = '2026' AND BXERRNOSSO = '00231327'"))
                         .toDouble(),
                     209.97);
}

// The file is read to its end and accepted, but its occurrences are not payments. Both line
// endings must give the same counts, and the table of unmatched payments must stay empty.
TEST_F(BaixaPorRetorno, TheBradescoSampleIsReadToTheEndWithCrLfAndLfAndHasNoPayments)
{
    // An open title that would show in pagos() if one of the ignored lines were taken as a
    // payment.
    titulo(QStringLiteral("00000"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("2026"), QStringLiteral("00000000030"));
    const QByteArray crlf = amostra("bradesco-sample.ret");
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    for (const QByteArray& conteudo : {crlf, lf}) {
        const auto r = bank::processaRetorno(conteudo, QStringLiteral("bradesco-sample.ret"), BancoDoRetorno::Bradesco, contexto(9));
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, 0);
        EXPECT_EQ(r.desconhecidos, 0);
        EXPECT_EQ(r.ignorados, 6);  // occurrences "02" and "10" only
    }
    EXPECT_EQ(pagos(), 0);
    EXPECT_EQ(desconhecidos(), 0);
}

// The bank is told from the header, so the whole file is refused with a short message naming it.
// The messages are compared in full because the user sees them as they stand.
TEST_F(BaixaPorRetorno, EachReaderRejectsTheOtherBanksSample)
{
    EXPECT_EQ(bank::processaRetorno(amostra("bradesco-sample.ret"), QStringLiteral("b.ret"), BancoDoRetorno::Itau, contexto(10)).erro,
              QStringLiteral("O arq b.ret Não é do Banco Itau"));
    EXPECT_EQ(bank::processaRetorno(amostra("itau-sample.ret"), QStringLiteral("i.ret"), BancoDoRetorno::Bradesco, contexto(9)).erro,
              QStringLiteral("O arq i.ret Não é do Banco Bradesco"));
}
