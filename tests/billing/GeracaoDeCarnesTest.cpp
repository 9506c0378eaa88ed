#include "app/Sessao.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/ConfirmacaoComArquivo.h"
#include "billing/GeracaoDeCarnes.h"
#include "db/Banco.h"
#include "db/Recibo.h"
#include "billing/TfrmGeraCarne_Unit.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/Golden.h"
#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <future>
#include <iostream>
#include <thread>
#include <tuple>

using namespace billing;

namespace {

// Unit 01, year 2026, class 1S at 400,00; Ana (10 % discount, slips on),
// Bruno (own due day 12, slips off), Caio transferred; an Itaú account
// numbering from 100; the year's sequence at 40.
class GeracaoDeCarnesTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped())
            return;
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2026', 40)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('01', '1S', 400, 1)"));
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                               "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM, CTC_NOMEC, CTC_CPFCNPJ) "
                               "VALUES (1, '341', '0057', '12345', '7', '1', '99999999', '100', 'COLEGIO MORVALINE', '12345678000190')"));
        executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CARTEIRA) VALUES (1, '175')"));
        aluno(QStringLiteral("00001"), QStringLiteral("ANA SOUZA"), QStringLiteral("00010"), 0, 10, QStringLiteral("N"),
              QStringLiteral("S"), QStringLiteral("01"));
        aluno(QStringLiteral("00002"), QStringLiteral("BRUNO LIMA"), QStringLiteral("00020"), 12, 0, QStringLiteral("N"),
              QStringLiteral("N"), QStringLiteral("02"));
        aluno(QStringLiteral("00003"), QStringLiteral("CAIO DIAS"), QStringLiteral("00030"), 0, 0, QStringLiteral("T"),
              QStringLiteral("S"), QStringLiteral("03"));
    }

    // Saved as the student window saves a new student, in RGM order; the
    // family typed by its code with the mother's name and the address.
    void aluno(const QString& rgm, const QString& nome, const QString& familia, int dia, int desconto, const QString& tipo,
               const QString& slips, const QString& chamada, const QString& unidade = QStringLiteral("01"))
    {
        masterdata::FichaDoAluno f;
        f.codigoFamilia = familia;
        f.nome = nome;
        f.respFinanceiro = QStringLiteral("M");
        f.respPedagogico = QStringLiteral("A");
        f.diaVencimento = dia ? QString::number(dia) : QString();
        f.percDesconto = desconto ? QString::number(desconto) : QString();
        f.qtdParcelas = QStringLiteral("13");
        f.serie = QStringLiteral("1S");
        f.turma = QStringLiteral("A");
        f.chamada = chamada;
        f.tipoMatricula = desconto ? QStringLiteral("D") : tipo;
        f.arquivoRemessa = slips == QLatin1String("S");
        f.nomeMae = QStringLiteral("MAE");
        f.endereco = QStringLiteral("RUA UM, 1");
        f.bairro = QStringLiteral("CENTRO");
        f.cidade = QStringLiteral("SAO PAULO");
        f.estadoFamilia = QStringLiteral("SP");
        f.cep = QStringLiteral("01234567");
        ContextoDaSessao c;
        c.unidadeAtual = unidade;
        c.ano = QStringLiteral("2026");
        const auto r = masterdata::gravaCadastro(f, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), c);
        ASSERT_TRUE(r.gravado) << nome.toStdString();
        ASSERT_EQ(r.rgm, rgm);
    }

    PedidoDeCarnes pedido() const
    {
        PedidoDeCarnes p;
        p.unidade = QStringLiteral("01");
        p.ano = p.anoPrincipal = QStringLiteral("2026");
        p.dia = 5;
        p.mes = 3;
        p.parcela = QStringLiteral("03");
        p.chaveConta = 1;
        QDir().mkpath(pasta.arquivo(QStringLiteral("Remessa")));
        p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("Remessa/260201.rem"));
        p.hoje = QDate(2026, 2, 1);
        p.usuario = QStringLiteral("ADM");
        return p;
    }

    QString titulo(const QString& rgm, const QString& parcela, const char* coluna)
    {
        return valor(QStringLiteral("SELECT ") + QLatin1String(coluna)
                         + QStringLiteral(" FROM XOVDCAR WHERE CARNUMMAT = ? AND CARNUMPAR = ?"),
                     {rgm, parcela})
            .toString();
    }

    // "Gerar" clicked in the window with March's parcel on the 5th of 2026
    // chosen (and the RGM typed, when given), the remittance folder the
    // test's own.
    void geraNaJanela(TfrmGeraCarne_Unit& janela, const QString& rgm = {})
    {
        qputenv("MORVALINE_PASTA_REMESSA", pasta.arquivo(QStringLiteral("Remessa")).toUtf8());
        filho<QComboBox>(&janela, QStringLiteral("cbAnoLet"))->setCurrentText(QStringLiteral("2026"));
        filho<QComboBox>(&janela, QStringLiteral("cbDiaVenc"))->setCurrentText(QStringLiteral("05"));
        filho<QComboBox>(&janela, QStringLiteral("cbMesVenc"))->setCurrentText(QStringLiteral("03"));
        filho<QComboBox>(&janela, QStringLiteral("cbNumPar"))->setCurrentText(QStringLiteral("03"));
        filho<QLineEdit>(&janela, QStringLiteral("eRGM"))->setText(rgm);
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("BitBtn1")), Qt::LeftButton);
        qunsetenv("MORVALINE_PASTA_REMESSA");
    }

    QStringList log;
    Registrador registra = [this](const QString& l) { log << l; };
};

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On the embedded file and through the test server (skipped without one).
class GeracaoEntreEstacoes : public GeracaoDeCarnesTest, public ::testing::WithParamInterface<bool> {
protected:
    GeracaoEntreEstacoes() { noServidor = GetParam(); }
};

}  // namespace

