/*
 * Checks the monthly student invoices from title to paper. GeraDadosNF turns the titles of a month
 * into rows of DADOS_NF, and GeraArquivoRPS and ImprimeListaNF work from those stored rows, so a
 * test that expects invoices in the file or on the list has to generate them first. The fixture
 * fills the tables with the same small school before each test, and the expected counts, amounts
 * and golden files all rest on those rows. The window's tests call its handlers directly and read
 * the messages it shows. Session data is shared global state, reset in the fixture and then
 * adjusted by the tests that need more.
 */
#include "app/Sessao.h"
#include "billing/NotasFiscais.h"
#include "billing/TFrm_GerarNF_Unit.h"
#include "db/Banco.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"

#include <QDate>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>

// A small school of edition 10: two families, three students, titles of
// March 2012 (a fee, an event and one due on the 31st) and one of April.
class NotasFiscais : public BancoDeTeste {
protected:
    // The base fixture goes first, because the inserts below need its database. The session is
    // then replaced whole, so a unit name or school year set by an earlier test does not reach
    // this one.
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        sessao().UniNome = QStringLiteral("COLÉGIO QUIBROLANDIA");
        // The RPS header carries this registration as digits alone: 1.234.567-8 appears as
        // 12345678 in the headers expected further down.
        sessao().UniCcm = QStringLiteral("1.234.567-8");
        // The two families differ in form on purpose of coverage: CPF with and without
        // punctuation, CEP of five and of eight digits, a district with spaces around it, and one
        // empty e-mail. Both reach the March RPS file, so changing a value here also changes what
        // the golden file must hold.
        familia("00001", "JOÃO DA SILVA", "123.456.789-01", "RUA DAS FLORES, 10", " CENTRO ", "01310",
                "joao@exemplo.com.br");
        familia("00002", "PEDRO SOUZA", "98765432100", "AV. BRASIL, 200", "JARDIM", "04500000", "");
        // The third argument is the payer kind. Students 00010 and 00020 have one; 00011 has none
        // and is still invoiced, but without payer data.
        aluno("00010", "00001", "P", "ANA DA SILVA");
        aluno("00011", "00001", "", "BIA DA SILVA");
        aluno("00020", "00002", "P", "CAIO SOUZA");
        titulo("00010", "P", "03", QDate(2012, 3, 5), 450.0);
        titulo("00010", "E", "03", QDate(2012, 3, 10), 55.0);
        titulo("00011", "P", "03", QDate(2012, 3, 5), 1234.5);
        titulo("00020", "P", "03", QDate(2012, 3, 31), 300.0);
        titulo("00020", "P", "04", QDate(2012, 4, 5), 300.0);
    }
    // City and state are the same for every family. The code is what a student's ALUNUMCOD refers
    // to, so a family and its students must be given the same one.
    void familia(const char* codigo, const char* pai, const char* cpf, const char* endereco, const char* bairro,
                 const char* cep, const char* email)
    {
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESCPFPAI, RESENDCOM, RESBAICOM, "
                               "RESCEPCOM, RESCIDCOM, RESDESUFE, RESAMAILPA) VALUES ('01', ?, ?, ?, ?, ?, ?, 'SANTOS', 'SP', ?)"),
                {QString::fromUtf8(codigo), QString::fromUtf8(pai), QString::fromUtf8(cpf), QString::fromUtf8(endereco),
                 QString::fromUtf8(bairro), QString::fromUtf8(cep), QString::fromUtf8(email)});
    }
    // A student takes two rows: the register, which links to the family and holds the payer kind,
    // and the student's entry for school year 2012.
    void aluno(const char* rgm, const char* familia, const char* pagador, const char* nome)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUMAERES, ALUNOMALU) "
                               "VALUES ('01', ?, ?, ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(familia), QString::fromLatin1(pagador),
                 QString::fromUtf8(nome)});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES ('01', '2012', ?)"),
                {QString::fromLatin1(rgm)});
    }
    // Unit 01 and school year 2012 are fixed whatever the due date, which lets a test store a
    // title due in January 2013 that still belongs to school year 2012.
    void titulo(const char* rgm, const char* tipo, const char* parcela, const QDate& vencimento, double valor)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR) VALUES ('01', '2012', ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(tipo), QString::fromLatin1(parcela), vencimento, valor});
    }
    // GoogleTest builds a new fixture object for each test, so the recorded messages start afresh
    // every time. Within one test they accumulate until mostradas is cleared.
    GravadorDeMensagens mensagens;
};

