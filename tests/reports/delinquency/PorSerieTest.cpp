/*
 * Checks the search for titles by series and the two reports printed from its rows, one of
 * payments and one of delinquents. The fixture puts two students of one family in the database,
 * both enrolled in 2010 and 2011; a test then adds titles, changes a few fields of a base filter
 * and compares the keys that come back. The report test needs no database: it hands made-up rows
 * to the report builders and reads the printed elements of the page.
 */
#include "BancoDeInadimplencia.h"
#include "reports/delinquency/PagamentosPorSerie.h"

using namespace inadimplencia;

namespace {

const QDate kHoje(2011, 6, 15);

class PorSerie : public BancoDeInadimplencia {
protected:
    // Enrolments in both years let a title of 2010 or 2011 find its student. 00010 in 1S A and
    // 00020 in 1C B differ in series, class and cycle, so each of those filters can tell them
    // apart.
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        familia("00001", "PAI", "MAE");
        aluno("00010", "ANA", "00001");
        aluno("00020", "BIA", "00001");
        for (const char* ano : {"2010", "2011"}) {
            matricula(ano, "00010", "1S", "A");
            matricula(ano, "00020", "1C", "B");
        }
    }

    FiltroPorSerie filtro() const
    {
        FiltroPorSerie f;
        f.unidade = "01";
        f.inicio = QDate(2011, 1, 1);
        f.fim = QDate(2011, 12, 31);
        f.hoje = kHoje;
        f.ano = "2011";
        return f;
    }

    // A failed read and a read without rows both give an empty list. The year is in the key
    // because one result can hold titles of two school years.
    static QStringList chaves(const db::Lido<Linhas>& linhas)
    {
        QStringList c;
        if (linhas)
            for (const Linha& l : *linhas)
                c << texto(l, "CARNUMMAT") + QLatin1Char('/') + texto(l, "CARANOLET") + QLatin1Char('/')
                        + texto(l, "CARNUMPAR");
        return c;
    }
};

TEST_F(PorSerie, DelinquentsLeaveOutTitlesDueTodayAndPaymentsThosePaidOn1950)
{
    titulo({"2011", "00010", "P", "05", 100, QDate(2011, 6, 14)});
    titulo({"2011", "00010", "P", "06", 100, kHoje});
    // Paid on 1 January 1950 exactly, so it is in neither list: not open for the delinquents, and
    // not a payment for the other search.
    titulo({"2011", "00010", "P", "02", 100, QDate(2011, 2, 10), QDate(1950, 1, 1)});
    titulo({"2011", "00010", "P", "03", 100, QDate(2011, 3, 10), QDate(2011, 3, 9)});
    FiltroPorSerie f = filtro();
    f.inadimplentes = true;
    EXPECT_EQ(chaves(buscaPorSerie(f)), QStringList{"00010/2011/05"});
    f.inadimplentes = false;
    EXPECT_EQ(chaves(buscaPorSerie(f)), QStringList{"00010/2011/03"});
}

TEST_F(PorSerie, PeriodSpansYearsWhileTheYearBoxAloneTakesOneYear)
{
    titulo({"2010", "00010", "P", "12", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00010", "P", "02", 100, QDate(2012, 2, 10)});
    FiltroPorSerie f = filtro();
    f.inadimplentes = true;
    // By 2013 all three titles are overdue, so only the period or the year can leave one out.
    f.hoje = QDate(2013, 1, 1);
    QStringList ambos = chaves(buscaPorSerie(f));
    ambos.sort();  // the same RGM and due date: either order
    EXPECT_EQ(ambos, (QStringList{"00010/2010/12", "00010/2011/01"}));
    // Now the school year decides and the dates of the period don't count: the title due in
    // February 2012 comes in and the one of 2010 goes out.
    f.porPeriodo = false;
    EXPECT_EQ(chaves(buscaPorSerie(f)), (QStringList{"00010/2011/01", "00010/2011/02"}));
}

TEST_F(PorSerie, SeriesCycleAndMaterialKind)
{
    titulo({"2011", "00010", "T", "91", 100, QDate(2011, 2, 10)});
    // Left out of the material list although its type is M; the T title above is listed.
    titulo({"2011", "00010", "M", "99", 100, QDate(2011, 2, 10)});
    titulo({"2011", "00020", "M", "92", 100, QDate(2011, 2, 10)});
    FiltroPorSerie f = filtro();
    f.inadimplentes = true;
    f.tipo = TipoDePagamento::Material;
    EXPECT_EQ(chaves(buscaPorSerie(f)), (QStringList{"00010/2011/91", "00020/2011/92"}));
    f.ciclo = Ciclo::Medio;
    EXPECT_EQ(chaves(buscaPorSerie(f)), QStringList{"00020/2011/92"});
    f.ciclo = Ciclo::Nenhum;
    f.porSerie = true;
    f.serie = "1S";
    f.turma = "B";
    EXPECT_TRUE(chaves(buscaPorSerie(f)).isEmpty());
}

TEST(RelatorioPorSerie, PaymentsShowTheTitleValueWhenNothingWasPaid)
{
    // The payments add 350,00 (the title value, as nothing was paid) and 120,50, giving 470,50.
    // The delinquents add the title values whatever was paid: 350 + 350 = 700,00.
    const Linhas linhas{{{"CARNUMMAT", "00010"}, {"CARVALPAG", 0.0}, {"CARVALCAR", 350.0}},
                        {{"CARNUMMAT", "00020"}, {"CARVALPAG", 120.5}, {"CARVALCAR", 350.0}}};
    auto r = relatorioDePagamentos(linhas, {"COLEGIO", "2011", "", "", QDate(2011, 6, 15), {}});
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    const auto valores = d.paginas[0].doElemento("QRValor");
    ASSERT_EQ(valores.size(), 2);
    EXPECT_EQ(valores[0].texto, "350,00");
    EXPECT_EQ(d.paginas[0].doElemento("QRSoma").first().texto, "470,50");
    auto inad = relatorioDeInadimplentes(linhas, {"COLEGIO", "2011", "01/01/2011 - 31/12/2011", "1S - A", {}, {}});
    EXPECT_EQ(inad->monta().paginas[0].doElemento("QRSoma").first().texto, "700,00");
}

}  // namespace
