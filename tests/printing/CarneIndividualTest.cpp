/*
 * Checks the booklet of one student, from the choice of titles to the text printed on its leaves.
 * The fixture seeds a single student with twelve monthly titles and two event titles; a test reads
 * some of them through titulosDoCarne and, where the page matters, passes them with the heading
 * from dados() to relatorioDoCarne. The page that monta() lays out is then read back by element
 * name, one item per leaf for most fields. The last test covers the names of the series codes and
 * needs no database.
 */
#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "printing/CarneIndividual.h"
#include "printing/FolhaDeCarne.h"
#include "masterdata/CadastroDeAlunos.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

using carnes::FiltroDoCarne;

class CarneIndividual : public BancoDeTeste {
protected:
    // The base SetUp goes first because the inserts need its database. The session is reset too,
    // so that nothing an earlier test stored there reaches this one.
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        // The three fees differ on purpose: a page reading the wrong column would show 300,00 or
        // 650,00 instead of the 400,00 expected below.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLAMAT, CLAVALINT) "
                               "VALUES ('01', '1S', 400, 300, 650)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00001', 'PAI')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) VALUES ('01', '01234', '00001', 'ANA')"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                               "VALUES ('01', '2012', '01234', '1S', 'A', 'N')"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE) VALUES ('01', '07', 'PASSEIO')"));
        // The second unit's event of the same code is another one.
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE) VALUES ('02', '07', 'FORMATURA')"));
        // Only parcel 3 has a discount, so the tests can tell a printed discount from one left
        // blank.
        for (int p = 1; p <= 12; ++p)
            titulo("P", p, 360, p == 3 ? 10 : 0);
        // Event 7 is in the unit's catalogue and event 9 is not, which gives one title with a name
        // to find and one without.
        titulo("E", 5, 55, 0, 7);
        titulo("E", 6, 80, 0, 9);
    }
    // The parcel number doubles as the month of the due date, so it must stay within 1 to 12:
    // parcel 3 is stored as "03" and falls due on 2012-03-10.
    void titulo(const char* tipo, int parcela, double valor, double desconto, int evento = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARPERDES, CARCODEVE) VALUES ('01', '2012', '01234', ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(tipo), QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')),
                 QDate(2012, parcela, 10), valor, desconto, evento});
    }
    // The bounds stay text, exactly as given, so that a test can pass forms such as " 2" or "1".
    FiltroDoCarne filtro(const char* tipo, const char* de, const char* ate)
    {
        return FiltroDoCarne{QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("01234"), QString::fromLatin1(tipo),
                             QString::fromLatin1(de), QString::fromLatin1(ate), 0};
    }
    // The catalogue is read from the database at the moment of the call, so event rows must be in
    // place before it.
    carnes::DadosDoCarne dados()
    {
        carnes::DadosDoCarne d;
        d.escola = QStringLiteral("COLEGIO MODELO DE TESTE");
        d.cnpj = QStringLiteral("12.345.678/0001-90");
        d.anoDoAluno = QStringLiteral("2012");
        d.rgm = QStringLiteral("01234");
        d.nome = QStringLiteral("ANA");
        d.turma = QStringLiteral("A");
        d.eventos = *carnes::eventosDoCatalogo(QStringLiteral("01"));
        return d;
    }
};

// The parcel boxes are numbers: "1" to "12" is every parcel of the year (as
// text it was "10" to "12" only).
TEST_F(CarneIndividual, ParcelBoundsAreTheNumbersTyped)
{
    EXPECT_EQ(carnes::titulosDoCarne(filtro("P", "1", "12"))->size(), 12);
    EXPECT_EQ(carnes::titulosDoCarne(filtro("P", " 2", "3"))->size(), 2);
    EXPECT_EQ(carnes::titulosDoCarne(filtro("P", "01", "12"))->size(), 12);
    // Crossed bounds are no error: the result still holds a value, an empty list.
    EXPECT_TRUE(carnes::titulosDoCarne(filtro("P", "05", "02"))->isEmpty());
    FiltroDoCarne evento = filtro("E", "01", "12");
    EXPECT_EQ(carnes::titulosDoCarne(evento)->size(), 2);
    // With the code left at 0 both event titles came back; 7 keeps only the one of parcel 05.
    evento.codigoEvento = 7;
    EXPECT_EQ(carnes::titulosDoCarne(evento)->size(), 1);
}

