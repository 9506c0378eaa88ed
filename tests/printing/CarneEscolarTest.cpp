/*
 * Checks the printed school booklets of two layouts, Brix and Belmoro, against a small school of
 * seven students in a test database. Some tests call the data functions straight away: a selection
 * gives the students and the titles, a report is built from both, and its pages are read back by
 * element name. Others drive the real windows with clicks and keys, while recorders keep the
 * messages shown and the reports sent to print. Both kinds rely on the rows that the fixture
 * inserts, so a changed amount, flag or RGM there moves the expected texts in several tests. The
 * windows also read the unit and the main window from the shared session, which must be set before
 * a booklet window is made.
 */
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "printing/CarneBelmoro.h"
#include "printing/CarneBrix.h"
#include "printing/TREL_CARNE.h"
#include "printing/TREL_CARNE_brix.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using Modo = carnes::SelecaoDoCarneEscolar::Modo;

// The students differ in one trait apiece, so that a wrong rule shows up as a wrong RGM or amount:
// 00001 has a 10 discount and an event title, 00002 has paid, 00004 is full-time, 00005 is
// transferred and 00007 is in another series. 00003 and 00006 are the plain cases.
class CarneEscolar : public BancoDeTeste {
protected:
    void SetUp() override
    {
        // The base must run first, since the inserts below need its database. The session is
        // global to the process, so it is reset here to keep one test's unit or main window out of
        // the next.
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        // The three amounts of 1S are all different, and differ from the 360 of the titles, so the
        // printed figure tells which column it came from: 400 and 650 are expected on monthly
        // leaves, 300 on none.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALIND, CLAMAT, CLAVALINT) "
                               "VALUES ('01', '1S', '1o ANO', 400, 300, 650)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALIND) VALUES ('01', '7S', '7o ANO', 500)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00001', 'PAI')"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '07', 'PASSEIO', 55)"));
        // Six students of 1S (one transferred, one whose title is paid, one full-time) and one of 7S.
        const char* const nomes[] = {"ANA", "BIA", "CAIO", "DAVI", "EVA", "FABIO"};
        // The loop index is one less than the RGM: i == 4 is EVA, 00005, transferred, and i == 3
        // is DAVI, 00004, full-time. The title loop below counts from 1, so there i == 2 is BIA,
        // 00002.
        for (int i = 0; i < 6; ++i)
            aluno(i + 1, nomes[i], "1S", i == 4 ? "T" : "N", i == 3 ? "S" : "");
        aluno(7, "GIL", "7S", "N", "");
        for (int i = 1; i <= 7; ++i)
            titulo(i, "P", 360, i == 1 ? 10 : 0, i == 2);
        // A second title for 00001 in the same parcel, told apart from the monthly fee by its type
        // E and event code 7. It lets the tests show that a run of one type leaves the other out.
        titulo(1, "E", 55, 0, false, 7);
    }
    // Writes the student and the enrolment of 2012 that places him in a class. RGM 7 becomes
    // "00007" in both tables, which is what joins them, and "07" as HISNUMCHA. All students share
    // guardian 00001 and class letter A, so series is what separates the classes.
    void aluno(int rgm, const char* nome, const char* serie, const char* tipmat, const char* peri)
    {
        const QString numero = QStringLiteral("%1").arg(rgm, 5, 10, QLatin1Char('0'));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) VALUES ('01', ?, '00001', ?)"),
                {numero, QString::fromLatin1(nome)});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                               "HISTIPMAT, HISPERI) VALUES ('01', '2012', ?, ?, 'A', ?, ?, ?)"),
                {numero, QString::fromLatin1(serie), QStringLiteral("%1").arg(rgm, 2, 10, QLatin1Char('0')),
                 QString::fromLatin1(tipmat), QString::fromLatin1(peri)});
    }
    // The title is always parcel 03, due 10/03/2012. A paid one gets 09/03/2012 in CARDATPAG; an
    // open one gets a null that still carries the date type, so the same statement serves both.
    // The event code stays 0 for titles that are not of an event.
    void titulo(int rgm, const char* tipo, double valor, double desconto, bool pago, int evento = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARPERDES, CARCODEVE, CARDATPAG) VALUES ('01', '2012', ?, ?, '03', ?, ?, ?, ?, ?)"),
                {QStringLiteral("%1").arg(rgm, 5, 10, QLatin1Char('0')), QString::fromLatin1(tipo), QDate(2012, 3, 10),
                 valor, desconto, evento, pago ? QVariant(QDate(2012, 3, 9)) : QVariant(QMetaType(QMetaType::QDate))});
    }
    // Builds the Brix report without a window. The selection is taken by value, and its unit, year
    // and parcel are overwritten here, so a caller sets just the type, the mode and what the mode
    // needs. The report data copies year, type and parcel from the selection, so that the leaves
    // are labelled for the same titles that were searched.
    relatorio::Documento documento(carnes::SelecaoDoCarneEscolar s,
                                   const QStringList& instrucoes = {QStringLiteral("UM"), QString(), QStringLiteral("TRES")})
    {
        s.unidade = QStringLiteral("01");
        s.ano = QStringLiteral("2012");
        s.parcela = QStringLiteral("03");
        carnes::DadosDoCarneEscolar d;
        d.escola = QStringLiteral("ESCOLA BRIX");
        d.escolaDe6a9 = QStringLiteral("BRIX FUNDAMENTAL");
        d.cnpj = QStringLiteral("11.222.333/0001-44");
        d.ano = s.ano;
        d.tipo = s.tipo;
        d.parcela = s.parcela;
        d.instrucoes = instrucoes;
        return carnes::relatorioDoCarneEscolar(*carnes::alunosDoCarneEscolar(s), *carnes::titulosDoCarneEscolar(s), d)
            ->monta();
    }
    // The main window of the school year 2012 that the booklet windows read,
    // for the life of the object.
    struct JanelaPrincipalDe2012 {
        // This body runs after the member window is built. The year is added before it is made
        // current because a combo box that is not editable can only select an entry it already
        // has.
        JanelaPrincipalDe2012()
        {
            principal.CBANO()->addItem(QStringLiteral("2012"));
            principal.CBANO()->setCurrentText(QStringLiteral("2012"));
            sessao().principal = &principal;
        }
        // The body of a destructor runs before the members are destroyed, so the session drops its
        // pointer while the window still exists. A booklet window that uses the session must be
        // gone by then, which is why the tests make it in an inner block or loop.
        ~JanelaPrincipalDe2012() { sessao().principal = nullptr; }
        // Members are initialised in the order they are declared, so this one must stay above the
        // window. The comma expression does the assignment and then yields true; the flag itself
        // is not read.
        const bool daUnidade01 = (sessao().UniNumero = QStringLiteral("01"), true);  // before the window is made
        TFrm_MORVALINE_Unit principal;
    };
    // The Belmoro window's search of one student's monthly fee of parcel 03.
    static void buscaMensalidadeDoAluno(TREL_CARNE& janela, const QString& rgm)
    {
        // Widgets are found by object name, so these strings must match the names the window gives
        // them. The parcel and the kind of search are chosen before the RGM is typed, and the
        // search button comes last, when the whole selection is in place.
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("RB1")), Qt::LeftButton);
        janela.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("03"));
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("r2")), Qt::LeftButton);
        QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("MaskEdit1")), rgm);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
    }
    // Gives the texts in page order, then in item order within the page. An element that wraps
    // yields one entry per printed line, so the list can be longer than the number of leaves and
    // an index is not always a leaf number.
    static QStringList textos(const relatorio::Documento& doc, const char* elemento)
    {
        QStringList lista;
        for (const auto& pagina : doc.paginas)
            for (const auto& item : pagina.doElemento(QString::fromLatin1(elemento)))
                lista << item.texto;
        return lista;
    }
};

