/*
 * Checks the list of received payments from search to paper and to file. Tests on the fixture seed
 * a database, narrow a March 2012 filter, run buscaPagamentos and hand the rows it returns to
 * imprimePagamentos or exportaPagamentos. The later tests build their rows by hand and go straight
 * to printing, so page breaks and rounding are tried without a database. Printed output is read
 * back from the Trabalho as a list of lines counted from zero, so p[1] is the second line on
 * paper. The expected strings fix columns as well as words.
 */
#include "app/Sessao.h"
#include "billing/ExportacaoDePagamentos.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/ListaDePagamentos.h"
#include "support/BancoDeTeste.h"

#include <QDate>
#include <QSqlField>

using financeiro::FiltroDePagamentos;
using financeiro::LayoutDePagamentos;

// Two students of 1S; fees of 2012 paid in March (one at 0, one different
// from its value), an event, a material parcel, a refinanced instalment.
class ListaDePagamentos : public BancoDeTeste {
protected:
    // The base SetUp has to run first, because every insert below needs the database it provides.
    // Resetting the session drops what an earlier test may have left in it.
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        // The class fee is 400, the same as the P titles. It is the amount the parcel layout
        // prints for 00011/P03, which was paid with 0.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND) VALUES ('01', '1S', 1, 400)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL) "
                               "VALUES ('01', '00001', 'JOSE PAI', 'MARIA MAE', '3333-4444')"));
        // Both students point to the same responsible person, 00001, so the printed rows differ in
        // RGM and student name but share JOSE PAI.
        for (const char* rgm : {"00010", "00011"}) {
            executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                                   "VALUES ('01', ?, '00001', ?, 'P')"),
                    {QString::fromLatin1(rgm), QStringLiteral("ALUNO ") + QString::fromLatin1(rgm)});
            executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                                   "VALUES ('01', '2012', ?, '1S', 'A')"),
                    {QString::fromLatin1(rgm)});
        }
        titulo("00010", "P", "03", 400, 400, QDate(2012, 3, 10));
        // The discount is a percentage: 5 % off 400 leaves the 380 paid.
        titulo("00010", "P", "04", 400, 380, QDate(2012, 3, 20), 5);
        titulo("00011", "P", "03", 400, 0, QDate(2012, 3, 12));
        titulo("00011", "E", "05", 55, 55, QDate(2012, 3, 12));
        titulo("00011", "M", "91", 100, 100, QDate(2012, 3, 12));
        // Type D is left out by model 1 and by model 2, so this row must not turn up in any
        // expected list.
        titulo("00011", "D", "01", 90, 90, QDate(2012, 3, 12));
        // Paid in February, so the March filter misses it; it appears once the window opens in
        // December 2011.
        titulo("00011", "P", "02", 400, 400, QDate(2012, 2, 12));
    }
    // The due date is worked out from the parcel number: day 10 of month parcela % 12 + 1, in
    // 2012. Parcel 03 falls due on 10/04, and parcel 91 gives 91 % 12 = 7, so 10/08. The remainder
    // keeps the month between 1 and 12 for every parcel number, so the date is valid.
    void titulo(const char* rgm, const char* tipo, const char* parcela, double valor, double pago, const QDate& data,
                double desconto = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALPAG, CARDATPAG, CARPERDES, CARTIPBAI) "
                               "VALUES ('01', '2012', ?, ?, ?, ?, ?, ?, ?, ?, 'M')"),
                {QString::fromLatin1(rgm), QString::fromLatin1(tipo), QString::fromLatin1(parcela),
                 QDate(2012, QString::fromLatin1(parcela).toInt() % 12 + 1, 10), valor, pago, data, desconto});
    }
    // The base filter covers the whole of March, first and last day given. Tests copy it and
    // change one field at a time; porParcela keeps its default, which orders by parcel.
    FiltroDePagamentos marco(int modelo = 1)
    {
        FiltroDePagamentos f;
        f.modelo = modelo;
        f.unidade = QStringLiteral("01");
        f.anoLetivo = QStringLiteral("2012");
        f.inicio = QDate(2012, 3, 1);
        f.fim = QDate(2012, 3, 31);
        return f;
    }
    // Reduces each row to RGM/type+parcel, such as 00010/P03, and keeps the order of the rows. One
    // comparison thus checks both which titles were selected and how they were sorted.
    static QStringList chaves(const QList<QSqlRecord>& linhas)
    {
        QStringList r;
        for (const auto& l : linhas)
            r << l.value(QStringLiteral("CARNUMMAT")).toString() + QLatin1Char('/')
                     + l.value(QStringLiteral("CARTIPPAG")).toString() + l.value(QStringLiteral("CARNUMPAR")).toString();
        return r;
    }
};

