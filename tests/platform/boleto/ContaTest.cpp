/*
 * Exercises a bank account from end to end: it numbers documents, builds their bar codes, prints
 * the slips, writes the remittance file and reads the bank's return. Small builders give an
 * account held in memory, documento() appends documents to it, and numbering has to come before
 * the bar code, which is made from the number. The fixture repeats the numbering against database
 * rows, where the counter lives in a table, is shared between accounts of one agreement and
 * follows the caller's transaction. Files are compared byte by byte with stored ones, slips
 * through the items of the assembled pages.
 */
#include "platform/boleto/CodigoDeBarras.h"
#include "db/NossoNumero.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/boleto/Retorno.h"
#include "platform/report/Relatorio.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/BancoDeTeste.h"
#include "support/Golden.h"

#include <QFile>

using namespace boleto;

namespace {

// Bank, agency, account, wallet and next number are those of the Itaú example worked by hand for
// the bar code, so a document of R$ 400,00 due 10/03/2026 must give that same code. The other
// builders start from this account, so a change here reaches them and the stored files too. No
// table key is set: the counter is the ProximoNossoNumero field itself.
TContaCorrente contaItau()
{
    TContaCorrente c;
    c.Banco = QStringLiteral("341");
    c.CodigoAgencia = QStringLiteral("0057");
    c.NumeroContaCorrente = QStringLiteral("12345");
    c.CodigoCedente = QStringLiteral("7");
    c.Carteira = QStringLiteral("175");
    c.NomeCedente = QStringLiteral("Colégio Morvaline");
    c.CpfCnpjCedente = QStringLiteral("12.345.678/0001-90");
    c.InicioNossoNumero = QStringLiteral("1");
    c.FimNossoNumero = QStringLiteral("99999999");
    c.ProximoNossoNumero = QStringLiteral("12345678");
    return c;
}

// Appends one document to the account with a fixed payer and the given number, name, amount and
// due date. The due date is passed on unverified, so a test can hand over a null QDate to see the
// remittance refuse it.
void documento(TContaCorrente& c, const QString& numero, const QString& nome, qint64 centavos, const QDate& vencimento)
{
    Documento& d = c.novoDocumento();
    d.NumeroDocumento = numero;
    d.NomeSacado = nome;
    d.CPFSacado = QStringLiteral("123.456.789-09");
    d.EnderecoSacado = QStringLiteral("Rua das Acácias, 10");
    d.BairroSacado = QStringLiteral("Centro");
    d.CidadeSacado = QStringLiteral("São Paulo");
    d.EstadoSacado = QStringLiteral("SP");
    d.CepSacado = QStringLiteral("01234-567");
    d.DataDocumento = QDate(2026, 2, 1);
    d.DataVencimento = vencimento;
    // The amount is in whole cents: 40000 is printed as 400,00 on the slip and becomes 0000040000
    // in the bar code.
    d.ValorDocumento = centavos;
    // All zeros stand for a document without a number, so numbering takes one from the counter. A
    // document with another value keeps its own and leaves the counter alone.
    d.NossoNumero = QStringLiteral("00000000000");
    d.CalculaDacNossoNumero = true;
    // The break tags separate the printed lines. The one at the end must not add an empty third
    // line, as the slip test expects exactly two.
    d.InstrucoesCaixa = QStringLiteral("Mensalidade - 400,00<br>APOS VCTO 2% DE MULTA<br>");
}

// The Bradesco (portfolio 009) and Santander (portfolio 102) accounts, with
// the installation's values their files carry.
TContaCorrente contaBradesco()
{
    // What is not set again below stays as in the Itaú account, among it the range 1 to 99999999
    // and the beneficiary's name.
    TContaCorrente c = contaItau();
    c.Banco = QStringLiteral("237");
    c.CodigoAgencia = QStringLiteral("1234");
    c.NumeroContaCorrente = QStringLiteral("54321");
    c.CodigoCedente = QStringLiteral("6");
    c.Carteira = QStringLiteral("09");
    c.ProximoNossoNumero = QStringLiteral("100");
    c.CodigoEmpresaBradesco = QStringLiteral("00000000000004567890");
    // Filled with spaces to 40 characters, the full width, before it is handed over.
    c.EnderecoBradesco = QStringLiteral("RUA DA ESCOLA 100").leftJustified(40, QLatin1Char(' '));
    c.PrefixoCepBradesco = QStringLiteral("01234");
    // The last file number used, not the next: the first file written carries 16 and the second
    // 17.
    c.NumeroRemessa = 15;
    return c;
}

TContaCorrente contaSantander()
{
    TContaCorrente c = contaItau();
    c.Banco = QStringLiteral("033");
    c.CodigoAgencia = QStringLiteral("3456");
    c.NumeroContaCorrente = QStringLiteral("01234567");
    c.CodigoCedente = QStringLiteral("1234567");
    c.Carteira = QStringLiteral("102");
    c.ProximoNossoNumero = QStringLiteral("1234");
    // Numbers here are written with seven digits (1234 becomes 0001234), so the range inherited
    // with eight nines is brought down to seven.
    c.FimNossoNumero = QStringLiteral("9999999");
    c.AgenciaSantander = QStringLiteral("34560");
    return c;
}

}  // namespace

