/*
 * Runs the three dot-matrix printouts, the receipt, the letter about debts and the list of
 * transferred students, and compares the printed lines with fixed text. The fixture fills the
 * session and the tables with one student; each test adds its own titles or students, calls a
 * print function and reads the job that the capture object kept instead of a printer. Pages and
 * lines are counted from 1. A print function hands back an empty result when it printed and a
 * message when it did not, so failure tests read that result and check that no job was captured.
 */
#include "BancoComAlunos.h"
#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"

#include <QMap>
#include <gtest/gtest.h>

#include "support/ImpressaoQt.h"

namespace {

// A 66-line page with the given lines and every other line blank.
QStringList pagina(const QMap<int, QString>& linhas)
{
    QStringList saida;
    // QMap::value gives a null QString for a line that is not in the map, and a null string
    // compares equal to an empty one. An expected page therefore needs just its written lines, and
    // any text printed on another line makes the comparison fail.
    for (int l = 1; l <= 66; ++l)
        saida.append(linhas.value(l));
    return saida;
}

// Gives each test unit 01 with one student, RGM 01234, enrolled for 2026 in series 1S, class A,
// and a session that names the school. Titles are left to the tests, because the values, due dates
// and kinds are what they vary.
class ImpressosMatriciais : public BancoComAlunos {
protected:
    void SetUp() override
    {
        // The base runs first here and last in TearDown, so that the inserts and the session
        // changes happen while what it sets up is in place.
        BancoComAlunos::SetUp();
        // The copy has to be taken before the two assignments below; taken later it would hold the
        // test's own values and TearDown would restore nothing.
        anterior = sessao();
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().UniNome = QStringLiteral("COLEGIO MODELO");
        // The last argument chooses who pays: with P the receipt is made out to JOAO SOUZA, the
        // first name of the family, while the widest-text test uses T and expects the third payer.
        aluno(QStringLiteral("01"), QStringLiteral("01234"), QStringLiteral("ANA SOUZA"), QStringLiteral("00010"),
              QStringLiteral("P"));
        familia(QStringLiteral("01"), QStringLiteral("00010"), QStringLiteral("JOAO SOUZA"), QStringLiteral("MARIA SOUZA"));
        matricula(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("1S"),
                  QStringLiteral("A"));
        // The second unit names the same series code its own way.
        classe(QStringLiteral("02"), QStringLiteral("1S"), QStringLiteral("1ª SÉRIE"), 1);
        // Inserted after the row of unit 02 on purpose. A lookup by series code alone could meet
        // "1ª SÉRIE" first; the receipt and the letter must say "1o ANO", the name given by the
        // session's unit.
        classe(QStringLiteral("01"), QStringLiteral("1S"), QStringLiteral("1º ANO"), 1);
    }
    void TearDown() override
    {
        // Just these two fields are put back. The session outlives the test, so a test that
        // changes another field has to restore it itself, as the edition 3 receipt does.
        sessao().UnidadeAtual = anterior.UnidadeAtual;
        sessao().UniNome = anterior.UniNome;
        BancoComAlunos::TearDown();
    }
    // Session as it was before SetUp touched it.
    Sessao anterior;
    // Collects the jobs in printing order. A new fixture object is made for each test, so the
    // count of jobs starts again at zero.
    matricial::CapturaDeImpressao captura;
};

}  // namespace

