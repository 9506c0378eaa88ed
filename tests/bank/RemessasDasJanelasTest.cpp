#include "bank/RemessaBancoDoBrasil.h"
#include "bank/RemessaItau172.h"
#include "bank/RemessaUnibanco.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "cnab/DigitosDosBancos.h"
#include "cnab/layouts/Remessas.h"
#include "db/Consulta.h"
#include "support/BancoDeTeste.h"
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The remittances written by the bank windows from titles already generated,
// compared byte for byte with reviewed files in golden/ (MORVALINE_ATUALIZA_GOLDEN=1
// rewrites them; review every line against the layout tables before committing).

namespace {

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void comparaComGolden(const QString& caminho, const QString& nome)
{
    const QString golden = QStringLiteral(MORVALINE_GOLDEN_BANCO "/") + nome;
    const QByteArray escrito = leArquivo(caminho);
    ASSERT_FALSE(escrito.isEmpty()) << caminho.toStdString();
    ::comparaComGolden(escrito, golden);
}

}  // namespace

// Two students of 2012 marked for remittance (a father with an accented
// address and a discount; a third payer without city and state) and two who
// are left out (not marked; a title already paid).
class RemessasDasJanelas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ, PARCONT) VALUES ('01', '2012', 10, 41)"));
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ, PARCONT) VALUES ('02', '2012', 3, 7)"));
        for (const auto& [serie, desc] : {std::pair{"1S", "1A SERIE"}, std::pair{"2S", "2ª SÉRIE EM"}})
            executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALMAT) VALUES ('01', ?, ?, 500)"),
                    {QString::fromUtf8(serie), QString::fromUtf8(desc)});
        aluno(QStringLiteral("01234"), QStringLiteral("00001"), QStringLiteral("JOÃO DA SILVA"), QStringLiteral("P"), QStringLiteral("1S"),
              QStringLiteral("07"), QStringLiteral("S"));
        aluno(QStringLiteral("05678"), QStringLiteral("00002"), QStringLiteral("MARIA SOUZA"), QStringLiteral("T"), QStringLiteral("2S"),
              QStringLiteral("03"), QStringLiteral("S"));
        aluno(QStringLiteral("09999"), QStringLiteral("00002"), QStringLiteral("FORA DA REMESSA"), QStringLiteral("P"), QStringLiteral("1S"),
              QStringLiteral("01"), QStringLiteral("N"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER, RESCPF, RESDESEND, RESCOMPLE, "
                               "RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) VALUES ('01', '00001', 'JOSÉ DA SILVA', 'ANA DA SILVA', '', "
                               "'12345678901', 'RUA DAS ACÁCIAS, 10', 'APTO 3', 'CENTRO', 'SÃO PAULO', 'SP', '01234-56')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER, RESCPF, RESDESEND, RESCOMPLE, "
                               "RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) VALUES ('01', '00002', 'PEDRO SOUZA', 'LUCIA SOUZA', 'TIA ANA', "
                               "'98765432100', 'AV BRASIL, 500', '', 'JARDIM', '', '', '04567-8')"));
        executa(QStringLiteral("INSERT INTO XOVDTER (TERNUMUNI, TERNUMCOD, TERNOMTER, TERDESEND, TERDESBAI, TERDESCID, TERDESUFE, TERNUMCEP) "
                               "VALUES ('01', '00002', 'TIA ANA', 'RUA DA TIA, 1', 'VILA NOVA', 'OSASCO', 'SP', '06000-123')"));
        titulo(QStringLiteral("01234"), QDate(2012, 3, 10), 350.0, 365.0, false);
        titulo(QStringLiteral("05678"), QDate(2012, 4, 20), 400.0, 400.0, false);
        titulo(QStringLiteral("09999"), QDate(2012, 3, 10), 400.0, 400.0, false);
    }

    void aluno(const QString& rgm, const QString& familia, const QString& nome, const QString& quemPaga, const QString& serie,
               const QString& chamada, const QString& remessa)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, ALUTIPMAT) "
                               "VALUES ('01', ?, ?, ?, ?, 10, 'N')"),
                {rgm, familia, nome, quemPaga});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPMAT, HIS_ARQ_REM) "
                               "VALUES ('01', '2012', ?, ?, 'A', ?, 'N', ?)"),
                {rgm, serie, chamada, remessa});
    }

    void titulo(const QString& rgm, const QDate& vencimento, double valor, double aPagar, bool pago)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, CARDATVEN, "
                               "CARDATPAG) VALUES ('01', '2012', ?, 'P', '05', ?, ?, ?, ?)"),
                {rgm, valor, aPagar, vencimento, pago ? QVariant(vencimento) : QVariant(QMetaType(QMetaType::QDate))});
    }

    void constantesBancoDoBrasil()
    {
        executa(QStringLiteral("INSERT INTO RESTIP2 (RE2CODI, RE2FON1, RE2FON2, RE2FON3, RE2FON4, RE2INS1, RE2INS2, RE2INS3, RE2INS4) "
                               "VALUES ('02', '1', '1', '1', '1', 'NAO RECEBER APOS O VENCIMENTO', 'MULTA DE 2%', 'JUROS DE 0,33% AO DIA', "
                               "'TAXA DE COMPENSACAO')"));
        executa(QStringLiteral("INSERT INTO XOVDCAP (CAPNUMUNI, CAPCODCE, CAPPREAG, CAPCONVE, CAPCARTE) "
                               "VALUES ('01', '123456789', '01234', '123456', '18')"));
        executa(QStringLiteral("INSERT INTO HEADER (HEACODI, HEAPREF, HEACONT, HEACART, HEAVARI, HEACONV, HEANOME, HEASICE, HEAFORM, HEAENDE, "
                               "HEACEP, HEAPRAC, HEASEQU, HEAINDI, HEAESPA, HEAIDAR, HEABRAN, HEA_BANCO) VALUES ('01', '01234', '0000012345', "
                               "'018', '019', '123456', 'COLEGIO TOVANE', 'CED', '01', 'RUA DA ESCOLA, 1', '01000000', 'SAO PAULO', "
                               "'0000001', 'S', '', 'ID', '', 'BANCO DO BRASIL')"));
    }

    bank::PedidoBancoDoBrasil pedidoBB() const
    {
        bank::PedidoBancoDoBrasil p;
        p.caminho = pasta.arquivo(QStringLiteral("bb.rem"));
        p.unidade = QStringLiteral("01");
        p.ano = QStringLiteral("2012");
        p.tipo = QStringLiteral("P");
        p.parcela = QStringLiteral("05");
        p.dia = QStringLiteral("10");
        p.mes = QStringLiteral("05");
        p.taxa = 2.80;
        p.hoje = QDate(2012, 2, 15);
        return p;
    }

    void contaUnibanco()
    {
        executa(QStringLiteral("INSERT INTO HEADER (CODI, CORE, LIRE, COSE, LISE, AGEN, GRUP, FORM, CRIT, POST, NGRU, BAN1, DARE, DENS, LIDE, "
                               "BAN2, BAN3, VERA, NUSE, HEA_BANCO, HEA_CLAVALMAT, HEASER1, HEASER2) VALUES ('0', '1', 'REMESSA', '01', "
                               "'COBRANCA', '01230012345', 'GR01', 'F', 'C', 'P', '0000001', '', '010101', '01600', 'BPI', '', '', '001', "
                               "'77', 'UNIBANCO', 'N', '1S', '2S')"));
    }

    bank::PedidoUnibanco pedidoUnibanco(bank::BancoDaRemessa banco) const
    {
        bank::PedidoUnibanco p;
        p.banco = banco;
        p.caminho = pasta.arquivo(QStringLiteral("remessa.txt"));
        p.unidade = QStringLiteral("01");
        p.agen = QStringLiteral("01230012345");
        p.ano = QStringLiteral("2012");
        p.tipo = QStringLiteral("P");
        p.parcela = QStringLiteral("05");
        p.dia = QStringLiteral("10");
        p.mes = QStringLiteral("06");
        p.mensagem = true;
        p.mensagem1 = {QStringLiteral("Apos Vencto cobrar multa de 2% e 0,33 ao dia."), QStringLiteral("Segunda linha da mensagem com 47 caracteres!!")};
        p.mensagem2 = {QStringLiteral("Pagavel somente no Real.")};
        p.firma = {QStringLiteral("0123"), QStringLiteral("COLEGIO QY LTDA"), QStringLiteral("7654321"), bank::firmaReal(1).series};
        return p;
    }
};

