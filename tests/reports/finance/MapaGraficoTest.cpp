/*
 * Checks the graphic map that shows, for each student, a mark for each of twelve parcels. The
 * helper mapa() runs the whole path: it searches students and titles with one filter, builds the
 * report, lays it out and reads the marks back as strings. It also leaves the laid-out document in
 * the fixture, where the page tests look at headers and breaks. Model 1 marks what is paid and
 * model 2 what is open. The last test reaches the same report through its window.
 */
#include "EscolaDoFinanceiro.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "reports/finance/MapaGrafico.h"
#include "reports/finance/Tlista_map_fina.h"

#include <QComboBox>
#include <QPushButton>

using financeiro::FiltroDoMapaGrafico;

class MapaGrafico : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        EscolaDoFinanceiro::SetUp();
        aluno(QStringLiteral("00010"), QStringLiteral("ANA"));
        // Type T marks the transferred student, who must be missing from every map below.
        aluno(QStringLiteral("00011"), QStringLiteral("BRUNO"), QStringLiteral("1S"), QStringLiteral("A"),
              QStringLiteral("T"));
        aluno(QStringLiteral("00012"), QStringLiteral("CARLA"), QStringLiteral("2S"), QStringLiteral("B"));
        aluno(QStringLiteral("00013"), QStringLiteral("DANI"), QStringLiteral("2S"), QStringLiteral("B"));
        // In class 2S B the roll numbers are 1 for CARLA and 2 for DANI, the order in which the
        // map is expected to list them.
        executa(QStringLiteral("UPDATE XOVDHIS SET HISNUMCHA = '2' WHERE HISNUMMAT = '00013'"));
        executa(QStringLiteral("UPDATE XOVDHIS SET HISNUMCHA = '1' WHERE HISNUMMAT = '00012'"));
        const QString ana = QStringLiteral("00010"), carla = QStringLiteral("00012");
        titulo(ana, QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400, QDate(2012, 2, 9), 400);
        // A payment date of 01/01/1950 counts as not paid, even with 400 in the amount: parcel 02
        // gets N in model 1 and X in model 2.
        titulo(ana, QStringLiteral("P"), QStringLiteral("02"), QDate(2012, 3, 10), 400, QDate(1950, 1, 1), 400);
        // Parcel 13 is paid but has no place among the twelve marks; it must not show up in P12.
        titulo(ana, QStringLiteral("P"), QStringLiteral("13"), QDate(2012, 12, 10), 400, QDate(2012, 12, 9), 400);
        // An event with parcel number 04 must leave P4 unmarked, since only type P fills the map.
        titulo(ana, QStringLiteral("E"), QStringLiteral("04"), QDate(2012, 4, 10), 40, QDate(2012, 4, 9), 40);
        // No payment is given, so this title is open.
        titulo(carla, QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 500);
        titulo(carla, QStringLiteral("P"), QStringLiteral("03"), QDate(2012, 4, 10), 500, QDate(2012, 4, 9), 500);
    }
    // "RGM: marks" for each student of the report.
    QStringList mapa(int modelo, const QString& serie = {}, const QString& turma = {})
    {
        // An empty series or class places no restriction on the search.
        const FiltroDoMapaGrafico f{modelo, QStringLiteral("01"), QStringLiteral("2012"), serie, turma};
        const auto alunos = financeiro::alunosDoMapaGrafico(f);
        const auto titulos = financeiro::titulosDoMapaGrafico(f);
        EXPECT_TRUE(alunos && titulos);
        // Kept in the fixture so that a test can call mapa() and then inspect the pages.
        documento = financeiro::relatorioDoMapa(*alunos, *titulos, modelo, QStringLiteral("2012"), {})->monta();
        QStringList r;
        for (const relatorio::PaginaDoDocumento& p : documento.paginas) {
            const auto rgms = p.doElemento(QStringLiteral("HISNUMMAT"));
            // The elements of a page are parallel lists: item i of HISNUMMAT and item i of P1 to
            // P12 belong to the same student.
            for (int i = 0; i < rgms.size(); ++i) {
                QString marcas;
                for (int k = 1; k <= 12; ++k)
                    marcas += p.doElemento(QStringLiteral("P%1").arg(k)).value(i).texto;
                r << rgms[i].texto + QStringLiteral(": ") + marcas;
            }
        }
        return r;
    }
    relatorio::Documento documento;
};

TEST_F(MapaGrafico, Model1MarksPaidParcelsAndLeavesTransferredStudentsOut)
{
    // N covers both an open parcel and one that has no title, so DANI, without titles, gets twelve
    // of them.
    EXPECT_EQ(mapa(1), (QStringList{"00010: SNNNNNNNNNNN", "00012: NNSNNNNNNNNN", "00013: NNNNNNNNNNNN"}));
    // The blank after 2S does not keep the series from matching.
    EXPECT_EQ(mapa(1, QStringLiteral("2S ")), (QStringList{"00012: NNSNNNNNNNNN", "00013: NNNNNNNNNNNN"}));
}

