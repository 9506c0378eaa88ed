/*
 * Drives the school unit window against XOVDUNI: numbering, logo, letterhead, date, deletion and
 * search. The tests seed units, open the window, enter the edit page with sbNovo or edita and
 * leave it with SBGRAVA or SBCANCELA. What is typed or imported stays in the window until SBGRAVA,
 * so many checks compare the database before and after that click. Some tests set the session's
 * TipoEscola before opening, because it decides whether the date box is offered. Pictures and
 * other files are made in the test's own folder.
 */
#include "JanelaDeTeste.h"

#include "masterdata/TFrm_Cadastro_Unidade_Unit.h"
#include "support/Janelas.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTextEdit>

namespace {

class Unidades : public JanelaDeTeste<TFrm_Cadastro_Unidade_Unit> {
protected:
    void unidade(const char* numero, const char* nome)
    {
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI) VALUES (?, ?)"),
                {QString::fromLatin1(numero), QString::fromUtf8(nome)});
    }
    int unidades() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")); }
    // Selects the row by its number in column 0 and opens it for editing. The window must be open
    // with the unit already in its grid; a number not found leaves the current row as it was.
    void edita(const char* numero)
    {
        for (int i = 0; i < grade()->rowCount(); ++i)
            if (grade()->item(i, 0)->text() == QLatin1String(numero))
                grade()->setCurrentCell(i, 0);
        clica("sbEditar");
    }
    // A small picture written by Qt in the format, as a file of the test.
    QString figura(const char* nome, const char* formato, QColor cor)
    {
        QImage imagem(8, 6, QImage::Format_RGB32);
        // A QImage starts with undefined pixels, so it is filled before being saved.
        imagem.fill(cor);
        const QString arquivo = pasta.arquivo(QString::fromLatin1(nome));
        // EXPECT is used because an ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(imagem.save(arquivo, formato));
        return arquivo;
    }
    // Gives the raw bytes for comparison with the stored logo, or an empty array if the file
    // cannot be opened.
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A null UNILOGO comes back as an empty array; a test that must tell null from empty reads the
    // column itself.
    QByteArray logoGravado(const char* numero)
    {
        return valor(QStringLiteral("SELECT UNILOGO FROM XOVDUNI WHERE UNINUMUNI = ?"), {QString::fromLatin1(numero)})
            .toByteArray();
    }
    // Clicks "Importar" and answers the file dialog with the file (empty: cancel).
    void importa(const QString& arquivo)
    {
        // Registered before btImportar is clicked, because it answers the dialog which that click
        // opens.
        aoAbrirModal([arquivo](QWidget* modal) {
            auto* dialogo = qobject_cast<QFileDialog*>(modal);
            // A failed ASSERT leaves only this handler, not the test that called importa.
            ASSERT_NE(dialogo, nullptr);
            if (arquivo.isEmpty()) {
                dialogo->reject();
                return;
            }
            dialogo->selectFile(arquivo);
            // Called by name because accept is protected in QFileDialog and cannot be called
            // directly from here.
            QMetaObject::invokeMethod(dialogo, "accept");
        });
        clica("btImportar");
    }
};

}  // namespace

