/*
 * Drives the student register's save, reload, delete, photo and class-lock functions against a
 * test database, then checks the rows left behind and the messages shown to the clerk. Most tests
 * take a fully filled form, change the few fields that matter and pass it to gravaCadastro, often
 * through novo or edita; the RGM and family code it returns feed the later queries. Session user
 * and unit are set before the test body, and refusals are read from the message recorder. Tests of
 * a lost commit run through a network intermediary that can drop the connection, while tests of
 * simultaneous work open further connections from a thread and commit once the save is seen
 * waiting. The required-field tests near the end use only a form and a recorder, with no database.
 */
#include "app/Sessao.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Pesquisas.h"
#include "masterdata/Planos.h"
#include "support/BancoDeTeste.h"
#include "support/Intermediario.h"
#include "support/OutraEstacao.h"
#include "db/Banco.h"
#include "db/Dinheiro.h"

#include <functional>
#include <future>
#include <thread>
#include "support/GravadorDeMensagens.h"

#include <QDate>
#include <QFile>
#include <QImage>

using namespace masterdata;

namespace {

// Fixture for the register tests. The parameterised fixtures further down derive from it, so they
// share its session, its form builders and its recorder; googletest builds a new object for each
// test, which keeps recorded messages from passing between tests.
class CadastroDeAlunos : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // A skip raised in the base SetUp only leaves that function, so control still arrives
        // here. Without this check the rest of the setup would go on for a test that has already
        // been skipped.
        if (IsSkipped())
            return;
        // The log tests read TESTExov.log and look for TESTE inside the line, so this user name
        // and those expectations have to change together.
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
    }

    // Builds a form in which the fields hold text as typed: dates as day/month/year, a comma for
    // decimals and a point for thousands. The reload test compares many of these values after
    // conversion, so a change here has to be carried over there. rgm and codigoFamilia stay unset,
    // which makes a save take new numbers.
    static FichaDoAluno fichaCompleta()
    {
        FichaDoAluno f;
        // The apostrophe would end a string literal in SQL assembled by concatenation; the reload
        // test expects the name back intact.
        f.nome = QStringLiteral("JOANA D'ARC LIMA");
        // Lower case on purpose for the reload test, which expects an upper-case F in the column.
        f.sexo = QStringLiteral("f");
        f.nacionalidade = QStringLiteral("BRASILEIRA");
        f.naturalidade = QStringLiteral("SANTOS");
        f.estado = QStringLiteral("SP");
        f.nascimento = QStringLiteral("14/03/2015");
        f.rg = QStringLiteral("12.345.678-9");
        f.dataRg = QStringLiteral("01/02/2020");
        f.respFinanceiro = QStringLiteral("M");
        f.respPedagogico = QStringLiteral("A");
        // Belongs with enrolment type D below. The test that saves type N clears this percentage
        // as well, because a normal enrolment goes without one.
        f.percDesconto = QStringLiteral("12,5");
        f.diaVencimento = QStringLiteral("10");
        f.descontoApos = QStringLiteral("05/03/2026");
        f.qtdParcelas = QStringLiteral("12");
        f.qtdReserva = QStringLiteral("2");
        f.qtdMaterial = QStringLiteral("3");
        f.observacoes = QStringLiteral("alérgica a amendoim\nsegunda linha");
        f.certidaoNumero = QStringLiteral("998877");
        f.certidaoLivro = QStringLiteral("A12");
        f.certidaoFolha = QStringLiteral("034");
        f.certidaoCartorio = QStringLiteral("1º CARTÓRIO");
        f.serie = QStringLiteral("1S");
        f.turma = QStringLiteral("B");
        f.chamada = QStringLiteral("07");
        f.periodo = QStringLiteral("M");
        f.tipoMatricula = QStringLiteral("D");
        f.dataMatricula = QStringLiteral("10/01/2026");
        // This is the date mask with nothing typed in it. It has to count as an empty date and be
        // stored as NULL, not be refused as an invalid one.
        f.dataTransferencia = QStringLiteral("  /  /    ");
        f.gerarCarne = true;
        f.arquivoRemessa = true;
        f.cobrarMaterial = false;
        f.integral = true;
        f.valorMensal = QStringLiteral("1.234,50");
        f.valorMatricula = QString();
        f.nomePai = QStringLiteral("JOSÉ LIMA");
        f.nomeMae = QStringLiteral("MARIA LIMA");
        f.telefone = QStringLiteral("(11) 5555-0000");
        f.endereco = QStringLiteral("RUA A, 1");
        f.vila = QStringLiteral("VILA B");
        f.bairro = QStringLiteral("CENTRO");
        f.cidade = QStringLiteral("SANTOS");
        f.estadoFamilia = QStringLiteral("SP");
        f.cep = QStringLiteral("11000000");
        return f;
    }

    // Fixes the school year at 2026 instead of taking it from the clock, so history rows and
    // expected log lines stay the same whenever the tests run. The unit can be changed, the year
    // only by editing the returned object.
    static ContextoDaSessao contexto(const QString& unidade = QStringLiteral("01"))
    {
        ContextoDaSessao c;
        c.unidadeAtual = unidade;
        c.ano = QStringLiteral("2026");
        return c;
    }
    // Saves in inclusion mode for unit 01. With rgm empty the student gets the next number, and
    // with codigoFamilia empty a new family is created too.
    static ResultadoDaGravacao novo(const FichaDoAluno& f, Edicao edicao = Edicao::Generica)
    {
        return gravaCadastro(f, edicao, QString::fromLatin1(kModoInclusao), contexto());
    }
    // Saves in edit mode for unit 01. The caller first has to put the RGM and family code of an
    // existing student into the form, usually from the result of an earlier novo.
    static ResultadoDaGravacao edita(const FichaDoAluno& f, Edicao edicao = Edicao::Generica)
    {
        return gravaCadastro(f, edicao, QString::fromLatin1(kModoEdicao), contexto());
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is in place
    // throughout the test body.
    GravadorDeMensagens mensagens;
};