TEST_F(ListaDePagamentos, SelectionByModelTypeAndPeriod)
{
    // Model 1 without type flags returns the P titles only. Sorted by parcel, both 03 rows come
    // before 00010/P04.
    EXPECT_EQ(chaves(*financeiro::buscaPagamentos(marco())), (QStringList{"00010/P03", "00011/P03", "00010/P04"}));
    FiltroDePagamentos porAluno = marco();
    // Sorted by student instead, 00010 shows both of its parcels before 00011 begins; the
    // selection is unchanged.
    porAluno.porParcela = false;
    EXPECT_EQ(chaves(*financeiro::buscaPagamentos(porAluno)), (QStringList{"00010/P03", "00010/P04", "00011/P03"}));
    FiltroDePagamentos eventos = marco();
    eventos.eventos = true;
    EXPECT_EQ(chaves(*financeiro::buscaPagamentos(eventos)), QStringList{"00011/E05"});
    eventos.material = true;  // two types at once: nothing
    EXPECT_TRUE(financeiro::buscaPagamentos(eventos)->isEmpty());
    // Model 2: every type but "D".
    EXPECT_EQ(chaves(*financeiro::buscaPagamentos(marco(2))),
              (QStringList{"00010/P03", "00011/P03", "00010/P04", "00011/E05", "00011/M91"}));

    // A period over two calendar years lists the window's school year.
    FiltroDePagamentos doisAnos = marco();
    // The window now runs from 15/12/2011 to 31/03/2012, so P02, paid on 12/02, joins the list and
    // leads it as the lowest parcel.
    doisAnos.inicio = QDate(2011, 12, 15);
    EXPECT_EQ(chaves(*financeiro::buscaPagamentos(doisAnos)),
              (QStringList{"00011/P02", "00010/P03", "00011/P03", "00010/P04"}));
    // No title of 2011 is seeded, so the count stays at the four P fees.
    doisAnos.anoAnterior = true;
    EXPECT_EQ(financeiro::buscaPagamentos(doisAnos)->size(), 4);  // every paid fee of the year
}

TEST_F(ListaDePagamentos, ParcelLayoutGroupsWithTotalsAndZeroPaidShowsTheClassFee)
{
    const auto linhas = *financeiro::buscaPagamentos(marco());
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    // The series is filled in and the class left empty; the issue time is fixed so that the
    // heading can be compared literally.
    financeiro::CabecalhoDePagamentos c{QStringLiteral("ESCOLA"), QDate(2012, 3, 1), QDate(2012, 3, 31), QStringLiteral("1S"),
                                        QString(), QDateTime(QDate(2012, 4, 2), QTime(8, 0)), 1};
    financeiro::imprimePagamentos(t, linhas, LayoutDePagamentos::PorParcela, c, false);
    const QStringList p = t.linhasDaPagina(1);
    EXPECT_EQ(p[1], QStringLiteral(" ESCOLA                                                              PAG.: 1"));
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE PAGAMENTOS                      DATA DE EMISSAO: 02/04/2012 08:00"));
    EXPECT_EQ(p[4], QStringLiteral(" PAGTO INICIAL: 01/03/2012       PAGTO FINAL: 31/03/2012"));
    EXPECT_EQ(p[5], QStringLiteral(" SERIE: 1a. Serie  -  ENSINO FUNDAMENTAL"));
    EXPECT_EQ(p[7], QStringLiteral(" RGM   NOME RESP         NOME ALUNO           DATA VECTO  DATA PAGTO   VALOR"));
    EXPECT_EQ(p[10], QStringLiteral(" Parcela: 03"));
    // The start and the end of the row are checked separately, which leaves the filling between
    // them free.
    EXPECT_TRUE(p[12].startsWith(QStringLiteral(" 00010 JOSE PAI          ALUNO 00010")));
    EXPECT_TRUE(p[12].endsWith(QStringLiteral("10/04/2012  10/03/2012   400,00"))) << p[12].toStdString();
    EXPECT_TRUE(p[13].endsWith(QStringLiteral("400,00")));  // paid 0: the class fee
    // The total adds what is printed, not what was paid: 400 for 00010 plus the class fee of 400
    // shown for 00011.
    EXPECT_EQ(p[15], QStringLiteral(" Total: R$ 800,00"));
    EXPECT_EQ(p[17], QStringLiteral(" Parcela: 04"));
    EXPECT_EQ(p[21], QStringLiteral(" Total: R$ 380,00"));
    // The grand total sums the printed group totals, 800 + 380 = 1.180.
    EXPECT_EQ(p[25], QStringLiteral("                                                 Total Geral: 1.180,00"));
}

