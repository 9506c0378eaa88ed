/*
 * Drives the title settlement window with simulated keys and clicks, then compares what its grid
 * shows with what reaches XOVDCAR and XOVDCHEQUE. A fixture prepares the database, the session and
 * a main window; abreBaixa opens the dialog and runs a lambda on it, digita fills grid cells, and
 * F5 saves. The other keys used are F6 to cancel, F7 for cheques, F8 to undo a payment and F9 to
 * search for a student. Handlers for modal windows and answers to questions must be in place
 * before the key or click that needs them. Database checks come after the dialog has closed, and
 * several tests open it again to see what was loaded back.
 */
#include "BaseDaBaixa.h"
#include "support/NaEscolaDasJanelas.h"
#include "db/Consulta.h"
#include "db/Demo.h"
#include "app/FormRegistry.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "settlement/Registro.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "settlement/TFrm_CHEQUE_Unit.h"
#include "support/Janelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {

// Columns of the settlement window's DBGrid1 that the tests type into or read often. The plain
// numbers used beside them are 0 for the title number, 2 for its type and 5 for the fine. The
// cheque window's list is also named DBGrid1 but has its own layout: 0 bank, 1 cheque number, 4
// amount, so these names must not be used on it.
enum { ColReceber = 6, ColData = 7, ColPago = 8, ColCheques = 9 };

// Opens the settlement from the student window's operations and runs f on it.
void abreBaixa(const std::function<void(QDialog*)>& f, const QString& rgm = QStringLiteral("12"))
{
    TFrm_CadAluno_padrao aluno;
    aluno.show();
    auto* localizar = aluno.findChild<QLineEdit*>(QStringLiteral("Ed_Localizar"));
    localizar->setFocus();
    QTest::keyClicks(localizar, rgm);
    QTest::mouseClick(aluno.findChild<QPushButton*>(QStringLiteral("BtnLocalizar")), Qt::LeftButton);
    // Entry 0 of cbOp is the operation that makes btIr open the settlement.
    aluno.findChild<QComboBox*>(QStringLiteral("cbOp"))->setCurrentIndex(0);
    bool abriu = false;
    // Armed before btIr is clicked, because a modal dialog runs its own event loop and the click
    // does not return until the dialog closes. Code placed after the click would come too late to
    // touch it.
    aoAbrirModal([&](QWidget* w) {
        abriu = true;
        auto* baixa = qobject_cast<QDialog*>(w);
        // A failed ASSERT inside f returns from f alone. The dialog is still closed below and the
        // checks that follow abreBaixa in the test still run, so one early failure may be followed
        // by others that stem from it.
        f(baixa);
        // f may have closed the dialog already. If not, it is closed by its SBEsc button, since
        // the Escape key leaves this window open, as EscNaoFechaESemAlunoFicaVazia checks.
        if (baixa->isVisible())
            QTest::mouseClick(baixa->findChild<QPushButton*>(QStringLiteral("SBEsc")), Qt::LeftButton);
    });
    QTest::mouseClick(aluno.findChild<QPushButton*>(QStringLiteral("btIr")), Qt::LeftButton);
    // Without this a dialog that never opened would pass unnoticed, because the checks inside f
    // would simply not run.
    EXPECT_TRUE(abriu);
}

// Types into one grid cell as a user does: select it, open the editor with F2, replace the whole
// text and confirm with Return. The text goes through the window's own validation, so the cell may
// end up rounded, formatted or back at its former value. Callers must read the cell again instead
// of assuming it holds texto.
void digita(QTableWidget* grade, int linha, int coluna, const QString& texto)
{
    grade->setCurrentCell(linha, coluna);
    QTest::keyClick(grade, Qt::Key_F2);
    QLineEdit* editor = nullptr;  // closed editors may linger until deleted
    for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    // Leaves digita only; the caller goes on with the cell unchanged and the failure recorded.
    ASSERT_NE(editor, nullptr);
    // The editor opens with the cell's present text, so it is selected for the first key to
    // replace it.
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the grid commits the typed text after the key
}


class JanelaDeBaixa : public BaseDaBaixa {
protected:
    // Prepares a student with two open titles of type P, 100 each: 03 due on 10 March and 04 a
    // month later. The base fixture goes first, since the session and the titles build on it.
    void SetUp() override
    {
        BaseDaBaixa::SetUp();
        sessao().DireitosUsuario = QString(120, QLatin1Char('S'));
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        principal->CBANO()->addItem(ano());
        principal->CBANO()->setCurrentText(ano());
        // Puts the settlement window in FormRegistry under the name by which two of the tests
        // create it directly. TearDown removes that same name.
        registraJanelasSettlement();
        titulo(QStringLiteral("P"), QStringLiteral("03"), 100, vencimento);
        titulo(QStringLiteral("P"), QStringLiteral("04"), 100, vencimento.addMonths(1));
    }

