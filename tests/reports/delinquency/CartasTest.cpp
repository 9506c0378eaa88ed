/*
 * Covers the texts and layout of the collection letters: the generic letter, the letters by school
 * year, by months, by debts, in two models and by series. The first fixture searches a database
 * for the generic letter; the other tests build their rows by hand, with just the columns the
 * letter reads, and need none. Graphic letters are checked through the elements of the assembled
 * document, dot-matrix ones through the lines of a print job. Much of the checking is about
 * growth: long lists of months or titles must print whole and push what follows down or onto
 * another page.
 */
#include "BancoDeInadimplencia.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Cartas.h"
#include "support/TextosLargos.h"

#include <functional>

using namespace inadimplencia;

namespace {

// Two students of the same family in two classes of one series. They have no titles at the start;
// each test writes the ones it searches for.
class CartaGenerica : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        familia("00001", "PAI UM", "MAE UM");
        aluno("00010", "ANA SOUZA", "00001");
        aluno("00020", "BRUNO LIMA", "00001");
        matricula("2011", "00010", "1S", "A");
        matricula("2011", "00020", "1S", "B");
    }

    // The school year is part of this key because a search can return titles of several years for
    // one student, and parcel numbers repeat from year to year.
    static QStringList chaves(const db::Lido<Linhas>& linhas)
    {
        QStringList c;
        if (linhas)
            for (const Linha& l : *linhas)
                c << texto(l, "CARNUMMAT") + QLatin1Char('/') + texto(l, "CARANOLET") + QLatin1Char('/')
                        + texto(l, "CARNUMPAR");
        return c;
    }

    // Sets just the unit and year. What stays at its default still narrows the search: parcel 1
    // alone, until a test sets parcela to 0, and an empty text that matches any name.
    static BuscaDaCartaGenerica busca()
    {
        BuscaDaCartaGenerica b;
        b.unidade = QStringLiteral("01");
        b.anoLetivo = QStringLiteral("2011");
        return b;
    }
};

TEST_F(CartaGenerica, DefaultSearchFindsParcelOneOfEveryMatchingName)
{
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00010", "P", "02", 100, QDate(2011, 2, 10)});
    titulo({"2011", "00020", "P", "01", 100, QDate(2011, 1, 10), QDate(2011, 1, 9)});  // paid
    EXPECT_EQ(chaves(buscaCartaGenerica(busca())), QStringList{"00010/2011/01"});
}

TEST_F(CartaGenerica, WithoutDatesEveryUnpaidTitleOfAStudentEnrolledInTheYearIsListed)
{
    titulo({"2010", "00010", "P", "12", 100, QDate(2010, 12, 10)});
    titulo({"2011", "00010", "P", "03", 100, QDate(2011, 3, 10)});
    titulo({"2011", "00010", "P", "04", 100, QDate(2011, 4, 10), QDate(1899, 5, 1)});  // old mark: unpaid
    BuscaDaCartaGenerica b = busca();
    b.parcela = 0;
    b.texto = QStringLiteral("ana");
    // The lower-case "ana" finds ANA SOUZA. Her title of 2010 is listed because she is enrolled in
    // 2011, and it comes after those of 2011, so the order is by year downwards and then by
    // parcel.
    EXPECT_EQ(chaves(buscaCartaGenerica(b)), (QStringList{"00010/2011/03", "00010/2011/04", "00010/2010/12"}));
    b.porRgm = true;
    b.texto = QStringLiteral("0002");
    b.todasAsOcorrencias = false;
    EXPECT_TRUE(chaves(buscaCartaGenerica(b)).isEmpty());
}

TEST_F(CartaGenerica, APeriodWithoutUnpaidTitlesFallsBackToTheYearsTitlesWithoutPayment)
{
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 0"));
    titulo({"2011", "00010", "P", "05", 100, QDate(2011, 5, 10)});
    titulo({"2011", "00010", "P", "06", 100, QDate(2011, 6, 10), QDate(1899, 5, 1)});  // not in the second query
    BuscaDaCartaGenerica b = busca();
    b.porData = true;
    b.inicio = QDate(2011, 1, 1);
    b.fim = QDate(2011, 2, 28);
    // No title falls due in January or February, so the second query answers with the year's
    // titles whose payment date is NULL: parcel 05, due in May and outside the period asked for.
    // Parcel 06 has a date, the 1899 mark, and is not among them. Once the period reaches December
    // the first query finds titles itself, and it takes the mark as unpaid, so both come.
    EXPECT_EQ(chaves(buscaCartaGenerica(b)), QStringList{"00010/2011/05"});
    b.fim = QDate(2011, 12, 31);
    EXPECT_EQ(chaves(buscaCartaGenerica(b)), (QStringList{"00010/2011/05", "00010/2011/06"}));
}

// A student's row and family are read once for the search, not again for
// each of his open titles: a school's search lists tens of titles a student.
TEST_F(CartaGenerica, EachStudentAndFamilyIsReadOncePerSearch)
{
    for (int mes = 1; mes <= 12; ++mes) {
        const QString parcela = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        titulo({"2011", "00010", "P", parcela, 100, QDate(2011, mes, 10)});
        titulo({"2011", "00020", "P", parcela, 100, QDate(2011, mes, 10)});
    }
    BuscaDaCartaGenerica porData = busca();
    porData.porData = true;
    porData.inicio = QDate(2011, 1, 1);
    porData.fim = QDate(2011, 12, 31);
    BuscaDaCartaGenerica porAno = busca();
    porAno.parcela = 0;
    const struct {
        const char* caso;
        BuscaDaCartaGenerica busca;
    } casos[] = {{"due-date period", porData}, {"school year", porAno}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The counters keep adding up, so they are read before the search and only the difference
        // counts. Twelve parcels for each of two students make 24 rows; reading the student again
        // for each title would add 24 reads of XOVDALU, where at most 2 are allowed.
        const long long alunos = registrosLidos("XOVDALU"), familias = registrosLidos("XOVDRES");
        EXPECT_EQ(chaves(buscaCartaGenerica(c.busca)).size(), 24);
        EXPECT_LE(registrosLidos("XOVDALU") - alunos, 2);
        EXPECT_LE(registrosLidos("XOVDRES") - familias, 2);
    }
}