TEST_F(GeracaoDeCarnesTest, MonthlyRunWritesTitlesNumbersTheSlipsAndTheRemittance)
{
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.alunos, 2);  // the transferred student is left out
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(r.documentos, 1);
    // Ana: 400 less 10 %, the chosen day; her slip took the account's nosso número 100.
    EXPECT_EQ(titulo("00001", "03", "CARVALCAR"), QStringLiteral("360"));
    EXPECT_EQ(titulo("00001", "03", "CARPERDES"), QStringLiteral("10"));
    EXPECT_EQ(titulo("00001", "03", "CARDATVEN"), QStringLiteral("2026-03-05"));
    EXPECT_EQ(titulo("00001", "03", "CARNUMSEQ"), QStringLiteral("0041"));
    EXPECT_EQ(titulo("00001", "03", "CARNOSSO"), QStringLiteral("00000100"));
    EXPECT_EQ(titulo("00001", "03", "CARREMESSA"), QStringLiteral("S"));
    // Bruno: his own due day 12, no slip, so no nosso número.
    EXPECT_EQ(titulo("00002", "03", "CARDATVEN"), QStringLiteral("2026-03-12"));
    EXPECT_EQ(titulo("00002", "03", "CARNOSSO"), QStringLiteral("00000000000"));
    EXPECT_EQ(titulo("00002", "03", "CARNUMSEQ"), QStringLiteral("0042"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 42);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("101"));
    EXPECT_EQ(log.size(), 4);
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" ANO:2026 RGM:00001 cod.Resp00010 Nosso Numero:00000100 Parcela:03 Tipo Pagto: P "
                                               "Num. Seq.: 0041 Vencto:05/03/2026")))
        << log[1].toStdString();

    ASSERT_TRUE(r.remessaGravada);
    const QByteArray gerado = conteudo(pedido().arquivoDeRemessa);
    const QString golden = QStringLiteral(MORVALINE_GOLDEN_BILLING "/boleto-mensal.rem");
    comparaComGolden(gerado, golden);
}

// After the commit the file cannot take its name (a folder took it): the
// titles and the nosso-número counter are stored, and the next start writes
// the very file the run made.
TEST_F(GeracaoDeCarnesTest, AStoredRunsFileIsWrittenAtTheNextStartWhenItCouldNotTakeItsName)
{
    const QString arquivo = pedido().arquivoDeRemessa;
    paradaDepoisDoCommit([&] { QDir().mkpath(arquivo + QStringLiteral("/ocupado")); });
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    paradaDepoisDoCommit({});
    EXPECT_FALSE(r.remessaGravada);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Ele será gravado de novo quando o programa for aberto outra vez nesta estação.")))
        << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("101"));

    ASSERT_TRUE(QDir(arquivo).removeRecursively());
    ASSERT_EQ(db::concluiArquivosPendentes().size(), 1);
    comparaComGolden(conteudo(arquivo), QStringLiteral(MORVALINE_GOLDEN_BILLING "/boleto-mensal.rem"));
}

