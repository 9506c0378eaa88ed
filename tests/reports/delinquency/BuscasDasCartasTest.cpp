/*
 * Runs the searches behind the collection letters against small schools written row by row, where
 * each row is there to be found or left out for one reason. Two fixtures build the schools: one
 * for the debts letter, with two units sharing an event code, and one for the remaining letters.
 * Results are reduced to short keys by chaves and rgms, so a test compares both which rows came
 * and in what order. The last tests carry the search results on into the graphic reports, and one
 * drives the letter's window from the choice of year to the captured print.
 */
#include "BancoDeInadimplencia.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QPushButton>

// The letters' searches run against a small school that holds each case
// their conditions tell apart.
using namespace inadimplencia;

namespace {

// A title's key is RGM, kind and parcel, as in "00010/P01". The school year is not part of it, so
// titles of two years can share a key. A result that holds no value gives an empty list, the same
// as a search without rows.
QStringList chaves(const db::Lido<Linhas>& linhas)
{
    QStringList c;
    if (linhas)
        for (const Linha& l : *linhas)
            c << texto(l, "CARNUMMAT") + QLatin1Char('/') + texto(l, "CARTIPPAG") + texto(l, "CARNUMPAR");
    return c;
}

QStringList rgms(const db::Lido<Linhas>& linhas, const char* coluna = "HISNUMMAT")
{
    QStringList c;
    if (linhas)
        for (const Linha& l : *linhas)
            c << texto(l, coluna);
    return c;
}

class CartaDeDebitosNoBanco : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        familia("00001", "PAI UM", "MAE UM");
        familia("00002", "PAI DOIS", "MAE DOIS");
        // ANA has the lowest RGM but the higher family code, so an order by family (BIA, then ANA)
        // differs from an order by RGM (ANA, then BIA) and the test can tell them apart.
        aluno("00010", "ANA", "00002");
        aluno("00020", "BIA", "00001");
        aluno("00030", "CAIO", "00001");
        aluno("00040", "DUDA", "00001");
        matricula("2011", "00010", "1S", "A");
        matricula("2011", "00020", "1S", "A");
        matricula("2011", "00030", "1S", "A", "T");  // transferred
        matricula("2011", "00040", "1S", "A", "A");  // abandoned
        titulo({"2011", "00010", "P", "01", 100, QDate(2011, 3, 10)});
        // The two empty braces fill payment and bank, leaving the title unpaid, so that the event
        // code, which comes after them in Titulo, can be given.
        titulo({"2011", "00010", "E", "02", 50, QDate(2011, 4, 10), {}, {}, 3});
        titulo({"2011", "00010", "M", "01", 200, QDate(2011, 5, 10)});
        titulo({"2011", "00010", "P", "02", 100, QDate(2011, 7, 10)});               // after the emission
        titulo({"2009", "00010", "P", "03", 100, QDate(2009, 12, 10)});              // before the year before
        titulo({"2011", "00010", "P", "04", 100, QDate(2011, 3, 10), QDate(2011, 3, 9)});  // paid
        titulo({"2011", "00010", "D", "01", 100, QDate(2011, 3, 10)});               // never a debt
        titulo({"2011", "00010", "P", "05", 0, QDate(2011, 3, 10)});                 // nothing to pay
        titulo({"2011", "00020", "E", "01", 50, QDate(2011, 4, 10), {}, {}, 3, "02"});  // another unit's event
        // The same code has another description in each unit, so a lookup by code alone would give
        // one of the two titles the wrong name.
        evento("03", "PASSEIO", "01");
        evento("03", "TEATRO", "02");
    }

    db::Lido<Linhas> titulos(TitulosDaCarta tipo, const QString& rgm = {}, const QString& unidade = "01")
    {
        BuscaDaCartaDeMeses b;
        b.unidade = unidade;
        b.anoLetivo = "2011";
        b.titulos = tipo;
        b.rgm = rgm;
        return buscaTitulosDaCartaDeDebitos(b, emissao);
    }

    // Serves both as the cut-off of the search, which leaves out the title due on 10 July, and as
    // the day up to which the printed values are corrected.
    const QDate emissao{2011, 6, 15};
};