// Runs the counter kept in memory through its three cases: a document without a number, one handed
// over with its own, and a range or bank that cannot serve the request.
TEST(Numeracao, NumbersFromTheNextWithinTheRangeAndComputesTheDigit)
{
    TContaCorrente c = contaItau();
    documento(c, QStringLiteral("1"), QStringLiteral("ANA"), 40000, QDate(2026, 3, 10));
    documento(c, QStringLiteral("2"), QStringLiteral("BIA"), 30000, QDate(2026, 3, 10));
    // Nine characters are the eight of the number, 00000005, and a last one, 5, taken as its check
    // digit.
    c.Documentos()[1].NossoNumero = QStringLiteral("000000055");  // handed over with a digit, recomputed as asked
    QString erro;
    ASSERT_TRUE(c.numeraTodos(&erro)) << erro.toStdString();
    EXPECT_EQ(c.Documentos()[0].NossoNumero, QStringLiteral("12345678"));
    EXPECT_EQ(c.Documentos()[0].DigitoNossoNumero, QStringLiteral("1"));
    EXPECT_EQ(c.Documentos()[1].NossoNumero, QStringLiteral("00000005"));
    // By the modulo 10 rule of the worked example, 0057 12345 175 00000005 sums to 42, and 50 - 42
    // = 8, so the 5 handed over has to be replaced.
    EXPECT_NE(c.Documentos()[1].DigitoNossoNumero, QStringLiteral("5"));
    Documento dado;
    dado.NossoNumero = QStringLiteral("000000055");  // without CalculaDacNossoNumero the digit given stays
    ASSERT_TRUE(c.numera(dado, &erro));
    EXPECT_EQ(dado.DigitoNossoNumero, QStringLiteral("5"));
    // Three documents were numbered but one alone came without a number, so the counter moves by
    // one.
    EXPECT_EQ(c.ProximoNossoNumero, QStringLiteral("12345679"));
    EXPECT_EQ(c.codigoDeBarras(c.Documentos()[0]), QStringLiteral("34194138100000400001751234567810057123457000"));
    EXPECT_EQ(c.nossoNumeroImpresso(c.Documentos()[0]), QStringLiteral("175/12345678-1"));

    TContaCorrente cheia = contaItau();
    // The range now ends at the next number and holds one more title, while two documents ask for
    // one. The whole call must fail, with an error that names the range.
    cheia.FimNossoNumero = QStringLiteral("12345678");
    documento(cheia, QStringLiteral("1"), QStringLiteral("ANA"), 1, QDate(2026, 3, 10));
    documento(cheia, QStringLiteral("2"), QStringLiteral("BIA"), 1, QDate(2026, 3, 10));
    EXPECT_FALSE(cheia.numeraTodos(&erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();

    TContaCorrente outro = contaItau();
    // Bank 104 is not among those this component can number, so it is refused instead of being
    // numbered by another bank's rules.
    outro.Banco = QStringLiteral("104");
    documento(outro, QStringLiteral("1"), QStringLiteral("ANA"), 1, QDate(2026, 3, 10));
    EXPECT_FALSE(outro.numeraTodos(&erro));
}

// A Banco do Brasil agreement of 7 digits numbers its titles in 17 digits
// (the agreement and 10 of its own), which this component does not issue:
// the account is refused, saying so, and never prints the number of the
// agreement its last six digits make. One of six digits, zero-filled to
// seven, is the six-digit agreement.
TEST(Numeracao, ABancoDoBrasilAgreementOfSevenDigitsIsRefusedAndNeverCut)
{
    // The longer code shows that the refusal is not tied to exactly seven digits.
    for (const char* codigo : {"1234567", "12345678"}) {
        TContaCorrente bb = contaItau();
        bb.Banco = QStringLiteral("001");
        bb.CodigoCedente = QString::fromLatin1(codigo);
        bb.ProximoNossoNumero = QStringLiteral("5");
        documento(bb, QStringLiteral("1"), QStringLiteral("ANA"), 40000, QDate(2026, 3, 10));
        QString erro;
        EXPECT_FALSE(bb.numeraTodos(&erro)) << codigo;
        EXPECT_TRUE(erro.contains(QStringLiteral("convênio %1 do Banco do Brasil").arg(QString::fromLatin1(codigo))))
            << erro.toStdString();
        EXPECT_EQ(bb.Documentos()[0].NossoNumero, QStringLiteral("00000000000"));  // as handed over: no number given
        EXPECT_EQ(bb.ProximoNossoNumero, QStringLiteral("5"));
        Documento dado;
        // This is what cutting agreement 1234567 to its last six digits would produce: 234567
        // followed by 00001. A number handed over this way must be refused as well, both when
        // numbering and when the bar code is asked for directly.
        dado.NossoNumero = QStringLiteral("23456700001");
        EXPECT_FALSE(bb.numera(dado, &erro));
        EXPECT_TRUE(bb.codigoDeBarras(dado, &erro).isEmpty());
    }
    TContaCorrente seis = contaItau();
    seis.Banco = QStringLiteral("001");
    // The leading zero is dropped before the length is judged: 0123456 is agreement 123456, and
    // counter 5 gives 123456 + 00005 = 12345600005.
    seis.CodigoCedente = QStringLiteral("0123456");
    seis.ProximoNossoNumero = QStringLiteral("5");
    documento(seis, QStringLiteral("1"), QStringLiteral("ANA"), 40000, QDate(2026, 3, 10));
    QString erro;
    ASSERT_TRUE(seis.numeraTodos(&erro)) << erro.toStdString();
    EXPECT_EQ(seis.Documentos()[0].NossoNumero, QStringLiteral("12345600005"));
}

// Gives each test account 1 of bank 341 with the range 1 to 42 and the counter at 41, so exactly
// two numbers are left, 41 and 42. The rows are inserted after the base set-up has run.
class ContaNoBancoTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                               "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM, CTC_NOMEC) "
                               "VALUES (1, '341', '0057', '12345', '7', '1', '42', '41', 'ESCOLA')"));
        // The wallet is kept in a table of its own, tied to the account by CHAVE_CTC; leConta
        // brings both together in one account.
        executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CARTEIRA) VALUES (1, '175')"));
    }
};