// Another workstation writes a file under the run's name after the run's
// commit and before its file takes the name: that file stays as it was, the
// run says so, and its own file waits in the database for the clerk to
// write it under another name, byte for byte what the run made.
TEST_F(GeracaoDeCarnesTest, AFileAnotherWorkstationWroteUnderTheNameMeanwhileIsNeverWrittenOver)
{
    const QString arquivo = pedido().arquivoDeRemessa;
    const QByteArray daOutraEstacao("remessa da outra estacao\r\n");
    paradaDepoisDoCommit([&] {
        QFile outra(arquivo);
        ASSERT_TRUE(outra.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        outra.write(daOutraEstacao);
    });
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    paradaDepoisDoCommit({});
    EXPECT_FALSE(r.remessaGravada);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("O arquivo que tem esse nome não foi mudado"))) << r.erro.toStdString();
    EXPECT_EQ(conteudo(arquivo), daOutraEstacao);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);

    // The next start leaves the other file alone too.
    db::concluiArquivosPendentes();
    EXPECT_EQ(conteudo(arquivo), daOutraEstacao);
    QString erro;
    const auto pendentes = db::arquivosPendentes(&erro);
    ASSERT_TRUE(pendentes) << erro.toStdString();
    ASSERT_EQ(pendentes->size(), 1);
    const QString outroNome = pasta.arquivo(QStringLiteral("Remessa/260201_2.rem"));
    ASSERT_TRUE(db::gravaArquivoPendenteEm(pendentes->at(0).recibo, outroNome, false, &erro)) << erro.toStdString();
    comparaComGolden(conteudo(outroNome), QStringLiteral(MORVALINE_GOLDEN_BILLING "/boleto-mensal.rem"));
}

// The file kept for the next start comes back whole or not at all: kept
// bytes that were damaged are told, nothing is written from them, the file
// stays kept, and the clerk can still drop it.
TEST_F(GeracaoDeCarnesTest, AKeptFileWhoseStoredBytesAreDamagedIsToldAndNeverWritten)
{
    const QString arquivo = pedido().arquivoDeRemessa;
    paradaDepoisDoCommit([&] { QDir().mkpath(arquivo + QStringLiteral("/ocupado")); });
    ASSERT_FALSE(geraCarnes(pedido(), registra).remessaGravada);
    paradaDepoisDoCommit({});
    ASSERT_TRUE(QDir(arquivo).removeRecursively());
    executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET CONTEUDO = ? WHERE CAMINHO IS NOT NULL"),
            {QByteArray("\x00\x00\x10\x00" "danificado", 14)});

    const QStringList textos = db::concluiArquivosPendentes();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("não foi gravado: o conteúdo guardado no banco de dados está danificado")))
        << textos[0].toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
    QString erro;
    const auto pendentes = db::arquivosPendentes(&erro);
    ASSERT_TRUE(pendentes) << erro.toStdString();
    ASSERT_EQ(pendentes->size(), 1);
    EXPECT_FALSE(db::gravaArquivoPendenteEm(pendentes->at(0).recibo, arquivo, false, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("danificado"))) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")), 1);
    EXPECT_TRUE(db::descartaArquivoPendente(pendentes->at(0).recibo, &erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")), 0);
}

TEST_F(GeracaoDeCarnesTest, ARerunLeavesExistingAndSettledTitlesAlone)
{
    ASSERT_TRUE(geraCarnes(pedido(), registra).certo);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2026-03-04', CARVALPAG = 355 WHERE CARNUMMAT = '00001'"));
    QFile::remove(pedido().arquivoDeRemessa);
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 0);
    EXPECT_FALSE(r.remessaGravada);  // no document, no file
    EXPECT_FALSE(QFile::exists(pedido().arquivoDeRemessa));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);
    EXPECT_EQ(titulo("00001", "03", "CARVALPAG"), QStringLiteral("355"));
    EXPECT_EQ(titulo("00001", "03", "CARDATPAG"), QStringLiteral("2026-03-04"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("101"));
}

