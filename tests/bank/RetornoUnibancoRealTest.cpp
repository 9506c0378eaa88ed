/*
 * Exercises the reading of bank return files for Unibanco and Banco Real, and in the last tests
 * the CNAB readers of Itaú, Bradesco and Banco do Brasil beside them. The helpers build
 * 400-character records column by column, join them into a file with a trailer and hand it to
 * bank::processaRetornoUnibancoReal. Its result is then checked together with the database:
 * XOVDCAR holds the titles a paid line may settle, and XOVDBXERR the payments that settled none.
 * Titles must be inserted before a file is read, because a line is matched against what the table
 * holds at that moment. One test drives the same work through the window's buttons.
 */
#include "ArquivoDeRetornoDeTeste.h"
#include "app/Sessao.h"
#include "bank/RetornoUnibancoReal.h"
#include "bank/TitulosDesconhecidos.h"
#include "bank/TFrm_RET_UNIBANCO_BELMOR_Unit.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/MemoriaApertada.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using bank::BancoUnibancoReal;
using Arquivo = ArquivoDeRetornoDeTeste;

namespace {

// Builds a Unibanco header. The bank code is a parameter so that a test can present a header that
// is well formed but belongs to another bank, such as 237, and see it refused.
QString cabecalhoUnibanco(const QString& banco = QStringLiteral("409"))
{
    QString h = Arquivo::registro(QLatin1Char('0'), 1);
    // Columns count from 1, so this text starts on the record type itself and its first character
    // keeps the type 0.
    Arquivo::poe(h, 1, QStringLiteral("02RETORNO01"));
    Arquivo::poe(h, 77, banco);
    return h;
}

// A Banco Real header carries its bank code where every return header does.
QString cabecalhoReal(const QString& banco = QStringLiteral("356"))
{
    QString h = Arquivo::registro(QLatin1Char('0'), 1);
    // Starts at column 2, unlike the Unibanco text, and so leaves the type 0 that registro() put
    // in column 1.
    Arquivo::poe(h, 2, QStringLiteral("RETORNO01COBRANCA"));
    Arquivo::poe(h, 77, banco);
    return h;
}

// A record of a Unibanco (nosso número at 66, payment date at 111) or Banco
// Real (nosso número at 117, payment date at 296) return.
QString registro(BancoUnibancoReal banco, const QString& nosso, const QString& ocorrencia, const QString& vencimento,
                 int sequencia, const QString& valor = QStringLiteral("0000000085000"))
{
    // The two layouts differ here only in where the nosso número and the payment date stand; the
    // occurrence, the due date and the amounts share their columns.
    const bool unibanco = banco == BancoUnibancoReal::Unibanco;
    QString l = Arquivo::registro(QLatin1Char('1'), sequencia);
    Arquivo::poe(l, unibanco ? 66 : 117, nosso);
    Arquivo::poe(l, 109, ocorrencia);
    // The payment date is fixed at 15 March 2026, written as day, month and two-digit year. That
    // is why the tests expect QDate(2026, 3, 15) in CARDATPAG and BXERRDATPAG. A test that needs
    // another date overwrites these six characters afterwards.
    Arquivo::poe(l, unibanco ? 111 : 296, QStringLiteral("150326"));
    Arquivo::poe(l, 147, vencimento);
    // Amounts are 13 digits with the last two as cents: 0000000085000 is 850.00.
    Arquivo::poe(l, 254, valor);
    // By the same rule this is 12.50, the value the first settlement test finds in CARVALMUL.
    Arquivo::poe(l, 267, QStringLiteral("0000000001250"));
    return l;
}

// The reader's unit and year, where unmatched payments are recorded.
const ContextoDaSessao kContexto = [] {
    ContextoDaSessao c;
    // Unit 01 and year 2026 are also what titulo() writes in its rows, and what the unmatched
    // payments are looked up by later. Changing one side alone breaks those checks.
    c.unidadeDoCaption = QStringLiteral("01");
    c.ano = QStringLiteral("2026");
    c.tipoEscola = 1;
    return c;
}();

// Joins the records with CR LF and closes the file with a type 9 trailer numbered one past the
// last record: a header and one payment give a trailer numbered 3. An empty list gives a file that
// is only a trailer, a case the refusal test uses. A test that wants no trailer must build its
// bytes by hand.
QByteArray arquivo(const QStringList& linhas)
{
    QByteArray a;
    for (const QString& l : linhas)
        a += l.toLatin1() + "\r\n";
    return a + Arquivo::registro(QLatin1Char('9'), int(linhas.size()) + 1).toLatin1() + "\r\n";
}

// A return file of `tamanho` bytes: its header line and then one line with
// no end, made as it is read and never held.
class RetornoSemFimDeLinha : public QIODevice {
public:
    RetornoSemFimDeLinha(const QByteArray& cabecalho, qint64 tamanho) : cabecalho_(cabecalho), tamanho_(tamanho)
    {
        // Unbuffered matters because readData() works out its bytes from pos(). With QIODevice's
        // own buffer, pos() follows what the caller has consumed and not what was read ahead, so
        // the header could be repeated in the middle of the data.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // The device is not sequential, so QIODevice derives atEnd() and bytesAvailable() from this
    // size; the base class would report 0.
    qint64 size() const override { return tamanho_; }

protected:
    // Computes each byte from its offset: the header while it lasts, then the character 1 up to
    // the declared size. The second line thus begins like a payment record, and no read needs more
    // memory than the caller's own block.
    qint64 readData(char* dados, qint64 maximo) override
    {
        const qint64 de = pos();
        const qint64 quantos = qMin(maximo, tamanho_ - de);
        for (qint64 i = 0; i < quantos; ++i)
            dados[i] = de + i < cabecalho_.size() ? cabecalho_[de + i] : '1';
        // At the end the count is zero, and it would be negative past it. Clamping keeps that an
        // ordinary end of data, since QIODevice takes -1 as a read error.
        return qMax<qint64>(quantos, 0);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray cabecalho_;
    qint64 tamanho_;
};

}  // namespace

// Fixture with the titles table and a recorder of messages. A test inserts titles with titulo(),
// reads a file and counts with pagos() what the reader settled.
class RetornoUnibancoReal : public BancoDeTeste {
protected:
    // Inserts one title of 850.00. With the defaults it is an open title: payment date 1890-12-31
    // and a null CARTIPBAI. Passing a date and "M" makes one already settled by hand, which the
    // readers must leave as it is.
    void titulo(const QString& rgm, const QString& tipo, const QString& parcela, const QDate& vencimento,
                const QDate& pago = {1890, 12, 31}, const QString& baixa = {})
    {
        // An empty baixa is bound as a typed null and not as an empty string, so an open title
        // really has NULL in CARTIPBAI.
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, "
                               "CARDATVEN, CARDATPAG, CARTIPBAI) VALUES ('01', '2026', ?, ?, ?, 850, 850, ?, ?, ?)"),
                {rgm, tipo, parcela, vencimento, pago, baixa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(baixa)});
    }
    // Counts by CARTIPBAI = 'A', the mark a reader's settlement leaves. Titles settled by hand
    // carry 'M' and stay out of the count, and CARVALPAG would not do as a sign because titulo()
    // fills it for open titles too.
    int pagos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPBAI = 'A'")); }
    GravadorDeMensagens mensagens;
};