TEST_F(ListaDePagamentos, DifferencesLayoutListsOnlyWhatWasPaidOtherwise)
{
    // These are the same three rows as in the parcel layout. Leaving out 00010/P03, paid 400
    // against 400, is done while printing and not by the search.
    const auto linhas = *financeiro::buscaPagamentos(marco());
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::CabecalhoDePagamentos c{QStringLiteral("ESCOLA"), QDate(2012, 3, 1), QDate(2012, 3, 31), {}, {},
                                        QDateTime(QDate(2012, 4, 2), QTime(8, 0)), 1};
    financeiro::imprimePagamentos(t, linhas, LayoutDePagamentos::Diferencas, c, false);
    const QStringList p = t.linhasDaPagina(1);
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE DIFERENCAS MENSAIS"));
    EXPECT_EQ(p[4], QStringLiteral(" VALOR PAGO DIFERENTE DO VALOR DO TITULO    DATA DE EMISSAO: 02/04/2012 08:00"));
    // 00011/P03 was paid 0 against 400; 00010/P04 380 against 400 with 5%.
    EXPECT_EQ(p[10], QStringLiteral(" 00011 JOSE PAI             10/04/2012 12/03/2012 400,00    0,00      3333-4444"));
    EXPECT_EQ(p[11], QStringLiteral(" 00010 JOSE PAI             10/05/2012 20/03/2012 400,00 5% 380,00    3333-4444"));
    // Titles add up to 400 + 400 = 800 and payments to 0 + 380 = 380. Here a payment of 0 counts
    // as 0 and is not replaced by the class fee.
    EXPECT_EQ(p[14], QStringLiteral("                                                  800,00    380,00"));
}

TEST_F(ListaDePagamentos, ExportWritesTheSpreadsheetFileExactly)
{
    const auto linhas = *financeiro::buscaPagamentos(marco());
    ASSERT_TRUE(billing::exportaPagamentos(linhas, 1, pasta.caminho()));
    // Compared byte by byte: the uneven spacing and capitals of the heading, the blank before its
    // line end and the CRLF are all part of the format. Rows have no blanks around the semicolons,
    // amounts carry no decimals when whole, and the zero payment is written as 0.
    const QByteArray esperado =
        "RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ; tipo de baixa ;data de vecto ; "
        "data de pagto ; valor do bruto ; valor do carne ; valor pago ; desconto ; parcela \r\n"
        "00010;JOSE PAI;MARIA MAE;ALUNO 00010;P;M;10/04/2012;10/03/2012;400;400;400;0;03\r\n"
        "00011;JOSE PAI;MARIA MAE;ALUNO 00011;P;M;10/04/2012;12/03/2012;400;400;0;0;03\r\n"
        "00010;JOSE PAI;MARIA MAE;ALUNO 00010;P;M;10/05/2012;20/03/2012;400;400;380;5;04\r\n";
    EXPECT_EQ(pasta.le(QStringLiteral("relcarpag.txt")), esperado);
    // An empty list still produces a file with its heading. The second argument picks the name: 1
    // writes relcarpag.txt and 2 writes relcarpag2.txt.
    ASSERT_TRUE(billing::exportaPagamentos({}, 2, pasta.caminho()));
    EXPECT_TRUE(pasta.le(QStringLiteral("relcarpag2.txt")).startsWith("RGM ; NOME DO pai"));
}