TEST_F(Unidades, NewUnitTakesTheNextNumberOnlyWhenSaved)
{
    abre();
    clica("sbNovo");
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLabel>("LBSTATUS")->text(), QStringLiteral("Adicionar..."));
    // With no unit stored the proposal is 01; it exists only in the box, as the next check shows.
    EXPECT_EQ(controle<QLineEdit>("Ed_UNINUMUNI")->text(), QStringLiteral("01"));
    EXPECT_EQ(unidades(), 0);  // nothing stored before "Gravar"
    digita("Ed_UNIDESUNI", QStringLiteral("ESCOLA UM"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '01'")).toString(),
              QStringLiteral("ESCOLA UM"));

    unidade("02", "ESCOLA DOIS");
    // A fresh window is needed to see unit 02, which was inserted behind the open one.
    janela.reset();
    abre();
    clica("sbNovo");
    EXPECT_EQ(controle<QLineEdit>("Ed_UNINUMUNI")->text(), QStringLiteral("03"));
    clica("SBCANCELA");
    EXPECT_EQ(unidades(), 2);  // a cancelled new unit leaves no row

    // Another workstation takes 03 while this one types: the row gets 04.
    clica("sbNovo");
    unidade("03", "OUTRA ESTAÇÃO");
    digita("Ed_UNIDESUNI", QStringLiteral("ESCOLA QUATRO"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '04'")).toString(),
              QStringLiteral("ESCOLA QUATRO"));
    // After the save the current row is the new unit, under the number it received and not the 03
    // it was shown.
    EXPECT_EQ(celula(0), QStringLiteral("04"));
}

TEST_F(Unidades, FailedSaveOfANewUnitLeavesNoNumberedRow)
{
    // Set before abre: with TipoEscola at 0 the window hides the date box that this test types
    // into.
    sessao().TipoEscola = 10;
    unidade("01", "ESCOLA UM");
    abre();
    clica("sbNovo");
    digita("Ed_UNIDESUNI", QStringLiteral("ESCOLA DOIS"));
    // A day that February does not have, so the text looks like a date but does not convert.
    digita("Ed_UNIDATAOS", QStringLiteral("31/02/2026"));
    clica("SBGRAVA");
    // The bad date is named and the new unit stays in edit, unnumbered.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.mostradas[0].texto,
              QStringLiteral("O conteúdo do campo \"Data OS:\" não é válido; corrija-o antes de gravar."));
    EXPECT_EQ(pagina(), 1);
    // Only the seeded unit is there; the refused one has used up no number.
    EXPECT_EQ(unidades(), 1);

    // A stored unit number that is not a number stops "Novo".
    unidade("AB", "ESCOLA SEM NÚMERO");
    janela.reset();
    abre();
    mensagens.mostradas.clear();
    clica("sbNovo");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Erro ao tentar adicionar registro, tente mais tarde."));
    // The window stays on its list page, as there is no next number to propose after AB.
    EXPECT_EQ(pagina(), 0);
}

