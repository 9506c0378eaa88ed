/*
 * Checks the discount statements in their graphic, dot-matrix and window forms. alunosComDesconto
 * picks the students for a filter; for the graphic report linhasDeDesconto reckons gross, discount
 * and net, and relatorioDeDescontos lays them out, while imprimeDescontos prints straight from the
 * records. titulosComDesconto feeds the listing of individual discounts from titles instead of
 * students. The fixture adds six students of different types and discounts to the base data, and
 * many expected names, sums and line positions depend on exactly that set.
 */
#include "EscolaDoFinanceiro.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Descontos.h"
#include "reports/finance/TREL_VEN2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using financeiro::FiltroDeDescontos;
using financeiro::ModoDeDescontos;

// Students of 2012 with their enrolment types and discounts.
class Descontos : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        // The base goes first, as the students below are added to the data it prepares.
        EscolaDoFinanceiro::SetUp();
        comDesconto(QStringLiteral("00010"), QStringLiteral("ANA"), QStringLiteral("1S"), QStringLiteral("B"), 50, 0);
        // Has both a percentage and an amount, which shows the two outputs apart: the graphic
        // report takes the 30, the dot-matrix listing takes 10 % of 400.
        comDesconto(QStringLiteral("00011"), QStringLiteral("BRUNO"), QStringLiteral("1S"), QStringLiteral("D"), 10, 30);
        comDesconto(QStringLiteral("00012"), QStringLiteral("CARLA"), QStringLiteral("2S"), QStringLiteral("F"), 100, 0);
        aluno(QStringLiteral("00013"), QStringLiteral("DANI"), QStringLiteral("1S"), QStringLiteral("A"));
        comDesconto(QStringLiteral("00014"), QStringLiteral("EVA"), QStringLiteral("1S"), QStringLiteral("S"), 20, 0);
        comDesconto(QStringLiteral("00015"), QStringLiteral("FABIO"), QStringLiteral("1S"), QStringLiteral("T"), 50, 0);
        // Puts CARLA in class B, so that 2S with class A has no student.
        executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPTUR = 'B' WHERE HISNUMMAT = '00012'"));
    }
    // perdes is a percentage and valdes an amount in reais. The student is inserted first because
    // the discounts are then written by an UPDATE on the student number, which would otherwise
    // touch no row.
    void comDesconto(const QString& rgm, const QString& nome, const QString& serie, const QString& tipo, double perdes,
                     double valdes)
    {
        aluno(rgm, nome, serie, QStringLiteral("A"), tipo);
        executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = ?, ALUVALDES = ? WHERE ALUNUMMAT = ?"),
                {perdes, valdes, rgm});
    }
    // Sets unit, year and mode and leaves the other fields at their defaults; tests change those
    // on the copy they get back.
    FiltroDeDescontos filtro(ModoDeDescontos modo = ModoDeDescontos::Geral)
    {
        FiltroDeDescontos f;
        f.unidade = QStringLiteral("01");
        f.ano = QStringLiteral("2012");
        f.modo = modo;
        return f;
    }
    // EXPECT_TRUE is used because ASSERT macros need a function that returns void. value_or then
    // turns a failed read into an empty list, so the test fails without dereferencing a missing
    // value.
    QStringList nomes(const FiltroDeDescontos& f)
    {
        const auto linhas = financeiro::alunosComDesconto(f);
        EXPECT_TRUE(linhas);
        QStringList r;
        for (const QSqlRecord& l : linhas.value_or(QList<QSqlRecord>{}))
            r << l.value(QStringLiteral("ALUNOMALU")).toString();
        return r;
    }
    // Returns the first page alone, with a fixed issue time so that the heading can be compared as
    // text.
    QStringList imprime(const QList<QSqlRecord>& linhas, ModoDeDescontos modo)
    {
        matricial::Trabalho t;
        t.abre();
        financeiro::imprimeDescontos(t, linhas, modo, QStringLiteral("2012"), QStringLiteral("ESCOLA"),
                                     QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
        return t.linhasDaPagina(1);
    }
};