TEST_F(CadastroDeAlunos, NovoAlunoNumeradoPeloContadorDaUnidade01)
{
    // Session and context both say unit 02, yet the numbers must come from the counter row of unit
    // 01. That separates the unit a student belongs to from the unit that does the numbering.
    sessao().UnidadeAtual = QStringLiteral("02");
    const QString inclusao = QString::fromLatin1(kModoInclusao);
    const auto primeiro = gravaCadastro(fichaCompleta(), Edicao::Generica, inclusao, contexto(QStringLiteral("02")));
    const auto segundo = gravaCadastro(fichaCompleta(), Edicao::Generica, inclusao, contexto(QStringLiteral("02")));
    ASSERT_TRUE(primeiro.gravado) << mensagens.ultimo().toStdString();
    ASSERT_TRUE(segundo.gravado);
    EXPECT_EQ(primeiro.rgm, QStringLiteral("00001"));
    EXPECT_EQ(primeiro.codigoFamilia, QStringLiteral("00001"));
    EXPECT_NE(primeiro.rgm, segundo.rgm);
    EXPECT_NE(primeiro.codigoFamilia, segundo.codigoFamilia);
    // The counter table started empty: the first save creates the row for unit 01 and the second
    // advances it, giving GERULTMAT 2. A second row here would mean unit 02 had begun a numbering
    // of its own.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDGER")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT GERULTMAT FROM XOVDGER WHERE GERNUMUNI = '01'")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMUNI = '02'")), 2);
    // The student rows carry unit 02, but the family row is stored under unit 01.
    EXPECT_EQ(valor(QStringLiteral("SELECT RESNUMUNI FROM XOVDRES WHERE RESNUMCOD = '00002'")).toString(), "01");
}

TEST_F(CadastroDeAlunos, ContadorAtrasadoNuncaSobrescreveAlunoExistente)
{
    // The counter says 0, so the next number would be 00001, which both a student and a family
    // already hold. The save has to move past the taken number and give 00002 for each.
    executa(QStringLiteral("INSERT INTO XOVDGER VALUES ('01', 0, 0, 0)"));
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00001', 'ANTIGO')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00001', 'PAI ANTIGO')"));
    const auto r = novo(fichaCompleta());
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.rgm, QStringLiteral("00002"));
    EXPECT_EQ(r.codigoFamilia, QStringLiteral("00002"));
    // Getting new numbers is not enough: these two reads show that the older student and family
    // rows kept their contents.
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMMAT = '00001'")).toString(), "ANTIGO");
    EXPECT_EQ(valor(QStringLiteral("SELECT RESNOMPAI FROM XOVDRES WHERE RESNUMCOD = '00001'")).toString(), "PAI ANTIGO");
}

