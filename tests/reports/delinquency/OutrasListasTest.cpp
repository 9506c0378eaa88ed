/*
 * Exercises two delinquency lists: debt instalments paid in a later month than the one they fell
 * due in, and unpaid titles of one kind whose due date lies in a range. The database tests write
 * families, students, enrolments and titles, run the searches on them and check which rows come
 * back. For the printed page, rows found that way or built by hand go to a print function, which
 * draws on a matricial::Trabalho opened beforehand and returns the total. The range list takes
 * titles and students from separate searches and joins them only when it prints or builds its
 * graphic report.
 */
#include "BancoDeInadimplencia.h"
#include "db/Demo.h"
#include "support/BancoDeTeste.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/OutrasListas.h"
#include "support/TextosLargos.h"

using namespace inadimplencia;

namespace {

class PagosEmAtraso : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        familia("00001", "PAI", "MAE");
        aluno("00010", "ANA", "00001");
    }
};

// Each title differs from the listed case in one respect: due month, payment year, kind or school
// year. A title is found by the month it was paid in, so 12, due in December 2010 and paid in
// January 2011, is missing under May and appears under January.
TEST_F(PagosEmAtraso, DebtInstalmentsPaidInTheMonthAfterAnEarlierDueMonth)
{
    titulo({"2011", "00010", "D", "03", 100, QDate(2011, 3, 10), QDate(2011, 5, 5)});   // listed
    titulo({"2011", "00010", "D", "05", 100, QDate(2011, 5, 10), QDate(2011, 5, 12)});  // same month
    titulo({"2011", "00010", "D", "12", 100, QDate(2010, 12, 10), QDate(2011, 1, 5)});  // December then January: late
    titulo({"2011", "00010", "D", "04", 100, QDate(2011, 4, 10), QDate(2012, 5, 5)});   // the school year's, paid in May 2012
    titulo({"2011", "00010", "D", "06", 100, QDate(2012, 6, 10), QDate(2012, 5, 5)});   // paid in May before its June
    titulo({"2011", "00010", "P", "02", 100, QDate(2011, 2, 10), QDate(2011, 5, 5)});   // not a debt instalment
    titulo({"2012", "00010", "D", "01", 100, QDate(2012, 1, 10), QDate(2012, 5, 5)});   // another school year
    // The month given is that of the payment, and its year need not be the school year: 04 was
    // paid in May 2012 and still belongs to the 2011 list.
    const auto maio = buscaPagosEmAtraso("01", "2011", 5);
    ASSERT_TRUE(maio);
    ASSERT_EQ(maio->size(), 2);
    EXPECT_EQ(texto(maio->at(0), "CARNUMPAR"), "03");
    EXPECT_EQ(texto(maio->at(1), "CARNUMPAR"), "04");
    const auto janeiro = buscaPagosEmAtraso("01", "2011", 1);
    ASSERT_TRUE(janeiro);
    ASSERT_EQ(janeiro->size(), 1);
    EXPECT_EQ(texto(janeiro->first(), "CARNUMPAR"), "12");
}

// Builds by hand a row with the fields the printed page reads, so the page tests need no database.
Linha pago(const char* rgm, const char* nome, const char* parcela, const QDate& pagamento, const char* baixa,
           const char* cheque, double valor)
{
    return Linha{{"CARNUMMAT", rgm},        {"ALUNOMALU", nome},  {"CARNUMPAR", parcela}, {"CARDATPAG", pagamento},
                 {"CARTIPBAI", baixa},      {"CARCHEQUE", cheque}, {"CARVALPAG", valor}};
}

