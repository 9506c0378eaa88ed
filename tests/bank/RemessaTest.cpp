/*
 * Runs the writer of 400-column remittance files over five layouts and checks both the bytes and
 * the messages it shows. Fixed account and student data are built per layout, each student is
 * turned into a title, and the fixture passes header, titles and trailer to the writer in that
 * order, giving the file its final name only at the end. Refusal tests break one input at a time
 * and check that the message names the culprit and that no file, or only the older one, is left.
 * The Bradesco tests also follow the sequence number kept in the account's row, which must go back
 * when a run is undone.
 */
#include "billing/TAlunoFina.h"
#include "billing/TCarne.h"
#include "billing/TRemessa.h"
#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Golden.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <QFile>
#include <gtest/gtest.h>

using namespace billing;

// Remittance files compared byte for byte with reviewed files in golden/.
// MORVALINE_ATUALIZA_GOLDEN=1 rewrites them (review every line against the
// layout tables before committing).

namespace {

// A fixed day, so that a date the writer takes from it is the same on every run; written as six
// digits it is 050326.
const QDate kHoje(2026, 3, 5);

Dinheiro reais(double r) { return Dinheiro::deReais(r); }

// What one file needs to know of its account. The three records and the title calculation must
// speak of the same bank, so they are built together from the layout code.
struct Conta {
    HeaderDeRemessa header;
    ContaDeRemessa conta;
    TraillerDeRemessa trailler;
    int tipoDigito;
};

// Splits the layout code into the bank, its first three digits, and the wallet, the rest: "341172"
// gives 341 and 172.
Conta contaDoLayout(const QString& layout)
{
    Conta c;
    const QString banco = layout.left(3);
    c.header.CHAVE_CTC = 1;
    c.header.CODREG = QStringLiteral("0");
    c.header.CODREM = QStringLiteral("1");
    c.header.LITREM = QStringLiteral("REMESSA");
    c.header.CODSER = QStringLiteral("01");
    c.header.LITSER = QStringLiteral("COBRANCA");
    c.header.NOMEMP = QStringLiteral("COLÉGIO MORVALINE LTDA");
    c.header.CODBAN = banco;
    c.header.NOMBAN = banco == QLatin1String("341") ? QStringLiteral("BANCO ITAU SA")
                    : banco == QLatin1String("237") ? QStringLiteral("BRADESCO")
                                                     : QStringLiteral("SANTANDER");
    c.header.CARTEIRA = layout.mid(3);
    c.conta.CTC_CHAVE = 1;
    c.conta.CTC_BANCO = banco;
    c.conta.CTC_AGCEDENTE = QStringLiteral("0057");
    // Layout 033102 wants eight digits here and refuses the header when given five, as a test
    // below shows; the other banks' accounts have five.
    c.conta.CTC_CEDENTE = banco == QLatin1String("033") ? QStringLiteral("01234567") : QStringLiteral("12345");
    c.conta.CTC_CODCEDENTE = QStringLiteral("7");
    c.conta.CTC_CPFCNPJ = QStringLiteral("12345678000195");
    // Joined only after its three parts are set. Banks 341 and 237 give 0057 + 12345 + 7 =
    // 0057123457. The trailer copies the result, so both ends of the file carry the same company
    // code; changing an account field later does not rebuild it.
    c.header.CODEMP = c.conta.CTC_AGCEDENTE + c.conta.CTC_CEDENTE + c.conta.CTC_CODCEDENTE;
    c.trailler.CODREG = QStringLiteral("9");
    c.trailler.CODEMP = c.header.CODEMP;
    c.tipoDigito = banco == QLatin1String("237") ? 3 : 1;
    return c;
}

// Three students: a plan override paid by the father, a discount paid by the
// mother, and an accented name with a long address paid by a third party.
QList<TAlunoFina> alunos()
{
    // Holds what the three students share, including both parents' names and numbers. The payer
    // kind is not set here: each copy must choose its own.
    TAlunoFina base;
    base.HISNUMUNI = QStringLiteral("01");
    base.HISNUMSER = QStringLiteral("5A");
    base.CLADESSER = QStringLiteral("5º ANO FUNDAMENTAL");
    base.CLACODIND = QStringLiteral("R$");
    base.CLAVALIND = reais(380);
    base.CLAMAT = reais(500);
    base.CLAVALRES = reais(200);
    base.RESDESEND = QStringLiteral("RUA DAS FLORES, 120");
    base.RESCOMPLE = QStringLiteral("APTO 12");
    base.RESDESBAI = QStringLiteral("CENTRO");
    base.RESDESCID = QStringLiteral("CAMPINAS");
    base.RESDESUFE = QStringLiteral("SP");
    base.RESNUMCEP = QStringLiteral("13010-100");
    base.RESNOMPAI = QStringLiteral("ANTONIO PEREIRA");
    base.RESCPFPAI = QStringLiteral("111.444.777-35");
    base.RESNOMMAE = QStringLiteral("MARIA PEREIRA");
    base.RESCPFMAE = QStringLiteral("222.555.888-46");

    TAlunoFina plano = base;
    plano.HISNUMMAT = QStringLiteral("10231");
    plano.ALUNOMALU = QStringLiteral("BEATRIZ PEREIRA");
    plano.HISTIPTUR = QStringLiteral("A");
    plano.HISNUMCHA = QStringLiteral("03");
    plano.HISVALOR = reais(420);
    plano.PLANVALCAR = reais(450);
    plano.PLANPERDES = reais(10);
    // The payer kind picks whose name and number go into the title: P the father, M the mother, T
    // the third party.
    plano.ALUMAERES = QStringLiteral("P");

    TAlunoFina desconto = base;
    desconto.HISNUMMAT = QStringLiteral("10232");
    desconto.ALUNOMALU = QStringLiteral("CARLOS PEREIRA");
    desconto.HISTIPTUR = QStringLiteral("A");
    desconto.HISNUMCHA = QStringLiteral("07");
    // A percentage: 25 off the class fee of 380,00 leaves 285,00, the amount the last test looks
    // for in the file.
    desconto.ALUPERDES = reais(25);
    desconto.ALUMAERES = QStringLiteral("M");

    TAlunoFina acentos = base;
    acentos.HISNUMMAT = QStringLiteral("10233");
    acentos.ALUNOMALU = QStringLiteral("JOÃO DA CONCEIÇÃO ÂNGELO");
    acentos.HISTIPTUR = QStringLiteral("B");
    acentos.HISNUMCHA = QStringLiteral("11");
    acentos.ALUMAERES = QStringLiteral("T");
    acentos.RESNOMTER = QStringLiteral("JOSÉ ANTÔNIO CONCEIÇÃO DE ASSUNÇÃO");  // 35 characters
    acentos.RESCPF = QStringLiteral("333.666.999-57");
    acentos.RESDESEND = QStringLiteral("AVENIDA BRIGADEIRO FARIA LIMA, 1.234");
    acentos.RESCOMPLE = QStringLiteral("CONJUNTO 56 BLOCO B");
    acentos.RESDESBAI = QStringLiteral("JARDIM PAULISTANO");
    acentos.RESDESCID = QStringLiteral("SÃO JOSÉ DOS CAMPOS");
    // Shorter than the eight digits of a CEP, so the golden files also fix how an incomplete one
    // is written.
    acentos.RESNUMCEP = QStringLiteral("1224");
    // The order is relied on: tests change a student by position, 0 being RGM 10231, 1 being 10232
    // and 2 being 10233, and expect that RGM in the message.
    return {plano, desconto, acentos};
}

// Makes instalment 03, due 10/03/2026, for one student. The account fields come from the same
// Conta as the header and are filled before the calculation runs.
TCarne carneDe(const TAlunoFina& a, const Conta& c)
{
    TCarne t;
    t.CARNUMBAN = c.conta.CTC_BANCO;
    t.CARNUMPAR = QStringLiteral("03");
    t.CARTIPPAG = QStringLiteral("P");
    t.CARDATVEN = QDate(2026, 3, 10);
    t.CARANOLET = QStringLiteral("2026");
    t.TipoDigito = c.tipoDigito;
    t.Carteira = c.header.CARTEIRA;
    t.Agencia = c.conta.CTC_AGCEDENTE;
    t.Conta = c.conta.CTC_CEDENTE;
    t.CodigoCedente = c.conta.CTC_CODCEDENTE;
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value. A failed calculation is therefore recorded, but the title is still returned and the
    // writing goes on.
    EXPECT_TRUE(t.CalculaCarne(a, QStringLiteral("2026")));
    return t;
}

// The settings the writer takes from outside the account. The address, 18 characters long, is
// padded with 22 blanks to 40. Without these settings the 237009 header is refused.
ConstantesDeRemessa constantes()
{
    return {QStringLiteral("00000000000004540691"), QStringLiteral("RUA DA ESCOLA, 100").leftJustified(40, QLatin1Char(' ')),
            QStringLiteral("13010"), QStringLiteral("12345")};
}

// The macro must expand to a string literal, since QStringLiteral accepts nothing else.
QString pastaGolden() { return QStringLiteral(MORVALINE_GOLDEN_BANCO); }

// Gives each test a database with one account row, a folder for its files and a recorder of
// messages.
class Remessa : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // Key 1 is the one contaDoLayout puts in the account. The counter holds the last number
        // used, so the first Bradesco file of a test takes 16.
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_REMSEQ) VALUES (1, '237', 15)"));
    }

    // Writes the three titles in the layout and gives the file its name (as
    // the run does after its commit unless conclui is false); the bytes under
    // the file's name, or empty when refused.
    QByteArray escreve(const QString& layout, const QList<TAlunoFina>& lista, const Conta& c, bool conclui = true)
    {
        // A new writer for each file, so nothing set or left pending by an earlier one can reach
        // this one. Date, constants and layout are set before the file is opened.
        TRemessa r;
        r.defineDataDeGravacao(kHoje);
        r.defineConstantes(constantes());
        r.DefineLayout(layout);
        const QString caminho = pasta.arquivo(layout + QStringLiteral(".rem"));
        if (!r.AbreArquivo(caminho) || !r.GravaHeader(c.header, c.conta))
            return {};
        // Stops at the first refused title. Earlier records may already have been written by then,
        // but the file has not been given its name.
        for (const TAlunoFina& a : lista)
            if (!r.GravaDetalhe(a, carneDe(a, c)))
                return {};
        // A missing pending file after the trailer counts as a failure, and the check also keeps
        // the next step from using a null pointer.
        if (!r.GravaTrailler(c.trailler) || !r.arquivoPorConcluir())
            return {};
        // When conclui is false the pending file is dropped with the writer, and the read below
        // finds whatever held the name before.
        if (conclui && !r.arquivoPorConcluir()->conclui())
            return {};
        // A refusal returns before this point, so it gives empty bytes even when an older file
        // exists; tests that care about the older file read it themselves.
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray escreve(const QString& layout) { return escreve(layout, alunos(), contaDoLayout(layout)); }

    // Messages add up during a test, so loops over several cases clear the list before each one.
    GravadorDeMensagens mensagens;
};

