/*
 * Runs the student windows, the student search and the responsible register from end to end, by
 * clicks and keys, over one seeded student, 00012 of family 00003. Results are read from the
 * boxes, from the recorded messages and by SQL from the tables. The windows hand the chosen
 * student to each other through the shared session, and open further windows through FormRegistry.
 * Both are global, so SetUp resets the session fields and a test that registers a window removes
 * it again. A test that opens a modal window must prepare noModal before the click.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/Tcadres_fina.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "masterdata/TFrm_CadAluno_Unit.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

namespace {

// Read from the clock, so the seeded school-year row belongs to the current year whenever the
// tests run.
QString anoAtual() { return QString::number(QDate::currentDate().year()); }

// Runs f on the modal window that the click opens, then closes it.
template <typename F>
void noModal(F f)
{
    // Call this before the click: the click does not return until the modal window has closed.
    // Tests therefore copy what they need into their own variables inside f and check them after
    // the click.
    aoAbrirModal([f](QWidget* modal) {
        auto* aberta = qobject_cast<QDialog*>(modal);
        ASSERT_NE(aberta, nullptr);
        f(aberta);
        // f may have closed the window itself, with Escape or a save button. One still open must
        // be rejected here, or the click that opened it would keep waiting.
        if (aberta->isVisible())
            aberta->reject();
    });
}

class Janelas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared by the whole program, so a value left by an earlier test, such as
        // TipoEscola 8 or a chosen student, has to be overwritten.
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().TipoEscola = 0;
        sessao().AlunoSelecionado.clear();
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) VALUES ('01', '00003', 'PAI', 'MAE')"));
        // The apostrophe in the name is deliberate test data: loading and searching must both cope
        // with it.
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALURESPEDA) "
                               "VALUES ('01', '00012', '00003', 'ANA D''AVILA', 'P', 'A')"));
        // The 1500 is never typed by a test. Reading it back after a save shows whether the window
        // preserved an amount the user did not touch.
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT, "
                               "HIS_CARNE, HISVALOR) VALUES ('01', ?, '00012', '1S', 'A', 'N', 'S', 1500)"),
                {anoAtual()});
    }

    template <typename W>
    static W* filho(QWidget* janela, const char* nome)
    {
        W* w = janela->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    static void localiza(QWidget* janela, const char* rgm)
    {
        auto* caixa = filho<QLineEdit>(janela, "Ed_Localizar");
        caixa->setFocus();
        // The number is typed without its leading zeros, and the window is expected to complete it
        // to five digits, 12 to 00012.
        QTest::keyClicks(caixa, QString::fromLatin1(rgm));
        QTest::mouseClick(filho<QPushButton>(janela, "BtnLocalizar"), Qt::LeftButton);
    }

    GravadorDeMensagens mensagens;
};

TEST_F(Janelas, EncontraEditaGravaERecarrega)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    localiza(&janela, "12");
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_Localizar")->text(), QStringLiteral("00012"));
    auto* nome = filho<QLineEdit>(&janela, "Ed_ALUNOMALU");
    EXPECT_EQ(nome->text(), QStringLiteral("ANA D'AVILA"));
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_RESNOMPAI")->text(), QStringLiteral("PAI"));
    EXPECT_TRUE(filho<QPushButton>(&janela, "btIr")->isEnabled());
    // Besides filling the boxes, a successful search leaves the number in the session for other
    // windows.
    EXPECT_EQ(sessao().UltimoRGMLocalizado, QStringLiteral("00012"));
    nome->clear();
    // Typed in lower case on purpose: the box itself turns it to upper case, before any save.
    QTest::keyClicks(nome, QStringLiteral("ana maria"));
    EXPECT_EQ(nome->text(), QStringLiteral("ANA MARIA"));
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMMAT = '00012'")).toString(), "ANA MARIA");
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT HISVALOR FROM XOVDHIS WHERE HISNUMMAT = '00012'")).toDouble(), 1500.0);
    // A save empties the form, turns the operations button off and frees the search box for the
    // next student.
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_FALSE(filho<QPushButton>(&janela, "btIr")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(&janela, "Ed_Localizar")->isEnabled());

    // The boxes were just emptied, so the new name can only come from the database.
    localiza(&janela, "12");
    EXPECT_EQ(nome->text(), QStringLiteral("ANA MARIA"));
}

TEST_F(Janelas, RgmInexistenteAvisa)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    localiza(&janela, "99");
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Registro não localizado, tente novamente."));
    // With no student loaded there is nothing to save, so the save button stays off after the
    // message.
    EXPECT_FALSE(filho<QPushButton>(&janela, "BtnGravar")->isEnabled());
}

TEST_F(Janelas, NovoAlunoGanhaNumeroAoGravar)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnNovo"), Qt::LeftButton);
    EXPECT_EQ(janela.ModoEdicao(), QStringLiteral("I"));
    EXPECT_TRUE(filho<QCheckBox>(&janela, "cbcar")->isChecked());
    QTest::keyClicks(filho<QLineEdit>(&janela, "Ed_ALUNOMALU"), QStringLiteral("BRUNO"));
    // The family code is neither completed nor confirmed here. The save itself must turn 3 into
    // 00003.
    QTest::keyClicks(filho<QLineEdit>(&janela, "Ed_ALUNUMCOD"), QStringLiteral("3"));
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
    // The number appears only with the save. It is 00001 although 00012 is already taken, so it
    // does not simply follow the highest number in use.
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_Localizar")->text(), QStringLiteral("00001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNUMCOD FROM XOVDALU WHERE ALUNOMALU = 'BRUNO'")).toString(), "00003");
    EXPECT_EQ(valor(QStringLiteral("SELECT HISTIPMAT FROM XOVDHIS WHERE HISNUMMAT = '00001'")).toString(), "N");
    // Still one family: the student joined the seeded 00003 instead of getting a new one.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), 1);
}

TEST_F(Janelas, AnoFechadoTravaAsClasses)
{
    // The row closes the current year for unit 01 and is written before the window is built. It
    // locks the series box but not the student's own data, such as the name.
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARSITFOR) VALUES ('01', ?, 'S')"), {anoAtual()});
    TFrm_CadAluno_padrao janela;
    janela.show();
    localiza(&janela, "12");
    EXPECT_FALSE(filho<QComboBox>(&janela, "Ed_SERIE")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(&janela, "Ed_ALUNOMALU")->isEnabled());
}

TEST_F(Janelas, Edicao8MostraIntegralESuasSeries)
{
    // Set before the window is built, because the series list is already read below without the
    // window ever being shown.
    sessao().TipoEscola = 8;
    TFrm_CadAluno_padrao janela;
    auto* series = filho<QComboBox>(&janela, "Ed_SERIE");
    QStringList itens;
    for (int i = 0; i < series->count(); ++i)
        itens << series->itemText(i);
    EXPECT_EQ(itens, (QStringList{"MM", "MT", "JD", "P1", "P2"}));
    // isVisibleTo asks whether the box would appear once its window is shown. Plain isVisible
    // would be false here, as the window is never opened.
    EXPECT_TRUE(filho<QCheckBox>(&janela, "CBinter")->isVisibleTo(&janela));
}

TEST_F(Janelas, TovaneRecusaCamposObrigatorios)
{
    TFrm_CadAluno_Unit janela;
    janela.show();
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnNovo"), Qt::LeftButton);
    QTest::keyClicks(filho<QLineEdit>(&janela, "Ed_ALUNOMALU"), QStringLiteral("CAIO"));
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    // The enrolment type is checked before the other required boxes, so this is the first refusal,
    // and the missing fields are named only once a type has been chosen.
    EXPECT_EQ(mensagens.mostradas.first().texto, QStringLiteral("Falta Selecionar tipo de matrícula"));
    mensagens.mostradas.clear();
    filho<masterdata::GrupoDeOpcoes>(&janela, "RGTIPO_MATRICULA")->botao(0)->click();
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
    // One message names all the missing fields together.
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Os campos   Resp. pedagogico, REsp. Financeiro, Serie, são obrigatorios"));
    // A refused save keeps the new record open for correction, and the only student in the table
    // is still the seeded one.
    EXPECT_EQ(janela.ModoEdicao(), QStringLiteral("I"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), 1);
}

TEST_F(Janelas, TovaneGuardaValorBrutoOculto)
{
    TFrm_CadAluno_Unit janela;
    janela.show();
    localiza(&janela, "12");
    filho<QComboBox>(&janela, "Ed_SERIE")->setEditText(QStringLiteral("2S"));
    filho<QCheckBox>(&janela, "Cb9s")->setChecked(true);
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // Only the series and the Cb9s box were changed, so the amount has to come back as the 1500
    // that was read.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT HISVALOR FROM XOVDHIS WHERE HISNUMMAT = '00012'")).toDouble(), 1500.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT HISNUMSER FROM XOVDHIS WHERE HISNUMMAT = '00012'")).toString(), "2S");
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNUM9S FROM XOVDALU WHERE ALUNUMMAT = '00012'")).toString(), "S");
}

// The hidden "Cobrar Material ?" goes back as it was read, whatever it holds.
TEST_F(Janelas, TovaneDevolveCobrarMaterialComoLido)
{
    // Covers both usual letters, a letter outside them and a missing value. The last entry is a
    // null QVariant of string type, which is bound as SQL NULL and not as an empty text.
    for (const QVariant& lido : {QVariant(QStringLiteral("S")), QVariant(QStringLiteral("N")),
                                 QVariant(QStringLiteral("X")), QVariant(QMetaType(QMetaType::QString))}) {
        SCOPED_TRACE(lido.isNull() ? std::string("null") : lido.toString().toStdString());
        executa(QStringLiteral("UPDATE XOVDHIS SET HISCOBMAT = ? WHERE HISNUMMAT = '00012'"), {lido});
        TFrm_CadAluno_Unit janela;
        janela.show();
        localiza(&janela, "12");
        filho<QComboBox>(&janela, "Ed_SERIE")->setEditText(QStringLiteral("2S"));
        QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
        // Proves that the save really wrote the row. Without it, an unchanged HISCOBMAT could just
        // mean that nothing was saved.
        ASSERT_EQ(valor(QStringLiteral("SELECT HISNUMSER FROM XOVDHIS WHERE HISNUMMAT = '00012'")).toString(), "2S");
        const QVariant gravado = valor(QStringLiteral("SELECT HISCOBMAT FROM XOVDHIS WHERE HISNUMMAT = '00012'"));
        // Compared apart from the text, since a null and an empty string both turn into the same
        // empty QString.
        EXPECT_EQ(gravado.isNull(), lido.isNull());
        EXPECT_EQ(gravado.toString(), lido.toString());
        // Back to 1S, so that finding 2S on the next pass again proves a new save.
        executa(QStringLiteral("UPDATE XOVDHIS SET HISNUMSER = '1S' WHERE HISNUMMAT = '00012'"));
    }
}

TEST_F(Janelas, OperacaoSemJanelaFicaDesabilitadaEAbreQuandoRegistrada)
{
    TFrm_CadAluno_padrao janela;
    auto* lista = filho<QComboBox>(&janela, "cbOp");
    // Whether an operation can be chosen is kept on the items of the list's model, so the test
    // looks there and not at the combo box.
    auto* modelo = qobject_cast<QStandardItemModel*>(lista->model());
    ASSERT_EQ(lista->count(), 10);
    EXPECT_FALSE(modelo->item(9)->isEnabled());
    EXPECT_TRUE(modelo->item(3)->isEnabled());  // the letter and the receipt print at once
    EXPECT_TRUE(modelo->item(4)->isEnabled());

    // The registered name is what links the operation to a window. The small dialog offers just
    // the mkrgm box, which the student window looks for and fills.
    FormRegistry::registraJanela(QStringLiteral("TFrm_TituloAlterar_Unit"), [](QWidget* dono) {
        auto* d = new QDialog(dono);
        (new QLineEdit(d))->setObjectName(QStringLiteral("mkrgm"));
        return d;
    });
    // A second window is built after the registration, so that its list of operations is made with
    // the new entry known.
    TFrm_CadAluno_padrao outra;
    outra.show();
    EXPECT_TRUE(qobject_cast<QStandardItemModel*>(filho<QComboBox>(&outra, "cbOp")->model())->item(9)->isEnabled());
    localiza(&outra, "12");
    filho<QComboBox>(&outra, "cbOp")->setCurrentIndex(9);
    QString rgm, titulo;
    bool soLeitura = false;
    // The dialog may be gone once the click returns, so its text, read-only state and title are
    // copied while it is open.
    noModal([&](QDialog* aberta) {
        auto* caixa = aberta->findChild<QLineEdit*>(QStringLiteral("mkrgm"));
        rgm = caixa->text();
        soLeitura = caixa->isReadOnly();
        titulo = aberta->windowTitle();
    });
    QTest::mouseClick(filho<QPushButton>(&outra, "btIr"), Qt::LeftButton);
    // Removed before the checks, so the registry is back as it was whatever they find.
    FormRegistry::remove(QStringLiteral("TFrm_TituloAlterar_Unit"));
    EXPECT_EQ(rgm, QStringLiteral("00012"));
    EXPECT_TRUE(soLeitura);
    EXPECT_EQ(titulo, QStringLiteral("Alterar"));
}

// The Tovane "Geração de Carnês" presets the student's series even when the
// generation's list does not offer it (pre-school "MA", "N1" to "N3").
TEST_F(Janelas, TovaneGeracaoDeCarnesLevaASerieDoAluno)
{
    executa(QStringLiteral("UPDATE XOVDALU SET ALUQTPAR = 12 WHERE ALUNUMMAT = '00012'"));
    FormRegistry::registraJanela(QStringLiteral("TfrmGeraCarne_Unit"), [](QWidget* dono) {
        auto* d = new QDialog(dono);
        auto* series = new QComboBox(d);
        series->setObjectName(QStringLiteral("SERBOX"));
        // The list holds a blank, 1S and 2S, so of the series tried below only 1S is offered. N2
        // and MA are the cases the caller has to handle by itself.
        series->addItems({QString(), QStringLiteral("1S"), QStringLiteral("2S")});
        (new QLineEdit(d))->setObjectName(QStringLiteral("eRGM"));
        return d;
    });
    // Two series outside the list and one inside it, so the ordinary path is checked along with
    // the special one.
    for (const char* serie : {"N2", "MA", "1S"}) {
        SCOPED_TRACE(serie);
        executa(QStringLiteral("UPDATE XOVDHIS SET HISNUMSER = ? WHERE HISNUMMAT = '00012'"), {QString::fromLatin1(serie)});
        TFrm_CadAluno_Unit tovane;
        tovane.show();
        localiza(&tovane, "12");
        auto* operacoes = filho<QComboBox>(&tovane, "cbOp");
        operacoes->setCurrentIndex(operacoes->findText(QStringLiteral("Geração de Carnês")));
        // findText gives -1 when the operation is missing, and the test stops here instead of
        // clicking with nothing chosen.
        ASSERT_GE(operacoes->currentIndex(), 0);
        QString preset, rgm;
        bool habilitada = true;
        noModal([&](QDialog* aberta) {
            auto* series = aberta->findChild<QComboBox*>(QStringLiteral("SERBOX"));
            // The box is not editable, so merely setting its text to N2 would leave the selection
            // unchanged. Seeing N2 here means the caller made room for it.
            preset = series->currentText();
            habilitada = series->isEnabled();
            rgm = aberta->findChild<QLineEdit*>(QStringLiteral("eRGM"))->text();
        });
        QTest::mouseClick(filho<QPushButton>(&tovane, "btIr"), Qt::LeftButton);
        EXPECT_EQ(preset, QString::fromLatin1(serie));
        // The series is fixed by the student, so the box arrives locked.
        EXPECT_FALSE(habilitada);
        EXPECT_EQ(rgm, QStringLiteral("00012"));
    }
    FormRegistry::remove(QStringLiteral("TfrmGeraCarne_Unit"));
}

TEST_F(Janelas, PesquisaConfirmaDeixaORgm)
{
    TFrm_CON_ALUNO_Unit dialogo;
    dialogo.show();
    // Lower case and an unfinished surname: the search has to match the start of ANA D'AVILA
    // whatever the case, with the apostrophe taken as part of the name.
    QTest::keyClicks(filho<QLineEdit>(&dialogo, "EdLocalizar"), QStringLiteral("ana d'"));
    QTest::mouseClick(filho<QPushButton>(&dialogo, "BUTExecute"), Qt::LeftButton);
    ASSERT_EQ(filho<QTableWidget>(&dialogo, "DBGrid1")->rowCount(), 1);
    // No row is clicked first. Confirming takes the row the search left current.
    QTest::mouseClick(filho<QPushButton>(&dialogo, "BTNConfirmar"), Qt::LeftButton);
    EXPECT_EQ(sessao().AlunoSelecionado, QStringLiteral("00012"));
}

// A text of 10.000 characters pasted into the student search and into the
// responsible search: each box keeps what its column holds (50 for a
// student's name, 40 for a parent's, 200 for a third payer's) and the
// search shows nothing of the database's own text.
TEST_F(Janelas, BuscaComTextoColadoEnormeFicaNaLarguraDaColuna)
{
    const QString enorme(10000, QLatin1Char('A'));
    {
        TFrm_CON_ALUNO_Unit dialogo;
        dialogo.show();
        auto* caixa = filho<QLineEdit>(&dialogo, "EdLocalizar");
        // insert() obeys the box's maximum length as a paste does, and spares the test 10,000
        // separate key events.
        caixa->insert(enorme);
        EXPECT_EQ(caixa->text().size(), 50);
        QTest::mouseClick(filho<QPushButton>(&dialogo, "BUTExecute"), Qt::LeftButton);
    }
    {
        Tcadres_fina janela;
        janela.show();
        auto* caixa = filho<QLineEdit>(&janela, "MKLOOK");
        // The choice of radio button sets the width, so the box is cleared and filled again after
        // each click: 40, 40 and then 200 characters stay out of 10,000.
        for (const auto& [radio, largura] : {std::pair{"r1", 40}, std::pair{"r2", 40}, std::pair{"R3", 200}}) {
            SCOPED_TRACE(radio);
            QTest::mouseClick(filho<QRadioButton>(&janela, radio), Qt::LeftButton);
            caixa->clear();
            caixa->insert(enorme);
            EXPECT_EQ(caixa->text().size(), largura);
            QTest::mouseClick(filho<QPushButton>(&janela, "BtLocalizar"), Qt::LeftButton);
        }
    }
    for (const auto& m : mensagens.mostradas) {
        EXPECT_FALSE(m.texto.contains(QStringLiteral("arithmetic exception"))) << m.texto.toStdString();
        EXPECT_FALSE(m.texto.contains(QStringLiteral("truncation"))) << m.texto.toStdString();
    }
}

TEST_F(Janelas, PesquisaPorNumeroEEscSemJanelaTovane)
{
    TFrm_CON_ALUNO_Unit dialogo;
    dialogo.show();
    // Digits are taken as a number and not as a name, and 12 finds 00012.
    QTest::keyClicks(filho<QLineEdit>(&dialogo, "EdLocalizar"), QStringLiteral("12"));
    QTest::mouseClick(filho<QPushButton>(&dialogo, "BUTExecute"), Qt::LeftButton);
    EXPECT_EQ(filho<QTableWidget>(&dialogo, "DBGrid1")->item(0, 0)->text(), QStringLiteral("00012"));
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    // No TFrm_CadAluno_Unit exists in this test, and leaving with Escape puts the text 0 in the
    // session, not an empty string.
    EXPECT_EQ(sessao().AlunoSelecionado, QStringLiteral("0"));
}

TEST_F(Janelas, PesquisaComJanelaTovaneLembraABusca)
{
    // Never shown: that it exists is enough for the search dialog to keep its last search in this
    // window's memo.
    TFrm_CadAluno_Unit tovane;
    {
        TFrm_CON_ALUNO_Unit dialogo;
        dialogo.show();
        QTest::keyClicks(filho<QLineEdit>(&dialogo, "EdLocalizar"), QStringLiteral("ANA"));
        QTest::mouseClick(filho<QPushButton>(&dialogo, "BUTExecute"), Qt::LeftButton);
        QTest::mouseClick(filho<QPushButton>(&dialogo, "BTNConfirmar"), Qt::LeftButton);
        EXPECT_EQ(sessao().AlunoSelecionado, QStringLiteral("00012"));
    }
    // The second line is the text searched for and the third the student chosen. The next dialog
    // is opened from this state.
    EXPECT_EQ(tovane.MemoUltimaBusca()->toPlainText(), QStringLiteral("FALSE\nANA\n00012"));
    {
        TFrm_CON_ALUNO_Unit dialogo;
        dialogo.show();
        // The new dialog brings the old text back and has already run the search, as the row is
        // there without a click on BUTExecute.
        EXPECT_EQ(filho<QLineEdit>(&dialogo, "EdLocalizar")->text(), QStringLiteral("ANA"));
        EXPECT_EQ(filho<QTableWidget>(&dialogo, "DBGrid1")->rowCount(), 1);
        QTest::mouseClick(filho<QPushButton>(&dialogo, "BTNCancelar"), Qt::LeftButton);
        EXPECT_TRUE(sessao().AlunoSelecionado.isEmpty());
    }
    // Cancelling forgets the remembered search: the three lines give way to a bare 00000.
    EXPECT_EQ(tovane.MemoUltimaBusca()->toPlainText(), QStringLiteral("00000"));
}

TEST_F(Janelas, NovoAlunoEmFamiliaExistenteMostraAFamilia)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnNovo"), Qt::LeftButton);
    auto* codigo = filho<QLineEdit>(&janela, "Ed_ALUNUMCOD");
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("3"));
    // The signal is raised by hand so that the test does not depend on the focus really leaving
    // the box.
    emit codigo->editingFinished();
    EXPECT_EQ(codigo->text(), QStringLiteral("00003"));
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_RESNOMMAE")->text(), QStringLiteral("MAE"));
}

// Moving a found student to another family: the boxes show the family typed,
// and the save never writes the old family's data over the new one's row,
// whether or not the typed code was confirmed before "Gravar".
TEST_F(Janelas, AlunoLevadoAOutraFamiliaNaoSobrescreveAFamilia)
{
    executa(QStringLiteral("UPDATE XOVDRES SET RESDESEND = 'RUA TRES' WHERE RESNUMCOD = '00003'"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESDESEND) "
                           "VALUES ('01', '00005', 'PAI CINCO', 'MAE CINCO', 'RUA CINCO')"));
    // The second pass goes straight to the save, so the window has to deal with a typed code that
    // the test never confirmed.
    for (const bool confirmado : {true, false}) {
        SCOPED_TRACE(confirmado ? "code confirmed" : "code not confirmed");
        // The previous pass moved the student to family 00005, so each pass first puts them back
        // in 00003.
        executa(QStringLiteral("UPDATE XOVDALU SET ALUNUMCOD = '00003' WHERE ALUNUMMAT = '00012'"));
        TFrm_CadAluno_padrao janela;
        janela.show();
        localiza(&janela, "12");
        auto* codigo = filho<QLineEdit>(&janela, "Ed_ALUNUMCOD");
        ASSERT_EQ(codigo->text(), QStringLiteral("00003"));
        codigo->setFocus();
        // Selecting the whole code makes the typed 5 replace 00003 instead of being added to it.
        codigo->selectAll();
        QTest::keyClicks(codigo, QStringLiteral("5"));
        if (confirmado) {
            emit codigo->editingFinished();
            EXPECT_EQ(codigo->text(), QStringLiteral("00005"));
            EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_RESNOMPAI")->text(), QStringLiteral("PAI CINCO"));
            EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_RESDESEND")->text(), QStringLiteral("RUA CINCO"));
        }
        QTest::mouseClick(filho<QPushButton>(&janela, "BtnGravar"), Qt::LeftButton);
        EXPECT_EQ(valor(QStringLiteral("SELECT ALUNUMCOD FROM XOVDALU WHERE ALUNUMMAT = '00012'")).toString(), "00005");
        EXPECT_EQ(valor(QStringLiteral("SELECT RESNOMPAI FROM XOVDRES WHERE RESNUMCOD = '00005'")).toString(), "PAI CINCO");
        EXPECT_EQ(valor(QStringLiteral("SELECT RESDESEND FROM XOVDRES WHERE RESNUMCOD = '00005'")).toString(), "RUA CINCO");
        // The family left behind must be intact too, not only the one joined.
        EXPECT_EQ(valor(QStringLiteral("SELECT RESNOMPAI FROM XOVDRES WHERE RESNUMCOD = '00003'")).toString(), "PAI");
    }
}

TEST_F(Janelas, LocalizarVazioAbreAPesquisaEEscLimpa)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    localiza(&janela, "12");
    // Cancelling returns the window to its empty state, and the next click on BtnLocalizar then
    // finds no number to look for.
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnCancelar"), Qt::LeftButton);
    bool abriu = false;
    noModal([&](QDialog* d) {
        abriu = d->objectName() == QLatin1String("Frm_CON_ALUNO_Unit");
        // Escape closes the search, so noModal has nothing left to reject.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnLocalizar"), Qt::LeftButton);
    // Stays false if no modal window came up, or if it was another one.
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(filho<QLineEdit>(&janela, "Ed_Localizar")->text().isEmpty());
    EXPECT_TRUE(filho<QLineEdit>(&janela, "Ed_ALUNOMALU")->text().isEmpty());
    // An empty mode means that neither an insert nor an edit is under way after the abandoned
    // search.
    EXPECT_EQ(janela.ModoEdicao(), QString());
}

TEST_F(Janelas, PesquisaPeloTecladoEDigitacaoNaLista)
{
    // A second name beginning with AN, so the search below returns two rows and the typing in the
    // list has something to choose between.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00020', 'ANTONIO')"));
    TFrm_CON_ALUNO_Unit dialogo;
    dialogo.show();
    // The test follows the keyboard focus, which is only reported for the active window.
    QApplication::setActiveWindow(&dialogo);
    auto* texto = filho<QLineEdit>(&dialogo, "EdLocalizar");
    texto->setFocus();
    QTest::keyClicks(texto, QStringLiteral("an"));
    // The first Return only moves on to the search button. The second one, sent to that button,
    // runs the search.
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), filho<QPushButton>(&dialogo, "BUTExecute"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* lista = filho<QTableWidget>(&dialogo, "DBGrid1");
    ASSERT_EQ(lista->rowCount(), 2);
    // Letters typed in the list move the current row and do not filter: ant passes over ANA
    // D'AVILA and stops at ANTONIO in row 1.
    QTest::keyClicks(lista, QStringLiteral("ant"));
    EXPECT_EQ(lista->currentRow(), 1);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(sessao().AlunoSelecionado, QStringLiteral("00020"));
}

TEST_F(Janelas, AbasDoResponsavelGravamEMostramNaJanela)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    localiza(&janela, "12");
    QString codigo, pagina;
    noModal([&](QDialog* d) {
        codigo = d->findChild<QLineEdit*>(QStringLiteral("Codigo"))->text();
        auto* abas = d->findChild<QTabWidget*>();
        pagina = abas->tabText(abas->currentIndex());
        // The dialog edits a different person from the tab it opened on: the page shown is the
        // mother's while the father's data is changed.
        d->findChild<QLineEdit*>(QStringLiteral("RESNOMPAI"))->setText(QStringLiteral("NOVO PAI"));
        d->findChild<QLineEdit*>(QStringLiteral("RESNASPAI"))->setText(QStringLiteral("02/03/1980"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("grava")), Qt::LeftButton);
    });
    QTest::mouseClick(filho<QPushButton>(&janela, "sbCADRESPON"), Qt::LeftButton);
    EXPECT_EQ(codigo, QStringLiteral("00003"));
    EXPECT_EQ(pagina, QStringLiteral("Mãe"));
    // The student window shows the new name at once, without the student being located again.
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_RESNOMPAI")->text(), QStringLiteral("NOVO PAI"));
    // Dates are read day first, so 02/03/1980 is the second of March.
    EXPECT_EQ(valor(QStringLiteral("SELECT RESNASPAI FROM XOVDRES")).toDate(), QDate(1980, 3, 2));
}

TEST_F(Janelas, CadastroDeResponsaveisCorrigeEListaOsFilhos)
{
    // A second student in family 00003, so the list of children has to show two rows.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) VALUES ('01', '00013', '00003', 'BIA')"));
    Tcadres_fina janela;
    janela.show();
    filho<QRadioButton>(&janela, "r2")->click();
    // With r2 chosen the text is matched against the mother's name: ma finds MAE.
    QTest::keyClicks(filho<QLineEdit>(&janela, "MKLOOK"), QStringLiteral("ma"));
    QTest::mouseClick(filho<QPushButton>(&janela, "BtLocalizar"), Qt::LeftButton);
    ASSERT_EQ(filho<QTableWidget>(&janela, "DBGrid1")->rowCount(), 1);
    QTest::mouseClick(filho<QPushButton>(&janela, "bteditar"), Qt::LeftButton);
    EXPECT_EQ(filho<QLineEdit>(&janela, "RESNUMCOD")->text(), QStringLiteral("00003"));
    filho<QLineEdit>(&janela, "RESNOMMAE")->setText(QStringLiteral("MAE CORRIGIDA"));
    int filhos = 0;
    // The children are listed while the corrected name is still unsaved, and the save afterwards
    // shows that opening this dialog did not lose it.
    noModal([&](QDialog* d) { filhos = d->findChild<QTableWidget*>()->rowCount(); });
    QTest::mouseClick(filho<QPushButton>(&janela, "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(filhos, 2);
    QTest::mouseClick(filho<QPushButton>(&janela, "btgravar"), Qt::LeftButton);
    EXPECT_EQ(valor(QStringLiteral("SELECT RESNOMMAE FROM XOVDRES")).toString(), QStringLiteral("MAE CORRIGIDA"));
}

TEST_F(Janelas, AlunoSemFamiliaMostra00000SemCriarFamilia)
{
    // ALUNUMCOD is left out, so this student belongs to no family.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00030', 'SEM FAMILIA')"));
    TFrm_CadAluno_padrao janela;
    janela.show();
    localiza(&janela, "30");
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_ALUNUMCOD")->text(), QStringLiteral("00000"));
    // Without a family there is nobody to edit, so the button for the responsible's data is off.
    // Merely showing 00000 must not add a row to XOVDRES either.
    EXPECT_FALSE(filho<QPushButton>(&janela, "sbCADRESPON")->isEnabled());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), 1);
}

TEST_F(Janelas, NovoComRgmExistenteEditaOAluno)
{
    TFrm_CadAluno_padrao janela;
    janela.show();
    QTest::keyClicks(filho<QLineEdit>(&janela, "Ed_Localizar"), QStringLiteral("12"));
    QTest::mouseClick(filho<QPushButton>(&janela, "BtnNovo"), Qt::LeftButton);
    // Asking for a new student with a number already in use opens that student for editing, mode
    // E, instead of starting an insert.
    EXPECT_EQ(janela.ModoEdicao(), QStringLiteral("E"));
    EXPECT_EQ(filho<QLineEdit>(&janela, "Ed_ALUNOMALU")->text(), QStringLiteral("ANA D'AVILA"));
    // No new number was needed, and XOVDGER accordingly stays empty.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDGER")), 0);
}

}  // namespace
