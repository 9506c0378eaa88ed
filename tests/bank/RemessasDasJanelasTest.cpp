#include "bank/RemessaBancoDoBrasil.h"
#include "bank/RemessaItau172.h"
#include "bank/RemessaUnibanco.h"
#include "bank/RetornoUnibancoReal.h"
#include "bank/TFrm_RET_UNIBANCO_BELMOR_Unit.h"
#include "app/Sessao.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "cnab/DigitosDosBancos.h"
#include "cnab/layouts/Remessas.h"
#include "db/Consulta.h"
#include "support/BancoDeTeste.h"
#include "support/Golden.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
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
// runs again into a new file: each run sends its own unit's titles, a title
// is numbered once, and made again the run sends the unit's open titles of
// the agreement again, each with the number its slip carries.
TEST_F(RemessasDasJanelas, BancoDoBrasilSendsItsUnitsTitlesAndASentTitleGoesAgainWithItsNumber)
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
    bank::PedidoBancoDoBrasil outraVez = pedidoBB();
    outraVez.caminho = pasta.arquivo(QStringLiteral("bb_de_novo.rem"));
    const bank::ResultadoDaRemessa denovo = bank::geraRemessaBancoDoBrasil(outraVez);
    ASSERT_TRUE(denovo.certo) << denovo.erro.toStdString();
    EXPECT_EQ(denovo.titulos, 2);
    EXPECT_EQ(numeros(), antes);
    // The same titles with the same numbers, due dates and amounts: only the
    // counters the header and trailer carry of this run may differ.
    const QList<QByteArray> primeiro = leArquivo(pedidoBB().caminho).split('\n');
    const QList<QByteArray> segundo = leArquivo(outraVez.caminho).split('\n');
    ASSERT_EQ(segundo.size(), primeiro.size());
    for (qsizetype i = 2; i + 2 < primeiro.size(); ++i)
        EXPECT_EQ(segundo[i], primeiro[i]) << i;
}

TEST_F(RemessasDasJanelas, BancoDoBrasilFailureKeepsNothing)
{
    constantesBancoDoBrasil();
    // An agreement of five digits cannot make an 11-digit nosso número: the
    // run stops at the first title, after the counters were taken.
    executa(QStringLiteral("UPDATE XOVDCAP SET CAPCONVE = '12345'"));

    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(pedidoBB());
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("seis dígitos"))) << r.erro.toStdString();
    EXPECT_FALSE(QFile::exists(pedidoBB().caminho));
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