// A separate class so that only the golden comparison is repeated for each layout, while the other
// tests run once.
class RemessaGolden : public Remessa, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(RemessaGolden, MatchesTheReviewedFile)
{
    const QString layout = QString::fromLatin1(GetParam());
    const QByteArray gerado = escreve(layout);
    // Stops here on a refusal and prints the writer's own message, which says more than a failed
    // comparison with the golden file would.
    ASSERT_FALSE(gerado.isEmpty()) << mensagens.ultimo().toStdString();
    const QString golden = pastaGolden() + QLatin1Char('/') + layout + QStringLiteral(".rem");
    comparaComGolden(gerado, golden);

    // Every line 400 columns and CR LF, the sequence running on, the trailer last.
    const QList<QByteArray> linhas = gerado.split('\n');
    // The file ends in a line feed, so the split leaves one empty piece at the end; it is not a
    // record and is taken off the count.
    ASSERT_TRUE(linhas.last().isEmpty());
    const int registros = int(linhas.size()) - 1;
    // These two layouts write two records for each title, giving 2 + 3 * 2 = 8 lines with header
    // and trailer; the others give 2 + 3 = 5.
    const int porTitulo = (layout == QLatin1String("341172") || layout == QLatin1String("237009")) ? 2 : 1;
    EXPECT_EQ(registros, 2 + 3 * porTitulo);
    for (int i = 0; i < registros; ++i) {
        // 400 columns plus the carriage return; the line feed went with the split.
        ASSERT_EQ(linhas[i].size(), 401) << i;
        EXPECT_TRUE(linhas[i].endsWith('\r'));
        // Columns 395 to 400 hold the record's number, counted from 1 at the header: 000001,
        // 000002 and so on.
        EXPECT_EQ(linhas[i].mid(394, 6), QByteArray::number(i + 1).rightJustified(6, '0')) << i;
    }
    EXPECT_EQ(linhas[registros - 1].at(0), '9');
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// Each value is at once the layout code and the name of its golden file, so a new layout needs a
// reviewed file and, if it writes two records a title, a place in the porTitulo test.
INSTANTIATE_TEST_SUITE_P(Layouts, RemessaGolden, ::testing::Values("341172", "341175", "341109", "237009", "033102"));

TEST_F(Remessa, AMissingFolderIsReportedAndNothingIsCreated)
{
    TRemessa r;
    // A known layout is set so that the missing folder is the only reason left to refuse.
    r.DefineLayout(QStringLiteral("341172"));
    EXPECT_FALSE(r.AbreArquivo(pasta.arquivo(QStringLiteral("nao-existe/remessa.rem"))));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("A pasta do arquivo de remessa indicado não existe."));
    EXPECT_FALSE(QDir(pasta.arquivo(QStringLiteral("nao-existe"))).exists());
}