TEST(ListaDePagosEmAtraso, PageMatchesTheGolden)
{
    // One row for each payment text: "A" prints BANCO even with the cheque flag at "S", while "M"
    // prints CHEQUE with "S" and DINHEIRO with "N".
    const Linhas linhas{pago("00010", "ANA", "03", QDate(2011, 5, 5), "A", "S", 1000),
                        pago("00010", "ANA", "04", QDate(2011, 5, 6), "M", "S", 200),
                        pago("00020", "BIA", "01", QDate(2011, 5, 7), "M", "N", 150)};
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // The return value is the sum of the payments, 1000 + 200 + 150, the same total the page
    // prints.
    EXPECT_DOUBLE_EQ(imprimePagosEmAtraso(t, {"2011", "COLEGIO MODELO", QDate(2011, 6, 15), "05"}, linhas), 1350);
    const QString regua = " ===== ======================================== ====   ==========  =========";
    // The second row of 00010 leaves RGM and name blank, because they print only when the student
    // changes.
    EXPECT_EQ(t.linhasDaPagina(1),
              pagina({QString(), " ANO LETIVO: 2011      COLEGIO MODELO                                PAG.: 1",
                      QString(), " RELACAO DE MENSALIDADES ATRASADAS               DATA DE EMISSAO: 15/06/2011",
                      " MES DE PAGAMENTO: 05", QString(), regua,
                      " RGM   NOME                                     PARC   DATA PAGTO  TIPO PAG.", regua, QString(),
                      " 00010 ANA                                       03    05/05/2011  BANCO",
                      "                                                 04    06/05/2011  CHEQUE",
                      " 00020 BIA                                       01    07/05/2011  DINHEIRO", QString(),
                      "                                                             Total: 1.350,00"}));
}

// Payments stored past the cent by an older counter (10,005): the total adds
// the cent each one received.
TEST(ListaDePagosEmAtraso, TotalAddsTheCentOfEachPayment)
{
    Linhas linhas;
    for (const char* parcela : {"03", "04", "05"})
        linhas << pago("00010", "ANA", parcela, QDate(2011, 5, 5), "M", "N", 10.005);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // Each 10,005 becomes 10,01 before it is added, and 3 x 10,01 = 30,03. Adding first would give
    // 30,015, which rounds to no such total.
    EXPECT_DOUBLE_EQ(imprimePagosEmAtraso(t, {"2011", "X", QDate(2011, 6, 15), "05"}, linhas), 30.03);
    EXPECT_EQ(t.linha(1, 15).trimmed(), "Total: 30,03");
}

TEST(ListaDePagosEmAtraso, FortySevenTitlesAPage)
{
    Linhas linhas;
    for (int i = 0; i < 48; ++i)
        linhas << pago("00010", "ANA", "03", QDate(2011, 5, 5), "A", "N", 10);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimePagosEmAtraso(t, {"2011", "X", QDate(2011, 6, 15), "05"}, linhas);
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_FALSE(t.linha(1, 57).isEmpty());
    // The new page does not repeat the RGM and name of a student carried over from the page
    // before.
    EXPECT_EQ(t.linha(2, 11), "                                                 03    05/05/2011  BANCO");
    // The total covers both pages: 48 x 10,00.
    EXPECT_EQ(t.linha(2, 13).trimmed(), "Total: 480,00");
}

// ANA is enrolled in 2011. BIA is transferred both on her student record and in her enrolment, so
// her titles can be found but must not print.
class Faixa : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        familia("00001", "PAI", "MAE");
        aluno("00010", "ANA", "00001");
        aluno("00020", "BIA", "00001", "P", "T");
        matricula("2011", "00010", "1S", "A");
        matricula("2011", "00020", "1S", "A", "T");
    }

    BuscaPorFaixa busca(TipoDaFaixa tipo) const
    {
        BuscaPorFaixa b;
        b.unidade = "01";
        b.anoLetivo = "2011";
        b.tipo = tipo;
        b.inicio = QDate(2011, 1, 1);
        b.fim = QDate(2011, 3, 31);
        return b;
    }

    // A failed search also gives an empty list, so a test should expect at least one parcel here
    // to notice the failure.
    QStringList parcelas(TipoDaFaixa tipo)
    {
        QStringList p;
        const auto titulos = buscaTitulosDaFaixa(busca(tipo));
        if (titulos)
            for (const Linha& l : *titulos)
                p << texto(l, "CARNUMPAR");
        return p;
    }
};