namespace {

// A paid fee as the search returns it, for layouts printed without a database.
QSqlRecord pagamento(int rgm, const char* parcela, double valor)
{
    // The paid amount and the class fee receive the same value. The title value (CARVALCAR) and
    // the discount (CARPERDES) are not set here; tests of the differences layout append what they
    // need. RGM 10 becomes 00010, but the names use the bare number, as in PAI 10.
    QSqlRecord r;
    const QList<std::pair<const char*, QVariant>> campos{
        {"CARNUMMAT", QStringLiteral("%1").arg(rgm, 5, 10, QLatin1Char('0'))},
        {"CARNUMPAR", QString::fromLatin1(parcela)},
        {"CARTIPPAG", QStringLiteral("P")},
        {"CARDATVEN", QDate(2012, 3, 10)},
        {"CARDATPAG", QDate(2012, 3, 12)},
        {"CARVALPAG", valor},
        {"CLAVALIND", valor},
        {"ALUNOMALU", QStringLiteral("ALUNO %1").arg(rgm)},
        {"ALUMAERES", QStringLiteral("P")},
        {"RESNOMPAI", QStringLiteral("PAI %1").arg(rgm)}};
    for (const auto& [nome, valorDoCampo] : campos) {
        // The field takes its type from the variant, so dates and doubles reach the layout with
        // their own types rather than as text.
        QSqlField f(QString::fromLatin1(nome), valorDoCampo.metaType());
        f.setValue(valorDoCampo);
        r.append(f);
    }
    return r;
}

}  // namespace

// 45 rows of parcel 01 fill page 1 to line 56: the parcel's total, the
// heading of parcel 02 and its rows go to page 2 instead of past line 66.
TEST(ListaDePagamentosPorParcela, TotalEGrupoQueNaoCabemVaoParaAPaginaSeguinte)
{
    QList<QSqlRecord> linhas;
    for (int i = 0; i < 45; ++i)
        linhas << pagamento(1000 + i, "01", 1000);
    for (int i = 0; i < 10; ++i)
        linhas << pagamento(2000 + i, "02", 1000);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    const financeiro::CabecalhoDePagamentos c{QStringLiteral("ESCOLA"), QDate(2012, 3, 1), QDate(2012, 3, 31), QString(),
                                              QString(), QDateTime(QDate(2012, 4, 2), QTime(8, 0)), 1};
    financeiro::imprimePagamentos(t, linhas, LayoutDePagamentos::PorParcela, c, false);
    EXPECT_TRUE(t.transbordos().isEmpty()) << t.descricaoDosTransbordos().join('\n').toStdString();
    ASSERT_EQ(t.paginas(), 2);
    const QStringList p1 = t.linhasDaPagina(1);
    const QStringList p2 = t.linhasDaPagina(2);
    EXPECT_EQ(p1[9], QStringLiteral(" Parcela: 01"));
    EXPECT_TRUE(p1[11].startsWith(QStringLiteral(" 01000 "))) << p1[11].toStdString();
    // Rows start at index 11, so the 45th sits at 11 + 44 = 55, the 56th line.
    EXPECT_TRUE(p1[55].startsWith(QStringLiteral(" 01044 "))) << p1[55].toStdString();
    EXPECT_TRUE(p1.mid(56).join(QString()).isEmpty()) << p1.mid(56).join('|').toStdString();
    EXPECT_EQ(p2[1], QStringLiteral(" ESCOLA                                                              PAG.: 2"));
    // The slice covers indexes 9 to 29. The ten rows of parcel 02 are compared with themselves and
    // only hold their places; the two checks that follow look at the first and last of them. The
    // totals are 45 x 1000, 10 x 1000 and their sum.
    EXPECT_EQ(p2.mid(9, 21),
              (QStringList{QString(), QStringLiteral(" Total: R$ 45.000,00"), QString(), QStringLiteral(" Parcela: 02"),
                           QString(), p2[14], p2[15], p2[16], p2[17], p2[18], p2[19], p2[20], p2[21], p2[22], p2[23],
                           QString(), QStringLiteral(" Total: R$ 10.000,00"), QString(), QString(), QString(),
                           QString(49, ' ') + QStringLiteral("Total Geral: 55.000,00")}));
    EXPECT_TRUE(p2[14].startsWith(QStringLiteral(" 02000 "))) << p2[14].toStdString();
    EXPECT_TRUE(p2[23].startsWith(QStringLiteral(" 02009 "))) << p2[23].toStdString();
}