TEST_F(Remessa, AnExistingFileIsReplacedOnlyWhenTheNewOneIsConcluded)
{
    // The writer asks nothing (its caller asks before its unit of work), and
    // a complete file not yet concluded leaves the older one as it was.
    pasta.escreve(QStringLiteral("341172.rem"), "anterior");
    const Conta c = contaDoLayout(QStringLiteral("341172"));
    // The bytes returned are those of the older file, read under the name the new one has not
    // taken.
    EXPECT_EQ(escreve(QStringLiteral("341172"), alunos(), c, false), QByteArray("anterior"));
    // Eight records of 400 columns and two line-end bytes: header, two for each of three titles,
    // and trailer.
    EXPECT_EQ(escreve(QStringLiteral("341172"), alunos(), c).size(), 8 * 402);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// A bank and wallet whose layout the writer does not know would go to the
// bank as an empty file: the file is refused before anything is written.
TEST_F(Remessa, AnUnknownLayoutIsRefusedAndWritesNoFile)
{
    // The account itself is a valid one of 341172; only the layout code given to the writer is
    // unknown.
    Conta c = contaDoLayout(QStringLiteral("341172"));
    EXPECT_TRUE(escreve(QStringLiteral("341999"), alunos(), c).isEmpty());
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("341999.rem"))));
    // Exactly one message: the refusal is not followed by others from later steps.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O programa não grava arquivos de remessa no layout 341999 "
                                                 "(banco e carteira da conta). Nenhum arquivo foi gravado."));
}