TEST_F(Descontos, StatementOfEachCaseInDiscountOrder)
{
    FiltroDeDescontos f = filtro();
    // Types A, T, N and F are out of the general statement; by discount.
    EXPECT_EQ(nomes(f), (QStringList{"BRUNO", "EVA", "ANA"}));
    f.serie = QStringLiteral("2S");  // a series without a class filters nothing
    EXPECT_EQ(nomes(f), (QStringList{"BRUNO", "EVA", "ANA"}));
    // With the class given, the series counts too. CARLA is the one student of 2S and sits in
    // class B, so nobody is left.
    f.turma = QStringLiteral("A");
    EXPECT_TRUE(nomes(f).isEmpty());
    f.serie = QStringLiteral("1S");
    EXPECT_EQ(nomes(f), (QStringList{"BRUNO", "EVA", "ANA"}));
    // This mode does take type F: CARLA has 100 % and is missing from the general statement above.
    EXPECT_EQ(nomes(filtro(ModoDeDescontos::Cem)), QStringList{"CARLA"});
    FiltroDeDescontos turma = filtro();
    // Brings in type A, so DANI comes first with 0 %; FABIO of type T and CARLA of type F stay
    // out.
    turma.descontoDaTurma = true;
    EXPECT_EQ(nomes(turma), (QStringList{"DANI", "BRUNO", "EVA", "ANA"}));
    // In this mode the series filters without a class, unlike in the general statement, and its
    // one student is of type F.
    turma.serie = QStringLiteral("2S");
    EXPECT_TRUE(nomes(turma).isEmpty());
}

TEST_F(Descontos, MonthlyTableGivesOneRowPerStudent)
{
    // Three months for one series could give each student three rows in a join; the names below
    // must still come once. Month 01 has a fee of its own, 450 against 470, to show which month is
    // used.
    for (const char* mes : {"01", "02", "03"})
        executa(QStringLiteral("INSERT INTO XOVDMEN (MENNUMUNI, MENANOLET, MENNUMSER, MENMESMEN, MENVALIND, MENDESMES) "
                               "VALUES ('01', '2012', '1S', ?, ?, 5)"),
                {QString::fromLatin1(mes), QString::fromLatin1(mes) == QLatin1String("01") ? 450 : 470});
    FiltroDeDescontos f = filtro();
    // Takes the fee from XOVDMEN instead of the class: 450 where the class has 400.
    f.anoAtual = false;
    EXPECT_EQ(nomes(f), (QStringList{"BRUNO", "EVA", "ANA"}));
    const auto linhas = financeiro::linhasDeDesconto(*financeiro::alunosComDesconto(f), f);
    // Row 2 is ANA: 50 % of the 450 of month 01 is 225.
    EXPECT_DOUBLE_EQ(linhas[2].bruto.reais(), 450);
    EXPECT_DOUBLE_EQ(linhas[2].desconto.reais(), 225);
}