TEST(CartaGenericaImpressa, OnePagePerStudentWithTheParcelTable)
{
    const Linhas titulos{
        {{"ALUNUMMAT", "00010"}, {"ALUNOMALU", "ANA"}, {"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"},
         {"CARNUMPAR", "03"}, {"CARDATVEN", QDate(2011, 3, 10)}, {"CARVALCAR", 1234.5}},
        {{"ALUNUMMAT", "00010"}, {"ALUNOMALU", "ANA"}, {"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"},
         {"CARNUMPAR", "99"}, {"CARDATVEN", QDate(2011, 1, 10)}, {"CARVALCAR", 300.0}},
        {{"ALUNUMMAT", "00020"}, {"ALUNOMALU", "BIA"}, {"HISNUMMAT", "00020"}, {"HISNUMSER", "2S"}, {"HISTIPTUR", "B"},
         {"CARNUMPAR", "01"}, {"CARDATVEN", QDate(2011, 1, 10)}, {"CARVALCAR", 100.0}}};
    DadosDaCarta dados{"COLEGIO MODELO", "São Paulo", "2011", {}, QDate(2011, 3, 5)};
    // The rows come one per title, as from the search. alunosDaBusca reduces the three rows to two
    // students, which gives the two pages, while the full list still supplies the parcel table of
    // each.
    auto r = cartaGenerica(alunosDaBusca(titulos), titulos, dados);
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 2);
    auto linhasDe = [&d](int pagina, const char* nome) {
        QStringList t;
        for (const auto& item : d.paginas[pagina].doElemento(QString::fromLatin1(nome)))
            t << item.texto;
        return t;
    };
    EXPECT_EQ(linhasDe(0, "QRData"), QStringList{"São Paulo,5 de MARÇO de 2011."});
    // A parcel from 03 or 01 is printed as the month of that number; 99 is no month and stays as
    // it is. The rows keep the order of the list, so 99, due in January, comes after March.
    EXPECT_EQ(linhasDe(0, "QRParcelas"), (QStringList{"MARÇO", "99"}));
    EXPECT_EQ(linhasDe(0, "QRVencimentos"), (QStringList{"10/03/2011", "10/01/2011"}));
    EXPECT_EQ(linhasDe(0, "QRValores"), (QStringList{"1.234,50", "300,00"}));
    EXPECT_TRUE(linhasDe(0, "QRCorpo").join(' ').contains("aluno(a) ANA, matriculado(a) na 1S, turma A"));
    EXPECT_EQ(linhasDe(1, "QRParcelas"), QStringList{"JANEIRO"});
}

// 24 open titles (two years of parcels) do not fit the letter's page: the
// letter goes on over the next page, framed the same, and lists every one;
// the next student's letter starts on a page of its own, laid out as a
// letter that fits always was.
TEST(CartaGenericaImpressa, EveryOpenTitleIsListedWhenTheyPassThePage)
{
    const QString nome = QStringLiteral("MARIA DA CONCEIÇÃO ASSUNÇÃO DE ALBUQUERQUE PÊSSOAS");  // 50
    ASSERT_EQ(nome.size(), 50);
    Linhas titulos;
    QStringList vencimentos;
    // Runs from 10 January 2010 (i = 0, parcel 01) to 10 December 2011 (i = 23, parcel 12). The
    // parcel numbers repeat in the second year, so the due dates, which do not, are used to tell
    // the titles apart.
    for (int i = 0; i < 24; ++i) {
        const QDate vence(2010 + i / 12, i % 12 + 1, 10);
        titulos << Linha{{"ALUNUMMAT", "00010"}, {"ALUNOMALU", nome}, {"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"},
                         {"CARNUMPAR", QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0'))},
                         {"CARDATVEN", vence}, {"CARVALCAR", 1234567.89}};
        vencimentos << vence.toString(QStringLiteral("dd/MM/yyyy"));
    }
    titulos << Linha{{"ALUNUMMAT", "00020"}, {"ALUNOMALU", "BIA"}, {"HISNUMMAT", "00020"}, {"HISNUMSER", "2S"}, {"HISTIPTUR", "B"},
                     {"CARNUMPAR", "01"}, {"CARDATVEN", QDate(2011, 1, 10)}, {"CARVALCAR", 100.0}};
    const QString escola = QStringLiteral("COLÉGIO ").repeated(7) + QStringLiteral("ABCD");  // 60
    DadosDaCarta dados{escola, "São Paulo", "2011", {}, QDate(2011, 3, 5)};
    auto r = cartaGenerica(alunosDaBusca(titulos), titulos, dados);
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 3);
    auto itensDe = [&d](int pagina, const char* elemento) { return d.paginas[pagina].doElemento(QString::fromLatin1(elemento)); };
    auto textos = [&](int pagina, const char* elemento) {
        QStringList t;
        for (const auto& item : itensDe(pagina, elemento))
            t << item.texto;
        return t;
    };
    // Joining the two pages and comparing with the full list shows at once that no title is lost,
    // repeated or out of order at the page break. The split itself is not fixed here.
    EXPECT_EQ(textos(0, "QRVencimentos") + textos(1, "QRVencimentos"), vencimentos);
    EXPECT_EQ((textos(0, "QRValores") + textos(1, "QRValores")), QStringList(24, QStringLiteral("1.234.567,89")));
    EXPECT_EQ(textos(0, "QRParcelas").size() + textos(1, "QRParcelas").size(), 24);
    // The letter's body belongs to the first page; the second holds only the rest of the table
    // under its headings.
    EXPECT_TRUE(textos(1, "QRCorpo").isEmpty());
    // The parcels that go on over the second page go under their headings
    // again, 8 mm above them as on the first page.
    for (const char* cabecalho : {"QRCabParcela", "QRCabVencimento", "QRCabValor"}) {
        ASSERT_EQ(itensDe(1, cabecalho).size(), 1) << cabecalho;
        EXPECT_EQ(textos(1, cabecalho), textos(0, cabecalho)) << cabecalho;
        EXPECT_NEAR(itensDe(1, cabecalho).first().area.top() + 8, itensDe(1, "QRParcelas").first().area.top(), 0.001);
    }
    EXPECT_EQ(relatorio::descricaoDosNaoColocados(d.naoColocados), QStringList());
    for (int p = 0; p < 2; ++p) {
        // Each page framed; every line inside the inner frame.
        QList<QRectF> molduras;
        for (const auto& item : d.paginas[p].itens) {
            if (item.tipo == relatorio::Item::Tipo::Retangulo) {
                molduras << item.area;
            } else if (item.tipo == relatorio::Item::Tipo::Texto) {
                // The inner frame runs from 14 to 14 + 269 = 283; the bound used here is 279, so a
                // text must end at least 4 mm above the frame's lower edge, give or take the 0.01
                // of rounding.
                EXPECT_LE(item.area.bottom(), 10 + 269 + 0.01) << item.texto.toStdString();
            }
        }
        // Three frames, each 2 mm inside the one before. The outer one leaves 10 mm around an A4
        // page: 10 + 277 + 10 = 297.
        EXPECT_EQ(molduras, (QList<QRectF>{{10, 10, 190, 277}, {12, 12, 186, 273}, {14, 14, 182, 269}}));
        for (const auto& item : itensDe(p, "QRValores"))
            EXPECT_GE(item.area.top(), 14) << item.texto.toStdString();
    }
    // A letter that fits: where it always was.
    EXPECT_EQ(textos(2, "QRParcelas"), QStringList{"JANEIRO"});
    // The 10 is the page margin, and the second number is the element's place below it. The
    // heading at 178 and the first parcel at 186 give the same 8 mm as on the pages that go on.
    EXPECT_NEAR(itensDe(2, "QRParcelas").first().area.top(), 10 + 186, 0.001);
    EXPECT_NEAR(itensDe(2, "QRCabValor").first().area.top(), 10 + 178, 0.001);
    EXPECT_NEAR(itensDe(2, "QRNomeEscola").first().area.top(), 10 + 12, 0.001);
    EXPECT_NEAR(itensDe(2, "QRCorpo").first().area.top(), 10 + 62, 0.001);
}