TEST(DigitosDosBancos, CheckDigitsOfTheBancoDoBrasilAndUnibancoNossoNumeros)
{
    EXPECT_EQ(cnab::DacNossoNumeroUnibanco(QStringLiteral("01234"), QStringLiteral("03"), QStringLiteral("2012")), QStringLiteral("9"));
    // 1*7 = 7, remainder 7; 00000000003 gives 27, remainder 5; remainder 10 and 0.
    EXPECT_EQ(cnab::DacNossoNumeroBB(QStringLiteral("10000000000")), QStringLiteral("7"));
    EXPECT_EQ(cnab::DacNossoNumeroBB(QStringLiteral("00000000003")), QStringLiteral("5"));
    EXPECT_EQ(cnab::DacNossoNumeroBB(QStringLiteral("00000000006")), QStringLiteral("X"));  // 54, remainder 10
    EXPECT_EQ(cnab::DacNossoNumeroBB(QStringLiteral("00000000000")), QStringLiteral("0"));
    bool ok = true;
    EXPECT_TRUE(cnab::DacNossoNumeroBB(QStringLiteral("1234567890"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(DigitosDosBancos, EveryWindowLayoutRunsFromColumnOneToItsLength)
{
    for (const cnab::Layout* l : cnab::layouts::remessasDasJanelas())
        EXPECT_EQ(cnab::verificaLayout(*l), QString()) << l->nome;
}

TEST_F(RemessasDasJanelas, BancoDoBrasilFileStampsTitlesAndCounters)
{
    constantesBancoDoBrasil();
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'S' WHERE HISNUMMAT = '09999'"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = CARDATVEN WHERE CARNUMMAT = '09999'"));  // paid: left out
    executa(QStringLiteral("INSERT INTO TRAILLER (TRLCODI, TRLQTDE) VALUES ('99', '000000000000009')"));

    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(pedidoBB());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    comparaComGolden(pedidoBB().caminho, QStringLiteral("bancodobrasil250.rem"));

    EXPECT_EQ(valor(QStringLiteral("SELECT PARCONT FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 43);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 11);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARCONT FROM XOVDPAR WHERE PARNUMUNI = '02'")).toInt(), 7);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO || CARDIGITO FROM XOVDCAR WHERE CARNUMMAT = '05678' AND CARDATPAG IS NULL")).toString(),
              QStringLiteral("12345600043") + cnab::DacNossoNumeroBB(QStringLiteral("12345600043")));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMBAN FROM XOVDCAR WHERE CARNUMMAT = '01234' AND CARDATPAG IS NULL")).toString(),
              QStringLiteral("001"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CAR_TAXA FROM XOVDCAR WHERE CARNUMMAT = '01234' AND CARDATPAG IS NULL")).toDouble(), 2.80);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = '09999' AND CARNOSSO IS NULL")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TRAILLER WHERE TRLCODI IS NOT NULL")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT TRLQTDE FROM TRAILLER WHERE TRLCODI IS NOT NULL")).toString(), QStringLiteral("000000000000003"));
}