// The type is part of what identifies a title, and the file does not carry it: it is worked out
// from the two-digit parcel. Thus 1234572, RGM 12345 and parcel 72, looks for a title of type R.
// Numbers outside the known groups, such as 13 and 76, and text that is no number give an empty
// type.
TEST(TipoPelaParcela, FollowsTheParcelNumber)
{
    const std::pair<const char*, const char*> casos[] = {{"00", "R"}, {"71", "R"}, {"75", "R"}, {"91", "M"}, {"99", "M"},
                                                         {"01", "P"}, {"12", "P"}, {"13", ""},  {"76", ""},  {"AB", ""}};
    for (const auto& [parcela, tipo] : casos)
        EXPECT_EQ(bank::tipoPelaParcela(QString::fromLatin1(parcela)), QString::fromLatin1(tipo)) << parcela;
}

TEST(VencimentoDoRetorno, UnibancoReadsTheYear20As2002)
{
    // The same six digits give two dates depending on the bank: 100320 is 10 March 2002 for
    // Unibanco and 10 March 2020 for Banco Real. The year 26 shows that the other reading is tied
    // to the year 20 and not to Unibanco dates in general.
    EXPECT_EQ(bank::vencimentoDoRetorno(QStringLiteral("100320"), BancoUnibancoReal::Unibanco), QDate(2002, 3, 10));
    EXPECT_EQ(bank::vencimentoDoRetorno(QStringLiteral("100320"), BancoUnibancoReal::Real), QDate(2020, 3, 10));
    EXPECT_EQ(bank::vencimentoDoRetorno(QStringLiteral("100326"), BancoUnibancoReal::Unibanco), QDate(2026, 3, 10));
    // Blanks and a day that does not exist, 31 February, give an invalid QDate instead of a nearby
    // date, so the caller has to test isValid() before searching by it.
    EXPECT_FALSE(bank::vencimentoDoRetorno(QStringLiteral("    26"), BancoUnibancoReal::Real).isValid());
    EXPECT_FALSE(bank::vencimentoDoRetorno(QStringLiteral("310226"), BancoUnibancoReal::Real).isValid());
}

