/*
 * Checks the printed debt, enrolment and event reports, and the windows that start them, against
 * exact text. The fixture fills a test database with one unit, two students and four agreement
 * titles, and each test adds the rows its case needs. A query function reads those rows, a print
 * function writes them into a print job, and the test compares the lines of a page by position, so
 * a shift of one column or row fails. Window tests instead drive the widgets and read the last
 * recorded message, the captured job or the exported text. The query results are tested before use
 * where the test can stop, because the print functions receive them dereferenced.
 */
#include "app/Sessao.h"
#include "events/PagamentosDeMatriculas.h"
#include "events/RelacaoDeEventos.h"
#include "db/Rgm.h"
#include "events/RelatoriosDeDividas.h"
#include "events/Tfrm_Pag_Mat_Pelud.h"
#include "events/TFRM_ReciboDividas.h"
#include "events/TFRM_RelDividas.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace eventos;

namespace {

// Must stay above kCabecalho, which copies it: globals of one source file are initialised in the
// order they are written.
const QString kAno = QStringLiteral("2026");
// The issue date is fixed, not read from the clock, so the headings can be compared literally as
// "01/06/2026 09:30".
const Cabecalho kCabecalho{kAno, QStringLiteral("ESCOLA"), QDateTime(QDate(2026, 6, 1), QTime(9, 30))};

// Shared data for the tests below. Several expected totals include the rows inserted here, so
// changing a title in SetUp changes figures across the whole suite: the paid total of 155,00, for
// example, is 100 from student 00123 plus 55 from 00200.
class Dividas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        // Comes first because the inserts below need the database that the base class prepares.
        BancoDeTeste::SetUp();
        // The session is global state, so it is reset before the unit is set; otherwise a value
        // left by one test could reach the next. The query functions take the unit as an argument,
        // but the windows are constructed without one.
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI, UNINUMCGC, UNIDESEND, UNIDESBAI, UNINUMTEL, "
                               "UNIDESCID) VALUES ('01', 'ESCOLA', '12345678000199', 'RUA A, 10', 'CENTRO', '5555-0000', "
                               "'SANTOS')"));
        // The last argument goes to ALUMAERES, which selects the payer's name: with "M" the
        // printouts show the mother's name, and with the null given to the second student the
        // receipt leaves the name blank.
        aluno(QStringLiteral("00123"), QStringLiteral("BRUNO SILVA SANTOS"), QStringLiteral("00077"), QStringLiteral("M"));
        aluno(QStringLiteral("00200"), QStringLiteral("CARLA"), QStringLiteral("00080"), QString());
        // Of this student's three titles only the first has a payment date. The other two also
        // hold 100 in CARVALPAG, yet the reports count them as owed, so it is the date, not the
        // paid amount, that makes a title paid.
        titulo(QStringLiteral("00123"), QStringLiteral("D"), QStringLiteral("01"), 100, 100, QDate(2026, 3, 10),
               QDate(2026, 3, 5));
        titulo(QStringLiteral("00123"), QStringLiteral("D"), QStringLiteral("02"), 100, 100, QDate(2026, 4, 10));
        titulo(QStringLiteral("00123"), QStringLiteral("D"), QStringLiteral("03"), 100, 100, QDate(2026, 5, 10));
        // Paid above its value (55 against 50) and by cheque. The difference drives the negative
        // debt in the map, and the "S" produces the "Ch" mark in the payment list.
        titulo(QStringLiteral("00200"), QStringLiteral("D"), QStringLiteral("01"), 50, 55, QDate(2026, 3, 10),
               QDate(2026, 3, 12), QStringLiteral("S"));
    }
    // Writes the three rows a student needs to appear complete: the student, the payer that the
    // code links to, and the enrolment record of 2026 in series 3A. The enrolment year is fixed,
    // so a test about another school year has to insert its own XOVDHIS row.
    void aluno(const QString& rgm, const QString& nome, const QString& codigo, const QString& paga)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUMAERES) "
                               "VALUES ('01', ?, ?, ?, ?)"),
                {rgm, nome, codigo, paga});
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL) "
                               "VALUES ('01', ?, 'JOSE', 'MARIA', '5555-1234')"),
                {codigo});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) VALUES ('01', ?, ?, '3A')"),
                {kAno, rgm});
    }
    // Inserts one title with the amounts as given, without rounding, so tests can store fractions
    // of a cent. Leaving out the payment date makes the title unpaid, whatever the paid amount
    // says. The school year is separate from the due date, which may fall in another calendar
    // year.
    void titulo(const QString& rgm, const QString& tipo, const QString& parcela, double valor, double pago,
                const QDate& vencimento, const QDate& pagamento = {}, const QString& cheque = {},
                const QString& ano = kAno)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                               "CARVALPAG, CARDATVEN, CARDATPAG, CARCHEQUE) VALUES ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ano, rgm, tipo, parcela, valor, pago, vencimento,
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType::fromType<QDate>()), cheque});
    }
    // Runs a print function on a new job and returns the lines of one page. The result is indexed
    // from 0 while Trabalho::linha counts from 1, so p[9] here is linha(1, 10) there. The job must
    // be opened before printing, and the returned list remains usable after the job is destroyed.
    static QStringList pagina(const std::function<void(matricial::Trabalho&)>& imprime, int numero = 1)
    {
        matricial::Trabalho t;
        t.abre();
        imprime(t);
        return t.linhasDaPagina(numero);
    }

    // Records the messages the windows show, so a test can read the last one with ultimo().
    // GoogleTest creates a new fixture object for each test, so each one starts with its own
    // recorder.
    GravadorDeMensagens mensagens;
};

