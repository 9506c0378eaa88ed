/*
 * These tests drive the remittance windows the way a user would: they find widgets by object name,
 * click and type, then check the outcome in the database, in the captured messages and in the
 * files on disk. The fixture adds the widget helpers and a message recorder to BancoDeTeste, whose
 * executa, valor, conta and pasta prepare and inspect the data. Where a window's proposal depends
 * on the date, the test sets the day before using the window. The last test skips the windows and
 * calls bank::gravaXovdwin directly, comparing the bytes it writes.
 */
#include "bank/TFrm_ContaConvenio_Unit.h"
#include "bank/TFrm_HEADER_Unit.h"
#include "bank/TFrm_REMESSA_UNIBANCO_Unit.h"
#include "bank/TFrm_REMESSA_itau_Unit.h"
#include "bank/TFrm_RemessaBancoDoBrasil_Unit.h"
#include "bank/TFrm_Tipo2_BancoDoBrasil_Unit.h"
#include "bank/LancadorDeRemessa.h"
#include "bank/TFrm_remessa_Unit.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Golden.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>
#include <shapefil.h>

// The remittance windows and the editors of their constants, driven headless.

namespace {

// Message counts are per test, because GoogleTest builds a new fixture, and so a new recorder, for
// each TEST_F.
class JanelasDeRemessa : public BancoDeTeste {
protected:
    // Collects what the windows would tell the user, so a test can assert on the text; an empty
    // list after a save means nothing was refused.
    GravadorDeMensagens mensagens;