// Five lines go in, two settle and two are kept. The fifth, 1234603, has occurrence 02, which is
// not a payment: it neither settles its title nor counts as unmatched, though the title exists and
// is open. Occurrences 06 and 07 both settle.
TEST_F(RetornoUnibancoReal, UnibancoSettlesPaidLinesByRgmParcelTypeAndDueDate)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    titulo(QStringLiteral("12345"), QStringLiteral("R"), QStringLiteral("72"), {2026, 1, 5});
    titulo(QStringLiteral("12346"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    titulo(QStringLiteral("12347"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    // Twice (the second of another school year, a title being unique in its
    // year): neither settles.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, "
                           "CARDATVEN, CARDATPAG) VALUES ('01', '2025', '12347', 'P', '03', 850, 850, '2026-03-10', '1890-12-31')"));
    // The last line repeats RGM 12345 and parcel 03 but is due on 11 March where the title is due
    // on the 10th. One day of difference is enough for no match, so the due date cannot be dropped
    // from the search.
    const QByteArray a = arquivo({cabecalhoUnibanco(),
                                  registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"), QStringLiteral("100326"), 2),
                                  registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234572"), QStringLiteral("07"), QStringLiteral("050126"), 3),
                                  registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234603"), QStringLiteral("02"), QStringLiteral("100326"), 4),
                                  registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234703"), QStringLiteral("06"), QStringLiteral("100326"), 5),
                                  registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"), QStringLiteral("110326"), 6)});
    const auto r = bank::processaRetornoUnibancoReal(a, QStringLiteral("te1.ret"), BancoUnibancoReal::Unibanco, kContexto);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 2);
    EXPECT_EQ(pagos(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARNUMPAR = '72'")).toDate(), QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALMUL FROM XOVDCAR WHERE CARNUMPAR = '72'")).toDouble(), 12.5);
    // A Unibanco settlement leaves the credit date null; only the payment date is filled from the
    // line.
    EXPECT_TRUE(valor(QStringLiteral("SELECT CARDATCRE FROM XOVDCAR WHERE CARNUMPAR = '72'")).isNull());
    // The line of the two equal titles and the one of no title are kept for the clerk.
    EXPECT_EQ(r.desconhecidos, 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRNUMUNI = '01' AND BXERRANOLET = '2026'")), 2);
}

// A file rewritten between the check and the settlement is refused whole:
// a line the second reading cannot take is never left out with the rest
// committed, and no line the check did not see is applied.
TEST_F(RetornoUnibancoReal, AFileThatChangesBetweenTheCheckAndTheSettlementIsRefusedWhole)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    titulo(QStringLiteral("12346"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    // Both lines get sequence number 2. The unchanged file at the end settles them all the same,
    // so the sequence plays no part in the refusals here.
    const auto uni = [](const QString& nosso, const QString& ocorrencia) {
        return registro(BancoUnibancoReal::Unibanco, nosso, ocorrencia, QStringLiteral("100326"), 2);
    };
    const QByteArray conferido = arquivo({cabecalhoUnibanco(), uni(QStringLiteral("1234503"), QStringLiteral("06")),
                                          uni(QStringLiteral("1234603"), QStringLiteral("06"))});
    QString em2099 = uni(QStringLiteral("1234603"), QStringLiteral("06"));
    Arquivo::poe(em2099, 111, QStringLiteral("311299"));
    // Each case keeps the first payment valid and alters or removes the second. Were lines
    // committed as they are read, title 12345 would already be settled when the difference shows
    // up. In the last case what remains is a well-formed file, so it can be refused only by
    // comparing it with what was checked.
    const std::pair<const char*, QByteArray> casos[] = {
        {"an occurrence that is no code",
         arquivo({cabecalhoUnibanco(), uni(QStringLiteral("1234503"), QStringLiteral("06")), uni(QStringLiteral("1234603"), QStringLiteral("X6"))})},
        {"a payment date of 2099", arquivo({cabecalhoUnibanco(), uni(QStringLiteral("1234503"), QStringLiteral("06")), em2099})},
        {"a line gone", arquivo({cabecalhoUnibanco(), uni(QStringLiteral("1234503"), QStringLiteral("06"))})},
    };
    for (const auto& [nome, depois] : casos) {
        ArquivoQueMuda mudado(conferido, depois);
        const auto r = bank::processaRetornoUnibancoReal(mudado, QStringLiteral("te1.ret"), BancoUnibancoReal::Unibanco, kContexto);
        // Confirms that the reader did come back for a second reading; without it a refusal would
        // prove nothing about the change.
        EXPECT_TRUE(mudado.releu()) << nome;
        EXPECT_FALSE(r.gravado) << nome;
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O arquivo te1.ret mudou enquanto era lido"))) << nome << ": " << r.erro.toStdString();
        EXPECT_EQ(pagos(), 0) << nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 0) << nome;
    }
    // The counterpart of the cases above: the same contents on both readings are accepted, so the
    // refusals come from the change and not from the kind of device. The two titles are still open
    // here because each refusal left them untouched.
    ArquivoQueMuda igual(conferido, conferido);
    const auto r = bank::processaRetornoUnibancoReal(igual, QStringLiteral("te1.ret"), BancoUnibancoReal::Unibanco, kContexto);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 2);
    EXPECT_EQ(pagos(), 2);
}

// The nosso número 1234052020 begins with four digits of RGM, 1234, which find the title of RGM
// 01234, followed by parcel 05. The due date 100520 must be read as 2020 to match; under the
// Unibanco rule for the year 20 it would be 2002 and the line would find no title.
TEST_F(RetornoUnibancoReal, RealTakesFourDigitsOfTheRgmAndItsOwnPaymentDate)
{
    titulo(QStringLiteral("01234"), QStringLiteral("P"), QStringLiteral("05"), {2020, 5, 10});
    const QByteArray a = arquivo({cabecalhoReal(),
                                  registro(BancoUnibancoReal::Real, QStringLiteral("1234052020"), QStringLiteral("06"), QStringLiteral("100520"), 2)});
    const auto r = bank::processaRetornoUnibancoReal(a, QStringLiteral("te2.ret"), BancoUnibancoReal::Real, kContexto);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR")).toDate(), QDate(2026, 3, 15));
}

TEST_F(RetornoUnibancoReal, ARejectedHeaderOrAMalformedLineChangesNothing)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    // A payment that would settle the open title above. Many cases put it before or after the
    // faulty part, so a reader that settled what it could would be caught by the count at the end.
    const QString pago = registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"), QStringLiteral("100326"), 2);
    const QString real = registro(BancoUnibancoReal::Real, QStringLiteral("2345032026"), QStringLiteral("06"), QStringLiteral("100326"), 3);
    struct Caso {
        BancoUnibancoReal banco;
        QByteArray conteudo;
        // A piece of the expected error, looked up with contains(), so a case may give just the
        // part that tells it from the others.
        QString mensagem;
    };
    // Cases run from the header to single fields. Where a field is altered with replace(), the
    // index counts from 0 while Arquivo::poe counts from 1: index 108 is the occurrence at column
    // 109, and index 295 the Banco Real payment date at column 296. Index 118 is the third digit
    // of the Banco Real nosso número, and the null character put there must appear in the message
    // as \x00.
    const Caso casos[] = {
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(QStringLiteral("237")), pago}),
         QStringLiteral("Processo Interrompido. O arquivo te1.ret não é um retorno do Unibanco: o header é do banco 237, "
                        "não do Unibanco (409).")},
        {BancoUnibancoReal::Unibanco, arquivo({Arquivo::registro(QLatin1Char('0'), 1), pago}),
         QStringLiteral("não é um retorno do Unibanco: a linha 1 começa por")},
        {BancoUnibancoReal::Real, arquivo({Arquivo::registro(QLatin1Char('1'), 1), pago}),
         QStringLiteral("Processo Interrompido. O arquivo te1.ret não é um retorno do Banco Real: a linha 1 não é um header "
                        "do Banco Real (tipo 0).")},
        {BancoUnibancoReal::Real, arquivo({cabecalhoReal(QStringLiteral("999")), real}),
         QStringLiteral("Processo Interrompido. O arquivo te1.ret não é um retorno do Banco Real: o header é do banco 999, "
                        "não do Banco Real (356).")},
        {BancoUnibancoReal::Real, arquivo({cabecalhoUnibanco(), real}), QStringLiteral("não do Banco Real (356)")},
        {BancoUnibancoReal::Unibanco, arquivo({}), QStringLiteral("O arquivo te1.ret tem só o registro trailer (tipo 9)")},
        {BancoUnibancoReal::Real, arquivo({}), QStringLiteral("tem só o registro trailer")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), pago, real.left(399)}), QStringLiteral("tem 399 caracteres")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), pago,
                                               registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"),
                                                        QStringLiteral("100326"), 3, QStringLiteral("000000008500X"))}),
         QStringLiteral("não é número")},
        {BancoUnibancoReal::Unibanco, (cabecalhoUnibanco() + QStringLiteral("\r\n") + pago).toLatin1(), QStringLiteral("falta o registro trailer")},
        {BancoUnibancoReal::Real, QByteArray(), QStringLiteral("está vazio")},
        // A first line that is a trailer is no header, whatever follows.
        {BancoUnibancoReal::Unibanco, arquivo({Arquivo::registro(QLatin1Char('9'), 1), pago}),
         QStringLiteral("não é um retorno do Unibanco: a linha 1 começa por \"9")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), Arquivo::registro(QLatin1Char('9'), 2), pago}),
         QStringLiteral("O registro trailer (tipo 9) da linha 2 do arquivo te1.ret não é o último")},
        {BancoUnibancoReal::Real, arquivo({cabecalhoReal(), QString(real).replace(0, 1, QLatin1Char('5'))}),
         QStringLiteral("A linha 2 do arquivo te1.ret é um registro do tipo \"5\"")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), cabecalhoUnibanco(), pago}),
         QStringLiteral("A linha 2 do arquivo te1.ret é um registro do tipo \"0\"")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), pago, registro(BancoUnibancoReal::Unibanco, QStringLiteral("12349AB"),
                                                                                   QStringLiteral("06"), QStringLiteral("100326"), 3)}),
         QStringLiteral("A linha 3 do arquivo te1.ret tem o nosso número \"12349AB\", que não é só de algarismos")},
        {BancoUnibancoReal::Real, arquivo({cabecalhoReal(), QString(real).replace(118, 1, QChar(0))}),
         QStringLiteral("tem o nosso número \"23\\x005032026\"")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), QString(pago).replace(108, 2, QStringLiteral("0A"))}),
         QStringLiteral("tem a ocorrência \"0A\"")},
        {BancoUnibancoReal::Unibanco, arquivo({cabecalhoUnibanco(), QString(pago).replace(110, 6, QStringLiteral("311299"))}),
         QStringLiteral("tem a data de pagamento \"311299\" (31/12/2099), depois de 31/12/")},
        {BancoUnibancoReal::Real, arquivo({cabecalhoReal(), QString(real).replace(295, 6, QStringLiteral("310226"))}),
         QStringLiteral("tem a data de pagamento \"310226\", que não é uma data")},
    };
    for (const Caso& c : casos) {
        const auto r = bank::processaRetornoUnibancoReal(c.conteudo, QStringLiteral("te1.ret"), c.banco, kContexto);
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.contains(c.mensagem)) << r.erro.toStdString();
    }
    // One count after the loop is enough: settlements would add up across the cases, so a single
    // one in any of them would show here.
    EXPECT_EQ(pagos(), 0);
}