// The titles 90 and 99 of kind "M" fall inside the range, yet none of the three searches returns
// them; Material takes the "T" title alone.
TEST_F(Faixa, KindsAndTheInclusiveRange)
{
    titulo({"2011", "00010", "R", "71", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00010", "M", "90", 100, QDate(2011, 1, 11)});
    titulo({"2011", "00010", "T", "91", 100, QDate(2011, 1, 12)});
    titulo({"2011", "00010", "M", "99", 100, QDate(2011, 1, 13)});
    titulo({"2011", "00010", "P", "03", 100, QDate(2011, 3, 31)});  // on the final date
    titulo({"2011", "00010", "P", "04", 100, QDate(2011, 4, 1)});
    // A payment date takes the title out however old it is, even one decades before the due date.
    titulo({"2011", "00010", "P", "02", 100, QDate(2011, 2, 10), QDate(1950, 1, 1)});  // paid
    EXPECT_EQ(parcelas(TipoDaFaixa::Reserva), QStringList{"71"});
    EXPECT_EQ(parcelas(TipoDaFaixa::Material), QStringList{"91"});
    EXPECT_EQ(parcelas(TipoDaFaixa::Mensalidades), QStringList{"03"});
}

TEST_F(Faixa, OnlyTitlesOfEnrolledNotTransferredStudentsPrint)
{
    titulo({"2011", "00010", "R", "71", 100, QDate(2011, 3, 10)});
    titulo({"2011", "00020", "R", "71", 200, QDate(2011, 3, 10)});  // transferred
    titulo({"2010", "00010", "R", "72", 300, QDate(2011, 3, 11)});  // another school year
    const auto alunos = buscaAlunosDaFaixa(busca(TipoDaFaixa::Reserva));
    const auto titulos = buscaTitulosDaFaixa(busca(TipoDaFaixa::Reserva));
    ASSERT_TRUE(alunos && titulos);
    // The title search looks at kind, due date and payment, not at enrolment or school year, so
    // all three come back. The two unwanted ones are dropped later, when the titles meet the
    // students.
    ASSERT_EQ(titulos->size(), 3);
    const CabecalhoSimples c{"2011", "COLEGIO MODELO", QDate(2011, 6, 15), {}};

    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // Only ANA's 100 counts: the 200 of the transferred student and the 300 of 2010, a year with
    // no enrolment for her, stay out of the total too.
    EXPECT_DOUBLE_EQ(imprimeFaixa(t, c, *titulos, *alunos), 100);
    EXPECT_EQ(t.linha(1, 8), " ANA                                  1S     00010  71       10/03/2011 100,00");
    EXPECT_EQ(t.linha(1, 10).trimmed(), "Total:100,00");
    // A title left out must leave no trace, so the rest of the 66-line page is searched for a
    // not-found notice.
    for (int n = 9; n <= 66; ++n)
        EXPECT_FALSE(t.linha(1, n).contains("localizado")) << n;

    // The graphic report must leave out the same titles as the printed page, both from its rows
    // and from its sum.
    auto r = relatorioDaFaixa(*titulos, *alunos, c, {});
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_EQ(d.paginas[0].doElemento("QRRgm").size(), 1);
    EXPECT_EQ(d.paginas[0].doElemento("QRSoma").first().texto, "100,00");
}

// A second unit uses the same RGM and series codes for other students: the
// list of unit 01 names its own student, and leaves out its transferred one
// whatever the other unit's student of that RGM is.
TEST_F(Faixa, AnotherUnitsStudentOfTheSameRgmIsNotTaken)
{
    // The students are keyed by school year and RGM without the unit, so a row of unit 02 let into
    // the search would land on the same key as ANA's.
    classe("1S", "1a SERIE", 380, 1, "02");
    aluno("00010", "ZULEICA DA OUTRA UNIDADE", "00001", "P", "N", "02");
    aluno("00020", "YARA DA OUTRA UNIDADE", "00001", "P", "N", "02");
    matricula("2011", "00010", "1S", "B", "N", "01", "02");
    const auto alunos = buscaAlunosDaFaixa(busca(TipoDaFaixa::Reserva));
    ASSERT_TRUE(alunos);
    EXPECT_EQ(texto(alunos->value("2011|00010"), "ALUNOMALU"), "ANA");
    // Unit 01's 00020 left: his enrolment's type, which leaves his titles out.
    EXPECT_EQ(texto(alunos->value("2011|00020"), "TIPODOANO"), "T");
}

}  // namespace

namespace {

// On the demo school the refinancing instalment paid late shows under the
// month it was paid in (this month); in January it fell due in December of
// last year, which the month comparison does not take.
class PagosEmAtrasoNaDemonstracao : public BancoDeTeste {};

TEST_F(PagosEmAtrasoNaDemonstracao, TheLatePaidInstalmentShowsUnderThisMonth)
{
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro)) << erro.toStdString();
    const QDate hoje = QDate::currentDate();
    const auto linhas = buscaPagosEmAtraso(QStringLiteral("01"), QString::number(hoje.year()), hoje.month());
    ASSERT_TRUE(linhas);
    // The expected count follows the day the test runs: one row from February on, none in January.
    // The check below therefore reads the first row only when there is one.
    ASSERT_EQ(linhas->size(), hoje.month() > 1 ? 1 : 0);
    if (!linhas->isEmpty())
        EXPECT_EQ(linhas->first().value(QStringLiteral("CARNUMMAT")).toString(), QStringLiteral("00003"));
}

}  // namespace