TEST_F(CarneEscolar, UnpaidMonthlyFeesOfTheSchoolFourLeavesAPage)
{
    // The mode is left at its default, and the result covers both series. Of seven monthly titles,
    // two drop out; the five that remain fill one page of four and start a second.
    carnes::SelecaoDoCarneEscolar s;
    s.tipo = QStringLiteral("P");
    const relatorio::Documento doc = documento(s);
    ASSERT_EQ(doc.paginas.size(), 2);
    EXPECT_EQ(doc.paginas[0].doElemento(QStringLiteral("documento")).size(), 4);
    // 00002 paid, 00005 transferred.
    EXPECT_EQ(textos(doc, "documentoVia"),
              (QStringList{"00001.03.12P", "00003.03.12P", "00004.03.12P", "00006.03.12P", "00007.03.12P"}));
    // The discount of 00001 prints as a percentage, while 00003, whose discount is 0, prints a
    // blank rather than a zero.
    EXPECT_EQ(textos(doc, "descontoVia").value(0), QStringLiteral("10,00%"));
    EXPECT_EQ(textos(doc, "descontoVia").value(1), QString());
    // The full price comes from the class and not from the title: 400 for 1S, 650 for the
    // full-time 00004, 500 for 00007 in 7S. The title's own 360 is what "valor" prints.
    EXPECT_EQ(textos(doc, "valorRealVia"), (QStringList{"400,00", "400,00", "650,00", "400,00", "500,00"}));
    EXPECT_EQ(textos(doc, "valor").value(0), QStringLiteral("360,00"));
    EXPECT_EQ(textos(doc, "serie").value(0), QStringLiteral("1o ANO"));
    // The school's name keeps to its narrow box beside the logo, over two
    // lines when it must.
    EXPECT_EQ(textos(doc, "escola"), (QStringList{"ESCOLA BRIX", "ESCOLA BRIX", "ESCOLA BRIX", "ESCOLA BRIX", "BRIX",
                                                  "FUNDAMENTAL"}));
    EXPECT_EQ(textos(doc, "cnpjVia").value(0), QStringLiteral("CNPJ: 11.222.333/0001-44"));
    // The middle line was passed empty and must still take its place, so that the third does not
    // move up.
    const auto instrucoes = doc.paginas[0].doElemento(QStringLiteral("instrucoes"));
    ASSERT_GE(instrucoes.size(), 3);
    EXPECT_EQ((QStringList{instrucoes[0].texto, instrucoes[1].texto, instrucoes[2].texto}),
              (QStringList{"UM", "", "TRES"}));
}