// The map prints one row per student, with S or N in the column of each instalment and the paid
// and owed sums at the end. Student 00123 has S N N, 100,00 paid and 200,00 owed; the total owed
// is 200 - 5 = 195,00. Names are cut to ten characters to leave room for the columns.
TEST_F(Dividas, MapaMarcaParcelasPagasESomaPagouEDeve)
{
    const auto linhas = titulosDoMapa(QStringLiteral("01"), kAno, {}, Especie::Mensalidade);
    ASSERT_TRUE(linhas);
    const QStringList p = pagina([&](matricial::Trabalho& t) { imprimeMapa(t, *linhas, Especie::Mensalidade, kCabecalho); });
    EXPECT_EQ(p[1], QStringLiteral(" ANO LETIVO: 2026     ESCOLA                                           PAG. 1"));
    EXPECT_EQ(p[3], QStringLiteral("                           REFINANCIAMENTO DE DIVIDAS         Data de Emissao"));
    EXPECT_EQ(p[4], QStringLiteral(" Ref: Mensalidade                                             01/06/2026 09:30"));
    EXPECT_EQ(p[6], QStringLiteral("                        PARCELAS"));
    EXPECT_EQ(p[7], QStringLiteral("RESP   RGM  ALUNO       1 2 3 4 5 6 7 8 9  10 11 12 13        PAGOU        DEVE"));
    EXPECT_EQ(p[9], QStringLiteral("00077 00123 BRUNO SILV  S N N                                100,00       200,00"));
    // paid more than the value: what is owed goes down by the difference
    EXPECT_EQ(p[10], QStringLiteral("00080 00200 CARLA       S                                     55,00        -5,00"));
    EXPECT_EQ(p[12], QStringLiteral("                                       Total Geral:          155,00       195,00"));

    // Enrolment titles are numbered from 91, and the column comes from the last digit: 92 lands
    // under column 2. The title holds 10 as its paid amount but has no payment date, so the row
    // shows 0,00 paid and 10,00 owed. The agreement titles of the same student must not appear in
    // this kind of map.
    titulo(QStringLiteral("00123"), QStringLiteral("F"), QStringLiteral("92"), 10, 10, QDate(2026, 2, 1));
    const auto f = titulosDoMapa(QStringLiteral("01"), kAno, QStringLiteral("00123"), Especie::Matricula);
    const QStringList m = pagina([&](matricial::Trabalho& t) { imprimeMapa(t, *f, Especie::Matricula, kCabecalho); });
    EXPECT_EQ(m[7], QStringLiteral("RESP   RGM  ALUNO       1 2 3 4 5 6 7 8                       PAGOU        DEVE"));
    EXPECT_EQ(m[9], QStringLiteral("00077 00123 BRUNO SILV    N                                    0,00        10,00"));
}

// Both copies of the receipt go on one page and must be identical, which is why the same block is
// compared twice. The date is a parameter of the print function, so the month in words can be
// tested without depending on the current day.
TEST_F(Dividas, ReciboEmDuasViasComDataPorExtenso)
{
    const auto linhas = tituloDoRecibo(QStringLiteral("01"), kAno, QStringLiteral("00123"), QStringLiteral("01"));
    ASSERT_TRUE(linhas && linhas->size() == 1);
    const QStringList p = pagina(
        [&](matricial::Trabalho& t) { imprimeRecibo(t, linhas->first(), QStringLiteral("ESCOLA"), QDate(2026, 3, 3)); });
    const QStringList bloco{
        QStringLiteral("                 ESCOLA"),
        QStringLiteral("                           CGC: 12345678000199"),
        QStringLiteral("               RUA A, 10-CENTRO - Tel/Fax: (11)5555-0000"),
        {}, {}, {},
        QStringLiteral("                                  RECIBO"),
        {}, {}, {},
        QStringLiteral("      Recebemos do(a) Sr(a) MARIA, a importancia"),
        QStringLiteral("   de R$ 100,00 como pagamento da parcela 01 do refinanciamento de ano(s)"),
        QStringLiteral("   anterior(es), referente ao menor BRUNO SILVA SANTOS, RGM: 00123."),
        {}, {},
        QStringLiteral("                                           SANTOS, 03 de Marco de 2026"),
        {}, {},
        QStringLiteral("                                           ______________________________")};
    // The block has 19 lines, so the first copy takes indexes 5 to 23 and the second, 37 lines
    // lower, 42 to 60. The dividing rule at 34 lies between them, and index 61 must be empty,
    // which shows that nothing follows the second signature line.
    EXPECT_EQ(p.mid(5, bloco.size()), bloco);
    EXPECT_EQ(p[34], QStringLiteral("   ") + QString(73, QLatin1Char('_')));
    EXPECT_EQ(p.mid(42, bloco.size()), bloco);
    EXPECT_TRUE(p[61].isEmpty());

    // no payer mark: no name
    const auto carla = tituloDoRecibo(QStringLiteral("01"), kAno, QStringLiteral("00200"), QStringLiteral("01"));
    const QStringList c = pagina(
        [&](matricial::Trabalho& t) { imprimeRecibo(t, carla->first(), QStringLiteral("ESCOLA"), QDate(2026, 3, 3)); });
    EXPECT_EQ(c[15], QStringLiteral("      Recebemos do(a) Sr(a) , a importancia"));
}