// Six paid lines must come out as one settled plus five kept, with none lost. An impossible due
// date, 31 February, only makes its line unmatched, whereas an impossible payment date has the
// whole file refused. The second payment of a title within one file is kept too, since it is money
// the title did not absorb.
TEST_F(RetornoUnibancoReal, EveryPaidLineIsSettledOrKeptAsUnmatched)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    titulo(QStringLiteral("12346"), QStringLiteral("P"), QStringLiteral("04"), {2026, 4, 10}, {2026, 4, 9}, QStringLiteral("M"));
    const auto linha = [](const char* nosso, const char* vencimento, int sequencia) {
        return registro(BancoUnibancoReal::Unibanco, QString::fromLatin1(nosso), QStringLiteral("06"),
                        QString::fromLatin1(vencimento), sequencia);
    };
    const auto r = bank::processaRetornoUnibancoReal(arquivo({cabecalhoUnibanco(),
                                                              linha("1234503", "100326", 2),   // settles
                                                              linha("1234503", "100326", 3),   // the same title again
                                                              linha("1234703", "100326", 4),   // no title
                                                              linha("1234803", "310299", 5),   // impossible due date
                                                              linha("1234999", "100326", 6),   // parcel of no type
                                                              linha("1234604", "100426", 7)}),  // settled by hand
                                                     QStringLiteral("te1.ret"), BancoUnibancoReal::Unibanco, kContexto);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.desconhecidos, 5);
    EXPECT_EQ(pagos(), 1);
    QStringList guardados;
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT BXERRNOSSO, BXERRDATPAG, BXERRVALPAG FROM XOVDBXERR ORDER BY BXERRNOSSO")));
    // Each kept row must carry the payment's date and amount, not just its number, because those
    // are what is left of the payment once the file is done.
    while (q.next()) {
        guardados << q.value(0).toString();
        EXPECT_EQ(q.value(1).toDate(), QDate(2026, 3, 15));
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 850.0);
    }
    // In order of nosso número, not of the file. 1234503 appears once: its first line settled the
    // title and only the second was kept. RGMs 12347, 12348 and 12349 have no title in the table.
    EXPECT_EQ(guardados, (QStringList{QStringLiteral("1234503"), QStringLiteral("1234604"), QStringLiteral("1234703"),
                                      QStringLiteral("1234803"), QStringLiteral("1234999")}));
    EXPECT_EQ(r.avisos.size(), 2);  // the second payment and the title settled by hand
}