TEST_F(GeracaoDeCarnesTest, AFailureKeepsNoTitleNoCounterAndNoFile)
{
    struct Caso {
        const char* nome;
        std::function<void(PedidoDeCarnes&)> prepara;
        const char* mensagem = "";  // a part of the message, when it matters
    };
    const Caso casos[] = {
        // Refused while the file's lines are being made beside the titles
        // (first: the trigger stays for the cases after it).
        {"a title refused mid-run",
         [this](PedidoDeCarnes&) { recusaTitulosOnde(QStringLiteral("RECUSA_JULHO"), QStringLiteral("NEW.CARNUMPAR = '07'")); },
         "recusado"},
        {"remittance folder missing", [this](PedidoDeCarnes& p) { p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("falta/x.rem")); }},
        {"nosso-número range spent", [this](PedidoDeCarnes&) { executa(QStringLiteral("UPDATE XOVDCTC SET CTC_FIMNOSSONUM = '99'")); }},
        // The range holds the run, but its sixth number is wider than the
        // bank's: refused while the titles wait for their numbers.
        {"a number past the bank's width mid-run",
         [this](PedidoDeCarnes&) {
             executa(QStringLiteral("UPDATE XOVDCTC SET CTC_FIMNOSSONUM = '999999999', CTC_PROXNOSSONUM = '99999995'"));
         },
         "O nosso número 100000000 passa de 8 dígitos"},
        // A read of the amounts the database refuses: never a title without them.
        // (The events are read after the plans, and each column stays dropped.)
        {"events unreadable", [this](PedidoDeCarnes&) { executa(QStringLiteral("ALTER TABLE XOVDEVE2 DROP EVE2MES03")); },
         "Não foi possível ler os eventos do ano 2026: Erro do banco de dados: "},
        {"plan unreadable", [this](PedidoDeCarnes&) { executa(QStringLiteral("ALTER TABLE XOVDPLAN DROP PLANPERDES")); },
         "Não foi possível ler os planos de pagamento do ano 2026: Erro do banco de dados: "},
    };
    for (const Caso& c : casos) {
        PedidoDeCarnes p = pedido();
        p.anual = true;  // several titles before the failure
        c.prepara(p);
        const QVariant proximoNossoNumero = valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC"));
        log.clear();
        const ResultadoDeCarnes r = geraCarnes(p, registra);
        EXPECT_FALSE(r.certo) << c.nome;
        EXPECT_FALSE(r.erro.isEmpty()) << c.nome;
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << r.erro.toStdString();
        // No log line names a nosso número or a sequence that was rolled back.
        EXPECT_EQ(log, QStringList()) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 40) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")), proximoNossoNumero) << c.nome;
        // Neither the file nor its temporary, in the remittance folder or elsewhere.
        QDirIterator arquivos(pasta.caminho(), {QStringLiteral("*.rem*")}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(arquivos.hasNext()) << c.nome << ": " << arquivos.next().toStdString();
    }
}