// Amounts are compared as read to 1/10,000: a title value held with a
// floating-point tail (99,99 kept as 99.98999786...) paid with 99,99 is no
// difference; one ten-thousandth is.
TEST(ListaDePagamentosDiferencas, ComparaOsValoresAQuatroCasas)
{
    struct Caso {
        double valorDoTitulo, pago;
        bool listado;
    };
    // Widening the float keeps its tail, so the first case differs from 99.99 as a double yet
    // equals it at four decimals. The second is off by exactly the smallest step that counts.
    const Caso casos[] = {
        {double(99.99f), 99.99, false},
        {100.0, 100.0001, true},
        {400.0, 380.0, true},
    };
    for (const Caso& c : casos) {
        QSqlRecord r = pagamento(10, "03", c.pago);
        QSqlField f(QStringLiteral("CARVALCAR"), QMetaType(QMetaType::Double));
        f.setValue(c.valorDoTitulo);
        r.append(f);
        // Each case prints on a fresh job, so a listed row lands at index 10 every time.
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        const financeiro::CabecalhoDePagamentos cab{QStringLiteral("ESCOLA"), QDate(2012, 3, 1), QDate(2012, 3, 31),
                                                    {}, {}, QDateTime(QDate(2012, 4, 2), QTime(8, 0)), 1};
        financeiro::imprimePagamentos(t, {r}, LayoutDePagamentos::Diferencas, cab, false);
        // value(10) yields an empty string when the page has no such line, so an unlisted row
        // simply does not match the prefix.
        EXPECT_EQ(t.linhasDaPagina(1).value(10).startsWith(QStringLiteral(" 00010")), c.listado)
            << c.valorDoTitulo << " " << c.pago;
    }
}

// A title without value is listed for the class fee's share its discount
// names, worked exactly and rounded once: 100,26 x 1,9998 % = 2,00499948,
// 2,00 (held to 1/10,000 first it would be 2,0050 and print 2,01); the
// total adds the 2,00 printed.
TEST(ListaDePagamentosDiferencas, ValorDoTituloSemValorNoCentavo)
{
    // The helper stores 100.26 as the class fee too, and the share is taken from that.
    QSqlRecord r = pagamento(10, "03", 100.26);
    // A QVariant built from a metatype alone is null but typed, so CARVALCAR reaches the layout as
    // a Double column without a value, like an SQL NULL.
    for (const auto& [nome, v] : {std::pair{"CARVALCAR", QVariant(QMetaType(QMetaType::Double))},
                                  {"CARPERDES", QVariant(1.9998)}}) {
        QSqlField f(QString::fromLatin1(nome), v.metaType());
        f.setValue(v);
        r.append(f);
    }
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    const financeiro::CabecalhoDePagamentos cab{QStringLiteral("ESCOLA"), QDate(2012, 3, 1), QDate(2012, 3, 31),
                                                {}, {}, QDateTime(QDate(2012, 4, 2), QTime(8, 0)), 1};
    financeiro::imprimePagamentos(t, {r}, LayoutDePagamentos::Diferencas, cab, false);
    const QStringList p = t.linhasDaPagina(1);
    EXPECT_EQ(p.value(10), QStringLiteral(" 00010 PAI 10               10/03/2012 12/03/2012 2,00      0,00"));
    // Fifty blanks put the total directly under the value column of the row above.
    EXPECT_EQ(p.value(14), QString(50, QLatin1Char(' ')) + QStringLiteral("2,00      0,00"));
}