TEST_F(Unidades, LogoImportRoundTripsJpegAndBmp)
{
    unidade("01", "ESCOLA UM");
    const QString jpeg = figura("logo.jpg", "JPG", Qt::red);
    const QString bmp = figura("logo.bmp", "BMP", Qt::blue);
    abre();
    // Both rounds work on the same unit, so the second also shows that a logo is replaced.
    for (const QString& arquivo : {jpeg, bmp}) {
        SCOPED_TRACE(arquivo.toStdString());
        edita("01");
        importa(arquivo);
        EXPECT_FALSE(controle<QLabel>("Ed_UNILOGO")->pixmap().isNull());
        // Importing changes the preview only. In the first round the column is still empty; in the
        // second it still holds the JPEG saved by the first.
        EXPECT_EQ(logoGravado("01"), arquivo == jpeg ? QByteArray() : conteudo(jpeg));  // not before "Gravar"
        clica("SBGRAVA");
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
        const QByteArray gravado = logoGravado("01");
        // The file must be stored byte for byte; encoding the picture again would change these
        // bytes.
        EXPECT_EQ(gravado, conteudo(arquivo));
        QImage lida;
        ASSERT_TRUE(lida.loadFromData(gravado));
        EXPECT_EQ(lida.size(), QSize(8, 6));
        EXPECT_FALSE(controle<QLabel>("imgLogo")->pixmap().isNull());
    }

    // Cancelling the dialog keeps the logo; a file that is no picture is refused.
    edita("01");
    importa(QString());
    // The name ends in jpg but the content is text, so the refusal has to come from reading the
    // file and not from its extension.
    QFile texto(pasta.arquivo(QStringLiteral("nao_e_figura.jpg")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("texto");
    // Closed first, so that the text is written out before the window reads the file.
    texto.close();
    // Hands the file straight to the window, without the dialog.
    janela->escolheLogo(texto.fileName());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    clica("SBGRAVA");
    // Neither the cancelled dialog nor the refused file may touch the BMP saved in the last round,
    // even though the edit is then saved.
    EXPECT_EQ(logoGravado("01"), conteudo(bmp));

    edita("01");
    clica("btLimpar");
    clica("SBGRAVA");
    // Clearing must store a null, not an empty value; logoGravado would not tell the two apart.
    EXPECT_TRUE(valor(QStringLiteral("SELECT UNILOGO FROM XOVDUNI WHERE UNINUMUNI = '01'")).isNull());
}

TEST_F(Unidades, LetterheadAndDataOSAreStoredAndLogged)
{
    sessao().TipoEscola = 14;
    unidade("01", "ESCOLA UM");
    abre();
    // isHidden looks at the box's own state, while isVisible would also depend on whether the page
    // holding it is on show.
    EXPECT_FALSE(controle<QLineEdit>("Ed_UNIDATAOS")->isHidden());
    edita("01");
    controle<QTextEdit>("Ed_UNIDTIMBRE")->setPlainText(QStringLiteral("COLÉGIO UM\nRUA A, 1"));
    digita("Ed_UNIDATAOS", QStringLiteral("05/02/2026"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDATAOS FROM XOVDUNI")).toDate(), QDate(2026, 2, 5));
    // The unit is opened again so that the letterhead is read back from the stored row; its line
    // break must survive.
    edita("01");
    EXPECT_EQ(controle<QTextEdit>("Ed_UNIDTIMBRE")->toPlainText(), QStringLiteral("COLÉGIO UM\nRUA A, 1"));
    clica("SBCANCELA");
    // The path is relative, so the log is looked for in the working directory of the test.
    QFile log(QStringLiteral("TESTExov.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is decoded as Latin-1; with another encoding the accented words searched for below
    // would not match.
    const QString linhas = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(linhas.contains(QStringLiteral("TESTE Gravação Cad. Unidade  - ")));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Nome da escola: ESCOLA UM - Data do sistema: 05/02/2026")));

    sessao().TipoEscola = 0;
    // The session value changes nothing in the open window here; a new one is opened to see the
    // box hidden.
    janela.reset();
    abre();
    EXPECT_TRUE(controle<QLineEdit>("Ed_UNIDATAOS")->isHidden());
}

// A date box that does not convert is named; the edit, an imported logo
// included, stays as it was until it is corrected.
TEST_F(Unidades, ABadDateKeepsTheEditAndTheImportedLogo)
{
    sessao().TipoEscola = 14;
    unidade("01", "ESCOLA UM");
    const QString bmp = figura("logo.bmp", "BMP", Qt::blue);
    abre();
    edita("01");
    importa(bmp);
    digita("Ed_UNIDATAOS", QStringLiteral("31/02/2026"));
    clica("SBGRAVA");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto,
              QStringLiteral("O conteúdo do campo \"Data OS:\" não é válido; corrija-o antes de gravar."));
    EXPECT_EQ(pagina(), 1);
    EXPECT_FALSE(controle<QLabel>("Ed_UNILOGO")->pixmap().isNull());
    // The refused save must not store the logo on its own: the row is written whole or not at all.
    EXPECT_TRUE(logoGravado("01").isEmpty());
    digita("Ed_UNIDATAOS", QStringLiteral("05/02/2026"));
    clica("SBGRAVA");
    // The list was not cleared, so one message means that the second save added none to the
    // earlier refusal.
    EXPECT_EQ(mensagens.mostradas.size(), 1) << mensagens.ultimo().toStdString();
    EXPECT_EQ(logoGravado("01"), conteudo(bmp));
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDATAOS FROM XOVDUNI")).toDate(), QDate(2026, 2, 5));
}

TEST_F(Unidades, AUnitThatOtherTablesUseCannotBeDeleted)
{
    unidade("01", "ESCOLA UM");
    unidade("02", "ESCOLA DOIS");
    // This student makes unit 02 a unit in use; unit 01 has none.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('02', '00001', 'ANA')"));
    abre();
    grade()->setCurrentCell(1, 0);
    // Stops if the second grid row is not unit 02, so that the delete below does not act on
    // another unit.
    ASSERT_EQ(celula(0), QStringLiteral("02"));
    clica("sbExcluir");
    // The single message is the refusal, so no confirmation is asked for a unit that cannot be
    // deleted.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(mensagens.mostradas[0].texto, TFrm_Cadastro_Unidade_Unit::kUnidadeEmUso);
    EXPECT_EQ(unidades(), 2);

    // With the student gone nothing seeded refers to unit 02 any more, and the same click must now
    // delete it.
    executa(QStringLiteral("DELETE FROM XOVDALU"));
    mensagens.mostradas.clear();
    grade()->setCurrentCell(1, 0);
    clica("sbExcluir");
    // Only the confirmation appears this time. No answer is set for it, and the delete is expected
    // to go through.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Exclusão"));
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Tem certeza que deseja excluir este registro ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI WHERE UNINUMUNI = '02'")), 0);
}

TEST_F(Unidades, LocateSearchesTheNameByItsFirstTwoCharacters)
{
    unidade("01", "COLÉGIO AZUL");
    unidade("02", "ESCOLA VERDE");
    abre();
    // A unit without a logo leaves the picture on the list page empty.
    EXPECT_EQ(controle<QLabel>("imgLogo")->pixmap().isNull(), true);
    // Only "es" counts, in either case: xyz fits no name, yet ESCOLA VERDE becomes current, moving
    // off the first row.
    digita("MKLOOK", QStringLiteral("esxyz"));
    EXPECT_EQ(celula(0), QStringLiteral("02"));
}
