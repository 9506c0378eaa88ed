/*
 * Tests the payment receipts, from the placing of parcels on the form to the printed page. Queries
 * fetch students or single titles, further functions turn them into page fields or body text, and
 * the windows tie these steps to their buttons. Plain tests call the pure functions with rows made
 * by hand; the fixture tests work on a database with one student and four parcels. Window tests
 * search first and print afterwards, reading the result from a capture that must exist before the
 * print click.
 */
#include "BancoDeListas.h"
#include "reports/lists/Recibos.h"
#include "reports/lists/TRel_ReciboMensalidade_Unit.h"
#include "reports/lists/TRel_Recibo_de_Mensalidade_Unit.h"
#include "platform/report/Captura.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace recibos;

namespace {

// Makes a title row with the four fields the distribution tests need, without a database. The due
// date is fixed, as those tests look only at number, type and value.
listas::Linha tituloDe(const QString& parcela, const QString& tipo, double valor)
{
    return {{QStringLiteral("CARNUMPAR"), parcela}, {QStringLiteral("CARTIPPAG"), tipo},
            {QStringLiteral("CARVALPAG"), valor}, {QStringLiteral("CARDATVEN"), QDate(2026, 3, 10)}};
}

// One student with parcels 03 to 06, of which the first three are paid. The paid sum, 300 + 400 +
// 500 = 1.200,00, is the total that recurs in the tests below.
class Recibos : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe(QStringLiteral("1S"), QStringLiteral("1a SERIE"), 1, 500);
        familia(QStringLiteral("00010"), {{"RESNOMPAI", "JOAO SOUZA"}, {"RESNOMMAE", "MARIA SOUZA"}});
        aluno(QStringLiteral("01234"), QStringLiteral("ANA SOUZA"), QStringLiteral("00010"), QStringLiteral("1S"),
              QStringLiteral("A"), {{"HISTIPPER", "M"}, {"HISNUMCHA", "01"}});
        // The class description printed as the series on the receipt; without it the page falls
        // back to the series code.
        insere(QStringLiteral("XOVDSES"), {{"SESNUMUNI", "01"}, {"SESNUMSER", "1S"}, {"SESTIPTUR", "A"},
                                           {"SESDESTUR", "1º ANO A - MANHÃ"}});
        // Parcel p is worth 100 times its number, is due on day 10 and paid on day 5 of month p.
        // Parcel 06 gets a null payment date, so it must stay off the receipts.
        for (int p = 3; p <= 6; ++p)
            titulo(QStringLiteral("01234"), QStringLiteral("P"), QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')),
                   100.0 * p, QDate(2026, p, 10), p < 6 ? QVariant(QDate(2026, p, 5)) : QVariant());
    }
    // Both parcel boxes are empty by default, which leaves the range open.
    FiltroVariasParcelas filtroP(const QString& de = {}, const QString& ate = {})
    {
        FiltroVariasParcelas f;
        f.ano = QStringLiteral("2026");
        f.tipo = QStringLiteral("P");
        f.formaDePagamento = QStringLiteral("P-Pagamento de Mensalidade.");
        f.parcelaInicial = de;
        f.parcelaFinal = ate;
        return f;
    }
};

}  // namespace

