/*
 * Exercises the windows that generate, alter and delete a single student's titles, plus the
 * student search, through simulated keys and clicks. The fixture adds a main window, a logged-in
 * session and the window registrations to the title database. Windows opened modally block the
 * click that opens them, so each test first arms noModal with the steps to run inside, copies what
 * it needs into locals, and checks these and the database once the window has closed. The order
 * matters: arm first, then click.
 */
#include "TitulosDeTeste.h"

#include "app/FormRegistry.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "billing/RegistroDeTitulos.h"
#include "billing/TFrm_PesqAluno_Unit.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {

// Registry names that TearDown removes again; a window newly registered for these tests belongs in
// this list too.
const char* const kJanelas[] = {"TFrm_GeraCarneIndividual_Unit", "TFrm_GeraeventoIndividual_Unit",
                                "TFrm_TituloAlterar_Unit", "TFrm_Titulo_Deletar_Unit"};

// Runs f on the next modal window and closes it afterwards.
template <typename F>
void noModal(F f)
{
    // Only arms the hook, so it must be called before the click that opens the window. f is
    // captured by value because it runs after this call has returned; whatever f itself captures
    // by reference must still be alive then.
    aoAbrirModal([f](QWidget* modal) {
        f(modal);
        // f may have closed the window itself. If it is still open it is rejected here, since
        // otherwise the click that opened it would not return and the test would hang.
        if (auto* d = qobject_cast<QDialog*>(modal); d && d->isVisible())
            d->reject();
    });
}

template <typename W>
W* filho(QWidget* janela, const char* nome)
{
    // The failure is recorded with the widget's name, but the null pointer is still returned.
    W* w = janela->findChild<W*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

void digita(QLineEdit* caixa, const QString& texto)
{
    // Replaces the content by key events, as a user does, so the box's own editing rules and its
    // edit signals take part; setText would not emit textEdited.
    caixa->setFocus();
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClicks(caixa, texto);
}

class JanelasDeTitulos : public TitulosDeTeste {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: the statements below need the database and the year it
        // provides.
        TitulosDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES ('01', ?)"), {ano});
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
        // 120 letters S: whichever of these positions a window looks up, it finds S.
        sessao().DireitosUsuario = QString(120, QLatin1Char('S'));
        sessao().LoginAtivo = true;
        registraJanelasDeTitulos();
    }
    void TearDown() override
    {
        // The registry is reached through static calls and is not owned by the fixture, so its
        // entries are removed here before the main window and the database setup go.
        for (const char* j : kJanelas)
            FormRegistry::remove(QString::fromLatin1(j));
        principal.reset();
        TitulosDeTeste::TearDown();
    }

    // The generic student window showing ANA, with the operation chosen.
    void escolheOperacao(TFrm_CadAluno_padrao& alunos, int item)
    {
        // Searching 12 brings up the student with RGM 00012. Choosing the item in cbOp opens
        // nothing yet; the caller arms noModal and then clicks btIr. The tests use item 6 for
        // individual generation, 7 for events and 9 for alteration.
        alunos.show();
        auto* localizar = filho<QLineEdit>(&alunos, "Ed_Localizar");
        localizar->setFocus();
        QTest::keyClicks(localizar, QStringLiteral("12"));
        QTest::mouseClick(filho<QPushButton>(&alunos, "BtnLocalizar"), Qt::LeftButton);
        filho<QComboBox>(&alunos, "cbOp")->setCurrentIndex(item);
    }

    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
};