TEST_F(ImpressosMatriciais, ReciboEmDuasViasNaMesmaPagina)
{
    // The value has one decimal and needs a thousands point: 1234.5 must print as 1.234,50. The
    // month printed, MARCO, is that of the due date, 10/03/2026.
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("P"),
           QStringLiteral("03"), 1234.5, QDate(2026, 3, 10));
    // A second fee of the same student, with another parcel number; neither its 999,00 nor ABRIL
    // may show up on the receipt of parcel 3.
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("P"),
           QStringLiteral("04"), 999, QDate(2026, 4, 10));
    // The RGM carries a trailing space and the parcel is the number 3, while the table holds
    // "01234" and "03"; both must still find the title.
    ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("01234 "), 3, 1, QDate(2026, 3, 5));
    // An ASSERT, since the lines below read the last job and there has to be one.
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const matricial::Trabalho& t = captura.ultimo();
    EXPECT_TRUE(t.visualizar());
    EXPECT_EQ(t.formato().linhas, 66);
    ASSERT_EQ(t.paginas(), 1);
    // One copy of the receipt, keyed by its lines in the upper half. Accents are gone from the
    // print: "1º ANO" comes out as "1o ANO".
    QMap<int, QString> via{
        {3, QStringLiteral("                              COLEGIO MODELO")},
        {4, QStringLiteral("                                  RECIBO")},
        {8, QStringLiteral("      Recebemos do(a) Sr(a) JOAO SOUZA                         , a importancia")},
        {9, QStringLiteral(" de R$ 1.234,50 como pagamento da mensalidade de MARCO       , referente ao")},
        {10, QStringLiteral(" menor ANA SOUZA                                 , regularmente  matriculado")},
        {11, QStringLiteral(" na(o) 1o ANO A         , neste estabelecimento de ensino referente ao,")},
        {12, QStringLiteral(" ano letivo de 2026.")},
        {17, QStringLiteral("                                            Sao Paulo, 05 de Marco de 2026")},
        {22, QStringLiteral("                                            ------------------------------")},
    };
    QMap<int, QString> esperado = via;
    // The cutting line between the copies: one blank and 77 dashes, 78 columns in all.
    esperado.insert(25, QStringLiteral(" ") + QString(77, QLatin1Char('-')));
    for (auto it = via.cbegin(); it != via.cend(); ++it)
        esperado.insert(it.key() + 24, it.value());
    EXPECT_EQ(t.linhasDaPagina(1), pagina(esperado));
}

// The receipt of a parcel is of its monthly fee, whatever other title
// (enrolment, event) holds the same parcel number and is read first.
TEST_F(ImpressosMatriciais, ReciboDaParcelaEDaMensalidade)
{
    // Three titles share parcel 01 with different kinds and values. The enrolment and the event
    // are inserted and fall due before or with the fee, so taking the first match would print
    // 1.100,00 or 45,50 instead of 7.777,77.
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("M"),
           QStringLiteral("01"), 1100, QDate(2025, 12, 10));
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("E"),
           QStringLiteral("01"), 45.5, QDate(2026, 1, 10));
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("P"),
           QStringLiteral("01"), 7777.77, QDate(2026, 1, 10));
    // A false result means that it printed; a true one carries the reason for not printing.
    ASSERT_FALSE(ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("01234"), 1, 1, QDate(2026, 1, 5)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_EQ(captura.ultimo().linha(1, 9),
              QStringLiteral(" de R$ 7.777,77 como pagamento da mensalidade de JANEIRO     , referente ao"));
    // A parcel with no fee prints no receipt of another title.
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("M"),
           QStringLiteral("02"), 1100, QDate(2026, 2, 10));
    // Parcel 02 exists only as an enrolment title. The call must return a message naming the
    // parcel and leave the count of captured jobs at one, the receipt printed above.
    const auto semMensalidade = ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("01234"), 2, 1, QDate(2026, 1, 5));
    ASSERT_TRUE(semMensalidade);
    EXPECT_TRUE(semMensalidade->texto.contains(QStringLiteral("parcela 02"))) << semMensalidade->texto.toStdString();
    EXPECT_EQ(captura.trabalhos.size(), 1);
}

TEST_F(ImpressosMatriciais, ReciboDaEdicao3DesceORecibo)
{
    // Edition 3 prints the CNPJ and the address under the school's name, so the session needs
    // both. TearDown does not cover these two fields.
    sessao().UniCnpj = QStringLiteral("12.345.678/0001-90");
    sessao().UniEndereco = QStringLiteral("RUA DAS FLORES, 10");
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("P"),
           QStringLiteral("03"), 10, QDate(2026, 3, 10));
    ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("01234"), 3, 3, QDate(2026, 3, 5));
    // Restored right after printing and before the checks, so that nothing below can leave them
    // changed for the next test.
    sessao().UniCnpj = anterior.UniCnpj;
    sessao().UniEndereco = anterior.UniEndereco;
    const matricial::Trabalho& t = captura.ultimo();
    EXPECT_EQ(t.linha(1, 4), QStringLiteral("                         CNPJ: 12.345.678/0001-90"));
    EXPECT_EQ(t.linha(1, 5), QStringLiteral("                            RUA DAS FLORES, 10"));
    EXPECT_EQ(t.linha(1, 8), QStringLiteral("                                  RECIBO"));  // four lines down
    // The cutting line moves down four as well, from 25 to 29.
    EXPECT_EQ(t.linha(1, 29), QStringLiteral(" ") + QString(77, QLatin1Char('-')));
    // The signature rule of the second copy. In the first copy it goes from 22 to 26, and the
    // copies are now 28 lines apart instead of 24, so it lands on 26 + 28 = 54.
    EXPECT_EQ(t.linha(1, 54), QStringLiteral("                                            ------------------------------"));
}