    // Looks up a child by object name and type together, so a widget renamed or changed to another
    // class counts as not found. The names are therefore part of what the tests hold fixed.
    template <typename T>
    static T* controle(QWidget* janela, const char* nome)
    {
        T* c = janela->findChild<T*>(QString::fromLatin1(nome));
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. The name goes into the failure text, and the null pointer still goes
        // back to the caller.
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    static void clica(QWidget* janela, const char* nome)
    {
        QTest::mouseClick(controle<QPushButton>(janela, nome), Qt::LeftButton);
    }
    // Types through key events instead of setText, so the field's validator and editing signals
    // take part as they do for a user.
    static void digita(QWidget* janela, const char* nome, const QString& texto)
    {
        QLineEdit* c = controle<QLineEdit>(janela, nome);
        // Key clicks insert into the existing text, so the field is emptied first; without this,
        // typing REMESS2 over REMESSA would leave both.
        c->clear();
        QTest::keyClicks(c, texto);
    }
};

}  // namespace

TEST_F(JanelasDeRemessa, UnibancoHeaderEditorSavesAndReloadsAnAccount)
{
    {
        // The inner scope destroys this window before the next one opens, so what the second
        // window shows has to come from the database.
        TFrm_HEADER_Unit janela;
        janela.show();
        clica(&janela, "sbNovo");
        // The code typed as 0 is looked up below with HEACODI IS NULL: the test expects a zero
        // code to be stored as NULL.
        digita(&janela, "CODI", QStringLiteral("0"));
        digita(&janela, "AGEN", QStringLiteral("01230012345"));
        digita(&janela, "LIRE", QStringLiteral("REMESSA"));
        digita(&janela, "HEA_BANCO", QStringLiteral("UNIBANCO"));
        digita(&janela, "HEASER1", QStringLiteral("1S"));
        controle<QComboBox>(&janela, "HEA_CLAVALMAT")->setCurrentIndex(0);
        clica(&janela, "SBGRAVA");
        // The streamed text is evaluated only when the check fails, so ultimo() is not called on
        // an empty list.
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    }
    // One comparison covers four columns: 01230012345, REMESSA, 1S and the S that combo index 0
    // stores. A NULL in one of them would make the whole concatenation NULL and fail the test.
    EXPECT_EQ(valor(QStringLiteral("SELECT AGEN || LIRE || HEASER1 || HEA_CLAVALMAT FROM HEADER WHERE HEACODI IS NULL")).toString(),
              QStringLiteral("01230012345REMESSA1SS"));

    TFrm_HEADER_Unit outra;
    outra.show();
    ASSERT_EQ(controle<QTableWidget>(&outra, "DBGrid1")->rowCount(), 1);
    // No grid row is selected beforehand; the edit has to pick up the sole row without help.
    clica(&outra, "sbEditar");
    EXPECT_EQ(controle<QLineEdit>(&outra, "HEASER1")->text(), QStringLiteral("1S"));
    digita(&outra, "LIRE", QStringLiteral("REMESS2"));
    clica(&outra, "SBGRAVA");
    EXPECT_EQ(valor(QStringLiteral("SELECT LIRE FROM HEADER WHERE AGEN = '01230012345'")).toString(), QStringLiteral("REMESS2"));
    // Still one row, so the second save updated the account instead of inserting a copy.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM HEADER")), 1);
}

TEST_F(JanelasDeRemessa, OneRowTablesEditTheirRowOnNovo)
{
    {
        TFrm_ContaConvenio_Unit janela;
        janela.show();
        clica(&janela, "sbNovo");
        digita(&janela, "CAPCODCE", QStringLiteral("123456789"));
        digita(&janela, "CAPCONVE", QStringLiteral("123456"));
        clica(&janela, "SBGRAVA");
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    }
    TFrm_ContaConvenio_Unit janela;
    janela.show();
    // The table already holds its row, so Novo must load it for editing. The status label reads
    // "Adicionar..." all the same, and the test keeps that wording.
    clica(&janela, "sbNovo");
    EXPECT_EQ(controle<QLabel>(&janela, "LBSTATUS")->text(), QStringLiteral("Adicionar..."));
    EXPECT_EQ(controle<QLineEdit>(&janela, "CAPCONVE")->text(), QStringLiteral("123456"));
    digita(&janela, "CAPCONVE", QStringLiteral("654321"));
    clica(&janela, "SBGRAVA");
    // The count shows that saving after Novo replaced the row: 123456 became 654321 and no second
    // row appeared.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAP")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CAPCONVE FROM XOVDCAP")).toString(), QStringLiteral("654321"));

    TFrm_Tipo2_BancoDoBrasil_Unit tipo2;
    tipo2.show();
    EXPECT_EQ(controle<QLineEdit>(&tipo2, "RE2INS1")->maxLength(), 60);
}

TEST_F(JanelasDeRemessa, BancoDoBrasilWindowReportsWhatIsMissingAndWritesNothing)
{
    TFrm_RemessaBancoDoBrasil_Unit janela;
    // December is the case that also moves the year: the proposed name carries the following
    // month, so 3 December 2012 gives 012013.rem, not 132012.rem.
    janela.defineHoje(QDate(2012, 12, 3));
    janela.show();
    clica(&janela, "BTNPath");
    EXPECT_TRUE(controle<QLineEdit>(&janela, "ed_PATH_ORIGEM")->text().endsWith(QStringLiteral("012013.rem")));
    controle<QComboBox>(&janela, "EdAnoLetivo")->setCurrentText(QStringLiteral("2012"));
    clica(&janela, "sbGERARCARNE");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    // No constants were inserted, so the run must stop, name RESTIP2 as missing and say that
    // nothing was written. The checks that follow confirm this on the status label and on disk.
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RESTIP2")));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Nada foi gravado")));
    EXPECT_EQ(controle<QLabel>(&janela, "pStatus")->text(), QStringLiteral("Remessa não gerada."));
    EXPECT_FALSE(QFile::exists(controle<QLineEdit>(&janela, "ed_PATH_ORIGEM")->text()));
}