TEST_F(JanelasDeTitulos, IndividualGenerationFromTheStudentWindow)
{
    TFrm_CadAluno_padrao alunos;
    escolheOperacao(alunos, 6);
    // -1 cannot be a row count, so a window that did not open is told apart from one with an empty
    // grid.
    int linhas = -1;
    QString titulo, nome, valor;
    noModal([&](QWidget* janela) {
        titulo = janela->windowTitle();
        nome = filho<QLabel>(janela, "lnome")->text();
        EXPECT_EQ(filho<QLineEdit>(janela, "mkrgm")->text(), QStringLiteral("00012"));
        EXPECT_EQ(filho<QLabel>(janela, "lser")->text(), QStringLiteral("1S"));
        EXPECT_EQ(filho<QLabel>(janela, "lres")->text(), QStringLiteral("PAI"));
        QTest::mouseClick(filho<QPushButton>(janela, "BTNGerarCarne1"), Qt::LeftButton);  // no type chosen
        // Without a type the click leaves the grid empty; the same button generates once item0 is
        // chosen below.
        EXPECT_EQ(filho<QTableWidget>(janela, "DBGrid1")->rowCount(), 0);
        QTest::mouseClick(filho<QRadioButton>(janela, "item0"), Qt::LeftButton);
        digita(filho<QLineEdit>(janela, "ed_par"), QStringLiteral("03"));
        digita(filho<QLineEdit>(janela, "Ed_mesi"), QStringLiteral("3"));
        digita(filho<QLineEdit>(janela, "ed_DiaVenc"), QStringLiteral("10"));
        QTest::mouseClick(filho<QPushButton>(janela, "BTNGerarCarne1"), Qt::LeftButton);
        auto* grade = filho<QTableWidget>(janela, "DBGrid1");
        linhas = grade->rowCount();
        // Without a row item(0, 8) would be null, so the amount is read only when there is one;
        // otherwise the count check below reports the failure.
        if (linhas > 0)
            valor = grade->item(0, 8)->text();
    });
    // This click returns only after the modal window has closed, so the locals are filled by the
    // time they are checked.
    QTest::mouseClick(filho<QPushButton>(&alunos, "btIr"), Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Geração de Carnês - Individual"));
    EXPECT_EQ(nome, QStringLiteral("ANA"));
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(valor, QStringLiteral("342,00"));
    EXPECT_EQ(sessao().AlunoSelecionado, QStringLiteral("00012"));
    // Month 3 and day 10, typed apart from parcel 03, make the due date 10/03 of the test year.
    EXPECT_EQ(linha(QStringLiteral("P"), QStringLiteral("03")).value("CARDATVEN").toDate(), data(3, 10));
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // Once the window has closed, its registry slot is empty again.
    EXPECT_FALSE(FormRegistry::slot(QStringLiteral("TFrm_GeraCarneIndividual_Unit")));
}

TEST_F(JanelasDeTitulos, EventTitleFromTheStudentWindow)
{
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '07', 'PASSEIO', 45.5)"));
    TFrm_CadAluno_padrao alunos;
    escolheOperacao(alunos, 7);
    QString entrada;
    int linhas = -1;
    bool abertaAposEsc = false;
    noModal([&](QWidget* janela) {
        entrada = filho<QComboBox>(janela, "cbeve")->currentText();
        digita(filho<QLineEdit>(janela, "Ed_mesi"), QStringLiteral("4"));
        QTest::mouseClick(filho<QPushButton>(janela, "BTNGerarCarne1"), Qt::LeftButton);
        linhas = filho<QTableWidget>(janela, "DBGrid1")->rowCount();
        // Escape must leave this window open; noModal closes it afterwards.
        QTest::keyClick(janela, Qt::Key_Escape);
        abertaAposEsc = janela->isVisible();
    });
    QTest::mouseClick(filho<QPushButton>(&alunos, "btIr"), Qt::LeftButton);
    // The entry pads the code to three digits and the amount to four before the comma: 07 gives
    // 007 and 45.5 gives 0045,50.
    EXPECT_EQ(entrada, QStringLiteral("PASSEIO - 007 - 0045,50"));
    EXPECT_EQ(linhas, 1);
    EXPECT_TRUE(abertaAposEsc);
    // Only the month 4 was typed; parcel 04 and due day 5 come from the window.
    const QSqlRecord r = linha(QStringLiteral("E"), QStringLiteral("04"));
    EXPECT_EQ(r.value("CARCODEVE").toInt(), 7);
    EXPECT_EQ(r.value("CARDATVEN").toDate(), data(4, 5));
}

TEST_F(JanelasDeTitulos, AlterationFromTheStudentWindow)
{
    titulo(QStringLiteral("M"), QStringLiteral("99"), 500.0, data(1, 10));
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    TFrm_CadAluno_padrao alunos;
    escolheOperacao(alunos, 9);
    // From here on titulo is this string and hides the fixture's titulo(), so the rows have to be
    // inserted above.
    QString titulo, multa;
    int linhas = -1;
    noModal([&](QWidget* janela) {
        titulo = janela->windowTitle();
        janela->activateWindow();  // focus changes reach an active window only
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        auto* grade = filho<QTableWidget>(janela, "DBGrid1");
        linhas = grade->rowCount();
        EXPECT_TRUE(filho<QLabel>(janela, "lnome")->text().isEmpty());
        // Row 1 is the P title due in March, after the M title due in January; the 342,00 checked
        // next proves that the right one was loaded.
        grade->setCurrentCell(1, 0);
        EXPECT_EQ(filho<QLineEdit>(janela, "ed_CARVALCAR")->text(), QStringLiteral("342,00"));
        auto* caixaMulta = filho<QLineEdit>(janela, "ed_CARVALMUL");
        digita(caixaMulta, QStringLiteral("5"));
        QTest::keyClick(caixaMulta, Qt::Key_Down);  // leaving the box rewrites it
        multa = caixaMulta->text();
        digita(filho<QLineEdit>(janela, "ed_CARVALCAR"), QStringLiteral("400"));
        auto* vencimento = filho<QLineEdit>(janela, "ed_CARDATVEN");
        vencimento->setFocus();
        vencimento->setCursorPosition(0);
        // Typed without slashes from the first position: 1004 and the year are read as 10/04 of
        // that year.
        QTest::keyClicks(vencimento, QStringLiteral("1004") + ano);
        QTest::mouseClick(filho<QPushButton>(janela, "sbGravar"), Qt::LeftButton);
    });
    QTest::mouseClick(filho<QPushButton>(&alunos, "btIr"), Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Alterar"));
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(multa, QStringLiteral("5,00"));
    const QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), 400.0);
    EXPECT_DOUBLE_EQ(r.value("CARVALMUL").toDouble(), 5.0);
    EXPECT_EQ(r.value("CARDATVEN").toDate(), data(4, 10));
    // The title in the other row keeps its amount: the save touches the selected one only.
    EXPECT_DOUBLE_EQ(linha(QStringLiteral("M"), QStringLiteral("99")).value("CARVALCAR").toDouble(), 500.0);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(log().size(), 1);
}