TEST_F(ContaNoBancoTest, TakesTheCounterAtomicallyAndStopsAtTheEndOfTheRange)
{
    const auto conta = leConta(1);
    ASSERT_TRUE(conta);
    EXPECT_EQ(conta->Carteira, QStringLiteral("175"));
    EXPECT_EQ(conta->Chave, 1);
    QString erro;
    {
        // The block ends without a commit, so the destructor undoes both numbers taken inside.
        // Within the block the second call already sees the first one's change and gives 42; the
        // third finds the range used up.
        db::UnidadeDeTrabalho trabalho;
        EXPECT_EQ(tomaNossoNumero(1, &erro), 41);
        EXPECT_EQ(tomaNossoNumero(1, &erro), 42);
        EXPECT_FALSE(tomaNossoNumero(1, &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();
        // rolled back: the counter is as it was
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC WHERE CTC_CHAVE = 1")).toString(), QStringLiteral("41"));
    // There is no account 9, so the result is empty rather than a number from some other row.
    EXPECT_FALSE(tomaNossoNumero(9, &erro));

    // This account was read from the table and carries its key, so numeraTodos takes numbers from
    // the row and not from the field in memory. The column must therefore move to 42, even with no
    // unit of work opened around the call.
    TContaCorrente c = *conta;
    documento(c, QStringLiteral("1"), QStringLiteral("ANA"), 100, QDate(2026, 3, 10));
    ASSERT_TRUE(c.numeraTodos(&erro)) << erro.toStdString();
    EXPECT_EQ(c.Documentos()[0].NossoNumero, QStringLiteral("00000041"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC WHERE CTC_CHAVE = 1")).toString(), QStringLiteral("42"));
}

// A run numbers its documents from a block of numbers taken in one
// statement: consecutive, the counter moved past them, and a range that
// cannot hold the block gives none of it.
TEST_F(ContaNoBancoTest, ARunTakesItsNumbersAsOneBlockOfTheRange)
{
    // From 40 to 44 there are five numbers. Asking for six must fail as a whole and leave the
    // counter at 40, not hand out the five that exist.
    executa(QStringLiteral("UPDATE XOVDCTC SET CTC_PROXNOSSONUM = '40', CTC_FIMNOSSONUM = '44'"));
    QString erro;
    EXPECT_FALSE(tomaNossosNumeros(1, 6, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("40"));

    auto conta = leConta(1);
    ASSERT_TRUE(conta);
    for (const char* rgm : {"1", "2", "3"})
        documento(*conta, QLatin1String(rgm), QStringLiteral("ANA"), 100, QDate(2026, 3, 10));
    conta->Documentos()[1].NossoNumero = QStringLiteral("00000077");  // handed its own: takes none
    // Two of the three documents need a number, so the block is 40 and 41 and the counter stops at
    // 42. Counting the document that has its own would leave a gap in the series.
    ASSERT_TRUE(conta->numeraTodos(&erro)) << erro.toStdString();
    EXPECT_EQ(conta->Documentos()[0].NossoNumero, QStringLiteral("00000040"));
    EXPECT_EQ(conta->Documentos()[1].NossoNumero, QStringLiteral("00000077"));
    EXPECT_EQ(conta->Documentos()[2].NossoNumero, QStringLiteral("00000041"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("42"));
    // The block spent, the next document takes the counter's next number.
    documento(*conta, QStringLiteral("4"), QStringLiteral("ANA"), 100, QDate(2026, 3, 10));
    ASSERT_TRUE(conta->numera(conta->Documentos()[3], &erro)) << erro.toStdString();
    EXPECT_EQ(conta->Documentos()[3].NossoNumero, QStringLiteral("00000042"));
    // The single document above took 42, so this block is 43 and 44, the last of the range. The
    // counter is then past the end and not even one number can be taken.
    EXPECT_EQ(tomaNossosNumeros(1, 2, &erro), 43);
    EXPECT_FALSE(tomaNossosNumeros(1, 1, &erro));
}

// The bank-accounts table and the boleto component's accounts may both hold
// one agreement (bank, agency, account, wallet): its numbers come from one
// counter, whichever table the run reads, so a second copy and a boleto
// generation never give one number twice. Another wallet is another
// agreement with its own series.
TEST_F(ContaNoBancoTest, BothAccountTablesOfOneAgreementTakeFromOneCounter)
{
    // The agency is written 57 here and 0057 in the other table. Both must be recognised as the
    // same agreement, or each row would give out 41.
    executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                           "CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, CARTEIRA) "
                           "VALUES (5, '341', '57', '12345', '7', '1', '99999999', '41', '175')"));
    executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                           "CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, CARTEIRA) "
                           "VALUES (6, '341', '0057', '12345', '7', '1', '99999999', '41', '109')"));
    QString erro;
    EXPECT_EQ(tomaNossoNumero(1, &erro), 41) << erro.toStdString();
    // The row's own column still says 41, but that number has just gone out through the other
    // table.
    EXPECT_EQ(tomaNossoNumeroDaContaDeBoletos(5, &erro), 42) << erro.toStdString();
    EXPECT_EQ(tomaNossosNumerosDaContaDeBoletos(5, 2, &erro), 43) << erro.toStdString();
    // The counter is shared but the limit belongs to the account asked: account 5 may go on to
    // 99999999, while account 1 has nothing left beyond 42.
    EXPECT_FALSE(tomaNossoNumero(1, &erro));  // the range of the first account ends at 42
    EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();
    EXPECT_EQ(tomaNossoNumeroDaContaDeBoletos(6, &erro), 41) << erro.toStdString();
}

// A Banco do Brasil number is the agreement code and five digits of its
// counter: every account row of agreement 123456 (another account or
// wallet, either table), the remittance's agreement and a run of bank 001
// take from one counter, so 12345600046 is given once.
TEST_F(ContaNoBancoTest, OneBancoDoBrasilAgreementCodeIsOneCounter)
{
    // The three account rows differ in account, agency or wallet and start at 1, 46 and 1. Counted
    // apart, rows 3 and 8 would repeat numbers already given from 1 on; as one counter the calls
    // give 46, 47, 48 and 49.
    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                           "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) "
                           "VALUES (3, '001', '1234', '99999', '123456', '1', '99999', '1')"));
    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                           "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) "
                           "VALUES (7, '001', '1234', '12345', '123456', '1', '99999', '46')"));
    executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                           "CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, CARTEIRA) "
                           "VALUES (8, '001', '4321', '777', '0123456', '1', '99999', '1', '17')"));
    executa(QStringLiteral("INSERT INTO XOVDCAP (CAPCODCE, CAPCONVE) VALUES ('1', '123456')"));
    QString erro;
    EXPECT_EQ(tomaNossoNumero(7, &erro), 46) << erro.toStdString();
    EXPECT_EQ(tomaNossoNumeroDaContaDeBoletos(8, &erro), 47) << erro.toStdString();
    EXPECT_EQ(tomaNossoNumero(3, &erro), 48) << erro.toStdString();
    // Enters by the bank code instead of an account key, as the remittance's agreement does, and
    // must arrive at the same counter.
    const auto doBanco = db::convenioDoBanco(QStringLiteral("001"), &erro);
    ASSERT_TRUE(doBanco) << erro.toStdString();
    EXPECT_EQ(db::proximoNossoNumero(*doBanco, &erro), 49) << erro.toStdString();
}