TEST_F(CadastroDeAlunos, GravaERecarregaCadaGrupoDeColunas)
{
    const auto r = novo(fichaCompleta());
    ASSERT_TRUE(r.gravado);
    const auto reg = carregaRegistro(QStringLiteral("01"), QStringLiteral("2026"), r.rgm);
    // Covers the failed read, the student not found, and a lacking history or family row, before
    // the three records are used below. An ASSERT is needed because the test goes on to
    // dereference reg.
    ASSERT_TRUE(reg && reg->encontrado() && reg->temHistorico() && reg->temResponsavel());
    const QSqlRecord& a = reg->aluno;
    EXPECT_EQ(a.value("ALUNOMALU").toString(), "JOANA D'ARC LIMA");
    EXPECT_EQ(a.value("ALUTIPSEX").toString(), "F");
    EXPECT_EQ(a.value("ALUTIPNAT").toString(), "SANTOS");
    EXPECT_EQ(a.value("ALUDATNAS").toDate(), QDate(2015, 3, 14));
    EXPECT_EQ(a.value("ALUDATRG").toDate(), QDate(2020, 2, 1));
    EXPECT_EQ(a.value("ALUDATDESAPOS").toDate(), QDate(2026, 3, 5));
    EXPECT_DOUBLE_EQ(a.value("ALUPERDES").toDouble(), 12.5);
    EXPECT_EQ(a.value("ALUDATVEN").toInt(), 10);
    EXPECT_EQ(a.value("ALUQTPAR").toInt(), 12);
    EXPECT_EQ(a.value("ALUQTRESV").toInt(), 2);
    EXPECT_EQ(a.value("ALUQTMAT").toInt(), 3);
    EXPECT_EQ(a.value("ALUOBS").toString(), QStringLiteral("alérgica a amendoim\nsegunda linha"));
    EXPECT_EQ(a.value("ALUNUMCN").toLongLong(), 998877);
    EXPECT_EQ(a.value("ALUNOMCA").toString(), QStringLiteral("1º CARTÓRIO"));
    // A new family's code is written to two columns of the student, and both have to match the
    // code the save returned.
    EXPECT_EQ(a.value("ALUNUMCOD").toString(), r.codigoFamilia);
    EXPECT_EQ(a.value("ALUNUMRES").toString(), r.codigoFamilia);
    EXPECT_TRUE(a.value("ALUNUMTER").isNull());
    const QSqlRecord& h = reg->historico;
    EXPECT_EQ(h.value("HISNUMSER").toString(), "1S");
    EXPECT_EQ(h.value("HISTIPTUR").toString(), "B");
    EXPECT_EQ(h.value("HISNUMCHA").toString(), "07");
    EXPECT_EQ(h.value("HISTIPMAT").toString(), "D");
    EXPECT_EQ(h.value("HISDATMAT").toDate(), QDate(2026, 1, 10));
    // The blank date mask of the form arrives as NULL.
    EXPECT_TRUE(h.value("HISTRAN").isNull());
    // The form's booleans are stored as the letters S and N. HISPERI holds S although periodo is
    // M, so it follows the integral flag and not the period.
    EXPECT_EQ(h.value("HIS_CARNE").toString(), "S");
    EXPECT_EQ(h.value("HISCOBMAT").toString(), "N");
    EXPECT_EQ(h.value("HISPERI").toString(), "S");
    // The point in 1.234,50 is a thousands separator and the comma the decimal one, hence 1234.5.
    // Read the other way round, the fee would be about a thousand times too small.
    EXPECT_DOUBLE_EQ(h.value("HISVALOR").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(h.value("HISVALORM").toDouble(), 0.0);
    // fichaCompleta sets nothing for this column; a new history row is expected to carry 99 all
    // the same.
    EXPECT_DOUBLE_EQ(h.value("HISMEDNOT").toDouble(), 99.0);
    const QSqlRecord& f = reg->responsavel;
    EXPECT_EQ(f.value("RESNOMPAI").toString(), QStringLiteral("JOSÉ LIMA"));
    EXPECT_EQ(f.value("RESVILA").toString(), "VILA B");
    EXPECT_EQ(f.value("RESDESUFE").toString(), "SP");
    // a new student's family address is copied into the parents' addresses
    EXPECT_EQ(f.value("RESENDCOM").toString(), "RUA A, 1");
    EXPECT_EQ(f.value("RESCEPCOR").toString(), "11000000");
}

TEST_F(CadastroDeAlunos, CamposDaEdicaoTovane)
{
    FichaDoAluno f = fichaCompleta();
    // The discount in this test is a sum of money, so the percentage is emptied first; the
    // required-field check treats the two as exclusive.
    f.percDesconto.clear();
    f.valorDesconto = QStringLiteral("150,00");
    f.cor = QStringLiteral("4");
    f.dataEntrada = QStringLiteral("02/02/2024");
    f.noveSeries = true;
    // Typed without a thousands point or decimals, which must give the same kind of value as the
    // longer form does: 1500.0.
    f.valorMensal = QStringLiteral("1500");
    const auto r = novo(f, Edicao::Tovane);
    ASSERT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
    const auto reg = carregaRegistro(QStringLiteral("01"), QStringLiteral("2026"), r.rgm);
    EXPECT_DOUBLE_EQ(reg->aluno.value("ALUVALDES").toDouble(), 150.0);
    EXPECT_EQ(reg->aluno.value("ALUTIPCOR").toString(), "4");
    EXPECT_EQ(reg->aluno.value("ALUDATMAT").toDate(), QDate(2024, 2, 2));
    EXPECT_EQ(reg->aluno.value("ALUNUM9S").toString(), "S");
    // The form still has a certificate number and integral set to true, but this edition leaves
    // both columns NULL. Saving the same form in the other edition fills them.
    EXPECT_TRUE(reg->aluno.value("ALUNUMCN").isNull());
    EXPECT_TRUE(reg->historico.value("HISPERI").isNull());
    EXPECT_DOUBLE_EQ(reg->historico.value("HISVALOR").toDouble(), 1500.0);
    // no copies of the family address in this edition
    EXPECT_TRUE(reg->responsavel.value("RESENDCOM").toString().isEmpty());

    // The inclusion left the form without numbers. Copying the returned ones turns the next save
    // into an edit of the same student.
    f.rgm = r.rgm;
    f.codigoFamilia = r.codigoFamilia;
    f.noveSeries = false;
    ASSERT_TRUE(edita(f, Edicao::Tovane).gravado);
    // Clearing the box must write N over the earlier S; leaving the column alone would keep the
    // old answer. The fee read below shows that a second save of the same text does not change the
    // amount.
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNUM9S FROM XOVDALU WHERE ALUNUMMAT = ?"), {r.rgm}).toString(), "N");
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT HISVALOR FROM XOVDHIS WHERE HISNUMMAT = ?"), {r.rgm}).toDouble(), 1500.0);
}

// The student's own fee and enrolment value typed past the cent are stored
// as the cent the box shows.
TEST_F(CadastroDeAlunos, ValoresDoAlunoAlemDoCentavoFicamNoCentavo)
{
    FichaDoAluno f = fichaCompleta();
    // 1.234,505 lies halfway between two cents and goes up to 123451 cents, while 99,994 goes down
    // to 9999.
    f.valorMensal = QStringLiteral("1.234,505");
    f.valorMatricula = QStringLiteral("99,994");
    const auto r = novo(f);
    ASSERT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
    const auto reg = carregaRegistro(QStringLiteral("01"), QStringLiteral("2026"), r.rgm);
    // The comparison is made as Dinheiro, in whole cents, because a binary double cannot hold
    // 1234.51 exactly.
    EXPECT_EQ(db::Dinheiro::deValor(reg->historico.value("HISVALOR")), db::Dinheiro::deCentavos(123451));
    EXPECT_EQ(db::Dinheiro::deValor(reg->historico.value("HISVALORM")), db::Dinheiro::deCentavos(9999));
}

TEST_F(CadastroDeAlunos, IrmaoFicaNaFamiliaExistenteSemNovaFamilia)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00040', 'PAI')"));
    FichaDoAluno f = fichaCompleta();
    // Typed without leading zeros. The save has to pad 40 to 00040 and find the existing family;
    // otherwise the count below would be 2.
    f.codigoFamilia = QStringLiteral("40");
    const auto r = novo(f);
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.codigoFamilia, QStringLiteral("00040"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), 1);
    // The save creates the counter row for the new RGM, but joining an existing family takes no
    // family code, so that counter stays at 0.
    EXPECT_EQ(conta(QStringLiteral("SELECT GERULTCOD FROM XOVDGER")), 0);
}

TEST_F(CadastroDeAlunos, IrmaoNovoNaoApagaOsEnderecosDosPais)
{
    // The first child makes the family; the responsible tabs then give the
    // father his own address and leave the mother's as the copy.
    FichaDoAluno primeiro = fichaCompleta();
    // This address and the father's below are both 40 characters long, so a copy cut short
    // anywhere would fail the comparisons at the end.
    primeiro.endereco = QStringLiteral("RUA TRES, 333 - FUNDOS CASA 2 BLOCO B AP");
    const auto r = novo(primeiro);
    ASSERT_TRUE(r.gravado);
    const QString pai = QStringLiteral("RUA DO PAI, 1000 - CONJUNTO 12 SALA 1201");
    QString erro;
    // Writes just the two listed columns of the family row. The mother's address is not among them
    // and keeps the copy made when the family was created.
    ASSERT_TRUE(gravaColunasDaFamilia(r.codigoFamilia, QString(),
                                      {{QStringLiteral("RESENDCOM"), pai},
                                       {QStringLiteral("RESBAICOM"), QStringLiteral("JARDIM DO PAI")}},
                                      &erro))
        << erro.toStdString();
    // A sibling enrolled into that family, its boxes showing the family's own data.
    FichaDoAluno irmao = fichaCompleta();
    irmao.nome = QStringLiteral("PEDRO LIMA");
    irmao.codigoFamilia = r.codigoFamilia;
    irmao.familiaMostrada = r.codigoFamilia;
    irmao.endereco = QStringLiteral("RUA QUATRO, 44");
    ASSERT_TRUE(novo(irmao).gravado);
    const auto f = CarregaResponsavel(r.codigoFamilia);
    ASSERT_TRUE(f && !f->isEmpty());
    // The family's own address follows what was typed for the sibling. The parents' addresses do
    // not: they are filled from the family's only when the family is created, so even the mother's
    // untouched copy keeps the first child's address and not RUA QUATRO.
    EXPECT_EQ(f->value("RESDESEND").toString(), "RUA QUATRO, 44");
    EXPECT_EQ(f->value("RESENDCOM").toString(), pai);
    EXPECT_EQ(f->value("RESBAICOM").toString(), "JARDIM DO PAI");
    EXPECT_EQ(f->value("RESENDMAE").toString(), primeiro.endereco);
}