    // Takes things down in the reverse sense: the registered window and the main window go while
    // the base fixture is still up, and the base comes last.
    void TearDown() override
    {
        FormRegistry::remove(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"));
        principal.reset();
        BaseDaBaixa::TearDown();
    }

    // Fixed at 10 March of the current year so that the dates derived from it stay in that year:
    // 64 days later is 13 May. One year earlier is therefore certain to be another year, which the
    // edition 1 test relies on.
    const QDate vencimento{QDate::currentDate().year(), 3, 10};
    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
};

// Settles one of two titles by typing only its payment date, then opens the window again. The
// amount paid was never typed, yet it comes back as 102,03, the amount to receive, while the other
// title stays open with an empty date.
TEST_F(JanelaDeBaixa, BaixaPeloTecladoEVePagaAoReabrir)
{
    const QDate pagamento = vencimento.addDays(10);
    abreBaixa([&](QDialog* baixa) {
        EXPECT_TRUE(baixa->findChild<QCheckBox*>(QStringLiteral("cBox1Geral"))->isChecked());
        EXPECT_EQ(baixa->findChild<QLineEdit*>(QStringLiteral("EdRGM"))->text(), QStringLiteral("00012"));
        EXPECT_EQ(baixa->findChild<QLabel*>(QStringLiteral("LBLAluno"))->text(), QStringLiteral("ANA AVILA"));
        EXPECT_FALSE(baixa->findChild<QPushButton*>(QStringLiteral("sbGravar"))->isHidden());
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(grade->rowCount(), 2);
        digita(grade, 0, ColData, ui::dataBR(pagamento));
        // Ten days late on 100: the 2 % fine gives 102, and ten days at 0,000033 give 102 x
        // 1,00033 = 102,03366, shown as 102,03. Column 5 holds the fine alone, 2,00. The total
        // below adds the second title, still at its plain 100,00, to make 202,03.
        EXPECT_EQ(grade->item(0, ColReceber)->text(), QStringLiteral("102,03"));
        EXPECT_EQ(grade->item(0, 5)->text(), QStringLiteral("2,00"));
        EXPECT_EQ(baixa->findChild<QLabel*>(QStringLiteral("LBLReceber"))->text(), QStringLiteral("202,03"));
        QTest::keyClick(baixa, Qt::Key_F5);
        EXPECT_EQ(grade->rowCount(), 0);  // the save clears the form
    });
    // Read after the dialog has closed, so this is what F5 wrote and not what the grid held. The
    // second title had no date typed and must stay unpaid. The save also leaves no student
    // selected in the session.
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).toDate(), pagamento);
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("04")).isNull());
    EXPECT_TRUE(sessao().AlunoSelecionado.isEmpty());

    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(grade->rowCount(), 2);
        EXPECT_EQ(grade->item(0, ColData)->text(), ui::dataBR(pagamento));
        EXPECT_EQ(grade->item(0, ColPago)->text(), QStringLiteral("102,03"));
        EXPECT_TRUE(grade->item(1, ColData)->text().isEmpty());
    });
}

// An amount paid typed past the cent is the cent the grid shows: the
// counter's total adds the cents of its rows and each title stores its cent.
TEST_F(JanelaDeBaixa, ValorPagoAlemDoCentavoFicaNoCentavoQueAGradeMostra)
{
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(grade->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            digita(grade, r, ColData, ui::dataBR(vencimento));
            // Half a cent rounds up, so 10,005 becomes 10,01. Two rows tell the two ways of adding
            // apart: the rounded rows give 20,02, while the raw amounts would give 20,01.
            digita(grade, r, ColPago, QStringLiteral("10,005"));
            EXPECT_EQ(grade->item(r, ColPago)->text(), QStringLiteral("10,01"));
        }
        EXPECT_EQ(baixa->findChild<QLabel*>(QStringLiteral("LBLPago"))->text(), QStringLiteral("20,02"));
        QTest::keyClick(baixa, Qt::Key_F5);
    });
    // Compared as whole cents, so the database's numeric representation cannot blur a difference
    // of one cent.
    for (const char* parcela : {"03", "04"})
        EXPECT_EQ(db::Dinheiro::deValor(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QLatin1String(parcela))),
                  db::Dinheiro::deCentavos(1001))
            << parcela;
}