TEST_F(ImpressosMatriciais, ComunicadoComOsDebitosCorrigidosDoisPorLinha)
{
    const QString u = QStringLiteral("01"), a = QStringLiteral("2026"), r = QStringLiteral("01234");
    // Each value is corrected to the letter's date at 2% plus 0.1% for each day late. This one is
    // 125 days late on 20/05/2026: 500 x (1 + 0.02 + 0.125) = 572,50. Its parcel number, 91, is
    // the highest on the letter and it still comes first, so the number does not set the order.
    titulo(u, a, r, QStringLiteral("M"), QStringLiteral("91"), 500, QDate(2026, 1, 15));
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("02"), 100, QDate(2026, 2, 10));
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("03"), 100, QDate(2026, 3, 10));
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("04"), 0, QDate(2026, 4, 1));  // 0,00: left out
    // The empty date leaves the title unpaid and 7 is the event's number, which the letter prints
    // as "Evento:7". At 40 days late, 50 x 1.06 = 53,00.
    titulo(u, a, r, QStringLiteral("E"), QStringLiteral("05"), 50, QDate(2026, 4, 10), {}, 7);
    // This kind prints no label, just the month and the value: 80 x 1.05 = 84,00 after 30 days.
    titulo(u, a, r, QStringLiteral("R"), QStringLiteral("71"), 80, QDate(2026, 4, 20));
    // Not listed: paid, refinanced, not yet due, before the period, another unit.
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("01"), 100, QDate(2026, 1, 10), QDate(2026, 1, 9));
    titulo(u, a, r, QStringLiteral("D"), QStringLiteral("01"), 100, QDate(2026, 2, 1));
    // Due after the letter's date of 20/05/2026, so it is not a debt yet.
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("06"), 100, QDate(2026, 6, 10));
    // The day before 2025 begins. A letter of 2026 does not reach back to it.
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("12"), 100, QDate(2024, 12, 31));
    // The same RGM, year and parcel in unit 02, under another name. A query that forgot the unit
    // would add a sixth debt or print OUTRA.
    aluno(QStringLiteral("02"), r, QStringLiteral("OUTRA"), QStringLiteral("00010"), QStringLiteral("P"));
    matricula(QStringLiteral("02"), a, r, QStringLiteral("1S"), QStringLiteral("A"));
    titulo(QStringLiteral("02"), a, r, QStringLiteral("P"), QStringLiteral("02"), 100, QDate(2026, 2, 10));

    // The RGM is given without its leading zero and must still match 01234, which is also how the
    // letter prints it.
    ImprimeComunicado(QStringLiteral("2026"), QStringLiteral("1234"), QDate(2026, 5, 20));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QMap<int, QString> esperado{
        {2, QStringLiteral("                                  COLEGIO MODELO")},
        {3, QStringLiteral("                             C O M U N I C A D O")},
        {5, QStringLiteral("                                              Sao Paulo, 20 de Maio de 2026")},
        {7, QStringLiteral(" Senhores Pais,")},
        {9, QStringLiteral("      Na economia atual percebemos que a instituicao educacional e, geralmente,")},
        {10, QStringLiteral(" o primeiro alvo da inadimplencia.")},
        {11, QStringLiteral("      Contudo, vale lembrar que e atraves das mensalidades que podemos dar")},
        {12, QStringLiteral(" sequencia nos projetos previstos para o bom andamento da instituicao e assim")},
        {13, QStringLiteral(" continuar atendendo nossos alunos com a mesma qualidade.")},
        {14, QStringLiteral("      Em nossos registros nao consta(m) o(s) pagamento(s)da(s) mensalidade(s)")},
        {15, QStringLiteral(" de seu(sua) filho(a) ANA SOUZA - RGM: 01234")},
        {16, QStringLiteral(" , devidamente matriculado(a) na 1o ANO, turma A do Ensino Fundamental de")},
        {17, QStringLiteral(" 2026, referente ao (s) mes(meses) abaixo:")},
        {19, QStringLiteral(" Jan 2026Matricula->572,50             Fev 2026Mensalidade->111,90")},
        {20, QStringLiteral(" Mar 2026Mensalidade->109,10           Abr 2026Evento:7->53,00")},
        {21, QStringLiteral(" Abr 2026->84,00")},
        {22, QStringLiteral("    Total:930,50")},
        {24, QStringLiteral("      Pedimos o comparecimento na secretaria ate 3 dias depois da emissao.")},
        {26, QStringLiteral("      Caso o pagamento ja tenha sido efetuado, pedimos a gentileza de nos")},
        {27, QStringLiteral(" enviar o comprovante para regularizarmos nossos arquivos contabeis.")},
        {28, QStringLiteral("      Contamos desde ja com sua colaboracao.")},
        {31, QStringLiteral("                                                                Atenciosamente,")},
        {32, QStringLiteral("                                                                     A Direcao.")},
    };
    EXPECT_EQ(captura.ultimo().linhasDaPagina(1), pagina(esperado));
}

