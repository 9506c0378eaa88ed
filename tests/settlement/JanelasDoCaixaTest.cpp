/*
 * Drives the sale window and the corrections window through their widgets, then checks the screen,
 * the rows of XOVDPAG and the print job. A sale test enters a student, picks products in the
 * panel, saves with F5 and reads the stored row back by SQL; a correction test finds a row through
 * the student, edits it and saves or deletes it. One fixture inserts two plain products for unit
 * 01, the other registers long names and large prices and moves the session to unit 02. Answers to
 * questions are queued in mensagens before the key or click that raises them.
 */
#include "BaseDaBaixa.h"
#include "support/NaEscolaDasJanelas.h"
#include "masterdata/TFrm_CadAluno_Unit.h"
#include "settlement/TFrm_BaixaTituloManual_Unit.h"
#include "settlement/TFrm_pagmanu_Unit.h"
#include "platform/textprint/Saida.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/textprint/Trabalho.h"
#include "support/Janelas.h"
#include "support/OutraEstacao.h"
#include "support/TextosLargos.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The corrections window's search: the student whose name begins with the
// text, chosen in the search dialog.
void pesquisaNaManutencao(TFrm_pagmanu_Unit& janela, const QString& nome)
{
    // The steps inside the dialog are handed over before the click that opens it: a modal dialog
    // holds that click until it closes, so steps written after the click would come too late. The
    // name is captured by value for the same reason, as the callback runs later than this line.
    aoAbrirModal([nome](QWidget* pesquisa) {
        QTest::keyClicks(pesquisa->findChild<QLineEdit*>(QStringLiteral("EdLocalizar")), nome);
        QTest::mouseClick(pesquisa->findChild<QPushButton*>(QStringLiteral("BUTExecute")), Qt::LeftButton);
        QTest::mouseClick(pesquisa->findChild<QPushButton*>(QStringLiteral("BTNConfirmar")), Qt::LeftButton);
    });
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnPesquisar")), Qt::LeftButton);
}

// Adds two products to what the base prepares. They differ in price and in first letters, so "cam"
// or "ber" finds one of them and the amount stored tells which one was charged: 30 for the shirt,
// 45 for the shorts.
class JanelasDoCaixa : public BaseDaBaixa {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below already work on its tables.
        BaseDaBaixa::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO, PRODPRVND) VALUES "
                               "('01', '001', 'CAMISETA', 30)"));
        executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO, PRODPRVND) VALUES "
                               "('01', '002', 'BERMUDA', 45)"));
    }
};

TEST_F(JanelasDoCaixa, VendeUmProdutoEscolhidoNoPainel)
{
    TFrm_BaixaTituloManual_Unit janela;
    janela.caixaRgm()->setText(QStringLiteral("12"));
    janela.show();
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LBLAluno"))->text(), QStringLiteral("ANA AVILA"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    // The "0" has to be in the cell before the cell becomes current, so that the window finds it
    // there when the clerk arrives on the line.
    grade->item(1, 0)->setText(QStringLiteral("0"));
    grade->setCurrentCell(1, 0);  // a "0" product opens the picker
    auto* painel = janela.findChild<QWidget*>(QStringLiteral("PanelProduto"));
    ASSERT_TRUE(painel->isVisible());
    // Lower case on purpose: "ber" must find BERMUDA whatever the case of the letters typed.
    QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("EdDescProduto")), QStringLiteral("ber"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNOk")), Qt::LeftButton);
    EXPECT_FALSE(painel->isVisible());
    EXPECT_EQ(grade->item(1, 0)->text(), QStringLiteral("002-BERMUDA"));
    // The picker fills in a quantity of 1. The next line changes it to 2, so the final amount
    // shows that the quantity in the grid is the one charged.
    EXPECT_EQ(grade->item(1, 2)->text(), QStringLiteral("1"));
    grade->item(1, 2)->setText(QStringLiteral("2"));
    // Queued before F5, as the receipt question is asked while the key press is still being
    // handled.
    mensagens.responde(ui::Resposta::Nao);  // no receipt
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Deseja imprimir recibo ?"));
    EXPECT_FALSE(janela.isVisible());
    // Two pairs of shorts at 45 with no discount: 2 x 45 = 90.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PAGVALPAG FROM XOVDPAG WHERE PAGNUMMAT = '00012'")).toDouble(), 90);
}