// Covers two lists that share a filter type. Payments are grouped by payer, with a subtotal each;
// overdue titles are grouped by due date, so two titles of the same payer still get separate
// subtotals.
TEST_F(Dividas, PagamentosComSeriePorResponsavelEInadimplenciaPorVencimento)
{
    FiltroDeDividas f{QStringLiteral("01"), kAno, QDate(2026, 3, 1), QDate(2026, 3, 31), {}, false};
    const auto pagos = pagamentosDeDividas(f);
    ASSERT_TRUE(pagos);
    // The series printed beside each payment comes from this second query, made with the same
    // filter, and not from the payment rows. Both results must be read for the same filter before
    // printing.
    const auto matriculas = matriculasDosPagamentos(f);
    ASSERT_TRUE(matriculas);
    const QStringList p =
        pagina([&](matricial::Trabalho& t) { imprimePagamentosDeDividas(t, *pagos, *matriculas, f, kCabecalho); });
    EXPECT_EQ(p[3], QStringLiteral("                       RELACAO DE PAGAMENTO DE DIVIDAS"));
    EXPECT_EQ(p[4], QStringLiteral(" Periodo:                                                      Data de Emissao"));
    EXPECT_EQ(p[5], QStringLiteral(" de 01/03/2026 a 31/03/2026                                    01/06/2026 09:30"));
    EXPECT_EQ(p[7], QStringLiteral("RESP   RGM    ALUNO                SERIE PAR  DATA/VENC.  DATA/PAG.     VALOR PG"));
    EXPECT_EQ(p[9], QStringLiteral("00077 00123 BRUNO SILVA SANTOS      3A   01   10/03/2026  05/03/2026   100,00"));
    EXPECT_EQ(p[10], QStringLiteral("                                                        Subtotal:      100,00"));
    EXPECT_EQ(p[12], QStringLiteral("00080 00200 CARLA                   3A   01   10/03/2026  12/03/2026    55,00 Ch"));
    EXPECT_EQ(p[15], QStringLiteral("                                          Total Geral:                 155,00"));
    // The payer filter compares five-digit codes, so "80" has to become "00080" before it is used;
    // only the one payment of that payer is then left. The conversion gives no value for text that
    // is not a number, as the "1A" case at the end of the test shows, so its result must be
    // checked before it is dereferenced when the input is typed by a user.
    f.responsavel = *db::rgmComCincoDigitos(QStringLiteral("80"));
    EXPECT_EQ(pagamentosDeDividas(f)->size(), 1);

    // The period covers the whole year, so the first instalment of 00123 and the title of 00200
    // are missing because they are paid, not because of their dates. Instalments 02 and 03 remain,
    // and 100 + 100 gives the total of 200,00.
    FiltroDeDividas g{QStringLiteral("01"), kAno, QDate(2026, 1, 1), QDate(2026, 12, 31), {}, true};
    const auto abertos = inadimplenciaDeDividas(g);
    ASSERT_TRUE(abertos);
    const QStringList d = pagina([&](matricial::Trabalho& t) { imprimeInadimplenciaDeDividas(t, *abertos, g, kCabecalho); });
    EXPECT_EQ(d[3], QStringLiteral("                           INADIMPLECIA DE DIVIDAS"));
    EXPECT_EQ(d[7], QStringLiteral("COD   RGM    RESPONSAVEL        ALUNO         PAR DATA/VENC.    VALOR   TELEFONE"));
    EXPECT_EQ(d[9], QStringLiteral("00077 00123 MARIA              BRUNO SILVA SA 02  10/04/2026    100,00 5555-1234"));
    EXPECT_EQ(d[10], QStringLiteral("                                                 Subtotal:      100,00"));
    EXPECT_EQ(d[12], QStringLiteral("00077 00123 MARIA              BRUNO SILVA SA 03  10/05/2026    100,00 5555-1234"));
    EXPECT_EQ(d[15], QStringLiteral("                                              Total Geral:      200,00"));
    EXPECT_FALSE(db::rgmComCincoDigitos(QStringLiteral("1A")));
}

// The summary puts three sums on one row per student: what was still owed from the previous year,
// the agreement of this year, and what was paid of it.
TEST_F(Dividas, ResumoDividaDoAnoAnteriorAcordoEPago)
{
    const QString anterior = QStringLiteral("2025");
    // Only this title may enter the Divida/2025 column. The next one is left out because it has a
    // payment date, and the 999 one because it is of type D, which is not counted as debt when it
    // belongs to the previous year. Any leak would be visible, since the column must be exactly
    // 300,00.
    titulo(QStringLiteral("00123"), QStringLiteral("P"), QStringLiteral("05"), 300, 300, QDate(2025, 5, 10), {}, {}, anterior);
    titulo(QStringLiteral("00123"), QStringLiteral("P"), QStringLiteral("04"), 300, 300, QDate(2025, 4, 10),
           QDate(2025, 4, 9), {}, anterior);
    titulo(QStringLiteral("00123"), QStringLiteral("D"), QStringLiteral("01"), 999, 999, QDate(2025, 4, 10), {}, {}, anterior);
    const auto linhas = titulosDoResumo(QStringLiteral("01"), kAno, {});
    ASSERT_TRUE(linhas);
    const QStringList p = pagina([&](matricial::Trabalho& t) { imprimeResumo(t, *linhas, kCabecalho); });
    EXPECT_EQ(p[3], QStringLiteral("                       RESUMO DO REFINANCEAMENTO               Data de Emissao"));
    EXPECT_EQ(p[6], QStringLiteral("RESP    RGM    ALUNO                    Divida/2025      Acordo      Pago/2026"));
    EXPECT_EQ(p[7], QStringLiteral("00077  00123  BRUNO SILVA SANTOS             300,00      300,00         100,00"));
    // The agreement column adds CARVALPAG, not CARVALCAR: this title has a value of 50 and a paid
    // amount of 55, and the row shows 55,00. The total therefore is 300 + 55 = 355,00.
    EXPECT_EQ(p[8], QStringLiteral("00080  00200  CARLA                            0,00       55,00          55,00"));
    EXPECT_EQ(p[10], QStringLiteral("                             Totais:       300,00        355,00         155,00"));
}