TEST_F(CartaDeDebitosNoBanco, TitlesOfEachChoiceAndTheFamilyOrderOfTheEnrolments)
{
    const struct {
        TitulosDaCarta tipo;
        QString rgm;
        QStringList esperado;
    } casos[] = {
        // Only the unit's titles: the event of RGM 00020 is unit 02's, and
        // the letter finds a student's titles by RGM.
        {TitulosDaCarta::Geral, {}, {"00010/P01", "00010/E02", "00010/M01"}},
        {TitulosDaCarta::Mensalidades, {}, {"00010/P01"}},
        {TitulosDaCarta::Matricula, {}, {"00010/M01"}},
        {TitulosDaCarta::Eventos, {}, {"00010/E02"}},
        {TitulosDaCarta::Eventos, "00020", {}},
    };
    // The Geral list keeps three of ANA's eight titles and expects them by due date: March, April,
    // May. The trace prints the choice as its enum number, which tells the failing case since the
    // loop shares one line.
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        EXPECT_EQ(chaves(titulos(c.tipo, c.rgm)), c.esperado);
    }

    // Both CAIO ("T") and DUDA ("A") are missing from the family order. The search without
    // porFamilia, tested on the other school below, does keep a student whose enrolment is "A".
    BuscaDaCartaDeMeses b;
    b.unidade = "01";
    b.anoLetivo = "2011";
    b.porFamilia = true;
    EXPECT_EQ(rgms(buscaMatriculasDaCarta(b)), (QStringList{"00020", "00010"}));  // family 00001 first
}

TEST_F(CartaDeDebitosNoBanco, AnEventIsDescribedByTheCatalogueOfItsTitlesUnit)
{
    const auto eventos = descricoesDosEventos();
    ASSERT_TRUE(eventos);
    const auto daUnidade1 = titulos(TitulosDaCarta::Eventos);
    const auto daUnidade2 = titulos(TitulosDaCarta::Eventos, {}, "02");
    ASSERT_TRUE(daUnidade1 && daUnidade2);
    ASSERT_EQ(daUnidade1->size(), 1);
    ASSERT_EQ(daUnidade2->size(), 1);
    // The rows and the expected lines are paired by index, unit "01" first. Both titles are 50,00
    // due on 10 April, 66 days before the emission: 50,00 plus 1,00 (2%) plus 3,30 (0,1% a day)
    // gives 54,30. So only the description may differ between the two prints.
    const Linha deCada[] = {daUnidade1->first(), daUnidade2->first()};
    const QStringList esperado[] = {{" Abr 2011PASSEIO->54,30", "    Total:54,30"}, {" Abr 2011TEATRO->54,30", "    Total:54,30"}};
    for (int i = 0; i < 2; ++i) {
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        imprimeDebitos(t, 10, Linhas{deCada[i]}, *eventos, emissao, emissao);
        EXPECT_EQ((QStringList{t.linha(1, 10), t.linha(1, 11)}), esperado[i]);
    }
}

// A school of 2011 for the other letters: two regular students, one
// transferred, one who left, and titles each search must tell apart.
class EscolaDasCartas : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        familia("00001", "PAI UM", "MAE UM");
        aluno("00010", "ANA", "00001");
        aluno("00020", "BIA", "00001");
        aluno("00030", "CAIO", "00001", "P", "T");
        aluno("00040", "DUDA", "00001");
        // The roll numbers run against the RGMs: BIA 01, ANA 02, DUDA 03, CAIO 04. The enrolment
        // searches are expected in this order, which an order by RGM would not give.
        matricula("2011", "00010", "1S", "A", "N", "02");
        matricula("2011", "00020", "1S", "A", "N", "01");
        matricula("2011", "00030", "1S", "A", "T", "04");
        matricula("2011", "00040", "1S", "A", "A", "03");
        titulo({"2011", "00010", "P", "01", 100, QDate(2011, 3, 10)});
        titulo({"2011", "00010", "M", "99", 200, QDate(2011, 1, 10)});
        titulo({"2011", "00010", "P", "02", 100, QDate(2011, 4, 10), QDate(2011, 4, 5)});     // paid
        titulo({"2011", "00010", "P", "03", 100, QDate(2011, 5, 10), QDate(1899, 12, 31)});   // the unpaid mark
        titulo({"2011", "00010", "D", "01", 100, QDate(2011, 3, 20)});
        titulo({"2011", "00020", "R", "01", 100, QDate(2011, 2, 10)});
        titulo({"2010", "00020", "P", "01", 100, QDate(2010, 12, 10)});                      // the year before
        titulo({"2011", "00010", "P", "04", 100, QDate(2011, 3, 1), {}, {}, 0, "02"});        // another unit
    }

    BuscaDaCartaDeMeses busca(TitulosDaCarta titulos = TitulosDaCarta::Mensalidades) const
    {
        BuscaDaCartaDeMeses b;
        b.unidade = "01";
        b.anoLetivo = "2011";
        b.titulos = titulos;
        b.inicio = QDate(2011, 1, 1);
        b.fim = QDate(2011, 12, 1);
        return b;
    }

    const QDate hoje{2011, 6, 15};
};