// A late title paid at the counter as clerks do: only the date typed, then
// F5. The title stores the cents the grid shows, worked exactly and rounded
// once: 823,08 sixty-four days late at 2 % and 0,33 a day is 841,3147118592
// to receive, a fine of 16,4616. The placeholder cheque takes that cent,
// and a cheque typed past the cent is the cent its list shows.
TEST_F(JanelaDeBaixa, AtrasadoPagoSoComADataGuardaOCentavoDaGrade)
{
    // An open title carries its amount due in CARVALPAG as well as in CARVALCAR, so both are
    // changed together to keep the title consistent.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = 823.08, CARVALPAG = 823.08 WHERE CARNUMPAR = '03'"));
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(grade->rowCount(), 2);
        digita(grade, 0, ColData, ui::dataBR(vencimento.addDays(64)));
        // 823,08 x 1,02 = 839,5416, and 64 days at 0,000033 make the factor 1,002112, which gives
        // 841,3147118592. The fine is 823,08 x 0,02 = 16,4616. Rounding happens once, at the end
        // of each figure, giving 841,31 and 16,46.
        EXPECT_EQ(grade->item(0, ColReceber)->text(), QStringLiteral("841,31"));
        EXPECT_EQ(grade->item(0, 5)->text(), QStringLiteral("16,46"));
        // The handler for the cheque window is armed here, inside the settlement's own handler,
        // because F7 below opens a second modal on top of the first.
        aoAbrirModal([](QWidget* w) {
            auto* cheques = qobject_cast<TFrm_CHEQUE_Unit*>(w);
            ASSERT_NE(cheques, nullptr);
            auto* lista = cheques->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
            // The list opens with a placeholder cheque for the amount to receive. It must already
            // be rounded to 841,31, or the stored cheque and the stored title would differ by a
            // fraction of a cent.
            ASSERT_EQ(lista->rowCount(), 1);
            EXPECT_EQ(lista->item(0, 4)->text(), QStringLiteral("841,31"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNNovo")), Qt::LeftButton);
            cheques->caixa(QStringLiteral("CHEQBANCO"))->setText(QStringLiteral("341"));
            cheques->caixa(QStringLiteral("CHEQNUMCHE"))->setText(QStringLiteral("000124"));
            cheques->caixa(QStringLiteral("CHEQVALOR"))->setText(QStringLiteral("10,005"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
            ASSERT_EQ(lista->rowCount(), 2);
            EXPECT_EQ(lista->item(1, 4)->text(), QStringLiteral("10,01"));
            QTest::keyClick(cheques, Qt::Key_Escape);
        });
        QTest::keyClick(baixa, Qt::Key_F7);
        QTest::keyClick(baixa, Qt::Key_F5);
        EXPECT_EQ(grade->rowCount(), 0);
    });
    // The title keeps the 841,31 shown in its row although the cheques now add up to 851,32:
    // adding a cheque does not change the amount paid.
    EXPECT_EQ(db::Dinheiro::deValor(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03"))),
              db::Dinheiro::deCentavos(84131));
    EXPECT_EQ(db::Dinheiro::deValor(coluna(QStringLiteral("CARVALMUL"), QStringLiteral("P"), QStringLiteral("03"))),
              db::Dinheiro::deCentavos(1646));
    // The two checks together fix both cheques: the sum is 85132 cents and the smaller is 1001, so
    // the other is 84131, equal to the title's CARVALPAG.
    EXPECT_EQ(db::Dinheiro::deValor(valor(QStringLiteral("SELECT SUM(CHEQVALOR) FROM XOVDCHEQUE"))),
              db::Dinheiro::deCentavos(84131 + 1001));
    EXPECT_EQ(db::Dinheiro::deValor(valor(QStringLiteral("SELECT MIN(CHEQVALOR) FROM XOVDCHEQUE"))),
              db::Dinheiro::deCentavos(1001));
}

// Follows a cheque payment through its whole life: F7 refused without a date, the placeholder
// cheque edited, the payment saved, then undone with F8 and saved again. The third opening checks
// that no trace of the cheque is left on the row.
TEST_F(JanelaDeBaixa, ChequeEDepoisDesfaz)
{
    const QDate pagamento = vencimento;
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        // F7 and F8 work on the current row, so it is chosen before the key is pressed.
        grade->setCurrentCell(0, ColData);
        QTest::keyClick(baixa, Qt::Key_F7);  // no payment date yet
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Antes de adicionar cheques, preencha a data de pagamento."));
        digita(grade, 0, ColData, ui::dataBR(pagamento));
        // Armed only now: the first F7 was expected to end in a message, with no cheque window
        // opened.
        aoAbrirModal([](QWidget* w) {
            auto* cheques = qobject_cast<TFrm_CHEQUE_Unit*>(w);
            ASSERT_NE(cheques, nullptr);
            EXPECT_EQ(cheques->windowTitle(), QStringLiteral("RELAÇÃO DE CHEQUE - BAIXA DE TÍTULOS"));
            auto* lista = cheques->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
            ASSERT_EQ(lista->rowCount(), 1);  // the placeholder cheque for the amount to receive
            EXPECT_EQ(lista->item(0, 0)->text(), QStringLiteral("XX"));
            EXPECT_EQ(lista->item(0, 4)->text(), QStringLiteral("100,00"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNEditar")), Qt::LeftButton);
            // The editor's boxes take Enter and Down to the next box, Up to the previous one.
            cheques->caixa(QStringLiteral("CHEQBANCO"))->setFocus();
            QTest::keyClick(cheques->caixa(QStringLiteral("CHEQBANCO")), Qt::Key_Down);
            EXPECT_EQ(cheques->focusWidget(), cheques->caixa(QStringLiteral("CHEQNUMCHE")));
            QTest::keyClick(cheques->caixa(QStringLiteral("CHEQNUMCHE")), Qt::Key_Up);
            EXPECT_EQ(cheques->focusWidget(), cheques->caixa(QStringLiteral("CHEQBANCO")));
            cheques->caixa(QStringLiteral("CHEQBANCO"))->setText(QStringLiteral("341"));
            cheques->caixa(QStringLiteral("CHEQNUMCHE"))->setText(QStringLiteral("000123"));
            // This box decides what the title gets in CARCONCHE, checked below as N. CARCHEQUE is
            // separate and reads S because the title has a cheque.
            cheques->caixa(QStringLiteral("CHEQCOMPENSADO"))->setText(QStringLiteral("N"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
            EXPECT_EQ(lista->item(0, 1)->text(), QStringLiteral("000123"));
            QTest::keyClick(cheques, Qt::Key_Escape);
        });
        QTest::keyClick(baixa, Qt::Key_F7);
        // The marker appears as soon as the cheque window closes, before anything is saved.
        EXPECT_EQ(grade->item(0, ColCheques)->text(), QStringLiteral("F7"));
        QTest::keyClick(baixa, Qt::Key_F5);
    });
    EXPECT_EQ(coluna(QStringLiteral("CARCHEQUE"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(QStringLiteral("CARCONCHE"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("N"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CHEQNUMCHE FROM XOVDCHEQUE")).toString(), QStringLiteral("000123"));

    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(grade->item(0, ColCheques)->text(), QStringLiteral("F7"));
        grade->setCurrentCell(0, ColData);
        // F8 asks for confirmation, so the answer is queued before the key is pressed.
        mensagens.responde(ui::Resposta::Sim);
        QTest::keyClick(baixa, Qt::Key_F8);
        // F8 empties the row on the screen; the F5 that follows carries the undo to the database.
        EXPECT_TRUE(grade->item(0, ColData)->text().isEmpty());
        QTest::keyClick(baixa, Qt::Key_F5);
    });
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).isNull());
    EXPECT_TRUE(coluna(QStringLiteral("CARTIPBAI"), QStringLiteral("P"), QStringLiteral("03")).isNull());
    // CARPAG still reads S after the undo, so it does not tell a paid title from an open one. The
    // null CARDATPAG does.
    EXPECT_EQ(coluna(QStringLiteral("CARPAG"), QStringLiteral("P"), QStringLiteral("03")).toString(), QStringLiteral("S"));
    // The undone payment's cheques went with it: the title shows none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCHEQUE")).toInt(), 0);
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        EXPECT_TRUE(grade->item(0, ColCheques)->text().isEmpty());
    });
}

// A function key pressed while a cell is still being edited acts on what was
// typed, as the mouse does.
TEST_F(JanelaDeBaixa, TeclaDeFuncaoConfirmaOQueEstaSendoDigitado)
{
    const QDate pagamento = vencimento;
    // Unlike digita, this leaves the editor open with the text typed and not confirmed, which is
    // the state under test. It returns null when no editor became visible, so callers check the
    // result before sending keys to it.
    auto abreEditor = [](QTableWidget* grade, int coluna, const QString& texto) -> QLineEdit* {
        grade->setFocus();
        grade->setCurrentCell(0, coluna);
        QTest::keyClick(grade, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, texto);
        }
        return editor;
    };
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        QLineEdit* editor = abreEditor(grade, ColData, ui::dataBR(pagamento));
        ASSERT_NE(editor, nullptr);
        bool cheques = false;
        aoAbrirModal([&](QWidget* w) {
            cheques = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The key goes to the cell editor, which has the focus while someone types, and not to the
        // dialog as in the other tests. The text has to be committed before F7 is handled;
        // otherwise the row would have no date and the request for one would appear instead of the
        // cheques.
        QTest::keyClick(editor, Qt::Key_F7);  // the date typed counts: the cheque window opens
        EXPECT_TRUE(cheques);
        EXPECT_TRUE(mensagens.ultimo().isEmpty());
        EXPECT_EQ(grade->item(0, ColData)->text(), ui::dataBR(pagamento));
        // The first editor closed when F7 committed its text, so its pointer must not be used
        // again and a new one is fetched.
        editor = abreEditor(grade, ColPago, QStringLiteral("90,00"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_F5);
        EXPECT_EQ(grade->rowCount(), 0);
    });
    EXPECT_EQ(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).toDate(), pagamento);
    // 90,00 against a title of 100,00: the amount typed is stored as it is, and F5 took it from an
    // editor that was still open.
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CARVALPAG"), QStringLiteral("P"), QStringLiteral("03")).toDouble(), 90.0);
}

// Edition 1 refuses a payment date outside the current year. The row had no date before, so the
// cell returns to empty, and the F5 that follows finds nothing to settle.
TEST_F(JanelaDeBaixa, Edicao1RecusaPagamentoDeOutroAno)
{
    sessao().TipoEscola = 1;
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        digita(grade, 0, ColData, ui::dataBR(vencimento.addYears(-1)));
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("DATA INVALIDA"));
        EXPECT_TRUE(grade->item(0, ColData)->text().isEmpty());
        QTest::keyClick(baixa, Qt::Key_F5);
    });
    EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).isNull());
    // The session outlives the dialog, so the edition is put back.
    sessao().TipoEscola = 0;
}