TEST_F(CadastroDeAlunos, AlunoSemHistoricoNoAnoGanhaOHistoricoAoGravar)
{
    // Sets up a student with a family and a 2025 history but none for 2026, the state of someone
    // not yet enrolled in the current year. The read must still find the student and report only
    // the history as absent.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD) VALUES ('01', '00012', '00003')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD) VALUES ('01', '00003')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) VALUES ('01', '2025', '00012', '1S')"));
    const auto reg = carregaRegistro(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00012"));
    ASSERT_TRUE(reg && reg->encontrado());
    EXPECT_FALSE(reg->temHistorico());
    FichaDoAluno f = fichaCompleta();
    f.rgm = QStringLiteral("00012");
    f.codigoFamilia = QStringLiteral("00003");
    f.serie = QStringLiteral("2S");
    ASSERT_TRUE(edita(f).gravado);
    // An edit has to insert the 2026 history when there is none to update. The 2025 row keeps
    // series 1S, which shows that the year is part of the row's key in the update.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISNUMMAT = '00012'")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT HISNUMSER FROM XOVDHIS WHERE HISANOLET = '2025'")).toString(), "1S");
    EXPECT_EQ(valor(QStringLiteral("SELECT HISNUMSER FROM XOVDHIS WHERE HISANOLET = '2026'")).toString(), "2S");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 1);
}

// The generators and lists filter on the student's own type: the save
// keeps it as the enrolment type of the student's latest year.
TEST_F(CadastroDeAlunos, TipoDoAlunoEhODaMatriculaDoUltimoAno)
{
    FichaDoAluno f = fichaCompleta();
    f.tipoMatricula = QStringLiteral("N");
    f.percDesconto.clear();
    const ResultadoDaGravacao r = novo(f);
    ASSERT_TRUE(r.gravado);
    // Queries again on each call, so the three checks below see the column as it stands after each
    // save.
    const auto tipo = [&] {
        return valor(QStringLiteral("SELECT ALUTIPMAT FROM XOVDALU WHERE ALUNUMMAT = ?"), {r.rgm}).toString();
    };
    EXPECT_EQ(tipo(), QStringLiteral("N"));

    // Last year's enrolment typed afterwards leaves this year's type.
    f.rgm = r.rgm;
    f.codigoFamilia = f.familiaMostrada = r.codigoFamilia;
    f.tipoMatricula = QStringLiteral("T");
    // Same student and same form, but with 2025 as the year. The save creates a 2025 history of
    // type T, while the student's own type stays N because 2026 is the latest enrolment.
    ContextoDaSessao anterior = contexto();
    anterior.ano = QStringLiteral("2025");
    ASSERT_TRUE(gravaCadastro(f, Edicao::Generica, QString::fromLatin1(kModoEdicao), anterior).gravado);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = '2025' AND HISTIPMAT = 'T'")), 1);
    EXPECT_EQ(tipo(), QStringLiteral("N"));

    // Now the same form is saved for 2026, the latest year, and T reaches the student's row.
    ASSERT_TRUE(edita(f).gravado);
    EXPECT_EQ(tipo(), QStringLiteral("T"));
}

// One refused save: muda spoils a complete form in a single respect and mensagem is the first line
// the clerk must see. A plain function pointer is enough because the lambdas in the table capture
// nothing.
struct Recusa {
    const char* nome;
    void (*muda)(FichaDoAluno&);
    const char* mensagem;
};
// Without this overload googletest prints the raw bytes of the struct, which hold pointers and
// tell the reader nothing about the case.
void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

// The base is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GravacaoRecusada : public CadastroDeAlunos, public ::testing::WithParamInterface<Recusa> {};

TEST_P(GravacaoRecusada, NadaFicaGravado)
{
    FichaDoAluno f = fichaCompleta();
    GetParam().muda(f);
    EXPECT_FALSE(novo(f).gravado);
    // The first line is the program's text; a refusal by the database adds its reason below.
    EXPECT_EQ(mensagens.ultimo().section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), 0);
    // A refused save can leave no counter row at all, and MAX over no rows is NULL; COALESCE turns
    // that into 0. Either way, no number has been used up.
    EXPECT_EQ(conta(QStringLiteral("SELECT COALESCE(MAX(GERULTMAT), 0) FROM XOVDGER")), 0);
}

// The first cases break a rule on the form itself: 31/02/2015 has the right shape but is no date,
// and -0,01 and 100,01 lie just outside the allowed range. The last one is refused by the database
// while the history is written, so its zero counts show that student, family and counter go back
// together. The names become part of the test names and must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, GravacaoRecusada,
    ::testing::Values(
        Recusa{"SemTipo", [](FichaDoAluno& f) { f.tipoMatricula.clear(); },
               "Falta Selecionar o TIPO DE MATRÍCULA, gravação abortada."},
        Recusa{"DataInvalida", [](FichaDoAluno& f) { f.nascimento = QStringLiteral("31/02/2015"); },
               "O conteúdo do campo \"Nascimento\" não é válido; corrija-o antes de gravar."},
        Recusa{"NumeroInvalido", [](FichaDoAluno& f) { f.valorMensal = QStringLiteral("12x"); },
               "O conteúdo do campo \"Valor Mens.:\" não é válido; corrija-o antes de gravar."},
        Recusa{"DiaForaDoMes", [](FichaDoAluno& f) { f.diaVencimento = QStringLiteral("32"); },
               "O conteúdo do campo \"Dia do Vencimento\" não é válido; corrija-o antes de gravar."},
        // The program keeps a percentage to four decimals: a fifth would be
        // lost (99,99999 % kept as 100 % bills a fee of 99.999,99 as 0,00).
        Recusa{"PercentualComMaisCasasDoQueOProgramaGuarda", [](FichaDoAluno& f) { f.percDesconto = QStringLiteral("99,99999"); },
               "O campo \"% Desconto\" aceita no máximo 4 casas decimais; corrija-o antes de gravar."},
        // A discount lies between 0 and 100: 100,01 % would bill a fee below zero.
        Recusa{"DescontoAcimaDeCem", [](FichaDoAluno& f) { f.percDesconto = QStringLiteral("100,01"); },
               "O campo \"% Desconto\" aceita de 0 a 100; corrija-o antes de gravar."},
        Recusa{"DescontoNegativo", [](FichaDoAluno& f) { f.percDesconto = QStringLiteral("-0,01"); },
               "O campo \"% Desconto\" aceita de 0 a 100; corrija-o antes de gravar."},
        Recusa{"HistoricoRecusadoPeloBanco", [](FichaDoAluno& f) { f.serie = QStringLiteral("ABC"); },
               "Não foi possível gravar dados do Histórico."}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CadastroDeAlunos, RecusaDoBancoDizOMotivo)
{
    FichaDoAluno f = fichaCompleta();
    f.serie = QStringLiteral("ABC");  // too long for the column
    EXPECT_FALSE(novo(f).gravado);
    // The parameterised test compares only the first line of this refusal. Here the second line is
    // checked too, which must say in plain words that a value does not fit.
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Não foi possível gravar dados do Histórico.\nUm valor não "
                                                             "cabe no campo")))
        << mensagens.ultimo().toStdString();
}