// A title of a past year sent after the student's discount changed: 2012
// billed 823,08 at 33,33 %, his discount is 100 % now. The run numbers the
// title and sends what it bills; its discount and value stay those of 2012.
TEST_F(RemessasDasJanelas, BancoDoBrasilKeepsTheDiscountAndValueTheTitleWasBilledWith)
{
    constantesBancoDoBrasil();
    executa(QStringLiteral("UPDATE XOVDCAR SET CARPERDES = 33.33, CARVALCAR = 823.08, CARVALPAG = 823.08 WHERE CARNUMMAT = '01234'"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 100 WHERE ALUNUMMAT = '01234'"));

    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(pedidoBB());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMBAN FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toString(), QStringLiteral("001"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARPERDES FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDouble(), 33.33);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDouble(), 823.08);
    // The student without a discount of his own on the title keeps none.
    EXPECT_TRUE(valor(QStringLiteral("SELECT CARPERDES FROM XOVDCAR WHERE CARNUMMAT = '05678'")).isNull());
    EXPECT_TRUE(leArquivo(pedidoBB().caminho).contains("0000000082308")) << "o valor cobrado no arquivo";
}

// The nosso-número restoration reads the run's own file back: with an
// agreement whose first digit is not 9 (123456) every title's number comes
// back from its line; read again it restores nothing and says so.
TEST_F(RemessasDasJanelas, TheRestorationGivesBackEveryNumberOfTheBancoDoBrasilFile)
{
    constantesBancoDoBrasil();
    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(pedidoBB());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    const QString numeros = QStringLiteral("SELECT LIST(CARNUMMAT || ':' || CARNOSSO || '-' || CARDIGITO, ' ') FROM (SELECT * "
                                           "FROM XOVDCAR WHERE CARNOSSO IS NOT NULL ORDER BY CARNUMMAT)");
    const QString dados = valor(numeros).toString();
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO STARTING WITH '1234560004'")), 2) << dados.toStdString();
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = NULL, CARDIGITO = NULL"));

    const billing::ResultadoDaRestauracao restauracao =
        billing::restauraNossoNumero(QStringLiteral("01"), pedidoBB().caminho, QStringLiteral("2012"), QStringLiteral("05"));
    ASSERT_EQ(restauracao.situacao, billing::ResultadoDaRestauracao::Situacao::Concluida) << restauracao.erro.toStdString();
    EXPECT_EQ(restauracao.restaurados, 2);
    EXPECT_EQ(restauracao.naoAchados, QStringList());
    EXPECT_EQ(valor(numeros).toString(), dados);
    EXPECT_TRUE(billing::textoDoFimDaRestauracao(restauracao, QStringLiteral("bb.rem")).startsWith(QStringLiteral("FIM")));

    const billing::ResultadoDaRestauracao deNovo =
        billing::restauraNossoNumero(QStringLiteral("01"), pedidoBB().caminho, QStringLiteral("2012"), QStringLiteral("05"));
    EXPECT_EQ(deNovo.restaurados, 0);
    EXPECT_EQ(deNovo.linhasDeTitulo, 2);
    EXPECT_TRUE(billing::textoDoFimDaRestauracao(deNovo, QStringLiteral("bb.rem"))
                    .startsWith(QStringLiteral("Nenhum nosso número foi restaurado.")));
}

// A counter that lags behind the numbers already given (set back by hand,
// or kept per unit before) never gives a number an open title holds: the
// run skips past it instead of failing on the database's refusal.
TEST_F(RemessasDasJanelas, BancoDoBrasilSkipsTheNumbersATitleAlreadyHolds)
{
    constantesBancoDoBrasil();
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, "
                           "CARDATVEN, CARNUMBAN, CARNOSSO) VALUES ('01', '2012', '09999', 'P', '04', 400, 400, '2012-04-10', "
                           "'001', '12345600042')"));
    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(pedidoBB());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toString(), QStringLiteral("12345600043"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toString(), QStringLiteral("12345600044"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '09999' AND CARNUMPAR = '04'")).toString(),
              QStringLiteral("12345600042"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARCONT FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 44);
}

// Two units send their remittances one after the other, then the first
// runs again: each run sends its own unit's titles, a title is sent once,
// and a title sent keeps the number its slip carries.
TEST_F(RemessasDasJanelas, BancoDoBrasilSendsItsUnitsTitlesOnceAndASentTitleKeepsItsNumber)
{
    constantesBancoDoBrasil();
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALMAT) VALUES ('02', '1S', '1A SERIE', 500)"));
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, ALUTIPMAT) "
                           "VALUES ('02', '07777', '00001', 'LIA DA SILVA', 'P', 0, 'N')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPMAT, HIS_ARQ_REM) "
                           "VALUES ('02', '2012', '07777', '1S', 'A', '01', 'N', 'S')"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, CARDATVEN) "
                           "VALUES ('02', '2012', '07777', 'P', '05', 300, 300, '2012-05-10')"));
    const auto numeros = [&] {
        return valor(QStringLiteral("SELECT LIST(N, ' ') FROM (SELECT CARNUMUNI || ':' || CARNUMMAT || '=' || "
                                    "COALESCE(TRIM(CARNOSSO), '-') AS N FROM XOVDCAR ORDER BY CARNUMUNI, CARNUMMAT, CARNUMPAR)"))
            .toString();
    };

    const bank::ResultadoDaRemessa daUnidade01 = bank::geraRemessaBancoDoBrasil(pedidoBB());
    ASSERT_TRUE(daUnidade01.certo) << daUnidade01.erro.toStdString();
    EXPECT_EQ(daUnidade01.titulos, 2);
    comparaComGolden(pedidoBB().caminho, QStringLiteral("bancodobrasil250.rem"));

    bank::PedidoBancoDoBrasil p02 = pedidoBB();
    p02.unidade = QStringLiteral("02");
    p02.caminho = pasta.arquivo(QStringLiteral("bb02.rem"));
    const bank::ResultadoDaRemessa daUnidade02 = bank::geraRemessaBancoDoBrasil(p02);
    ASSERT_TRUE(daUnidade02.certo) << daUnidade02.erro.toStdString();
    EXPECT_EQ(daUnidade02.titulos, 1);
    EXPECT_EQ(numeros(), QStringLiteral("01:01234=12345600042 01:05678=12345600043 01:09999=- 02:07777=12345600044"));

    const QString antes = numeros();
    QFile::remove(pedidoBB().caminho);
    const bank::ResultadoDaRemessa denovo = bank::geraRemessaBancoDoBrasil(pedidoBB());
    EXPECT_FALSE(denovo.certo);
    EXPECT_EQ(denovo.erro, QStringLiteral("Nenhum título encontrado para a remessa."));
    EXPECT_EQ(numeros(), antes);
    EXPECT_FALSE(QFile::exists(pedidoBB().caminho));
}

