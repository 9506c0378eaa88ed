/*
 * Drives the plan window TfrmCadPlanos_Unit the way a user does and checks both what it shows and
 * what it leaves in XOVDPLAN. The fixture seeds one student with a family and a class, and each
 * test opens the window after seeding any rows of its own. The student then comes from the search
 * dialog, from the session or from another open window. Edits go through the buttons: btIns or
 * btAlt starts one, preenche or digita fills the boxes, and btGra stores it or btCan drops it. The
 * messages the window raises are recorded in mensagens, so a refused save is checked by its text
 * and by the row count.
 */
#include "JanelaDeTeste.h"

#include "billing/RegrasDoTitulo.h"

#include "masterdata/TFrm_CadAluno_Unit.h"
#include "masterdata/TfrmCadPlanos_Unit.h"
#include "support/Janelas.h"

#include <QGroupBox>

namespace {

// The fixture seeds no plan rows, so a test that needs some inserts them before the window loads
// the student.
class Planos : public JanelaDeTeste<TfrmCadPlanos_Unit> {
protected:
    void SetUp() override
    {
        JanelaDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00003', 'PAI')"));
        // Code 00003 ties ANA to the family above. The number is stored with five digits, while
        // the tests type it as 12.
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) "
                               "VALUES ('01', '00012', '00003', 'ANA')"));
        // The class row carries the same ano() that the tests bind to PLANANOLET; 1S and B are
        // what the labels lSer and lTur must show.
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                               "VALUES ('01', ?, '00012', '1S', 'B')"),
                {ano()});
    }
    // Picks the student through the search dialog, as the user does.
    void pesquisa(const char* rgm)
    {
        const QString texto = QString::fromLatin1(rgm);
        // Registered before the click on BTNPesquisar, because it answers the dialog that this
        // click opens. The text is captured by value, so the handler does not depend on the
        // caller's pointer.
        aoAbrirModal([texto](QWidget* modal) {
            modal->findChild<QLineEdit*>(QStringLiteral("EdLocalizar"))->setText(texto);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("BUTExecute")), Qt::LeftButton);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("BTNConfirmar")), Qt::LeftButton);
        });
        clica("BTNPesquisar");
    }
    // An empty QString leaves its box blank, which a save turns into a null column.
    void preenche(const char* parcela, const QString& data, const QString& valorDoTitulo, const QString& percentual)
    {
        escolhe("Ed_PLANNUMPAR", QString::fromLatin1(parcela));
        digita("Ed_PLANDATVEN", data);
        digita("Ed_PLANVALCAR", valorDoTitulo);
        digita("Ed_PLANPERDES", percentual);
    }
    // Counts without a filter, so a row stored under a wrong student, year or unit would show up
    // as well.
    int planos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN")); }
};

}  // namespace

TEST_F(Planos, StartsEmptyAndTheSearchLoadsTheStudent)
{
    abre();
    EXPECT_TRUE(controle<QLabel>("lRGM")->text().isEmpty());
    EXPECT_FALSE(controle<QPushButton>("btIns")->isEnabled());
    EXPECT_FALSE(controle<QGroupBox>("pDados")->isEnabled());
    pesquisa("12");
    EXPECT_EQ(controle<QLabel>("lRGM")->text(), QStringLiteral("00012"));
    EXPECT_EQ(controle<QLabel>("lAlu")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(controle<QLabel>("lSer")->text(), QStringLiteral("1S"));
    EXPECT_EQ(controle<QLabel>("lTur")->text(), QStringLiteral("B"));
    EXPECT_TRUE(controle<QPushButton>("btIns")->isEnabled());
    // With no plan row there is nothing to edit, so btAlt stays disabled although btIns is
    // enabled.
    EXPECT_FALSE(controle<QPushButton>("btAlt")->isEnabled());
    EXPECT_EQ(controle<QLabel>("painel0")->text(), QStringLiteral(" Registro(s): 0"));
}

TEST_F(Planos, TheOverridesAreStoredAsTyped)
{
    abre();
    pesquisa("12");
    clica("btIns");
    EXPECT_EQ(controle<QLabel>("painel1")->text(), QStringLiteral(" Inserindo Registro..."));
    EXPECT_TRUE(controle<QGroupBox>("pDados")->isEnabled());
    preenche("13", QStringLiteral("10/03/2027"), QStringLiteral("1.234,56"), QStringLiteral("12,5"));
    clica("btGra");
    // The last message is streamed so that an unexpected refusal shows its text in the failure.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_FALSE(controle<QGroupBox>("pDados")->isEnabled());
    // The typed texts must arrive as real values: 1.234,56 as 1234.56 and 12,5 as 12.5. PLANTIPPAG
    // 'P' and the null PLANCODEVE are not typed by preenche; the window supplies them.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANNUMUNI = '01' AND PLANANOLET = ? AND "
                                   "PLANNUMMAT = '00012' AND PLANNUMPAR = '13' AND PLANDATVEN = ? AND "
                                   "PLANVALCAR = 1234.56 AND PLANPERDES = 12.5 AND PLANTIPPAG = 'P' "
                                   "AND PLANCODEVE IS NULL"),
                    {ano(), QDate(2027, 3, 10)}),
              1);
    // Stops here on a wrong count, since item() returns null for a missing cell and the next lines
    // dereference it.
    ASSERT_EQ(grade()->rowCount(), 1);
    EXPECT_EQ(grade()->item(0, 1)->text(), QStringLiteral("10/03/2027"));
    EXPECT_EQ(grade()->item(0, 3)->text(), QStringLiteral("12,50"));

    // Editing writes the new values over the same row; blanks become nulls.
    clica("btAlt");
    // The edit box gets the value back without the thousands separator that was typed: 1.234,56
    // returns as 1234,56.
    EXPECT_EQ(controle<QLineEdit>("Ed_PLANVALCAR")->text(), QStringLiteral("1234,56"));
    preenche("13", QStringLiteral("15/04/2027"), QString(), QStringLiteral("7"));
    clica("btGra");
    // Still one row, so the save updated it instead of inserting a second; that is also why the
    // queries below need no WHERE.
    EXPECT_EQ(planos(), 1);
    EXPECT_TRUE(valor(QStringLiteral("SELECT PLANVALCAR FROM XOVDPLAN")).isNull());
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PLANPERDES FROM XOVDPLAN")).toDouble(), 7.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PLANDATVEN FROM XOVDPLAN")).toDate(), QDate(2027, 4, 15));
}