// Three instruction lines as long as the window's own first one print
// whole on every leaf: none is dropped, none cut.
TEST_F(CarneEscolar, ThreeLongInstructionLinesPrintWholeOnEveryLeaf)
{
    const QStringList instrucoes{
        QStringLiteral("Após o venc.: MULTA  2% nos primeiros 30 dias . Juros 1% correçao IGPM ok"),
        QStringLiteral("NAO RECEBER APOS 60 DIAS DO VENCIMENTO. PAGAVEL EM QUALQUER BANCO ATE O DIA"),
        QStringLiteral("EM CASO DE DUVIDA PROCURE A SECRETARIA DA ESCOLA, DE SEGUNDA A SEXTA-FEIRA.")};
    // Guards the test data: shorter lines could fit without wrapping, and the test would then
    // prove nothing.
    for (const QString& l : instrucoes)
        ASSERT_GE(l.size(), 72);
    carnes::SelecaoDoCarneEscolar s;
    s.tipo = QStringLiteral("P");
    const relatorio::Documento doc = documento(s, instrucoes);
    const QStringList folhas = textos(doc, "documentoVia");
    ASSERT_EQ(folhas.size(), 5);
    // Lines may break at other places on paper than in the source, so both sides are joined with
    // spaces and simplified before they are compared. That also folds the double space in "MULTA
    // 2%". The expected text is one leaf's instructions repeated five times, so a line lost on a
    // single leaf is enough to fail.
    const QString umaFolha = instrucoes.join(QLatin1Char(' ')).simplified();
    EXPECT_EQ(textos(doc, "instrucoes").join(QLatin1Char(' ')).simplified(),
              QStringList(folhas.size(), umaFolha).join(QLatin1Char(' ')));
    for (const auto& n : doc.naoColocados)
        EXPECT_NE(n.elemento, QStringLiteral("instrucoes")) << n.cortado.toStdString();
}

