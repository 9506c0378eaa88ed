/*
 * Checks the printed list of automatic settlements, from the parsing of one payment record to
 * finished pages and the window that opens the report. The fixture gives each test a small
 * database and a return file on disk. The printing tests hand file names to
 * imprimeBaixasAutomaticas, which fills a matricial::Trabalho, and then compare its lines by page
 * and line number, so they pin the layout as well as the values. One test first runs its files
 * through the Itaú reader, because the list has to agree with what that reader did.
 */
#include "../../bank/ArquivoDeRetornoDeTeste.h"
#include "app/FormRegistry.h"
#include "bank/BaixaPorRetorno.h"
#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/BaixasAutomaticas.h"
#include "reports/finance/Registro.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/MemoriaApertada.h"
#include "support/TextosLargos.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// A processed return with a payment of student 00010's fee 02 of 2002 and one
// whose nosso número matches no title.
class BaixasAutomaticas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared state behind sessao(), so it goes back to its defaults here;
        // otherwise values set by an earlier test would leak into this one.
        sessao() = Sessao{};
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00010', 'ANA SOUZA')"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                               "VALUES ('01', '2002', '00010', '1S', 'A')"));
        // The fee is worth 400,00 and the first record pays 405,00 with a fine of 5,00. The
        // amounts differ on purpose of the check: two swapped columns on the printed line cannot
        // go unnoticed.
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR) VALUES ('01', '2002', '00010', 'P', '02', '2002-02-10', 400)"));
        // There is no explicit close: the destructor of f flushes the records when SetUp returns,
        // before the test body reads the file.
        QFile f(pasta.arquivo(QStringLiteral("BKP0001.RET")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first character tells the kind of line in these files: 0 opens the file, 1 is a
        // payment and 9 closes it.
        f.write("02RETORNO01COBRANCA\r\n");
        f.write(registro("00010022", "0000000040500", "0000000000500").toLatin1() + "\r\n");
        f.write(registro("99999011", "0000000010000", "0000000000000").toLatin1() + "\r\n");
        f.write("9201341\r\n");
    }
    // Builds one 400-column payment line, blank outside the fields set here. Positions count from
    // 0, the payment date is ddmmyy, and amounts are 13 digits in cents, so 0000000040500 is
    // 405,00 and the fixed fee of 250 is 2,50. An argument should fill its field exactly, because
    // replace() puts in the text at its own length and a shorter one pulls everything after it to
    // the left.
    static QString registro(const char* nosso, const char* pago, const char* multa)
    {
        QString l(400, QLatin1Char(' '));
        l.replace(0, 1, QStringLiteral("1"));
        l.replace(85, 8, QString::fromLatin1(nosso));
        l.replace(108, 2, QStringLiteral("06"));
        l.replace(110, 6, QStringLiteral("150302"));
        l.replace(175, 13, QStringLiteral("0000000000250"));
        l.replace(253, 13, QString::fromLatin1(pago));
        l.replace(266, 13, QString::fromLatin1(multa));
        return l;
    }
    GravadorDeMensagens mensagens;
};