TEST_F(ImpressosMatriciais, ComunicadoComQuatroDebitosPoeOTotalNaColuna45)
{
    const QString u = QStringLiteral("01"), a = QStringLiteral("2026"), r = QStringLiteral("01234");
    // Four fees due on the 20th of January to April, which are 120, 89, 61 and 30 days late on the
    // letter's date.
    for (int m = 1; m <= 4; ++m)
        titulo(u, a, r, QStringLiteral("P"), QStringLiteral("0%1").arg(m), 100, QDate(2026, m, 20));
    ImprimeComunicado(a, r, QDate(2026, 5, 20));
    const matricial::Trabalho& t = captura.ultimo();
    // 114,00 + 110,90 + 108,10 + 105,00, after the second pair, at column 45
    EXPECT_EQ(t.linha(1, 20).mid(39, 8), QStringLiteral("Abr 2026"));
    EXPECT_EQ(t.linha(1, 21), QString(44, QLatin1Char(' ')) + QStringLiteral("Total:438,00"));
    // The closing text starts two lines below the total wherever that falls: total on 21 here and
    // text on 23, against 22 and 24 with five debts.
    EXPECT_EQ(t.linha(1, 23).trimmed(), QStringLiteral("Pedimos o comparecimento na secretaria ate 3 dias depois da emissao."));
}

// 340,21 due 10/02/2026 and corrected on 20/05/2026, 99 days late:
// 340,21 x 1,119 = 380,69499, worked exactly and rounded once (held to
// 1/10,000 first it would be 380,6950 and print 380,70).
TEST_F(ImpressosMatriciais, ComunicadoCorrigeUmaVezSo)
{
    const QString u = QStringLiteral("01"), a = QStringLiteral("2026"), r = QStringLiteral("01234");
    // The factor is 1 + 0.02 + 99 x 0.001 = 1.119.
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("02"), 340.21, QDate(2026, 2, 10));
    ImprimeComunicado(a, r, QDate(2026, 5, 20));
    const matricial::Trabalho& t = captura.ultimo();
    EXPECT_EQ(t.linha(1, 19), QStringLiteral(" Fev 2026Mensalidade->380,69"));
    // With a single debt the total goes at the left, on the line after it.
    EXPECT_EQ(t.linha(1, 20), QStringLiteral("    Total:380,69"));
}