TEST_F(Descontos, GraphicReportReckonsAndTotalsByType)
{
    FiltroDeDescontos f = filtro();
    f.descontoDaTurma = true;
    // Sequence 0 puts N1 ahead of 1S, which decides the order between two students of equal
    // percentage. The class itself grants 10 % of 300.
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND, CLADESESER) "
                           "VALUES ('01', 'N1', 0, 300, 10)"));
    aluno(QStringLiteral("00016"), QStringLiteral("GABI"), QStringLiteral("N1"), QStringLiteral("A"));
    const auto linhas = financeiro::linhasDeDesconto(*financeiro::alunosComDesconto(f), f);
    QStringList resumo;
    for (const auto& l : linhas)
        resumo << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(l.aluno.value(QStringLiteral("ALUNOMALU")).toString(), l.visivel ? "sim" : "nao", l.nivel,
                           l.textoDoDesconto)
                      .arg(l.desconto.reais())
                      .arg(l.liquido.reais());
    // Same percentage: the series display order. DANI: no discount of any
    // kind; GABI: the class's 10 %; BRUNO: the amount wins over the percentage.
    EXPECT_EQ(resumo, (QStringList{"GABI sim E.I. 10,000% 30 270", "DANI nao E.F. 0,000% 0 400", "BRUNO sim E.F. 10% 30 370",
                                   "EVA sim E.F. 20% 80 320", "ANA sim E.F. 50% 200 200"}));

    // Without descontoDaTurma, DANI and GABI drop out and three rows are left, each in a group of
    // its own.
    const auto alunos = financeiro::alunosComDesconto(filtro());
    auto r = financeiro::relatorioDeDescontos(financeiro::linhasDeDesconto(*alunos, filtro()), QStringLiteral("ESCOLA"),
                                              {}, QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    const relatorio::PaginaDoDocumento& p = d.paginas[0];
    // Collects the texts of one named element in the order they stand on the page, so lists of
    // different elements can be matched by position. It holds p by reference and must not outlive
    // d.
    auto textos = [&p](const char* nome) {
        QStringList t;
        for (const auto& item : p.doElemento(QString::fromLatin1(nome)))
            t << item.texto;
        return t;
    };
    EXPECT_EQ(textos("ALUNOMALU"), (QStringList{"BRUNO", "EVA", "ANA"}));
    EXPECT_EQ(textos("DESCONTO"), (QStringList{"30,00", "80,00", "200,00"}));
    // Type "S" prints but counts in no total.
    EXPECT_EQ(textos("QTD"), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(textos("GRUPOBRUTO"), (QStringList{"400,00", "0,00", "400,00"}));
    // The general figure is a running one: 370, then 370 again because EVA's 320 is skipped, then
    // 370 + 200 = 570.
    EXPECT_EQ(textos("GERALLIQUIDO"), (QStringList{"370,00", "370,00", "570,00"}));
    // 30 of BRUNO and 200 of ANA; EVA's 80 is left out here as well.
    EXPECT_EQ(textos("GERALDESCONTO").last(), QStringLiteral("230,00"));
}

TEST_F(Descontos, GraphicReportNetAmountsToTheExactCent)
{
    // 1.234,56 less 1.234,545 is 0,015: a floating subtraction lands just
    // under the half cent and would print 0,01.
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 1234.56 WHERE CLACODSER = '1S'"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUVALDES = 1234.545 WHERE ALUNUMMAT = '00011'"));
    const auto alunos = financeiro::alunosComDesconto(filtro());
    auto r = financeiro::relatorioDeDescontos(financeiro::linhasDeDesconto(*alunos, filtro()), QStringLiteral("ESCOLA"),
                                              {}, QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    // value(0) copies the page, so it stays valid after the temporary document is gone, and gives
    // an empty page if there is none.
    const relatorio::PaginaDoDocumento p = r->monta().paginas.value(0);
    // BRUNO has the lowest percentage and so comes first; this is checked before the amounts at
    // position 0 are taken as his.
    ASSERT_EQ(p.doElemento(QStringLiteral("ALUNOMALU")).value(0).texto, QStringLiteral("BRUNO"));
    EXPECT_EQ(p.doElemento(QStringLiteral("LIQUIDO")).value(0).texto, QStringLiteral("0,02"));
    // He is alone in his group, so the group total has to repeat the cent of his line.
    EXPECT_EQ(p.doElemento(QStringLiteral("GRUPOLIQUIDO")).value(0).texto, QStringLiteral("0,02"));
}