// The flag chooses how the eight digits are split. With false, 00010022 is student 00010, fee 02
// and year digit 2. With true, 00100212 is 0010, 02 and 12: the student number is padded to 00010
// and the year becomes 2012.
TEST_F(BaixasAutomaticas, RecordFieldsByEdition)
{
    const auto r = financeiro::leRegistroDeBaixa(registro("00010022", "0000000040500", "0000000000500"), false);
    EXPECT_EQ(r.rgm, QStringLiteral("00010"));
    EXPECT_EQ(r.parcela, QStringLiteral("02"));
    EXPECT_EQ(r.ano, QStringLiteral("2002"));
    EXPECT_EQ(r.data, QStringLiteral("15/03/2002"));
    EXPECT_DOUBLE_EQ(r.pago.reais(), 405);
    EXPECT_DOUBLE_EQ(r.multa.reais(), 5);
    EXPECT_DOUBLE_EQ(r.tarifa.reais(), 2.5);
    // The one-character fine shortens the line to 388 columns, but it is the last field written,
    // so the others keep their places. The field then reads as an x followed by blanks.
    const auto q = financeiro::leRegistroDeBaixa(registro("00100212", "0000000040500", "x"), true);
    EXPECT_EQ(q.rgm, QStringLiteral("00010"));
    EXPECT_EQ(q.parcela, QStringLiteral("02"));
    EXPECT_EQ(q.ano, QStringLiteral("2012"));
    EXPECT_DOUBLE_EQ(q.multa.reais(), 0);  // not a number

    // Outside edition 10 the one year digit is read as the Itaú reader reads
    // it: the year ending in it around the payment date.
    const struct {
        const char* nosso;
        const char* pagamento;
        const char* ano;
    } anos[] = {{"00010022", "150302", "2002"}, {"00010024", "150312", "2014"}, {"00010029", "100120", "2019"},
                {"00010023", "100125", "2023"}};
    // The decade cannot simply be copied from the payment: digit 9 paid in January 2020 must give
    // 2019, not 2029. The year may also lie ahead, as digit 4 paid in 2012 gives 2014, two years
    // away, rather than 2004, eight years away.
    for (const auto& a : anos) {
        // Names the number being tried, since a failure inside the loop would not tell which case
        // it belongs to.
        SCOPED_TRACE(a.nosso);
        QString linha = registro(a.nosso, "0000000040500", "0000000000500");
        linha.replace(110, 6, QString::fromLatin1(a.pagamento));
        EXPECT_EQ(financeiro::leRegistroDeBaixa(linha, false).ano, QString::fromLatin1(a.ano));
    }
}

// The list starts where the Itaú reader leaves its processed files: the
// PASTA_RETORNO_ITAU folder.
TEST_F(BaixasAutomaticas, StartsInTheFolderOfTheItauReader)
{
    registraJanelasReportsFinance();
    // The variable has to be set before the window is created, because creation is when the folder
    // is picked up. It is removed right after, ahead of the first ASSERT, so that a failing test
    // cannot leave it behind for the others.
    qputenv("MORVALINE_PASTA_RETORNO_ITAU", pasta.arquivo(QStringLiteral("itau")).toLocal8Bit());
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TrelBxAutomatica"), nullptr));
    qunsetenv("MORVALINE_PASTA_RETORNO_ITAU");
    ASSERT_TRUE(janela);
    // The box may show the path with the separators of the platform, so they are turned into
    // forward slashes before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(filho<QLineEdit>(janela.get(), "ed_PATH_ORIGEM")->text()),
              pasta.arquivo(QStringLiteral("itau")) + QStringLiteral("/BKP*.RET"));
}

TEST_F(BaixasAutomaticas, FileLinesMatchedAndTotals)
{
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    const QString arquivo = pasta.arquivo(QStringLiteral("BKP0001.RET"));
    // The result is an optional failure, so false means success. The empty name and the file that
    // does not exist must not turn the whole list into a failure. No reader has run on BKP0001.RET
    // in this test, yet its first record is expected as OK because it matches the fee inserted in
    // SetUp.
    ASSERT_FALSE(financeiro::imprimeBaixasAutomaticas(
        t, {arquivo, QString(), pasta.arquivo(QStringLiteral("SUMIU.RET"))},
        {QStringLiteral("2002"), QStringLiteral("ESCOLA TESTE"), QStringLiteral("01"), QDate(2002, 4, 1), false}));
    EXPECT_EQ(t.linha(1, 2), QStringLiteral(" ANO LETIVO: 2002      ESCOLA TESTE                                  PAG.: 1"));
    EXPECT_EQ(t.linha(1, 3), QStringLiteral(" RELACAO DE BAIXAS AUTOMATICAS                   DATA DE EMISSAO: 01/04/2002"));
    EXPECT_EQ(t.linha(1, 6), QStringLiteral(" Arquivo: ") + arquivo);
    // A matched record shows student, class and fee, then the amount paid, the title's value, the
    // fine and the bank fee. An unmatched one shows the raw number instead, with 0,00 as the
    // title's value.
    const QStringList esperado{
        " 00010 ANA SOUZA                                     1S/A    02/2002         405,00          400,00     5,00     2,50"
        "  15/03/2002   OK",
        "       99999011                                                              100,00"
        "            0,00     0,00     2,50  15/03/2002   NAO"};
    EXPECT_EQ(t.linha(1, 10), esperado[0]);
    EXPECT_EQ(t.linha(1, 11), esperado[1]);
    EXPECT_TRUE(t.linha(1, 13).startsWith(QStringLiteral(" TOTAIS: ")));
    EXPECT_EQ(t.linha(1, 15), QStringLiteral(" TOTAL DOS TITULOS BAIXADOS: 1"));
    EXPECT_EQ(t.linha(1, 16), QStringLiteral(" TOTAL DOS TITULOS NAO BAIXADOS: 1"));
    EXPECT_EQ(t.linha(1, 17), QStringLiteral(" TOTAL GERAL: 2"));
}