// A title without payment gets a NULL of date type in CARDATPAG, as a row read from the database
// would, instead of lacking the column.
Linha rowDe(const char* rgm, const char* parcela, const QDate& vencimento, const QVariant& pagamento = {})
{
    return Linha{{"CARNUMMAT", rgm}, {"CARNUMPAR", parcela}, {"CARDATVEN", vencimento},
                 {"CARDATPAG", pagamento.isValid() ? pagamento : QVariant(QMetaType(QMetaType::QDate))}};
}

// The titles are those of the school year (CARANOLET), whatever calendar
// year each falls due in; the type that leaves a student out is his
// enrolment's of the year (TIPODOANO), not his latest year's.
TEST(CartasPorAno, OpenMonthsOfTheYearNamedOnceWithTheEnrolment)
{
    const Linhas alunos{{{"ALUNUMMAT", "00010"}, {"ALUNOMALU", "ANA"}, {"ALUTIPMAT", "N"}},
                        {{"ALUNUMMAT", "00020"}, {"ALUNOMALU", "BIA"}, {"ALUTIPMAT", "N"}},
                        {{"ALUNUMMAT", "00030"}, {"ALUNOMALU", "CAIO"}, {"ALUTIPMAT", "T"}},
                        {{"ALUNUMMAT", "00040"}, {"ALUNOMALU", "DEBORA"}, {"ALUTIPMAT", "N"}}};
    const Linhas classes{{{"CLACODSER", "1S"}, {"CLADESSER", "1a SERIE"}}};
    const Linhas matriculas{{{"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"TIPODOANO", "N"}},
                            {{"HISNUMMAT", "00020"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"TIPODOANO", "T"}},
                            {{"HISNUMMAT", "00030"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"TIPODOANO", "N"}},
                            {{"HISNUMMAT", "00040"}, {"HISNUMSER", "1C"}, {"HISTIPTUR", "B"}, {"TIPODOANO", "N"}}};
    // Parcels 04 and 05 sit on either side of the limit for payment dates: 31 December 1949 still
    // counts as unpaid, 1 January 1950 as paid. BIA owes March, but her enrolment of the year is
    // "T", so she gets no letter; CAIO is the opposite case, with "T" only in his own row.
    const Linhas titulos{rowDe("00010", "99", QDate(2011, 3, 1)),
                         rowDe("00010", "03", QDate(2011, 3, 10)),
                         rowDe("00010", "04", QDate(2011, 4, 10), QDate(1949, 12, 31)),
                         rowDe("00010", "05", QDate(2011, 5, 10), QDate(1950, 1, 1)),
                         rowDe("00020", "03", QDate(2011, 3, 10)),
                         rowDe("00030", "12", QDate(2012, 1, 10)),
                         rowDe("00040", "12", QDate(2011, 12, 10))};
    const QList<CartaPorAno> cartas = cartasPorAno("2011", alunos, classes, matriculas, titulos);
    ASSERT_EQ(cartas.size(), 3);
    EXPECT_EQ(cartas[0].nome, "ANA");
    EXPECT_EQ(cartas[0].serie, "1a SERIE");
    EXPECT_EQ(cartas[0].nivel, " do Ensino Fundamental.");
    // Parcel 99 adds "Matrícula" and also its due month, March; parcel 03 falls due in March too
    // and adds nothing more. May is paid. The list ends with a comma and a space, which the
    // expected text has to keep.
    EXPECT_EQ(cartas[0].meses, "Matrícula, Março, Abril, ");
    EXPECT_EQ(cartas[1].nome, "CAIO");  // his next year says "T"; this one he studied
    // The letter is "referente ao ano de 2011": his January is 2012's, and says so.
    EXPECT_EQ(cartas[1].meses, "Janeiro de 2012, ");
    EXPECT_EQ(cartas[2].nome, "DEBORA");
    EXPECT_EQ(cartas[2].nivel, " do Ensino Médio.");
    // A December that closes the list has no comma after it, unlike the other months.
    EXPECT_EQ(cartas[2].meses, "Dezembro");

    auto r = relatorioCartasPorAno(cartas, {"01 - COLEGIO MODELO", "2011", {}});
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 2);  // two letters to a page
    EXPECT_EQ(d.paginas[0].doElemento("QRMeses").size(), 2);
}

// A school year over two calendar years (August to July, 23 parcels): each
// calendar month owed is named once, one of another calendar year than the
// letter's with its year; a child owing only the next year's is asked for
// those months alone.
TEST(CartasPorAno, MonthsOfTwoCalendarYearsKeepTheirYears)
{
    const Linhas alunos{{{"ALUNUMMAT", "00010"}, {"ALUNOMALU", "ANA"}}, {{"ALUNUMMAT", "00020"}, {"ALUNOMALU", "BIA"}}};
    const Linhas classes{{{"CLACODSER", "1S"}, {"CLADESSER", "1a SERIE"}}};
    const Linhas matriculas{{{"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"TIPODOANO", "N"}},
                            {{"HISNUMMAT", "00020"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"TIPODOANO", "N"}}};
    // The rows are deliberately out of date order, January 2028 before December 2027, while the
    // expected list runs by calendar. January appears twice since the two belong to different
    // years. BIA paid January 2027 the day before it was due, which leaves her with 2028 alone.
    const Linhas titulos{rowDe("00010", "06", QDate(2027, 1, 10)), rowDe("00010", "17", QDate(2028, 1, 10)),
                         rowDe("00010", "05", QDate(2027, 12, 10)),
                         rowDe("00020", "06", QDate(2027, 1, 10), QDate(2027, 1, 9)),
                         rowDe("00020", "17", QDate(2028, 1, 10))};
    const QList<CartaPorAno> cartas = cartasPorAno("2027", alunos, classes, matriculas, titulos);
    ASSERT_EQ(cartas.size(), 2);
    EXPECT_EQ(cartas[0].meses, "Janeiro, Dezembro, Janeiro de 2028, ");
    EXPECT_EQ(cartas[1].meses, "Janeiro de 2028, ");
}

// Carries no payment column: the functions that take these rows work on titles already found to be
// unpaid and look at the due date.
Linha tituloDe(const char* rgm, const char* tipo, const QDate& vencimento)
{
    return Linha{{"CARNUMMAT", rgm}, {"CARTIPPAG", tipo}, {"CARDATVEN", vencimento}};
}

TEST(CartaDeMeses, MonthListAndTheChoiceOfStudents)
{
    const QDate hoje(2011, 6, 15);
    const Linhas titulos{tituloDe("00010", "F", QDate(2011, 1, 10)), tituloDe("00010", "M", QDate(2011, 2, 10)),
                         tituloDe("00010", "E", QDate(2011, 3, 10)), tituloDe("00010", "P", QDate(2011, 4, 10)),
                         tituloDe("00010", "P", QDate(2011, 7, 10)), tituloDe("00020", "M", QDate(2011, 7, 10)),
                         tituloDe("00020", "P", QDate(2011, 1, 10))};
    // titulosDoAluno keeps all five titles of ANA, the one due in July included, because her first
    // is overdue. Dropping those not yet due is left to mesesEmAtraso, which names four months.
    // Callers therefore need both steps, and the list must arrive in the order whose first title
    // decides.
    const Linhas ana = titulosDoAluno(titulos, "00010", hoje);
    ASSERT_EQ(ana.size(), 5);
    const TParcelas p = mesesEmAtraso(ana, hoje);
    // The remark after each month comes from the kind of title: "F" gives "Matr. Parc.", "P" gives
    // "Mens.", and both "M" and "E" give "Matric.".
    EXPECT_EQ(p.texto, "Janeiro (Matr. Parc.),Fevereiro (Matric.),Março (Matric.),Abril (Mens.)");
    EXPECT_EQ(p.quantidade, 4);
    // The first title in list order is not yet due: no letter, though a later one is overdue.
    EXPECT_TRUE(titulosDoAluno(titulos, "00020", hoje).isEmpty());
    EXPECT_TRUE(titulosDoAluno(titulos, "00030", hoje).isEmpty());
}

TEST(CartaDeMeses, LevelTextsOfBothOutputs)
{
    // The flag chooses the output, and the two do not know the same series: N1 has a level with
    // true and is "indefinido" with false. With false the Ensino Fundamental reaches 8S, but 9S is
    // already "indefinido".
    EXPECT_EQ(nivelDaCarta("N1", true), " da Educação Infantil ");
    EXPECT_EQ(nivelDaCarta("N1", false), " indefinido ");
    EXPECT_EQ(nivelDaCarta("8S", false), " do Ensino Fundamental ");
    EXPECT_EQ(nivelDaCarta("9S", false), " indefinido ");
    EXPECT_EQ(nivelDaCarta("2C", true), " do Ensino Médio ");
}

TEST(CartaDeMeses, DotMatrixLettersMatchTheGoldenTwoToAPage)
{
    const QDate hoje(2011, 6, 15);
    Linhas matriculas;
    Linhas titulos;
    for (const char* rgm : {"00010", "00020", "00030"}) {
        matriculas << Linha{{"HISNUMMAT", rgm}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"ALUNOMALU", "ANA"},
                            {"CLADESSER", "1a SERIE"}};
        titulos << tituloDe(rgm, "P", QDate(2011, 1, 10)) << tituloDe(rgm, "P", QDate(2011, 2, 10));
    }
    // Three dates with separate uses: the one printed at the head of the letter, the one by which
    // the parents are asked to come, and the day that decides which titles are overdue.
    DadosDaCartaDeMeses dados{"01 - COLEGIO MODELO", "COLEGIO MODELO", "2011", QDate(2011, 3, 5),
                              QDate(2011, 3, 10), hoje};
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeCartasDeMeses(t, matriculas, titulos, dados);
    ASSERT_EQ(t.paginas(), 2);
    const QStringList carta{
        QString(),
        "            01 - COLEGIO MODELO",
        QString(),
        "                                              Sao Paulo, 05 de Marco de 2011",
        QString(),
        " Senhores Pais,",
        QString(),
        "      Na economia atual percebemos que a instituicao educacional e, geralmente,",
        " o primeiro alvo da inadimplencia.",
        "      Contudo, vale lembrar que e atraves das mensalidades que podemos dar",
        " sequencia nos projetos previstos para o bom andamento da instituicao e assim",
        " continuar atendendo nossos alunos com a mesma qualidade.",
        "      Em nossos registros nao consta(m) o(s) pagamento(s)da(s) mensalidade(s)",
        " de seu(sua) filho(a) ANA - RGM: 00010",
        " , devidamente matriculado(a) na 1a SERIE, turma A do Ensino Fundamental de",
        " 2011, referente ao (s) mes(meses) abaixo:",
        QString(),
        " - Janeiro (Mens.),Fevereiro (Mens.)",
        QString(),
        "      Pedimos aos senhores que comparecam na secretaria da Escola ate o dia",
        " 10/03/2011. Apos essa data o colegio tomara as providencias cabiveis.",
        QString(),
        "      Caso o pagamento ja tenha sido efetuado, pedimos a gentileza de nos",
        " enviar o comprovante para regularizarmos nossos arquivos contabeis.",
        "      Contamos desde ja com sua colaboracao.",
        QString(),
        QString(),
        "                                                                Atenciosamente,",
        "                                                                     A Direcao."};
    const QStringList pagina1 = t.linhasDaPagina(1);
    EXPECT_EQ(pagina1.mid(0, 29), carta);
    EXPECT_EQ(pagina1.at(30), " " + QString(78, '='));
    EXPECT_EQ(pagina1.at(32), carta.at(1));  // the second letter starts on line 33
    // The second letter starts 31 lines below the first, so the line with the student's name,
    // index 13 in the letter, is found at 13 + 31 = 44. The third letter opens page 2 and has it
    // at 13 again.
    EXPECT_EQ(pagina1.at(44), " de seu(sua) filho(a) ANA - RGM: 00020");
    EXPECT_EQ(t.linhasDaPagina(2).mid(0, 29).at(13), " de seu(sua) filho(a) ANA - RGM: 00030");
}

// A student owing 23 months gets a letter naming all of them: the list flows
// over the lines it needs, the rest of the letter moves down, and a second
// letter that would then pass the page starts the next one (the list used to
// be cut at 122 characters on the dot-matrix letter, and at 77 on model 2).
TEST(CartaDeMeses, EveryMonthOwedIsListedAndTheLetterGrows)
{
    const QDate hoje(2012, 12, 15);
    Linhas titulos;
    Linhas matriculas;
    for (const char* rgm : {"00010", "00020"}) {
        matriculas << Linha{{"HISNUMMAT", rgm}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}, {"ALUNOMALU", "ANA"},
                            {"CLADESSER", "1a SERIE"}};
        // The 23 due dates run from 10 January 2011 to 10 November 2012, all before the day of the
        // letter, so none is left out as not yet due.
        for (int i = 0; i < 23; ++i)
            titulos << tituloDe(rgm, "F", QDate(2011, 1, 10).addMonths(i));
    }
    const TParcelas meses = mesesEmAtraso(titulosDoAluno(titulos, "00010", hoje), hoje);
    ASSERT_EQ(meses.quantidade, 23);
    // Together with the check on the other list below, this keeps the test meaningful: with a
    // shorter text the letters would have no reason to grow.
    ASSERT_GT(meses.texto.size(), 122);
    DadosDoModelo modelo;
    modelo.carta = {"01 - X", "X", "2011", hoje, hoje, hoje};
    modelo.inicio = modelo.fim = hoje;
    const QString mesesDoModelo2 = mesesDoModelo(titulosDoAluno(titulos, "00010", hoje), hoje);
    ASSERT_GT(mesesDoModelo2.size(), 77);
    struct Caso {
        const char* carta;
        std::function<void(matricial::Trabalho&)> imprime;
        QString lista;       // the months as the letter names them
        int largura;         // of the lines the list flows over
        QString depois;      // the line after the list
        int linhaDoDepois;   // where it prints when the list takes two lines
        int paginas;
    };
    const QList<Caso> casos{
        {"meses", [&](matricial::Trabalho& t) { imprimeCartasDeMeses(t, matriculas, titulos, modelo.carta); },
         QStringLiteral("- ") + meses.texto, 79,
         QStringLiteral("      Pedimos aos senhores que comparecam na secretaria da Escola ate o dia"), 20, 2},
        {"dois modelos", [&](matricial::Trabalho& t) { imprimeCartasModelo2(t, matriculas, titulos, modelo); },
         QStringLiteral("referente ao(s) mes(es) de  ") + mesesDoModelo2 + QLatin1Char('.'), 76,
         QStringLiteral("    Pedimos aos senhores que comparecam a secretaria da escola  unidade II,"), 16, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carta);
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        c.imprime(t);
        EXPECT_EQ(largos::faltas(t, {c.lista}), QStringList());
        // Wraps the text with the same function and width as the letter, so the expected place of
        // the next line follows from the real number of lines.
        const int linhasDaLista = int(matricial::linhasDoTexto(c.lista, c.largura).size());
        ASSERT_GT(linhasDaLista, 2);
        EXPECT_EQ(t.linha(1, c.linhaDoDepois + linhasDaLista - 2), c.depois);
        // Both letters print whole, on a page of their own when two no longer fit one.
        EXPECT_EQ(t.paginas(), c.paginas);
        int cartas = 0;
        // The sentence after the list appears once in each letter, so counting it over the pages
        // counts the letters printed.
        for (int p = 1; p <= t.paginas(); ++p)
            cartas += int(t.linhasDaPagina(p).count(c.depois));
        EXPECT_EQ(cartas, 2);
    }
}

}  // namespace