// Two fees of 1.590,50 at 15 %: each line prints 1.351,93, the cent a title
// of that fee bills, after a discount of 238,57 (the fee less that, as the
// bank file sends it); the group's totals are the sums of the lines it
// printed.
TEST_F(Descontos, GraphicReportTotalsAreTheSumsOfTheirLines)
{
    // 15 % of 1.590,50 is 238,575 and the rest is 1.351,925. The net is rounded up to 1.351,93 and
    // the discount is the fee less that, 238,57; rounding both on their own would give 238,58 and
    // a pair one cent above the fee.
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 1590.50 WHERE CLACODSER = '1S'"));
    // GIL and HUGO share percentage and type, so they fall into one group with two lines.
    comDesconto(QStringLiteral("00020"), QStringLiteral("GIL"), QStringLiteral("1S"), QStringLiteral("D"), 15, 0);
    comDesconto(QStringLiteral("00021"), QStringLiteral("HUGO"), QStringLiteral("1S"), QStringLiteral("D"), 15, 0);
    const auto alunos = financeiro::alunosComDesconto(filtro());
    ASSERT_TRUE(alunos);
    auto r = financeiro::relatorioDeDescontos(financeiro::linhasDeDesconto(*alunos, filtro()), QStringLiteral("ESCOLA"),
                                              {}, QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    const relatorio::Documento d = r->monta();
    QStringList liquidos, descontos, grupoLiquido, grupoDesconto;
    // The names may be spread over more than one page, so lines and group totals are gathered from
    // all of them. Within a page, entry i of each element belongs to the same student.
    for (const relatorio::PaginaDoDocumento& p : d.paginas) {
        const QList<relatorio::Item> nomes = p.doElemento(QStringLiteral("ALUNOMALU"));
        const QList<relatorio::Item> liquido = p.doElemento(QStringLiteral("LIQUIDO"));
        const QList<relatorio::Item> desconto = p.doElemento(QStringLiteral("DESCONTO"));
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].texto == QLatin1String("GIL") || nomes[i].texto == QLatin1String("HUGO")) {
                liquidos << liquido.value(i).texto;
                descontos << desconto.value(i).texto;
            }
        for (const relatorio::Item& item : p.doElemento(QStringLiteral("GRUPOLIQUIDO")))
            grupoLiquido << item.texto;
        for (const relatorio::Item& item : p.doElemento(QStringLiteral("GRUPODESCONTO")))
            grupoDesconto << item.texto;
    }
    EXPECT_EQ(liquidos, (QStringList{QStringLiteral("1.351,93"), QStringLiteral("1.351,93")}));
    EXPECT_EQ(descontos, (QStringList{QStringLiteral("238,57"), QStringLiteral("238,57")}));
    // Twice 1.351,93 is 2.703,86; summing before rounding would give 2.703,85. contains is enough
    // because the other groups add totals of their own to the list.
    EXPECT_TRUE(grupoLiquido.contains(QStringLiteral("2.703,86"))) << grupoLiquido.join(QLatin1Char(' ')).toStdString();
    // Twice 238,57 is 477,14, against 477,15 for the sum of the unrounded discounts.
    EXPECT_TRUE(grupoDesconto.contains(QStringLiteral("477,14"))) << grupoDesconto.join(QLatin1Char(' ')).toStdString();
}