TEST_F(MapaGrafico, Model2MarksOpenParcels)
{
    // The dash stands for a paid parcel as well as for one without a title: ANA's paid parcel 01
    // and her absent parcel 03 look alike.
    EXPECT_EQ(mapa(2), (QStringList{"00010: -X----------", "00012: X-----------", "00013: ------------"}));
    EXPECT_EQ(mapa(2, {}, QStringLiteral("A")), (QStringList{"00010: -X----------"}));
}

TEST_F(MapaGrafico, EachClassStartsAPageWithItsHeader)
{
    // Called for the document it leaves behind; the returned marks are not needed.
    mapa(1);
    ASSERT_EQ(documento.paginas.size(), 2);
    auto texto = [this](int pagina, const char* nome) {
        return documento.paginas[pagina].doElemento(QString::fromLatin1(nome)).value(0).texto;
    };
    EXPECT_EQ(texto(0, "serie"), QStringLiteral("1S"));
    EXPECT_EQ(texto(0, "grau"), QStringLiteral("ENSINO FUNDAMENTAL"));
    EXPECT_EQ(texto(0, "turma"), QStringLiteral("A"));
    EXPECT_EQ(texto(1, "serie"), QStringLiteral("2S"));
    EXPECT_EQ(texto(1, "turma"), QStringLiteral("B"));
    EXPECT_EQ(texto(1, "ano"), QStringLiteral("2012"));
    EXPECT_EQ(financeiro::nivelDaSerie(QStringLiteral("N3")), QStringLiteral("EDUCAÇÃO INFANTIL"));
    EXPECT_EQ(financeiro::nivelDaSerie(QStringLiteral("2C")), QStringLiteral("ENSINO MÉDIO"));
    // A series code outside the known levels gives an empty name.
    EXPECT_EQ(financeiro::nivelDaSerie(QStringLiteral("9S")), QString());
}

// With the series box empty a class letter holds students of several series:
// each series of the class starts a page, so the header names the series of
// every student under it (a 2S student used to print under "SÉRIE: 1S").
TEST_F(MapaGrafico, EachSeriesOfAClassStartsAPageThatNamesIt)
{
    // Class A now holds a student of 1S and one of 2S, so a break on the class letter alone would
    // put both on one page.
    aluno(QStringLiteral("00014"), QStringLiteral("EVA"), QStringLiteral("2S"), QStringLiteral("A"));
    for (int modelo : {1, 2}) {
        SCOPED_TRACE(modelo);
        mapa(modelo);
        QStringList paginas;
        for (const relatorio::PaginaDoDocumento& p : documento.paginas) {
            // Each page becomes one string, header first and then its RGMs, so a student under the
            // wrong header changes the comparison.
            QString pagina = p.doElemento(QStringLiteral("serie")).value(0).texto + QLatin1Char(' ')
                             + p.doElemento(QStringLiteral("turma")).value(0).texto + QLatin1Char(':');
            for (const relatorio::Item& rgm : p.doElemento(QStringLiteral("HISNUMMAT")))
                pagina += QLatin1Char(' ') + rgm.texto;
            paginas << pagina;
        }
        EXPECT_EQ(paginas, (QStringList{"1S A: 00010", "2S A: 00014", "2S B: 00012 00013"}));
    }
}

TEST_F(MapaGrafico, WindowListsClassLettersAndShowsTheReport)
{
    // The rows go in before the window is built because its class box is already filled once the
    // constructor returns. Letter A occurs in two of them but is expected once.
    executa(QStringLiteral("INSERT INTO XOVDSES VALUES ('01', '1S', 'B', 'TARDE')"));
    executa(QStringLiteral("INSERT INTO XOVDSES VALUES ('02', '1S', 'A', 'MANHA')"));
    executa(QStringLiteral("INSERT INTO XOVDSES VALUES ('01', '2S', 'A', 'MANHA')"));
    abrePrincipal();
    Tlista_map_fina2 janela;
    auto* turmas = janela.findChild<QComboBox*>(QStringLiteral("TURBOX"));
    ASSERT_EQ(turmas->count(), 3);
    EXPECT_EQ(turmas->itemText(1), QStringLiteral("A"));
    EXPECT_EQ(turmas->itemText(2), QStringLiteral("B"));
    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("sbPrinter1"));
    // The view button is hidden at first, enabled by a search that finds students, and hidden
    // again after the report is shown.
    EXPECT_TRUE(visualizar->isHidden());
    // No student is in 9S, so the search comes back empty and the button must stay disabled.
    janela.findChild<QComboBox*>(QStringLiteral("SERBOX"))->setCurrentText(QStringLiteral("9S"));
    janela.sbPesquisar1Click();
    EXPECT_FALSE(visualizar->isEnabled());
    janela.findChild<QComboBox*>(QStringLiteral("SERBOX"))->setCurrentText(QStringLiteral("2S"));
    janela.sbPesquisar1Click();
    EXPECT_TRUE(visualizar->isEnabled());
    // The capture has to exist before the click, since it collects the report shown while it is
    // alive.
    relatorio::CapturaDeRelatorios captura;
    visualizar->click();
    ASSERT_EQ(captura.registros.size(), 1);
    // X is a mark of model 2: the first student of 2S is CARLA, whose parcel 01 is open.
    EXPECT_EQ(captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("P1")).value(0).texto,
              QStringLiteral("X"));
    EXPECT_TRUE(visualizar->isHidden());
}