TEST_F(RemessasDasJanelas, BancoDoBrasilFailureKeepsNothing)
{
    constantesBancoDoBrasil();
    // An agreement of five digits cannot make an 11-digit nosso número: the
    // run stops at the first title, after the counters were taken.
    executa(QStringLiteral("UPDATE XOVDCAP SET CAPCONVE = '12345'"));
    QFile antigo(pedidoBB().caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior");
    antigo.close();

    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(pedidoBB());
    EXPECT_FALSE(r.certo);
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_EQ(leArquivo(pedidoBB().caminho), QByteArray("anterior"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARCONT FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 41);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 10);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL")), 0);

    // Missing constants and an impossible date say so before anything is written.
    executa(QStringLiteral("DELETE FROM RESTIP2"));
    EXPECT_FALSE(bank::geraRemessaBancoDoBrasil(pedidoBB()).certo);
    constantesBancoDoBrasil();
    bank::PedidoBancoDoBrasil p = pedidoBB();
    p.dia = QStringLiteral("31");
    p.mes = QStringLiteral("02");
    EXPECT_FALSE(bank::geraRemessaBancoDoBrasil(p).certo);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 10);
}

TEST(RemessaBancoDoBrasilCaminho, DecemberProposesJanuaryOfTheNextYearAndTheFeeIsReadInCents)
{
    EXPECT_TRUE(bank::caminhoProposto(QDate(2012, 12, 3)).endsWith(QStringLiteral("REMESSA/012013.rem")));
    EXPECT_TRUE(bank::caminhoProposto(QDate(2012, 11, 3)).endsWith(QStringLiteral("REMESSA/112012.rem")));
    EXPECT_DOUBLE_EQ(bank::leTaxaDeCompensacao(QStringLiteral("2,80")), 2.80);
    EXPECT_DOUBLE_EQ(bank::leTaxaDeCompensacao(QString()), 0.0);
}