TEST_F(Dividas, SessentaAlunosOcupamDuasPaginasComCabecalho)
{
    for (int i = 1; i <= 60; ++i) {
        const QString rgm = QStringLiteral("%1").arg(500 + i, 5, 10, QLatin1Char('0'));
        // These students have neither a payer row nor an enrolment record. The map must still list
        // them, so its query cannot depend on either row being there.
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD) VALUES ('01', ?, 'X', '00001')"),
                {rgm});
        titulo(rgm, QStringLiteral("D"), QStringLiteral("01"), 10, 10, QDate(2026, 3, 1));
    }
    const auto linhas = titulosDoMapa(QStringLiteral("01"), kAno, {}, Especie::Mensalidade);
    matricial::Trabalho t;
    t.abre();
    imprimeMapa(t, *linhas, Especie::Mensalidade, kCabecalho);
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_TRUE(t.linha(1, 57).startsWith(QStringLiteral("00001 00546")));
    EXPECT_TRUE(t.linha(1, 58).isEmpty());
    EXPECT_TRUE(t.linha(2, 2).endsWith(QStringLiteral("PAG. 2")));
    EXPECT_TRUE(t.linha(2, 10).startsWith(QStringLiteral("00001 00547")));
}

// Follows the order in which the receipt window validates: first the student, then the instalment,
// then whether a title exists. Each click must stop at the first unmet condition, so the messages
// have to be checked in this sequence.
TEST_F(Dividas, JanelasRecusamEEncontramORecibo)
{
    TFRM_RelDividas mapa;
    QTest::mouseClick(mapa.findChild<QPushButton*>(QStringLiteral("SBExecute")), Qt::LeftButton);
    // The trailing blanks are part of the message and of the comparison.
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Escolha um tipo.   "));

    TFRM_ReciboDividas recibo;
    // The window has to be shown because isVisible() is false for a child of a hidden window, and
    // the print button's visibility is checked below.
    recibo.show();
    auto* executar = recibo.findChild<QPushButton*>(QStringLiteral("SBExecute"));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O nome do aluno ou RGM deve ser informado."));
    QTest::keyClicks(recibo.findChild<QLineEdit*>(QStringLiteral("EDrgm")), QStringLiteral("123"));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O número da parcela deve ser informado."));
    recibo.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("05"));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    // The search rewrites the typed "123" as the five-digit "00123", even though it found no
    // title.
    EXPECT_EQ(recibo.findChild<QLineEdit*>(QStringLiteral("EDrgm"))->text(), QStringLiteral("00123"));
    recibo.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("02"));
    // A successful search swaps the two buttons: the print button appears and the search button is
    // disabled until the receipt has been printed. Instalment 02 has no payment date, so a receipt
    // can be found for an unpaid title too.
    QTest::mouseClick(executar, Qt::LeftButton);
    auto* imprimir = recibo.findChild<QPushButton*>(QStringLiteral("printa"));
    ASSERT_TRUE(imprimir->isVisible());
    EXPECT_FALSE(executar->isEnabled());
    // Must exist before the print button is clicked, so that the job is captured and can be
    // inspected. The receipt goes straight to printing, without preview, hence the false expected
    // from visualizar().
    matricial::CapturaDeImpressao captura;
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_FALSE(captura.ultimo().visualizar());
    EXPECT_TRUE(captura.ultimo().linha(1, 17).contains(QStringLiteral("parcela 02")));
    EXPECT_TRUE(executar->isEnabled());
    EXPECT_FALSE(imprimir->isVisible());
}

