#include "app/Sessao.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/TfrmGeraCarFam.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/MesesDaMatricula.h"
#include "masterdata/CadastroDeAlunos.h"
#include "support/GravadorDeMensagens.h"
#include "support/BancoDeTeste.h"
#include "support/Janelas.h"

#include <QDirIterator>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace billing;

namespace {

// Family 00010: Ana (1S, 400,00) and Luiz (2S, the higher series, 300,00),
// 10 % each, booklets on; family 00020: Bruno (1S) with booklets off; the
// students saved through the student window's save. An
// Itaú account numbering from 100; the year's sequence at 40.
class CarnesPorFamiliaTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2026', 40)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('01', '1S', 400, 1)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('01', '2S', 300, 2)"));
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                               "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) VALUES (1, '341', '0057', '12345', '7', '1', '99999999', '100')"));
        executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CARTEIRA) VALUES (1, '175')"));
        aluno("ANA", "00010", "1S", 10, true);
        aluno("BRUNO", "00020", "1S", 0, false);
        aluno("LUIZ", "00010", "2S", 10, true);
    }

    // Saved as the student window saves a new student (RGMs 00001, 00002
    // and 00003 in this order; the family typed by its code).
    void aluno(const char* nome, const char* familia, const char* serie, int desconto, bool carne, const char* tipo = "N",
               const char* parcelas = "")
    {
        masterdata::FichaDoAluno f;
        f.codigoFamilia = QLatin1String(familia);
        f.nome = QLatin1String(nome);
        f.respFinanceiro = QStringLiteral("P");
        f.respPedagogico = QStringLiteral("A");
        f.percDesconto = desconto ? QString::number(desconto) : QString();
        f.serie = QLatin1String(serie);
        f.turma = QStringLiteral("A");
        f.chamada = QStringLiteral("01");
        f.tipoMatricula = desconto ? QStringLiteral("D") : QLatin1String(tipo);
        f.gerarCarne = carne;
        f.qtdParcelas = QLatin1String(parcelas);
        ContextoDaSessao c;
        c.unidadeAtual = QStringLiteral("01");
        c.ano = QStringLiteral("2026");
        ASSERT_TRUE(masterdata::gravaCadastro(f, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), c)
                        .gravado)
            << nome;
    }

    // A whole year's booklets of one student ("Anual"), run in the month
    // mes on the day hoje, as the booklet window runs them.
    void carneAnual(const QString& rgm, int mes, const QDate& hoje)
    {
        PedidoDeCarnes anual;
        anual.unidade = QStringLiteral("01");
        anual.ano = anual.anoPrincipal = QStringLiteral("2026");
        anual.tipoDeMatricula = QStringLiteral("G");
        anual.rgm = rgm;
        anual.anual = true;
        anual.dia = 10;
        anual.mes = mes;
        anual.chaveConta = 1;
        anual.arquivoDeRemessa = pasta.arquivo(QStringLiteral("anual.rem"));
        anual.hoje = hoje;
        const ResultadoDeCarnes doAno = geraCarnes(anual, [](const QString&) {});
        ASSERT_TRUE(doAno.certo) << doAno.erro.toStdString();
    }

    // The family booklets of family 00040 (DIEGO, RGM 00004, and ELISA,
    // RGM 00005) for March, run twice: the first run writes ELISA's title
    // alone (March 10, her 400) and tells DIEGO has his own; the second
    // writes nothing and tells comTituloDepois has a title.
    void familiaDuasVezes(const QString& comTituloDepois)
    {
        PedidoPorFamilia p = pedido();
        p.responsavel = QStringLiteral("00040");
        for (int vez = 0; vez < 2; ++vez) {
            const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
            ASSERT_TRUE(r.certo) << r.erro.toStdString();
            EXPECT_EQ(r.titulos, vez == 0 ? 1 : 0) << vez;
            ASSERT_EQ(r.comTitulo.size(), 1) << vez;
            EXPECT_EQ(r.comTitulo.first().rgm, vez == 0 ? QStringLiteral("00004") : comTituloDepois) << vez;
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")), 2) << vez;
            EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '00005' AND CARNUMPAR = '03'")).toDate(),
                      QDate(2026, 3, 10))
                << vez;
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR WHERE CARNUMMAT = '00005'")).toDouble(), 400) << vez;
        }
    }

    GravadorDeMensagens mensagens;

    PedidoPorFamilia pedido() const
    {
        PedidoPorFamilia p;
        p.unidade = QStringLiteral("01");
        p.ano = p.anoPrincipal = QStringLiteral("2026");
        p.dia = 10;
        p.mes = 3;
        p.parcela = QStringLiteral("03");
        p.chaveConta = 1;
        p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("familia.rem"));
        p.hoje = QDate(2026, 2, 1);
        return p;
    }

    QVariant coluna(const char* nome, const char* rgm)
    {
        return valor(QStringLiteral("SELECT ") + QLatin1String(nome) + QStringLiteral(" FROM XOVDCAR WHERE CARNUMMAT = ?"),
                     {QString::fromLatin1(rgm)});
    }
};

}  // namespace