TEST_F(RemessasDasJanelas, UnibancoFileStampsTheHeaderAndMovesDueDates)
{
    contaUnibanco();
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(pedidoUnibanco(bank::BancoDaRemessa::Unibanco));
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    comparaComGolden(pedidoUnibanco(bank::BancoDaRemessa::Unibanco).caminho, QStringLiteral("unibanco400.rem"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NUSE || '/' || DARE FROM HEADER")).toString(), QStringLiteral("1/100612"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 11);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toDate(), QDate(2012, 6, 20));
}

// The family tab keeps a CEP as eight digits without a hyphen (older rows
// hold "NNNNN-NN"); the file takes the five digits and the ones after them,
// hyphen or not.
TEST_F(RemessasDasJanelas, UnibancoTakesTheCepSuffixAsStoredHyphenOrNot)
{
    contaUnibanco();
    for (const auto& [armazenado, prefixo, sufixo] :
         {std::tuple{"01310123", "01310", "123"}, {"01310-12", "01310", "12"}}) {
        SCOPED_TRACE(armazenado);
        executa(QStringLiteral("UPDATE XOVDRES SET RESNUMCEP = ? WHERE RESNUMCOD = '00001'"), {QLatin1String(armazenado)});
        const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
        QFile::remove(p.caminho);
        ASSERT_TRUE(bank::geraRemessaUnibanco(p).certo);
        const QList<QByteArray> linhas = leArquivo(p.caminho).split('\n');
        ASSERT_GE(linhas.size(), 2);
        EXPECT_EQ(linhas[1].mid(139, 5), QByteArray(prefixo));  // positions 140-144
        EXPECT_EQ(linhas[1].mid(144, qstrlen(sufixo)), QByteArray(sufixo));  // positions 145-147
    }
}

TEST_F(RemessasDasJanelas, UnibancoSkipsSeriesOfOtherAccountsAndUsesTheClassValue)
{
    contaUnibanco();
    executa(QStringLiteral("UPDATE HEADER SET HEASER2 = NULL, HEA_CLAVALMAT = 'S'"));
    bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    p.mensagem = false;
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 1);
    EXPECT_EQ(r.pulados.size(), 1);
    const QList<QByteArray> linhas = leArquivo(p.caminho).split('\n');
    ASSERT_EQ(linhas.size(), 4);  // header, one detail, trailer, and the empty rest
    EXPECT_EQ(linhas[1].mid(165, 15), QByteArray("000000000050000"));
    EXPECT_EQ(linhas[1].mid(180, 15), QByteArray("000000000000000"));
    EXPECT_EQ(linhas[1].mid(299, 6), QByteArray("000000"));
    EXPECT_EQ(linhas[2].mid(377, 17), QByteArray("00000000000050000"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDouble(), 500.0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toDouble(), 400.0);
}

TEST_F(RemessasDasJanelas, RealFileWritesOnlyTheFirmsSeries)
{
    contaUnibanco();
    const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Real);
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    comparaComGolden(p.caminho, QStringLiteral("real400.rem"));

    bank::PedidoUnibanco belmoro = p;
    belmoro.firma.series = bank::firmaReal(2).series;
    const bank::ResultadoDaRemessa nenhum = bank::geraRemessaUnibanco(belmoro);
    EXPECT_EQ(nenhum.titulos, 0);
    EXPECT_EQ(nenhum.pulados.size(), 2);
}

// The Real number carries four digits of the RGM and the return puts a
// zero in front of them: RGM 10005 would go out as 0005, the number of RGM
// 00005. Such a number is never sent: the run is refused before anything
// is written, naming each student; the file of the numbers that fit keeps
// its layout.
TEST_F(RemessasDasJanelas, RealRefusesAnRgmItsNumberCannotCarryAndNamesTheStudent)
{
    contaUnibanco();
    aluno(QStringLiteral("10005"), QStringLiteral("00001"), QStringLiteral("CAIO DEZ MIL"), QStringLiteral("P"), QStringLiteral("2S"),
          QStringLiteral("05"), QStringLiteral("S"));
    aluno(QStringLiteral("99999"), QStringLiteral("00001"), QStringLiteral("BIA NOVENTA"), QStringLiteral("P"), QStringLiteral("1S"),
          QStringLiteral("06"), QStringLiteral("S"));
    titulo(QStringLiteral("10005"), QDate(2012, 3, 10), 3333.33, 3333.33, false);
    titulo(QStringLiteral("99999"), QDate(2012, 3, 10), 400.0, 400.0, false);
    const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Real);
    const bank::ResultadoDaRemessa recusada = bank::geraRemessaUnibanco(p);
    EXPECT_FALSE(recusada.certo);
    for (const char* nome : {"RGM 10005 - CAIO DEZ MIL", "RGM 99999 - BIA NOVENTA"})
        EXPECT_TRUE(recusada.erro.contains(QString::fromUtf8(nome))) << recusada.erro.toStdString();
    EXPECT_FALSE(recusada.erro.contains(QStringLiteral("01234"))) << recusada.erro.toStdString();
    EXPECT_FALSE(QFile::exists(p.caminho));
    EXPECT_EQ(valor(QStringLiteral("SELECT NUSE || '/' || DARE FROM HEADER")).toString(), QStringLiteral("77/010101"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 10);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDate(), QDate(2012, 3, 10));

    // Taken out of the remittance, they leave the file of the others as it was.
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'N' WHERE HISNUMMAT IN ('10005', '99999')"));
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    comparaComGolden(p.caminho, QStringLiteral("real400.rem"));
}