// Split enrolments are selected by payment date within the period, whatever their school year: a
// title of 2025 and one of 2026 are both listed. The second half repeats the search through the
// window with the same dates, and the exported text must hold the same two rows in the same order.
TEST_F(Dividas, MatriculasParceladasPagasNoPeriodoDeQualquerAno)
{
    // The class value of 500 shows up only in the export, as the gross amount beside the title's
    // own value.
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND) VALUES ('01', '3A', 1, 500)"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPTUR = 'B'"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                           "VALUES ('01', '2025', '00200', '3A', 'A')"));
    titulo(QStringLiteral("00123"), QStringLiteral("F"), QStringLiteral("91"), 1234.56, 1234.56, QDate(2026, 2, 10),
           QDate(2026, 2, 8));
    // Reaches only instalment 91, the one title of type F inserted so far. Moving it below the
    // next inserts would also give the others this CARTIPBAI value, which yields the "Ba" mark and
    // fills a column of the export.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARTIPBAI = 'A' WHERE CARTIPPAG = 'F'"));
    titulo(QStringLiteral("00200"), QStringLiteral("F"), QStringLiteral("92"), 100, 0, {}, QDate(2026, 2, 9),
           QStringLiteral("S"), QStringLiteral("2025"));
    titulo(QStringLiteral("00200"), QStringLiteral("F"), QStringLiteral("93"), 100, 100, QDate(2026, 3, 1),
           QDate(2026, 3, 9), {}, QStringLiteral("2025"));  // paid after the period
    FiltroDeMatriculas f{QStringLiteral("01"), QDate(2026, 2, 1), QDate(2026, 2, 28), {}, {}};
    const auto linhas = pagamentosDeMatriculas(f);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    const QStringList p = pagina([&](matricial::Trabalho& t) {
        imprimePagamentosDeMatriculas(t, *linhas, f, QStringLiteral("ESCOLA"), kCabecalho.emissao);
    });
    // Series and class are printed joined, so 3A and B give "3AB". The amount has a field of eight
    // characters: 1.234,56 fills it completely and touches the payment date, while shorter amounts
    // keep blanks before them.
    EXPECT_EQ(p.mid(1, 13),
              (QStringList{
                  QStringLiteral("                 ESCOLA                                              PAG.: 1"),
                  {},
                  QStringLiteral("                RELACAO DE PAGAMENTOS DE MATRICULAS PARCELADAS"),
                  QStringLiteral("PGTO INICIAL:                   PGTO FINAL:                     DATA DE EMISSAO:"),
                  QStringLiteral("01/02/2026                      28/02/2026                      01/06/2026 09:30"),
                  {},
                  QStringLiteral("RGM   ALUNO                           SERIE PAR VENCIMENTO DATA PAGTO  VALOR"),
                  QStringLiteral(" =============================================================================="),
                  {},
                  // no due date: "**"; nothing paid: no value
                  QStringLiteral("00200 CARLA                             **  92             09/02/2026         Ch"),
                  QStringLiteral("00123 BRUNO SILVA SANTOS                3AB 91  10/02/2026 08/02/20261.234,56 Ba"),
                  {},
                  QStringLiteral("                                                     Total Geral:    1.234,56")}));

    // The window: a class alone does not filter; the export writes the rows.
    Tfrm_Pag_Mat_Pelud janela;
    janela.show();
    janela.findChild<QDateEdit*>(QStringLiteral("dtpIni"))->setDate(f.inicio);
    janela.findChild<QDateEdit*>(QStringLiteral("dtpFin"))->setDate(f.fim);
    auto* turma = janela.findChild<QComboBox*>(QStringLiteral("cbTur"));
    // Chosen without a series, so the search must ignore the class and clear the box. If it did
    // filter by "C", neither row would be found, as the classes here are A and B.
    turma->setCurrentText(QStringLiteral("C"));
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_TRUE(turma->currentText().isEmpty());
    auto* exporta = janela.findChild<QPushButton*>(QStringLiteral("Btarq"));
    ASSERT_TRUE(exporta->isVisible());
    QTest::mouseClick(exporta, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Exportação Finalizada"));
    // The relative name makes the file land in the current directory of the test process. The
    // comparison is byte by byte: CRLF endings, a decimal comma without thousands separators
    // (1234,56), and empty fields where the date, the CARTIPBAI value or the discount is missing.
    QFile arquivo(QStringLiteral("relcarpag.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(),
              QByteArray("RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ; tipo de baixa ;data de vecto ; "
                         "data de pagto ; valor do bruto ; valor do carne ; valor pago ; desconto ; parcela \r\n"
                         "00200;JOSE;MARIA;CARLA;F;;;09/02/2026;500;100;0;;92\r\n"
                         "00123;JOSE;MARIA;BRUNO SILVA SANTOS;F;A;10/02/2026;08/02/2026;500;1234,56;1234,56;;91\r\n"));
    // The export button is offered once per search: it shows after F5 found rows and hides again
    // after the file is written.
    EXPECT_FALSE(exporta->isVisible());
}

// Each instalment names the series and class of its own school year's
// record, whatever calendar year it falls due in; one whose record is gone
// is still listed, with a blank series.
TEST_F(Dividas, MatriculasParceladasComASerieDoProprioAnoLetivo)
{
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND) VALUES ('01', '3A', 1, 500)"));
    // The same student already has a 2026 record in series 3A from the fixture. Using the due year
    // instead of the school year would therefore print 3A, while the right row shows "2AC", from
    // series 2A and class C. Series 2A has no class value row either, and the instalment must
    // still be listed.
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                           "VALUES ('01', '2025', '00200', '2A', 'C')"));
    // The school year 2025's instalment due in February 2026.
    titulo(QStringLiteral("00200"), QStringLiteral("F"), QStringLiteral("91"), 100, 100, QDate(2026, 2, 10),
           QDate(2026, 2, 12), {}, QStringLiteral("2025"));
    // 2024's, whose record was deleted.
    titulo(QStringLiteral("00200"), QStringLiteral("F"), QStringLiteral("92"), 50, 50, QDate(2026, 2, 11),
           QDate(2026, 2, 13), {}, QStringLiteral("2024"));
    FiltroDeMatriculas f{QStringLiteral("01"), QDate(2026, 2, 1), QDate(2026, 2, 28), {}, {}};
    const auto linhas = pagamentosDeMatriculas(f);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    const QStringList p = pagina([&](matricial::Trabalho& t) {
        imprimePagamentosDeMatriculas(t, *linhas, f, QStringLiteral("ESCOLA"), kCabecalho.emissao);
    });
    // value() returns an empty string for a missing line, so a short page fails the comparison
    // instead of indexing past the end of the list.
    EXPECT_EQ(p.value(10), QStringLiteral("00200 CARLA                             2AC 91  10/02/2026 12/02/2026  100,00"));
    EXPECT_EQ(p.value(11), QStringLiteral("00200 CARLA                                 92  11/02/2026 13/02/2026   50,00"));
    EXPECT_TRUE(p.join(QLatin1Char('\n')).contains(QStringLiteral("Total Geral:    150,00"))) << p.join(QLatin1Char('\n')).toStdString();
}