TEST_F(EscolaDasCartas, MonthsLetterEnrolmentsAndEachChoiceOfTitles)
{
    EXPECT_EQ(rgms(buscaMatriculasDaCarta(busca())), (QStringList{"00020", "00010", "00040"}));  // not the transferred
    // Each variation starts from a fresh busca() and changes one field, so a different result can
    // be put down to that field.
    BuscaDaCartaDeMeses um = busca();
    um.rgm = "00010";
    EXPECT_EQ(rgms(buscaMatriculasDaCarta(um)), QStringList{"00010"});
    BuscaDaCartaDeMeses todos = busca();
    todos.todosOsTipos = true;
    EXPECT_EQ(rgms(buscaMatriculasDaCarta(todos)), (QStringList{"00020", "00010", "00040", "00030"}));

    const struct {
        TitulosDaCarta tipo;
        QStringList esperado;
    } casos[] = {
        // Unpaid in the period, every kind but "D", of any year; only this
        // unit (the other unit's RGM 00010 is another student).
        {TitulosDaCarta::Geral, {"00010/M99", "00010/P01", "00020/R01"}},
        // Unpaid or marked unpaid, of any year, of this unit.
        {TitulosDaCarta::Mensalidades, {"00010/P01", "00010/P03", "00020/P01"}},
        {TitulosDaCarta::Matricula, {"00010/M99"}},
    };
    // The choices do not share one rule. BIA's fee due on 10 December 2010 lies before the
    // period's start, so Geral drops it, yet Mensalidades lists it. ANA's parcel 03, paid on the
    // 1899 mark, is also missing from Geral and present in Mensalidades.
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        EXPECT_EQ(chaves(buscaTitulosDaCarta(busca(c.tipo))), c.esperado);
    }
}

TEST_F(EscolaDasCartas, TwoModelsLetterTitlesOfTheSchoolYear)
{
    const struct {
        TitulosDoModelo tipo;
        QStringList esperado;
    } casos[] = {
        // Only the unit's: the fee 04 of RGM 00010 is unit 02's, another child.
        {TitulosDoModelo::Mensalidades, {"00010/P01", "00010/P03"}},
        {TitulosDoModelo::Reserva, {"00020/R01"}},
        {TitulosDoModelo::Geral, {"00010/M99", "00010/P01", "00010/D01", "00010/P03", "00020/R01"}},
    };
    // Here Geral takes in the "D" title and the parcel with the 1899 mark, both of which the
    // months letter's Geral leaves out. BIA's fee of 2010 is absent since the search goes by
    // school year.
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        EXPECT_EQ(chaves(buscaTitulosDoModelo("01", "2011", c.tipo)), c.esperado);
    }
}

TEST_F(EscolaDasCartas, SeriesLetterStudentsAndTheirTitlesOfTheYearAndPeriod)
{
    // This search keeps the transferred and the departed student; leaving them out is up to the
    // code that builds the letter. It needs a series or an RGM: with both empty it finds nobody,
    // and "10" is enough to find RGM 00010.
    EXPECT_EQ(rgms(buscaAlunosDaCartaPorSerie("01", "2011", "1S", ""), "ALUNUMMAT"), (QStringList{"00010", "00020", "00030", "00040"}));
    EXPECT_EQ(rgms(buscaAlunosDaCartaPorSerie("01", "2011", "", "10"), "ALUNUMMAT"), QStringList{"00010"});
    EXPECT_EQ(rgms(buscaAlunosDaCartaPorSerie("01", "2011", "", ""), "ALUNUMMAT"), QStringList{});
    EXPECT_EQ(rgms(buscaAlunosDaCartaPorSerie("01", "2011", "2S", ""), "ALUNUMMAT"), QStringList{});
    // Keyed by year, RGM and parcel; paid or not; only this unit, the year
    // and the chosen series or student (the letter reads no other).
    const struct {
        const char* serie;
        const char* rgm;
        QDate inicio;
        QStringList esperado;
    } casos[] = {
        {"1S", "", QDate(2011, 1, 1), {"00010/P01", "00010/D01", "00010/P02", "00010/M99", "00020/R01"}},
        {"", "10", QDate(2011, 1, 1), {"00010/P01", "00010/D01", "00010/P02", "00010/M99"}},
        {"1S", "", QDate(2010, 12, 1), {"00010/P01", "00010/D01", "00010/P02", "00010/M99", "00020/R01"}},
        {"2S", "", QDate(2010, 1, 1), {}},
        {"", "", QDate(2010, 1, 1), {}},
    };
    // The period ends on 30 April, so parcel 03, due in May, is out. With the start moved back to
    // 1 December 2010, BIA's fee of 10 December falls inside the period but is still left out,
    // because its school year is 2010.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.serie) + "/" + c.rgm);
        EXPECT_EQ(chaves(buscaTitulosDaCartaPorSerie("01", "2011", c.serie, c.rgm, c.inicio, QDate(2011, 4, 30))),
                  c.esperado);
    }
}