TEST_F(CarneEscolar, EventLeavesAndSelectionModes)
{
    carnes::SelecaoDoCarneEscolar s;
    s.tipo = QStringLiteral("E");
    s.codigoEvento = 7;
    relatorio::Documento doc = documento(s);
    // The event code goes between the two-digit year and the type: 00001, parcel 03, "12" followed
    // by "7", then ".E". On an event leaf the full price is the title's 55, and a zero discount
    // prints as "0,00" instead of a blank.
    EXPECT_EQ(textos(doc, "documento"), QStringList{"00001.03.127.E"});
    EXPECT_EQ(textos(doc, "tipoVia"), QStringList{"PASSEIO"});
    EXPECT_EQ(textos(doc, "descontoVia"), QStringList{"0,00"});
    EXPECT_EQ(textos(doc, "valorRealVia"), QStringList{"55,00"});

    // The event code 7 stays set from above, yet the monthly titles, which carry code 0, are still
    // found: it does not narrow type P. RGM 00099 has no student and is passed over without an
    // error.
    s.tipo = QStringLiteral("P");
    s.modo = Modo::TresRgm;
    s.rgms = QStringList{"00003", "00007", "00099"};
    EXPECT_EQ(textos(documento(s), "documento"), (QStringList{"00003.03.12P", "00007.03.12P"}));
    s.modo = Modo::Turma;
    s.serie = QStringLiteral("7S");
    s.turma = QStringLiteral("A");
    EXPECT_EQ(textos(documento(s), "documento"), QStringList{"00007.03.12P"});
}

TEST(RgmsDoCarne, RepeatedRgmsAndFiveDigits)
{
    // Spaces are dropped and zeros fill up to five places; text that is no number becomes "00000",
    // the value of an unused box.
    EXPECT_EQ(carnes::rgmComCincoDigitos(QStringLiteral(" 12")), QStringLiteral("00012"));
    EXPECT_EQ(carnes::rgmComCincoDigitos(QStringLiteral("x")), QStringLiteral("00000"));
    // Two unused boxes beside a filled one count as a repeat, but three unused ones do not.
    EXPECT_TRUE(carnes::rgmsRepetidos({"00012", "00000", "00000"}));
    EXPECT_TRUE(carnes::rgmsRepetidos({"00012", "00013", "00012"}));
    EXPECT_FALSE(carnes::rgmsRepetidos({"00000", "00000", "00000"}));
    EXPECT_FALSE(carnes::rgmsRepetidos({"00012", "00013", "00014"}));
}