// The title matches in RGM, parcel and due date, so the zero amount alone keeps it open. The file
// is still accepted and the line is kept as unmatched; an amount that is not a number would have
// refused the file.
TEST_F(RetornoUnibancoReal, APaidLineOfNoAmountSettlesNothingAndIsKeptAsUnmatched)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    const auto r = bank::processaRetornoUnibancoReal(
        arquivo({cabecalhoUnibanco(), registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"),
                                               QStringLiteral("100326"), 2, QStringLiteral("0000000000000"))}),
        QStringLiteral("te1.ret"), BancoUnibancoReal::Unibanco, kContexto);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 0);
    EXPECT_EQ(r.desconhecidos, 1);
    EXPECT_EQ(pagos(), 0);
}

// The payment is kept as unmatched as well as reported, and the title keeps its M. That differs
// from a file read twice, where the title was settled by the very same payment and nothing is
// kept.
TEST_F(RetornoUnibancoReal, ATitleSettledByHandIsKeptAndReported)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10}, {2026, 3, 9}, QStringLiteral("M"));
    const auto r = bank::processaRetornoUnibancoReal(
        arquivo({cabecalhoUnibanco(),
                 registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"), QStringLiteral("100326"), 2)}),
        QStringLiteral("te1.ret"), BancoUnibancoReal::Unibanco, kContexto);
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.baixados, 0);
    EXPECT_EQ(r.desconhecidos, 1);
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0], QStringLiteral("Linha 2 (RGM 12345, parcela 03): o título já estava baixado e não foi alterado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARTIPBAI FROM XOVDCAR")).toString(), QStringLiteral("M"));
}