namespace {

// The row belongs to unit "01" and RGM 00010; tests with a second student overwrite CARNUMMAT. The
// event is a number here, while the catalogue is looked up by unit and two-digit code through
// chaveDoEvento.
Linha debito(const char* tipo, const QDate& vencimento, double valor, int evento = 0)
{
    return Linha{{"CARNUMUNI", "01"},  {"CARNUMMAT", "00010"}, {"CARTIPPAG", tipo},
                 {"CARDATVEN", vencimento}, {"CARVALCAR", valor}, {"CARCODEVE", evento}};
}

TEST(CartaDeDebitos, DebtsListTwoToALineWithCorrectedValuesAndTotal)
{
    const QDate hoje(2011, 6, 15);
    const QHash<QString, QString> eventos{{chaveDoEvento("01", "03"), "PASSEIO AO ZOOLOGICO DE SAO PAULO"}};
    Linhas titulos{debito("P", QDate(2011, 3, 10), 100), debito("E", QDate(2011, 4, 10), 50, 3),
                   debito("M", QDate(2011, 5, 10), 200), debito("P", QDate(2011, 6, 15), 100),
                   debito("P", QDate(2011, 6, 20), 100), debito("P", QDate(2011, 6, 1), 100)};
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // The result is the line that holds the total. Three debts are listed: 100,00 with 97 days
    // gives 111,70, 50,00 with 66 days gives 54,30 and 200,00 with 36 days gives 211,20, together
    // 377,20. The title due on the day itself and the later one are left out, and so is the one
    // due on 1 June, which stands after them in the list. The event's name is cut to 25 characters
    // to keep the second column within the page.
    EXPECT_EQ(imprimeDebitos(t, 10, titulos, eventos, hoje, hoje), 12);
    EXPECT_EQ(t.linha(1, 10), " Mar 2011Mensalidade->111,70           Abr 2011PASSEIO AO ZOOLOGICO DE S->54,30");
    EXPECT_EQ(t.linha(1, 11), " Mai 2011Matricula->211,20");
    EXPECT_EQ(t.linha(1, 12), "    Total:377,20");  // odd count: next line, column 5

    // Without the enrolment title two debts remain, 111,70 + 54,30 = 166,00. They fill one line,
    // so the total has the free right-hand column of the next line.
    titulos.removeAt(2);
    matricial::Trabalho par(matricial::formato66x80());
    par.abre();
    EXPECT_EQ(imprimeDebitos(par, 10, titulos, eventos, hoje, hoje), 11);
    EXPECT_EQ(par.linha(1, 11), "                                            Total:166,00");  // even: column 45
}

TEST(CartaDeDebitos, SiblingsFollowEachOtherAndAnEarlierEmissionDropsLaterTitles)
{
    const QDate hoje(2011, 6, 15);
    const Linhas matriculas{
        {{"ALUNUMCOD", "00001"}, {"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"ALUNOMALU", "ANA"}},
        {{"ALUNUMCOD", "00001"}, {"HISNUMMAT", "00020"}, {"HISNUMSER", "2S"}, {"ALUNOMALU", "BIA"}}};
    Linhas titulos{debito("P", QDate(2011, 3, 10), 100), debito("P", QDate(2011, 5, 10), 100)};
    Linha outro = debito("P", QDate(2011, 3, 10), 100);
    outro["CARNUMMAT"] = "00020";
    titulos << outro;
    // The emission, 1 April, comes before the current day, 15 June. The title of 10 May is overdue
    // by then but was not yet due on the emission day, so the letter must not ask for it.
    DadosDaCartaDeMeses dados{"01 - COLEGIO MODELO", "COLEGIO MODELO", "2011", QDate(2011, 4, 1), {}, hoje};
    for (int modelo : {1, 2}) {
        SCOPED_TRACE(modelo);
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        imprimeCartasDeDebitos(t, matriculas, titulos, {}, dados, modelo);
        const QString texto = t.linhasDaPagina(1).join('\n');
        EXPECT_LT(texto.indexOf("RGM: 00010"), texto.indexOf("RGM: 00020"));
        EXPECT_TRUE(texto.contains("Mar 2011Mensalidade->"));
        EXPECT_FALSE(texto.contains("Mai 2011"));  // due after the emission date
        EXPECT_TRUE(texto.contains("C O M U N I C A D O"));
    }
}

// Two siblings with many overdue fees: the second letter would run past
// line 66 below the first, so it starts the next page (model 2 with 8 titles
// each, model 1 with 12, whose first total stays above line 26).
TEST(CartaDeDebitos, ASecondLetterThatWouldNotFitStartsTheNextPage)
{
    const QDate hoje(2011, 12, 15);
    const Linhas matriculas{
        {{"ALUNUMCOD", "00001"}, {"HISNUMMAT", "00010"}, {"HISNUMSER", "1S"}, {"ALUNOMALU", "ANA"}},
        {{"ALUNUMCOD", "00001"}, {"HISNUMMAT", "00020"}, {"HISNUMSER", "2S"}, {"ALUNOMALU", "BIA"}}};
    const DadosDaCartaDeMeses dados{"01 - COLEGIO MODELO", "COLEGIO MODELO", "2011", hoje, {}, hoje};
    struct Caso {
        int modelo, titulos;
        int ultimaLinha;       // "A Direção." of each letter, first letter of a page
        QString primeiraLinha; // of the second page
        QString direcao;
    };
    const QList<Caso> casos{
        {2, 8, 33, QString(14, ' ') + "COLEGIO MODELO C O M U N I C A D O",
         QString(35, ' ') + "Atenciosamente," + QString(19, ' ') + "A Direcao."},
        {1, 12, 33, QString(34, ' ') + "COLEGIO MODELO", QString(69, ' ') + "A Direcao."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        Linhas titulos;
        for (const char* rgm : {"00010", "00020"})
            for (int mes = 1; mes <= c.titulos; ++mes) {
                Linha l = debito("P", QDate(2011, mes, 10), 100);
                l["CARNUMMAT"] = rgm;
                titulos << l;
            }
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        imprimeCartasDeDebitos(t, matriculas, titulos, {}, dados, c.modelo);
        EXPECT_TRUE(t.transbordos().isEmpty()) << t.descricaoDosTransbordos().join('\n').toStdString();
        ASSERT_EQ(t.paginas(), 2);
        const int primeira = c.modelo == 1 ? 3 : 2;
        EXPECT_EQ(t.linha(1, c.ultimaLinha), c.direcao);
        EXPECT_TRUE(t.linhasDaPagina(1).mid(c.ultimaLinha).join(QString()).isEmpty());  // no rule, no second letter
        EXPECT_EQ(t.linha(2, primeira), c.primeiraLinha);
        EXPECT_TRUE(t.linhasDaPagina(2).join('\n').contains("RGM: 00020"));
        EXPECT_EQ(t.linha(2, c.ultimaLinha), c.direcao);
    }
}

}  // namespace

namespace {

TEST(CartaEmDoisModelos, MonthsRepeatAndTheSecondLetterStartsFiveLinesLower)
{
    const QDate hoje(2011, 6, 15);
    Linhas titulos;
    Linhas matriculas;
    for (const char* rgm : {"00010", "00020", "00030"}) {
        matriculas << Linha{{"HISNUMMAT", rgm}, {"HISNUMSER", "3C"}, {"HISTIPTUR", "A"}, {"ALUNOMALU", "ANA"},
                            {"CLADESSER", "3a SERIE"}};
        titulos << tituloDe(rgm, "P", QDate(2011, 2, 10)) << tituloDe(rgm, "P", QDate(2011, 2, 20))
                << tituloDe(rgm, "P", QDate(2011, 7, 10));
    }
    // Two titles of February give the month twice, where the letter by school year names a month
    // once. The title of July is not yet due and adds nothing.
    EXPECT_EQ(mesesDoModelo(titulosDoAluno(titulos, "00010", hoje), hoje), "Fevereiro, Fevereiro");
    DadosDoModelo d;
    d.carta = {"01 - COLEGIO MODELO", "COLEGIO MODELO", "2011", QDate(2011, 6, 1), {}, hoje};
    d.inicio = QDate(2011, 9, 10);
    d.fim = QDate(2011, 9, 11);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeCartasModelo2(t, matriculas, titulos, d);
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_EQ(t.linha(1, 2), "                 COLEGIO MODELO");
    // The row's CLADESSER is "3a SERIE", but a 3C student is printed as "3o Serie"; the 9S student
    // in the widest-text test below gets the description from the row.
    EXPECT_EQ(t.linha(1, 12), "    devidamente matriculado(a) na 3o Serie , turma A do Ensino Medio 2011,");
    // The months and the full stop flow as one sentence.
    EXPECT_EQ(t.linha(1, 13), "    referente ao(s) mes(es) de  Fevereiro, Fevereiro.");
    EXPECT_EQ(t.linha(1, 14), "");
    EXPECT_TRUE(t.linha(1, 17).endsWith("entre os dias 10 e 11/09/2011 das 7 as 11"));
    // The contact sentence with the school's phone flows over two lines.
    EXPECT_TRUE(t.transbordos().isEmpty()) << t.descricaoDosTransbordos().join('\n').toStdString();
    EXPECT_EQ(t.linha(1, 18), "    horas, ou entrem em contato com a secretaria atraves do telefone");
    EXPECT_EQ(t.linha(1, 19), "    (11) 0000-0000 no periodo da manha.");
    EXPECT_EQ(t.linha(1, 28), QString(65, ' ') + "A Direcao.");
    EXPECT_EQ(t.linha(1, 31), " " + QString(78, '='));
    EXPECT_EQ(t.linha(1, 33), t.linha(1, 2));
}

}  // namespace

namespace {

// The student and the year are fixed; a title without a payment gets a NULL of date type, as in
// rowDe.
Linha tituloDaSerie(const char* tipo, const char* parcela, const QDate& vencimento, double valor,
                    const QVariant& pagamento = {})
{
    return Linha{{"CARANOLET", "2011"}, {"CARNUMMAT", "00010"}, {"CARTIPPAG", tipo}, {"CARNUMPAR", parcela},
                 {"CARDATVEN", vencimento}, {"CARVALCAR", valor},
                 {"CARDATPAG", pagamento.isValid() ? pagamento : QVariant(QMetaType(QMetaType::QDate))}};
}

TEST(CartaPorSerie, TablesOfFeesMaterialAndReservations)
{
    const Linha aluno{{"ALUNUMMAT", "00010"}, {"ALUNOMALU", "ANA"}, {"ALUMAERES", "M"}, {"RESNOMMAE", "MARIA"},
                      {"RESNUMTEL", "1111"}, {"HISNUMSER", "2S"}, {"HISTIPTUR", "B"}, {"HISTIPMAT", "N"},
                      {"CLADESSER", "2a SERIE"}, {"CLADESSER2", "3o ANO"}, {"ALUNUM9S", "S"}};
    const QDate fim(2011, 12, 31);
    // The payments of parcels 06 and 07 lie on either side of 1950: a date of 1949 counts as
    // unpaid, so 06 is listed, and 1 January 1950 as paid, so the place of 07 stays empty.
    const Linhas titulos{tituloDaSerie("P", "05", QDate(2011, 5, 10), 350),
                         tituloDaSerie("P", "06", QDate(2011, 6, 10), 350, QDate(1949, 1, 1)),
                         tituloDaSerie("P", "07", QDate(2011, 7, 10), 350, QDate(1950, 1, 1)),
                         tituloDaSerie("M", "91", QDate(2011, 2, 10), 80),
                         tituloDaSerie("M", "92", QDate(2011, 10, 10), 80),
                         tituloDaSerie("R", "72", QDate(2011, 1, 10), 120.5)};
    const auto c = cartaPorSerie(aluno, titulos, "2011", fim);
    ASSERT_TRUE(c);
    // ALUMAERES "M" addresses the letter to the mother, and ALUNUM9S "S" takes the series name
    // from CLADESSER2, "3o ANO", instead of "2a SERIE".
    EXPECT_EQ(c->destinatario, "Sra. MARIA");
    EXPECT_EQ(c->serie, "3o ANO");
    EXPECT_EQ(c->nivel, "ENSINO FUNDAMENTAL");
    EXPECT_EQ(c->mensalidades[0], "");
    EXPECT_EQ(c->mensalidades[5], "05       R$ 350,00       10/05/2011");
    EXPECT_EQ(c->mensalidades[6], "06       R$ 350,00       10/06/2011");
    EXPECT_EQ(c->mensalidades[7], "");  // paid
    EXPECT_EQ(c->material[1], "R$ 80,00          10/02/2011");
    // Joining all the places and finding just the February line shows that the others are empty,
    // so the title of October is not printed under another month.
    EXPECT_EQ(c->material.join(""), c->material[1]);  // October has no line
    EXPECT_EQ(c->reserva[1], "R$ 120,50          10/01/2011");

    const Linhas soReservas{tituloDaSerie("R", "71", QDate(2011, 1, 10), 100)};
    // Reservations alone make no letter, while an event alone does, though its table of fees stays
    // empty. A transferred enrolment gets none, whatever is owed.
    EXPECT_FALSE(cartaPorSerie(aluno, soReservas, "2011", fim));
    const Linhas soEvento{tituloDaSerie("E", "03", QDate(2011, 3, 10), 50)};
    const auto evento = cartaPorSerie(aluno, soEvento, "2011", fim);
    ASSERT_TRUE(evento);
    EXPECT_TRUE(evento->mensalidades.join("").isEmpty());
    Linha transferido = aluno;
    transferido["HISTIPMAT"] = "T";
    EXPECT_FALSE(cartaPorSerie(transferido, titulos, "2011", fim));

    const relatorio::Documento d = relatorioCartasPorSerie({*c, *evento}, QDate(2011, 6, 15))->monta();
    EXPECT_EQ(d.paginas.size(), 2);  // one letter a page
}

}  // namespace

namespace {

// Every dot-matrix letter at the widest texts a school types (a student of
// 50, a class of 12, a school of 60) prints each text whole within the page.
TEST(CartasMatriciais, NaLarguraMaximaDosDadosImprimemTudo)
{
    const QDate hoje(2011, 6, 15);
    // The lengths are the widest the texts can have, so a letter that holds these holds shorter
    // ones too.
    const QString nome = largos::texto(50, QStringLiteral("ALUNA "));
    const QString classe = largos::texto(12, QStringLiteral("SÉRIE "));
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const Linhas matriculas{{{"ALUNUMCOD", "00001"}, {"HISNUMMAT", "00010"}, {"HISNUMSER", "9S"}, {"HISTIPTUR", "B"},
                             {"ALUNOMALU", nome}, {"CLADESSER", classe}}};
    Linhas titulos;
    // Two events of long names first (one in each column of the debts),
    // then fees of thousands.
    const QString evento = largos::texto(40, QStringLiteral("PASSEIO "));
    const QHash<QString, QString> eventos{{chaveDoEvento("01", "03"), evento}};
    // Dated 5 and 6 January, before the first fee, so the two long event names share the first
    // line of debts, one in each column.
    titulos << debito("E", QDate(2011, 1, 5), 1234.5, 3) << debito("E", QDate(2011, 1, 6), 1234.5, 3);
    for (int mes = 1; mes <= 5; ++mes)
        titulos << debito("P", QDate(2011, mes, 10), 1234.5);
    const DadosDaCartaDeMeses carta{"01 - " + escola, escola, "2011", hoje, hoje, hoje};
    DadosDoModelo modelo;
    modelo.carta = carta;
    modelo.inicio = hoje;
    modelo.fim = hoje;
    struct Caso {
        const char* carta;
        std::function<void(matricial::Trabalho&)> imprime;
        QStringList textos;
    };
    // Each case lists the sentences that must be found whole in the print. Two texts have a limit
    // of their own: the debts letters show 25 characters of the event, and model 1 shows 50 of the
    // school's 60, so only those parts are expected.
    const QList<Caso> casos{
        {"meses", [&](matricial::Trabalho& t) { imprimeCartasDeMeses(t, matriculas, titulos, carta); },
         {"de seu(sua) filho(a) " + nome + " - RGM: 00010", "na " + classe + ", turma B"}},
        {"débitos 1", [&](matricial::Trabalho& t) { imprimeCartasDeDebitos(t, matriculas, titulos, eventos, carta, 1); },
         {"Jan 2011" + evento.left(25) + "->", escola.left(50), "de seu(sua) filho(a) " + nome + " - RGM: 00010", "na " + classe + ", turma B"}},
        {"débitos 2", [&](matricial::Trabalho& t) { imprimeCartasDeDebitos(t, matriculas, titulos, eventos, carta, 2); },
         {"Jan 2011" + evento.left(25) + "->", "seu(a) filho(a) " + nome + " - RGM: 00010 na " + classe + " B de 2011:"}},
        {"dois modelos", [&](matricial::Trabalho& t) { imprimeCartasModelo2(t, matriculas, titulos, modelo); },
         {"filho(a) " + nome, "na " + classe + ", turma B do Ensino Fundamental 2011,"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carta);
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        c.imprime(t);
        EXPECT_EQ(largos::faltas(t, c.textos), QStringList());
    }
}

}  // namespace