// The file number follows the same rule as the document numbers: it is stored with the caller's
// transaction and falls back with it.
TEST_F(ContaNoBancoTest, ABradescoFileTakesTheAccountsNextNumberInTheCallersUnitOfWork)
{
    executa(QStringLiteral("UPDATE XOVDCTC SET CTC_BANCO = '237', CTC_REMSEQ = 15"));
    executa(QStringLiteral("UPDATE XOVDHEAD SET CARTEIRA = '09'"));
    // The rolled-back pass has to come first. It leaves 15 in the table, so the committed pass
    // also writes file 16; in the other order the second file would be 17.
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "committed" : "rolled back");
        auto conta = leConta(1);
        ASSERT_TRUE(conta);
        ASSERT_TRUE(conta->bancoComRemessa());
        conta->CodigoEmpresaBradesco = QStringLiteral("00000000000004567890");
        conta->EnderecoBradesco = QStringLiteral("RUA DA ESCOLA 100").leftJustified(40, QLatin1Char(' '));
        conta->PrefixoCepBradesco = QStringLiteral("01234");
        documento(*conta, QStringLiteral("0012301"), QStringLiteral("ANA"), 100, QDate(2026, 3, 10));
        const QString caminho = pasta.arquivo(QStringLiteral("bradesco.rem"));
        QString erro;
        {
            db::UnidadeDeTrabalho trabalho;
            ASSERT_TRUE(conta->gravaRemessa(caminho, QDate(2026, 2, 1), &erro)) << erro.toStdString();
            if (confirma)
                ASSERT_TRUE(trabalho.commit());
        }
        // Offset 110 counts from zero: the seven digits of the file number fill columns 111 to 117
        // of the first record. The file keeps its 16 on disk even when the database goes back to
        // 15.
        EXPECT_EQ(pasta.le(QStringLiteral("bradesco.rem")).mid(110, 7), QByteArray("0000016"));
        EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 1")).toInt(), confirma ? 16 : 15);
    }
    // The accounts of the component's own form keep no file number.
    TContaCorrente propria = contaBradesco();
    // The bank is still 237, which has a layout, so the refusal comes from the table the account
    // belongs to.
    propria.TabelaDaConta = TContaCorrente::Tabela::CONTASCORRENTES;
    propria.Chave = 3;
    EXPECT_FALSE(propria.bancoComRemessa());
}