// The connection falls while a new student's commit waits for its answer,
// and the database stored the student. Reconnected, the save ends as it
// would have; with the database out of reach, the clerk hears that nobody
// knows, and "Gravar" again, once the database is back, finds the student
// stored and does not store a second one.
class CadastroSemRespostaDoCommit : public CadastroDeAlunos, public ::testing::WithParamInterface<bool> {
protected:
    // Set in the constructor because googletest calls SetUp afterwards, and the setup has to know
    // by then that this test needs the server: there is a connection to drop only when the
    // database is reached over the network.
    CadastroSemRespostaDoCommit() { noServidor = true; }
};

TEST_P(CadastroSemRespostaDoCommit, TheSaveIsCheckedAndTheStudentIsNeverStoredTwice)
{
    // True keeps the database out of reach after the connection falls; false lets the program
    // reconnect at once.
    const bool foraDoAr = GetParam();
    Intermediario rede;
    ASSERT_TRUE(rede.ativo());
    // The setup opened a direct connection. It is closed and reopened through the intermediary, so
    // that the traffic of the save passes through something that can cut it.
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(rede.conexao(caminhoDoBanco()), &erro)) << erro.toStdString();
    const QString inclusao = QString::fromLatin1(kModoInclusao);
    // Carries what is known about an unanswered commit from one attempt to the next. The same
    // object has to go into each retry; with a fresh one, the save could not tell that RGM 00001
    // may already be stored.
    GravacaoIncerta incerta;
    ResultadoDaGravacao r;
    {
        // The inner block limits this to the first save; the retries run after it has been
        // destroyed.
        CommitSemResposta semResposta(rede, nomeDoBanco(), foraDoAr, QStringLiteral("XOVDALU"));
        ASSERT_TRUE(semResposta.pronto()) << semResposta.erro().toStdString();
        r = gravaCadastro(fichaCompleta(), Edicao::Generica, inclusao, contexto(), &incerta);
        // Confirms that the drop really happened. Without it, an ordinary save would satisfy the
        // reconnected case and prove nothing.
        EXPECT_TRUE(semResposta.soltou());
    }
    if (foraDoAr) {
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral(
            "Não se sabe se os dados do Aluno foram gravados.\nA conexão com o banco de dados caiu enquanto a gravação "
            "era confirmada: não se sabe se foi gravada.")))
            << mensagens.ultimo().toStdString();
        // The number is known although the save reports failure, because it was assigned before
        // the commit. The clerk needs it to look the student up.
        EXPECT_TRUE(mensagens.ultimo().endsWith(
            QStringLiteral("Ao gravar de novo, o programa confere antes se o aluno (RGM 00001) já está gravado.")))
            << mensagens.ultimo().toStdString();
        // Still out of reach: nothing is stored and the clerk is told why.
        r = gravaCadastro(fichaCompleta(), Edicao::Generica, inclusao, contexto(), &incerta);
        // Nothing may be stored while the first attempt is undecided, since that is how a second
        // copy of the student would arise.
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Ainda não foi possível falar com o banco de dados para saber se o "
                                                     "aluno da tentativa anterior (RGM 00001) foi gravado; nada foi "
                                                     "gravado agora."));
        // Back: "Gravar" again finds the student of the first try.
        rede.recusaConexoes(false);
        // The retry counts as saved and returns the RGM of the first attempt, with a message
        // saying that nothing was written this time.
        r = gravaCadastro(fichaCompleta(), Edicao::Generica, inclusao, contexto(), &incerta);
        EXPECT_TRUE(r.gravado);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O aluno já tinha sido gravado na tentativa anterior, com o RGM "
                                                     "00001; ele não foi gravado de novo."));
    } else {
        // After a reconnection the save settles the doubt by itself, so the clerk sees a normal
        // success and no message.
        EXPECT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    }
    EXPECT_EQ(r.rgm, QStringLiteral("00001"));
    // An empty receipt means no attempt is pending, so a later save with this object would start
    // afresh.
    EXPECT_TRUE(incerta.recibo.isEmpty());
    // Goes back to a direct connection before counting, so the last checks do not depend on the
    // intermediary.
    db::fechaBanco();
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS")), 1);
}

// On the embedded file and through the test server (skipped without one).
class CadastroEntreEstacoes : public CadastroDeAlunos, public ::testing::WithParamInterface<bool> {
protected:
    // googletest sets the parameter before it constructs the fixture, so GetParam may be used
    // here, and noServidor has its value before SetUp runs.
    CadastroEntreEstacoes() { noServidor = GetParam(); }
};