TEST_F(NotasFiscais, OneRowPerStudentFromTheEarliestTitleOfTheMonth)
{
    // An empty student argument takes the whole unit; a given RGM narrows the run to that student.
    const ResultadoNF resultado = GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {},
                                              QDate(2012, 10, 1));
    EXPECT_TRUE(resultado.erro.isEmpty()) << resultado.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF")), 3);
    // Student 00010 has a fee due on 5 March (450) and an event due on 10 March (55). The invoice
    // takes the type and amount of the earlier one; the two are not added up to 505.
    EXPECT_EQ(valor(QStringLiteral("SELECT NF_TIP_PAG FROM DADOS_NF WHERE NF_NUMMAT = '00010'")).toString(), "P");
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT NF_VALOR FROM DADOS_NF WHERE NF_NUMMAT = '00010'")).toDouble(), 450.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT NF_NOME_RES FROM DADOS_NF WHERE NF_NUMMAT = '00010'")).toString(),
              QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NF_DATA_EMSS FROM DADOS_NF WHERE NF_NUMMAT = '00010'")).toString(), "20121001");
    // No payer kind: no payer data.
    EXPECT_TRUE(valor(QStringLiteral("SELECT NF_NOME_RES FROM DADOS_NF WHERE NF_NUMMAT = '00011'")).toString().isEmpty());
    // Due on the 31st: invoiced too.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF WHERE NF_NUMMAT = '00020'")), 1);

    // A second run with a later issue date neither duplicates nor rewrites: the count stays at
    // three and the stored date remains 1 October.
    GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {}, QDate(2012, 11, 1));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF")), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT NF_DATA_EMSS FROM DADOS_NF WHERE NF_NUMMAT = '00010'")).toString(), "20121001");
}

// A school year reaches two calendar years: the 13th parcel falls due in the
// January after the first parcel's. Each January is an invoice of its own,
// from the earliest title of that calendar month; the month's list and RPS
// file hold both, the earlier calendar year first, each RPS describing its
// own calendar month ("1-2013/1") and the file's period running from January
// 2012 to January 2013.
TEST_F(NotasFiscais, EachCalendarMonthOfTheSchoolYearHasItsOwnInvoice)
{
    // The due date, not the parcel number, places a title in its calendar month. The event below
    // is parcel 01 but due on 5 January 2013, so it competes with parcel 13, due on the 10th, and
    // wins: January 2013 is invoiced at 55, not 460.
    titulo("00010", "P", "01", QDate(2012, 1, 10), 450.0);
    titulo("00010", "P", "13", QDate(2013, 1, 10), 460.0);
    titulo("00010", "E", "01", QDate(2013, 1, 5), 55.0);
    for (const QDate& emissao : {QDate(2012, 10, 1), QDate(2012, 11, 1)})
        EXPECT_TRUE(GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("01"), {}, emissao).erro.isEmpty());
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NF_ANO_MES, NF_TIP_PAG, NF_VALOR, NF_DATA_EMSS FROM DADOS_NF "
                                      "ORDER BY NF_ANO_MES")));
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toDouble())
                      .arg(q.value(3).toString());
    // NF_ANO_MES reads back as the calendar year alone, which is what keeps the two Januaries
    // apart. Both rows show the first run's issue date, although the loop ran again with
    // November's.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("2012 P 450 20121001"), QStringLiteral("2013 E 55 20121001")}));

    QString erro;
    // The file is named after the month and the school year asked for, so it is nf_rps_01_2012.txt
    // even though it also holds an invoice of January 2013.
    ASSERT_TRUE(GeraArquivoRPS(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("01"), pasta.caminho(), &erro))
        << erro.toStdString();
    QFile golden(QStringLiteral(MORVALINE_FIXTURES "/../billing/golden/nf_rps_01_2012.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(pasta.le(QStringLiteral("nf_rps_01_2012.txt")), golden.readAll());

    // The capture has to exist before the list is printed, since the job is read back from it
    // afterwards.
    matricial::CapturaDeImpressao captura;
    ImprimeListaNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("01"));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList pagina = captura.ultimo().linhasDaPagina(1);
    EXPECT_TRUE(pagina[9].endsWith(QStringLiteral("450,00"))) << pagina[9].toStdString();
    EXPECT_TRUE(pagina[10].endsWith(QStringLiteral("55,00"))) << pagina[10].toStdString();
    EXPECT_EQ(pagina[12], QStringLiteral("                   Total de NOTAS FISCAIS:2"));
}

// A unit invoices its own students' titles: logged into unit 02, the
// titles of unit 01's student give no invoice.
TEST_F(NotasFiscais, OneStudentAndTheUnitOfLogin)
{
    // The unit comes from the argument, not from the session. Finding no title is not an error:
    // the call succeeds and stores nothing. The same request for unit 01 then stores one invoice,
    // which shows that the unit alone made the difference.
    EXPECT_TRUE(GeraDadosNF(QStringLiteral("02"), QStringLiteral("2012"), QStringLiteral("04"), QStringLiteral("00020"),
                            QDate(2012, 10, 1))
                    .erro.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF")), 0);
    GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("04"), QStringLiteral("00020"), QDate(2012, 10, 1));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NF_NUMUNI FROM DADOS_NF")).toString(), "01");
}