TEST_F(Remessa, ARecordThatWouldNotBe400ColumnsStopsTheFileAndNamesTheTitle)
{
    // One way of breaking a title: muda spoils a single field, and campo is the text by which the
    // message must name it.
    struct Caso {
        const char* nome;
        const char* layout;
        std::function<void(TAlunoFina&)> muda;
        const char* campo;
    };
    const Caso casos[] = {
        {"long series description pushes the message past 69", "341172",
         [](TAlunoFina& a) { a.CLADESSER = QStringLiteral("ENSINO FUNDAMENTAL II - QUINTO ANO - PERIODO INTEGRAL COM ATIVIDADES"); },
         "mensagem da série"},
        {"amount of 100.000.000.000,00", "341109", [](TAlunoFina& a) { a.HISVALOR = Dinheiro::deCentavos(10000000000000); }, "valor"},
        {"payer number longer than 14", "237009", [](TAlunoFina& a) { a.RESCPFMAE = QStringLiteral("123456789012345"); },
         "número do pagador"},
    };
    for (const auto& c : casos) {
        const QString layout = QString::fromLatin1(c.layout);
        pasta.escreve(layout + QStringLiteral(".rem"), "anterior");
        mensagens.mostradas.clear();
        QList<TAlunoFina> lista = alunos();
        // The second title is spoiled, not the first, so the refusal comes with the header and a
        // good title already written.
        c.muda(lista[1]);
        EXPECT_TRUE(escreve(layout, lista, contaDoLayout(layout)).isEmpty()) << c.nome;
        ASSERT_FALSE(mensagens.mostradas.isEmpty()) << c.nome;
        const QString texto = mensagens.mostradas.last().texto;
        EXPECT_TRUE(texto.contains(QStringLiteral("RGM 10232, parcela 03"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.campo))) << texto.toStdString();
        EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Erro"));
        // The older file must survive even though the new one was partly written.
        EXPECT_EQ(pasta.le(layout + QStringLiteral(".rem")), QByteArray("anterior")) << c.nome;
    }
}