// Two fees of 1.590,50 ten days late: each corrected value keeps half a
// cent (1.638,215); the total is the sum of the two values printed.
TEST_F(ImpressosMatriciais, ComunicadoSomaOsDebitosComoImpressos)
{
    const QString u = QStringLiteral("01"), a = QStringLiteral("2026"), r = QStringLiteral("01234");
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("04"), 1590.5, QDate(2026, 5, 10));
    titulo(u, a, r, QStringLiteral("P"), QStringLiteral("05"), 1590.5, QDate(2026, 5, 10));
    ImprimeComunicado(a, r, QDate(2026, 5, 20));
    const matricial::Trabalho& t = captura.ultimo();
    // Turns a printed value into whole cents by dropping its separators, so "1.638,22" becomes
    // 163822 and the sums below are exact, with no floating point.
    const auto centavos = [](const QString& texto) {
        return QString(texto).remove(QLatin1Char('.')).remove(QLatin1Char(',')).toLongLong();
    };
    // Each debt has one arrow before its value, so a line of two debts splits into three pieces.
    // The second piece holds the first value followed by the label of the second debt.
    const QStringList linha = t.linha(1, 19).split(QStringLiteral("->"));
    ASSERT_EQ(linha.size(), 3) << t.linha(1, 19).toStdString();
    // Cuts the piece at its first blank, which leaves the value without the next debt's month and
    // label.
    const qint64 primeiro = centavos(linha[1].section(QLatin1Char(' '), 0, 0));
    const qint64 segundo = centavos(linha[2].trimmed());
    EXPECT_EQ(primeiro, segundo);
    const QString total = t.linha(1, 20).trimmed();
    ASSERT_TRUE(total.startsWith(QStringLiteral("Total:"))) << total.toStdString();
    // Skips the six characters of "Total:". The check does not fix which way half a cent is
    // rounded, just that the total agrees with what the reader can add up on the page.
    EXPECT_EQ(centavos(total.mid(6)), primeiro + segundo) << t.linha(1, 19).toStdString() << " / " << total.toStdString();
}

// A letter of a year he has no record of in the unit (he left it, or the
// record was deleted), for the debts of the year before: it claims no class.
TEST_F(ImpressosMatriciais, ComunicadoSemMatriculaNoAnoNaoDizTurma)
{
    // SetUp enrols the student in 2026 alone, so a letter for 2027 finds this debt but no
    // enrolment.
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("01234"), QStringLiteral("P"), QStringLiteral("11"), 100,
           QDate(2026, 11, 10));
    ImprimeComunicado(QStringLiteral("2027"), QStringLiteral("01234"), QDate(2027, 2, 1));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const matricial::Trabalho& t = captura.ultimo();
    EXPECT_EQ(t.linha(1, 15), QStringLiteral(" de seu(sua) filho(a) ANA SOUZA - RGM: 01234"));
    EXPECT_EQ(t.linha(1, 16), QStringLiteral(" , sem matricula nesta unidade no ano letivo de"));
}

TEST_F(ImpressosMatriciais, ComunicadoSemDebitosImprimeTotalZero)
{
    // No title was inserted. Having no debts is not a failure: the letter is still printed.
    ImprimeComunicado(QStringLiteral("2026"), QStringLiteral("01234"), QDate(2026, 5, 20));
    const matricial::Trabalho& t = captura.ultimo();
    EXPECT_EQ(t.linha(1, 19), QString());
    EXPECT_EQ(t.linha(1, 20), QStringLiteral("    Total:00,00"));
}