TEST_F(JanelasDoCaixa, CadaJanelaGuardaOsPrecosQueEscolheu)
{
    TFrm_BaixaTituloManual_Unit primeira;
    primeira.caixaRgm()->setText(QStringLiteral("12"));
    primeira.show();
    auto* grade = primeira.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    grade->item(1, 0)->setText(QStringLiteral("0"));
    grade->setCurrentCell(1, 0);
    QTest::keyClicks(primeira.findChild<QLineEdit*>(QStringLiteral("EdDescProduto")), QStringLiteral("ber"));
    QTest::mouseClick(primeira.findChild<QPushButton*>(QStringLiteral("BTNOk")), Qt::LeftButton);
    ASSERT_EQ(primeira.linhas().at(1).preco, db::Dinheiro::deCentavos(4500));

    // A line typed by hand in another window has no price picked for it.
    TFrm_BaixaTituloManual_Unit segunda;
    EXPECT_EQ(segunda.linhas().at(1).preco, db::Dinheiro());
}

// Makes the database itself refuse the sale and checks that its reason reaches the clerk and that
// no row is left behind.
TEST_F(JanelasDoCaixa, GravacaoRecusadaMostraOMotivoDoBanco)
{
    // The exception is created first because the trigger names it. The trigger then raises it on
    // every insert into XOVDPAG, whatever the values, so the failure does not depend on the sale
    // typed below.
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'venda recusada pelo banco'"));
    executa(QStringLiteral("CREATE TRIGGER RECUSA_VENDA FOR XOVDPAG BEFORE INSERT AS BEGIN EXCEPTION RECUSA; END"));
    TFrm_BaixaTituloManual_Unit janela;
    janela.caixaRgm()->setText(QStringLiteral("12"));
    janela.show();
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    grade->item(0, 0)->setText(QStringLiteral("0"));
    grade->setCurrentCell(0, 0);
    QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("EdDescProduto")), QStringLiteral("cam"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNOk")), Qt::LeftButton);
    // No answer is queued here: the refused sale has to end with the error, not with the receipt
    // question.
    QTest::keyClick(&janela, Qt::Key_F5);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    const auto& m = mensagens.mostradas.last();
    EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
    // Only the opening line and the database's own phrase are compared. The database layer may put
    // further text around the phrase, so the whole message is not fixed here.
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Impossível criar Generator\n"))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QStringLiteral("venda recusada pelo banco"))) << m.texto.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG")), 0);
}