// March covers a complete payer, an invoice without payer data and a payer without e-mail in one
// file. The comparison is on raw bytes, so line endings and character encoding count as well as
// the text.
TEST_F(NotasFiscais, RpsFileMatchesTheMunicipalLayoutByteForByte)
{
    GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {}, QDate(2012, 10, 1));
    QString erro;
    ASSERT_TRUE(GeraArquivoRPS(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), pasta.caminho(), &erro))
        << erro.toStdString();
    const QByteArray gerado = pasta.le(QStringLiteral("nf_rps_03_2012.txt"));
    QFile golden(QStringLiteral(MORVALINE_FIXTURES "/../billing/golden/nf_rps_03_2012.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(gerado, golden.readAll());
}

// The header's period ends on the month's last day by the calendar:
// February of a leap year has 29 days.
TEST_F(NotasFiscais, EmptyMonthGivesHeaderAndZeroTrailerEndingOnTheMonthsLastDay)
{
    // No test step generates invoices here, so even April 2012, which has a title in the fixture,
    // gives an empty file. The expected header is 1001, the registration 12345678, then the first
    // and last day: 20120201 and 20120229 for February 2012. The year 2100 is there because it
    // divides by 100 but not by 400, so its February has 28 days.
    const struct {
        const char* ano;
        const char* mes;
        const char* cabecalho;
    } casos[] = {
        {"2012", "02", "1001123456782012020120120229"}, {"2013", "02", "1001123456782013020120130228"},
        {"2028", "02", "1001123456782028020120280229"}, {"2100", "02", "1001123456782100020121000228"},
        {"2012", "04", "1001123456782012040120120430"}, {"2012", "12", "1001123456782012120120121231"},
    };
    for (const auto& c : casos) {
        const QString ano = QString::fromLatin1(c.ano), mes = QString::fromLatin1(c.mes);
        ASSERT_TRUE(GeraArquivoRPS(QStringLiteral("01"), ano, mes, pasta.caminho()));
        EXPECT_EQ(QString::fromLatin1(pasta.le(QStringLiteral("nf_rps_%1_%2.txt").arg(mes, ano))),
                  QString::fromLatin1(c.cabecalho) + QStringLiteral("\r\n9") + QString(37, QLatin1Char('0'))
                      + QStringLiteral("\r\n"))
            << c.mes << "/" << c.ano;
    }
}

TEST_F(NotasFiscais, ListPrintsPayerNamesValuesAndTheCount)
{
    GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {}, QDate(2012, 10, 1));
    matricial::CapturaDeImpressao captura;
    ImprimeListaNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList linhas = captura.ultimo().linhasDaPagina(1);
    // The printed list drops accents (COLÉGIO becomes COLEGIO, JOÃO becomes JOAO), while the
    // stored invoice keeps them.
    EXPECT_EQ(linhas[1], QStringLiteral(" ANO LETIVO:2012        COLEGIO QUIBROLANDIA"));
    EXPECT_EQ(linhas[7], QStringLiteral(" RGM         DT EMISSAO   NOME                             VALOR"));
    EXPECT_EQ(linhas[8], QStringLiteral(" ") + QString(73, QLatin1Char('=')));
    EXPECT_TRUE(linhas[9].startsWith(QStringLiteral(" 00010       20121001    JOAO DA SILVA")));
    EXPECT_TRUE(linhas[9].endsWith(QStringLiteral("450,00"))) << linhas[9].toStdString();
    // Rows start at index 9 and one line separates the last from the count: three invoices fill 9
    // to 11 and the count falls on 13, as two invoices put it on 12.
    EXPECT_EQ(linhas[13], QStringLiteral("                   Total de NOTAS FISCAIS:3"));
}

// A unit's name of 60 characters (the widest the register takes) prints
// whole in the list's header, condensed where it passes the page.
TEST_F(NotasFiscais, ListPrintsAUnitNameOfFullWidthWhole)
{
    // The list takes the unit's name from the session, so it is replaced here after SetUp; the
    // next test's SetUp puts the usual one back.
    sessao().UniNome = largos::texto(60, QStringLiteral("COLÉGIO "));
    GeraDadosNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {}, QDate(2012, 10, 1));
    matricial::CapturaDeImpressao captura;
    ImprimeListaNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_EQ(largos::faltas(captura.ultimo(), {sessao().UniNome}), QStringList());
}