// Every grid cell reads one way: a date with a two-digit year or an amount
// that could be read two ways is named and refused, in every edition; the
// row keeps what it held and nothing is settled.
TEST_F(JanelaDeBaixa, CelulaQueNaoSeLeEhRecusadaENomeada)
{
    // One refused entry: the edition it is typed in, the column, the text and the exact message
    // expected. The message carries both the field's name and the text as typed.
    struct Caso {
        int edicao;
        int coluna;
        const char* texto;
        QString mensagem;
    };
    const Caso casos[] = {
        {1, ColData, "10/3/25", ui::dataInvalida(QStringLiteral("Data de pagamento"), QStringLiteral("10/3/25"))},
        {0, ColData, "10/3/25", ui::dataInvalida(QStringLiteral("Data de pagamento"), QStringLiteral("10/3/25"))},
        {0, ColData, "31/02/2026", ui::dataInvalida(QStringLiteral("Data de pagamento"), QStringLiteral("31/02/2026"))},
        {0, ColPago, "1.15", ui::numeroInvalido(QStringLiteral("Valor pago"), QStringLiteral("1.15"))},
    };
    // The cases cover a two-digit year in both editions, a full year with a day that does not
    // exist, and 1.15, whose point could mark either decimals or thousands.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        sessao().TipoEscola = c.edicao;
        // Cleared on each pass because the first two cases expect the same message: a leftover
        // from the first would let the second pass without any refusal.
        mensagens.mostradas.clear();
        abreBaixa([&](QDialog* baixa) {
            auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
            // Read before typing, since a date that was accepted by mistake could bring in a fine
            // and change this amount. It must be the same after the refusal.
            const QString receber = grade->item(0, ColReceber)->text();
            digita(grade, 0, c.coluna, QString::fromUtf8(c.texto));
            EXPECT_EQ(mensagens.ultimo(), c.mensagem);
            EXPECT_TRUE(grade->item(0, ColData)->text().isEmpty());
            EXPECT_EQ(grade->item(0, ColReceber)->text(), receber);
            QTest::keyClick(baixa, Qt::Key_F5);
        });
        EXPECT_TRUE(coluna(QStringLiteral("CARDATPAG"), QStringLiteral("P"), QStringLiteral("03")).isNull());
    }
    sessao().TipoEscola = 0;
}

