/*
 * Checks the monthly list for the accounting office. buscaContabilidade picks the titles of one
 * class, by due month or by payment month; camposDaContabilidade turns a title into ten display
 * strings; imprimeContabilidade places them on the page with totals and counts. The pages are
 * compared as positioned texts, each with line and column, because condensed print does not fit
 * one character to a column. The last test feeds hand-made rows at their widest to check the
 * spacing.
 */
#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "reports/finance/ListaParaContabilidade.h"
#include "reports/finance/Registro.h"
#include "platform/textprint/Trabalho.h"

#include <algorithm>

using financeiro::FiltroDaContabilidade;

class ListaParaContabilidade : public BancoDePagamentos {
protected:
    void SetUp() override
    {
        // The base class seeds the students and titles, so it must run before the two updates that
        // adjust them.
        BancoDePagamentos::SetUp();
        // Every student starts as type N, which makes the later change of 00011 to T the only
        // difference under test.
        executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'N'"));
        // A single title carries a fine, so both the fine total and the count of students with a
        // fine can be told from the others.
        executa(QStringLiteral("UPDATE XOVDCAR SET CARVALMUL = 12.5 WHERE CARNUMMAT = '00011' AND CARNUMPAR = '02'"));
    }
    // Unit, year, series and class stay fixed. The flag decides which date the month is matched
    // against: false for the due date, true for the payment date.
    static FiltroDaContabilidade filtro(int mes, bool porPagamento)
    {
        return {QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("1S"), QStringLiteral("A"), mes, porPagamento};
    }
};

TEST_F(ListaParaContabilidade, ByDueMonthOrPaymentMonth)
{
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(2, false))), (QStringList{"00010/02", "00011/02"}));
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(3, false))), (QStringList{"00010/03", "00011/71"}));
    // By payment month, March gathers parcels 02, 03 and 04 of 00010 whatever month they fell due,
    // ordered by student and then by parcel.
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(3, true))),
              (QStringList{"00010/02", "00010/03", "00010/04", "00011/02", "00011/71"}));
    // A payment stays in the list of the unit that received it, whatever the
    // child's type says now (he may have left the unit since).
    executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'T' WHERE ALUNUMMAT = '00011'"));
    // The type is changed in the student record and in the year's history, so a filter on either
    // table would drop 00011 from the result.
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'T' WHERE HISNUMMAT = '00011'"));
    EXPECT_EQ(chaves(financeiro::buscaContabilidade(filtro(2, false))), (QStringList{"00010/02", "00011/02"}));
}

TEST_F(ListaParaContabilidade, LinesTotalsAndCounts)
{
    const auto titulos = financeiro::buscaContabilidade(filtro(2, false));
    using C = financeiro::CamposDaContabilidade;
    // The discount explains the amounts: 400 less 5 % is 380.
    EXPECT_EQ(financeiro::camposDaContabilidade(titulos->at(1)),
              (C{"00011", "BRUNO LIMA", "5 %", "380,00", "400,00", "03", "12,50", "S", "07/03/2012", "ESCOLA"}));
    // Without a discount or a fine those fields come back empty, while the amount paid is still
    // written out as 0,00.
    EXPECT_EQ(financeiro::camposDaContabilidade(titulos->at(0)),
              (C{"00010", "ANA SOUZA", {}, "0,00", "400,00", "03", {}, "S", "06/03/2012", "CHEQUE"}));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeContabilidade(t, *titulos, {QStringLiteral("02"), QStringLiteral("1S"), QStringLiteral("A"),
                                                   QStringLiteral("M"), QDate(2012, 4, 2)});
    // Each field under its heading, condensed; an amount ends before the
    // next column.
    QList<matricial::Texto> esperados{
        {2, 2, QStringLiteral("RELACAO PARA CONTABILIDADE"), false, true},
        {2, 60, QStringLiteral("EMISSAO: 02/04/2012"), false, true},
        {3, 25, QStringLiteral(" -  ENSINO FUNDAMENTAL"), false, true},
        {7, 2, QStringLiteral("00010"), false, true},
        {7, 8, QStringLiteral("ANA SOUZA"), false, true},
        {7, 40, QStringLiteral("0,00"), false, true},
        {7, 45, QStringLiteral("400,00"), false, true},
        {7, 51, QStringLiteral("03"), false, true},
        {7, 60, QStringLiteral("S"), false, true},
        {7, 62, QStringLiteral("06/03/2012"), false, true},
        {7, 70, QStringLiteral("CHEQUE"), false, true},
        {8, 34, QStringLiteral("5 %"), false, true},
        {8, 55, QStringLiteral("12,50"), false, true},
        {11, 40, QStringLiteral("380,00"), false, true},
        {11, 45, QStringLiteral("800,00"), false, true},
        {11, 55, QStringLiteral("12,50"), false, true},
        {15, 2, QStringLiteral("QUANTIDADE DE ALUNOS QUE PAGARAM:"), false, true},
        {15, 40, QStringLiteral("2"), false, true},
        {15, 54, QStringLiteral("380,00"), false, true},
        {16, 2, QStringLiteral("QUANTIDADE DE ALUNOS COM MULTA:"), false, true},
        {16, 40, QStringLiteral("1"), false, true},
        {16, 54, QStringLiteral("12,50"), false, true}};
    // pagina() counts from zero. The loop asks only that each expected text is present, so further
    // texts on the page do not matter.
    const auto& textos = t.pagina(0).textos;
    for (const auto& e : esperados)
        EXPECT_TRUE(textos.contains(e)) << e.linha << "," << e.coluna << " " << e.texto.toStdString();
    EXPECT_EQ(t.paginas(), 1);
    // The windows have to be registered before the registry can be asked for one by name.
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Tfrm_Rel_Cont_Pelud")));
}