// A month without invoices prints the header alone, without a count line.
TEST_F(NotasFiscais, AnEmptyListPrintsOnlyTheHeader)
{
    // March has titles in the fixture, but nothing was generated, and the list shows only stored
    // invoices. A print job is still made.
    matricial::CapturaDeImpressao captura;
    ImprimeListaNF(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList linhas = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(linhas[7], QStringLiteral(" RGM         DT EMISSAO   NOME                             VALOR"));
    for (const QString& l : linhas)
        EXPECT_FALSE(l.contains(QStringLiteral("Total de NOTAS FISCAIS"))) << l.toStdString();
}

TEST_F(NotasFiscais, WindowChecksTheMonthAndPadsTheRgm)
{
    TFrm_GerarNF_Unit janela;
    // Controls are found by object name. Renaming one in the window makes findChild return null,
    // and the lines below use the pointer unchecked.
    auto* mes = janela.findChild<QComboBox*>(QStringLiteral("mkmes"));
    auto* rgm = janela.findChild<QLineEdit*>(QStringLiteral("ED_RGM"));
    mes->setCurrentText(QStringLiteral("13"));
    // Setting text from code does not move the focus, so the exit handlers are called by hand. A
    // refused month falls back to 01.
    janela.mkmesExit();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro: Mês fora da faixa."));
    EXPECT_EQ(mes->currentText(), QStringLiteral("01"));
    // RGMs are stored with five digits, so 123 must become 00123 to match. Text that is not a
    // number is cleared instead of padded.
    rgm->setText(QStringLiteral("123"));
    janela.ED_RGMExit();
    EXPECT_EQ(rgm->text(), QStringLiteral("00123"));
    rgm->setText(QStringLiteral("12A"));
    janela.ED_RGMExit();
    EXPECT_TRUE(rgm->text().isEmpty());
}

// The month names the RPS file: one that is not a month writes nothing,
// from the window or from the generator.
TEST_F(NotasFiscais, ARefusedMonthWritesNoRpsFile)
{
    // With a folder "nf_rps_" present, the month "/../../x" would name
    // a/x_2012.txt, outside the working directory a/b.
    QDir(pasta.caminho()).mkpath(QStringLiteral("a/b/nf_rps_"));
    // The window's button is given no folder, so the working directory is set to the one where a
    // stray file would be looked for; the generator below receives the same folder explicitly.
    QDir::setCurrent(pasta.arquivo(QStringLiteral("a/b")));
    TFrm_GerarNF_Unit janela;
    auto* mes = janela.findChild<QComboBox*>(QStringLiteral("mkmes"));
    for (const char* texto : {"/../../x", "13", "0"}) {
        mes->setCurrentText(QString::fromLatin1(texto));
        // Cleared on each pass, so that the message checked comes from this click and not from the
        // previous month tried.
        mensagens.mostradas.clear();
        janela.SpeedButton2Click();
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro: Mês fora da faixa.")) << texto;
        QString erro;
        // The generator is called on its own as well, because it must refuse the month itself and
        // not depend on the window's check.
        EXPECT_FALSE(GeraArquivoRPS(QStringLiteral("01"), QStringLiteral("2012"), QString::fromLatin1(texto),
                                    QDir::currentPath(), &erro))
            << texto;
    }
    // The working directory belongs to the whole process, so the test leaves a/b before its final
    // checks.
    QDir::setCurrent(pasta.caminho());
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("a/x_2012.txt"))));
    // The filter counts files only; the nf_rps_ folder made above would otherwise appear in the
    // listing.
    EXPECT_TRUE(QDir(pasta.arquivo(QStringLiteral("a/b"))).entryList(QDir::Files).isEmpty());
}

// "Gerar" counts the invoices it stored, one per student and calendar
// month (four titles of March make three), and a run made again stores
// none and says so.
TEST_F(NotasFiscais, TheWindowTellsTheInvoicesStored)
{
    // The test gives the window only a month, so year and unit must come from the session, which
    // SetUp left without them.
    sessao().AnoLetivo = QStringLiteral("2012");
    sessao().UnidadeAtual = QStringLiteral("01");
    TFrm_GerarNF_Unit janela;
    janela.findChild<QComboBox*>(QStringLiteral("mkmes"))->setCurrentText(QStringLiteral("03"));
    janela.sbGERARCARNEClick();
    // The whole list of messages is compared, so an extra message would fail the test too.
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Notas fiscais gravadas: 3")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF")), 3);
    mensagens.mostradas.clear();
    janela.sbGERARCARNEClick();
    // One text serves both cases, invoices already stored and no title in the month; here it is
    // the first, as the unchanged count of three confirms.
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Nenhuma nota fiscal foi gravada: as do mês já estavam gravadas, "
                                                             "ou não há título do mês.")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF")), 3);
}