// 36,07 at 25,714 % is 26,7949602 after the discount: a title bills 26,79.
// Taken first to 1/10,000 (26,7950) and then to the cent it would print
// 26,80. Both the graphic report and the dot-matrix listing print the
// title's cent and the fee less it as the discount.
TEST_F(Descontos, FeeAfterDiscountIsTheCentTheTitleBills)
{
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 36.07 WHERE CLACODSER = '1S'"));
    comDesconto(QStringLiteral("00020"), QStringLiteral("GIL"), QStringLiteral("1S"), QStringLiteral("D"), 25.714, 0);
    const auto alunos = financeiro::alunosComDesconto(filtro());
    ASSERT_TRUE(alunos);
    // Leaves GIL alone in the list, so that his is the first printed row and the sole entry to
    // reckon.
    QList<QSqlRecord> gil;
    for (const QSqlRecord& r : *alunos)
        if (r.value(QStringLiteral("ALUNOMALU")).toString() == QLatin1String("GIL"))
            gil << r;
    ASSERT_EQ(gil.size(), 1);
    const QList<financeiro::LinhaDeDesconto> linhas = financeiro::linhasDeDesconto(gil, filtro());
    ASSERT_EQ(linhas.size(), 1);
    // Compared in whole cents, with no floating tolerance: 3607 - 2679 = 928.
    EXPECT_EQ(linhas[0].liquido, db::Dinheiro::deCentavos(2679));
    EXPECT_EQ(linhas[0].desconto, db::Dinheiro::deCentavos(928));
    const QStringList p = imprime(gil, ModoDeDescontos::Matricial);
    // Entry 7 is the first student row, after the heading and the column titles.
    EXPECT_TRUE(p.value(7).endsWith(QStringLiteral("9,28         26,79"))) << p.join(QLatin1Char('\n')).toStdString();
    // The percentage as the clerk typed it, with its comma, and a blank
    // before the discount at column 60 (condensed when it needs the room).
    matricial::Trabalho t;
    // Prints the same row again into a job held here, because the column and the condensed flag of
    // a text can be read from the job but not from the plain lines that imprime returns.
    t.abre();
    financeiro::imprimeDescontos(t, gil, ModoDeDescontos::Matricial, QStringLiteral("2012"), QStringLiteral("ESCOLA"),
                                 QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    int achados = 0;
    // pagina counts from 0, while linhasDaPagina counts from 1.
    for (const matricial::Texto& x : t.pagina(0).textos) {
        if (!x.texto.startsWith(QStringLiteral("25,714%D")))
            continue;
        ++achados;
        // Columns count from 1, so coluna - 1 is the left edge of the text. A condensed character
        // takes 10/17 of a column: the eight of 25,714%D need about 4,7 columns instead of 8.
        const double fim = x.coluna - 1 + x.texto.size() * (x.condensado ? 10.0 / 17.0 : 1.0);
        // The discount at column 60 starts 59 columns from the edge, so 58.5 keeps at least half a
        // column blank.
        EXPECT_LE(fim, 58.5) << "the percentage ends at column " << fim;
    }
    // Without this count the loop would pass even if it had found no such text.
    EXPECT_EQ(achados, 1) << p.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Descontos, TeacherChildCountsNoGrossInTheGraphicReport)
{
    // CARLA's type "F" row comes with the 100 % statement.
    const auto alunos = financeiro::alunosComDesconto(filtro(ModoDeDescontos::Cem));
    // The current time will do here, as no check reads the issue date.
    auto r = financeiro::relatorioDeDescontos(financeiro::linhasDeDesconto(*alunos, filtro()), QStringLiteral("ESCOLA"),
                                              {}, QDateTime::currentDateTime());
    const relatorio::PaginaDoDocumento p = r->monta().paginas.value(0);
    EXPECT_EQ(p.doElemento(QStringLiteral("BRUTO")).value(0).texto, QStringLiteral("500,00"));
    // The line shows the gross of 500, but for type F the group adds nothing to its gross and
    // still adds the whole discount.
    EXPECT_EQ(p.doElemento(QStringLiteral("GRUPOBRUTO")).value(0).texto, QStringLiteral("0,00"));
    EXPECT_EQ(p.doElemento(QStringLiteral("GRUPODESCONTO")).value(0).texto, QStringLiteral("500,00"));
}

TEST_F(Descontos, DotMatrixListingWithSubtotalsPerPercentage)
{
    QList<QSqlRecord> linhas = *financeiro::alunosComDesconto(filtro());
    // The 100 % rows are appended after the 50 % one, so the list stays in order of percentage,
    // and the type F row takes part in the subtotals.
    linhas += *financeiro::alunosComDesconto(filtro(ModoDeDescontos::Cem));
    const QStringList p = imprime(linhas, ModoDeDescontos::Matricial);
    // Each new percentage closes the group before it with a subtotal of net values. BRUNO pays 360
    // because the listing takes his 10 % and not the 30. EVA's type S does count here, so the
    // total is 360 + 320 + 200 + 0 = 880.
    const QStringList esperadas{
        QStringLiteral(" ANO LETIVO: 2012  ESCOLA                                            PAG. 1"),
        QString(),
        QStringLiteral("              RELACAO DE DESCONTOS          DATA DE EMISSAO 01/06/2012 09:30"),
        QString(),
        QStringLiteral(" NOME                                 SERIE  RGM   Desc    vr desc.      VALOR"),
        QString(),
        QStringLiteral(" BRUNO                                1S     00011 10%D    40,00        360,00"),
        QString(),
        QStringLiteral("                                                   SubTotal: 360,00"),
        QString(),
        QStringLiteral(" EVA                                  1S     00014 20%S    80,00        320,00"),
        QString(),
        QStringLiteral("                                                   SubTotal: 320,00"),
        QString(),
        QStringLiteral(" ANA                                  1S     00010 50%B    200,00       200,00"),
        QString(),
        QStringLiteral("                                                   SubTotal: 200,00"),
        QString(),
        QStringLiteral(" CARLA                                2S     00012 100%F   500,00       0,00"),
        QString(),
        QStringLiteral("                                                   SubTotal: 0,00"),
        QStringLiteral("                                                      Total: 880,00"),
    };
    EXPECT_EQ(p.mid(1, esperadas.size()), esperadas);
    // The rest of the page must be blank, so nothing is printed after the total.
    EXPECT_EQ(p.mid(1 + esperadas.size()).join(QString()), QString());

    const QStringList cem = imprime(*financeiro::alunosComDesconto(filtro(ModoDeDescontos::Cem)), ModoDeDescontos::Cem);
    EXPECT_EQ(cem[3], QStringLiteral("       ALUNOS COM 100% DE DESCONTO               EMISSAO 01/06/2012 09:30"));
    // This mode adds up the discounts instead of the net values: CARLA's full fee of 500.
    EXPECT_EQ(cem[9], QStringLiteral("                  Total de DESCONTOS : 500,00"));
}

TEST_F(Descontos, IndividualDiscountsOfOneParcel)
{
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("05"), QDate(2012, 5, 10), 400);
    titulo(QStringLiteral("00012"), QStringLiteral("P"), QStringLiteral("05"), QDate(2012, 5, 10), 500);
    titulo(QStringLiteral("00011"), QStringLiteral("P"), QStringLiteral("06"), QDate(2012, 6, 10), 400);
    // Has no WHERE, so the title of parcel 06 gets 25 % as well and it is the parcel alone that
    // keeps it out of the result.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARPERDES = 25"));
    // No parcel is set, yet the two titles of parcel 05 are what comes back: the filter starts out
    // on that parcel.
    FiltroDeDescontos f = filtro(ModoDeDescontos::Individuais);
    const auto linhas = financeiro::titulosComDesconto(f);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    const QStringList p = imprime(*linhas, ModoDeDescontos::Individuais);
    EXPECT_EQ(p[3], QStringLiteral("         RELACAO DE DESCONTOS INDIVIDUAIS   DATA DE EMISSAO 01/06/2012 09:30"));
    EXPECT_EQ(p[5], QStringLiteral(" NOME                               SERIE RGM    Desc  vr Bruto vr des  Vr liq"));
    // The percentage is that of the title, 25, and not ANA's own 50: 400 less 100 leaves 300.
    EXPECT_EQ(p[7], QStringLiteral(" ANA                                  1S  00010 25,00%B 400,00  100,00  300,00"));
    // A teacher's child: net 0.
    EXPECT_EQ(p[8], QStringLiteral(" CARLA                                2S  00012 25,00%F 500,00  125,00  0,00"));
    // Both rows have 25 % and share one subtotal, to which CARLA's net of 0 adds nothing.
    EXPECT_EQ(p[10], QStringLiteral("                                                   SubTotal: 300,00"));
    EXPECT_EQ(p[11], QStringLiteral("                                                      Total: 300,00"));
}