// Amounts at their widest, a discount and a name of 50 characters: every
// field keeps a blank before the next one and starts under its heading (the
// sheet built one line of fields padded to widths they can fill, so that
// "99.999,9999.999,9901" came out and a long name pushed every later column).
TEST_F(ListaParaContabilidade, TheWidestFieldsKeepABlankAndStayUnderTheirHeadings)
{
    const QString nome = QStringLiteral("MARIA DA CONCEIÇÃO JOSÉ ANTÔNIO GONÇALVES DE ASSUN");  // 50
    listas::Linha r{{"CARNUMMAT", "00011"}, {"ALUNOMALU", nome}, {"CARPERDES", 12.5}, {"CARVALPAG", 99999.99},
                    {"CARVALCAR", 99999.99}, {"CARDATPAG", QDate(2012, 1, 30)}, {"CARVALMUL", 99999.99},
                    {"CARCHEQUE", "S"}, {"CARTIPBAI", "M"}};
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // The same row is printed twice so that the second shows where a title begins after a name
    // that took two lines.
    financeiro::imprimeContabilidade(t, {r, r}, {QStringLiteral("01"), QStringLiteral("1S"), QStringLiteral("A"),
                                                 QStringLiteral("M"), QDate(2012, 4, 2)});
    EXPECT_EQ(t.descricaoDosTransbordos(), QStringList());
    // Two texts of a line leave at least a condensed blank between them.
    for (int linha = 7; linha <= 10; ++linha) {
        QList<matricial::Texto> daLinha;
        for (const matricial::Texto& x : t.pagina(0).textos)
            if (x.linha == linha)
                daLinha << x;
        // Neighbours are compared pairwise, so the texts are first put in column order, whatever
        // order they were placed in.
        std::sort(daLinha.begin(), daLinha.end(), [](const auto& a, const auto& b) { return a.coluna < b.coluna; });
        for (int i = 1; i < daLinha.size(); ++i) {
            // Works in whole units in which a page column is 17 wide and a condensed character 10.
            // For example, 400,00 at column 45 ends at 44 x 17 + 6 x 10 = 808, and a text at
            // column 51 starts at 50 x 17 = 850, leaving 42. Trimming ignores padding, so only
            // visible characters count.
            const qint64 fim = qint64(daLinha[i - 1].coluna - 1) * 17 + daLinha[i - 1].texto.trimmed().size() * 10;
            const qint64 inicio = qint64(daLinha[i].coluna - 1) * 17;
            EXPECT_GE(inicio - fim, 10) << linha << ": " << daLinha[i - 1].texto.toStdString() << " | "
                                        << daLinha[i].texto.toStdString();
        }
    }
    // The name flows over its two lines; the next title starts below it.
    QStringList nomes;
    for (const matricial::Texto& x : t.pagina(0).textos)
        if (x.coluna == 8 && x.linha >= 7)
            nomes << x.texto;
    // Joining the pieces with blanks gives the full name twice, so the wrap falls on a blank and
    // loses no letter.
    EXPECT_EQ(nomes.join(QLatin1Char(' ')), nome + QLatin1Char(' ') + nome);
    // The other fields stay on the first line of their title, 7 or 9, and do not follow the name
    // down.
    for (const matricial::Texto& x : t.pagina(0).textos)
        if (x.texto == QLatin1String("CHEQUE"))
            EXPECT_TRUE(x.linha == 7 || x.linha == 9) << x.linha;
}