TEST_F(CarneEscolar, WindowPrintsTheLeavesOnceAMonthOfTheRange)
{
    JanelaPrincipalDe2012 principal;
    GravadorDeMensagens mensagens;
    {
        TREL_CARNE_brix janela;
        janela.show();
        janela.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("03"));
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("R4")), Qt::LeftButton);
        auto* rgm1 = janela.findChild<QLineEdit*>(QStringLiteral("mkr1"));
        rgm1->selectAll();
        // The box is selected first so that the typing replaces what it holds. With just this RGM
        // given, the other two boxes are still alike, and the search is turned down with the
        // message below.
        QTest::keyClicks(rgm1, QStringLiteral("3"));
        auto* buscar = janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2"));
        QTest::mouseClick(buscar, Qt::LeftButton);
        EXPECT_EQ(mensagens.textos().value(0), QStringLiteral("os três  rgms devem ser diferentes"));
        auto* rgm2 = janela.findChild<QLineEdit*>(QStringLiteral("mkr2"));
        rgm2->selectAll();
        QTest::keyClicks(rgm2, QStringLiteral("7"));
        auto* rgm3 = janela.findChild<QLineEdit*>(QStringLiteral("mkr3"));
        rgm3->selectAll();
        // 00002 has paid, so the search succeeds with three different RGMs but prints two leaves.
        QTest::keyClicks(rgm3, QStringLiteral("2"));
        QTest::mouseClick(buscar, Qt::LeftButton);
        auto* executar = janela.findChild<QPushButton*>(QStringLiteral("BEX"));
        ASSERT_TRUE(executar->isVisibleTo(&janela));
        janela.findChild<QSpinBox*>(QStringLiteral("MI"))->setValue(1);
        janela.findChild<QSpinBox*>(QStringLiteral("MF"))->setValue(3);
        // Made before the click, so that it is in place when the report is sent. Months 1 to 3
        // give 3 - 1 + 1 = 3 copies of one print job; the Belmoro window sends a separate job for
        // each month instead.
        relatorio::CapturaDeRelatorios captura;
        QTest::mouseClick(executar, Qt::LeftButton);
        ASSERT_EQ(captura.registros.size(), 1);
        EXPECT_EQ(captura.ultimo().documento.copias, 3);
        EXPECT_EQ(textos(captura.ultimo().documento, "documento"), (QStringList{"00003.03.12P", "00007.03.12P"}));
    }
}

// No student of the selection has a title of the parcel (or the only one
// left is transferred): "Visualizar" says so and makes no blank page.
TEST_F(CarneEscolar, WindowWithoutLeavesSaysNoRecordFound)
{
    JanelaPrincipalDe2012 principal;
    GravadorDeMensagens mensagens;
    // Parcel 04 has no title at all. In parcel 03 the three students fall out for different
    // reasons: 00005 is transferred, 00002 has paid and 00009 does not exist.
    for (const char* parcela : {"04", "03"}) {
        TREL_CARNE_brix janela;
        janela.show();
        janela.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QLatin1String(parcela));
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("R4")), Qt::LeftButton);
        // 00005 is transferred; 00002 paid the parcel.
        const char* const rgms[] = {"5", "2", "9"};
        for (int i = 0; i < 3; ++i) {
            auto* caixa = janela.findChild<QLineEdit*>(QStringLiteral("mkr%1").arg(i + 1));
            caixa->selectAll();
            QTest::keyClicks(caixa, QLatin1String(rgms[i]));
        }
        // Cleared before the search and not after it, so the single message expected below also
        // proves that the search itself stayed silent.
        mensagens.mostradas.clear();
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        relatorio::CapturaDeRelatorios captura;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbvisu")), Qt::LeftButton);
        EXPECT_TRUE(captura.registros.isEmpty()) << parcela;
        EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado."}) << parcela;
    }
}

