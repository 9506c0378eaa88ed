/*
 * Drives the class register window through its own widgets and checks what it leaves on screen, in
 * XOVDCLA, in the recorded messages and in the log. The fixture seeds currencies and series but
 * opens no window, so a test can add rows first and then call abre(). From there a test picks a
 * grid row, types into the edit page and saves, cancels or deletes. Page 0 of the notebook is the
 * grid and page 1 the edit boxes, so pagina() tells whether an edit ended.
 */
#include "JanelaDeTeste.h"

#include "masterdata/TFrm_Cadastro_Classe_Unit.h"
#include "db/Dinheiro.h"

#include <QApplication>
#include <QFile>

// The catalogue window's paths, once, on the class register.
namespace {

class Classes : public JanelaDeTeste<TFrm_Cadastro_Classe_Unit> {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below need its database and the tests
        // need its login of unit 01.
        JanelaDeTeste::SetUp();
        // These two currencies are what the Ed_CLACODIND list is expected to offer, hence its
        // count of 2.
        executa(QStringLiteral("INSERT INTO XOVDMOE (MOENUMUNI, MOECODMOE, MOENOMMOE) VALUES ('01', 'R$', 'REAL')"));
        executa(QStringLiteral("INSERT INTO XOVDMOE (MOENUMUNI, MOECODMOE, MOENOMMOE) VALUES ('01', 'UFI', 'UFIR')"));
        // Two series belong to the login unit and one to unit 02, so a test can tell whether the
        // window looks beyond its own unit. The fixed 320.25 and 111.11 in the insert are read
        // back by the edit test.
        const char* series[][4] = {{"01", "1S", "1º SÉRIE", "850.5"}, {"01", "3S", "3º SÉRIE", "900"},
                                   {"02", "3C", "3º COLEGIAL", "1200"}};
        for (const auto& s : series)
            executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALIND, CLAVALMAT, "
                                   "CLAMATERIAL, CLACODGRA) VALUES (?, ?, ?, ?, 320.25, 111.11, '1')"),
                    {QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[2]), QString::fromUtf8(s[3])});
    }
    int classes() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCLA")); }
    void vaiPara(const char* serie)
    {
        // Column 1 holds the series code. Without a match the current row stays where it was, and
        // with the same code in two units the last one would win.
        for (int i = 0; i < grade()->rowCount(); ++i)
            if (grade()->item(i, 1)->text() == QLatin1String(serie))
                grade()->setCurrentCell(i, 0);
    }
    QString log()
    {
        // The path is relative, so the log is read from the working directory. A log that cannot
        // be opened gives an empty string, and the contains() checks then fail. The accented
        // expected texts match only because the bytes are read as Latin-1.
        QFile f(QStringLiteral("TESTExov.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

}  // namespace

TEST_F(Classes, ListsEveryUnitAndAddsARowOfTheLoginUnit)
{
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Classes"));
    EXPECT_EQ(pagina(), 0);
    // The login is unit 01, yet the series of unit 02 is listed too.
    EXPECT_EQ(grade()->rowCount(), 3);
    EXPECT_EQ(grade()->horizontalHeaderItem(3)->text(), QStringLiteral("Valor Mensalidade"));
    EXPECT_EQ(controle<QComboBox>("Ed_CLACODIND")->count(), 2);

    clica("sbNovo");
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLabel>("LBSTATUS")->text(), QStringLiteral("ADICIONAR..."));
    digita("Ed_CLACODSER", QStringLiteral("2C"));
    digita("Ed_CLADESSER", QStringLiteral("2º COLEGIAL"));
    // Amounts are typed with a point for thousands and a comma for cents: 1.234,56 must reach the
    // table as 1234.56.
    digita("Ed_CLAVALIND", QStringLiteral("1.234,56"));
    digita("Ed_CLANUMSEQ", QStringLiteral("14"));
    digita("Ed_CLAVALRES", QStringLiteral("400"));
    escolhe("Ed_CLACODGRA", QStringLiteral("P - PRÉ-ESCOLA"));
    escolhe("Ed_CLACODPER", QStringLiteral("V - VESPERTINO"));
    escolhe("Ed_CLACODIND", QStringLiteral("UFI"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(pagina(), 0);
    // The new row takes the login unit, the lists store only the code before the dash, and the
    // enrolment value nobody typed stays NULL instead of becoming zero.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCLA WHERE CLANUMUNI = '01' AND CLACODSER = '2C' "
                                   "AND CLAVALIND = 1234.56 AND CLANUMSEQ = 14 AND CLACODGRA = 'P' AND CLACODPER = 'V' "
                                   "AND CLACODIND = 'UFI' AND CLAVALMAT IS NULL")),
              1);
    // After the save the grid stands on the row just added, not on the first one.
    EXPECT_EQ(celula(1), QStringLiteral("2C"));
    EXPECT_TRUE(log().contains(QStringLiteral("TESTE HISTÓPRICO Ocr:/gravação: - ")));
    // The log repeats the amount as it was typed, 1.234,56, not as the table stores it.
    EXPECT_TRUE(log().contains(QStringLiteral(" Cadast. Classe. serie:2C 2º COLEGIAL 1.234,56  400")));

    // A cancelled insert leaves nothing behind: the count stays at the three seeded series plus
    // 2C.
    clica("sbNovo");
    digita("Ed_CLACODSER", QStringLiteral("4C"));
    clica("SBCANCELA");
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(classes(), 4);
}