// The accented name makes the comparison cover how such letters are written, and two documents
// cover the numbering of consecutive records.
TEST(Remessa, ItauFileMatchesTheReviewedBytes)
{
    PastaTemporaria pasta;
    TContaCorrente c = contaItau();
    documento(c, QStringLiteral("0012301"), QStringLiteral("Ana Paula Conceição"), 40000, QDate(2026, 3, 10));
    documento(c, QStringLiteral("0012401"), QStringLiteral("Bruno Lima"), 36050, QDate(2026, 4, 10));
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    QString erro;
    ASSERT_TRUE(c.gravaRemessa(caminho, QDate(2026, 2, 1), &erro)) << erro.toStdString();
    // Opened without text mode, so line endings are compared exactly as written.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gerado = f.readAll();
    const QString golden = QStringLiteral(MORVALINE_GOLDEN_BOLETO "/remessa-itau175.rem");
    comparaComGolden(gerado, golden);

    // Another bank's account writes nothing and says why.
    TContaCorrente bb = contaItau();
    bb.Banco = QStringLiteral("001");
    documento(bb, QStringLiteral("1"), QStringLiteral("ANA"), 1, QDate(2026, 3, 10));
    const QString outro = pasta.arquivo(QStringLiteral("bb.rem"));
    EXPECT_FALSE(bb.gravaRemessa(outro, QDate(2026, 2, 1), &erro));
    EXPECT_FALSE(QFile::exists(outro));

    // A document without a due date stops the file, and no file is left.
    TContaCorrente falha = contaItau();
    documento(falha, QStringLiteral("1"), QStringLiteral("ANA"), 1, QDate());
    const QString parcial = pasta.arquivo(QStringLiteral("parcial.rem"));
    EXPECT_FALSE(falha.gravaRemessa(parcial, QDate(2026, 2, 1), &erro));
    EXPECT_FALSE(QFile::exists(parcial));
}