// With the window's own first instruction and two more typed, every leaf
// prints the three lines whole.
TEST_F(CarneEscolar, EveryLeafPrintsTheThreeInstructionLinesWithTheWindowsDefault)
{
    // The unit is set before the main window is made, and that window outlives the inner block in
    // which the booklet window lives.
    sessao().UniNumero = QStringLiteral("01");
    TFrm_MORVALINE_Unit principal;
    principal.CBANO()->addItem(QStringLiteral("2012"));
    principal.CBANO()->setCurrentText(QStringLiteral("2012"));
    sessao().principal = &principal;
    GravadorDeMensagens mensagens;
    {
        TREL_CARNE_brix janela;
        janela.show();
        const QString primeira = janela.findChild<QLineEdit*>(QStringLiteral("EdM_Instrucoes1"))->text();
        ASSERT_EQ(primeira, QStringLiteral("Após o venc.: MULTA  2% nos primeiros 30 dias . Juros 1% correçao IGPM"));
        QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("EdM_Instrucoes2")), QStringLiteral("NAO RECEBER APOS 30 DIAS"));
        QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("EdM_Instrucoes3")), QStringLiteral("PAGAVEL EM QUALQUER BANCO"));
        janela.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("03"));
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("R4")), Qt::LeftButton);
        // These three have open titles in parcel 03, so three leaves are expected and no student
        // is filtered out.
        for (const auto& [caixa, rgm] : {std::pair{"mkr1", "3"}, std::pair{"mkr2", "7"}, std::pair{"mkr3", "1"}}) {
            auto* e = janela.findChild<QLineEdit*>(QString::fromLatin1(caixa));
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(rgm));
        }
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        relatorio::CapturaDeRelatorios captura;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbvisu")), Qt::LeftButton);
        ASSERT_EQ(captura.registros.size(), 1);
        const relatorio::Documento& doc = captura.ultimo().documento;
        const QStringList folhas = textos(doc, "documento");
        ASSERT_EQ(folhas.size(), 3);
        const QString todas = textos(doc, "instrucoes").join(QLatin1Char(' ')).simplified();
        const QString umaFolha = (primeira + QLatin1Char(' ') + QStringLiteral("NAO RECEBER APOS 30 DIAS PAGAVEL EM QUALQUER BANCO"))
                                     .simplified();
        EXPECT_EQ(todas, QStringList(folhas.size(), umaFolha).join(QLatin1Char(' '))) << todas.toStdString();
        for (const auto& n : doc.naoColocados)
            EXPECT_NE(n.elemento, QStringLiteral("instrucoes")) << n.cortado.toStdString();
    }
    sessao().principal = nullptr;
}

namespace {

// The position of each value decides where it prints: type E takes the first name and code, while
// type P takes "CCC" for 1S and "DDD" for 7S.
carnes::CedentesBelmoro cedentes()
{
    return {{QStringLiteral("ESCOLA A"), QStringLiteral("AAA")}, {QStringLiteral("LIVRARIA B"), QStringLiteral("BBB")},
            QStringLiteral("CCC"), QStringLiteral("DDD")};
}

}  // namespace

TEST_F(CarneEscolar, BelmoroPagesChooseThePayeeByTypeAndLevel)
{
    carnes::SelecaoDoCarneEscolar s{QStringLiteral("01"), QStringLiteral("2012"), Modo::Geral, {}, {}, {},
                                    QStringLiteral("P"), QStringLiteral("03"), 0, false};
    const auto alunos = *carnes::alunosDoCarneEscolar(s);
    carnes::DadosDoCarneBelmoro d{cedentes(), QStringLiteral("P"), QStringLiteral("00/2012"), QStringLiteral("PAGUE")};
    relatorio::Documento doc = carnes::relatorioDoCarneBelmoro(alunos, *carnes::titulosDoCarneEscolar(s), d)->monta();
    // Paid titles print here; the transferred student does not.
    ASSERT_EQ(doc.paginas.size(), 6);
    // One page a title, in RGM order, so the sixth page is 00007 of 7S, the only one with the
    // other code.
    EXPECT_EQ(textos(doc, "cnpj1"), (QStringList{"CNPJ: CCC", "CNPJ: CCC", "CNPJ: CCC", "CNPJ: CCC", "CNPJ: CCC", "CNPJ: DDD"}));
    EXPECT_EQ(textos(doc, "nivel2").value(0), QStringLiteral("ENSINO FUNDAMENTAL"));
    EXPECT_EQ(textos(doc, "documento2").value(0), QStringLiteral("00/2012"));
    // Unlike the Brix leaf, this layout shows the title's 360 here and not the class price of 400,
    // and leaves the discount blank although 00001 has one.
    EXPECT_EQ(textos(doc, "valorReal1").value(0), QStringLiteral("360,00"));
    EXPECT_EQ(textos(doc, "desconto1").value(0), QString());
    EXPECT_EQ(textos(doc, "instrucoes2").value(0), QStringLiteral("PAGUE"));

    // Selection and report data both carry the type and must change together. The student list is
    // reused, as the type belongs to the titles.
    s.tipo = d.tipo = QStringLiteral("E");
    doc = carnes::relatorioDoCarneBelmoro(alunos, *carnes::titulosDoCarneEscolar(s), d)->monta();
    EXPECT_EQ(textos(doc, "tipo1"), QStringList{"Cursos Extras"});
    EXPECT_EQ(textos(doc, "cedente2"), QStringList{"ESCOLA A"});
    EXPECT_EQ(textos(doc, "cnpj2"), QStringList{"CNPJ: AAA"});
    // The fixture holds no title of type M, and the result tests false, so it must be checked
    // before a report is built from it.
    s.tipo = d.tipo = QStringLiteral("M");
    EXPECT_FALSE(carnes::relatorioDoCarneBelmoro(alunos, *carnes::titulosDoCarneEscolar(s), d));
}