// A return file deep in its folders and a school name of 60: the path runs
// on over the next lines, the column heads follow it, and nothing passes the
// page or covers the page number.
TEST_F(BaixasAutomaticas, CaminhoLongoEEscolaLargaImprimemInteiros)
{
    QString pastaFunda = QStringLiteral("retornos");
    // Each folder adds 36 characters, so the six of them alone make 216, whatever the length of
    // the test folder's own path.
    for (int i = 0; i < 6; ++i)
        pastaFunda += QStringLiteral("/BANCO ITAÚ AGÊNCIA %1 CONTA CORRENTE").arg(i);
    // QFile::copy does not create folders, so the whole chain must exist first.
    ASSERT_TRUE(QDir().mkpath(pasta.arquivo(pastaFunda)));
    const QString arquivo = pasta.arquivo(pastaFunda + QStringLiteral("/BKP0001.RET"));
    ASSERT_GT(arquivo.size(), 200);
    ASSERT_TRUE(QFile::copy(pasta.arquivo(QStringLiteral("BKP0001.RET")), arquivo));
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    ASSERT_FALSE(financeiro::imprimeBaixasAutomaticas(
        t, {arquivo}, {QStringLiteral("2002"), escola, QStringLiteral("01"), QDate(2002, 4, 1), false}));
    EXPECT_EQ(largos::faltas(t, {escola + QStringLiteral(" PAG.: 1")}), QStringList());
    QString impresso;
    int linha = 6;
    for (; !t.linha(1, linha).isEmpty(); ++linha)
        impresso += t.linha(1, linha);
    // The lines hold the path in order (breaks fall at its blanks or cut it).
    EXPECT_EQ(impresso.remove(QLatin1Char(' ')),
              matricial::transliteraParaImpressora(QStringLiteral("Arquivo: ") + arquivo).remove(QLatin1Char(' ')));
    EXPECT_TRUE(t.linha(1, linha + 1).startsWith(QStringLiteral(" RGM   NOME ALUNO"))) << t.linha(1, linha + 1).toStdString();
}

TEST_F(BaixasAutomaticas, WindowRefusesAnEmptyChoice)
{
    registraJanelasReportsFinance();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TrelBxAutomatica"), nullptr));
    ASSERT_TRUE(janela);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "sbEXECUTAR"), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("nada selecionando."));
}