TEST(DistribuicaoDeParcelas, LinhasPeloNumeroDaParcela)
{
    struct Caso {
        QStringList parcelas;
        QList<int> linhasPreenchidas;
        int contagem;
    };
    // The first title goes to row 1 whatever its number; a later one goes to the row of its own
    // number when the form has it, otherwise to the next free row. So 03, 04, 05 fill rows 1, 4
    // and 5, a second 03 goes to row 3, and 91, 92, 99 simply follow one another.
    const QList<Caso> casos{
        {{"03", "04", "05"}, {1, 4, 5}, 3},
        {{"91", "92", "99"}, {1, 2, 3}, 3},
        {{"01", "02"}, {1, 2}, 2},
        {{"03", "03"}, {1, 3}, 2},
        // A parcel text that reads below 1 takes the next free row, as 0 does.
        {{"01", "-3", "-1"}, {1, 2, 3}, 3},
        {{"01", "00", "-3"}, {1, 2, 3}, 3},
    };
    for (const Caso& c : casos) {
        listas::Linhas titulos;
        for (const QString& p : c.parcelas)
            titulos.append(tituloDe(p, QStringLiteral("P"), 10));
        const Parcelas r = distribuiParcelas(titulos);
        QList<int> preenchidas;
        // The form has 14 rows, indexed from 0 in the array and numbered from 1 in the expected
        // lists.
        for (int i = 0; i < 14; ++i)
            if (!r.parcela[i].isEmpty())
                preenchidas << i + 1;
        EXPECT_EQ(preenchidas, c.linhasPreenchidas) << c.parcelas.join(',').toStdString();
        EXPECT_EQ(r.contagem, c.contagem);
        EXPECT_DOUBLE_EQ(r.total.reais(), 10.0 * c.parcelas.size());
    }
    // No titles at all is told by a flag of its own, not by a zero total.
    const Parcelas vazio = distribuiParcelas({});
    EXPECT_FALSE(vazio.temTitulos);
}

TEST(DistribuicaoDeParcelas, MaisDeQuatorzeTitulosSomamMasNaoContam)
{
    // Sixteen titles of 1,00 numbered 90 to 99 and then 90 to 95 again, two more than the form has
    // rows.
    listas::Linhas titulos;
    for (int i = 0; i < 16; ++i)
        titulos.append(tituloDe(QStringLiteral("9%1").arg(i % 10), QStringLiteral("M"), 1));
    const Parcelas r = distribuiParcelas(titulos);
    EXPECT_EQ(r.contagem, 14);
    EXPECT_DOUBLE_EQ(r.total.reais(), 16);
    // The titles past the fourteenth, 94 and 95, must not overwrite a row already filled, while
    // their values still enter the total.
    EXPECT_EQ(r.parcela[0], QStringLiteral("90/M"));
}

TEST_F(Recibos, FaixaDeParcelasSoOsPagos)
{
    const auto alunos = alunosDoRecibo(filtroP());
    ASSERT_TRUE(alunos);
    ASSERT_EQ(alunos->size(), 1);
    // The range is given only here; the students were fetched with both boxes empty. The two calls
    // take their filters separately, so a caller must pass the right one to each.
    const auto paginas = paginasVariasParcelas(*alunos, filtroP(QStringLiteral("03"), QStringLiteral("05")),
                                               *descricoesDeTurma(), QStringLiteral("ESCOLA"), QStringLiteral("END"));
    ASSERT_TRUE(paginas);
    const listas::Linha& p = paginas->first();
    // Rows 1, 4 and 5 are used and 2 and 3 stay blank, by the same placing rule as in the
    // distribution tests: the first parcel opens the form, the others take the row of their
    // number.
    EXPECT_EQ(p.value("P1").toString(), QStringLiteral("03/P"));
    EXPECT_EQ(p.value("V1").toString(), QStringLiteral("300,00"));
    EXPECT_EQ(p.value("D1").toString(), QStringLiteral("10/03/2026"));
    EXPECT_TRUE(p.value("P2").toString().isEmpty());
    EXPECT_TRUE(p.value("P3").toString().isEmpty());
    EXPECT_EQ(p.value("P4").toString(), QStringLiteral("04/P"));
    EXPECT_EQ(p.value("P5").toString(), QStringLiteral("05/P"));
    EXPECT_EQ(p.value("PARCELAS").toString(), QStringLiteral("3"));
    EXPECT_EQ(p.value("TOTAL").toString(), QStringLiteral("1.200,00"));
    EXPECT_EQ(p.value("SERIE").toString(), QStringLiteral("1º ANO A - MANHÃ"));
    EXPECT_EQ(p.value("CURSO").toString(), QStringLiteral("ENSINO FUNDAMENTAL"));
    // The receipt words period "M" as MATUTINO, where the class list of the same student data says
    // MANHÃ.
    EXPECT_EQ(p.value("PERIODO").toString(), QStringLiteral("MATUTINO"));
    EXPECT_EQ(p.value("ALUNO").toString(), QStringLiteral("ANA SOUZA  01234"));
    EXPECT_EQ(p.value("TITULO").toString(), QStringLiteral("RECIBO DE PAGAMENTO DE MENSALIDADE"));
}