TEST_F(JanelasDeRemessa, UnibancoWindowListsTheAccountsAndNeedsOne)
{
    // Inserted before the window is built, so that its grid has an account to list.
    executa(QStringLiteral("INSERT INTO HEADER (AGEN, HEA_BANCO) VALUES ('01230012345', 'UNIBANCO')"));
    {
        TFrm_REMESSA_UNIBANCO_Unit janela;
        janela.show();
        auto* grade = controle<QTableWidget>(&janela, "DBGrid1");
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("01230012345"));
        EXPECT_TRUE(controle<QLineEdit>(&janela, "ed_PATH_ORIGEM")->text().endsWith(QStringLiteral("REMESSA.TXT")));
        digita(&janela, "EdAnoLetivo", QStringLiteral("2012"));
        // An account is listed but there are no titles, so the run gets past the account check and
        // ends on the "no title" message.
        clica(&janela, "SpeedButton2");
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Nenhum título")));
    }
    executa(QStringLiteral("DELETE FROM HEADER"));
    // A new window built after the DELETE has an empty grid, which leads to the other refusal: no
    // account to select. The recorder still holds the earlier message, hence the check on the last
    // one.
    TFrm_REMESSA_UNIBANCO_Unit vazia;
    vazia.show();
    clica(&vazia, "sbGERARCARNE");
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Selecione a conta/banco antes de gerar o arquivo de remessa."));
}

TEST_F(JanelasDeRemessa, ItauWindowProposesTheRemittanceFolderAndSaysWhyNothingWasWritten)
{
    executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, NOMBAN, NOMEMP, CARTEIRA, CODEMP) VALUES (1, 'BANCO ITAU SA', 'ESCOLA', '172', '00571123457')"));
    TFrm_REMESSA_itau_Unit janela;
    janela.defineHoje(QDate(2012, 2, 15));
    janela.show();
    ASSERT_EQ(controle<QTableWidget>(&janela, "DBGrid1")->rowCount(), 1);
    // Separators are normalised first, so the same suffix matches whether the window shows slashes
    // or backslashes.
    EXPECT_TRUE(QDir::fromNativeSeparators(controle<QLineEdit>(&janela, "ed_PATH_ORIGEM")->text()).endsWith(QStringLiteral("Remessa/")));
    digita(&janela, "EdAnoLetivo", QStringLiteral("2012"));
    clica(&janela, "sbGERARCARNE");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Nenhum título")));
    EXPECT_NE(mensagens.ultimo(), QStringLiteral("PROCESSO CONCLUÍDO!"));
    EXPECT_EQ(controle<QLabel>(&janela, "pStatus")->text(), QStringLiteral("Remessa não gerada."));
}

TEST_F(JanelasDeRemessa, OlderLauncherStoresTheChoicesAndStartsTheBatchFile)
{
    TFrm_remessa_Unit janela;
    janela.show();
    janela.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus check below would be meaningless without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* dia = controle<QLineEdit>(&janela, "edvenc");
    dia->setFocus();
    QTest::keyClicks(dia, QStringLiteral("5"));
    // Return completes the field and moves on: "5" is padded to "05" and focus passes to the
    // month.
    QTest::keyClick(dia, Qt::Key_Return);
    EXPECT_EQ(dia->text(), QStringLiteral("05"));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&janela, "edmes"));
    // Text that is not a number becomes "00" on Return instead of keeping the focus in the field.
    QTest::keyClicks(controle<QLineEdit>(&janela, "edmes"), QStringLiteral("x"));
    QTest::keyClick(controle<QLineEdit>(&janela, "edmes"), Qt::Key_Return);
    EXPECT_EQ(controle<QLineEdit>(&janela, "edmes")->text(), QStringLiteral("00"));
    controle<QComboBox>(&janela, "edtipo")->setCurrentText(QStringLiteral("M"));
    digita(&janela, "edpar", QStringLiteral("03"));

    clica(&janela, "btExecutar");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("reme1.BAT")));  // missing: reported, no "fim"
    // The table exists although the batch file was missing, so the choices are written before the
    // launch is tried. Both names are relative to the current directory.
    DBFHandle dbf = DBFOpen("XOVDWIN.DBF", "rb");
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(DBFGetRecordCount(dbf), 1);
    EXPECT_EQ(DBFReadIntegerAttribute(dbf, 0, DBFGetFieldIndex(dbf, "DIA")), 5);
    // Shapelib returns a pointer to a buffer it may reuse on the next read, so each string is
    // compared at once and not kept.
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "TIPO")), "M");
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "PAR")), "03");
    // No message was typed in this test, so this is the text the window offers by itself.
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "MENSA4")), "PAGUE PREFERENCIALMENTE NO BANCO DO BRASIL");
    // Closed before the second run, so the test holds no handle on the table while the launcher
    // works again.
    DBFClose(dbf);

    QFile lote(QStringLiteral("reme1.BAT"));
    ASSERT_TRUE(lote.open(QIODevice::WriteOnly));
    lote.write("#!/bin/sh\nexit 0\n");
    lote.close();
    // A newly written file is not executable on Unix, and the stub could not be started without
    // this permission.
    lote.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    clica(&janela, "btExecutar");
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("fim"));
}