TEST_F(CarnesPorFamiliaTest, SiblingsMakeOneTitleUnderTheHigherSeries)
{
    const ResultadoPorFamilia r = geraCarnesPorFamilia(pedido(), {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(r.documentos, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);
    EXPECT_DOUBLE_EQ(coluna("CARVALCAR", "00003").toDouble(), 630);  // 360 + 270
    EXPECT_DOUBLE_EQ(coluna("CARPERDES", "00003").toDouble(), 20);
    EXPECT_EQ(coluna("CARREMESSA", "00003").toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna("CARNOSSO", "00003").toString(), QStringLiteral("00000100"));  // numbered by the account
    EXPECT_EQ(coluna("CARREMESSA", "00002").toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna("CARNOSSO", "00002").toString(), QStringLiteral("00000101"));  // no booklet, but the account's number
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 42);
    EXPECT_TRUE(r.remessaGravada);
    EXPECT_TRUE(QFile::exists(pedido().arquivoDeRemessa));

    // Again: the titles exist, nothing new.
    QFile::remove(pedido().arquivoDeRemessa);
    const ResultadoPorFamilia de_novo = geraCarnesPorFamilia(pedido(), {});
    EXPECT_TRUE(de_novo.certo);
    EXPECT_EQ(de_novo.titulos, 0);
    EXPECT_FALSE(QFile::exists(pedido().arquivoDeRemessa));
}

// A family whose students' own due day is 31 gets its April title on
// the 30th, not no title at all.
TEST_F(CarnesPorFamiliaTest, AnOwnDayTheMonthLacksFallsOnItsLastDay)
{
    executa(QStringLiteral("UPDATE XOVDALU SET ALUDATVEN = 31 WHERE ALUNUMCOD = '00010'"));
    PedidoPorFamilia p = pedido();
    p.mes = 4;
    p.parcela = QStringLiteral("04");
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(coluna("CARDATVEN", "00003").toDate(), QDate(2026, 4, 30));
}

// A read of the amounts that the database refuses stops the run with its
// cause: never a booklet without the student's plan or events.
TEST_F(CarnesPorFamiliaTest, AFailedReadOfThePlanOrTheEventsWritesNothing)
{
    const struct {
        const char* quebra;
        const char* mensagem;
    } casos[] = {
        // In this order: the plan is read before the events.
        {"ALTER TABLE XOVDEVE2 DROP EVE2MES03", "Não foi possível ler os eventos do ano 2026: Erro do banco de dados: "},
        {"ALTER TABLE XOVDPLAN DROP PLANPERDES",
         "Não foi possível ler os planos de pagamento do ano 2026: Erro do banco de dados: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quebra);
        executa(QLatin1String(c.quebra));
        const ResultadoPorFamilia r = geraCarnesPorFamilia(pedido(), {});
        EXPECT_FALSE(r.certo);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 40);
        EXPECT_FALSE(QFile::exists(pedido().arquivoDeRemessa));
    }
}

// The remittance file is written while the titles are: a title refused
// half-way (the file's lines going meanwhile), or a file that cannot be
// made while the titles go in, leaves no title, no number taken and neither
// the file nor its temporary.
TEST_F(CarnesPorFamiliaTest, ARefusedTitleOrAFileThatCannotBeMadeLeavesNothing)
{
    const struct {
        const char* nome;
        std::function<void(PedidoPorFamilia&)> prepara;
        const char* mensagem;
    } casos[] = {
        {"the second title refused",
         [this](PedidoPorFamilia&) { recusaTitulosOnde(QStringLiteral("RECUSA_BRUNO"), QStringLiteral("NEW.CARNUMMAT = '00002'")); },
         "recusado"},
        {"the remittance folder missing",
         [this](PedidoPorFamilia& p) {
             executa(QStringLiteral("DROP TRIGGER RECUSA_BRUNO"));
             p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("falta/familia.rem"));
         },
         "familia.rem"},
    };
    const QVariant numeroDaConta = valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PedidoPorFamilia p = pedido();
        p.remessa = true;
        c.prepara(p);
        const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
        EXPECT_FALSE(r.certo);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_TITULO_DA_FAMILIA")), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 40);
        EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")), numeroDaConta);
        QDirIterator arquivos(pasta.caminho(), {QStringLiteral("*.rem*")}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(arquivos.hasNext()) << arquivos.next().toStdString();
    }
    // And with neither fault the same run writes both titles and the file.
    PedidoPorFamilia p = pedido();
    p.remessa = true;
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_TRUE(r.remessaGravada);
    EXPECT_TRUE(QFile::exists(p.arquivoDeRemessa));
}