TEST_F(CarneIndividual, LeavesCarryTheDocumentValuesAndDiscount)
{
    const auto titulos = *carnes::titulosDoCarne(filtro("P", "01", "04"));
    const relatorio::Documento doc = carnes::relatorioDoCarne(titulos, dados(), QStringLiteral("P"))->monta();
    ASSERT_EQ(doc.paginas.size(), 1);  // four leaves a page
    const auto& pagina = doc.paginas[0];
    QStringList documentos;
    for (const auto& item : pagina.doElemento(QStringLiteral("documento")))
        documentos << item.texto;
    // The document number joins RGM, parcel, two-digit year and type: parcel 03 of 2012 gives
    // 01234.03.12P.
    EXPECT_EQ(documentos, (QStringList{"01234.01.12P", "01234.02.12P", "01234.03.12P", "01234.04.12P"}));
    // The school's name keeps to its narrow box beside the logo, over two lines.
    QStringList escola;
    for (const auto& item : pagina.doElemento(QStringLiteral("escola")).mid(0, 2))
        escola << item.texto;
    EXPECT_EQ(escola, (QStringList{"COLEGIO", "MODELO "}));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("cnpj")).value(0).texto, QStringLiteral("CNPJ: 12.345.678/0001-90"));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("serie")).value(0).texto, QStringLiteral("1º Ano"));
    // This amount is the class fee of 400, while "valor" below is the title's own 360.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("valorRealVia")).value(0).texto, QStringLiteral("400,00"));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("valor")).value(0).texto, QStringLiteral("360,00"));
    // Index 2 is the third leaf, parcel 03, the one seeded with a discount of 10. The first leaf
    // has none and prints a blank, not 0,00.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("descontoVia")).value(2).texto, QStringLiteral("10,00"));
    EXPECT_TRUE(pagina.doElemento(QStringLiteral("descontoVia")).value(0).texto.isEmpty());
    EXPECT_EQ(pagina.doElemento(QStringLiteral("tipoVia")).value(0).texto, QStringLiteral("Mensalidade"));
}

TEST_F(CarneIndividual, EventLeavesNameTheirEventAndTransferredStudentsPrintNothing)
{
    const auto eventos = *carnes::titulosDoCarne(filtro("E", "01", "12"));
    // value(0) yields an empty page when none was laid out, so the size check below fails cleanly
    // instead of indexing past the end.
    const auto pagina = carnes::relatorioDoCarne(eventos, dados(), QStringLiteral("E"))->monta().paginas.value(0);
    const auto tipos = pagina.doElemento(QStringLiteral("tipo"));
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(tipos[0].texto, QStringLiteral("PASSEIO"));
    EXPECT_EQ(tipos[1].texto, QStringLiteral("Eventos"));  // code 09 is not in the catalogue
    // An event leaf shows the title's own 55 here, not the class fee of 400 that a monthly leaf
    // shows.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("valorRealVia")).value(0).texto, QStringLiteral("55,00"));

    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'T'"));
    const auto titulos = *carnes::titulosDoCarne(filtro("P", "01", "02"));
    const auto doc = carnes::relatorioDoCarne(titulos, dados(), QStringLiteral("P"))->monta();
    // Either outcome counts as printing nothing: no page at all, or a page without leaves. The
    // first half also keeps paginas[0] from being read on an empty list.
    EXPECT_TRUE(doc.paginas.isEmpty() || doc.paginas[0].doElemento(QStringLiteral("documento")).isEmpty());
}

// "Excluir Histórico" deletes the student's record of the year; his open
// titles stay, and his booklet still prints them.
TEST_F(CarneIndividual, TheTitlesOfADeletedYearRecordStillPrint)
{
    GravadorDeMensagens mensagens;
    // The answer is set before the deletion runs, so a confirmation it asks for finds Sim waiting.
    mensagens.responde(ui::Resposta::Sim);
    masterdata::FichaDoAluno ficha;
    ficha.rgm = QStringLiteral("01234");
    ASSERT_TRUE(masterdata::excluiHistorico(QStringLiteral("01"), QStringLiteral("2012"), ficha, true));
    const auto titulos = carnes::titulosDoCarne(filtro("P", "01", "04"));
    ASSERT_TRUE(titulos.has_value());
    ASSERT_EQ(titulos->size(), 4);
    const relatorio::Documento doc = carnes::relatorioDoCarne(*titulos, dados(), QStringLiteral("P"))->monta();
    ASSERT_EQ(doc.paginas.size(), 1);
    EXPECT_EQ(doc.paginas[0].doElemento(QStringLiteral("documento")).size(), 4);
    // The amount comes from the title, so it survives the loss of the year record.
    EXPECT_EQ(doc.paginas[0].doElemento(QStringLiteral("valor")).value(0).texto, QStringLiteral("360,00"));
}

TEST(SerieNoCarne, NamesOfTheSeriesCodes)
{
    // The digit follows the letter in M, J and P codes and precedes it in S and C codes. A code
    // without a digit (MA) or with another letter (N1) gives an empty name.
    const std::pair<const char*, const char*> casos[] = {{"M1", "Mternal 1"}, {"J2", "Jardim 2"}, {"P1", "Pré 1"},
                                                        {"9S", "9º Ano"},     {"2C", "2ª Serie"}, {"MA", ""},
                                                        {"N1", ""}};
    for (const auto& [codigo, nome] : casos)
        EXPECT_EQ(carnes::nomeDaSerieNoCarne(QString::fromLatin1(codigo)), QString::fromUtf8(nome)) << codigo;
}