// A title value typed past the cent is stored as the cent its box shows.
TEST_F(Planos, ATitleValueTypedPastTheCentIsStoredAsItsCent)
{
    abre();
    pesquisa("12");
    clica("btIns");
    preenche("13", QStringLiteral("10/03/2027"), QStringLiteral("1.234,565"), QStringLiteral("12,5"));
    clica("btGra");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // 1.234,565 is 123456.5 cents and the half goes up, giving 123457. Comparing as Dinheiro keeps
    // the check in whole cents instead of floating point.
    EXPECT_EQ(db::Dinheiro::deValor(valor(QStringLiteral("SELECT PLANVALCAR FROM XOVDPLAN"))), db::Dinheiro::deCentavos(123457));
}

// The program keeps a percentage to four decimals: a fifth is refused,
// naming the box, and nothing is saved; four are kept and the fee loses
// exactly that percentage, to the cent.
TEST_F(Planos, ADiscountWithMoreDecimalsThanTheProgramKeepsIsRefusedNamingTheBox)
{
    abre();
    pesquisa("12");
    clica("btIns");
    preenche("06", QStringLiteral("10/06/2027"), QStringLiteral("10.000,00"), QStringLiteral("99,99999"));
    clica("btGra");
    // The size is asserted before the list is indexed.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto,
              QStringLiteral("O campo \"Percentual de Desconto\" aceita no máximo 4 casas decimais; corrija-o antes de gravar."));
    EXPECT_EQ(planos(), 0);
    // The edit is still open, so the second attempt retypes only the percentage and keeps the
    // other three boxes.
    EXPECT_TRUE(controle<QGroupBox>("pDados")->isEnabled());

    mensagens.mostradas.clear();
    digita("Ed_PLANPERDES", QStringLiteral("99,9999"));
    clica("btGra");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    ASSERT_EQ(planos(), 1);
    bool ok = false;
    // Reads the saved row back through the billing code, so the test covers the path from the
    // typed text to the calculated title.
    const QList<billing::LinhaDePlano> plano = billing::lePlano(QStringLiteral("01"), ano(), QStringLiteral("00012"),
                                                                QStringLiteral("06"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(plano.size(), 1);
    // A percentage is held in ten-thousandths: 99,9999 is 999999 units.
    EXPECT_EQ(plano[0].PLANPERDES, db::Dinheiro::deUnidades(999999));
    // The fee passed in is 500,00, but the plan's own title value of 10.000,00 replaces it. The
    // discount takes 9.999,99 and leaves one cent; on 500,00 the rest would be only 0,0005.
    const billing::ValorDoTitulo v = billing::calculaValor(QStringLiteral("P"), db::Dinheiro::deCentavos(50000),
                                                           db::Dinheiro(), &plano[0]);
    EXPECT_EQ(v.valor, db::Dinheiro::deCentavos(1));  // 10.000,00 less 99,9999 %
}

TEST_F(Planos, AnInvalidOrEmptyDateIsRefusedAndTheRowStaysInEdit)
{
    abre();
    pesquisa("12");
    // One date that the calendar does not have and one left blank must get the same refusal.
    for (const char* data : {"31/02/2027", ""}) {
        SCOPED_TRACE(data);
        mensagens.mostradas.clear();
        clica("btIns");
        preenche("01", QString::fromLatin1(data), QStringLiteral("100"), QString());
        clica("btGra");
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("A data não pode ser inválida ou nula."));
        EXPECT_EQ(mensagens.mostradas[0].icone, ui::Icone::Aviso);
        EXPECT_TRUE(controle<QPushButton>("btGra")->isEnabled());
        // The box keeps the text as typed, so the user corrects only the date.
        EXPECT_EQ(controle<QLineEdit>("Ed_PLANVALCAR")->text(), QStringLiteral("100"));
        EXPECT_EQ(planos(), 0);
        // Ends the refused insert, so the next round can start again with btIns.
        clica("btCan");
    }
}