TEST_F(ImpressosMatriciais, ComunicadoComAnoOuRgmInvalidoNaoImprime)
{
    // Has to exist before the calls, so that a message box opened by them would be recorded and
    // counted at the end.
    GravadorDeMensagens mensagens;
    const auto ano = ImprimeComunicado(QStringLiteral("20X6"), QStringLiteral("01234"), QDate(2026, 5, 20));
    const auto rgm = ImprimeComunicado(QStringLiteral("2026"), QStringLiteral("ABC"), QDate(2026, 5, 20));
    EXPECT_TRUE(captura.trabalhos.isEmpty());
    // Both must hold a message before their texts are read below.
    ASSERT_TRUE(ano && rgm);
    EXPECT_EQ(ano->texto, QStringLiteral("'20X6' não é um número inteiro válido."));
    EXPECT_EQ(rgm->texto, QStringLiteral("'ABC' não é um número inteiro válido."));
    // The window that asked shows it; the printout itself shows nothing.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(ImpressosMatriciais, ConsultaQueFalhaDevolveOMotivoENaoImprimeReciboVazio)
{
    GravadorDeMensagens mensagens;
    // Takes away a table that both printouts read, so their queries fail rather than come back
    // empty.
    executa(QStringLiteral("DROP TABLE XOVDCAR"));
    // There is no title for parcel 3 anyway, which alone would be refused with another text. The
    // check on the database's message below tells the two cases apart.
    const auto recibo = ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("01234"), 3, 1);
    // A failed query taken for an empty one would print a letter with a total of zero, as the test
    // without debts shows; here no job may be captured.
    const auto comunicado = ImprimeComunicado(QStringLiteral("2026"), QStringLiteral("01234"));
    EXPECT_TRUE(captura.trabalhos.isEmpty());
    for (const auto& falha : {recibo, comunicado}) {
        ASSERT_TRUE(falha);
        EXPECT_TRUE(falha->texto.contains(QStringLiteral("Erro do banco de dados:"))) << falha->texto.toStdString();
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(ImpressosMatriciais, TransferidosComCabecalhoRepetidoETotal)
{
    for (int i = 1; i <= 60; ++i) {
        const QString rgm = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        // Gives each student a series of his own: 1 is A1, 10 is A0, 48 is E8 and 60 is F0. A row
        // that paired a student with another one's series would show.
        const QString serie = QString(QChar(u'A' + (i - 1) / 10)) + QString::number(i % 10);
        classe(QStringLiteral("01"), serie, serie, i);
        aluno(QStringLiteral("01"), rgm, QStringLiteral("ALUNO TRANSFERIDO NUMERO %1 COM NOME LONGO").arg(i),
              QStringLiteral("00010"), QStringLiteral("P"));
        // Odd students have the status T and even ones A, yet all 60 must be listed, so the status
        // is not what selects them.
        matricula(QStringLiteral("01"), QStringLiteral("2026"), rgm, serie, QStringLiteral("A"),
                  i % 2 ? QStringLiteral("T") : QStringLiteral("A"));
        // The leaving date is what the 60 have in common. ANA, RGM 01234, is outside this range
        // and keeps no date, so she is not in the list or its total.
        executa(QStringLiteral("UPDATE XOVDHIS SET HISTRAN = ?, HIS_CARNE = 'S' WHERE HISNUMMAT = ?"),
                {QDate(2026, 3, 2), rgm});
    }
    ImprimeTransferidos(QStringLiteral("01"), QStringLiteral("2026"), QDateTime(QDate(2026, 5, 20), QTime(14, 30)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const matricial::Trabalho& t = captura.ultimo();
    ASSERT_EQ(t.paginas(), 2);
    const QMap<int, QString> cabecalho{
        {2, QStringLiteral(" ANO LETIVO:2026        COLEGIO MODELO")},
        {4, QStringLiteral("    RELACAO DE ALUNOS TRANSFERIDOS   DATA DE EMISSAO 20/05/2026 14:30")},
        {8, QStringLiteral(" RGM         DT SAIDA     NOME                             GERAR CARNE?")},
        {9, QStringLiteral(" =========================================================================")},
    };
    // The heading must be whole on both pages, not just on the first.
    for (int p = 1; p <= 2; ++p)
        for (auto it = cabecalho.cbegin(); it != cabecalho.cend(); ++it)
            EXPECT_EQ(t.linha(p, it.key()), it.value()) << p << " " << it.key();
    // The name is cut to 35 characters, which drops LONGO. The list starts with A1 and not A0, so
    // the series code does not set the order.
    EXPECT_EQ(t.linha(1, 10), QStringLiteral(" 00001 - A1  02/03/2026  ALUNO TRANSFERIDO NUMERO 1 COM NOME    S"));
    EXPECT_EQ(t.linha(1, 57).left(11), QStringLiteral(" 00048 - E8"));
    EXPECT_EQ(t.linha(1, 58), QString());
    EXPECT_EQ(t.linha(2, 10).left(11), QStringLiteral(" 00049 - E9"));
    EXPECT_EQ(t.linha(2, 21).left(11), QStringLiteral(" 00060 - F0"));
    EXPECT_EQ(t.linha(2, 22), QString());
    EXPECT_EQ(t.linha(2, 23), QStringLiteral("                   Total de alunos:60"));
}

TEST_F(ImpressosMatriciais, TransferidosSemAlunosSoCabecalho)
{
    // ANA is enrolled but has no leaving date, so the list is empty. It still prints one page.
    ImprimeTransferidos(QStringLiteral("01"), QStringLiteral("2026"), QDateTime(QDate(2026, 5, 20), QTime(14, 30)));
    const matricial::Trabalho& t = captura.ultimo();
    ASSERT_EQ(t.paginas(), 1);
    EXPECT_EQ(t.linha(1, 9).trimmed(), QString(73, QLatin1Char('=')));
    // Covers the rest of the page, so a total of zero would fail here too: an empty list prints no
    // total line.
    for (int l = 10; l <= 66; ++l)
        EXPECT_EQ(t.linha(1, l), QString()) << l;
}

// At the widest texts a school types (a school name of 60, a student of 50,
// a third payer of 200, a class of 12) and a fee of millions, the receipt,
// the letter and the transferred list print every text whole within the
// page; the receipt's two copies still share one page.
TEST_F(ImpressosMatriciais, ImpressosNaLarguraMaximaDosDadosImprimemTudo)
{
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const QString nome = largos::texto(50, QStringLiteral("ALUNA "));
    const QString terceiro = largos::texto(200, QStringLiteral("TERCEIRO "));
    const QString classe12 = largos::texto(12, QStringLiteral("SÉRIE "));
    // TearDown puts the school's name back.
    sessao().UniNome = escola;
    // Payer T, so the receipt must carry the 200 characters of the third payer and not PAI.
    aluno(QStringLiteral("01"), QStringLiteral("04321"), nome, QStringLiteral("00020"), QStringLiteral("T"));
    familia(QStringLiteral("01"), QStringLiteral("00020"), QStringLiteral("PAI"), QStringLiteral("MAE"), terceiro);
    matricula(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("04321"), QStringLiteral("9S"),
              QStringLiteral("B"), QStringLiteral("T"));
    classe(QStringLiteral("01"), QStringLiteral("9S"), classe12, 2);
    // The receipt names the month of the due date: February, the widest name.
    titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("04321"), QStringLiteral("P"),
           QStringLiteral("09"), 1234567.89, QDate(2026, 2, 10));
    // Both editions are tried, as edition 3 adds lines to each copy and has less room left for the
    // wrapped texts.
    for (int edicao : {1, 3}) {
        SCOPED_TRACE(edicao);
        ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("04321"), 9, edicao, QDate(2026, 5, 20));
        const matricial::Trabalho& recibo = captura.ultimo();
        EXPECT_EQ(recibo.paginas(), 1);
        // The helper returns the texts it did not find in the job, so an empty list means that
        // each one was printed whole, and a failure shows which were not.
        EXPECT_EQ(largos::faltas(recibo, {escola, QStringLiteral("Recebemos do(a) Sr(a) ") + terceiro + QStringLiteral(", a importância"),
                                          QStringLiteral("de R$ 1.234.567,89 como pagamento da mensalidade de FEVEREIRO"),
                                          // His record says he left ("T", no day kept).
                                          QStringLiteral("menor ") + nome + QStringLiteral(", transferido(a)"),
                                          classe12 + QStringLiteral(" B , neste estabelecimento")}),
                  QStringList());
    }
    ImprimeComunicado(QStringLiteral("2026"), QStringLiteral("04321"), QDate(2026, 5, 20));
    // The letter's heading holds 50 characters of the school's name, so that much is expected of
    // its 60; the student and the class must be whole.
    EXPECT_EQ(largos::faltas(captura.ultimo(), {escola.left(50), QStringLiteral("de seu(sua) filho(a) ") + nome + QStringLiteral(" - RGM: 04321"),
                                               QStringLiteral("transferido(a) da ") + classe12 + QStringLiteral(", turma B")}),
              QStringList());
    ImprimeTransferidos(QStringLiteral("01"), QStringLiteral("2026"), QDateTime(QDate(2026, 5, 20), QTime(14, 30)));
    // The list keeps 35 characters of a student's name, the same cut as in the test with 60
    // students, while the school's name appears in full.
    EXPECT_EQ(largos::faltas(captura.ultimo(), {escola, nome.left(35)}), QStringList());
}