// Corrects the first of two rows and deletes the second, checking after each step both the table
// and the grid, which must follow the change without a new search.
TEST_F(JanelasDoCaixa, ManutencaoCorrigeEExclui)
{
    // The two rows differ in product, day and amount, so the test can tell them apart: product 1
    // on 5 March for 30, product 2 on 6 March for 45.
    executa(QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGTIPPAG, PAGCODPROD, PAGDATPAG, PAGQTD, "
                           "PAGPERDES, PAGVALPAG) VALUES ('01', ?, '00012', 'E', 1, ?, 1, 0, 30)"),
            {ano(), QDate(QDate::currentDate().year(), 3, 5)});
    executa(QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGTIPPAG, PAGCODPROD, PAGDATPAG, PAGQTD, "
                           "PAGPERDES, PAGVALPAG) VALUES ('01', ?, '00012', 'E', 2, ?, 1, 0, 45)"),
            {ano(), QDate(QDate::currentDate().year(), 3, 6)});
    TFrm_pagmanu_Unit janela;
    janela.show();
    pesquisaNaManutencao(janela, QStringLiteral("ana"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LBLNome"))->text(), QStringLiteral("ANA AVILA"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LBLResponsavel"))->text(), QStringLiteral("PAI"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grade->rowCount(), 2);
    auto* valorPago = janela.findChild<QLineEdit*>(QStringLiteral("EdValor"));
    // No grid row has been clicked yet: after the search the editor already holds the first row,
    // the one of 5 March.
    EXPECT_EQ(valorPago->text(), QStringLiteral("30,00"));
    // Typed with a comma and a single decimal. The table must receive 12.5, while the grid writes
    // the same amount with two decimals, "12,50".
    valorPago->setText(QStringLiteral("12,5"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGrava")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PAGVALPAG FROM XOVDPAG WHERE PAGCODPROD = 1")).toDouble(), 12.5);
    EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("12,50"));

    // The deletion acts on the current row, so the second row is made current before the button is
    // pressed.
    grade->setCurrentCell(1, 0);
    mensagens.responde(ui::Resposta::Sim);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnDel")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Excluir o registro atual ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG")), 1);
    EXPECT_EQ(grade->rowCount(), 1);
}

// A correction of the amount paid keeps the discount the sale stored to
// its fourth decimal: the box shows what the row holds.
TEST_F(JanelasDoCaixa, CorrigirOValorMantemODescontoDaVenda)
{
    // The figures fit together: 30 less 12.3456 percent is 26.29632, which is 26.30 to the cent.
    // The four decimals matter, as a discount such as 12.5 would look the same after being cut to
    // two.
    executa(QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGTIPPAG, PAGCODPROD, PAGDATPAG, PAGQTD, "
                           "PAGPERDES, PAGVALPAG) VALUES ('01', ?, '00012', 'E', 1, ?, 1, 12.3456, 26.30)"),
            {ano(), QDate(QDate::currentDate().year(), 3, 5)});
    TFrm_pagmanu_Unit janela;
    janela.show();
    pesquisaNaManutencao(janela, QStringLiteral("ana"));
    // Checked before saving: if the box showed 12,35, saving could put the shortened discount back
    // into the row.
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("EdDesc"))->text(), QStringLiteral("12,3456"));
    // One cent less than the stored amount and nothing else touched, so a change in PAGPERDES
    // could come only from the saving itself.
    janela.findChild<QLineEdit*>(QStringLiteral("EdValor"))->setText(QStringLiteral("26,29"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGrava")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PAGVALPAG FROM XOVDPAG WHERE PAGCODPROD = 1")).toDouble(), 26.29);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PAGPERDES FROM XOVDPAG WHERE PAGCODPROD = 1")).toDouble(), 12.3456);
}

// Opened while the Tovane student window shows a student, the corrections
// window starts on that student and lists the student's rows.
TEST_F(JanelasDoCaixa, ManutencaoTomaOAlunoDaJanelaTovane)
{
    executa(QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGTIPPAG, PAGCODPROD, PAGDATPAG, PAGQTD, "
                           "PAGPERDES, PAGVALPAG) VALUES ('01', ?, '00012', 'E', 1, ?, 1, 0, 30)"),
            {ano(), QDate(QDate::currentDate().year(), 3, 5)});
    // The student window has to be open with its student found before the corrections window is
    // constructed, and it stays alive until the end of the test.
    TFrm_CadAluno_Unit tovane;
    tovane.show();
    QTest::keyClicks(tovane.findChild<QLineEdit*>(QStringLiteral("Ed_Localizar")), QStringLiteral("12"));
    QTest::mouseClick(tovane.findChild<QPushButton*>(QStringLiteral("BtnLocalizar")), Qt::LeftButton);
    // This window is never shown, so the student, the labels and the list must already be filled
    // in when the constructor returns. "12" was typed in the other window, but the box here holds
    // the five-digit "00012".
    TFrm_pagmanu_Unit janela;
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("MKRGM"))->text(), QStringLiteral("00012"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LBLNome"))->text(), QStringLiteral("ANA AVILA"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LBLSerie"))->text(), QStringLiteral("1S"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LBLResponsavel"))->text(), QStringLiteral("PAI"));
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 1);
}