TEST_F(Recibos, UmaTurmaTemSoOsSeusAlunosEOsSeusTitulos)
{
    // Another class of the same series and a student of another series
    // with the same parcels paid: the receipts of class B are its student's.
    aluno(QStringLiteral("01235"), QStringLiteral("BRUNO SOUZA"), QStringLiteral("00010"), QStringLiteral("1S"),
          QStringLiteral("B"), {{"HISTIPPER", "T"}, {"HISNUMCHA", "01"}});
    classe(QStringLiteral("2S"), QStringLiteral("2a SERIE"), 2, 600);
    aluno(QStringLiteral("01236"), QStringLiteral("CARLA SOUZA"), QStringLiteral("00010"), QStringLiteral("2S"),
          QStringLiteral("B"), {{"HISTIPPER", "M"}, {"HISNUMCHA", "01"}});
    titulo(QStringLiteral("01235"), QStringLiteral("P"), QStringLiteral("04"), 410, QDate(2026, 4, 10),
           QDate(2026, 4, 2));
    titulo(QStringLiteral("01236"), QStringLiteral("P"), QStringLiteral("04"), 620, QDate(2026, 4, 10),
           QDate(2026, 4, 3));
    // An empty string in a filter field means no restriction on it. The names and totals are
    // compared in order, so a title printed under the wrong student shows up as a wrong total.
    struct Caso {
        const char* serie;
        const char* turma;
        const char* rgm;
        QStringList alunos;
        QStringList totais;
    };
    // The last case types the number without its leading zero: "1236" must find student 01236.
    const Caso casos[] = {
        {"1S", "B", "", {"BRUNO SOUZA  01235"}, {"410,00"}},
        {"1S", "", "", {"ANA SOUZA  01234", "BRUNO SOUZA  01235"}, {"1.200,00", "410,00"}},
        {"", "B", "", {"BRUNO SOUZA  01235", "CARLA SOUZA  01236"}, {"410,00", "620,00"}},
        {"", "", "1236", {"CARLA SOUZA  01236"}, {"620,00"}},
    };
    for (const Caso& c : casos) {
        // A new filter on every pass, so that no criterion of the case before remains.
        auto f = filtroP();
        f.serie = QString::fromLatin1(c.serie);
        f.turma = QString::fromLatin1(c.turma);
        f.rgm = QString::fromLatin1(c.rgm);
        const auto alunos = alunosDoRecibo(f);
        ASSERT_TRUE(alunos);
        // Neither class descriptions nor school details are given, since only the student and the
        // total are compared.
        const auto paginas = paginasVariasParcelas(*alunos, f, {}, QString(), QString());
        ASSERT_TRUE(paginas);
        QStringList nomes, totais;
        for (const listas::Linha& p : *paginas) {
            nomes << p.value("ALUNO").toString();
            totais << p.value("TOTAL").toString();
        }
        EXPECT_EQ(nomes, c.alunos) << c.serie << c.turma << c.rgm;
        EXPECT_EQ(totais, c.totais) << c.serie << c.turma << c.rgm;
    }
}

TEST_F(Recibos, UmaSoCaixaDeParcelaNaoLimita)
{
    // A range needs two numbers. "xx" is not one, so the 04 is ignored as well and all three paid
    // parcels are counted; had it limited the list, only 04 and 05 would remain.
    const auto alunos = alunosDoRecibo(filtroP());
    const auto paginas = paginasVariasParcelas(*alunos, filtroP(QStringLiteral("04"), QStringLiteral("xx")), {},
                                               QString(), QString());
    ASSERT_TRUE(paginas);
    EXPECT_EQ(paginas->first().value("PARCELAS").toString(), QStringLiteral("3"));
    EXPECT_EQ(paginas->first().value("SERIE").toString(), QStringLiteral("1S"));  // no description: the code
}