// Another workstation changes the account's row while the run is at work
// (an autonomous transaction of a test trigger commits it just before the
// row's own change): the run holds no lock on that row, so it stores its
// work all the same, and the row still shows the next number.
TEST_F(GeracaoDeCarnesTest, AnotherWorkstationChangingTheAccountDoesNotStopTheRun)
{
    executa(QStringLiteral(
        "CREATE TRIGGER OUTRA_ESTACAO FOR XOVDCTC BEFORE UPDATE AS BEGIN "
        "IF (RDB$GET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO') IS NULL) THEN BEGIN "
        "RDB$SET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO', '1'); "
        "IN AUTONOMOUS TRANSACTION DO UPDATE XOVDCTC SET CTC_NOMEC = CTC_NOMEC WHERE CTC_CHAVE = OLD.CTC_CHAVE; END END"));
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(titulo("00001", "03", "CARNOSSO"), QStringLiteral("00000100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("101"));
}

TEST_F(GeracaoDeCarnesTest, TheYearsSequenceGoesOnPast9999)
{
    executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 9999"));
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(titulo("00001", "03", "CARNUMSEQ"), QStringLiteral("10000"));
    EXPECT_EQ(titulo("00002", "03", "CARNUMSEQ"), QStringLiteral("10001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 10001);
    EXPECT_TRUE(log[3].contains(QStringLiteral("Num. Seq.: 10001"))) << log[3].toStdString();
}

// An account whose bank has no slip (or, with the remittance, no
// remittance file) is refused before the run, naming the bank.
TEST_F(GeracaoDeCarnesTest, ABankWithoutSlipsOrRemittanceIsRefusedBeforeTheRun)
{
    const struct {
        const char* banco;
        bool remessa;
        const char* mensagem;
    } casos[] = {{"104", false, "O banco 104 da conta selecionada não tem boleto neste sistema."},
                 {"001", true, "O banco 001 da conta selecionada não tem arquivo de remessa neste sistema."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        executa(QStringLiteral("UPDATE XOVDCTC SET CTC_BANCO = ?"), {QString::fromLatin1(c.banco)});
        PedidoDeCarnes p = pedido();
        p.remessa = c.remessa;
        const ResultadoDeCarnes r = geraCarnes(p, registra);
        EXPECT_FALSE(r.certo);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.alunos, 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 40);
    }
}

TEST_F(GeracaoDeCarnesTest, AnnualModeWithThirteenParcelsStartsInThePreviousDecember)
{
    PedidoDeCarnes p = pedido();
    p.anual = true;
    p.rgm = QStringLiteral("2");
    p.remessa = false;
    const ResultadoDeCarnes r = geraCarnes(p, registra);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 13);
    EXPECT_EQ(titulo("00002", "01", "CARDATVEN"), QStringLiteral("2025-12-12"));
    EXPECT_EQ(titulo("00002", "02", "CARDATVEN"), QStringLiteral("2026-01-12"));
    EXPECT_EQ(titulo("00002", "13", "CARDATVEN"), QStringLiteral("2026-12-12"));
    EXPECT_EQ(titulo("00002", "13", "CARREMESSA"), QStringLiteral("N"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 53);
}

// A due day the month does not have falls on the month's last day, for the
// chosen day and for a student's own one: an annual run on day 31 writes
// every parcel.
TEST_F(GeracaoDeCarnesTest, ADayTheMonthLacksFallsOnItsLastDay)
{
    executa(QStringLiteral("UPDATE XOVDALU SET ALUDATVEN = 31 WHERE ALUNUMMAT = '00002'"));
    PedidoDeCarnes p = pedido();
    p.anual = true;
    p.dia = 31;
    p.remessa = false;
    const ResultadoDeCarnes r = geraCarnes(p, registra);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 26);
    for (const char* rgm : {"00001", "00002"}) {
        SCOPED_TRACE(rgm);
        EXPECT_EQ(titulo(QLatin1String(rgm), "01", "CARDATVEN"), QStringLiteral("2025-12-31"));
        EXPECT_EQ(titulo(QLatin1String(rgm), "03", "CARDATVEN"), QStringLiteral("2026-02-28"));
        EXPECT_EQ(titulo(QLatin1String(rgm), "05", "CARDATVEN"), QStringLiteral("2026-04-30"));
        EXPECT_EQ(titulo(QLatin1String(rgm), "13", "CARDATVEN"), QStringLiteral("2026-12-31"));
    }
}

TEST_F(GeracaoDeCarnesTest, FullValueKeepsTheFeeAndEventsAddToTheirMonth)
{
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '05', 'PASSEIO', 50)"));
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES03) "
                           "VALUES ('01', '2026', '05', '00001', 'X')"));
    PedidoDeCarnes p = pedido();
    p.valorTotal = true;
    p.remessa = false;
    ASSERT_TRUE(geraCarnes(p, registra).certo);
    EXPECT_EQ(titulo("00001", "03", "CARVALCAR"), QStringLiteral("450"));  // 400 undiscounted + the March event
    EXPECT_EQ(titulo("00001", "03", "CARPERDES"), QStringLiteral("10"));
    EXPECT_EQ(titulo("00002", "03", "CARVALCAR"), QStringLiteral("400"));
}

