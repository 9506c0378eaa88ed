/*
 * Checks the payment slips for overdue titles, from the two searches to the printed elements. The
 * searches run on a school of two series with one transferred student, and carnesEmAtraso joins
 * their results: the title search says what is owed, the student search who may receive a slip.
 * The texts of the slips are gathered element by element over the pages, so the expected lists
 * line up by position, one entry a slip. A last test checks how an RGM is brought to five digits.
 */
#include "BancoDeInadimplencia.h"
#include "reports/delinquency/CarneEmAtraso.h"

using namespace inadimplencia;

namespace {

class CarneEmAtraso : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        classe("6S", "6a SERIE", 450, 2);
        familia("00001", "PAI", "MAE");
        aluno("00010", "ANA", "00001");
        aluno("00020", "BIA", "00001");
        aluno("00030", "CAIO", "00001");
        matricula("2011", "00010", "1S", "A");
        matricula("2011", "00020", "1S", "A", "T");
        matricula("2011", "00030", "6S", "B");
    }
};

TEST_F(CarneEmAtraso, TitlesUpToTheReferenceDateOfEnrolledStudents)
{
    const QDate referencia(2011, 6, 5);
    titulo({"2011", "00010", "P", "05", 100, QDate(2011, 5, 26)});
    titulo({"2011", "00010", "P", "06", 100, referencia});                           // on the date: in
    titulo({"2011", "00010", "P", "07", 100, referencia.addDays(1)});                // after: out
    // Unlike the letters' searches, this one does not take an 1899 payment date as an unpaid mark:
    // only a title without a payment date is found.
    titulo({"2011", "00010", "P", "04", 100, QDate(2011, 4, 5), QDate(1899, 1, 1)});  // any payment date: out
    titulo({"2011", "00010", "P", "03", 0, QDate(2011, 3, 5)});                      // no value: out
    titulo({"2011", "00020", "P", "05", 100, QDate(2011, 5, 5)});                    // transferred
    titulo({"2011", "00030", "E", "05", 50, QDate(2011, 5, 5), {}, {}, 7});
    // A 1S student after the 6S one: the slip names the school again, not
    // the 6S-9S name of the slip before it.
    aluno("00040", "DIANA", "00001");
    matricula("2011", "00040", "1S", "B");
    titulo({"2011", "00040", "P", "05", 100, QDate(2011, 6, 5)});
    evento("07", "FESTA JUNINA");
    const auto alunos = buscaAlunosDoCarne("01", "2011", {}, {});
    const auto titulos = buscaTitulosDoCarne("01", "2011", {}, {}, referencia);
    ASSERT_TRUE(alunos && titulos);
    // Five titles but four slips: the search still returns BIA's title, and she drops out later
    // because the student search does not list a transferred enrolment.
    ASSERT_EQ(titulos->size(), 5);

    DadosDoCarne d;
    d.anoLetivo = "2011";
    d.nomeCurto = "COLEGIO MODELO";
    d.nomeFixo = "COLEGIO MODELO II";
    d.cnpj = "12.345.678/0001-90";
    d.parcela = "05";
    d.instrucoes = {"Após o venc.: MULTA", "", ""};
    d.hoje = referencia;
    // Keyed by the two-digit code, while the title holds the number 7; the slip has to pad it to
    // "07" to find the name.
    const QHash<QString, QString> eventos{{"07", "FESTA JUNINA"}};
    const relatorio::Documento doc = carnesEmAtraso(*titulos, *alunos, eventos, d)->monta();
    QStringList documentos, totais, tipos, escolas;
    for (const auto& p : doc.paginas) {
        for (const auto& i : p.doElemento("QRDoc1"))
            documentos << i.texto;
        for (const auto& i : p.doElemento("QRTotal1"))
            totais << i.texto;
        for (const auto& i : p.doElemento("QRTipo2"))
            tipos << i.texto;
        for (const auto& i : p.doElemento("QREscola1"))
            escolas << i.texto;
    }
    // ANA's second title is parcel 06, yet both of her slips carry 05, the value of d.parcela.
    EXPECT_EQ(documentos, (QStringList{"00010.05.11P", "00010.05.11P", "00030.05.11E", "00040.05.11P"}));
    // The totals follow 2% plus 0,1% a day: 50,00 + 1,00 + 1,55 for 31 days gives 52,55, and a
    // title due on the day itself already carries the 2%.
    EXPECT_EQ(totais, (QStringList{"103,00", "102,00", "52,55", "102,00"}));  // 10 days late, due today, 31 days late
    EXPECT_EQ(tipos, (QStringList{"Mensalidade", "Mensalidade", "FESTA JUNINA", "Mensalidade"}));
    EXPECT_EQ(escolas, (QStringList{"COLEGIO MODELO", "COLEGIO MODELO", "COLEGIO MODELO II", "COLEGIO MODELO"}));
    EXPECT_TRUE(doc.paginas[0].doElemento("QRCorte").isEmpty());  // no cut line unless asked
}

TEST_F(CarneEmAtraso, SeriesFilterLeavesOutOtherStudents)
{
    titulo({"2011", "00030", "P", "05", 100, QDate(2011, 5, 5)});
    // The result is keyed by school year and RGM, joined by a bar. CAIO studies in 6S, so having a
    // title does not bring him in.
    const auto alunos = buscaAlunosDoCarne("01", "2011", "1S", {});
    ASSERT_TRUE(alunos);
    EXPECT_FALSE(alunos->contains("2011|00030"));
    EXPECT_TRUE(alunos->contains("2011|00010"));
}

TEST(RgmDoCarne, FiveDigitsOrZeros)
{
    EXPECT_EQ(rgmComCincoDigitos("123"), "00123");
    EXPECT_EQ(rgmComCincoDigitos("12a"), "00000");
}

}  // namespace