TEST_P(CadastroEntreEstacoes, AlunoGravadoAoMesmoTempoPorOutraEstacaoDizQueOutraEstacaoAlterou)
{
    const auto primeiro = novo(fichaCompleta());
    ASSERT_TRUE(primeiro.gravado) << mensagens.ultimo().toStdString();
    FichaDoAluno f = fichaCompleta();
    f.rgm = primeiro.rgm;
    f.codigoFamilia = primeiro.codigoFamilia;
    f.nome = QStringLiteral("JOANA LIMA");
    // Another workstation edits the same student and commits only once this
    // save is waiting for the row.
    std::promise<void> escreveu;
    bool outraGravou = false;
    // The order is forced in three steps: the thread updates the row without committing, the main
    // thread then starts its save and blocks on that row, and the thread commits once it sees the
    // save waiting.
    std::thread outra([&] {
        OutraEstacao e(nomeDoBanco());
        // Watching is done on a connection of its own, apart from the one whose transaction holds
        // the row.
        OutraEstacao monitor(nomeDoBanco());
        const bool escrita = e.comeca()
                             && e.executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = 'OUTRO NOME' WHERE ALUNUMMAT = ?"),
                                          {primeiro.rgm});
        // Signalled even when the write failed; otherwise the main thread would wait here for ever
        // instead of reporting the failure.
        escreveu.set_value();
        const bool esperou = escrita && monitor.esperaComandoDeOutraConexao(QStringLiteral("UPDATE XOVDALU SET"));
        outraGravou = esperou && e.confirma();
    });
    escreveu.get_future().wait();
    const bool gravou = edita(f).gravado;
    // The join has to come before the first ASSERT: leaving the function with a running thread
    // object would end the whole program. It also makes outraGravou readable without a race.
    outra.join();
    // If the other station never committed, there was no conflict, and the checks below would say
    // nothing.
    ASSERT_TRUE(outraGravou);
    EXPECT_FALSE(gravou);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Não foi possível gravar dados de Aluno.\nOutra estação alterou "
                                                             "os mesmos dados ao mesmo tempo")))
        << mensagens.ultimo().toStdString();
    // The refused save must leave the other station's name in place, not JOANA LIMA.
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMMAT = ?"), {primeiro.rgm}).toString(),
              QStringLiteral("OUTRO NOME"));
}

TEST_P(CadastroEntreEstacoes, DoisAlunosNovosAoMesmoTempoGravamAmbos)
{
    // Another clerk's new-student save holds the counter row: first the save
    // that creates it (the first one ever), then one that takes the next
    // number. It commits once this save is waiting for the row.
    const struct {
        const char* comando;
        const char* rgm;  // what this save gets
    } casos[] = {
        {"INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT, GERULTCOD, GERTOTMAT) VALUES ('01', 1, 1, 0)", "00002"},
        {"UPDATE XOVDGER SET GERULTMAT = GERULTMAT + 1, GERULTCOD = GERULTCOD + 1 WHERE GERNUMUNI = '01'", "00004"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        // Promise and flag are declared inside the loop because a promise can be fulfilled only
        // once; each case needs its own.
        std::promise<void> escreveu;
        bool outraGravou = false;
        std::thread outra([&] {
            OutraEstacao e(nomeDoBanco());
            OutraEstacao monitor(nomeDoBanco());
            const bool escrita = e.comeca() && e.executa(QString::fromLatin1(c.comando));
            escreveu.set_value();
            // Commits whether or not it saw the save wait (after the monitor's own limit).
            monitor.esperaComandoDeOutraConexao(QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER)"));
            outraGravou = escrita && e.confirma();
        });
        escreveu.get_future().wait();
        const auto r = novo(fichaCompleta());
        // Joined before the assertions, as they may leave the function while the thread would
        // still be running.
        outra.join();
        ASSERT_TRUE(outraGravou);
        ASSERT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
        EXPECT_EQ(r.rgm, QString::fromLatin1(c.rgm));
        EXPECT_EQ(r.codigoFamilia, QString::fromLatin1(c.rgm));
    }
    // The four numbers taken are two by the other station and two by this one. Only two students
    // exist because the other station advanced the counter without inserting any.
    EXPECT_EQ(conta(QStringLiteral("SELECT GERULTMAT FROM XOVDGER WHERE GERNUMUNI = '01'")), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 2);
}

TEST_F(CadastroDeAlunos, GravacaoQueFalhaDevolveOsNumerosQueTomou)
{
    // Takes number 1 for the RGM and for the family, which gives the counters a value to go back
    // to after the failure.
    ASSERT_TRUE(novo(fichaCompleta()).gravado);
    executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    // Makes the history insert fail inside the database, after a form that passes the program's
    // own checks.
    executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR XOVDHIS BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));
    EXPECT_FALSE(novo(fichaCompleta()).gravado);
    // Both counters read 1 again: the numbers taken by the failed save were given back along with
    // its rows.
    EXPECT_EQ(conta(QStringLiteral("SELECT GERULTMAT FROM XOVDGER WHERE GERNUMUNI = '01'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT GERULTCOD FROM XOVDGER WHERE GERNUMUNI = '01'")), 1);
    executa(QStringLiteral("DROP TRIGGER T_RECUSA"));
    const auto r = novo(fichaCompleta());
    ASSERT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
    // With the trigger gone, the next save receives the number the failed one had held, so the
    // numbering has no gap.
    EXPECT_EQ(r.rgm, QStringLiteral("00002"));
}

// The counters stop at the last five-digit number: the next new student is
// refused in the program's words (not as a database error), says what the
// clerk can do, and nothing stays half-saved, the counters included.
TEST_F(CadastroDeAlunos, NumeracaoEsgotadaDizOQueHouveENadaFicaGravado)
{
    // Each case puts one counter a single step before its limit and leaves the other far away, so
    // the refusal can be tied to the right counter.
    const struct {
        const char* nome;
        int rgm;
        int codigo;
        const char* inicio;
    } casos[] = {{"RGM", 99998, 10, "A numeração de matrícula (RGM) chegou ao último número, 99999"},
                 {"família", 10, 99998, "A numeração dos códigos de responsável chegou ao último número, 99999"}};
    for (const auto& c : casos) {
        // The counter row left by the previous case is removed so that each case begins with its
        // own two values. Students and families stay, which is why their counts are taken again
        // below.
        executa(QStringLiteral("DELETE FROM XOVDGER"));
        executa(QStringLiteral("INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT, GERULTCOD, GERTOTMAT) VALUES ('01', ?, ?, 0)"),
                {c.rgm, c.codigo});
        // 99998 becomes 99999 here, the last number with five digits, and it must still be given
        // out.
        ASSERT_TRUE(novo(fichaCompleta()).gravado) << c.nome;
        const int alunos = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU"));
        const int familias = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES"));
        // Drops messages recorded so far, so the size check below counts only those of the refused
        // save.
        mensagens.mostradas.clear();
        EXPECT_FALSE(novo(fichaCompleta()).gravado) << c.nome;
        ASSERT_EQ(mensagens.mostradas.size(), 1) << c.nome;
        EXPECT_TRUE(mensagens.ultimo().startsWith(QString::fromUtf8(c.inicio))) << mensagens.ultimo().toStdString();
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("110 - Validação do aluno"))) << c.nome;
        EXPECT_FALSE(mensagens.ultimo().contains(QStringLiteral("Erro do banco de dados"))) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), alunos) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), familias) << c.nome;
        // Only the successful save may show: in the first case the counters end at 99999 and 11. A
        // count of 12 in the other counter would mean the refused save had kept a family code.
        EXPECT_EQ(conta(QStringLiteral("SELECT GERULTMAT FROM XOVDGER")), c.rgm + 1) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT GERULTCOD FROM XOVDGER")), c.codigo + 1) << c.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(Banco, CadastroEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