TEST_F(GeracaoDeCarnesTest, WindowRunsTheGenerationAndAnnouncesTheFile)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UsuarioLogado = QStringLiteral("ADM");
    GravadorDeMensagens mensagens;
    TfrmGeraCarne_Unit janela;
    geraNaJanela(janela);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Arquivo de Remessa gerado"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")), 2);
    EXPECT_EQ(QDir(pasta.arquivo(QStringLiteral("Remessa"))).entryList({QStringLiteral("*.rem")}, QDir::Files).size(), 1);

    // Annual mode locks the month, the parcel and the type.
    filho<QRadioButton>(&janela, QStringLiteral("rbAn"))->setChecked(true);
    EXPECT_FALSE(filho<QComboBox>(&janela, QStringLiteral("cbMesVenc"))->isEnabled());
    EXPECT_FALSE(filho<masterdata::GrupoDeOpcoes>(&janela, QStringLiteral("rgTipPag"))->isEnabled());
}

// The same month run again writes nothing: the window says so, names each
// student who has the title already, and no longer tells success.
TEST_F(GeracaoDeCarnesTest, ARunMadeAgainSaysItWroteNothingAndNamesWhoHasTheTitle)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UsuarioLogado = QStringLiteral("ADM");
    GravadorDeMensagens mensagens;
    TfrmGeraCarne_Unit janela;
    geraNaJanela(janela);
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")), 2);
    const QString primeira = mensagens.textos().value(0);
    EXPECT_TRUE(primeira.startsWith(QStringLiteral("Registros gravados com sucesso.\n\nTítulos gravados: 2"))) << primeira.toStdString();
    mensagens.mostradas.clear();
    geraNaJanela(janela);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")), 2);
    // (after the question on the remittance file of the day, which exists)
    QString aviso;
    for (const QString& t : mensagens.textos())
        if (t.startsWith(QStringLiteral("Nenhum título foi gravado.")))
            aviso = t;
    EXPECT_EQ(aviso, QStringLiteral("Nenhum título foi gravado.\n\nJÁ TÊM O TÍTULO:\nRGM: 00001 - ANA SOUZA - parcela 03\n"
                                    "RGM: 00002 - BRUNO LIMA - parcela 03\n\nALUNOS SEM COBRANÇA NESTA UNIDADE:\n"
                                    "RGM: 00003 - CAIO DIAS - parcela 03: não está matriculado nesta unidade no mês"))
        << mensagens.textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("sbAtual"))->text(), QStringLiteral(" Nenhum título gerado."));
}