// An empty payer kind is the father in the layouts that read it so; in the
// others it names no payer, and a title without its payer is refused, naming
// the student, with no file written.
TEST_F(Remessa, AnEmptyPayerKindIsTheFatherOrTheTitleIsRefused)
{
    for (const char* codigo : {"341172", "341109", "033102", "341175", "237009"}) {
        const QString layout = QString::fromLatin1(codigo);
        // True for the three layouts that read an empty kind as the father; 341175 and 237009 do
        // not.
        const bool doPai = layout != QLatin1String("341175") && layout != QLatin1String("237009");
        mensagens.mostradas.clear();
        QList<TAlunoFina> lista = alunos();
        // This student was the father's. The other two are paid by the mother and a third party,
        // so the father's name is looked for on account of this title.
        lista[0].ALUMAERES.clear();
        const QByteArray arquivo = escreve(layout, lista, contaDoLayout(layout));
        if (doPai) {
            EXPECT_TRUE(arquivo.contains("ANTONIO PEREIRA")) << codigo << ": " << mensagens.ultimo().toStdString();
            continue;
        }
        EXPECT_TRUE(arquivo.isEmpty()) << codigo;
        EXPECT_FALSE(QFile::exists(pasta.arquivo(layout + QStringLiteral(".rem")))) << codigo;
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("O título do RGM 10231, parcela 03")))
            << codigo << ": " << mensagens.ultimo().toStdString();
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("nome do pagador"))) << codigo << ": " << mensagens.ultimo().toStdString();
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("está em branco"))) << codigo;
    }
}

TEST_F(Remessa, AHeaderWithAccountDataOfTheWrongLengthStopsBeforeAnyTitle)
{
    Conta c = contaDoLayout(QStringLiteral("033102"));
    // Five digits where columns 31 to 38 need eight. The company code was already joined from the
    // longer account and stays as it was.
    c.conta.CTC_CEDENTE = QStringLiteral("12345");
    EXPECT_TRUE(escreve(QStringLiteral("033102"), alunos(), c).isEmpty());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Header com tamanho diferente")));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("CTC_CEDENTE (colunas 31-38)"))) << mensagens.ultimo().toStdString();
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("033102.rem"))));
}