// Two Unibanco accounts of the school: the return names no agreement, so
// it is read for the account the clerk picks, and settles only a title
// that account's remittance sent; read for the other account it settles
// nothing and keeps the payment as unmatched, and an account of another
// bank refuses the file.
TEST_F(RemessasDasJanelas, AUnibancoReturnSettlesOnlyTheTitlesOfTheAccountItIsReadFor)
{
    contaUnibanco();
    executa(QStringLiteral("INSERT INTO HEADER (CODI, CORE, LIRE, COSE, LISE, AGEN, GRUP, FORM, CRIT, POST, NGRU, BAN1, DARE, DENS, LIDE, "
                           "BAN2, BAN3, VERA, NUSE, HEA_BANCO, HEA_CLAVALMAT, HEASER1, HEASER2) VALUES ('0', '1', 'REMESSA', '01', "
                           "'COBRANCA', '04560067890', 'GR01', 'F', 'C', 'P', '0000001', '', '010101', '01600', 'BPI', '', '', '001', "
                           "'77', 'UNIBANCO', 'N', '1S', '2S')"));
    ASSERT_TRUE(bank::geraRemessaUnibanco(pedidoUnibanco(bank::BancoDaRemessa::Unibanco)).certo);
    const auto contas = bank::contasDoRetornoUnibancoReal();
    ASSERT_EQ(contas.size(), 2);
    EXPECT_EQ(contas[0].second, QStringLiteral("409|123|12345|"));
    EXPECT_EQ(contas[1].second, QStringLiteral("409|456|67890|"));

    // The bank pays MARIA's slip: RGM 05678, parcel 05, due 20/06/2012.
    const auto linha = [](QChar tipo, int sequencia, const QList<std::pair<int, QString>>& campos) {
        QString l(400, QLatin1Char(' '));
        l[0] = tipo;
        for (const auto& [coluna, texto] : campos)
            l.replace(coluna - 1, texto.size(), texto);
        l.replace(394, 6, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
        return l.toLatin1() + "\r\n";
    };
    const QByteArray retorno = linha(QLatin1Char('0'), 1, {{1, QStringLiteral("02RETORNO01")}, {77, QStringLiteral("409")}})
                               + linha(QLatin1Char('1'), 2, {{66, QStringLiteral("0567805")}, {109, QStringLiteral("06")},
                                                             {111, QStringLiteral("150612")}, {147, QStringLiteral("200612")},
                                                             {254, QStringLiteral("0000000040000")}, {267, QStringLiteral("0000000000000")}})
                               + linha(QLatin1Char('9'), 3, {});
    ContextoDaSessao contexto;
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.ano = QStringLiteral("2012");
    contexto.tipoEscola = 1;
    const auto pago = [&] {
        return valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toDate();
    };
    const QDate aberto = pago();

    const auto real = bank::processaRetornoUnibancoReal(retorno, QStringLiteral("te1.ret"), bank::BancoUnibancoReal::Unibanco, contexto,
                                                        QStringLiteral("356|123|7654321|"));
    EXPECT_FALSE(real.gravado);
    EXPECT_TRUE(real.erro.contains(QStringLiteral("não é do Unibanco"))) << real.erro.toStdString();

    const auto outra = bank::processaRetornoUnibancoReal(retorno, QStringLiteral("te1.ret"), bank::BancoUnibancoReal::Unibanco, contexto,
                                                         contas[1].second);
    ASSERT_TRUE(outra.gravado) << outra.erro.toStdString();
    EXPECT_EQ(outra.baixados, 0);
    EXPECT_EQ(outra.desconhecidos, 1);
    EXPECT_EQ(pago(), aberto);

    // The window reads the file for the account picked in "Conta".
    sessao().LegendaUnidade = QStringLiteral("01 - COLEGIO");
    sessao().AnoLetivo = QStringLiteral("2012");
    QDir(pasta.caminho()).mkpath(QStringLiteral("ret"));
    pasta.escreve(QStringLiteral("ret/te0002.ret"), retorno);
    TFrm_RET_UNIBANCO_BELMOR_Unit janela;
    auto* conta = janela.findChild<QComboBox*>(QStringLiteral("cbCONTA"));
    ASSERT_NE(conta, nullptr);
    ASSERT_EQ(conta->count(), 2);
    conta->setCurrentIndex(0);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("ret/BK0002.ret"))));
    EXPECT_EQ(pago(), QDate(2012, 6, 15));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = '05678'")).toDouble(), 400.0);
}

