/*
 * Checks the reading of bank return files, from the raw lines up to the parsed payments. Sample
 * files and records built with cnab::monta go through cnab::leRetorno, whose result carries the
 * bank named in the header and one entry per payment. Below that, LeitorDeLinhas is driven over
 * in-memory buffers and feeds a ResumoDasLinhas as it goes, so one pass gives both the lines and
 * the SHA-256 that identifies the content. DuasLeituras puts two such summaries side by side to
 * tell whether a second reading saw the same lines as the first. Line ends are a theme throughout:
 * CR LF and LF must give the same payments and the same identity.
 */
#include "cnab/Linhas.h"
#include "cnab/Retorno.h"
#include "cnab/layouts/Retornos.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char* nome)
{
    QFile f(QStringLiteral(MORVALINE_SHARED_FIXTURES "/bank-returns/") + QString::fromLatin1(nome));
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    // A fixture that fails to open is reported here, and the test goes on with empty content.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// Taken by value because replace changes the array in place; the caller keeps its CR LF version.
QByteArray soLf(QByteArray conteudo) { return conteudo.replace("\r\n", "\n"); }

}  // namespace

TEST(RetornoItau, ReadsTheSampleFileWithCrLfAndWithLf)
{
    const QByteArray crlf = fixture("itau-sample.ret");
    // Without this check a fixture saved with LF ends would make both rounds of the loop the same,
    // and CR LF would go untested.
    ASSERT_TRUE(crlf.contains("\r\n"));
    for (const QByteArray& conteudo : {crlf, soLf(crlf)}) {
        const auto r = cnab::leRetorno(conteudo, cnab::BancoDoRetorno::Itau);
        EXPECT_TRUE(r.temHeader);
        EXPECT_EQ(r.bancoDoHeader, QStringLiteral("341"));
        ASSERT_EQ(r.detalhes.size(), 4);
        const auto& d = r.detalhes[0];
        EXPECT_EQ(d.linha, 2);
        EXPECT_EQ(d.nossoNumero, QStringLiteral("00231327"));
        EXPECT_EQ(d.ocorrencia, QStringLiteral("06"));
        EXPECT_EQ(d.dataPagamento, QDate(2013, 6, 20));
        // Paid amounts are whole cents: 20997 is 209,97.
        EXPECT_EQ(d.valorPago, 20997);
        EXPECT_EQ(r.detalhes[1].ocorrencia, QStringLiteral("25"));
        EXPECT_EQ(r.detalhes[2].valorPago, 39209);
        EXPECT_EQ(r.detalhes[3].valorPago, 34067);
        EXPECT_EQ(r.detalhes[3].nossoNumero, QStringLiteral("00237636"));
    }
}

TEST(RetornoBradesco, ReadsTheSampleFileWithCrLfAndWithLf)
{
    const QByteArray crlf = fixture("bradesco-sample.ret");
    for (const QByteArray& conteudo : {crlf, soLf(crlf)}) {
        const auto r = cnab::leRetorno(conteudo, cnab::BancoDoRetorno::Bradesco);
        EXPECT_EQ(r.bancoDoHeader, QStringLiteral("237"));
        ASSERT_EQ(r.detalhes.size(), 6);
        const auto& d = r.detalhes[0];
        // Eleven digits without the check digit, where the other bank's sample gives eight.
        EXPECT_EQ(d.nossoNumero, QStringLiteral("00000000030"));
        EXPECT_EQ(d.ocorrencia, QStringLiteral("02"));
        EXPECT_EQ(d.dataPagamento, QDate(2015, 5, 15));
        EXPECT_EQ(d.valorPago, 145000);
        EXPECT_EQ(d.dataCredito, QDate(2015, 5, 15));
        EXPECT_EQ(r.detalhes[1].nossoNumero, QStringLiteral("51350000004"));  // its digit "P" is column 82
        EXPECT_FALSE(r.detalhes[1].dataCredito.isValid());                    // blank credit date
        EXPECT_EQ(r.detalhes[5].ocorrencia, QStringLiteral("10"));
    }
}