// The RGM of a student who left the unit (Caio) typed into the window: the
// run bills him nothing, stores nothing, and says so instead of telling
// success.
TEST_F(GeracaoDeCarnesTest, ARunWithNoStudentToBillSaysNoTitleWasGenerated)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UsuarioLogado = QStringLiteral("ADM");
    GravadorDeMensagens mensagens;
    TfrmGeraCarne_Unit janela;
    geraNaJanela(janela, QStringLiteral("00003"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum título foi gerado: nenhum aluno selecionado é cobrado nesta unidade nos "
                                                 "meses da geração.\n\nALUNOS SEM COBRANÇA NESTA UNIDADE:\nRGM: 00003 - CAIO DIAS - "
                                                 "parcela 03: não está matriculado nesta unidade no mês"));
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("sbAtual"))->text(), QStringLiteral(" Nenhum título gerado."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("100"));
    EXPECT_TRUE(QDir(pasta.arquivo(QStringLiteral("Remessa"))).entryList({QStringLiteral("*.rem")}, QDir::Files).isEmpty());

    // An RGM the unit does not have.
    geraNaJanela(janela, QStringLiteral("00099"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum aluno encontrado. Nenhum título foi gerado."));
}

// The months of a whole-year run, shared by the billing and the boleto
// component's generation.
TEST(MesEAnoDaParcela, UmPlanoDeTrezeParcelasComecaNoDezembroAnterior)
{
    struct Caso {
        int k, parcelas, mes, ano;
    };
    const Caso casos[] = {
        {1, 12, 1, 2026}, {12, 12, 12, 2026}, {1, 13, 12, 2025}, {2, 13, 1, 2026}, {13, 13, 12, 2026}, {13, 14, 1, 2027},
    };
    for (const Caso& c : casos) {
        const auto [mes, ano] = mesEAnoDaParcela(c.k, c.parcelas, 2026);
        EXPECT_EQ(mes, c.mes) << "parcela " << c.k << " de " << c.parcelas;
        EXPECT_EQ(ano, c.ano) << "parcela " << c.k << " de " << c.parcelas;
    }
}

// Another workstation's run (of another class) holds the year's sequence
// row, having taken numbers 41 to 45.
TEST_P(GeracaoEntreEstacoes, ARunGoesOnWhileAnotherTakesTheYearsSequence)
{
    std::promise<void> tomou;
    bool outraGravou = false;
    std::thread outra([&] {
        OutraEstacao e(nomeDoBanco());
        OutraEstacao monitor(nomeDoBanco());
        const bool tomada = e.comeca() && e.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 5 "
                                                                   "WHERE PARNUMUNI = '01' AND PARDATLET = '2026'"));
        tomou.set_value();
        // Commits once this run waits for the row (or after the monitor's own limit).
        monitor.esperaComandoDeOutraConexao(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ"));
        outraGravou = tomada && e.confirma();
    });
    tomou.get_future().wait();
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    outra.join();
    ASSERT_TRUE(outraGravou);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(titulo("00001", "03", "CARNUMSEQ"), QStringLiteral("0046"));
    EXPECT_EQ(titulo("00002", "03", "CARNUMSEQ"), QStringLiteral("0047"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 47);
}

// Another workstation holds the row and does not let go: the wait ends,
// the user is told why, and nothing is written.
TEST_P(GeracaoEntreEstacoes, AWaitForTheYearsSequenceEndsWithAPlainMessage)
{
    std::promise<void> tomou;
    std::atomic<bool> terminou = false;
    std::thread outra([&] {
        OutraEstacao e(nomeDoBanco());
        e.comeca();
        e.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 5 WHERE PARNUMUNI = '01' AND PARDATLET = '2026'"));
        tomou.set_value();
        // Lets go once the run ended, or after a minute, whichever comes first.
        for (int i = 0; i < 600 && !terminou; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        e.desfaz();
    });
    tomou.get_future().wait();
    const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
    terminou = true;
    outra.join();
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.startsWith(kOutraEstacaoGerando)) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("lock time-out"))) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 40);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("100"));
}

INSTANTIATE_TEST_SUITE_P(Banco, GeracaoEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

namespace {

// The run of unit 02's parcel 03 on account 1, as another workstation makes
// it (its file in the test's folder).
PedidoDeCarnes pedidoDaUnidade02()
{
    PedidoDeCarnes p;
    p.unidade = QStringLiteral("02");
    p.ano = p.anoPrincipal = QStringLiteral("2026");
    p.dia = 5;
    p.mes = 3;
    p.parcela = QStringLiteral("03");
    p.chaveConta = 1;
    QDir().mkpath(QStringLiteral("Remessa"));
    p.arquivoDeRemessa = QDir::current().filePath(QStringLiteral("Remessa/unidade02.rem"));
    p.hoje = QDate(2026, 2, 1);
    p.usuario = QStringLiteral("ADM");
    return p;
}

// Unit 01's school and a unit 02 with one student of its own, both billed
// through the one agreement of account 1, on the test server.
// Unit 01 runs its booklets (false) or its family titles (true).
class CarnesDeDuasUnidades : public GeracaoDeCarnesTest, public ::testing::WithParamInterface<bool> {
protected:
    CarnesDeDuasUnidades() { noServidor = true; }
    void SetUp() override
    {
        GeracaoDeCarnesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('02', '2026', 70)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('02', '1S', 420, 1)"));
        aluno(QStringLiteral("00004"), QStringLiteral("DORA RAMOS"), QStringLiteral("00040"), 0, 0, QStringLiteral("N"),
              QStringLiteral("S"), QStringLiteral("01"), QStringLiteral("02"));
    }
};

}  // namespace

// The other process: unit 02's booklets; prints how the run ended.
TEST(OutraEstacao, DISABLED_GeraOsCarnesDaUnidade02)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    const ResultadoDeCarnes r = geraCarnes(pedidoDaUnidade02(), [](const QString&) {});
    std::cout << "certo " << r.certo << " titulos " << r.titulos << "\n" << "erro: " << r.erro.toStdString() << "\n";
    db::fechaBanco();
}