TEST_F(EscolaDasCartas, GraphicLettersAreBuiltFromTheSearch)
{
    DadosDaCartaDeMeses dados{"01 - COLEGIO MODELO", "COLEGIO MODELO", "2011", hoje, hoje, hoje};
    // DUDA comes back from this search but has no title, so she gets no page; that is why three
    // enrolments make two letters.
    const auto matriculas = buscaMatriculasDaCarta(busca());
    const auto titulos = buscaTitulosDaCarta(busca());
    ASSERT_TRUE(matriculas && titulos);
    const auto meses = relatorioCartasDeMeses(*matriculas, *titulos, dados)->monta();
    ASSERT_EQ(meses.paginas.size(), 2);  // BIA (the fee of 2010), then ANA
    EXPECT_TRUE(meses.paginas[0].textos().join(' ').contains("BIA - RGM: 00020"));
    const QString ana = meses.paginas[1].textos().join(' ');
    EXPECT_TRUE(ana.contains("ANA - RGM: 00010"));
    EXPECT_EQ(ana.count(QStringLiteral("Março")), 1);  // not the March fee of the other unit's RGM 00010
    EXPECT_TRUE(ana.contains("Maio"));

    BuscaDaCartaDeMeses todos = busca();
    todos.todosOsTipos = true;
    DadosDoModelo modelo{dados, QDate(2011, 6, 20), QDate(2011, 6, 21), {}};
    // Even with the enrolments of all types let in, CAIO and DUDA get no letter, as neither has a
    // title. BIA has a reservation and a fee of 2010, and the search for fees of 2011 finds
    // neither.
    const auto modelo1 = relatorioCartasModelo1(*buscaMatriculasDaCarta(todos),
                                                *buscaTitulosDoModelo("01", "2011", TitulosDoModelo::Mensalidades), modelo)
                             ->monta();
    ASSERT_EQ(modelo1.paginas.size(), 1);  // only ANA has fees of 2011 due
    const QString carta = modelo1.paginas[0].textos().join(' ');
    EXPECT_TRUE(carta.contains("ANA"));
    EXPECT_TRUE(carta.contains(QStringLiteral("Março, Maio")));
    EXPECT_FALSE(carta.contains(QStringLiteral("Março, Março")));  // not the other unit's fee of March
}

// The letter by school year reads the enrolments and titles of the chosen year.
TEST_F(EscolaDasCartas, YearLetterReadsTheChosenYear)
{
    TREL_AVISO_COB2_UNIT janela;
    filho<QComboBox>(&janela, "EdAnoLetivo")->setCurrentText("2011");
    filho<QPushButton>(&janela, "CHECA")->click();
    // The window is never shown, so isVisible would be false for the button in any case; isHidden
    // tells whether the button itself was hidden, which is what changes when the year has letters
    // to print.
    ASSERT_FALSE(filho<QPushButton>(&janela, "PRINT1")->isHidden());
    // The capture has to exist before the click that prints, as the report is read back from it.
    relatorio::CapturaDeRelatorios captura;
    filho<QPushButton>(&janela, "PRINT1")->click();
    ASSERT_EQ(captura.registros.size(), 1);
    QString texto;
    for (const auto& p : captura.ultimo().documento.paginas)
        texto += p.textos().join('|');
    EXPECT_TRUE(texto.contains("BIA"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fevereiro,")));
    // ANA's parcel 99, due on 10 January, gives two names, "Matrícula" and the month it falls due
    // in. March is named once for two titles, April is paid, and May comes from the parcel with
    // the 1899 mark.
    EXPECT_TRUE(texto.contains(QStringLiteral("Matrícula, Janeiro, Março, Maio,")));
    EXPECT_FALSE(texto.contains("CAIO"));  // transferred
    EXPECT_FALSE(texto.contains("DUDA"));  // no title
}

}  // namespace