// Starts from an empty settlement window and loads the student through the F9 search, without the
// student window. With no dates typed the two titles are due at their plain amounts, 100 + 100 =
// 200,00. F6 then clears the form again.
TEST_F(JanelaDeBaixa, PesquisaCarregaOAlunoEscolhido)
{
    // The window is shown without running modally, so the test keeps control. QPointer turns null
    // if the window deletes itself, and the delete at the end is then harmless.
    QPointer<QDialog> janela = FormRegistry::cria(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"), nullptr);
    janela->show();
    // Must be armed before F9, which opens the search as a modal window.
    aoAbrirModal([](QWidget* pesquisa) {
        QTest::keyClicks(pesquisa->findChild<QLineEdit*>(QStringLiteral("EdLocalizar")), QStringLiteral("ana"));
        QTest::mouseClick(pesquisa->findChild<QPushButton*>(QStringLiteral("BUTExecute")), Qt::LeftButton);
        QTest::mouseClick(pesquisa->findChild<QPushButton*>(QStringLiteral("BTNConfirmar")), Qt::LeftButton);
    });
    QTest::keyClick(janela, Qt::Key_F9);
    EXPECT_EQ(janela->findChild<QLineEdit*>(QStringLiteral("EdRGM"))->text(), QStringLiteral("00012"));
    EXPECT_EQ(janela->findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 2);
    EXPECT_FALSE(janela->findChild<QPushButton*>(QStringLiteral("sbGravar"))->isHidden());
    EXPECT_EQ(janela->findChild<QLabel*>(QStringLiteral("LBLReceber"))->text(), QStringLiteral("200,00"));
    QTest::keyClick(janela, Qt::Key_F6);  // cancel: nothing written, form empty
    EXPECT_EQ(janela->findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 0);
    EXPECT_EQ(janela->findChild<QLabel*>(QStringLiteral("LBLAluno"))->text(), QStringLiteral("-"));
    delete janela.data();
}

// A QDialog closes on Escape by default; this one must stay open. With no student loaded the grid
// is empty, the labels show a dash and the save button stays hidden.
TEST_F(JanelaDeBaixa, EscNaoFechaESemAlunoFicaVazia)
{
    QPointer<QDialog> janela = FormRegistry::cria(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"), nullptr);
    janela->show();
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 0);
    EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("sbGravar"))->isHidden());
    EXPECT_EQ(janela->findChild<QLabel*>(QStringLiteral("LBLSerie"))->text(), QStringLiteral("-"));
    delete janela.data();
}

// The demo school: a clerk settles BEATRIZ's January fee with a cheque
// from the student window, then undoes it.
class BaixaNaDemo : public BancoDeTeste {
protected:
    // Fills the test database with the demo school and starts from a fresh session, so no edition
    // or selected student is carried over from another test.
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        QString senha, erro;
        ASSERT_TRUE(db::preencheDemo(&senha, &erro)) << erro.toStdString();
        sessao() = Sessao{};
        sessao().UsuarioLogado = QStringLiteral("ADMIN");
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().DireitosUsuario = QString(120, QLatin1Char('S'));
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        principal->CBANO()->addItem(QString::number(QDate::currentDate().year()));
        registraJanelasSettlement();
    }

    void TearDown() override
    {
        FormRegistry::remove(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"));
        principal.reset();
        BancoDeTeste::TearDown();
    }

    // Reads one column of the January fee, type P number 01, of student 00001 in unit 01 for the
    // current year. A column name cannot be a bound parameter, so it is joined into the statement,
    // while the year is bound.
    QVariant janeiro(const char* coluna)
    {
        return valor(QStringLiteral("SELECT ") + QString::fromLatin1(coluna)
                         + QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = ? AND CARNUMMAT = '00001' "
                                          "AND CARTIPPAG = 'P' AND CARNUMPAR = '01'"),
                     {QString::number(QDate::currentDate().year())});
    }

    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
    // Records the messages shown and supplies the answer to the question F8 asks.
    GravadorDeMensagens mensagens;
};