// Instalments of a split enrolment paid past the cent (the value a title of
// a discounted fee bills, 25.525,245): each line prints its cent and the
// grand total adds the cents printed.
TEST_F(Dividas, MatriculasParceladasSomamOCentavoDeCadaLinha)
{
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND) VALUES ('01', '3A', 1, 500)"));
    // None of these halves of a cent has an exact binary form, so a plain rounding of the stored
    // number could go either way; the expected text always rounds the half up. The printed cents
    // add to 25.525,25 + 25.526,09 + 0,01 = 51.051,35, whereas the raw sum is 51.051,335 and would
    // print a cent less.
    titulo(QStringLiteral("00123"), QStringLiteral("F"), QStringLiteral("91"), 25525.245, 25525.245, QDate(2026, 2, 10),
           QDate(2026, 2, 8));
    titulo(QStringLiteral("00123"), QStringLiteral("F"), QStringLiteral("92"), 25526.085, 25526.085, QDate(2026, 2, 20),
           QDate(2026, 2, 18));
    titulo(QStringLiteral("00123"), QStringLiteral("F"), QStringLiteral("93"), 0.005, 0.005, QDate(2026, 2, 25),
           QDate(2026, 2, 24));
    FiltroDeMatriculas f{QStringLiteral("01"), QDate(2026, 2, 1), QDate(2026, 2, 28), {}, {}};
    const auto linhas = pagamentosDeMatriculas(f);
    ASSERT_TRUE(linhas);
    const QStringList p = pagina([&](matricial::Trabalho& t) {
        imprimePagamentosDeMatriculas(t, *linhas, f, QStringLiteral("ESCOLA"), kCabecalho.emissao);
    });
    QStringList valores;
    for (const QString& l : p)
        if (l.startsWith(QStringLiteral("00123")) || l.contains(QStringLiteral("Total Geral")))
            valores << QRegularExpression(QStringLiteral("[\\d.]+,\\d\\d(?=\\D*$)")).match(l).captured(0);
    EXPECT_EQ(valores, (QStringList{QStringLiteral("25.525,25"), QStringLiteral("25.526,09"), QStringLiteral("0,01"),
                                    QStringLiteral("51.051,35")}))
        << p.join(QLatin1Char('\n')).toStdString();
}

// One query and one print function serve three kinds of list, chosen by the filter's type:
// forecast, overdue and payments. The same three titles go through each, so the differences come
// only from the selection.
TEST_F(Dividas, RelacaoDeEventosPorTipo)
{
    // Inserts an event title. The value is bound twice, as billed and as paid amount, so once more
    // only the payment date separates paid from unpaid.
    auto evento = [this](const char* rgm, int codigo, double valor, const QDate& vencimento, const QDate& pagamento) {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG) VALUES ('01', ?, ?, 'E', '03', ?, ?, ?, ?, ?)"),
                {kAno, QString::fromLatin1(rgm), codigo, valor, valor, vencimento,
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType::fromType<QDate>())});
    };
    evento("00123", 3, 45.5, QDate(2026, 3, 10), {});
    evento("00200", 3, 45.5, QDate(2026, 3, 10), QDate(2026, 3, 15));
    evento("00123", 5, 1230, QDate(2026, 6, 10), {});
    const QHash<int, QString> nomes{{3, QStringLiteral("PASSEIO")}, {5, QStringLiteral("FESTA")}};
    // The forecast does not apply the period: the event due on 10/06/2026 is listed although the
    // filter ends on 31 March. The last field is the event code, and 0 takes them all.
    FiltroDeEventos f{QStringLiteral("01"), kAno, TipoDeRelacao::Previsao, QDate(2026, 3, 1), QDate(2026, 3, 31), 0};
    auto imprime = [&](const FiltroDeEventos& filtro) {
        const auto linhas = titulosDeEventos(filtro);
        // EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // lambda that returns a list.
        EXPECT_TRUE(linhas);
        return pagina([&](matricial::Trabalho& t) {
            imprimeRelacaoDeEventos(t, *linhas, filtro, nomes, QStringLiteral("ESCOLA"), kCabecalho.emissao);
        });
    };
    QStringList p = imprime(f);
    // An event with two lines gets a subtotal (45,50 + 45,50 = 91,00), while the one with a single
    // line goes on without it. Amounts on the title lines start at column 71 and are not aligned
    // on the right, so 45,50 and 1.230,00 begin at the same place.
    EXPECT_EQ(p.mid(1, 17),
              (QStringList{
                  QStringLiteral(" ANO LETIVO: 2026     ESCOLA                                           PAG. 1"),
                  {},
                  QStringLiteral("                       RELACAO DE PREVISAO DE RECEITA          Data de Emissao"),
                  QStringLiteral("                                                               01/06/2026 09:30"),
                  {},
                  QStringLiteral("COD EVENTO        RGM   ALUNO                                         VALOR"),
                  QString(80, QLatin1Char('-')),
                  {},
                  QStringLiteral("03  PASSEIO"),
                  QStringLiteral("vecto. 10/03/2026 00123 BRUNO SILVA SANTOS").leftJustified(71) + QStringLiteral("45,50"),
                  QStringLiteral("vecto. 10/03/2026 00200 CARLA").leftJustified(71) + QStringLiteral("45,50"),
                  QStringLiteral("                                                Subtotal                 91,00"),
                  {},
                  QStringLiteral("05  FESTA"),
                  QStringLiteral("vecto. 10/06/2026 00123 BRUNO SILVA SANTOS").leftJustified(71) + QStringLiteral("1.230,00"),
                  {},
                  QStringLiteral("                                                 Total:     R$        1.321,00")}));
    f.tipo = TipoDeRelacao::Inadimplentes;  // the paid one and the one due after the period are left out
    p = imprime(f);
    EXPECT_EQ(p[3], QStringLiteral("                       RELACAO DE INADIMPLENTES DE EVENTOS     Data de Emissao"));
    EXPECT_EQ(p[10], QStringLiteral("vecto. 10/03/2026 00123 BRUNO SILVA SANTOS").leftJustified(71) + QStringLiteral("45,50"));
    EXPECT_EQ(p[12], QStringLiteral("                                                 Total:     R$           45,50"));
    f.tipo = TipoDeRelacao::Pagamentos;
    f.evento = 3;
    p = imprime(f);
    EXPECT_EQ(p[10], QStringLiteral("pgto.  15/03/2026 00200 CARLA").leftJustified(71) + QStringLiteral("45,50"));
    f.evento = 5;
    // The only title of event 5 has no payment date. A list without rows is a valid result,
    // distinct from a query that failed.
    EXPECT_TRUE(titulosDeEventos(f)->isEmpty());
}