TEST(Remessa, EachBankWithALayoutWritesItsReviewedFile)
{
    // Holds the builder and not an account, so every case starts from a fresh counter and file
    // number, as the stored bytes require.
    struct Caso {
        TContaCorrente (*conta)();
        const char* golden;
    };
    for (const Caso& caso : {Caso{contaBradesco, "remessa-bradesco009.rem"}, Caso{contaSantander, "remessa-santander102.rem"}}) {
        SCOPED_TRACE(caso.golden);
        PastaTemporaria pasta;
        TContaCorrente c = caso.conta();
        ASSERT_TRUE(c.bancoComRemessa());
        documento(c, QStringLiteral("0012301"), QStringLiteral("Ana Paula Conceição"), 40000, QDate(2026, 3, 10));
        documento(c, QStringLiteral("0012401"), QStringLiteral("Bruno Lima"), 36050, QDate(2026, 4, 10));
        const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
        QString erro;
        ASSERT_TRUE(c.gravaRemessa(caminho, QDate(2026, 2, 1), &erro)) << erro.toStdString();
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        comparaComGolden(f.readAll(), QStringLiteral(MORVALINE_GOLDEN_BOLETO "/") + QLatin1String(caso.golden));
    }
    // The Bradesco file numbers follow on.
    TContaCorrente b = contaBradesco();
    documento(b, QStringLiteral("1"), QStringLiteral("ANA"), 100, QDate(2026, 3, 10));
    PastaTemporaria pasta;
    QString erro;
    // The account has no table key, so the file number advances in the object from 15 to 16 and
    // 17. The document already has its number when the second file is written.
    ASSERT_TRUE(b.gravaRemessa(pasta.arquivo(QStringLiteral("a.rem")), QDate(2026, 2, 1), &erro)) << erro.toStdString();
    ASSERT_TRUE(b.gravaRemessa(pasta.arquivo(QStringLiteral("b.rem")), QDate(2026, 2, 1), &erro)) << erro.toStdString();
    EXPECT_EQ(pasta.le(QStringLiteral("b.rem")).mid(110, 7), QByteArray("0000017"));

    // A bank without a layout has neither remittance nor slip.
    TContaCorrente caixa = contaItau();
    caixa.Banco = QStringLiteral("104");
    EXPECT_FALSE(caixa.bancoComRemessa());
    EXPECT_FALSE(caixa.bancoComBoleto());
}