TEST_F(Recibos, AlunoSemTitulosPagosTemPaginaEmBranco)
{
    auto f = filtroP();
    // The student has no titles of type "R". He still gets a page, and its total and count are
    // empty text, not zero.
    f.tipo = QStringLiteral("R");
    const auto alunos = alunosDoRecibo(f);
    const auto paginas = paginasVariasParcelas(*alunos, f, {}, QString(), QString());
    ASSERT_EQ(paginas->size(), 1);
    EXPECT_TRUE(paginas->first().value("TOTAL").toString().isEmpty());
    EXPECT_TRUE(paginas->first().value("PARCELAS").toString().isEmpty());
}

TEST_F(Recibos, JanelaVariasParcelasDuasViasPorAluno)
{
    relatorio::CapturaDeRelatorios captura;
    TRel_Recibo_de_Mensalidade_Unit janela;
    // BitBtn1 runs the query, and sbPrinter1 appears only when there is something to show. The
    // test follows that state: hidden with no type, shown after a successful query, hidden again
    // once the report has been opened.
    auto* executa = filho<QPushButton>(&janela, QStringLiteral("BitBtn1"));
    auto* visualizar = filho<QPushButton>(&janela, QStringLiteral("sbPrinter1"));
    QTest::mouseClick(executa, Qt::LeftButton);
    EXPECT_TRUE(visualizar->isHidden());  // no type chosen: nothing happens
    filho<QRadioButton>(&janela, QStringLiteral("rbTipoU"))->setChecked(true);
    QTest::mouseClick(executa, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("ABUIDADE NÃO DISPONÍVEL"));
    filho<QRadioButton>(&janela, QStringLiteral("rbTipoP"))->setChecked(true);
    QTest::mouseClick(executa, Qt::LeftButton);
    ASSERT_FALSE(visualizar->isHidden());
    QTest::mouseClick(visualizar, Qt::LeftButton);
    EXPECT_TRUE(visualizar->isHidden());
    ASSERT_EQ(captura.registros.size(), 1);
    const auto& doc = captura.ultimo().documento;
    // Both copies are on one page: the second repeats the elements of the first under names ending
    // in _2, so one student gives one page with two totals.
    ASSERT_EQ(doc.paginas.size(), 1);
    const auto& pagina = doc.paginas.first();
    EXPECT_EQ(pagina.doElemento(QStringLiteral("total")).first().texto, QStringLiteral("1.200,00"));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("total_2")).first().texto, QStringLiteral("1.200,00"));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("escola")).first().texto, QStringLiteral("COLEGIO MODELO"));
}