TEST_F(Remessa, BradescoFilesTakeTheNextNumberOfTheAccount)
{
    const QByteArray primeiro = escreve(QStringLiteral("237009"));
    const QByteArray segundo = escreve(QStringLiteral("237009"));
    // Columns 111 to 117 of the header: the stored 15 plus one, in seven digits.
    EXPECT_EQ(primeiro.mid(110, 7), QByteArray("0000016"));
    EXPECT_EQ(segundo.mid(110, 7), QByteArray("0000017"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 1")).toInt(), 17);

    // An account that has no number yet starts at 1.
    executa(QStringLiteral("UPDATE XOVDCTC SET CTC_REMSEQ = NULL"));
    EXPECT_EQ(escreve(QStringLiteral("237009")).mid(110, 7), QByteArray("0000001"));
}

TEST_F(Remessa, ABradescoRunThatFailsGivesItsNumberBack)
{
    // Not configured: the header cannot be written, and the number is not used up.
    TRemessa r;
    r.DefineLayout(QStringLiteral("237009"));
    // Empty settings let the file open but make the header fail, the step that takes the number.
    r.defineConstantes({});
    ASSERT_TRUE(r.AbreArquivo(pasta.arquivo(QStringLiteral("b.rem"))));
    const Conta c = contaDoLayout(QStringLiteral("237009"));
    EXPECT_FALSE(r.GravaHeader(c.header, c.conta));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("BRADESCO_CODIGO_EMPRESA"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC")).toInt(), 15);

    // Inside the caller's unit of work, a title that does not fit rolls the number back with the run.
    {
        // Never committed, so leaving the block undoes what was done inside it. The counter is
        // read only after the closing brace, when the number has been given back.
        db::UnidadeDeTrabalho run;
        QList<TAlunoFina> lista = alunos();
        lista[2].RESNOMTER = QStringLiteral("NOME DE TERCEIRO COM MAIS DE QUARENTA CARACTERES AO TODO");
        // Eighteen digits, more than the 14 this layout takes for the payer. Being in the third
        // title, it fails after the header took its number and two titles were written.
        lista[2].RESCPF = QStringLiteral("123456789012345678");
        EXPECT_TRUE(escreve(QStringLiteral("237009"), lista, c).isEmpty());
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC")).toInt(), 15);
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("237009.rem"))));
}

TEST_F(Remessa, AnAccountThatDoesNotExistGetsNoBradescoNumber)
{
    Conta c = contaDoLayout(QStringLiteral("237009"));
    // No row has this key, so there is no counter to advance, although the rest of the account is
    // valid.
    c.conta.CTC_CHAVE = 99;
    EXPECT_TRUE(escreve(QStringLiteral("237009"), alunos(), c).isEmpty());
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("número da remessa da conta 99")));
}

TEST_F(Remessa, AResponsibleWithoutCityAndState)
{
    QList<TAlunoFina> lista{alunos().first()};
    lista[0].RESDESCID.clear();
    // Blanks must count as no state at all, just like the empty city.
    lista[0].RESDESUFE = QStringLiteral("  ");
    const QByteArray itau109 = escreve(QStringLiteral("341109"), lista, contaDoLayout(QStringLiteral("341109")));
    ASSERT_FALSE(itau109.isEmpty());
    // Skips the header's 402 bytes to columns 335 to 351 of the title: 15 for the city and 2 for
    // the state. Layout 341109 fills in a default, while 341175 below leaves all 17 blank.
    EXPECT_EQ(itau109.mid(402 + 334, 17), QByteArray("SAO PAULO      SP"));
    const QByteArray itau175 = escreve(QStringLiteral("341175"), lista, contaDoLayout(QStringLiteral("341175")));
    ASSERT_FALSE(itau175.isEmpty());
    EXPECT_EQ(itau175.mid(402 + 334, 17), QByteArray(17, ' '));
}

// Follows one student the whole way: rows of four tables, the joined query, the loaded student,
// the calculated and stored title, and the record in the file.
TEST_F(Remessa, AStudentReadFromTheStudentTablesBecomesATitleAndARecord)
{
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLACODIND, CLAVALIND, CLAMAT, CLAVALRES) "
                           "VALUES ('01', '5A', '5 ANO', 'R$', 380, 500, 200)"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESCPFPAI, RESDESEND, RESDESBAI, RESDESCID, "
                           "RESDESUFE, RESNUMCEP) VALUES ('01', '00077', 'PAULO SÉRGIO', '111.444.777-35', 'RUA A, 1', "
                           "'CENTRO', 'CAMPINAS', 'SP', '13010100')"));
    // Neither payer kind nor discount is stored, so the title falls to the father, as 341109 reads
    // an empty kind, and charges the full class fee.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) VALUES ('01', '10240', '00077', 'ANA')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA) "
                           "VALUES ('01', '2026', '10240', '5A', 'A', '01')"));
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT HISNUMUNI, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPPER, HISVALOR, ALUNOMALU, ALUPERDES, ALUMAERES, "
        "RESNOMPAI, RESNOMMAE, RESNOMTER, RESDESEND, RESCOMPLE, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, RESCPFPAI, "
        "RESCPFMAE, RESCPF, CLADESSER, CLACODIND, CLAVALIND, CLAVALRES, CLAMAT "
        "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE HISNUMUNI = ALUNUMUNI AND HISNUMUNI = RESNUMUNI AND "
        "HISNUMUNI = CLANUMUNI AND HISNUMMAT = ALUNUMMAT AND ALUNUMCOD = RESNUMCOD AND HISNUMSER = CLACODSER")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    TAlunoFina aluno;
    QString erro;
    ASSERT_TRUE(aluno.CarregaAluno(q.record(), nullptr, &erro)) << erro.toStdString();
    const Conta c = contaDoLayout(QStringLiteral("341109"));
    TCarne carne = carneDe(aluno, c);
    ASSERT_TRUE(carne.GravaCarne(&erro)) << erro.toStdString();
    // The number is the RGM 10240, the instalment 03 and the last digit of the year 2026.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '10240'")).toString(), QStringLiteral("10240036"));

    const QByteArray arquivo = escreve(QStringLiteral("341109"), {aluno}, c);
    ASSERT_EQ(arquivo.size(), 3 * 402);
    // The class fee of 380,00 in cents, 13 digits in columns 127 to 139, since the year's record
    // holds no value of its own.
    EXPECT_EQ(arquivo.mid(402 + 126, 13), QByteArray("0000000038000"));
    // The CPF is filled with zeros to 14 digits, and the name loses its accent and is padded to 30
    // columns.
    EXPECT_EQ(arquivo.mid(402 + 220, 44), QByteArray("00011144477735PAULO SERGIO                  "));
}