TEST_F(CadastroDeAlunos, ExclusaoDoHistoricoDoAno)
{
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT) VALUES ('01', '00007')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES ('01', '2025', '00007')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES ('01', '2026', '00007')"));
    FichaDoAluno f;
    f.rgm = QStringLiteral("00007");

    // Answering No must stop the deletion before any row is touched, so both years are still
    // there.
    mensagens.responde(ui::Resposta::Nao);
    EXPECT_FALSE(excluiHistorico(QStringLiteral("01"), QStringLiteral("2026"), f, true));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS")), 2);

    // The last argument tells whether a student has been located. With false the call is refused
    // with a message, even though the form holds an RGM.
    EXPECT_FALSE(excluiHistorico(QStringLiteral("01"), QStringLiteral("2026"), f, false));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Você precisa localizar um aluno antes de tentar excluir um histórico."));

    // The earlier No does not carry over to this call, which goes through without another answer
    // being set.
    EXPECT_TRUE(excluiHistorico(QStringLiteral("01"), QStringLiteral("2026"), f, true));
    // Only the chosen year goes; the 2025 history and the student row have to remain.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = '2026'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = '2025'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 1);
    EXPECT_TRUE(pasta.le(QStringLiteral("TESTExov.log")).contains("DELE"));
}

TEST_F(CadastroDeAlunos, LinhaDoLogDoAlunoGravado)
{
    const auto r = novo(fichaCompleta());
    ASSERT_TRUE(r.gravado);
    // Latin-1 maps each byte to one character, so decoding cannot fail whatever the log contains,
    // and the plain letters compared below are unaffected.
    const QString log = QString::fromLatin1(pasta.le(QStringLiteral("TESTExov.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("TESTE Cad.Alunos-Ocr/: GRAVADO - ")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Cadast. Alu. Ano:2026 rgm:00001 serie:1S turma:B chamada:07 periodo:M cod.Resp00001")));
}

TEST_F(CadastroDeAlunos, FotoDoAlunoOuFotoGeral)
{
    QImage quadro(4, 4, QImage::Format_RGB32);
    quadro.fill(Qt::red);
    // With neither a photo of the student nor the general one in the folder, the result is a null
    // image.
    EXPECT_TRUE(fotoDoAluno(QStringLiteral("00012")).isNull());
    ASSERT_TRUE(quadro.save(pasta.arquivo(QStringLiteral("FOTO.BMP")), "BMP"));
    EXPECT_TRUE(arquivoDaFoto(QStringLiteral("00012")).endsWith(QStringLiteral("/FOTO.BMP")));
    // The colour tells the files apart: red is the general photo, blue the student's own. BMP
    // keeps pixels exactly, so a single pixel is enough to compare.
    quadro.fill(Qt::blue);
    ASSERT_TRUE(quadro.save(pasta.arquivo(QStringLiteral("F00012.BMP")), "BMP"));
    EXPECT_EQ(fotoDoAluno(QStringLiteral("00012")).pixelColor(0, 0), QColor(Qt::blue));
    // No file exists for 00013, so the general photo is used.
    EXPECT_EQ(fotoDoAluno(QStringLiteral("00013")).pixelColor(0, 0), QColor(Qt::red));
    pasta.escreve(QStringLiteral("F00014.BMP"), "não é imagem");
    // A file that exists but cannot be decoded gives a null image and not the general photo: the
    // fallback depends on the file's absence, not on whether it can be read.
    EXPECT_TRUE(fotoDoAluno(QStringLiteral("00014")).isNull());
}

TEST_F(CadastroDeAlunos, TravaDeClassesDoAno)
{
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARSITFOR) VALUES ('01', '2026', 'S')"));
    // The result is an optional, so comparing it with true or false also rules out a failed read.
    // The year 2025 has no row at all and counts as open.
    EXPECT_EQ(anoFechado(QStringLiteral("01"), QStringLiteral("2026")), true);
    EXPECT_EQ(anoFechado(QStringLiteral("01"), QStringLiteral("2025")), false);
}