TEST_F(Planos, OfTwoIdenticalRowsEditAndDeleteTouchOne)
{
    // The two rows agree in every inserted column, so a save or delete that matched on those
    // values would hit both.
    for (int i = 0; i < 2; ++i)
        executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, "
                               "PLANVALCAR, PLANTIPPAG) VALUES ('01', ?, '00012', '02', '2027-02-10', 500, 'P')"),
                {ano()});
    // The session carries the student here, and CarregaAluno below loads it without the search
    // dialog.
    sessao().AlunoSelecionado = QStringLiteral("12");
    abre();
    janela->CarregaAluno();
    ASSERT_EQ(grade()->rowCount(), 2);
    clica("btAlt");
    digita("Ed_PLANVALCAR", QStringLiteral("450"));
    clica("btGra");
    // Exactly one row at 450 with two rows in total shows that the edit reached a single twin.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANVALCAR = 450")), 1);
    EXPECT_EQ(planos(), 2);

    // Answers the coming confirmation with no; the row must survive the click.
    mensagens.responde(ui::Resposta::Nao);
    clica("btExc");
    EXPECT_EQ(mensagens.mostradas.last().texto, QStringLiteral("Tem certeza que deseja excluir este registro?"));
    EXPECT_EQ(planos(), 2);
    grade()->setCurrentCell(1, 0);
    // Which twin sits in the second grid row is not assumed. Its value is read before the delete,
    // so the last check knows which amount must be gone.
    const double apagado = grade()->item(1, 2)->text() == QLatin1String("450,00") ? 450 : 500;
    // No answer is set for this second confirmation, and the delete is expected to go through.
    clica("btExc");
    EXPECT_EQ(planos(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANVALCAR = ?"), {apagado}), 0);
}

// "Gravar" stores the row "Editar" began on, even when another row became
// current meanwhile; while editing the grid does not move.
TEST_F(Planos, SavingAnEditStoresTheRowTheEditBeganOn)
{
    // The rows differ only in PLANNUMPAR, which later tells which of them received the new value.
    for (const char* parcela : {"01", "02"})
        executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, "
                               "PLANVALCAR, PLANTIPPAG) VALUES ('01', ?, '00012', ?, '2027-02-10', 500, 'P')"),
                {ano(), QString::fromLatin1(parcela)});
    sessao().AlunoSelecionado = QStringLiteral("12");
    abre();
    janela->CarregaAluno();
    ASSERT_EQ(grade()->rowCount(), 2);
    grade()->setCurrentCell(0, 0);
    // Both numbers are taken from the grid, so the test does not depend on the order in which it
    // lists them.
    const QString editada = grade()->item(0, 0)->text();
    const QString outra = grade()->item(1, 0)->text();
    clica("btAlt");
    EXPECT_FALSE(grade()->isEnabled());
    EXPECT_FALSE(controle<QPushButton>("BTNPesquisar")->isEnabled());
    digita("Ed_PLANVALCAR", QStringLiteral("450"));
    // Disabling the grid stops user input only; code can still move the current cell, which is how
    // the test makes another row current during the edit.
    grade()->setCurrentCell(1, 0);
    clica("btGra");
    EXPECT_TRUE(grade()->isEnabled());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANNUMPAR = ? AND PLANVALCAR = 450"), {editada}), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANNUMPAR = ? AND PLANVALCAR = 500"), {outra}), 1);
    EXPECT_EQ(planos(), 2);
}

TEST_F(Planos, OpenedWhileTheTovaneWindowShowsAStudentStartsWithThatStudent)
{
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, PLANTIPPAG) "
                           "VALUES ('01', ?, '00012', '03', '2027-03-10', 'P')"),
            {ano()});
    // Stays alive and shown until the test ends, because the plan window must find it open with
    // its student when abre runs. Nothing is put in the session by the test itself.
    TFrm_CadAluno_Unit tovane;
    tovane.show();
    auto* localizar = tovane.findChild<QLineEdit*>(QStringLiteral("Ed_Localizar"));
    ASSERT_NE(localizar, nullptr);
    QTest::keyClicks(localizar, QStringLiteral("12"));
    QTest::mouseClick(tovane.findChild<QPushButton*>(QStringLiteral("BtnLocalizar")), Qt::LeftButton);
    abre();
    EXPECT_EQ(controle<QLabel>("lRGM")->text(), QStringLiteral("00012"));
    EXPECT_EQ(controle<QLabel>("lAlu")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(controle<QLabel>("lTur")->text(), QStringLiteral("B"));
    // The seeded row has no title value and is still listed, which also enables btAlt.
    EXPECT_EQ(grade()->rowCount(), 1);
    EXPECT_TRUE(controle<QPushButton>("btAlt")->isEnabled());
}