TEST_F(Descontos, WindowModesAndOutputs)
{
    abrePrincipal();
    TREL_VEN2 janela;
    auto* parcela = janela.findChild<QComboBox*>(QStringLiteral("cbpar"));
    auto* anoAtual = janela.findChild<QCheckBox*>(QStringLiteral("CBanoatu"));
    auto* daTurma = janela.findChild<QCheckBox*>(QStringLiteral("cbdtur"));
    EXPECT_FALSE(parcela->isEnabled());
    EXPECT_EQ(parcela->currentText(), QStringLiteral("05"));
    // The parcel matters for individual discounts alone, so the list is enabled by this button and
    // disabled again by the others used below.
    janela.findChild<QRadioButton*>(QStringLiteral("rbdesa"))->setChecked(true);
    EXPECT_TRUE(parcela->isEnabled());
    // Both boxes are first moved away from the state that rb100 is to impose; otherwise the two
    // checks after it could pass without any change.
    anoAtual->setChecked(false);
    daTurma->setChecked(true);
    janela.findChild<QRadioButton*>(QStringLiteral("rb100"))->setChecked(true);
    EXPECT_TRUE(anoAtual->isChecked());
    EXPECT_FALSE(daTurma->isChecked());

    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("visua"));
    // The search has to run first: it is what brings up the button that produces the output.
    janela.CONFClick();
    EXPECT_FALSE(visualizar->isHidden());
    // The capture must exist before the click, so that the job is there to be inspected
    // afterwards.
    matricial::CapturaDeImpressao captura;
    visualizar->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().linha(1, 8).contains(QStringLiteral("CARLA")));
    // The button hides again once the output is made, so the next one needs a new search.
    EXPECT_TRUE(visualizar->isHidden());

    janela.findChild<QRadioButton*>(QStringLiteral("rbdes"))->setChecked(true);
    EXPECT_FALSE(parcela->isEnabled());
    janela.CONFClick();
    // The general statement goes out as a graphic report and not as a dot-matrix job, hence the
    // other kind of capture.
    relatorio::CapturaDeRelatorios graficos;
    visualizar->click();
    ASSERT_EQ(graficos.registros.size(), 1);
    // BRUNO, EVA and ANA, the same three as in the general search.
    EXPECT_EQ(graficos.ultimo().documento.paginas[0].doElemento(QStringLiteral("ALUNOMALU")).size(), 3);
}