// The return window's "Conta" names each account by the agency and account
// the school typed, leading zeros and all, though the key it reads the file
// for drops them.
TEST_F(RemessasDasJanelas, TheReturnWindowNamesEachAccountAsTheSchoolTypedIt)
{
    contaUnibanco();
    const struct Firma {
        Firma()
        {
            qputenv("MORVALINE_REAL_AGENCIA", "0123");
            qputenv("MORVALINE_REAL_FIRMA2_NOME", "COLEGIO MORVALINE LTDA");
            qputenv("MORVALINE_REAL_FIRMA2_CONTA", "0654321");
        }
        ~Firma()
        {
            for (const char* v : {"MORVALINE_REAL_AGENCIA", "MORVALINE_REAL_FIRMA2_NOME", "MORVALINE_REAL_FIRMA2_CONTA"})
                qunsetenv(v);
        }
    } firma;
    TFrm_RET_UNIBANCO_BELMOR_Unit janela;
    auto* conta = janela.findChild<QComboBox*>(QStringLiteral("cbCONTA"));
    ASSERT_NE(conta, nullptr);
    QStringList contas;
    for (int i = 0; i < conta->count(); ++i)
        contas << conta->itemText(i) + QStringLiteral(" = ") + conta->itemData(i).toString();
    EXPECT_EQ(contas, (QStringList{QStringLiteral("Unibanco: agência 0123, conta 0012345 = 409|123|12345|"),
                                   QStringLiteral("Banco Real: firma 2 (COLEGIO MORVALINE LTDA), agência 0123, conta 0654321 = "
                                                  "356|123|654321|")}))
        << contas.join(QLatin1Char('\n')).toStdString();

    // A file read with the other bank's button for the account picked is
    // refused, naming that account as "Conta" shows it.
    sessao().LegendaUnidade = QStringLiteral("01 - COLEGIO");
    sessao().AnoLetivo = QStringLiteral("2012");
    QDir(pasta.caminho()).mkpath(QStringLiteral("ret"));
    pasta.escreve(QStringLiteral("ret/te0003.ret"), QByteArray("0"));
    for (const auto& [indice, botao, esperado] :
         {std::tuple{0, "SpeedButton2", "A conta escolhida (Unibanco: agência 0123, conta 0012345) não é do Banco Real"},
          std::tuple{1, "sbEXECUTAR",
                     "A conta escolhida (Banco Real: firma 2 (COLEGIO MORVALINE LTDA), agência 0123, conta 0654321) não é do "
                     "Unibanco"}}) {
        SCOPED_TRACE(botao);
        GravadorDeMensagens mensagens;
        TFrm_RET_UNIBANCO_BELMOR_Unit outra;
        outra.findChild<QComboBox*>(QStringLiteral("cbCONTA"))->setCurrentIndex(indice);
        QTest::mouseClick(outra.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
        QTest::mouseClick(outra.findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
        QTest::mouseClick(outra.findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
        EXPECT_TRUE(mensagens.ultimo().startsWith(QString::fromUtf8(esperado))) << mensagens.ultimo().toStdString();
        EXPECT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("ret/te0003.ret"))));
    }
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
    belmoro.caminho = pasta.arquivo(QStringLiteral("belmoro.txt"));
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
// keep this year's fees from the bank, and a transfer this year does. Each
// bank's run on titles no run sent yet.
class TransferenciaNaRemessa : public RemessaItau, public ::testing::WithParamInterface<bool> {};

TEST_P(TransferenciaNaRemessa, TheRunsReadTheTransferFromTheYearsOwnRecord)
{
    contaUnibanco();
    executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'T' WHERE ALUNUMMAT = '01234'"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'T' WHERE HISNUMMAT = '05678'"));
    const auto enviado = [&](const QByteArray& arquivo, const char* nome) { return arquivo.contains(nome); };
    if (GetParam()) {
        SCOPED_TRACE("Unibanco");
        const bank::PedidoUnibanco p = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
        const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        const QByteArray arquivo = leArquivo(p.caminho);
        EXPECT_TRUE(enviado(arquivo, "DA SILVA"));
        EXPECT_FALSE(enviado(arquivo, "MARIA SOUZA"));
    } else {
        SCOPED_TRACE("Itaú");
        const bank::PedidoItau p = pedidoItau(pasta.caminho());
        const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        const QByteArray arquivo = leArquivo(bank::arquivoItau(p.pasta, p.hoje));
        EXPECT_TRUE(enviado(arquivo, "DA SILVA"));
        EXPECT_FALSE(enviado(arquivo, "MARIA SOUZA"));
    }
}

INSTANTIATE_TEST_SUITE_P(UnibancoEItau, TransferenciaNaRemessa, ::testing::Bool());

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