TEST_F(RemessasDasJanelas, UnibancoFailureKeepsNoStampNoCounterAndNoFile)
{
    contaUnibanco();
    // A title worth less than it is owed gives a negative discount, which
    // the record has no room for: the run stops at that title.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = 999 WHERE CARNUMMAT = '05678'"));
    const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("desconto"))) << r.erro.toStdString();
    EXPECT_FALSE(QFile::exists(p.caminho));
    EXPECT_EQ(valor(QStringLiteral("SELECT NUSE || '/' || DARE FROM HEADER")).toString(), QStringLiteral("77/010101"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 10);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDate(), QDate(2012, 3, 10));
}

namespace {

bank::PedidoItau pedidoItau(const QString& pasta)
{
    bank::PedidoItau p;
    p.pasta = pasta;
    p.chaveDaConta = 1;
    p.unidade = QStringLiteral("01");
    p.ano = QStringLiteral("2012");
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("05");
    p.dia = QStringLiteral("01");
    p.mes = QStringLiteral("06");
    p.escola = {QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("012345678000195")};
    p.hoje = QDate(2012, 2, 15);
    return p;
}

}  // namespace

class RemessaItau : public RemessasDasJanelas {
protected:
    void SetUp() override
    {
        RemessasDasJanelas::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CODREG, CODREM, LITREM, CODSER, LITSER, CODEMP, NOMEMP, CODBAN, NOMBAN, "
                               "DATGRA, NUMSE, CARTEIRA) VALUES (1, '0', '1', 'REMESSA', '01', 'COBRANCA', '00571123457', "
                               "'COLEGIO PELUDINA', '341', 'BANCO ITAU SA', '010212', '1', '172')"));
        executa(QStringLiteral("INSERT INTO TRAILLER (CHAVE_CTC, CODREG, CODEMP) VALUES (1, '9', '00571123457')"));
        executa(QStringLiteral("UPDATE XOVDRES SET RESCPFPAI = '111.444.777-35' WHERE RESNUMCOD = '00001'"));
    }
};

TEST_F(RemessaItau, FileGivesEachTitleItsNossoNumeroAndDueMonth)
{
    // One title was billed under another bank but holds no number: the run
    // numbers it, and the number it gives is Itaú's.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '001' WHERE CARNUMMAT = '05678'"));
    const bank::PedidoItau p = pedidoItau(pasta.caminho());
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    comparaComGolden(bank::arquivoItau(p.pasta, p.hoje), QStringLiteral("itau172_janela.rem"));
    EXPECT_TRUE(bank::arquivoItau(p.pasta, p.hoje).endsWith(QStringLiteral("/Remessa150212.rem")));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toString(), QStringLiteral("01234062"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toDate(), QDate(2012, 6, 20));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DISTINCT CARNUMBAN) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL")).toString(),
              QStringLiteral("341"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATGRA FROM XOVDHEAD")).toString(), QStringLiteral("150212"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 11);
}