TEST(Boletos, SantanderSlipCodesTheFreeFieldAndTheCheckDigits)
{
    TContaCorrente c = contaSantander();
    documento(c, QStringLiteral("1"), QStringLiteral("ANA"), 40000, QDate(2026, 3, 10));
    QString erro;
    ASSERT_TRUE(c.numeraTodos(&erro)) << erro.toStdString();
    const Documento& d = c.Documentos()[0];
    EXPECT_EQ(d.NossoNumero, QStringLiteral("0001234"));
    // Modulo 11 of 1234 with weights 2, 3, 4, 5 from the right: 4x2 + 3x3 + 2x4 + 1x5 = 30, 30 mod
    // 11 = 8, 11 - 8 = 3.
    EXPECT_EQ(d.DigitoNossoNumero, QStringLiteral("3"));
    // "9", beneficiary 1234567, nosso número with its digit in 13, IOF "0", portfolio 102.
    EXPECT_EQ(c.campoLivre(d), QStringLiteral("9123456700000000123430102"));
    // The general digit is the fifth character. The weighted sum of the other 43 is 462, a
    // multiple of 11, so 11 - 0 = 11 falls under the rule that turns 11 into 1.
    EXPECT_EQ(c.codigoDeBarras(d), QStringLiteral("03391138100000400009123456700000000123430102"));
    EXPECT_EQ(linhaDigitavel(c.codigoDeBarras(d)), QStringLiteral("03399.12347 56700.000005 01234.301024 1 13810000040000"));
    // The bank's own digit is modulo 11 too: 3x2 + 3x3 = 15, 15 mod 11 = 4, 11 - 4 = 7.
    EXPECT_EQ(c.codigoDoBancoImpresso(), QStringLiteral("033-7"));
    auto r = c.boletos(&erro);
    ASSERT_TRUE(r) << erro.toStdString();
    const relatorio::Documento doc = r->monta();
    ASSERT_FALSE(doc.paginas.isEmpty());
    EXPECT_EQ(doc.paginas[0].doElemento(QStringLiteral("linhaDigitavel"))[0].texto,
              QStringLiteral("03399.12347 56700.000005 01234.301024 1 13810000040000"));
}