// Takes one file of each bank through the window: search, pick a row, press SB1, then press the
// button of that bank. After a successful run the first two letters of the name become BK, so
// te0001.ret ends as BK0001.ret.
TEST_F(RetornoUnibancoReal, TheWindowReadsEachFileWithItsButtonAndRenamesItToBK)
{
    titulo(QStringLiteral("12345"), QStringLiteral("P"), QStringLiteral("03"), {2026, 3, 10});
    titulo(QStringLiteral("01234"), QStringLiteral("P"), QStringLiteral("05"), {2020, 5, 10});
    QDir(pasta.caminho()).mkpath(QStringLiteral("ret"));
    pasta.escreve(QStringLiteral("ret/te0001.ret"),
                  arquivo({cabecalhoUnibanco(), registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"),
                                                         QStringLiteral("100326"), 2)}));
    pasta.escreve(QStringLiteral("ret/te0002.ret"),
                  arquivo({cabecalhoReal(), registro(BancoUnibancoReal::Real, QStringLiteral("1234052020"),
                                                                            QStringLiteral("06"), QStringLiteral("100520"), 2)}));
    TFrm_RET_UNIBANCO_BELMOR_Unit janela;
    auto* lb1 = janela.findChild<QListWidget*>(QStringLiteral("LB1"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
    ASSERT_EQ(lb1->count(), 2);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
    EXPECT_EQ(lb1->count(), 4);  // a second search adds to the list
    lb1->setCurrentRow(0);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB1")), Qt::LeftButton);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("ret/BK0001.ret"))));
    EXPECT_EQ(pagos(), 1);

    lb1->setCurrentRow(0);  // te0002.ret
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB1")), Qt::LeftButton);
    // This button reads the Banco Real file, as the settled title below shows; the check holds its
    // tooltip to the present text.
    EXPECT_EQ(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->toolTip(), QStringLiteral("Gera a remessa."));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("ret/BK0002.ret"))));
    EXPECT_EQ(pagos(), 2);
    // Neither run may show a message to the user, the recorder having been in place since before
    // the window was built.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

// ---- Every reader: a nosso número that finds no title, paid twice

TEST_F(RetornoUnibancoReal, EachPaymentOfAnUnmatchedNossoNumeroIsItsOwnRowAndAReReadRecordsNothing)
{
    // A file of the reader with the unmatched nosso número paid once per value.
    struct Leitor {
        const char* nome;
        QString nosso;
        std::function<QByteArray(const QStringList& valores)> arquivo;
        std::function<bank::ResultadoDoArquivo(const QByteArray&)> le;
    };
    // Returns a builder for the CNAB readers, with one detail per amount and the same nosso número
    // in each. The values are captured by copy because the builder is called long after this
    // lambda has returned.
    const auto deCnab = [](const char* leiaute, const QString& nosso) {
        return [leiaute, nosso](const QStringList& valores) {
            Arquivo a{QString::fromLatin1(leiaute)};
            for (const QString& v : valores) {
                DetalheDeTeste d{nosso};
                d.valor = v;
                a.detalhe(d);
            }
            return a.conteudo();
        };
    };
    // Each CNAB reader is run with its own school type, set on a copy because kContexto is
    // constant and shared: 10 for Itaú, 9 for Bradesco and 6 for Banco do Brasil.
    const auto porBanco = [](cnab::BancoDoRetorno banco, int edicao) {
        return [banco, edicao](const QByteArray& conteudo) {
            ContextoDaSessao c = kContexto;
            c.tipoEscola = edicao;
            return bank::processaRetorno(conteudo, QStringLiteral("RET.RET"), banco, c);
        };
    };
    const auto unibancoReal = [](BancoUnibancoReal banco, const QString& nosso) {
        return [banco, nosso](const QStringList& valores) {
            QStringList linhas{banco == BancoUnibancoReal::Real ? cabecalhoReal() : cabecalhoUnibanco()};
            // The header is already in the list, so the size plus one numbers the first payment 2,
            // its place in the file.
            for (const QString& v : valores)
                linhas << registro(banco, nosso, QStringLiteral("06"), QStringLiteral("100326"), int(linhas.size()) + 1, v);
            return arquivo(linhas);
        };
    };
    const auto leUnibancoReal = [](BancoUnibancoReal banco) {
        return [banco](const QByteArray& conteudo) {
            return bank::processaRetornoUnibancoReal(conteudo, QStringLiteral("te1.ret"), banco, kContexto);
        };
    };
    const QString itau = QStringLiteral("99990326"), bradesco = QStringLiteral("99999032026"),
                  bb = QStringLiteral("12345670099"), unibanco = QStringLiteral("1234703"), real = QStringLiteral("2345032026");
    const Leitor leitores[] = {
        {"Itaú", itau, deCnab("341", itau), porBanco(cnab::BancoDoRetorno::Itau, 10)},
        {"Bradesco", bradesco, deCnab("237", bradesco), porBanco(cnab::BancoDoRetorno::Bradesco, 9)},
        {"Banco do Brasil", bb, deCnab("001", bb), porBanco(cnab::BancoDoRetorno::BancoDoBrasil, 6)},
        {"Unibanco", unibanco, unibancoReal(BancoUnibancoReal::Unibanco, unibanco), leUnibancoReal(BancoUnibancoReal::Unibanco)},
        {"Real", real, unibancoReal(BancoUnibancoReal::Real, real), leUnibancoReal(BancoUnibancoReal::Real)},
    };
    for (const Leitor& l : leitores) {
        // Empties the table so that each reader's counts and sums start from zero. No title is
        // inserted in this test, so no nosso número can find one.
        executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        const QByteArray primeiro = l.arquivo({QStringLiteral("0000000085000"), QStringLiteral("0000000012300")});
        auto r = l.le(primeiro);
        ASSERT_TRUE(r.gravado) << l.nome << ": " << r.erro.toStdString();
        EXPECT_EQ(r.desconhecidos, 2) << l.nome;

        // The same file again, even with other line ends: nothing twice, and the user is told.
        QByteArray outrasQuebras = primeiro;
        // Changes the bytes but not the payments. The reader must therefore recognise a repeated
        // payment by its contents, not by comparing the file byte for byte.
        outrasQuebras.replace("\r\n", "\n");
        r = l.le(outrasQuebras);
        ASSERT_TRUE(r.gravado) << l.nome << ": " << r.erro.toStdString();
        EXPECT_EQ(r.desconhecidos, 0) << l.nome;
        EXPECT_TRUE(r.avisos.contains(bank::avisoDeJaRegistrados(2))) << l.nome;

        // A later file paying the same nosso número again, after the clerk handled the first rows.
        bool ok = false;
        // Marks the two rows as handled. They stay in the table, and the new payment that follows
        // must still get a row of its own and not be taken for one of them.
        for (const QSqlRecord& linha : bank::listaDesconhecidos(QStringLiteral("01"), QStringLiteral("2026"), false, &ok)) {
            QString erro;
            EXPECT_TRUE(bank::baixaDesconhecido(linha, &erro)) << l.nome << ": " << erro.toStdString();
        }
        r = l.le(l.arquivo({QStringLiteral("0000000004500")}));
        ASSERT_TRUE(r.gravado) << l.nome << ": " << r.erro.toStdString();
        EXPECT_EQ(r.desconhecidos, 1) << l.nome;

        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRNOSSO = ?"), {l.nosso}), 3) << l.nome;
        // 850.00 and 123.00 from the first file and 45.00 from the later one. A payment recorded
        // twice or merged into another row would change this sum.
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(BXERRVALPAG) FROM XOVDBXERR")).toDouble(), 850.0 + 123.0 + 45.0) << l.nome;
        // The flag picks the list: false gives the rows still to be handled, here the 45.00, and
        // true the two already handled.
        EXPECT_EQ(bank::listaDesconhecidos(QStringLiteral("01"), QStringLiteral("2026"), false, &ok).size(), 1) << l.nome;
        EXPECT_EQ(bank::listaDesconhecidos(QStringLiteral("01"), QStringLiteral("2026"), true, &ok).size(), 2) << l.nome;
    }
}