// The corrections editor moves between its boxes with Enter and the arrows,
// as the clerk types a date, a quantity, a discount and a value in a row.
TEST_F(JanelasDoCaixa, ManutencaoAndaEntreOsCamposComAsSetas)
{
    TFrm_pagmanu_Unit janela;
    janela.show();
    // QApplication::focusWidget() gives a widget only while a window of the application is active.
    // Without this wait the focus checks would fail for a reason unrelated to the keys.
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* pagamento = janela.findChild<QLineEdit*>(QStringLiteral("EdPagamento"));
    auto* qtd = janela.findChild<QLineEdit*>(QStringLiteral("EdQtd"));
    auto* desconto = janela.findChild<QLineEdit*>(QStringLiteral("EdDesc"));
    pagamento->setFocus();
    // The path is payment date, Down to quantity, Enter to discount, then Up twice back to the
    // payment date. Enter and Down therefore both move forward. Each key is sent to the widget
    // named in the call.
    QTest::keyClick(pagamento, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), qtd);
    QTest::keyClick(qtd, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), desconto);
    QTest::keyClick(desconto, Qt::Key_Up);
    QTest::keyClick(qtd, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), pagamento);
}


// The school as its clerks make it, at the counter of unit 02. Each unit's
// product register numbers its products from "001", so 001 is another
// product in each unit; the names fill their 50 characters and the kit
// costs more than 1.000,00.
class CaixaNaEscolaDasJanelas : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        // A skip or a fatal failure in the base returns only from the base's own SetUp, so this
        // one must look for it and stop. Going on would use a school that may not have been made,
        // for example through escola at the end.
        if (IsSkipped() || HasFatalFailure())
            return;
        QString erro;
        // Unit 01 gets a product only so that its 001 differs from the 001 of unit 02. If a window
        // looked up the code without the unit, the diary would turn up in place of the kit.
        ASSERT_TRUE(escola_das_janelas::cadastraProduto(QStringLiteral("01"), agenda, QStringLiteral("35,00"), &erro))
            << erro.toStdString();
        // The order of these two registrations gives the codes the tests rely on: the kit becomes
        // 001 and the shirt 002 in unit 02.
        ASSERT_TRUE(escola_das_janelas::cadastraProduto(QStringLiteral("02"), kit, QStringLiteral("1.234,56"), &erro))
            << erro.toStdString();
        ASSERT_TRUE(escola_das_janelas::cadastraProduto(QStringLiteral("02"), camiseta, QStringLiteral("89,90"), &erro))
            << erro.toStdString();
        // The session is shared by the windows, so it is set here, before a test constructs one.
        // From this point sales are typed as CAIXA in unit 02, and the tests look for their rows
        // under PAGNUMUNI = '02'.
        sessao().UsuarioLogado = QStringLiteral("CAIXA");
        sessao().UnidadeAtual = QStringLiteral("02");
        sessao().LegendaUnidade =
            QStringLiteral("02 - ")
            + valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '02'")).toString();
        // The student is looked up by key, as the number is given out when the school is made and
        // the tests cannot write it down as a constant.
        rgm = escola->rgm.value(QStringLiteral("OUTRO"));
    }

    // Picks for the grid line the product whose name begins with the text,
    // in the product panel, as the clerk does.
    static void escolhe(TFrm_BaixaTituloManual_Unit& janela, int linha, const QString& inicio)
    {
        // Works for the first line and for later ones in the same window. The text passed should
        // begin the name of one product only, as the button takes what the search has found.
        auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        grade->item(linha, 0)->setText(QStringLiteral("0"));
        grade->setCurrentCell(linha, 0);
        auto* busca = janela.findChild<QLineEdit*>(QStringLiteral("EdDescProduto"));
        // A second pick may find the text of the first still in the box, and keyClicks adds to
        // what is there: "KIT" followed by "CAM" would search for "KITCAM".
        busca->clear();
        QTest::keyClicks(busca, inicio);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNOk")), Qt::LeftButton);
    }

    // These names are built with the fixture object, before SetUp runs, so SetUp can register them
    // and the tests can compare the printed text with the same strings.
    const QString agenda = escola_das_janelas::textoCheio(QStringLiteral("AGENDA ESCOLAR ANUAL"), 50);
    const QString kit = escola_das_janelas::textoCheio(QStringLiteral("KIT UNIFORME DE INVERNO COM AGASALHO E CALÇA"), 50);
    const QString camiseta = escola_das_janelas::textoCheio(QStringLiteral("CAMISETA MANGA LONGA DO ENSINO MÉDIO"), 50);
    QString rgm;
};