// Slips of other Itaú agreements kept their number before titles kept
// their agreement: a second copy of another account (00000001) and the
// boleto component's slip (00000047). The portfolio-172 run is not theirs:
// it leaves both as they stand, names them, and numbers only the title
// that held none.
TEST_F(RemessaItau, ARunLeavesTheSlipsOfAnotherItauAgreementAsTheyStand)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341', CARNOSSO = '00000001', CARDIGITO = '7' WHERE CARNUMMAT = '01234'"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'S' WHERE HISNUMMAT = '09999'"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341', CARNOSSO = '00000047', CARDIGITO = '3' WHERE CARNUMMAT = '09999'"));
    const bank::PedidoItau p = pedidoItau(pasta.caminho());
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 1);
    ASSERT_EQ(r.recusados.size(), 2);
    EXPECT_TRUE(r.recusados.join(QLatin1Char('\n')).contains(QStringLiteral("RGM 01234, tipo P, parcela 05: já tem o nosso número "
                                                                             "00000001 do banco 341")))
        << r.recusados.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(titulosDaEscola(), QStringLiteral("01:01234 341/00000001 365.00 2012-03-10 - | 01:05678 341/05678062 400.00 "
                                                "2012-06-20 - | 01:09999 341/00000047 400.00 2012-03-10 -"));
    const QByteArray arquivo = leArquivo(bank::arquivoItau(p.pasta, p.hoje));
    EXPECT_FALSE(arquivo.contains("00000001")) << arquivo.toStdString();
    EXPECT_FALSE(arquivo.contains("00000047")) << arquivo.toStdString();
}

// The run made again for the next month, another day: the title sent in
// June keeps its number and its due date (the payer holds that slip, and the
// return reads the parcel from the number) and is sent again as it stands;
// the title that had no number takes July's.
TEST_F(RemessaItau, ARunForAnotherMonthSendsASentTitleAgainAsItStands)
{
    bank::PedidoItau junho = pedidoItau(pasta.caminho());
    junho.rgm = QStringLiteral("01234");
    ASSERT_TRUE(bank::geraRemessaItau172(junho).certo);
    bank::PedidoItau julho = pedidoItau(pasta.caminho());
    julho.mes = QStringLiteral("07");
    julho.hoje = QDate(2012, 2, 16);
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(julho);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(titulosDaEscola(), QStringLiteral("01:01234 341/01234062 365.00 2012-06-10 - | 01:05678 341/05678072 400.00 "
                                                "2012-07-20 - | 01:09999 -/- 400.00 2012-03-10 -"));
    comparaComGolden(bank::arquivoItau(julho.pasta, julho.hoje), QStringLiteral("itau172_reenvio.rem"));
}

// A title the run numbered before titles kept their agreement (its RGM,
// parcel code and year) is the run's own slip: made again for another
// month, the run sends it as it stands and marks it with its agreement.
TEST_F(RemessaItau, ASlipNumberedBeforeTitlesKeptTheirAgreementIsSentAgainAsItStands)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341', CARNOSSO = '01234052', CARDIGITO = '1', CARDATVEN = '2012-05-10' "
                           "WHERE CARNUMMAT = '01234'"));
    bank::PedidoItau julho = pedidoItau(pasta.caminho());
    julho.rgm = QStringLiteral("01234");
    julho.mes = QStringLiteral("07");
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(julho);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 1);
    EXPECT_EQ(titulosDaEscola(), QStringLiteral("01:01234 341/01234052 365.00 2012-05-10 - | 01:05678 -/- 400.00 2012-04-20 - | "
                                                "01:09999 -/- 400.00 2012-03-10 -"));
    const QByteArray arquivo = leArquivo(bank::arquivoItau(julho.pasta, julho.hoje));
    ASSERT_GT(arquivo.size(), 402 + 60);
    EXPECT_EQ(arquivo.mid(402 + 14, 12), QByteArray("17201234052") + arquivo.mid(402 + 25, 1));
    EXPECT_EQ(arquivo.mid(402 + 54, 6), QByteArray("100512"));
}