TEST_F(RemessaItau, EnrolmentUsesParcelCode99AndAFailureKeepsNothing)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARTIPPAG = 'M'"));
    bank::PedidoItau p = pedidoItau(pasta.caminho());
    p.tipo = QStringLiteral("M");
    p.escola.conta = QStringLiteral("1234");  // the account setting is one digit short
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("ITAU_CONTA")));
    EXPECT_FALSE(QFile::exists(bank::arquivoItau(p.pasta, p.hoje)));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATGRA FROM XOVDHEAD")).toString(), QStringLiteral("010212"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01'")).toInt(), 10);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDate(), QDate(2012, 3, 10));

    p.escola.conta = QStringLiteral("12345");
    ASSERT_TRUE(bank::geraRemessaItau172(p).certo);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toString(), QStringLiteral("01234992"));
}

namespace {

// Each title of the fixture: RGM, bank, nosso número, amount to pay, due
// date and payment date, one after the other.
QString titulosDaEscola()
{
    return db::executa(QStringLiteral("SELECT LIST(T, ' | ') FROM (SELECT CARNUMUNI || ':' || CARNUMMAT || ' ' || "
                                  "COALESCE(TRIM(CARNUMBAN), '-') || '/' || COALESCE(TRIM(CARNOSSO), '-') || ' ' || "
                                  "CAST(CARVALPAG AS NUMERIC(15, 2)) || ' ' || COALESCE(CAST(CARDATVEN AS VARCHAR(10)), '-') || ' ' || "
                                  "COALESCE(CAST(CARDATPAG AS VARCHAR(10)), '-') AS T FROM XOVDCAR "
                                  "ORDER BY CARNUMUNI, CARNUMMAT, CARNUMPAR)"))
        .valor()
        .toString();
}

}  // namespace

// Three banks' runs meet in one unit: an Itaú file sent one title, another
// was paid at the counter. The Banco do Brasil run numbers only the title
// no bank numbered, leaves the Itaú slip and the paid title as they are and
// names them; the Unibanco run, with the class value, then finds nothing of
// its own and changes nothing; the Itaú run made again resends its own title
// only.
TEST_F(RemessaItau, EachBanksRunLeavesOtherBanksSlipsAndPaidTitlesAsTheyAreAndNamesThem)
{
    constantesBancoDoBrasil();
    contaUnibanco();
    executa(QStringLiteral("UPDATE HEADER SET HEA_CLAVALMAT = 'S' WHERE AGEN IS NOT NULL"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'S' WHERE HISNUMMAT = '09999'"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2012-03-08', CARTIPBAI = 'M' WHERE CARNUMMAT = '09999'"));
    bank::PedidoItau soUm = pedidoItau(pasta.caminho());
    soUm.rgm = QStringLiteral("05678");
    ASSERT_TRUE(bank::geraRemessaItau172(soUm).certo);
    const QString depoisDoItau = titulosDaEscola();
    ASSERT_EQ(depoisDoItau, QStringLiteral("01:01234 -/- 365.00 2012-03-10 - | 01:05678 341/05678062 400.00 2012-06-20 - | "
                                           "01:09999 -/- 400.00 2012-03-10 2012-03-08"));

    const bank::ResultadoDaRemessa bb = bank::geraRemessaBancoDoBrasil(pedidoBB());
    ASSERT_TRUE(bb.certo) << bb.erro.toStdString();
    EXPECT_EQ(bb.titulos, 1);
    EXPECT_EQ(bb.recusados, (QStringList{QStringLiteral("unidade 01, ano 2012, RGM 09999, tipo P, parcela 05: já está pago (em "
                                                        "08/03/2012)"),
                                         QStringLiteral("unidade 01, ano 2012, RGM 05678, tipo P, parcela 05: já tem o nosso "
                                                        "número 05678062 do banco 341")}));
    const QString depoisDoBB = titulosDaEscola();
    EXPECT_EQ(depoisDoBB, QStringLiteral("01:01234 001/12345600042 365.00 2012-03-10 - | 01:05678 341/05678062 400.00 2012-06-20 - | "
                                         "01:09999 -/- 400.00 2012-03-10 2012-03-08"));
    comparaComGolden(pedidoBB().caminho, QStringLiteral("bancodobrasil250_so_o_seu.rem"));

    const bank::PedidoUnibanco unibanco = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    const bank::ResultadoDaRemessa ub = bank::geraRemessaUnibanco(unibanco);
    EXPECT_FALSE(ub.certo);
    EXPECT_TRUE(ub.erro.startsWith(QStringLiteral("Nenhum título a enviar.")) && ub.erro.contains(QStringLiteral("RGM 01234"))
                && ub.erro.contains(QStringLiteral("do banco 001")) && ub.erro.contains(QStringLiteral("RGM 09999")))
        << ub.erro.toStdString();
    EXPECT_FALSE(QFile::exists(unibanco.caminho));
    EXPECT_EQ(titulosDaEscola(), depoisDoBB);

    const bank::PedidoItau todos = pedidoItau(pasta.caminho());
    QFile::remove(bank::arquivoItau(todos.pasta, todos.hoje));
    const bank::ResultadoDaRemessa itau = bank::geraRemessaItau172(todos);
    ASSERT_TRUE(itau.certo) << itau.erro.toStdString();
    EXPECT_EQ(itau.titulos, 1);
    EXPECT_EQ(itau.recusados.size(), 2);
    EXPECT_EQ(titulosDaEscola(), depoisDoBB);
    const QByteArray arquivo = leArquivo(bank::arquivoItau(todos.pasta, todos.hoje));
    EXPECT_TRUE(arquivo.contains("17205678062")) << arquivo.toStdString();
    EXPECT_FALSE(arquivo.contains("01234062")) << arquivo.toStdString();
}