// Two instalments of an agreement typed as 1.021,725 each and paid so in an
// older version: each line prints 1.021,73, and every total adds those
// cents (2.043,46), not the stored sum (2.043,45).
TEST_F(Dividas, TotaisSomamOsCentavosDasLinhas)
{
    // A new student, so the half cents are confined to one row of each report and the others keep
    // their round figures. Both titles are paid in March, which puts them inside the payment
    // filter below.
    aluno(QStringLiteral("00300"), QStringLiteral("DIANA"), QStringLiteral("00090"), QStringLiteral("M"));
    titulo(QStringLiteral("00300"), QStringLiteral("D"), QStringLiteral("01"), 1021.725, 1021.725, QDate(2026, 3, 10),
           QDate(2026, 3, 6));
    titulo(QStringLiteral("00300"), QStringLiteral("D"), QStringLiteral("02"), 1021.725, 1021.725, QDate(2026, 3, 11),
           QDate(2026, 3, 6));
    // Returns the first line that contains the text, with runs of blanks reduced to one, so these
    // checks look at the figures and not at the columns. Without a match it returns an empty
    // string and the comparison fails.
    auto linhaCom = [](const QStringList& p, const QString& texto) {
        for (const QString& l : p)
            if (l.contains(texto))
                return l.simplified();
        return QString();
    };

    const auto mapa = titulosDoMapa(QStringLiteral("01"), kAno, {}, Especie::Mensalidade);
    ASSERT_TRUE(mapa);
    const QStringList m = pagina([&](matricial::Trabalho& t) { imprimeMapa(t, *mapa, Especie::Mensalidade, kCabecalho); });
    EXPECT_EQ(linhaCom(m, QStringLiteral("DIANA")), QStringLiteral("00090 00300 DIANA S S 2.043,46 0,00"));
    // The grand total adds the rounded rows: 100,00 + 55,00 + 2.043,46 = 2.198,46. The owed side
    // remains 195,00 because the new titles are fully paid.
    EXPECT_EQ(linhaCom(m, QStringLiteral("Total Geral:")), QStringLiteral("Total Geral: 2.198,46 195,00"));

    FiltroDeDividas f{QStringLiteral("01"), kAno, QDate(2026, 3, 1), QDate(2026, 3, 31), {}, false};
    const auto pagos = pagamentosDeDividas(f);
    const auto matriculas = matriculasDosPagamentos(f);
    ASSERT_TRUE(pagos && matriculas);
    const QStringList p =
        pagina([&](matricial::Trabalho& t) { imprimePagamentosDeDividas(t, *pagos, *matriculas, f, kCabecalho); });
    EXPECT_EQ(p.filter(QStringLiteral("DIANA")).size(), 2);
    EXPECT_EQ(linhaCom(p, QStringLiteral("1.021,73")).right(8), QStringLiteral("1.021,73"));
    EXPECT_TRUE(p.contains(QStringLiteral("                                                        Subtotal:    2.043,46")))
        << p.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhaCom(p, QStringLiteral("Total Geral:")), QStringLiteral("Total Geral: 2.198,46"));

    const auto resumo = titulosDoResumo(QStringLiteral("01"), kAno, {});
    ASSERT_TRUE(resumo);
    const QStringList r = pagina([&](matricial::Trabalho& t) { imprimeResumo(t, *resumo, kCabecalho); });
    EXPECT_EQ(linhaCom(r, QStringLiteral("DIANA")), QStringLiteral("00090 00300 DIANA 0,00 2.043,46 2.043,46"));
    // The agreement total is 300,00 + 55,00 + 2.043,46 = 2.398,46, and the paid total leaves out
    // the two unpaid instalments of 100.
    EXPECT_EQ(linhaCom(r, QStringLiteral("Totais:")), QStringLiteral("Totais: 0,00 2.398,46 2.198,46"));
}

// Two payments of an event typed as 22,725 each in an older version: the
// lines print 22,73 and the subtotal and total add those cents.
TEST_F(Dividas, RelacaoDeEventosSomaOsCentavosDasLinhas)
{
    for (const char* rgm : {"00123", "00200"})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG) "
                               "VALUES ('01', ?, ?, 'E', '03', 3, 22.725, 22.725, ?, ?)"),
                {kAno, QString::fromLatin1(rgm), QDate(2026, 3, 10), QDate(2026, 3, 15)});
    const FiltroDeEventos f{QStringLiteral("01"), kAno, TipoDeRelacao::Pagamentos, QDate(2026, 3, 1), QDate(2026, 3, 31), 0};
    const auto linhas = titulosDeEventos(f);
    ASSERT_TRUE(linhas);
    const QStringList p = pagina([&](matricial::Trabalho& t) {
        imprimeRelacaoDeEventos(t, *linhas, f, {{3, QStringLiteral("PASSEIO")}}, QStringLiteral("ESCOLA"), kCabecalho.emissao);
    });
    EXPECT_EQ(p.filter(QStringLiteral("22,73")).size(), 2) << p.join(QLatin1Char('\n')).toStdString();
    // The search text is case-sensitive and includes the colon, so it skips the "Subtotal" line
    // and finds the grand total: 22,73 + 22,73 = 45,46, against a stored sum of 45,45.
    EXPECT_EQ(p.filter(QStringLiteral("Total:")).value(0).simplified(), QStringLiteral("Total: R$ 45,46"));
}

}  // namespace