// A file read a second time settles nothing again: every reader says it
// settled none, names each line whose title that very payment settled
// before, and keeps no line as unmatched.
TEST_F(RetornoUnibancoReal, AFileReadAgainSettlesNothingAgainAndNamesItsLines)
{
    struct Caso {
        const char* nome;
        QString rgm, parcela;
        QDate vencimento;
        // Left empty for Unibanco and Banco Real, whose readers find the title by RGM, parcel,
        // type and due date.
        QString banco, nosso;  // the title's bank and number (the CNAB readers find it by them)
        QByteArray arquivo;
        std::function<bank::ResultadoDoArquivo(const QByteArray&)> le;
        QString linha;  // how the message names the file's line
    };
    const auto porCnab = [](cnab::BancoDoRetorno banco, int edicao) {
        return [banco, edicao](const QByteArray& conteudo) {
            ContextoDaSessao c = kContexto;
            c.tipoEscola = edicao;
            return bank::processaRetorno(conteudo, QStringLiteral("RET.RET"), banco, c);
        };
    };
    const auto unibancoReal = [](BancoUnibancoReal banco) {
        return [banco](const QByteArray& conteudo) {
            return bank::processaRetornoUnibancoReal(conteudo, QStringLiteral("te1.ret"), banco, kContexto);
        };
    };
    const Caso casos[] = {
        {"Itaú", QStringLiteral("02345"), QStringLiteral("03"), {2026, 3, 10}, QStringLiteral("341"), QStringLiteral("23450326"),
         Arquivo(QStringLiteral("341")).detalhe({QStringLiteral("23450326")}).conteudo(), porCnab(cnab::BancoDoRetorno::Itau, 10),
         QStringLiteral("Linha 2 (nosso número 23450326)")},
        {"Bradesco", QStringLiteral("02345"), QStringLiteral("03"), {2026, 3, 10}, QStringLiteral("237"),
         QStringLiteral("02345032026"), Arquivo(QStringLiteral("237")).detalhe({QStringLiteral("02345032026")}).conteudo(),
         porCnab(cnab::BancoDoRetorno::Bradesco, 9), QStringLiteral("Linha 2 (nosso número 02345032026)")},
        {"Banco do Brasil", QStringLiteral("02345"), QStringLiteral("03"), {2026, 3, 10}, QStringLiteral("001"),
         QStringLiteral("12345670001"), Arquivo(QStringLiteral("001")).detalhe({QStringLiteral("12345670001")}).conteudo(),
         porCnab(cnab::BancoDoRetorno::BancoDoBrasil, 6), QStringLiteral("Linha 2 (nosso número 12345670001)")},
        {"Unibanco", QStringLiteral("12345"), QStringLiteral("03"), {2026, 3, 10}, {}, {},
         arquivo({cabecalhoUnibanco(), registro(BancoUnibancoReal::Unibanco, QStringLiteral("1234503"), QStringLiteral("06"),
                                                QStringLiteral("100326"), 2)}),
         unibancoReal(BancoUnibancoReal::Unibanco), QStringLiteral("Linha 2 (RGM 12345, parcela 03)")},
        {"Real", QStringLiteral("01234"), QStringLiteral("05"), {2020, 5, 10}, {}, {},
         arquivo({cabecalhoReal(), registro(BancoUnibancoReal::Real, QStringLiteral("1234052020"), QStringLiteral("06"),
                                            QStringLiteral("100520"), 2)}),
         unibancoReal(BancoUnibancoReal::Real), QStringLiteral("Linha 2 (RGM 01234, parcela 05)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One title per case, so the queries below can read XOVDCAR with no condition and the
        // UPDATE of bank and number can do without a WHERE.
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        titulo(c.rgm, QStringLiteral("P"), c.parcela, c.vencimento);
        if (!c.banco.isEmpty())
            executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = ?, CARNOSSO = ?"), {c.banco, c.nosso});
        auto r = c.le(c.arquivo);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, 1);
        // The first reading must not count its own settlement as an earlier one. Only the second
        // reading, finding the title settled by this same payment, moves the line from baixados to
        // jaBaixados.
        EXPECT_EQ(r.jaBaixados, 0);

        r = c.le(c.arquivo);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, 0);
        EXPECT_EQ(r.jaBaixados, 1);
        EXPECT_EQ(r.desconhecidos, 0);
        // Compares the whole list, so this must be the only warning: one message with the count,
        // then the line. The CNAB readers name the line by its nosso número, the other two by RGM
        // and parcel.
        EXPECT_EQ(r.avisos, QStringList{QStringLiteral("1 pagamento(s) do arquivo já tinha(m) baixado o seu título numa leitura "
                                                       "anterior do mesmo arquivo; nada mudou nesse(s) título(s):\n")
                                        + c.linha});
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR")).toDate(), QDate(2026, 3, 15));
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR")).toDouble(), 850.0);
    }
}