TEST_F(Classes, EditWritesWhatWasTypedAndKeepsTheRest)
{
    abre();
    vaiPara("3S");
    // visualItemRect answers in viewport coordinates, and a table receives its mouse events
    // through the viewport, so both clicks go there and not to the table itself.
    const QPoint ponto = grade()->visualItemRect(grade()->item(grade()->currentRow(), 0)).center();
    QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLabel>("LBSTATUS")->text(), QStringLiteral("EDITAR..."));
    EXPECT_EQ(controle<QLineEdit>("Ed_CLAVALMAT")->text(), QStringLiteral("320,25"));
    EXPECT_EQ(controle<QComboBox>("Ed_CLACODGRA")->currentText(), QStringLiteral("1 - 1º GRAU"));
    digita("Ed_CLAVALIND", QStringLiteral("955,10"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CLAVALIND FROM XOVDCLA WHERE CLACODSER = '3S'")).toDouble(), 955.10);
    // CLAMATERIAL was not typed in this test, so the save must leave the seeded 111.11 alone.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CLAMATERIAL FROM XOVDCLA WHERE CLACODSER = '3S'")).toDouble(), 111.11);
    EXPECT_EQ(celula(3), QStringLiteral("955,10"));
}

// A fee, an enrolment or a material value typed past the cent is stored as
// the cent the grid shows, as a title of it bills.
TEST_F(Classes, AmountsTypedPastTheCentAreStoredAsTheCentShown)
{
    abre();
    vaiPara("3S");
    const QPoint ponto = grade()->visualItemRect(grade()->item(grade()->currentRow(), 0)).center();
    QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
    // The third decimal decides the cent: 955,105 goes up to 955,11, 300,004 goes down to 300,00
    // and 12,345 goes up to 12,35.
    digita("Ed_CLAVALIND", QStringLiteral("955,105"));
    digita("Ed_CLAMAT", QStringLiteral("300,004"));
    digita("Ed_CLAVALMAT", QStringLiteral("12,345"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // The column name is put into the SQL text because a bound parameter can only stand for a
    // value. Comparing as Dinheiro keeps the check exact to the cent, where a double comparison
    // would allow a small difference.
    const auto coluna = [&](const char* nome) {
        return db::Dinheiro::deValor(valor(QStringLiteral("SELECT %1 FROM XOVDCLA WHERE CLACODSER = '3S'").arg(QLatin1String(nome))));
    };
    EXPECT_EQ(coluna("CLAVALIND"), db::Dinheiro::deCentavos(95511));
    EXPECT_EQ(coluna("CLAMAT"), db::Dinheiro::deCentavos(30000));
    EXPECT_EQ(coluna("CLAVALMAT"), db::Dinheiro::deCentavos(1235));
    EXPECT_EQ(celula(3), QStringLiteral("955,11"));
}

TEST_F(Classes, DeleteAsksAndOnlyYesDeletes)
{
    abre();
    vaiPara("3S");
    // Only one No is prepared. The second click on sbExcluir gets the recorder's own answer, which
    // has to count as Yes for the row to go.
    mensagens.responde(ui::Resposta::Nao);
    clica("sbExcluir");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Tem certeza que deseja excluir este registro ?"));
    EXPECT_EQ(mensagens.mostradas[0].icone, ui::Icone::Pergunta);
    EXPECT_EQ(classes(), 3);
    clica("sbExcluir");
    EXPECT_EQ(classes(), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCLA WHERE CLACODSER = '3S'")), 0);
    EXPECT_EQ(grade()->rowCount(), 2);
}

TEST_F(Classes, RefusalsShowTheirFixedTexts)
{
    // A series used by a school-year row of the class's own unit stays.
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) VALUES ('02', '2020', '00001', '3C')"));
    // Opened only after the school-year row exists. The single message expected below is the
    // refusal itself, so no confirmation question comes before it.
    abre();
    vaiPara("3C");
    clica("sbExcluir");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(mensagens.mostradas[0].texto,
              QStringLiteral("Erro ao tentar excluir registro,  existem Matrículas com este código."));
    EXPECT_EQ(mensagens.mostradas[0].icone, ui::Icone::Erro);
    EXPECT_EQ(classes(), 3);

    // A row whose key exists already fails the write and is discarded.
    mensagens.mostradas.clear();
    clica("sbNovo");
    // 1S is already seeded for the login unit 01, so this insert repeats an existing key. The
    // window returns to the grid, unlike the invalid number further down, which keeps the edit
    // page open.
    digita("Ed_CLACODSER", QStringLiteral("1S"));
    clica("SBGRAVA");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(classes(), 3);

    // A box that does not hold a number is named; what was typed stays, in
    // edit, and a corrected box then saves.
    mensagens.mostradas.clear();
    clica("sbNovo");
    digita("Ed_CLACODSER", QStringLiteral("9S"));
    digita("Ed_CLATOTTUR", QStringLiteral("trinta"));
    clica("SBGRAVA");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.mostradas[0].texto,
              QStringLiteral("O conteúdo do campo \"Total de Turmas:\" não é válido; corrija-o antes de gravar."));
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLineEdit>("Ed_CLACODSER")->text(), QStringLiteral("9S"));
    EXPECT_EQ(controle<QLineEdit>("Ed_CLATOTTUR")->text(), QStringLiteral("trinta"));
    EXPECT_EQ(classes(), 3);
    digita("Ed_CLATOTTUR", QStringLiteral("3"));
    clica("SBGRAVA");
    // The count is still the one message from the refused save, so the corrected save added none.
    EXPECT_EQ(mensagens.mostradas.size(), 1) << mensagens.ultimo().toStdString();
    EXPECT_EQ(classes(), 4);
    // conta reads the first value of the result, here the stored number itself and not a row
    // count.
    EXPECT_EQ(conta(QStringLiteral("SELECT CLATOTTUR FROM XOVDCLA WHERE CLACODSER = '9S'")), 3);

    executa(QStringLiteral("DELETE FROM XOVDCLA"));
    // Closing the old window before abre() makes the new one load the empty table, with no second
    // window alive meanwhile. With no row to edit, sbEditar must answer with a message and stay on
    // the grid.
    janela.reset();
    abre();
    mensagens.mostradas.clear();
    clica("sbEditar");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Edição"));
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
    EXPECT_EQ(pagina(), 0);
}

TEST_F(Classes, LocateMovesToTheFirstSeriesStartingWithTheTwoCharacters)
{
    abre();
    auto* localizar = controle<QComboBox>("CBoxSER");
    EXPECT_EQ(localizar->count(), 19);
    EXPECT_EQ(localizar->itemText(0), QStringLiteral("MM -  MINI MATERNAL"));
    EXPECT_EQ(localizar->itemText(18), QStringLiteral("L3  -  APREND. LENTA 3"));
    localizar->setFocus();
    // Lower case letters find the upper case entry, and the grid follows to a series of unit 02
    // although the login is unit 01.
    QTest::keyClicks(localizar, QStringLiteral("3c"));
    EXPECT_EQ(localizar->currentText(), QStringLiteral("3C - 3º COLEGIAL"));
    EXPECT_EQ(celula(1), QStringLiteral("3C"));
    localizar->setCurrentText(QStringLiteral("3S - 3º SÉRIE"));
    EXPECT_EQ(celula(1), QStringLiteral("3S"));
    localizar->setCurrentText(QStringLiteral("L1  -  APREND. LENTA 1"));  // no such series: stays
    EXPECT_EQ(celula(1), QStringLiteral("3S"));
}

TEST_F(Classes, KeysMoveBetweenBoxesAndEscCloses)
{
    abre();
    // QApplication::focusWidget() only reports a widget of the active window, so the focus checks
    // need this activation.
    QApplication::setActiveWindow(janela.get());
    clica("sbNovo");
    auto* codigo = controle<QLineEdit>("Ed_CLACODSER");
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_Return);
    // Return goes forward to the class total box and Up comes back to the code.
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>("Ed_CLATOTTUR"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), codigo);
    // Escape closes the whole window even while the edit page is open with a new record.
    QTest::keyClick(codigo, Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
}