TEST(Retorno, AHeaderOfAnotherBankStopsTheReading)
{
    const auto r = cnab::leRetorno(fixture("bradesco-sample.ret"), cnab::BancoDoRetorno::Itau);
    // The bank found is still reported, so a caller can tell a file of the wrong bank (237 here,
    // 341 asked for) from one that has no payments.
    EXPECT_EQ(r.bancoDoHeader, QStringLiteral("237"));
    EXPECT_TRUE(r.detalhes.isEmpty());
}

TEST(Retorno, ShortBlankAndUnreadableLinesDoNotCrash)
{
    // One zero and 75 blanks put 341 in columns 77 to 79, where the header names its bank, and the
    // line stops there. The empty line must yield no payment. The last line has the 1 of a payment
    // but only 21 columns, so it counts as one whose amount reads as 0 and whose date is invalid.
    const QByteArray conteudo = QByteArray("0") + QByteArray(75, ' ') + "341\n\n" + "1" + QByteArray(20, 'x') + "\n";
    const auto r = cnab::leRetorno(conteudo, cnab::BancoDoRetorno::Itau);
    ASSERT_EQ(r.detalhes.size(), 1);
    EXPECT_EQ(r.detalhes[0].valorPago, 0);
    EXPECT_FALSE(r.detalhes[0].dataPagamento.isValid());
}

TEST(RemessaBancoDoBrasil, TheTitleColumnsOfALineReadBack)
{
    // The pieces add up to fixed columns: 10 in 1-2, filler in 3-181, the eleven digits in
    // 182-192, X in 193, 12345 in 194-198 and blanks up to 250. The filler is not blank, so a
    // title number read from one column too early would pick up an x.
    const QString linha = QStringLiteral("10") + QString(179, QLatin1Char('x')) + QStringLiteral("91234567890") + QStringLiteral("X") +
                          QStringLiteral("12345") + QString(52, QLatin1Char(' '));
    ASSERT_EQ(linha.size(), 250);
    const auto c = cnab::le(cnab::layouts::detalheRemessaBancoDoBrasil250(), linha);
    EXPECT_EQ(c.value(QStringLiteral("registro")), QStringLiteral("10"));
    EXPECT_EQ(c.value(QStringLiteral("nosso número")), QStringLiteral("91234567890"));
    EXPECT_EQ(c.value(QStringLiteral("dígito")), QStringLiteral("X"));
    EXPECT_EQ(c.value(QStringLiteral("RGM")), QStringLiteral("12345"));
}