TEST_F(JanelasDeTitulos, DeletionFromTheMenuWithTheStudentSearch)
{
    titulo(QStringLiteral("M"), QStringLiteral("99"), 500.0, data(1, 10));
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    int antes = -1, depois = -1;
    QString nome;
    noModal([&](QWidget* janela) {
        // The search opens on top of the deletion window, so its own steps are armed inside the
        // outer handler, just before the click that opens it.
        noModal([](QWidget* pesquisa) {
            QTest::keyClicks(filho<QLineEdit>(pesquisa, "EdLocalizar"), QStringLiteral("12"));
            QTest::mouseClick(filho<QPushButton>(pesquisa, "BUTExecute"), Qt::LeftButton);
            QTest::mouseClick(filho<QPushButton>(pesquisa, "BTNConfirmar"), Qt::LeftButton);
        });
        QTest::mouseClick(filho<QPushButton>(janela, "BTNPesquisar"), Qt::LeftButton);
        nome = filho<QLabel>(janela, "lnome")->text();
        auto* grade = filho<QTableWidget>(janela, "DBGrid1");
        antes = grade->rowCount();
        grade->setCurrentCell(1, 0);
        // No answer is set for the confirmation, and the deletion goes ahead; the question itself
        // is checked below.
        QTest::mouseClick(filho<QPushButton>(janela, "sbDeletar"), Qt::LeftButton);
        depois = grade->rowCount();
    });
    principal->abreJanela(QStringLiteral("TFrm_Titulo_Deletar_Unit"), 76);
    EXPECT_EQ(nome, QStringLiteral("ANA"));
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(depois, 1);
    EXPECT_TRUE(linha(QStringLiteral("P"), QStringLiteral("03")).isEmpty());
    EXPECT_FALSE(linha(QStringLiteral("M"), QStringLiteral("99")).isEmpty());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Excluir o registro atual ?")});
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log()[0].contains(QStringLiteral("Tipo:P Parcela:03"))) << log()[0].toStdString();
}

// The batch generator's student search: a name finds the students enrolled
// in the year, the box takes a name's 50 characters, and a search the
// database refuses is told, never shown as no student found.
TEST_F(JanelasDeTitulos, TheGeneratorsStudentSearchTellsAFailedReadAndKeepsANamesWidth)
{
    sessao().AnoLetivo = ano;
    QLineEdit destino;
    // destino is declared before the window that receives its address, so it is destroyed after
    // it.
    TFrm_PesqAluno_Unit pesquisa(&destino);
    pesquisa.show();
    auto* caixa = filho<QLineEdit>(&pesquisa, "EdLocalizar");
    auto* grade = filho<QTableWidget>(&pesquisa, "DBGrid1");
    // insert() obeys the box's maximum length as typed or pasted text does: of 10000 letters 50
    // remain.
    caixa->insert(QString(10000, QLatin1Char('A')));
    EXPECT_EQ(caixa->text().size(), 50);
    caixa->setText(QStringLiteral("AN"));
    QTest::mouseClick(filho<QPushButton>(&pesquisa, "BUTExecute"), Qt::LeftButton);
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("00012"));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // The index and the trigger go first, since a column that either still uses cannot be dropped.
    // Without ALUNOMALU the search by name then fails in the database.
    executa(QStringLiteral("DROP INDEX IX_XOVDALU_NOME"));
    executa(QStringLiteral("DROP TRIGGER XOVDALU_ORDEM_DOS_NOMES"));
    executa(QStringLiteral("ALTER TABLE XOVDALU DROP ALUNOMALU"));
    caixa->setText(QStringLiteral("AN"));
    QTest::mouseClick(filho<QPushButton>(&pesquisa, "BUTExecute"), Qt::LeftButton);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Não foi possível pesquisar os alunos."))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(caixa->text(), QStringLiteral("AN"));  // what was typed stays, to search again
}

}  // namespace