// A file with no line ends after its header (a line far longer than any
// record) is refused by every reader, naming the line and its length, and
// read in a bounded amount of memory.
TEST_F(RetornoUnibancoReal, ALineLongerThanItsLayoutIsRefusedNamingItInBoundedMemory)
{
    // 64 MiB, twice the memory allowed during the reading, so a reader that held the second line
    // whole could not finish.
    constexpr qint64 kTamanho = qint64(64) << 20;
    struct Leitor {
        const char* nome;
        QByteArray cabecalho;
        std::function<bank::ResultadoDoArquivo(QIODevice&)> le;
    };
    const auto porBanco = [](cnab::BancoDoRetorno banco) {
        return [banco](QIODevice& d) { return bank::processaRetorno(d, QStringLiteral("RET.RET"), banco, kContexto); };
    };
    const auto unibancoReal = [](BancoUnibancoReal banco) {
        return [banco](QIODevice& d) { return bank::processaRetornoUnibancoReal(d, QStringLiteral("RET.RET"), banco, kContexto); };
    };
    const Leitor leitores[] = {
        {"Itaú", Arquivo(QStringLiteral("341")).semTrailler(), porBanco(cnab::BancoDoRetorno::Itau)},
        {"Bradesco", Arquivo(QStringLiteral("237")).semTrailler(), porBanco(cnab::BancoDoRetorno::Bradesco)},
        {"Banco do Brasil", Arquivo(QStringLiteral("001")).semTrailler(), porBanco(cnab::BancoDoRetorno::BancoDoBrasil)},
        {"Unibanco", cabecalhoUnibanco().toLatin1() + "\r\n", unibancoReal(BancoUnibancoReal::Unibanco)},
        {"Real", cabecalhoReal().toLatin1() + "\r\n", unibancoReal(BancoUnibancoReal::Real)},
    };
    for (const Leitor& l : leitores) {
        // 400 characters plus CR LF. The length expected in the message is the file size less
        // these 402 bytes, 67108864 - 402 = 67108462, so a header of another size would make that
        // figure wrong.
        ASSERT_EQ(l.cabecalho.size(), 402) << l.nome;
        RetornoSemFimDeLinha arquivo(l.cabecalho, kTamanho);
        bank::ResultadoDoArquivo r;
        bool semMemoria = false;
        {
            // The limit covers the reading alone. The block ends before the checks, so that
            // building their messages and querying the database do not run under it.
            MemoriaApertada apertada(32L << 20);
            ASSERT_TRUE(apertada.ativo());
            try {
                r = l.le(arquivo);
            } catch (const std::bad_alloc&) {
                // Only a flag is set here; the failure is reported after the limit is gone, when
                // there is memory to write it.
                semMemoria = true;
            }
        }
        ASSERT_FALSE(semMemoria) << l.nome << ": the line was held whole";
        EXPECT_FALSE(r.gravado) << l.nome;
        // The length must be exact although the line has no end, so the reader has to go on
        // counting to the end of the file without keeping what it passes over.
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("A linha 2 do arquivo RET.RET tem %1 caracteres; cada registro do "
                                                     "retorno tem 400.").arg(kTamanho - 402)))
            << l.nome << ": " << r.erro.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 0) << l.nome;
    }
}