// The documents are not numbered beforehand: boletos does it, and the second slip has to show
// 12345679. Four documents make a full page and a second one holding a single slip.
TEST(Boletos, OneCarnetSlipPerDocumentWithItsLineAndBars)
{
    TContaCorrente c = contaItau();
    for (int i = 0; i < 4; ++i)
        documento(c, QString::number(i + 1), QStringLiteral("ALUNO %1").arg(i + 1), 40000, QDate(2026, 3, 10));
    QString erro;
    auto r = c.boletos(&erro);
    ASSERT_TRUE(r) << erro.toStdString();
    const relatorio::Documento doc = r->monta();
    ASSERT_EQ(doc.paginas.size(), 2);  // three slips to a page
    const relatorio::PaginaDoDocumento& p = doc.paginas[0];
    ASSERT_EQ(p.doElemento(QStringLiteral("linhaDigitavel")).size(), 3);
    EXPECT_EQ(p.doElemento(QStringLiteral("linhaDigitavel"))[0].texto,
              QStringLiteral("34191.75124 34567.810055 71234.570001 4 13810000040000"));
    EXPECT_EQ(p.doElemento(QStringLiteral("valor"))[0].texto, QStringLiteral("400,00"));
    EXPECT_EQ(p.doElemento(QStringLiteral("vencimento"))[0].texto, QStringLiteral("10/03/2026"));
    EXPECT_EQ(p.doElemento(QStringLiteral("nossoNumero"))[1].texto, QStringLiteral("175/12345679-") + c.Documentos()[1].DigitoNossoNumero);
    EXPECT_EQ(p.doElemento(QStringLiteral("pagador"))[2].texto, QStringLiteral("ALUNO 3  CPF/CNPJ 123.456.789-09"));
    // The page returns the instruction lines of all three slips together. Those above the amount
    // of the second slip belong to the first.
    const QList<relatorio::Item> instrucoes = p.doElemento(QStringLiteral("instrucoes"));
    QStringList textos;
    for (const auto& i : instrucoes)
        if (i.area.top() < p.doElemento(QStringLiteral("valor"))[1].area.top())
            textos << i.texto;
    EXPECT_EQ(textos, QStringList({QStringLiteral("Mensalidade - 400,00"), QStringLiteral("APOS VCTO 2% DE MULTA")}));

    // The picture of the bars holds the modules of the document's own code.
    const relatorio::Item barras = p.doElemento(QStringLiteral("codigoDeBarras"))[0];
    const QList<int> esperado = barrasInterleaved2de5(c.codigoDeBarras(c.Documentos()[0]));
    QList<int> lido;
    // Neither 0 nor 1, so the first pixel opens a run whatever its colour.
    int anterior = -1;
    // Reads the top row of pixels and measures runs of one colour. The picture has one pixel per
    // module, so the run lengths can be compared directly with the bar widths of 1 and 3, with no
    // blank margin at either side.
    for (int x = 0; x < barras.figura.width(); ++x) {
        const int preto = qGray(barras.figura.pixel(x, 0)) < 128;
        if (preto == anterior)
            ++lido.last();
        else {
            lido.append(1);
            anterior = preto;
        }
    }
    EXPECT_EQ(lido, esperado);
    // 405 modules of 0.254 mm each make 102.87 mm.
    EXPECT_NEAR(barras.area.width(), 102.87, 0.01);
}

// An account reads a return file of its own bank and gets nothing from another's. The amounts are
// in cents, so 20997 is R$ 209,97.
TEST(Retorno, ReadsTheOccurrencesOfTheAccountsBank)
{
    TContaCorrente itau = contaItau();
    const QString pasta = QStringLiteral(MORVALINE_FIXTURES "/bank-returns/");
    const LeituraDeRetorno lido = leRetorno(itau, pasta + QStringLiteral("itau-sample.ret"));
    ASSERT_TRUE(lido.certo) << lido.erro.toStdString();
    ASSERT_EQ(lido.ocorrencias.size(), 4);
    QList<qint64> pagos;
    // The file has four occurrences but three payments; the other one reports something else and
    // must not count as money received.
    for (const Ocorrencia& o : lido.ocorrencias)
        if (o.pago)
            pagos << o.valorPago;
    EXPECT_EQ(pagos, QList<qint64>({20997, 39209, 34067}));

    const LeituraDeRetorno outroBanco = leRetorno(itau, pasta + QStringLiteral("bradesco-sample.ret"));
    // A file of another bank gives an error and no occurrences at all, so a caller cannot post
    // part of it by mistake.
    EXPECT_FALSE(outroBanco.certo);
    EXPECT_TRUE(outroBanco.ocorrencias.isEmpty());
    EXPECT_FALSE(leRetorno(itau, pasta + QStringLiteral("nao-existe.ret")).certo);

    TContaCorrente bradesco = contaItau();
    // The bank code is all that changes from the account refused above, and it is enough for the
    // same file to be read.
    bradesco.Banco = QStringLiteral("237");
    const LeituraDeRetorno b = leRetorno(bradesco, pasta + QStringLiteral("bradesco-sample.ret"));
    ASSERT_TRUE(b.certo) << b.erro.toStdString();
    EXPECT_EQ(b.ocorrencias.size(), 6);
    EXPECT_EQ(b.ocorrencias[0].nossoNumero.size(), 11);
}