// Settles a fee of 850 with 900,00, more than is due, and checks that the undo brings back 850 and
// not the amount that was paid.
TEST_F(BaixaNaDemo, ClerkSettlesWithAChequeAndUndoes)
{
    const QDate hoje = QDate::currentDate();
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(grade->rowCount(), 3);  // January, February and the June event
        EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("01"));
        digita(grade, 0, ColData, ui::dataBR(hoje));
        // The amount to receive depends on how late today is, so the amounts of the payment and of
        // the cheque are typed. The stored figures are then the same on whatever day the test
        // runs.
        digita(grade, 0, ColPago, QStringLiteral("900,00"));
        grade->setCurrentCell(0, ColData);
        aoAbrirModal([](QWidget* w) {
            auto* cheques = qobject_cast<TFrm_CHEQUE_Unit*>(w);
            ASSERT_NE(cheques, nullptr);
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNEditar")), Qt::LeftButton);
            cheques->caixa(QStringLiteral("CHEQBANCO"))->setText(QStringLiteral("237"));
            cheques->caixa(QStringLiteral("CHEQNUMCHE"))->setText(QStringLiteral("445566"));
            cheques->caixa(QStringLiteral("CHEQVALOR"))->setText(QStringLiteral("900,00"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNFechar")), Qt::LeftButton);
        });
        QTest::keyClick(baixa, Qt::Key_F7);
        QTest::keyClick(baixa, Qt::Key_F5);
    }, QStringLiteral("1"));
    EXPECT_EQ(janeiro("CARDATPAG").toDate(), hoje);
    EXPECT_DOUBLE_EQ(janeiro("CARVALPAG").toDouble(), 900);
    EXPECT_EQ(janeiro("CARCHEQUE").toString(), QStringLiteral("S"));
    // CHEQCOMPENSADO was left as the editor filled it, and the title gets S; ChequeEDepoisDesfaz
    // types N there and gets N.
    EXPECT_EQ(janeiro("CARCONCHE").toString(), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CHEQNUMCHE FROM XOVDCHEQUE WHERE CHEQNUMMAT = '00001'")).toString(),
              QStringLiteral("445566"));

    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(grade->item(0, ColData)->text(), ui::dataBR(hoje));
        EXPECT_EQ(grade->item(0, ColPago)->text(), QStringLiteral("900,00"));
        grade->setCurrentCell(0, ColData);
        mensagens.responde(ui::Resposta::Sim);
        QTest::keyClick(baixa, Qt::Key_F8);
        QTest::keyClick(baixa, Qt::Key_F5);
    }, QStringLiteral("1"));
    EXPECT_TRUE(janeiro("CARDATPAG").isNull());
    EXPECT_DOUBLE_EQ(janeiro("CARVALPAG").toDouble(), 850);  // open again for its amount due
    EXPECT_TRUE(janeiro("CARCHEQUE").isNull());
    EXPECT_DOUBLE_EQ(janeiro("CARVALCAR").toDouble(), 850);
}


// The school as its clerks make it, in unit 02: BEATRIZ (F3) has April's
// monthly fee of 1.470,00 from the batch run and May's event title.
class BaixaNaEscolaDasJanelas : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        // A skip or a failed ASSERT in the base returns only from the base's SetUp, so it is
        // checked here before escola is used. TearDown still runs after an early return, and
        // resetting a null principal does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The batch run returns an empty text when it succeeds. Comparing with an empty QString
        // makes a failure print the text it returned.
        ASSERT_EQ(escola_das_janelas::geraParcela04EmLote(*escola, QStringLiteral("02"),
                                                          pasta.arquivo(QStringLiteral("lote.rem")), QLatin1Char('G')),
                  QString());
        sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
        sessao().UnidadeAtual = QStringLiteral("02");
        // Set explicitly because ARefusedDateOfAnotherYearLeavesThePaymentAsItWas leaves edition 1
        // in the session.
        sessao().TipoEscola = 0;
        sessao().DireitosUsuario = QString(120, QLatin1Char('S'));
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        principal->CBANO()->addItem(escola->ano);
        principal->CBANO()->setCurrentText(escola->ano);
        registraJanelasSettlement();
        rgm = escola->rgm.value(QStringLiteral("F3"));
    }

    void TearDown() override
    {
        FormRegistry::remove(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"));
        principal.reset();
        NaEscolaDasJanelas::TearDown();
    }

    // The settlement columns of F3's April fee, as texts.
    QStringList abril()
    {
        // The tests use positions in this list: 0 is CARDATPAG, 1 is CARVALPAG and 3 is CARTIPBAI.
        // A change in the order of the columns must be followed there.
        const db::Resultado r = db::executa(
            QStringLiteral("SELECT CARDATPAG, CARVALPAG, CARVALMUL, CARTIPBAI, CARCHEBAN, CARNUMCHE, CARCONCHE, CARCHEQUE, "
                           "CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = '02' AND CARANOLET = ? AND CARNUMMAT = ? AND "
                           "CARTIPPAG = 'P' AND CARNUMPAR = '04'"),
            {escola->ano, rgm});
        QStringList v;
        // Unless exactly one title matches, the list stays empty, and value(i) on it gives an
        // empty text instead of reading out of range. NULL is written as a word so that it differs
        // from an empty text when two lists are compared.
        if (r.linhas.size() == 1)
            for (int i = 0; i < r.linhas[0].count(); ++i)
                v << (r.linhas[0].value(i).isNull() ? QStringLiteral("NULL") : r.linhas[0].value(i).toString());
        return v;
    }

    // What "Resumo do Financeiro" counts as not paid in unit 02.
    db::Dinheiro emAberto()
    {
        using namespace financeiro;
        const db::Resultado r = buscaResumoDoFinanceiro(QStringLiteral("02"), escola->ano, FiltroDoResumo::Parcela);
        const QList<GrupoDoResumo> grupos = gruposDoResumo(r.linhas, FiltroDoResumo::Parcela);
        // The figure is taken from the last group; when there are no groups the result is a
        // default Dinheiro.
        return grupos.isEmpty() ? db::Dinheiro() : grupos.last().totalInadimplencia;
    }

    // Finds the April fee by number 04 and type P together, since its place among the student's
    // titles is not fixed. Returns -1 when it is absent, which callers must check before using the
    // row.
    static int linhaDeAbril(QTableWidget* grade)
    {
        for (int i = 0; i < grade->rowCount(); ++i)
            if (grade->item(i, 0)->text() == QLatin1String("04") && grade->item(i, 2)->text() == QLatin1String("P"))
                return i;
        return -1;
    }

    QString rgm;
    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
};