TEST_F(CarneEscolar, BelmoroWindowPrintsOnceAMonthWithTheMonthInTheDocument)
{
    JanelaPrincipalDe2012 principal;
    {
        // Set before the window is made, and removed at the end because the environment belongs to
        // the whole process and later tests would see it.
        qputenv("MORVALINE_CARNE_BELMORO_CNPJ_DE_6S", "DDD");
        TREL_CARNE janela;
        janela.show();
        buscaMensalidadeDoAluno(janela, QStringLiteral("00007"));
        EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->text(), QStringLiteral("00007"));
        janela.findChild<QSpinBox*>(QStringLiteral("MI"))->setValue(3);
        janela.findChild<QSpinBox*>(QStringLiteral("MF"))->setValue(5);
        relatorio::CapturaDeRelatorios captura;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BEX")), Qt::LeftButton);
        ASSERT_EQ(captura.registros.size(), 3);
        QStringList documentos;
        for (const auto& registro : captura.registros)
            documentos << textos(registro.documento, "documento1");
        // Months 3 to 5 give three jobs. The title is the same one of parcel 03 each time; just
        // the month in the document number changes.
        EXPECT_EQ(documentos, (QStringList{"03/2012", "04/2012", "05/2012"}));
        EXPECT_EQ(textos(captura.registros[0].documento, "cnpj1"), QStringList{"CNPJ: DDD"});
    }
    qunsetenv("MORVALINE_CARNE_BELMORO_CNPJ_DE_6S");
}

// A booklet with no page to print sends nothing to the printer: a
// transferred student's months, a series without a title of the parcel.
TEST_F(CarneEscolar, BelmoroWithoutPagesSendsNoPrintJob)
{
    JanelaPrincipalDe2012 principal;
    {
        GravadorDeMensagens mensagens;
        TREL_CARNE janela;
        janela.show();
        buscaMensalidadeDoAluno(janela, QStringLiteral("00005"));  // transferred
        janela.findChild<QSpinBox*>(QStringLiteral("MI"))->setValue(3);
        janela.findChild<QSpinBox*>(QStringLiteral("MF"))->setValue(5);
        relatorio::CapturaDeRelatorios captura;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BEX")), Qt::LeftButton);
        EXPECT_TRUE(captura.registros.isEmpty());
        // One message for the whole range, not one for each of the three months.
        EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado."});

        // The message list is emptied so that the second case is judged alone. The report recorder
        // stays in place, so its check below covers both attempts.
        mensagens.mostradas.clear();
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("R1")), Qt::LeftButton);
        janela.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("1S"));
        janela.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("04"));
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbvisu")), Qt::LeftButton);
        EXPECT_TRUE(captura.registros.isEmpty());
        EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado."});
    }
}