// A file a run wrote may not have reached the bank yet, and its titles are
// stamped as sent: a second run of the month under the name the window
// proposes is given the next free name, and a run under a name a file has
// is refused and leaves that file as it was.
TEST_F(RemessasDasJanelas, ARemittanceFileIsNeverWrittenOver)
{
    constantesBancoDoBrasil();
    const QString doMes = pasta.arquivo(QStringLiteral("062012.rem"));
    bank::PedidoBancoDoBrasil primeira = pedidoBB();
    primeira.caminho = bank::nomeLivre(doMes);
    primeira.rgm = QStringLiteral("01234");
    ASSERT_TRUE(bank::geraRemessaBancoDoBrasil(primeira).certo);
    const QByteArray daPrimeira = leArquivo(doMes);

    bank::PedidoBancoDoBrasil mesmoNome = pedidoBB();
    mesmoNome.caminho = doMes;
    const bank::ResultadoDaRemessa recusada = bank::geraRemessaBancoDoBrasil(mesmoNome);
    EXPECT_FALSE(recusada.certo);
    EXPECT_TRUE(recusada.erro.contains(QStringLiteral("já existe"))) << recusada.erro.toStdString();
    EXPECT_EQ(leArquivo(doMes), daPrimeira);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL")), 1);

    bank::PedidoBancoDoBrasil segunda = pedidoBB();
    segunda.caminho = bank::nomeLivre(doMes);
    EXPECT_EQ(segunda.caminho, pasta.arquivo(QStringLiteral("062012_2.rem")));
    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(segunda);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(leArquivo(doMes), daPrimeira);
    EXPECT_TRUE(leArquivo(segunda.caminho).contains("12345600042"));

    // The Itaú file of the day: a second run writes the day's next name.
    executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CODREG, CODREM, LITREM, CODSER, LITSER, CODEMP, NOMEMP, CODBAN, NOMBAN, "
                           "DATGRA, NUMSE, CARTEIRA) VALUES (1, '0', '1', 'REMESSA', '01', 'COBRANCA', '00571123457', "
                           "'COLEGIO PELUDINA', '341', 'BANCO ITAU SA', '010212', '1', '172')"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, CARDATVEN) "
                           "VALUES ('01', '2012', '01234', 'P', '06', 350, 365, '2012-06-10')"));
    bank::PedidoItau itau = pedidoItau(pasta.caminho());
    const QString doDia = bank::arquivoItau(itau.pasta, itau.hoje);
    QFile dele(doDia);
    ASSERT_TRUE(dele.open(QIODevice::WriteOnly));
    dele.write("parcela 05");
    dele.close();
    itau.parcela = QStringLiteral("06");
    const bank::ResultadoDaRemessa doItau = bank::geraRemessaItau172(itau);
    ASSERT_TRUE(doItau.certo) << doItau.erro.toStdString();
    EXPECT_EQ(doItau.caminho, pasta.caminho() + QStringLiteral("/Remessa150212_2.rem"));
    EXPECT_EQ(leArquivo(doDia), QByteArray("parcela 05"));
    EXPECT_TRUE(leArquivo(doItau.caminho).contains("17201234062"));
}

// The Unibanco run marks what it sends with its bank and agreement: the
// Banco do Brasil run then leaves those titles alone and names them (one
// title never goes to two banks), and the Unibanco run made again for
// another month sends them as they stand, with the due date their slips
// carry (the return finds the title by it).
TEST_F(RemessasDasJanelas, AUnibancoRunMarksWhatItSendsAndNeverReDatesIt)
{
    contaUnibanco();
    constantesBancoDoBrasil();
    const bank::PedidoUnibanco junho = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(junho);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    ASSERT_EQ(r.titulos, 2);
    const QString enviados = titulosDaEscola();
    EXPECT_EQ(enviados, QStringLiteral("01:01234 409/- 365.00 2012-06-10 - | 01:05678 409/- 400.00 2012-06-20 - | "
                                       "01:09999 -/- 400.00 2012-03-10 -"));

    const bank::ResultadoDaRemessa bb = bank::geraRemessaBancoDoBrasil(pedidoBB());
    EXPECT_FALSE(bb.certo);
    EXPECT_TRUE(bb.erro.contains(QStringLiteral("RGM 01234, tipo P, parcela 05: já foi enviado ou impresso pelo convênio "
                                                "(banco 409, agência 123, conta 12345)")))
        << bb.erro.toStdString();
    EXPECT_EQ(titulosDaEscola(), enviados);

    bank::PedidoUnibanco julho = pedidoUnibanco(bank::BancoDaRemessa::Unibanco);
    julho.caminho = pasta.arquivo(QStringLiteral("remessa_julho.txt"));
    julho.mes = QStringLiteral("07");
    const bank::ResultadoDaRemessa denovo = bank::geraRemessaUnibanco(julho);
    ASSERT_TRUE(denovo.certo) << denovo.erro.toStdString();
    EXPECT_EQ(denovo.titulos, 2);
    EXPECT_EQ(titulosDaEscola(), enviados);
    const QByteArray arquivo = leArquivo(julho.caminho);
    ASSERT_GT(arquivo.size(), 402 + 22);
    EXPECT_EQ(arquivo.mid(402 + 16, 6), QByteArray("100612"));
}