// The refinancing printouts and the event list at the widest texts a school
// types (a school of 60, its address, district and city at full width, a
// student of 50, a third payer of 200) and amounts in the millions: every
// text prints whole, within the page and clear of its neighbours.
TEST_F(Dividas, NaLarguraMaximaDosDadosImprimemTudo)
{
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const QString endereco = largos::texto(60, QStringLiteral("RUA "));
    const QString bairro = largos::texto(40, QStringLiteral("BAIRRO "));
    const QString cidade = largos::texto(40, QStringLiteral("SÃO "));
    const QString nome = largos::texto(50, QStringLiteral("BRUNO "));
    const QString terceiro = largos::texto(200, QStringLiteral("TERCEIRO "));
    executa(QStringLiteral("UPDATE XOVDUNI SET UNIDESUNI = ?, UNIDESEND = ?, UNIDESBAI = ?, UNIDESCID = ?, "
                           "UNINUMTEL = '(11) 5555-0000 R 123'"),
            {escola, endereco, bairro, cidade});
    // Here the mark is "T", which makes the receipt name the third payer from RESNOMTER in place
    // of the mother.
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = ?, ALUMAERES = 'T' WHERE ALUNUMMAT = '00123'"), {nome});
    executa(QStringLiteral("UPDATE XOVDRES SET RESNOMTER = ?, RESNUMTEL = '(11) 95555-1234'"), {terceiro});
    // Touches only the four fixture titles. The two inserted next must come later, because their
    // paid amount has to stay 0. With one paid and two open titles, student 00123 shows
    // 1.275.000,00 paid and 2.550.000,00 owed.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = 1275000, CARVALPAG = 1275000"));
    titulo(QStringLiteral("00123"), QStringLiteral("P"), QStringLiteral("05"), 1275000, 0, QDate(2025, 5, 10), {}, {},
           QStringLiteral("2025"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                           "CARVALCAR, CARVALPAG, CARDATVEN) VALUES ('01', ?, '00123', 'E', '03', 3, 1275000, 0, ?)"),
            {kAno, QDate(2026, 3, 10)});
    const Cabecalho c{kAno, escola, kCabecalho.emissao};
    const QString topo = escola + QStringLiteral(" PAG. 1");
    FiltroDeDividas periodo{QStringLiteral("01"), kAno, QDate(2026, 1, 1), QDate(2026, 12, 31), {}, false};
    // Each case holds a label, a print function and the texts its output must contain, written
    // with single blanks between fields instead of the real column gaps. The lambdas capture by
    // reference, so the heading, the filter and the long names must stay alive until confere() has
    // run them.
    const QList<largos::Caso> casos{
        {"mapa",
         [&](matricial::Trabalho& t) {
             // The query result is a temporary that lives until the end of the full expression,
             // long enough for the print call that reads it. There is no check before the
             // dereference, so the query has to succeed here.
             imprimeMapa(t, *titulosDoMapa(QStringLiteral("01"), kAno, {}, Especie::Mensalidade), Especie::Mensalidade, c);
         },
         {topo, "1.275.000,00 2.550.000,00", "Total Geral: 2.550.000,00 2.550.000,00"}},
        {"recibo",
         [&](matricial::Trabalho& t) {
             // Instalment 02 is used, and its amount is expected without thousands separators,
             // unlike in the other reports.
             imprimeRecibo(t, tituloDoRecibo(QStringLiteral("01"), kAno, QStringLiteral("00123"), QStringLiteral("02"))->first(),
                           escola, QDate(2026, 3, 3));
         },
         {escola, endereco + "-" + bairro + " - Tel/Fax: (11)(11) 5555-0000 R 123",
          "Recebemos do(a) Sr(a) " + terceiro + ", a importância de R$ 1275000,00",
          "referente ao menor " + nome + ", RGM: 00123.", cidade + ", 03 de Março de 2026"}},
        {"pagamentos",
         [&](matricial::Trabalho& t) {
             imprimePagamentosDeDividas(t, *pagamentosDeDividas(periodo), *matriculasDosPagamentos(periodo), periodo, c);
         },
         {topo, "05/03/2026 1.275.000,00", "Subtotal: 1.275.000,00", "Total Geral: 2.550.000,00"}},
        {"inadimplência",
         [&](matricial::Trabalho& t) { imprimeInadimplenciaDeDividas(t, *inadimplenciaDeDividas(periodo), periodo, c); },
         {topo, "10/04/2026 1.275.000,00 (11) 95555-1234", "Total Geral: 2.550.000,00"}},
        {"resumo",
         [&](matricial::Trabalho& t) { imprimeResumo(t, *titulosDoResumo(QStringLiteral("01"), kAno, {}), c); },
         {topo, "1.275.000,00 3.825.000,00 1.275.000,00", "Totais: 1.275.000,00 5.100.000,00 2.550.000,00"}},
        {"eventos",
         [&](matricial::Trabalho& t) {
             // The dates can be left empty because the forecast ignores the period. In this list
             // the student's name is expected cut to its first 30 characters, directly followed by
             // the amount.
             const FiltroDeEventos f{QStringLiteral("01"), kAno, TipoDeRelacao::Previsao, {}, {}, 0};
             imprimeRelacaoDeEventos(t, *titulosDeEventos(f), f, {{3, QStringLiteral("PASSEIO")}}, escola, c.emissao);
         },
         {topo, nome.left(30) + " 1.275.000,00", "Total: R$ 1.275.000,00"}},
    };
    largos::confere(casos);
}