// What the bank reads of the payer and the title: a CPF as "01" and its
// eleven digits right-aligned with zeros, a company paying as a third party
// as "02" and its CNPJ; the amount the title charges (the discounted fee,
// not the class's); the day of the file as the issue date of a title that
// keeps none.
TEST_F(Remessa, EachPayerGoesWithItsKindAndTheTitleWithItsOwnAmountAndDate)
{
    QList<TAlunoFina> lista = alunos();
    // The mother's title passes to a company but keeps its 25 % discount, so one record shows both
    // the CNPJ and the discounted amount.
    lista[1].ALUMAERES = QStringLiteral("T");
    lista[1].RESNOMTER = QStringLiteral("EMPRESA PAGADORA LTDA");
    lista[1].RESCPF = QStringLiteral("12.345.678/0001-95");
    struct Caso {
        const char* layout;
        int tipo, numero, largura;  // columns, 1-based
        int valor;                  // 0: the layout sends another value
        int emissao;                // 0: the layout writes today's date anyway
    };
    // Layout 341172 puts the payer's number in another place and gives it 15 columns; the other
    // four share columns 219 and 221 and a width of 14.
    const Caso casos[] = {
        {"341172", 70, 72, 15, 32, 64},
        {"341175", 219, 221, 14, 0, 151},
        {"341109", 219, 221, 14, 0, 0},
        {"237009", 219, 221, 14, 0, 0},
        {"033102", 219, 221, 14, 127, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        const QString layout = QString::fromLatin1(c.layout);
        const int porTitulo = (layout == QLatin1String("341172") || layout == QLatin1String("237009")) ? 2 : 1;
        const QByteArray arquivo = escreve(layout, lista, contaDoLayout(layout));
        ASSERT_FALSE(arquivo.isEmpty()) << mensagens.ultimo().toStdString();
        // The first record of the first title and of the second. The second starts at byte 402 * 3
        // = 1206 where a title takes two records, and at 402 * 2 = 804 where it takes one.
        const QByteArray cpf = arquivo.mid(402, 400), cnpj = arquivo.mid(402 * (1 + porTitulo), 400);
        // Columns are counted from 1 as in the layout tables, while byte offsets start at 0.
        const auto campo = [](const QByteArray& linha, int de, int largura) { return linha.mid(de - 1, largura); };
        EXPECT_EQ(campo(cpf, c.tipo, 2) + campo(cpf, c.numero, c.largura),
                  "01" + QByteArray("11144477735").rightJustified(c.largura, '0'));
        EXPECT_EQ(campo(cnpj, c.tipo, 2) + campo(cnpj, c.numero, c.largura),
                  "02" + QByteArray("12345678000195").rightJustified(c.largura, '0'));
        if (c.valor)
            EXPECT_EQ(campo(cnpj, c.valor, 13), QByteArray("0000000028500"));  // 380,00 less 25 %
        if (c.emissao)
            EXPECT_EQ(campo(cpf, c.emissao, 6), QByteArray("050326"));
    }
}