// Another workstation draws from the year's sequence and from the
// account's agreement while the run writes its titles (an autonomous
// transaction of a test trigger, at each title): the run took its numbers
// before, all at once, so its families' titles carry numbers in a row.
TEST_F(CarnesPorFamiliaTest, TheRunsNumbersAreTakenAtOnceBeforeAnotherWorkstationDrawsMore)
{
    executa(QStringLiteral(
        "CREATE TRIGGER OUTRA_ESTACAO FOR XOVDCAR AFTER INSERT AS BEGIN IN AUTONOMOUS TRANSACTION DO BEGIN "
        "UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 1; UPDATE XOVDCONV SET CONV_PROXIMO = CONV_PROXIMO + 1; END END"));
    const ResultadoPorFamilia r = geraCarnesPorFamilia(pedido(), {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(coluna("CARNUMSEQ", "00003").toString(), QStringLiteral("0041"));
    EXPECT_EQ(coluna("CARNUMSEQ", "00002").toString(), QStringLiteral("0042"));
    EXPECT_EQ(coluna("CARNOSSO", "00003").toString(), QStringLiteral("00000100"));
    EXPECT_EQ(coluna("CARNOSSO", "00002").toString(), QStringLiteral("00000101"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 44);
}

// The year's sequence numbers the titles, past 99999 too; it gives no
// title its nosso número, booklet or not.
TEST_F(CarnesPorFamiliaTest, ASequencePast99999NumbersTheTitleButGivesNoNossoNumero)
{
    executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 99999"));
    const ResultadoPorFamilia r = geraCarnesPorFamilia(pedido(), {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(coluna("CARNOSSO", "00002").toString(), QStringLiteral("00000101"));
    EXPECT_EQ(coluna("CARNUMSEQ", "00002").toString(), QStringLiteral("100001"));
}

TEST_F(CarnesPorFamiliaTest, FamilyCodeAndDelinquentMarks)
{
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, CARVALCAR) "
                           "VALUES ('01', '2026', '00003', 'P', '01', '2026-01-10', 270)"));
    PedidoPorFamilia p = pedido();
    p.responsavel = QStringLiteral("00010");
    p.marcaInadimplentes = true;
    p.inadimplentesDe = QDate(2026, 1, 1);
    p.inadimplentesAte = QDate(2026, 1, 31);
    p.remessa = false;
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.marcados, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT HIS_CARNE FROM XOVDHIS WHERE HISNUMMAT = '00003'")).toString(), QStringLiteral("N"));
    EXPECT_EQ(r.titulos, 1);  // only family 00010
    EXPECT_EQ(r.documentos, 0);  // its first student is now withdrawn from booklets
    EXPECT_EQ(valor(QStringLiteral("SELECT CARREMESSA FROM XOVDCAR WHERE CARNUMPAR = '03'")).toString(), QStringLiteral("N"));
    // Without a booklet its title still takes the account's number.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMPAR = '03'")).toString(), QStringLiteral("00000100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC")).toString(), QStringLiteral("101"));
}

// A family whose one child left the unit (saved as transferred): its run
// bills no child, writes no title and says so, naming him, where it told
// "Registros gravados com sucesso."; the unit's run still bills the others.
TEST_F(CarnesPorFamiliaTest, AFamilyWithNoChildToBillIsToldSo)
{
    aluno("CARLA", "00030", "1S", 0, true, "T");  // RGM 00004

    PedidoPorFamilia p = pedido();
    p.responsavel = QStringLiteral("00030");
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_TRUE(r.semAlunos);
    EXPECT_EQ(mensagemSemAlunos(r.foraDaMatricula),
              QStringLiteral("Nenhum título foi gerado: nenhum aluno selecionado é cobrado nesta unidade nos meses da geração.\n\n"
                             "ALUNOS SEM COBRANÇA NESTA UNIDADE:\nRGM: 00004 - CARLA - parcela 03: não está matriculado nesta "
                             "unidade no mês"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);

    const ResultadoPorFamilia todos = geraCarnesPorFamilia(pedido(), {});
    ASSERT_TRUE(todos.certo) << todos.erro.toStdString();
    EXPECT_FALSE(todos.semAlunos);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = '00004'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);
}

// A family whose first child was billed the year by his own "Anual"
// booklet: his title of parcel 03 bills him alone, so his sister's March is
// billed by the family's title, under her RGM, once; a run made again bills
// nothing more. Before, his title stood for the family's and she was not
// billed at all: when his year has 13 parcels (the booklet made in
// December, his parcel 03 is his February) and when it has 12 (his parcel
// 03 falls due in March, the family's month).
struct AnoDoPrimeiro {
    const char* parcelas;
    int mes;  // of his booklet run
    QDate hoje, vencimentoDele;
    const char* comTituloDepois;  // the child the run made again tells has a title
};
void PrintTo(const AnoDoPrimeiro& a, std::ostream* os) { *os << a.parcelas << " parcelas"; }

class PrimeiroFilhoComTitulo : public CarnesPorFamiliaTest, public ::testing::WithParamInterface<AnoDoPrimeiro> {};

TEST_P(PrimeiroFilhoComTitulo, HisOwnTitleOfTheParcelLeavesTheFamilysToTheNext)
{
    const AnoDoPrimeiro& c = GetParam();
    aluno("DIEGO", "00040", "2S", 0, true, "N", c.parcelas);  // RGM 00004, the higher series
    aluno("ELISA", "00040", "1S", 0, true);                   // RGM 00005
    carneAnual(QStringLiteral("00004"), c.mes, c.hoje);
    ASSERT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '00004' AND CARNUMPAR = '03'")).toDate(),
              c.vencimentoDele);
    familiaDuasVezes(QString::fromLatin1(c.comTituloDepois));
}

INSTANTIATE_TEST_SUITE_P(Anos, PrimeiroFilhoComTitulo,
                         ::testing::Values(AnoDoPrimeiro{"13", 12, QDate(2025, 12, 2), QDate(2026, 2, 10), "00004"},
                                           AnoDoPrimeiro{"12", 1, QDate(2026, 1, 2), QDate(2026, 3, 10), "00005"}),
                         [](const ::testing::TestParamInfo<AnoDoPrimeiro>& i) {
                             return std::string("Parcelas") + i.param.parcelas;
                         });

// The window's run of a month made again writes nothing: it says so, where
// it told " Registros gravados com sucesso.", and names the family's
// children it left out.
TEST_F(CarnesPorFamiliaTest, TheWindowsRunMadeAgainSaysItWroteNothing)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UsuarioLogado = QStringLiteral("ADM");
    GravadorDeMensagens mensagens;
    TfrmGeraCarFam janela;
    const auto gera = [&] {
        filho<QComboBox>(&janela, QStringLiteral("cbAnoLet"))->setCurrentText(QStringLiteral("2026"));
        filho<QComboBox>(&janela, QStringLiteral("cbDiaVenc"))->setCurrentText(QStringLiteral("10"));
        filho<QComboBox>(&janela, QStringLiteral("cbMesVenc"))->setCurrentText(QStringLiteral("03"));
        filho<QComboBox>(&janela, QStringLiteral("cbNumPar"))->setCurrentText(QStringLiteral("03"));
        filho<QCheckBox>(&janela, QStringLiteral("ckbRemessa"))->setChecked(false);
        filho<QTableWidget>(&janela, QStringLiteral("dbgCtc"))->setCurrentCell(0, 0);
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btGera")), Qt::LeftButton);
    };
    gera();
    const int titulos = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR"));
    ASSERT_GT(titulos, 0) << mensagens.textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("sbAtual"))->text(), QStringLiteral(" Registros gravados com sucesso."));
    mensagens.mostradas.clear();
    gera();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), titulos);
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("sbAtual"))->text(), QStringLiteral(" Nenhum título gerado."));
    // Luiz and Ana in family 00010's title, under the higher series (his
    // RGM); Bruno in family 00020's.
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum título foi gravado.\n\nJÁ TÊM O TÍTULO DA FAMÍLIA:\n"
                                                 "RGM: 00003 - LUIZ - parcela 03: título do RGM 00003\n"
                                                 "RGM: 00001 - ANA - parcela 03: título do RGM 00003\n"
                                                 "RGM: 00002 - BRUNO - parcela 03: título do RGM 00002"))
        << mensagens.textos().join(QStringLiteral(" | ")).toStdString();
}