// Paid in part and then undone, the fee is open again as it was before:
// the amount due back in CARVALPAG, which the summaries count as not paid,
// and no amount shown as received when the clerk opens the student again.
TEST_F(BaixaNaEscolaDasJanelas, UndoingAPaymentLeavesTheTitleAsItWasBefore)
{
    // The whole row is kept, not only the amount, so the comparison after the undo also covers the
    // fine, the payment type and the cheque columns.
    const QStringList antes = abril();
    ASSERT_EQ(antes.size(), 9);
    ASSERT_EQ(antes[1], QStringLiteral("1470"));
    const db::Dinheiro abertoAntes = emAberto();
    const QDate pagamento(escola->ano.toInt(), 4, 20);
    abreBaixa([&](QDialog* baixa) {
        EXPECT_EQ(baixa->findChild<QLabel*>(QStringLiteral("LBLAluno"))->text(),
                  valor(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMUNI = '02' AND ALUNUMMAT = ?"), {rgm})
                      .toString());
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        const int r = linhaDeAbril(grade);
        ASSERT_GE(r, 0);
        digita(grade, r, ColData, ui::dataBR(pagamento));
        // Less than the 1.470,00 due, so that an undo which left the paid amount in CARVALPAG
        // would show as 1000 instead of 1470.
        digita(grade, r, ColPago, QStringLiteral("1.000,00"));
        QTest::keyClick(baixa, Qt::Key_F5);
    }, rgm);
    EXPECT_EQ(abril().value(0), pagamento.toString(Qt::ISODate));
    EXPECT_EQ(abril().value(1), QStringLiteral("1000"));

    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        const int r = linhaDeAbril(grade);
        ASSERT_GE(r, 0);
        EXPECT_EQ(grade->item(r, ColPago)->text(), QStringLiteral("1.000,00"));
        grade->setCurrentCell(r, ColData);
        mensagens.responde(ui::Resposta::Sim);
        QTest::keyClick(baixa, Qt::Key_F8);
        QTest::keyClick(baixa, Qt::Key_F5);
    }, rgm);
    // Both views must agree with the state before the payment: the nine columns of the title and
    // the unpaid total that the financial summary draws from them.
    EXPECT_EQ(abril(), antes);
    EXPECT_EQ(emAberto().unidades(), abertoAntes.unidades());

    // CARVALPAG holds 1470 again, but without a payment date it is an amount due. The grid must
    // leave the paid cell empty and the paid total at 0,00.
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        const int r = linhaDeAbril(grade);
        ASSERT_GE(r, 0);
        EXPECT_TRUE(grade->item(r, ColData)->text().isEmpty());
        EXPECT_TRUE(grade->item(r, ColPago)->text().isEmpty());
        EXPECT_EQ(baixa->findChild<QLabel*>(QStringLiteral("LBLPago"))->text(), QStringLiteral("0,00"));
    }, rgm);
}