// A unit's Unibanco run sends that unit's titles: a title of unit 02, of a
// series of the account, stays out of unit 01's file and keeps its due date.
TEST_F(RemessasDasJanelas, UnibancoSendsOnlyItsOwnUnitsTitles)
{
    contaUnibanco();
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALMAT) VALUES ('02', '1S', '1A SERIE', 500)"));
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, ALUTIPMAT) "
                           "VALUES ('02', '07777', '00001', 'LIA DA SILVA', 'P', 0, 'N')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPMAT, HIS_ARQ_REM) "
                           "VALUES ('02', '2012', '07777', '1S', 'A', '01', 'N', 'S')"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, CARDATVEN) "
                           "VALUES ('02', '2012', '07777', 'P', '05', 300, 300, '2012-05-10')"));
    const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    comparaComGolden(p.caminho, QStringLiteral("unibanco400.rem"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = '02'")).toDate(), QDate(2012, 5, 10));
}

// Whether a student is left out as transferred is the school year's own
// record: his latest year's type (a transfer in the next year) does not
// keep this year's fees from the bank, and a transfer this year does. (The
// Unibanco run stores no number, so the Itaú run may send the same titles.)
TEST_F(RemessaItau, TheRunsReadTheTransferFromTheYearsOwnRecord)
{
    contaUnibanco();
    executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'T' WHERE ALUNUMMAT = '01234'"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'T' WHERE HISNUMMAT = '05678'"));
    const auto enviado = [&](const QByteArray& arquivo, const char* nome) { return arquivo.contains(nome); };
    {
        SCOPED_TRACE("Unibanco");
        const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
        const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        const QByteArray arquivo = leArquivo(p.caminho);
        EXPECT_TRUE(enviado(arquivo, "DA SILVA"));
        EXPECT_FALSE(enviado(arquivo, "MARIA SOUZA"));
    }
    {
        SCOPED_TRACE("Itaú");
        const bank::PedidoItau p = pedidoItau(pasta.caminho());
        const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        const QByteArray arquivo = leArquivo(bank::arquivoItau(p.pasta, p.hoje));
        EXPECT_TRUE(enviado(arquivo, "DA SILVA"));
        EXPECT_FALSE(enviado(arquivo, "MARIA SOUZA"));
    }
}

// A school year billed into the next calendar year: parcel 05 of 2012 due
// in January 2013 is sent, in its own calendar year, and the file carries
// that year.
TEST_F(RemessaItau, ATitleOfTheYearDueInTheNextCalendarYearIsSentWithItsYear)
{
    contaUnibanco();
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATVEN = '2013-01-10' WHERE CARNUMMAT IN ('01234', '05678')"));
    bank::PedidoItau itau = pedidoItau(pasta.caminho());
    itau.rgm = QStringLiteral("01234");
    itau.mes = QStringLiteral("01");
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(itau);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 1);
    const QByteArray arquivo = leArquivo(bank::arquivoItau(itau.pasta, itau.hoje));
    ASSERT_GT(arquivo.size(), 402 + 60);
    EXPECT_EQ(arquivo.mid(402 + 54, 6), QByteArray("100113"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '01234'")).toDate(), QDate(2013, 1, 10));

    bank::PedidoUnibanco unibanco = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    unibanco.rgm = QStringLiteral("05678");
    unibanco.mes = QStringLiteral("02");
    const bank::ResultadoDaRemessa u = bank::geraRemessaUnibanco(unibanco);
    ASSERT_TRUE(u.certo) << u.erro.toStdString();
    EXPECT_EQ(u.titulos, 1);
    const QByteArray doUnibanco = leArquivo(unibanco.caminho);
    ASSERT_GT(doUnibanco.size(), 402 + 22);
    EXPECT_EQ(doUnibanco.mid(402 + 16, 6), QByteArray("100213"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toDate(), QDate(2013, 2, 10));
}