// The restoration reads back the numbers the Banco do Brasil file sent, and
// gives one only to the open title it was for: a title paid since keeps
// what it has, named, and the unit's other open title takes its own.
TEST_F(RemessasDasJanelas, TheRestorationGivesNoNumberToAPaidTitle)
{
    constantesBancoDoBrasil();
    ASSERT_TRUE(bank::geraRemessaBancoDoBrasil(pedidoBB()).certo);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = NULL, CARDIGITO = NULL"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2012-03-09', CARTIPBAI = 'M' WHERE CARNUMMAT = '01234'"));

    const billing::ResultadoDaRestauracao r =
        billing::restauraNossoNumero(QStringLiteral("01"), pedidoBB().caminho, QStringLiteral("2012"), QStringLiteral("05"));
    ASSERT_EQ(r.situacao, billing::ResultadoDaRestauracao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.restaurados, 1);
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas.first().startsWith(QStringLiteral("RGM 01234 (linha "))) << r.falhas.first().toStdString();
    EXPECT_TRUE(r.falhas.first().contains(QStringLiteral("está pago"))) << r.falhas.first().toStdString();
    EXPECT_EQ(titulosDaEscola(), QStringLiteral("01:01234 001/- 365.00 2012-03-10 2012-03-09 | 01:05678 001/12345600043 400.00 "
                                                "2012-04-20 - | 01:09999 -/- 400.00 2012-03-10 -"));
}

// Two workstations: while this Itaú run writes its first title, another
// workstation's Unibanco run sends the second one and commits. This run
// then gives no Itaú number to a slip sent to Unibanco: it stops, says so,
// and keeps nothing (no title numbered, no file); the other's title stays
// as the other left it.
TEST_F(RemessaItau, ATitleAnotherWorkstationSentMeanwhileIsLeftAsItIs)
{
    executa(QStringLiteral("CREATE TRIGGER OUTRA_ESTACAO FOR XOVDCAR BEFORE UPDATE AS BEGIN "
                           "IF (OLD.CARNUMMAT = '01234' AND RDB$GET_CONTEXT('USER_SESSION', 'ENVIOU') IS NULL) THEN BEGIN "
                           "RDB$SET_CONTEXT('USER_SESSION', 'ENVIOU', '1'); "
                           "IN AUTONOMOUS TRANSACTION DO UPDATE XOVDCAR SET CARNUMBAN = '409', CARCONVENIO = '409|123|12345|', "
                           "CARDATVEN = '2012-05-20' WHERE CARNUMMAT = '05678'; END END"));
    const bank::PedidoItau p = pedidoItau(pasta.caminho());
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
    executa(QStringLiteral("DROP TRIGGER OUTRA_ESTACAO"));
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("RGM 05678")) && r.erro.contains(QStringLiteral("Outra estação")))
        << r.erro.toStdString();
    EXPECT_EQ(titulosDaEscola(), QStringLiteral("01:01234 -/- 365.00 2012-03-10 - | 01:05678 409/- 400.00 2012-05-20 - | "
                                                "01:09999 -/- 400.00 2012-03-10 -"));
    EXPECT_FALSE(QFile::exists(bank::arquivoItau(p.pasta, p.hoje)));
}