// In edition 1 a payment date of another year is refused, and the refusal
// changes nothing: a paid fee whose amount the clerk corrected keeps its
// payment date on the screen and in the title (undoing a payment is F8's).
TEST_F(BaixaNaEscolaDasJanelas, ARefusedDateOfAnotherYearLeavesThePaymentAsItWas)
{
    const QDate pagamento(escola->ano.toInt(), 4, 20);
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        const int r = linhaDeAbril(grade);
        ASSERT_GE(r, 0);
        digita(grade, r, ColData, ui::dataBR(pagamento));
        QTest::keyClick(baixa, Qt::Key_F5);
    }, rgm);
    ASSERT_EQ(abril().value(0), pagamento.toString(Qt::ISODate));
    ASSERT_EQ(abril().value(3), QStringLiteral("M"));

    // Changed only after the first payment has been saved, so the fee is already paid when it is
    // opened in edition 1.
    sessao().TipoEscola = 1;
    const QDate outroAno(QDate::currentDate().year() - 1, 4, 20);
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        const int r = linhaDeAbril(grade);
        ASSERT_GE(r, 0);
        // The amount is corrected first, so the refused date that follows has an unsaved change it
        // could wrongly discard.
        digita(grade, r, ColPago, QStringLiteral("1.000,00"));
        digita(grade, r, ColData, ui::dataBR(outroAno));
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("DATA INVALIDA"));
        // A refused date gives way to what the row held. Here that is the saved payment date,
        // while in Edicao1RecusaPagamentoDeOutroAno the row held none and stays empty.
        EXPECT_EQ(grade->item(r, ColData)->text(), ui::dataBR(pagamento));
        QTest::keyClick(baixa, Qt::Key_F5);
        EXPECT_EQ(grade->rowCount(), 0);
    }, rgm);
    EXPECT_EQ(abril().value(0), pagamento.toString(Qt::ISODate));
    // The save goes ahead with the corrected amount, the old date and the same payment type.
    EXPECT_EQ(abril().value(1), QStringLiteral("1000"));
    EXPECT_EQ(abril().value(3), QStringLiteral("M"));
}

// Two cheques that sum to the fee; the first typed with a date that cannot
// be read, which is named and stays in the editor to be put right.
TEST_F(BaixaNaEscolaDasJanelas, AChequeWhoseDateDoesNotReadIsNamedAndKeptInTheEditor)
{
    const QDate pagamento(escola->ano.toInt(), 4, 10);
    // Has a four-digit year, so it is refused because the day does not exist and not for the way
    // it is written.
    const QString errada = QStringLiteral("31/02/") + escola->ano;
    abreBaixa([&](QDialog* baixa) {
        auto* grade = baixa->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        const int r = linhaDeAbril(grade);
        ASSERT_GE(r, 0);
        digita(grade, r, ColData, ui::dataBR(pagamento));
        grade->setCurrentCell(r, ColData);
        aoAbrirModal([&](QWidget* w) {
            auto* cheques = qobject_cast<TFrm_CHEQUE_Unit*>(w);
            ASSERT_NE(cheques, nullptr);
            auto* lista = cheques->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
            auto* paginas = cheques->findChild<QStackedWidget*>();
            ASSERT_EQ(lista->rowCount(), 1);
            // Paid on 10 April the fee carries no fine, so the placeholder cheque is for the full
            // 1.470,00. It is edited down to 735,00 and a second cheque covers the other half.
            EXPECT_EQ(lista->item(0, 4)->text(), QStringLiteral("1.470,00"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNEditar")), Qt::LeftButton);
            cheques->caixa(QStringLiteral("CHEQBANCO"))->setText(QStringLiteral("341"));
            cheques->caixa(QStringLiteral("CHEQNUMCHE"))->setText(QStringLiteral("000123"));
            cheques->caixa(QStringLiteral("CHEQDATACHE"))->setText(errada);
            cheques->caixa(QStringLiteral("CHEQVALOR"))->setText(QStringLiteral("735,00"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
            EXPECT_EQ(mensagens.ultimo(), ui::dataInvalida(QStringLiteral("Data do Cheque"), errada));
            // Page 1 is the editor and page 0 the list. Staying on page 1 with the other boxes
            // intact means only the date has to be typed again before saving.
            EXPECT_EQ(paginas->currentIndex(), 1);
            EXPECT_EQ(cheques->caixa(QStringLiteral("CHEQNUMCHE"))->text(), QStringLiteral("000123"));
            EXPECT_EQ(cheques->caixa(QStringLiteral("CHEQVALOR"))->text(), QStringLiteral("735,00"));
            cheques->caixa(QStringLiteral("CHEQDATACHE"))->setText(ui::dataBR(pagamento));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
            EXPECT_EQ(paginas->currentIndex(), 0);
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNNovo")), Qt::LeftButton);
            cheques->caixa(QStringLiteral("CHEQBANCO"))->setText(QStringLiteral("237"));
            cheques->caixa(QStringLiteral("CHEQNUMCHE"))->setText(QStringLiteral("000124"));
            cheques->caixa(QStringLiteral("CHEQVALOR"))->setText(QStringLiteral("735,00"));
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
            EXPECT_EQ(lista->rowCount(), 2);
            QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNFechar")), Qt::LeftButton);
        });
        QTest::keyClick(baixa, Qt::Key_F7);
        QTest::keyClick(baixa, Qt::Key_F5);
    }, rgm);
    EXPECT_EQ(abril().value(0), pagamento.toString(Qt::ISODate));
    // Summed over this title's own cheques: 735 + 735 = 1470. A refused first attempt that had
    // still been stored would raise the sum.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(CHEQVALOR) FROM XOVDCHEQUE WHERE CHEQNUMUNI = '02' AND CHEQNUMMAT = ? "
                                          "AND CHEQNUMPAR = '04' AND CHEQTIPPAG = 'P'"),
                           {rgm})
                         .toDouble(),
                     1470.0);
    // The stored date must be the corrected one, not the refused text or an empty value.
    EXPECT_EQ(valor(QStringLiteral("SELECT CHEQDATACHE FROM XOVDCHEQUE WHERE CHEQNUMCHE = '000123'")).toDate(), pagamento);
}

}  // namespace