// A first file of 47 records ends its totals on line 62: the second file's
// heading starts page 2 instead of falling on lines 65 to 68.
TEST_F(BaixasAutomaticas, HeadingOfTheNextFileThatWouldNotFitStartsANewPage)
{
    QFile f(pasta.arquivo(QStringLiteral("BKP0002.RET")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("02RETORNO01COBRANCA\r\n");
    for (int i = 0; i < 47; ++i)
        f.write(registro("99999011", "0000000010000", "0000000000000").toLatin1() + "\r\n");
    f.write("9201341\r\n");
    f.close();
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    const QString primeiro = pasta.arquivo(QStringLiteral("BKP0002.RET"));
    const QString segundo = pasta.arquivo(QStringLiteral("BKP0001.RET"));
    ASSERT_FALSE(financeiro::imprimeBaixasAutomaticas(
        t, {primeiro, segundo},
        {QStringLiteral("2002"), QStringLiteral("ESCOLA TESTE"), QStringLiteral("01"), QDate(2002, 4, 1), false}));
    // Nothing may be printed outside the page; the descriptions are shown on failure to tell what
    // overflowed.
    EXPECT_TRUE(t.transbordos().isEmpty()) << t.descricaoDosTransbordos().join('\n').toStdString();
    ASSERT_EQ(t.paginas(), 2);
    const QString tracos = QStringLiteral(" ") + QString(134, QLatin1Char('-'));
    // All 47 records are identical, so the last printed line must equal the first.
    EXPECT_EQ(t.linha(1, 56), t.linha(1, 10));  // the 47th record
    EXPECT_EQ(t.linha(1, 57), tracos);
    EXPECT_TRUE(t.linha(1, 58).startsWith(QStringLiteral(" TOTAIS: ")));
    EXPECT_EQ(t.linha(1, 60), QStringLiteral(" TOTAL DOS TITULOS BAIXADOS: 0"));
    EXPECT_EQ(t.linha(1, 62), QStringLiteral(" TOTAL GERAL: 47"));
    EXPECT_TRUE(t.linhasDaPagina(1).mid(62).join(QString()).isEmpty());
    EXPECT_EQ(t.linha(2, 2), QStringLiteral(" ANO LETIVO: 2002      ESCOLA TESTE                                  PAG.: 2"));
    EXPECT_EQ(t.linha(2, 6), QStringLiteral(" Arquivo: ") + segundo);
    EXPECT_TRUE(t.linha(2, 8).startsWith(QStringLiteral(" RGM   NOME ALUNO")));
    EXPECT_EQ(t.linha(2, 9), tracos);
    EXPECT_TRUE(t.linha(2, 10).startsWith(QStringLiteral(" 00010 ANA SOUZA")));
    // The counts restart with each file: 2 here, not 49.
    EXPECT_EQ(t.linha(2, 17), QStringLiteral(" TOTAL GERAL: 2"));
}

// A processed file with a line far longer than any record (a damaged or
// wrong file) is read a line at a time: its records are listed, and the
// long line is not held whole.
TEST_F(BaixasAutomaticas, ALongLineIsReadInBoundedMemory)
{
    // The line is 40 MiB and the limit set below is 32 MiB, so code that held the line whole could
    // not finish.
    constexpr qint64 kLonga = qint64(40) << 20;
    QFile f(pasta.arquivo(QStringLiteral("BKP0002.RET")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("02RETORNO01COBRANCA\r\n");
    f.write(registro("00010022", "0000000040500", "0000000000500").toLatin1() + "\r\n");
    // The line is made of 8s, so it does not start with the 1 of a payment record. It is written
    // in pieces of 1 MiB, before the limit applies.
    const QByteArray pedaco(1 << 20, '8');
    for (qint64 escrito = 0; escrito < kLonga; escrito += pedaco.size())
        f.write(pedaco);
    f.write("\r\n9201341\r\n");
    f.close();
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    std::optional<db::Falhou> falha;
    bool semMemoria = false;
    {
        // The limit lasts for this block only. The outcome is kept in variables outside it, so
        // that the checks and their messages run with normal memory again.
        MemoriaApertada apertada(32L << 20);
        // If the limit did not take effect, the test would pass without proving anything.
        ASSERT_TRUE(apertada.ativo());
        try {
            falha = financeiro::imprimeBaixasAutomaticas(
                t, {f.fileName()}, {QStringLiteral("2002"), QStringLiteral("ESCOLA TESTE"), QStringLiteral("01"), QDate(2002, 4, 1), false});
        } catch (const std::bad_alloc&) {
            semMemoria = true;
        }
    }
    ASSERT_FALSE(semMemoria) << "the long line was held whole";
    ASSERT_FALSE(falha);
    EXPECT_TRUE(t.linha(1, 10).startsWith(QStringLiteral(" 00010 ANA SOUZA"))) << t.linha(1, 10).toStdString();
    // The long line is no payment record: it is read past, not listed.
    EXPECT_EQ(t.linha(1, 16), QStringLiteral(" TOTAL GERAL: 1"));
}

// What the list says of a line is what the Itaú reader did with it. The
// fee is paid on 15/03 (the reader settles it), then a second slip of it on
// 16/03: the reader settles nothing and keeps the payment as unmatched, and
// the list of that file says so, though a title holds the number.
TEST_F(BaixasAutomaticas, APaymentTheReaderKeptAsUnmatchedIsNotListedAsSettled)
{
    ContextoDaSessao contexto;
    contexto.ano = QStringLiteral("2002");
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.tipoEscola = 3;
    // Writes a file with a single payment of the same fee and runs it through the reader. It uses
    // EXPECT rather than ASSERT because a fatal assertion returns void, which a lambda with a
    // result cannot do.
    const auto processado = [&](const QString& nome, const QString& pagamento) {
        DetalheDeTeste d;
        d.nossoNumero = QStringLiteral("00010022");
        d.pagamento = pagamento;
        d.credito = pagamento;
        d.valor = QStringLiteral("0000000040500");
        d.multa = QStringLiteral("0000000000500");
        QFile f(pasta.arquivo(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe(d).conteudo());
        f.close();
        return bank::processaArquivoDeRetorno(f.fileName(), cnab::BancoDoRetorno::Itau, contexto);
    };
    const bank::ResultadoDoArquivo primeiro = processado(QStringLiteral("MEN1.RET"), QStringLiteral("150302"));
    ASSERT_TRUE(primeiro.gravado) << primeiro.erro.toStdString();
    ASSERT_EQ(primeiro.baixados, 1);
    // The order matters: this payment finds nothing to settle only because the first file has
    // already settled the fee.
    const bank::ResultadoDoArquivo segundo = processado(QStringLiteral("MEN2.RET"), QStringLiteral("160302"));
    ASSERT_TRUE(segundo.gravado) << segundo.erro.toStdString();
    ASSERT_EQ(segundo.baixados, 0);
    ASSERT_EQ(segundo.desconhecidos, 1);

    const auto lista = [&](const QString& nome) {
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        EXPECT_FALSE(financeiro::imprimeBaixasAutomaticas(
            t, {pasta.arquivo(nome)},
            {QStringLiteral("2002"), QStringLiteral("ESCOLA TESTE"), QStringLiteral("01"), QDate(2002, 4, 1), false}));
        return QStringList{t.linha(1, 10), t.linha(1, 14), t.linha(1, 15)};
    };
    // Both files are listed after both were processed and carry the same number, so the number
    // alone cannot explain the different answers.
    const QStringList doPrimeiro = lista(QStringLiteral("MEN1.RET"));
    EXPECT_TRUE(doPrimeiro[0].endsWith(QStringLiteral("15/03/2002   OK"))) << doPrimeiro[0].toStdString();
    EXPECT_EQ(doPrimeiro[1], QStringLiteral(" TOTAL DOS TITULOS BAIXADOS: 1"));
    const QStringList doSegundo = lista(QStringLiteral("MEN2.RET"));
    EXPECT_TRUE(doSegundo[0].endsWith(QStringLiteral("16/03/2002   NAO"))) << doSegundo[0].toStdString();
    EXPECT_EQ(doSegundo[1], QStringLiteral(" TOTAL DOS TITULOS BAIXADOS: 0"));
    EXPECT_EQ(doSegundo[2], QStringLiteral(" TOTAL DOS TITULOS NAO BAIXADOS: 1"));
}

// Blank and short lines between the records are no payment records: the
// list neither looks them up nor prints them.
TEST_F(BaixasAutomaticas, BlankAndShortLinesAreNotRecords)
{
    QFile f(pasta.arquivo(QStringLiteral("BKP0003.RET")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lone 1 has the right first character for a payment, so a check of that character alone
    // would let it through.
    f.write("02RETORNO01COBRANCA\r\n\r\n   \r\n1\r\n");
    f.write(registro("00010022", "0000000040500", "0000000000500").toLatin1() + "\r\n\r\n");
    f.write("9201341\r\n");
    f.close();
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    ASSERT_FALSE(financeiro::imprimeBaixasAutomaticas(
        t, {f.fileName()}, {QStringLiteral("2002"), QStringLiteral("ESCOLA TESTE"), QStringLiteral("01"), QDate(2002, 4, 1), false}));
    EXPECT_TRUE(t.linha(1, 10).startsWith(QStringLiteral(" 00010 ANA SOUZA"))) << t.linha(1, 10).toStdString();
    // The rule directly under the single record shows that the skipped lines left no empty rows
    // either.
    EXPECT_TRUE(t.linha(1, 11).startsWith(QStringLiteral(" ----"))) << t.linha(1, 11).toStdString();
    EXPECT_EQ(t.linha(1, 16), QStringLiteral(" TOTAL GERAL: 1"));
}