// A statement of the register that fails is told with the database's reason;
// a class lock that cannot be read is not taken for an open year.
TEST_F(CadastroDeAlunos, FalhasDoBancoDizemOMotivo)
{
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES ('01', '2026', '00007')"));
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'historico preso'"));
    // Blocks the deletion inside the database, which lets the test follow the reason text from the
    // exception to the message.
    executa(QStringLiteral("CREATE TRIGGER RECUSA_HIS FOR XOVDHIS BEFORE DELETE AS BEGIN EXCEPTION RECUSA; END"));
    FichaDoAluno f;
    f.rgm = QStringLiteral("00007");
    mensagens.responde(ui::Resposta::Sim);
    EXPECT_FALSE(excluiHistorico(QStringLiteral("01"), QStringLiteral("2026"), f, true));
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Não foi possível excluir o histórico.\nErro do banco de dados:")))
        << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("historico preso"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS")), 1);

    // Without this column the lock query cannot run. The result must be nullopt and not false, as
    // false would let the caller go on as if the year were open.
    executa(QStringLiteral("ALTER TABLE XOVDPAR DROP PARSITFOR"));
    QString erro;
    EXPECT_EQ(anoFechado(QStringLiteral("01"), QStringLiteral("2026"), &erro), std::nullopt);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro do banco de dados:"))) << erro.toStdString();
}

// The register's reads hand a failure back to the window that asked, with
// the database's reason; they show nothing themselves.
TEST_F(CadastroDeAlunos, LeiturasQueFalhamDevolvemOMotivoSemMostrarNada)
{
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD) VALUES ('01', '00007', '00007')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES ('01', '2026', '00007')"));
    // The tables and the column changed from here on are what the reads depend on: the family
    // table, the index table and the student's name. After this, each read in the list must fail.
    executa(QStringLiteral("DROP TABLE XOVDRES"));
    executa(QStringLiteral("DROP TABLE XOVDMOE"));
    // The trigger goes first because a column that a trigger depends on cannot be renamed.
    executa(QStringLiteral("DROP TRIGGER XOVDALU_ORDEM_DOS_NOMES"));
    executa(QStringLiteral("ALTER TABLE XOVDALU ALTER ALUNOMALU TO ALUNOMALU_X"));
    const QString unidade = QStringLiteral("01"), ano = QStringLiteral("2026"), rgm = QStringLiteral("00007");
    // The reads return optionals of different types. Each lambda reduces its own to whether there
    // is a value, which lets one loop check them together; the name identifies the read in a
    // failure.
    const std::pair<const char*, std::function<bool(QString*)>> leituras[] = {
        {"carregaRegistro", [&](QString* e) { return carregaRegistro(unidade, ano, rgm, e).has_value(); }},
        {"CarregaResponsavel", [&](QString* e) { return CarregaResponsavel(rgm, e).has_value(); }},
        {"pesquisaAlunos", [&](QString* e) { return pesquisaAlunos(unidade, QStringLiteral("JO"), false, e).has_value(); }},
        {"pesquisaResponsaveis",
         [&](QString* e) { return pesquisaResponsaveis(unidade, QStringLiteral("JO"), NomeDaFamilia::Pai, e).has_value(); }},
        {"filhosDaFamilia", [&](QString* e) { return filhosDaFamilia(unidade, rgm, e).has_value(); }},
        {"alunoDoPlano", [&](QString* e) { return alunoDoPlano(unidade, ano, rgm, e).has_value(); }},
        {"codigosDeIndice", [&](QString* e) { return codigosDeIndice(e).has_value(); }},
    };
    for (const auto& [nome, le] : leituras) {
        QString erro;
        // A failed read must give no value at all. An empty result would look like a search that
        // found nobody.
        EXPECT_FALSE(le(&erro)) << nome;
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro do banco de dados:"))) << nome << ": " << erro.toStdString();
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

// The required fields of the Tovane window: missing or contradictory fields
// give one message naming them.
struct Obrigatorio {
    const char* nome;
    void (*muda)(FichaDoAluno&);
    const char* mensagem;  // empty: nothing missing
};
void PrintTo(const Obrigatorio& o, std::ostream* os) { *os << o.nome; }

// Derives straight from TestWithParam and not from the database fixture, because the function
// under test only reads the form and shows a message.
class ConfereObrigatoriosTest : public ::testing::TestWithParam<Obrigatorio> {};

TEST_P(ConfereObrigatoriosTest, MensagemUnica)
{
    GravadorDeMensagens gravador;
    // The smallest form that passes: name, series, type N without a discount, and both responsible
    // persons. Each case then breaks or varies it through muda.
    FichaDoAluno f;
    f.nome = QStringLiteral("ANA");
    f.serie = QStringLiteral("1S");
    f.tipoMatricula = QStringLiteral("N");
    f.respFinanceiro = QStringLiteral("P");
    f.respPedagogico = QStringLiteral("A");
    GetParam().muda(f);
    const QString esperado = QString::fromUtf8(GetParam().mensagem);
    // The function returns true when something is missing or contradictory, not when the form is
    // in order.
    EXPECT_EQ(ConfereObrigatorios(f), !esperado.isEmpty());
    // However many fields fail, they are gathered into one message.
    EXPECT_EQ(gravador.mostradas.size(), esperado.isEmpty() ? 0 : 1);
    EXPECT_EQ(gravador.ultimo(), esperado);
}

// Type D needs a discount and type N must have no percentage. The series cases show that MA is
// refused while 2C, N1, JD and P2 pass. An empty expected text means the form must be accepted in
// silence.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConfereObrigatoriosTest,
    ::testing::Values(
        Obrigatorio{"Completo", [](FichaDoAluno&) {}, ""},
        Obrigatorio{"DescontoSemValor", [](FichaDoAluno& f) { f.tipoMatricula = QStringLiteral("D"); },
                    "O campo   Desconto com percentual,  é obrigatorio"},
        Obrigatorio{"NormalComPercentual", [](FichaDoAluno& f) { f.percDesconto = QStringLiteral("10"); },
                    "O campo   Matricula normal sem percentual,  é obrigatorio"},
        Obrigatorio{"PercentualEValor",
                    [](FichaDoAluno& f) {
                        // Percentage and amount are each allowed alone but not together; this case
                        // fills both.
                        f.tipoMatricula = QStringLiteral("B");
                        f.percDesconto = QStringLiteral("10");
                        f.valorDesconto = QStringLiteral("50,00");
                    },
                    "O campo   (Percentual ) ou (valor) de desconto Exclusivos,  é obrigatorio"},
        Obrigatorio{"SerieMA", [](FichaDoAluno& f) { f.serie = QStringLiteral("MA"); },
                    "O campo   Serie com cadastro efetuado, é obrigatorio"},
        Obrigatorio{"Serie2C", [](FichaDoAluno& f) { f.serie = QStringLiteral("2C"); }, ""},
        Obrigatorio{"SerieN1", [](FichaDoAluno& f) { f.serie = QStringLiteral("N1"); }, ""},
        Obrigatorio{"SerieJD", [](FichaDoAluno& f) { f.serie = QStringLiteral("JD"); }, ""},
        Obrigatorio{"SerieP2", [](FichaDoAluno& f) { f.serie = QStringLiteral("P2"); }, ""},
        Obrigatorio{"SemResponsaveis",
                    [](FichaDoAluno& f) {
                        // A single space has to count as empty, just like the cleared field beside
                        // it.
                        f.respFinanceiro = QStringLiteral(" ");
                        f.respPedagogico.clear();
                    },
                    "Os campos   Resp. pedagogico, REsp. Financeiro, são obrigatorios"},
        Obrigatorio{"NomeETipo",
                    [](FichaDoAluno& f) {
                        // Three fields fail at once. The message lists them in its own order,
                        // type, series, name, and not in the order in which they are cleared here.
                        f.nome.clear();
                        f.tipoMatricula.clear();
                        f.serie.clear();
                    },
                    "Os campos   Tipo de matricula, Serie, Nome são obrigatorios"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

// The fixture sits in the unnamed namespace, but its name is still visible in this file after the
// namespace closes. The false case is named for the reconnection, the true one for the database
// staying out of reach.
INSTANTIATE_TEST_SUITE_P(Conexao, CadastroSemRespostaDoCommit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("ForaDoAr") : std::string("Reconectada"); });