TEST(TextoDoRecibo, CorpoDoModeloGeral)
{
    // ALUMAERES "P" asks for the father, but his name is only blanks, so the mother's is printed.
    // The month in the text, MARÇO, is that of the due date.
    const listas::Linha l{{"ALUMAERES", "P"},  {"RESNOMPAI", "  "},      {"RESNOMMAE", "MARIA"},
                          {"ALUNOMALU", "ANA"}, {"HISNUMMAT", "01234"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"},
                          {"CARNUMPAR", "03"},  {"CARDATVEN", QDate(2026, 3, 10)}};
    EXPECT_EQ(corpoDoRecibo(l, 1234.5),
              QStringLiteral("      Recebemos do(a) Sr(a) MARIA, a importância de  R$  1.234,50 como pagamento da "
                             "mensalidade  de MARÇO, referente ao menor ANA, regularmente  matriculado na(o) 1S A, "
                             "neste estabelecimento de ensino."));
    // The day is not padded here: the 5th prints as "5", with no blank after the comma.
    EXPECT_EQ(linhaDeData(QStringLiteral("SÃO PAULO"), QDate(2026, 3, 5)), QStringLiteral("SÃO PAULO,5 de MARÇO de 2026."));
}

TEST(TextoDoRecibo, ModeloPeludinaMatriculaENivel)
{
    // ALUNUM9S "S" selects CLADESSER2, so "2º ANO" is printed instead of "1a SERIE". The grade
    // code carries a trailing blank and must still be read as ENSINO FUNDAMENTAL.
    const listas::Linha l{{"ALUMAERES", "M"},  {"RESNOMMAE", "MARIA"}, {"ALUNOMALU", "ANA"}, {"ALUNUMMAT", "01234"}, {"HISNUMMAT", "01234"},
                          {"ALUNUM9S", "S"},   {"CLADESSER", "1a SERIE"}, {"CLADESSER2", "2º ANO"},
                          {"HISTIPTUR", "B"},  {"CLACODGRA", "1 "}};
    // The first amount is the one printed; the second is only compared with it. They differ here,
    // 50 and 99, so the purpose of the payment is named.
    EXPECT_EQ(corpoDoReciboPeludina(l, 50, 99, QStringLiteral("2026")),
              QStringLiteral("      Recebemos do(a) Sr(a) MARIA, a importância de  R$ 50,00 como pagamento da matricula, "
                             "referente ao menor ANA, RGM: 01234, regularmente  matriculado na(o) 2º ANO B - ENSINO "
                             "FUNDAMENTAL, neste estabelecimento de ensino referente ao ano letivo de 2026."));
    // With equal amounts the words "como pagamento da matricula" are dropped and the text goes
    // straight from the value to "referente".
    EXPECT_TRUE(corpoDoReciboPeludina(l, 50, 50, QStringLiteral("2026")).contains(QStringLiteral("R$ 50,00 , referente")));
}

TEST_F(Recibos, BuscaPorParcelaSemFiltroDeTipo)
{
    // The same parcel number as the fee but type "E": the search has no type criterion, so both
    // are found.
    titulo(QStringLiteral("01234"), QStringLiteral("E"), QStringLiteral("03"), 40, QDate(2026, 3, 20));
    aluno(QStringLiteral("01235"), QStringLiteral("ANA SOUZA LIMA"), QStringLiteral("00010"), QStringLiteral("1S"),
          QStringLiteral("A"));
    titulo(QStringLiteral("01235"), QStringLiteral("P"), QStringLiteral("03"), 300, QDate(2026, 3, 10));
    BuscaDeParcela b;
    b.texto = QStringLiteral("souza");
    b.parcela = 3;
    b.unidade = QStringLiteral("01");
    b.ano = QStringLiteral("2026");
    // Case does not matter and the text may be anywhere in the name. The 3 are ANA SOUZA's fee and
    // event and ANA SOUZA LIMA's fee; the number 3 matches the stored "03".
    EXPECT_EQ(buscaParcela(b)->size(), 3);
    b.todasAsOcorrencias = false;
    EXPECT_EQ(buscaParcela(b)->size(), 0);  // a bare surname is not a whole name
    // Without todasAsOcorrencias the name must be equal as a whole, which shuts out ANA SOUZA
    // LIMA.
    b.texto = QStringLiteral("ana souza");
    EXPECT_EQ(buscaParcela(b)->size(), 2);  // fee and event of parcel 03
}

TEST_F(Recibos, JanelaDeUmaParcelaImprimeOAlunoSelecionado)
{
    relatorio::CapturaDeRelatorios captura;
    TRel_ReciboMensalidade_Unit janela;
    filho<QLineEdit>(&janela, QStringLiteral("edTexto"))->setText(QStringLiteral("ANA"));
    filho<QSpinBox>(&janela, QStringLiteral("seParcela"))->setValue(4);
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btnPesquisar")), Qt::LeftButton);
    auto* grade = filho<QTableWidget>(&janela, QStringLiteral("grade"));
    ASSERT_EQ(grade->rowCount(), 1);
    // Column 2 holds the payment date, the 5th, not the due date of the 10th.
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("05/04/2026"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT2")), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1);
    // PRINT2 sends the receipt to the printer straight away, with no preview.
    EXPECT_EQ(captura.ultimo().acao, relatorio::CapturaDeRelatorios::Acao::Imprimir);
    const QStringList textos = captura.ultimo().documento.paginas.first().textos();
    EXPECT_TRUE(textos.join(' ').contains(QStringLiteral("JOAO SOUZA")));
    EXPECT_TRUE(textos.join(' ').contains(QStringLiteral("ABRIL")));
    // Printing must leave the search result in place, so the clerk can go on to another row.
    EXPECT_EQ(grade->rowCount(), 1);
}

TEST_F(Recibos, PeludinaSemResultadoAvisa)
{
    TRel_ReciboMensalidade_Pelud_Unit janela;
    // No student has this number, so the search ends in a message and not in a silent empty grid.
    filho<QLineEdit>(&janela, QStringLiteral("edTexto"))->setText(QStringLiteral("99999"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btnPesquisar")), Qt::LeftButton);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Pesquisa"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
}

// The typed "Valor:" reads the Brazilian way: "1.150" is one thousand one
// hundred and fifty; a text that could be read two ways prints nothing.
TEST_F(Recibos, PeludinaValorDigitadoComPontoDeMilhar)
{
    relatorio::CapturaDeRelatorios captura;
    TRel_ReciboMensalidade_Pelud_Unit janela;
    filho<QLineEdit>(&janela, QStringLiteral("edTexto"))->setText(QStringLiteral("01234"));
    filho<QSpinBox>(&janela, QStringLiteral("seParcela"))->setValue(4);
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btnPesquisar")), Qt::LeftButton);
    auto* valor = filho<QLineEdit>(&janela, QStringLiteral("edValor"));
    // The search alone fills the box with the value of the parcel found, 400,00 for parcel 04.
    EXPECT_EQ(valor->text(), QStringLiteral("400,00"));

    valor->setText(QStringLiteral("1.150"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT2")), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1) << mensagens.ultimo().toStdString();
    EXPECT_TRUE(captura.ultimo().documento.paginas.first().textos().join(' ').contains(QStringLiteral("R$ 1.150,00")));

    // Two digits after the dot fit neither a group of thousands nor a decimal comma. The count of
    // reports stays at 1, and the typed text is left in the box for the clerk to correct.
    valor->setText(QStringLiteral("1.15"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT2")), Qt::LeftButton);
    EXPECT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(mensagens.ultimo(), ui::numeroInvalido(QStringLiteral("Valor:"), QStringLiteral("1.15")));
    EXPECT_EQ(valor->text(), QStringLiteral("1.15"));
}

// The "Valor:" box shows the amount of the row chosen in the grid, so each
// student's receipt reads what he paid; what the clerk types in it after
// choosing still wins.
TEST_F(Recibos, PeludinaValorEhODaLinhaEscolhida)
{
    aluno(QStringLiteral("00007"), QStringLiteral("BRUNO SOUZA"), QStringLiteral("00010"), QStringLiteral("1S"),
          QStringLiteral("A"));
    // The amount is far from ANA's 400,00 for the same parcel, so a value kept from the other row
    // is noticed at once.
    titulo(QStringLiteral("00007"), QStringLiteral("P"), QStringLiteral("04"), 2345.67, QDate(2026, 4, 10),
           QDate(2026, 4, 6));
    relatorio::CapturaDeRelatorios captura;
    TRel_ReciboMensalidade_Pelud_Unit janela;
    // The window must be set to search by name here; the tests above leave this box alone and
    // search by student number.
    filho<QComboBox>(&janela, QStringLiteral("rgChave"))->setCurrentText(QStringLiteral("ALUNO"));
    filho<QLineEdit>(&janela, QStringLiteral("edTexto"))->setText(QStringLiteral("SOUZA"));
    filho<QSpinBox>(&janela, QStringLiteral("seParcela"))->setValue(4);
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btnPesquisar")), Qt::LeftButton);
    auto* grade = filho<QTableWidget>(&janela, QStringLiteral("grade"));
    auto* valor = filho<QLineEdit>(&janela, QStringLiteral("edValor"));
    ASSERT_EQ(grade->rowCount(), 2);
    // Two rounds visit the rows as 0, 1, 0, 1, so the box has to follow the choice in both
    // directions, also after a print and on coming back to a row already printed.
    for (int vez = 0; vez < 2; ++vez)
        for (int linha = 0; linha < 2; ++linha) {
            grade->selectRow(linha);
            // The student is recognised by the number in column 0, so the test does not depend on
            // the order of the grid.
            const bool bruno = grade->item(linha, 0)->text() == QLatin1String("00007");
            const QString esperado = bruno ? QStringLiteral("2.345,67") : QStringLiteral("400,00");
            EXPECT_EQ(valor->text(), esperado);
            QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT2")), Qt::LeftButton);
            ASSERT_FALSE(captura.registros.isEmpty());
            EXPECT_TRUE(captura.ultimo().documento.paginas.first().textos().join(' ').contains(QStringLiteral("R$ ") + esperado))
                << grade->item(linha, 0)->text().toStdString();
        }
    // The selection must come before the typing: the loop ended on row 1, and choosing row 0
    // rewrites the box, which would wipe out an amount typed earlier.
    grade->selectRow(0);
    valor->setText(QStringLiteral("1.000,00"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT2")), Qt::LeftButton);
    EXPECT_TRUE(captura.ultimo().documento.paginas.first().textos().join(' ').contains(QStringLiteral("R$ 1.000,00")));
}

#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

TEST_F(Recibos, ReciboMatricialDeUmTitulo)
{
    BuscaDeParcela b;
    b.texto = QStringLiteral("01234");
    b.chave = Chave::RGM;
    // Asks for the exact student number, so that a single title comes back.
    b.todasAsOcorrencias = false;
    b.parcela = 3;
    b.unidade = QStringLiteral("01");
    b.ano = QStringLiteral("2026");
    // Brings the class fields along with the title; the class line below prints the series
    // description from them.
    b.comClasse = true;
    const auto linhas = buscaParcela(b);
    ASSERT_EQ(linhas->size(), 1);
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeReciboMatricial(t, linhas->first(), "2026", "COLEGIO MODELO ", "12.345", "RUA X, 1", QDate(2026, 3, 5));
    t.fecha();
    // The list counts from 0, so p[2] is the third line of the page.
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(p[2], QString(30, ' ') + "COLEGIO MODELO");
    EXPECT_EQ(p[3], QString(31, ' ') + "CGC: 12.345");
    EXPECT_EQ(p[7], QString(34, ' ') + "RECIBO");
    // The payer is padded to a fixed width so that the words after the name keep their column: 1 +
    // 62 + 15 characters make 78, inside the 80 of the format.
    EXPECT_EQ(p[11], QStringLiteral(" ") + QStringLiteral("     Recebemos do(a) Sr(a) JOAO SOUZA").leftJustified(62) + ", a importancia");
    EXPECT_EQ(p[12], QStringLiteral(" de R$ 300,00   como pagamento da mensalidade de MARCO       , referente ao"));
    // The school year goes on the line after the class: the class line cannot hold it.
    EXPECT_TRUE(captura.ultimo().transbordos().isEmpty()) << captura.ultimo().descricaoDosTransbordos().join('\n').toStdString();
    EXPECT_EQ(p[14], QStringLiteral(" na(o) 1a SERIE A       , neste estabelecimento de ensino referente ao"));
    EXPECT_EQ(p[15], QStringLiteral(" ano letivo de 2026."));
    // Unlike linhaDeData, this receipt pads the day to two digits and writes the month in lower
    // case with a capital.
    EXPECT_EQ(p[19], QString(44, ' ') + "Sao Paulo, 05 de Marco de 2026");
    EXPECT_EQ(p[24], QString(44, ' ') + QString(30, '-'));
}

// Edition 3 heads its first copy with the school's street, district and
// phone, its second with the tax number and that same line; other editions
// print the unit's three lines on both.
TEST_F(Recibos, PeludinaEdicao3TemAsLinhasDaEscolaEmCadaVia)
{
    sessao().UniCnpj = QStringLiteral("12.345.678/0001-90");
    sessao().UniEndereco = QStringLiteral("RUA DAS FLORES, 10");
    sessao().UniBairro = QStringLiteral("CENTRO");
    sessao().UniTelefone = QStringLiteral("5555-1234");
    const QString endereco = QStringLiteral("RUA DAS FLORES, 10 - CENTRO - Fone: 5555-1234");
    // Edition 7 stands for the editions without special lines. The trace adds the edition to a
    // failure message, since both passes run the same checks.
    for (int edicao : {3, 7}) {
        SCOPED_TRACE(edicao);
        sessao().TipoEscola = edicao;
        relatorio::CapturaDeRelatorios captura;
        TRel_ReciboMensalidade_Pelud_Unit janela;
        filho<QLineEdit>(&janela, QStringLiteral("edTexto"))->setText(QStringLiteral("01234"));
        filho<QSpinBox>(&janela, QStringLiteral("seParcela"))->setValue(3);
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btnPesquisar")), Qt::LeftButton);
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT1")), Qt::LeftButton);
        ASSERT_EQ(captura.registros.size(), 1);
        const auto& pagina = captura.ultimo().documento.paginas.first();
        QStringList primeira, segunda;
        for (const auto& item : pagina.doElemento(QStringLiteral("cabecalho")))
            primeira << item.texto;
        for (const auto& item : pagina.doElemento(QStringLiteral("cabecalho_2")))
            segunda << item.texto;
        // The address is looked for with last(), which needs at least one line.
        ASSERT_FALSE(primeira.isEmpty());
        if (edicao == 3) {
            EXPECT_EQ(primeira.last(), endereco);
            EXPECT_EQ(segunda.mid(0, primeira.size() - 1), primeira.mid(0, primeira.size() - 1));
            // The second copy keeps the first one's lines except the last, then adds the tax
            // number and the address, and so is one line longer.
            EXPECT_EQ(segunda.mid(primeira.size() - 1), (QStringList{QStringLiteral("CNPJ: 12.345.678/0001-90"), endereco}));
        } else {
            EXPECT_FALSE(primeira.contains(endereco));
            EXPECT_EQ(segunda, primeira);
        }
    }
}

namespace {

// The school as its clerks make it: the student window files every family
// under unit 01, also for a child of unit 02. Each enrolled student of the
// series has one receipt page, in either unit.
class RecibosDaEscola : public BancoDeTeste {
protected:
    GravadorDeMensagens mensagens;
};

TEST_F(RecibosDaEscola, CadaAlunoDaSerieTemSuaPaginaEmQualquerUnidade)
{
    // Receives the reason when the school cannot be made, and is shown if the assertion on the
    // next lines fails.
    QString erro;
    const auto escola = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(escola) << erro.toStdString();
    // No unit is set in the filter, so students of both units are expected in the answer.
    FiltroVariasParcelas f;
    f.ano = escola->ano;
    f.serie = QStringLiteral("1S");
    f.tipo = QStringLiteral("P");
    f.formaDePagamento = QStringLiteral("P-Pagamento de Mensalidade.");
    const auto alunos = alunosDoRecibo(f);
    ASSERT_TRUE(alunos);
    // Unit and number are joined into one key, so a student returned under the wrong unit, or
    // returned twice, makes the lists differ.
    QStringList rgms;
    for (const listas::Linha& a : *alunos)
        rgms << listas::texto(a, "HISNUMUNI") + QLatin1Char('|') + listas::texto(a, "HISNUMMAT");
    rgms.sort();
    // The expected students are read from the school just made, keeping those of the four names
    // that are in series 1S. Both lists are sorted because the order of the receipts is not what
    // is tested here.
    QStringList esperados;
    for (const QString& nome : {QStringLiteral("F1"), QStringLiteral("F3"), QStringLiteral("TRANSFERIDO"),
                                QStringLiteral("BOLSISTA")})
        if (escola->serieDe.value(escola->rgm.value(nome)) == QLatin1String("1S"))
            esperados << escola->unidadeDe.value(escola->rgm.value(nome)) + QLatin1Char('|') + escola->rgm.value(nome);
    esperados.sort();
    EXPECT_EQ(rgms, esperados);
}

}  // namespace