// The launcher's work table carries the name the batch file looks for,
// exactly, and its messages in the code page it declares (1252: the en dash
// and the curly quotes are its own characters). A character that page lacks
// is refused by name, and a table that cannot take its place leaves nothing
// half-written; the table there before stays as it was.
TEST_F(JanelasDeRemessa, TheLaunchersTableCarriesItsNameAndItsCodePage)
{
    // Lists folders and hidden entries too, so a leftover temporary file of either kind would show
    // up.
    const auto arquivos = [](const QString& pasta) {
        return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const auto le = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    bank::EscolhasDaRemessa e;
    e.ano = 2026;
    e.dia = 5;
    e.mes = 3;
    e.tipo = QStringLiteral("P");
    e.parcela = QStringLiteral("03");
    e.mensagens = {QStringLiteral("SANT'ANNA – JOÃO-MARIA"), QStringLiteral("MULTA DE 2% “APÓS” O VENCIMENTO"), QString(),
                   QStringLiteral("PAGUE PREFERENCIALMENTE NO BANCO DO BRASIL")};
    // A folder of its own, so the listing can be compared with exactly one name.
    const QString trabalho = pasta.arquivo(QStringLiteral("trabalho"));
    ASSERT_TRUE(QDir().mkpath(trabalho));
    const QString tabela = QDir(trabalho).filePath(QStringLiteral("XOVDWIN.DBF"));
    QString erro;
    ASSERT_TRUE(bank::gravaXovdwin(tabela, e, &erro)) << erro.toStdString();
    EXPECT_EQ(arquivos(trabalho), QStringList{QStringLiteral("XOVDWIN.DBF")});
    const QByteArray gravada = le(tabela);
    // In code page 1252 the en dash is byte 96 and Ã is C3, one byte each; UTF-8 output would not
    // match.
    EXPECT_TRUE(gravada.contains("SANT'ANNA \x96 JO\xC3O-MARIA")) << gravada.toHex().constData();
    // The literal is split after \x93 because a hex escape takes in every hex digit that follows,
    // and the A of APÓS is one.
    EXPECT_TRUE(gravada.contains("MULTA DE 2% \x93" "AP\xD3S\x94 O VENCIMENTO")) << gravada.toHex().constData();
    comparaComGolden(gravada, QStringLiteral(MORVALINE_GOLDEN_BANCO "/xovdwin.dbf"));

    bank::EscolhasDaRemessa outra = e;
    // Index 1 in the list is reported as "mensagem 2": the error counts from one, as a user would.
    outra.mensagens[1] = QStringLiteral("PAGUE → NO BANCO");
    EXPECT_FALSE(bank::gravaXovdwin(tabela, outra, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("A mensagem 2 tem o caractere \"→\""))) << erro.toStdString();
    // The refusal must leave the earlier table byte for byte as it was, with nothing beside it.
    EXPECT_EQ(le(tabela), gravada);
    EXPECT_EQ(arquivos(trabalho), QStringList{QStringLiteral("XOVDWIN.DBF")});

    // A folder holds the table's name: the table cannot take its place.
    const QString bloqueada = pasta.arquivo(QStringLiteral("bloqueada"));
    ASSERT_TRUE(QDir().mkpath(QDir(bloqueada).filePath(QStringLiteral("XOVDWIN.DBF"))));
    // erro still holds the text of the previous refusal; clearing it makes sure the next check
    // sees a new message.
    erro.clear();
    EXPECT_FALSE(bank::gravaXovdwin(QDir(bloqueada).filePath(QStringLiteral("XOVDWIN.DBF")), e, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar "))) << erro.toStdString();
    EXPECT_EQ(arquivos(bloqueada), QStringList{QStringLiteral("XOVDWIN.DBF")});
}