// Two units run their booklets on one agreement at once: the other unit's
// run is held in the middle of its unit of work (its first title written,
// waiting on a row the test keeps), after it took its numbers. This run (the
// booklets of unit 01, or its families' titles, which take the account's
// numbers with or without a slip) goes through and stores its work; then
// the other one does. Each title has a number of its own and the account
// shows the next one.
TEST_P(CarnesDeDuasUnidades, TwoUnitsRunningBookletsOnOneAgreementBothFinish)
{
    MORVALINE_EXIGE_SERVIDOR();
    executa(QStringLiteral("CREATE TABLE TRAVA_DO_TESTE (N INTEGER)"));
    executa(QStringLiteral("INSERT INTO TRAVA_DO_TESTE (N) VALUES (0)"));
    servidor::criaMarca(QStringLiteral("MARCA_DA_UNIDADE_02"));
    executa(QStringLiteral("CREATE TRIGGER ESPERA_NA_UNIDADE_02 FOR XOVDCAR AFTER INSERT AS DECLARE VARIABLE N BIGINT; "
                           "BEGIN IF (NEW.CARNUMUNI = '02') THEN BEGIN N = GEN_ID(MARCA_DA_UNIDADE_02, 1); "
                           "UPDATE TRAVA_DO_TESTE SET N = N + 1; END END"));
    QString erro;
    QSqlDatabase trava = servidor::abreConexao(QStringLiteral("trava-do-teste"), caminhoDoBanco(), &erro);
    ASSERT_TRUE(trava.isOpen()) << erro.toStdString();
    ASSERT_TRUE(trava.transaction());
    {
        QSqlQuery q(trava);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TRAVA_DO_TESTE SET N = 100")));
    }
    QProcessEnvironment ambiente = servidor::ambienteDoOutroProcesso(pasta);
    ambiente.insert(QStringLiteral("MORVALINE_ESPERA_POR_TRAVA"), QStringLiteral("120"));
    servidor::OutroProcesso outra(QStringLiteral("OutraEstacao.DISABLED_GeraOsCarnesDaUnidade02"), ambiente);
    const bool segura = servidor::esperaMarca(QStringLiteral("MARCA_DA_UNIDADE_02"));
    if (!segura) {
        trava.rollback();
        FAIL() << outra.mata().saida.toStdString();
    }

    bool certo = false;
    int titulos = 0;
    QString erroDaCorrida;
    if (GetParam()) {
        PedidoPorFamilia p;
        const PedidoDeCarnes c = pedido();
        p.unidade = c.unidade;
        p.ano = p.anoPrincipal = c.ano;
        p.dia = c.dia;
        p.mes = c.mes;
        p.parcela = c.parcela;
        p.chaveConta = c.chaveConta;
        p.arquivoDeRemessa = c.arquivoDeRemessa;
        p.hoje = c.hoje;
        const ResultadoPorFamilia r = geraCarnesPorFamilia(p, registra);
        std::tie(certo, titulos, erroDaCorrida) = std::tuple(r.certo, r.titulos, r.erro);
    } else {
        const ResultadoDeCarnes r = geraCarnes(pedido(), registra);
        std::tie(certo, titulos, erroDaCorrida) = std::tuple(r.certo, r.titulos, r.erro);
    }
    trava.rollback();
    const servidor::Resultado daOutra = outra.espera();
    trava.close();
    trava = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("trava-do-teste"));

    EXPECT_TRUE(certo) << erroDaCorrida.toStdString();
    EXPECT_EQ(titulos, 2);
    ASSERT_TRUE(daOutra.terminou) << daOutra.saida.toStdString();
    EXPECT_TRUE(daOutra.saida.contains("certo 1 titulos 1")) << daOutra.saida.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT CARNOSSO) FROM XOVDCAR WHERE CARNUMPAR = '03'")),
              conta(QStringLiteral("SELECT COUNT(CARNOSSO) FROM XOVDCAR WHERE CARNUMPAR = '03'")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(CARNOSSO) FROM XOVDCAR WHERE CARNUMPAR = '03' AND CARNUMUNI = '02'")), 1);
    // Ana's slip and Dora's (and Bruno's family title): the account shows
    // the number after them.
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(),
              GetParam() ? QStringLiteral("103") : QStringLiteral("102"));
}

INSTANTIATE_TEST_SUITE_P(Corrida, CarnesDeDuasUnidades, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("PorFamilia") : std::string("Carnes"); });