// Two lines of a sale in unit 02, the receipt asked for: each product's
// whole name prints in its room, clear of the number, quantity and amount
// beside it, in both copies, with the unit's own product and total.
TEST_F(CaixaNaEscolaDasJanelas, TheReceiptPrintsEachWholeNameClearOfTheColumnsBesideIt)
{
    TFrm_BaixaTituloManual_Unit janela;
    janela.caixaRgm()->setText(rgm);
    janela.show();
    escolhe(janela, 0, QStringLiteral("KIT"));
    escolhe(janela, 1, QStringLiteral("CAM"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    // Code 001 must be the kit of unit 02; in unit 01 the same code is the diary.
    ASSERT_TRUE(grade->item(0, 0)->text().startsWith(QStringLiteral("001-KIT"))) << grade->item(0, 0)->text().toStdString();
    grade->item(0, 2)->setText(QStringLiteral("2"));
    // Has to exist before F5: the job is printed while the key is handled, and the capture
    // collects it in trabalhos for the checks below.
    matricial::CapturaDeImpressao captura;
    mensagens.responde(ui::Resposta::Sim);
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Deseja imprimir recibo ?"));
    // Each grid line becomes a row of its own, so a sale with two products stores two rows.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG WHERE PAGNUMUNI = '02' AND PAGNUMMAT = ?"), {rgm}), 2);
    // Both copies of the receipt belong to one job, which is why the names and the total are each
    // counted twice further down.
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const matricial::Trabalho& t = captura.ultimo();
    // An empty list means that no text of the job runs over another; on failure the list itself is
    // printed and shows which ones collide.
    EXPECT_EQ(largos::sobreposicoes(t), QStringList());
    // What column 2 prints, line after line: the names read whole.
    QStringList daPrimeiraColuna;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        // Sorted in a copy, as the job is read only. The sort is stable, so texts on the same line
        // keep the order in which they were printed.
        QList<matricial::Texto> textos = p.textos;
        std::stable_sort(textos.begin(), textos.end(),
                         [](const matricial::Texto& a, const matricial::Texto& b) { return a.linha < b.linha; });
        for (const matricial::Texto& x : textos)
            if (x.coluna == 2)
                daPrimeiraColuna << x.texto;
    }
    // A long name may be broken over several lines. Joining the pieces with one space gives the
    // whole name back when it was broken at a space, while a name that was cut short or broken
    // inside a word would not be found.
    const QString nomes = daPrimeiraColuna.join(QLatin1Char(' '));
    for (const QString& nome : {kit, camiseta})
        EXPECT_EQ(nomes.count(nome), 2) << nomes.toStdString();
    // The first 20 characters are "AGENDA ESCOLAR ANUAL", enough to recognise the product of unit
    // 01 without depending on the filling up to 50.
    EXPECT_FALSE(nomes.contains(agenda.left(20)));
    // Two kits and one shirt: 2 x 1.234,56 = 2.469,12, plus 89,90 gives 2.559,02, printed once in
    // each copy.
    EXPECT_EQ(largos::textoDoTrabalho(t).count(QStringLiteral("Total R$ 2.559,02")), 2);
}


// A sale that is not stored (a date, quantity or discount that cannot be
// read on a line with a product, a bank or cheque number longer than its
// column) is named and stays on the screen as typed, to be put right and
// saved again.
TEST_F(CaixaNaEscolaDasJanelas, ASaleThatIsNotStoredStaysOnTheScreenAsTyped)
{
    // Columns of the sale grid; column 0 is the product.
    enum { Data = 1, Qtd = 2, Desconto = 3, Banco = 4, Cheque = 5 };
    // One wrong entry: the column it goes into, the text typed, and the part of the message that
    // must name it.
    struct Caso {
        int coluna;
        QString texto;
        QString mensagem;
    };
    // Each text fails for one reason: a day that does not exist, a letter in a whole number, a
    // point where the decimal comma belongs, eight letters in a column of 4, and 16 digits in a
    // column of 15, just one too many.
    const Caso casos[] = {
        {Data, QStringLiteral("31/02/2026"), ui::dataInvalida(QStringLiteral("Dt pagto"), QStringLiteral("31/02/2026"))},
        {Qtd, QStringLiteral("2X"), QStringLiteral("'2X' não é um número inteiro válido.")},
        {Desconto, QStringLiteral("1.5"), ui::numeroInvalido(QStringLiteral("Desconto"), QStringLiteral("1.5"))},
        {Banco, QStringLiteral("BRADESCO"), QStringLiteral("Banco \"BRADESCO\" tem mais de 4 caracteres.")},
        {Cheque, QStringLiteral("0001234567890123"),
         QStringLiteral("N.o cheque \"0001234567890123\" tem mais de 15 caracteres.")},
    };
    matricial::CapturaDeImpressao captura;  // a sale stored by mistake prints no preview
    TFrm_BaixaTituloManual_Unit janela;
    janela.caixaRgm()->setText(rgm);
    janela.show();
    escolhe(janela, 0, QStringLiteral("KIT"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    const QString produto = grade->item(0, 0)->text();
    // All the cases run in the same window and on the same line, so each round also depends on the
    // previous refusal having left the window open and usable.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Kept so that the cell can be restored at the end of the round. Otherwise the next round
        // would still hold this mistake and could be refused for the wrong reason.
        const QString antes = grade->item(0, c.coluna)->text();
        grade->item(0, c.coluna)->setText(c.texto);
        QTest::keyClick(&janela, Qt::Key_F5);
        ASSERT_FALSE(mensagens.mostradas.isEmpty());
        EXPECT_TRUE(mensagens.mostradas.last().texto.contains(c.mensagem)) << mensagens.mostradas.last().texto.toStdString();
        // Counted without any filter, so that a row stored under another unit or student would be
        // noticed too.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG")), 0);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(grade->isVisible());
        EXPECT_TRUE(janela.findChild<QPushButton*>(QStringLiteral("sbGravar"))->isVisible());
        EXPECT_EQ(grade->item(0, 0)->text(), produto);
        // The wrong text must still be in the cell, neither cleared nor corrected, for the clerk
        // to see what to change.
        EXPECT_EQ(grade->item(0, c.coluna)->text(), c.texto);
        grade->item(0, c.coluna)->setText(antes);
    }

    // After the last round the line is good again. The discount now has its comma, so the same
    // window that refused five times must store the sale and close.
    grade->item(0, Desconto)->setText(QStringLiteral("1,5"));
    mensagens.responde(ui::Resposta::Nao);  // no receipt
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_FALSE(janela.isVisible());
    // 1.234,56 less 1,5 percent is 1.216,0416, stored to the cent as 1216.04.
    EXPECT_NEAR(valor(QStringLiteral("SELECT PAGVALPAG FROM XOVDPAG WHERE PAGNUMUNI = '02' AND PAGNUMMAT = ?"), {rgm})
                    .toDouble(),
                1216.04, 1e-9);
}

// A quantity that is no whole number is named in the corrections window
// and the stored row keeps its quantity.
TEST_F(CaixaNaEscolaDasJanelas, ACorrectedQuantityThatIsNoNumberIsNamedAndNotStored)
{
    {
        // The row to be corrected comes from a real sale, with the quantity of 1 that the picker
        // fills in. The block ends the sale window before the corrections window opens.
        TFrm_BaixaTituloManual_Unit venda;
        venda.caixaRgm()->setText(rgm);
        venda.show();
        escolhe(venda, 0, QStringLiteral("KIT"));
        mensagens.responde(ui::Resposta::Nao);
        QTest::keyClick(&venda, Qt::Key_F5);
    }
    // The student has this one sale in unit 02, so the query reads a single row. It is run before
    // the correction, after the refusal and after the good entry.
    const QString quantidade = QStringLiteral("SELECT PAGQTD FROM XOVDPAG WHERE PAGNUMUNI = '02' AND PAGNUMMAT = ?");
    ASSERT_EQ(valor(quantidade, {rgm}).toInt(), 1);
    TFrm_pagmanu_Unit janela;
    janela.show();
    pesquisaNaManutencao(janela, QStringLiteral("OT"));
    ASSERT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 1);
    auto* qtd = janela.findChild<QLineEdit*>(QStringLiteral("EdQtd"));
    EXPECT_EQ(qtd->text(), QStringLiteral("1"));
    qtd->setText(QStringLiteral("2X"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGrava")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("'2X' não é um número inteiro válido."));
    EXPECT_EQ(qtd->text(), QStringLiteral("2X"));
    EXPECT_EQ(valor(quantidade, {rgm}).toInt(), 1);
    // The correction goes on in the same box without a new search, which shows that the refusal
    // kept the row selected for editing.
    qtd->setText(QStringLiteral("2"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGrava")), Qt::LeftButton);
    EXPECT_EQ(valor(quantidade, {rgm}).toInt(), 2);
}


// A mistyped date in the corrections window ("31/04" does not exist) is
// named and the row keeps its payment date, so the sale stays in the cash
// closing; a blank date box still clears it.
TEST_F(CaixaNaEscolaDasJanelas, ACorrectedDateThatIsNoDateIsNamedAndNotStored)
{
    {
        TFrm_BaixaTituloManual_Unit venda;
        venda.caixaRgm()->setText(rgm);
        venda.show();
        escolhe(venda, 0, QStringLiteral("KIT"));
        mensagens.responde(ui::Resposta::Nao);
        QTest::keyClick(&venda, Qt::Key_F5);
    }
    const QString data = QStringLiteral("SELECT PAGDATPAG FROM XOVDPAG WHERE PAGNUMUNI = '02' AND PAGNUMMAT = ?");
    // The date the sale stored is read back and kept instead of being written as a constant, so
    // the test holds on whatever day it runs. It must be valid, or finding it unchanged later
    // would prove nothing.
    const QDate vendida = valor(data, {rgm}).toDate();
    ASSERT_TRUE(vendida.isValid());
    TFrm_pagmanu_Unit janela;
    janela.show();
    pesquisaNaManutencao(janela, QStringLiteral("OT"));
    ASSERT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 1);
    auto* pagamento = janela.findChild<QLineEdit*>(QStringLiteral("EdPagamento"));
    EXPECT_EQ(pagamento->text(), ui::dataBR(vendida));
    const QString errada = QStringLiteral("31/04/") + escola->ano;
    pagamento->setText(errada);
    // In Qt, setText does not emit editingFinished; the signal is sent by hand so that whatever
    // the window does when the box is left also runs.
    Q_EMIT pagamento->editingFinished();  // the clerk leaves the box
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGrava")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), ui::dataInvalida(QStringLiteral("Pagamento"), errada));
    // The box keeps the impossible date as typed, while the row keeps the date of the sale.
    EXPECT_EQ(pagamento->text(), errada);
    EXPECT_EQ(valor(data, {rgm}).toDate(), vendida);

    // An empty box is a choice and not a mistake: here saving must succeed and leave NULL in
    // PAGDATPAG.
    pagamento->clear();
    Q_EMIT pagamento->editingFinished();
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnGrava")), Qt::LeftButton);
    EXPECT_TRUE(valor(data, {rgm}).isNull());
}

// A line whose product the clerk picked and then changed by typing another
// code is charged the typed product's price, not the one picked before.
TEST_F(CaixaNaEscolaDasJanelas, ALineIsChargedThePriceOfTheProductItNames)
{
    TFrm_BaixaTituloManual_Unit janela;
    janela.caixaRgm()->setText(rgm);
    janela.show();
    escolhe(janela, 0, QStringLiteral("KIT"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    ASSERT_TRUE(grade->item(0, 0)->text().startsWith(QStringLiteral("001-KIT")));
    // Written straight into the cell, without the picker, so the line may still carry the 1.234,56
    // picked with the kit. The typed code has no name after it, and the price has to come from
    // product 002 of unit 02.
    grade->item(0, 0)->setText(QStringLiteral("002"));  // the shirt
    mensagens.responde(ui::Resposta::Nao);
    QTest::keyClick(&janela, Qt::Key_F5);
    // %1 takes the column name, so one query serves both checks; the student is still bound to the
    // question mark.
    const QString venda = QStringLiteral("SELECT %1 FROM XOVDPAG WHERE PAGNUMUNI = '02' AND PAGNUMMAT = ?");
    EXPECT_EQ(valor(venda.arg(QStringLiteral("PAGCODPROD")), {rgm}).toInt(), 2);
    // One shirt without discount is 89,90. With the price of the earlier pick the row would hold
    // 1234.56.
    EXPECT_NEAR(valor(venda.arg(QStringLiteral("PAGVALPAG")), {rgm}).toDouble(), 89.90, 1e-9);
}


// While the clerk types a sale, another counter sells the same student a
// shirt: the receipt lists this sale alone, with its own total.
TEST_F(CaixaNaEscolaDasJanelas, TheReceiptListsThisSaleAloneWhileAnotherCounterSellsToTheStudent)
{
    TFrm_BaixaTituloManual_Unit janela;
    janela.caixaRgm()->setText(rgm);
    janela.show();
    escolhe(janela, 0, QStringLiteral("KIT"));
    {
        // A second connection plays the other counter, and the block closes it before this sale is
        // saved. Its row has the same unit, year, student and day as the sale being typed, so a
        // receipt that chose its rows by those alone would list the shirt as well.
        OutraEstacao outroCaixa(caminhoDoBanco());
        ASSERT_TRUE(outroCaixa.executa(
            QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGLOGIN, PAGANOLET, PAGNUMMAT, PAGTIPPAG, PAGCODPROD, "
                           "PAGDATPAG, PAGQTD, PAGPERDES, PAGVALPAG) VALUES ('02', 'OUTRO CAIXA', ?, ?, 'E', 2, ?, 1, 0, "
                           "89.90)"),
            {escola->ano, rgm, QDate::currentDate()}))
            << outroCaixa.erro().text().toStdString();
    }
    matricial::CapturaDeImpressao captura;
    mensagens.responde(ui::Resposta::Sim);
    QTest::keyClick(&janela, Qt::Key_F5);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QString impresso = largos::textoDoTrabalho(captura.ultimo());
    // With the other counter's shirt added, the total would read 1.324,46. The right one appears
    // twice, once in each copy.
    EXPECT_EQ(impresso.count(QStringLiteral("Total R$ 1.234,56")), 2) << impresso.toStdString();
    EXPECT_FALSE(impresso.contains(QStringLiteral("89,90"))) << impresso.toStdString();
}

}  // namespace