namespace {

// Both lists at the widest texts a school types (a school name of 60, a
// student of 50) and a title of a million: every text whole, within the page
// and clear of the page number and the next column.
TEST(OutrasListasMatriciais, NaLarguraMaximaDosDadosImprimemTudo)
{
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const QString nome = largos::texto(50, QStringLiteral("ALUNA "));
    const CabecalhoSimples c{"2011", escola, QDate(2011, 6, 15), "05"};
    matricial::Trabalho atrasados(matricial::formato66x80());
    atrasados.abre();
    Linha pagoEmAtraso = pago("00010", "", "03", QDate(2011, 5, 5), "A", "S", 1234567.89);
    // Set afterwards because pago takes plain C strings and the wide name is a QString.
    pagoEmAtraso["ALUNOMALU"] = nome;
    imprimePagosEmAtraso(atrasados, c, {pagoEmAtraso});
    // The name column of this list holds 40 characters, so the name of 50 is expected cut there;
    // the range list below prints it in full.
    EXPECT_EQ(largos::faltas(atrasados, {escola + " PAG.: 1", nome.left(40), "Total: 1.234.567,89"}), QStringList());

    const Linha titulo{{"CARANOLET", "2011"}, {"CARNUMMAT", "00010"}, {"CARNUMPAR", "71"},
                       {"CARDATVEN", QDate(2011, 3, 10)}, {"CARVALCAR", 1234567.89}};
    // The key must join the title's CARANOLET and CARNUMMAT with a bar, or the title would find no
    // student and not print. The row has no TIPODOANO, which does not keep the title out.
    const QHash<QString, Linha> alunos{{"2011|00010", Linha{{"ALUNOMALU", nome}, {"HISNUMSER", "1S"}}}};
    matricial::Trabalho faixa(matricial::formato66x80());
    faixa.abre();
    imprimeFaixa(faixa, c, {titulo}, alunos);
    EXPECT_EQ(largos::faltas(faixa, {escola + " PAG.1", nome + " 1S 00010 71 10/03/2011 1.234.567,89",
                                     "Total:1.234.567,89"}),
              QStringList());
}

}  // namespace