// The return files written by the layouts (the demo school's) read back
// through the readers: every column the readers take holds what was written.
TEST(RetornoGravado, EachBanksRecordsReadBackThroughTheReader)
{
    using cnab::BancoDoRetorno;
    struct Caso {
        BancoDoRetorno banco;
        const char* codigo;
        const cnab::Layout& detalhe;
        const char* nossoNumero;
    };
    const Caso casos[] = {
        {BancoDoRetorno::Itau, "341", cnab::layouts::detalheRetornoGravadoItau400(), "00007126"},
        {BancoDoRetorno::Bradesco, "237", cnab::layouts::detalheRetornoGravadoBradesco400(), "00010122026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The three tables are checked before use, so a gap or overlap in a layout is reported by
        // name and not as a puzzling difference in what was read back.
        for (const cnab::Layout* l : {&cnab::layouts::headerRetornoGravado400(), &c.detalhe,
                                      &cnab::layouts::traillerRetornoGravado400()})
            EXPECT_EQ(cnab::verificaLayout(*l), QString()) << l->nome;
        QString erro;
        // The three records share one erro, which is asserted empty after each, so a message
        // always belongs to the record just built. The sequence values 1, 2 and 3 follow the order
        // in which the records are joined below.
        const QString header = cnab::monta(cnab::layouts::headerRetornoGravado400(),
                                           {{QStringLiteral("código da empresa"), QStringLiteral("0057123457")},
                                            {QStringLiteral("nome da empresa"), QStringLiteral("COLÉGIO")},
                                            {QStringLiteral("banco"), QString::fromLatin1(c.codigo)},
                                            {QStringLiteral("nome do banco"), QStringLiteral("BANCO")},
                                            {QStringLiteral("data de gravação"), QDate(2026, 12, 12)},
                                            {QStringLiteral("sequência"), 1}},
                                           &erro);
        ASSERT_EQ(erro, QString());
        // One set of values serves both banks; only the title number and the layout change.
        // Agency, account and portfolio are given without leading zeros, so the zeros seen after
        // reading come from the columns they were written in.
        const QString detalhe = cnab::monta(c.detalhe,
                                            {{QStringLiteral("CNPJ da empresa"), QStringLiteral("12345678000190")},
                                             {QStringLiteral("nosso número"), QString::fromLatin1(c.nossoNumero)},
                                             {QStringLiteral("carteira"), QStringLiteral("9")},
                                             {QStringLiteral("agência"), QStringLiteral("57")},
                                             {QStringLiteral("conta"), QStringLiteral("12345")},
                                             {QStringLiteral("ocorrência"), QStringLiteral("06")},
                                             {QStringLiteral("data de pagamento"), QDate(2026, 12, 11)},
                                             {QStringLiteral("número do documento"), QStringLiteral("0000712")},
                                             {QStringLiteral("vencimento"), QDate(2026, 12, 5)},
                                             {QStringLiteral("valor do título"), qint64(72000)},
                                             {QStringLiteral("valor pago"), qint64(72000)},
                                             {QStringLiteral("multa"), qint64(150)},
                                             {QStringLiteral("data de crédito"), QDate(2026, 12, 14)},
                                             {QStringLiteral("sequência"), 2}},
                                            &erro);
        ASSERT_EQ(erro, QString());
        const QString trailler = cnab::monta(cnab::layouts::traillerRetornoGravado400(),
                                             {{QStringLiteral("banco"), QString::fromLatin1(c.codigo)},
                                              {QStringLiteral("quantidade de títulos"), qint64(1)},
                                              {QStringLiteral("valor total"), qint64(72000)},
                                              {QStringLiteral("sequência"), 3}},
                                             &erro);
        ASSERT_EQ(erro, QString());
        // The empty last element makes join end the trailer with CR LF as well. toLatin1 gives one
        // byte per character, so an accented letter in a name cannot shift the columns after it.
        const auto r = cnab::leRetorno(QStringList{header, detalhe, trailler, QString()}.join(QStringLiteral("\r\n")).toLatin1(), c.banco);
        EXPECT_TRUE(r.comecaPeloHeader);
        EXPECT_TRUE(r.terminaNoTrailler);
        // Lines count from 1, so 0 is free to mean that no line had the wrong length.
        EXPECT_EQ(r.linhaForaDoTamanho, 0);
        EXPECT_EQ(r.bancoDoHeader, QString::fromLatin1(c.codigo));
        ASSERT_EQ(r.detalhes.size(), 1);
        const auto& d = r.detalhes[0];
        EXPECT_EQ(d.nossoNumero, QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(d.ocorrencia, QStringLiteral("06"));
        EXPECT_EQ(d.dataPagamento, QDate(2026, 12, 11));
        EXPECT_EQ(d.valorPago, 72000);
        EXPECT_EQ(d.multa, 150);
        EXPECT_EQ(d.dataCredito, QDate(2026, 12, 14));
        // The agreement the slip was registered under, as each bank writes it.
        const bool bradesco = c.banco == BancoDoRetorno::Bradesco;
        // Agency 57 comes back in five digits for Bradesco and four for Itau, and account 12345 in
        // seven and five. The portfolio 9 returns as 009 from Bradesco and stays empty for Itau.
        EXPECT_EQ(d.agencia, bradesco ? QStringLiteral("00057") : QStringLiteral("0057"));
        EXPECT_EQ(d.conta, bradesco ? QStringLiteral("0012345") : QStringLiteral("12345"));
        EXPECT_EQ(d.carteira, bradesco ? QStringLiteral("009") : QString());
    }
}

// A file of many lines read a piece at a time: the lines that fall across
// the pieces come whole, numbered, with their lengths, and the identity is
// the whole content's (LF or CR LF ends, a CR inside a line, empty lines,
// a last line without its end).
TEST(LeitorDeLinhas, LinesAcrossThePiecesReadComeWholeAndInOrder)
{
    QByteArray conteudo;
    QStringList esperadas;
    quint32 estado = 7;
    auto sorteia = [&](quint32 ate) {
        // A fixed starting state makes each run draw the same lines, so a failure can be repeated.
        // The shift drops the low bits, which cycle too quickly in this kind of generator to
        // choose between two line ends.
        estado = estado * 1103515245u + 12345u;
        return (estado >> 8) % ate;
    };
    while (conteudo.size() < 300000) {
        // Lengths run from 0 to 419, so empty lines turn up among the others.
        QByteArray linha(int(sorteia(420)), 'a');
        for (char& c : linha)
            c = char('A' + sorteia(26));
        // The position drawn runs from 0 to the size less 2. A CR in the last place followed by LF
        // would be read as a CR LF end and the expected text would be one character too long.
        if (linha.size() > 1 && sorteia(10) == 0)  // never its last character: that would be its end
            linha[int(sorteia(quint32(linha.size() - 1)))] = '\r';
        esperadas << QString::fromLatin1(linha);
        conteudo += linha + (sorteia(2) ? "\r\n" : "\n");
    }
    conteudo += "ULTIMA";
    esperadas << QStringLiteral("ULTIMA");
    // QBuffer works on the array itself, so conteudo must outlive the reading and stay unchanged
    // until it ends.
    QBuffer dispositivo(&conteudo);
    dispositivo.open(QIODevice::ReadOnly);
    cnab::ResumoDasLinhas identidade(true);
    cnab::LeitorDeLinhas linhas(dispositivo, &identidade);
    QString linha;
    int lidas = 0;
    while (linhas.proxima(linha)) {
        ASSERT_LT(lidas, esperadas.size());
        ASSERT_EQ(linha, esperadas[lidas]) << "linha " << lidas + 1;
        ASSERT_EQ(linhas.tamanho(), esperadas[lidas].size());
        // lidas is the index of the expected line until here, and the increment turns it into the
        // line number, counted from 1. It has to come after the checks that use it as an index.
        ASSERT_EQ(linhas.numero(), ++lidas);
    }
    EXPECT_EQ(lidas, esperadas.size());
    // proxima has just returned false, and the empty error text tells the end of the content from
    // a reading that broke off.
    EXPECT_TRUE(linhas.erro().isEmpty());
    QByteArray comoLido = conteudo;
    // Only CR LF pairs are reduced for the hash: a CR inside a line stays in, and the last line
    // gets no end it did not have.
    comoLido.replace("\r\n", "\n");
    EXPECT_EQ(identidade.identidade(), QCryptographicHash::hash(comoLido, QCryptographicHash::Sha256));
}

// A line longer than any record, with CR LF or LF or a CR the file ends
// on, comes cut, with its length, and the file's identity is the one of the
// whole content, whatever the length (a CR LF may fall across the pieces it
// is read in).
TEST(LeitorDeLinhas, ALongLineComesCutWithItsLengthAndTheFileKeepsItsIdentity)
{
    // Neighbouring lengths move the end of the line one byte at a time. After the 7 bytes of the
    // first line with its CR LF, a length of 65536 puts the CR at offset 65543 and 65537 puts it
    // at 65544.
    for (const qint64 tamanho : {cnab::kMaiorLinha + 1, cnab::kMaiorLinha + 2, cnab::kMaiorLinha + 3, cnab::kMaiorLinha + 4,
                                  qint64(65536), qint64(65537), qint64(66558), qint64(66559), qint64(66560), qint64(66561),
                                  qint64(66562), qint64(131094), qint64(131095), qint64(131096), qint64(200000)}) {
        const QByteArray longa(int(tamanho), 'x');
        // The third form ends the file on a lone CR. It is left out of the line's length like any
        // line end, yet it stays in the content that is hashed, since no LF follows it to make a
        // pair.
        for (const QByteArray& conteudo : {"curta\r\n" + longa + "\r\nfim", "curta\n" + longa + "\nfim", "curta\n" + longa + "\r"}) {
            // QBuffer takes a pointer to an array it may write to, and the loop variable is const.
            QByteArray copia = conteudo;
            QBuffer dispositivo(&copia);
            dispositivo.open(QIODevice::ReadOnly);
            cnab::ResumoDasLinhas identidade(true);
            cnab::LeitorDeLinhas linhas(dispositivo, &identidade);
            QString linha;
            ASSERT_TRUE(linhas.proxima(linha));
            EXPECT_EQ(linha, QStringLiteral("curta"));
            ASSERT_TRUE(linhas.proxima(linha));
            EXPECT_EQ(linhas.numero(), 2);
            // The length reported is that of the whole line, while the text stops at kMaiorLinha,
            // so a caller can see that a line was cut by comparing the two.
            EXPECT_EQ(linhas.tamanho(), tamanho) << conteudo.right(4).toHex().constData();
            EXPECT_EQ(linha, QString::fromLatin1(longa.left(int(cnab::kMaiorLinha)))) << tamanho << " " << linha.size() << " " << conteudo.right(4).toHex().constData();
            if (conteudo.endsWith("fim")) {
                ASSERT_TRUE(linhas.proxima(linha));
                EXPECT_EQ(linha, QStringLiteral("fim"));
            }
            // Reading on until proxima returns false brings the whole content into the summary
            // before its identity is asked for.
            EXPECT_FALSE(linhas.proxima(linha));
            QByteArray comoLido = conteudo;
            comoLido.replace("\r\n", "\n");
            EXPECT_EQ(identidade.identidade(), QCryptographicHash::hash(comoLido, QCryptographicHash::Sha256))
                << tamanho << " " << conteudo.right(4).toHex().constData();
        }
    }
}

// A file read twice is applied only when the second reading read the lines
// the first did: a byte changed in place, a line added or taken out, or the
// lines split otherwise, is a changed file; the same lines ended by CR LF or
// LF are the same file. The check names the file by the SHA-256 of its lines.
TEST(DuasLeituras, TheSecondReadingIsComparedByTheLinesItRead)
{
    const QByteArray arquivo = "0HEADER\r\n1PAGAMENTO 0001\r\n1PAGAMENTO 0002\r\n9TRAILER\r\n";
    struct Caso {
        const char* nome;
        QByteArray segunda;
        bool mesmo;
    };
    // Each copy of arquivo is there because replace works in place. The last two rows keep the
    // other characters in order and only take out or add a line end, so they pass only if the
    // summary takes in where lines break and not just their text.
    const QList<Caso> casos{
        {"the same bytes", arquivo, true},
        {"LF for CR LF", QByteArray(arquivo).replace("\r\n", "\n"), true},
        {"a digit changed in place", QByteArray(arquivo).replace("0002", "0003"), false},
        {"a line added", arquivo + "1PAGAMENTO 0004\r\n", false},
        {"a line taken out", QByteArray(arquivo).replace("1PAGAMENTO 0002\r\n", ""), false},
        {"two lines made one", QByteArray(arquivo).replace("0001\r\n1PAG", "00011PAG"), false},
        {"a line cut in two", QByteArray(arquivo).replace("PAGAMENTO 0001", "PAGAMENTO\r\n 0001"), false},
    };
    // The text of the lines is thrown away: calling proxima to the end is what fills the summary,
    // and that is all that remains once the buffer and the reader are gone.
    const auto le = [](const QByteArray& conteudo, cnab::ResumoDasLinhas* resumo) {
        QByteArray copia = conteudo;
        QBuffer dispositivo(&copia);
        dispositivo.open(QIODevice::ReadOnly);
        cnab::LeitorDeLinhas linhas(dispositivo, resumo);
        QString linha;
        while (linhas.proxima(linha)) {
        }
    };
    for (const Caso& c : casos) {
        cnab::DuasLeituras leituras;
        // The first reading goes to conferencia and the second to aplicacao. The original is read
        // first in each case, with a new DuasLeituras so that nothing carries over.
        le(arquivo, leituras.conferencia());
        le(c.segunda, leituras.aplicacao());
        EXPECT_EQ(leituras.mesmoConteudo(), c.mesmo) << c.nome;
        // The identity stays that of the first reading, in hexadecimal and with LF ends, even in
        // the rows where the second reading differs.
        EXPECT_EQ(leituras.identidade(),
                  QString::fromLatin1(QCryptographicHash::hash(QByteArray(arquivo).replace("\r\n", "\n"),
                                                               QCryptographicHash::Sha256).toHex()))
            << c.nome;
    }
}
