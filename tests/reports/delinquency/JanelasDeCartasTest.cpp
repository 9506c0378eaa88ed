/*
 * Opens the delinquency letter windows, works them through their named widgets and checks what the
 * user is told and what goes to print. The fixture fills the database with one class and two
 * siblings enrolled this year, and a test that needs overdue titles adds them before it searches.
 * Messages end up in the recorder that the fixture holds, while printed output ends up in a
 * capture object, which is made before the click that prints. Two plain tests call the function
 * that reads the student number box, with no window or database.
 */
#include "BancoDeInadimplencia.h"
#include "platform/report/Captura.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/JanelaDeCarta.h"
#include "reports/delinquency/TREL_AVISO_COB_PELUD_UNIT.h"
#include "reports/delinquency/TRel_AvisoDeCobranca_Unit.h"
#include "reports/delinquency/TfrmMail.h"
#include "db/Configuracao.h"

#include <QDir>
#include "reports/delinquency/TfrmPosSer.h"
#include "reports/delinquency/Trel_fina2_Unit.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

class JanelasDeCartas : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        // Both students hang from this one family, so only the RGM and the name tell their rows
        // apart.
        familia("00001", "PAI UM", "MAE UM");
        aluno("00010", "ANA", "00001");
        aluno("00020", "BIA", "00001");
        ano = QString::number(QDate::currentDate().year());
        matricula(ano, "00010", "1S", "A");
        matricula(ano, "00020", "1S", "A");
    }

    QString ano;
    GravadorDeMensagens mensagens;
};

TEST_F(JanelasDeCartas, GenericLetterSearchListsStudentsAndPrintsTheChosenOne)
{
    titulo({ano, "00010", "P", "01", 100, QDate::currentDate().addDays(-40)});
    // The due date may fall in the previous calendar year while the title still belongs to school
    // year ano: on 10 January, 40 days back is 1 December.
    titulo({ano, "00020", "P", "01", 100, QDate::currentDate().addDays(-40)});
    TRel_AvisoDeCobranca_Unit janela;
    filho<QPushButton>(&janela, "btnPesquisar")->click();
    auto* grade = filho<QTableWidget>(&janela, "DBGrid1");
    ASSERT_EQ(grade->rowCount(), 2);
    ASSERT_FALSE(filho<QPushButton>(&janela, "PRINT1")->isHidden());
    // Rows count from 0, so this picks BIA, the second student. The check for two rows has to stop
    // the test first, or the selection would point at nothing.
    grade->selectRow(1);
    relatorio::CapturaDeRelatorios captura;
    filho<QPushButton>(&janela, "PRINT2")->click();
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(captura.ultimo().documento.paginas.size(), 1);
    EXPECT_EQ(grade->rowCount(), 1);  // the list stays on the printed student
    EXPECT_EQ(grade->item(0, 0)->text(), "00020");
}

// Clicking either date of the generic letter ticks "Busca Por Data", even
// without changing it.
TEST_F(JanelasDeCartas, GenericLetterClickOnADateTicksTheDateSearch)
{
    for (const char* nome : {"dtpIni", "dtpFin"}) {
        SCOPED_TRACE(nome);
        // A new window for each date, since the tick left by the first click would make the second
        // one pass by itself.
        TRel_AvisoDeCobranca_Unit janela;
        janela.show();
        auto* porData = filho<QCheckBox>(&janela, "chkPorData");
        ASSERT_FALSE(porData->isChecked());
        auto* data = filho<QDateEdit>(&janela, nome);
        // The mouse has to hit the line edit inside the date box, which is the widget a user's
        // click lands on.
        QWidget* texto = data->findChild<QLineEdit*>();
        ASSERT_NE(texto, nullptr);
        QTest::mouseClick(texto, Qt::LeftButton);
        EXPECT_TRUE(porData->isChecked());
    }
}

TEST_F(JanelasDeCartas, GenericLetterFindingNothingKeepsTheButtonsHidden)
{
    TRel_AvisoDeCobranca_Unit janela;
    filho<QPushButton>(&janela, "btnPesquisar")->click();
    // isHidden() reads the button's own state. The window is not shown here, so isVisible() would
    // be false whatever the search did.
    EXPECT_TRUE(filho<QPushButton>(&janela, "PRINT1")->isHidden());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(JanelasDeCartas, MonthsLetterRefusesAnRgmThatIsNotANumber)
{
    TREL_AVISO_COB_PELUD_UNIT janela;
    filho<QLineEdit>(&janela, "editRGM")->setText("12A");
    filho<QPushButton>(&janela, "CHECA")->click();
    EXPECT_EQ(mensagens.ultimo(), "'12A' não é um número inteiro válido.");
    EXPECT_TRUE(filho<QPushButton>(&janela, "PRINT1")->isHidden());
}

TEST(RgmDaCaixa, BlankMeansEveryStudentAndDigitsAreZeroPadded)
{
    GravadorDeMensagens mensagens;
    // A blank box gives a value that is an empty text, which callers can tell from the missing
    // value of a refused one. " 123 " loses its outer spaces and is then padded to "00123".
    const QList<QPair<QString, QString>> casos{
        {"", ""}, {"   ", ""}, {"7", "00007"}, {" 123 ", "00123"}, {"00010", "00010"}, {"99999", "99999"}};
    for (const auto& [caixa, esperado] : casos) {
        const auto rgm = inadimplencia::rgmDaCaixa(caixa);
        ASSERT_TRUE(rgm.has_value()) << caixa.toStdString();
        EXPECT_EQ(*rgm, esperado) << caixa.toStdString();
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST(RgmDaCaixa, AnythingButUpToFiveDigitsIsToldAndGivesNone)
{
    GravadorDeMensagens mensagens;
    // "1 2" is refused although outer spaces are dropped, and "123456" is a number but has one
    // digit too many.
    for (const QString caixa : {"12A", "-1", "123456", "1 2", "1.5"}) {
        EXPECT_FALSE(inadimplencia::rgmDaCaixa(caixa).has_value()) << caixa.toStdString();
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("'%1' não é um número inteiro válido.").arg(caixa));
    }
    // The loop looks only at the last message, so the count is what shows that each refusal speaks
    // exactly once.
    EXPECT_EQ(mensagens.mostradas.size(), 5);
}

TEST_F(JanelasDeCartas, MonthsLetterPreviewsTheDotMatrixLetters)
{
    titulo({ano, "00010", "P", "01", 100, QDate::currentDate().addDays(-40)});
    TREL_AVISO_COB_PELUD_UNIT janela;
    // The number is typed short on purpose: the letter below must name the student as 00010.
    filho<QLineEdit>(&janela, "editRGM")->setText("10");
    filho<QPushButton>(&janela, "CHECA")->click();
    ASSERT_FALSE(filho<QPushButton>(&janela, "PRINT1")->isHidden());
    matricial::CapturaDeImpressao captura;
    filho<QPushButton>(&janela, "PRINT1")->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().visualizar());
    EXPECT_EQ(captura.ultimo().linha(1, 14), " de seu(sua) filho(a) ANA - RGM: 00010");
    // Previewing uses up the search, so another print needs a new click on CHECA.
    EXPECT_TRUE(filho<QPushButton>(&janela, "PRINT1")->isHidden());
}

TEST_F(JanelasDeCartas, MailWithoutTheOldTablesSaysWhichFileIsMissing)
{
    TfrmMail janela;
    filho<QPushButton>(&janela, "btExecutar")->click();
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains("Xovdhis.DBF"));
}

// The older system's tables have one folder, PASTA_ALIASFINA, with one
// default, the working directory, as the remittance launcher's work table.
TEST_F(JanelasDeCartas, MailReadsTheOldTablesFromTheOneFolderSetting)
{
    for (const char* pasta : {"", "antigas"}) {
        SCOPED_TRACE(pasta);
        if (*pasta)
            qputenv("MORVALINE_PASTA_ALIASFINA", pasta);
        TfrmMail janela;
        mensagens.mostradas.clear();
        filho<QPushButton>(&janela, "btExecutar")->click();
        // Read while the variable is still set. It is cleared before the first ASSERT, because a
        // failed ASSERT leaves the test at once and would hand the setting on to later tests.
        const QString daConfiguracao = db::pastaDoAliasfina();
        qunsetenv("MORVALINE_PASTA_ALIASFINA");
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        // A relative name counts from the working directory, and cleanPath drops the "." so that
        // both sides compare as the same plain path.
        const QString esperado = QDir::cleanPath(QDir::current().absoluteFilePath(*pasta ? QString::fromLatin1(pasta) : QStringLiteral(".")));
        EXPECT_TRUE(mensagens.ultimo().contains(QDir(esperado).filePath(QStringLiteral("Xovdhis.DBF"))))
            << mensagens.ultimo().toStdString();
        EXPECT_EQ(daConfiguracao, esperado);
    }
}

TEST_F(JanelasDeCartas, MailRefusesAnEmptyAddress)
{
    TfrmMail janela;
    filho<QPushButton>(&janela, "btEnviar")->click();
    EXPECT_EQ(mensagens.ultimo(), "O campo \"Para\" não pode ser nulo.");
}

TEST_F(JanelasDeCartas, PaymentsBySeriesNeedANewSearchAfterAChangedFilter)
{
    TfrmPosSer janela;
    auto* buscar = filho<QPushButton>(&janela, "btBuscar");
    // No title exists, yet the search shows its buttons and switches itself off until a filter
    // changes.
    buscar->click();
    ASSERT_FALSE(filho<QPushButton>(&janela, "btVisualizar")->isHidden());
    EXPECT_FALSE(buscar->isEnabled());
    filho<QRadioButton>(&janela, "rbInadimplentes")->setChecked(true);
    EXPECT_TRUE(filho<QPushButton>(&janela, "btVisualizar")->isHidden());
    EXPECT_TRUE(filho<QPushButton>(&janela, "btCancelar")->isHidden());
    EXPECT_TRUE(buscar->isEnabled());
}

// The year box is filled before the buttons its change hides exist: the main
// window holding two years, the current not the first, must open the window.
TEST_F(JanelasDeCartas, PaymentsBySeriesOpensOnTheSecondYearOfTheMainWindow)
{
    TFrm_MORVALINE_Unit principal;
    principal.mostraUnidade(QStringLiteral("01 - COLEGIO MORVALINE"));
    principal.CBANO()->addItem(QString::number(QDate::currentDate().year() - 1));
    principal.CBANO()->addItem(ano);
    principal.CBANO()->setCurrentText(ano);
    // The session keeps a bare pointer to a local window. The inner block destroys the window
    // under test first, and the pointer is cleared before principal goes away. The checks inside
    // are EXPECT, so a failed one still reaches that reset.
    sessao().principal = &principal;
    {
        TfrmPosSer janela;
        EXPECT_EQ(filho<QComboBox>(&janela, "cbAno")->currentText(), ano);
        EXPECT_TRUE(filho<QPushButton>(&janela, "btVisualizar")->isHidden());
        EXPECT_TRUE(filho<QPushButton>(&janela, "btBuscar")->isEnabled());
    }
    sessao().principal = nullptr;
}

TEST_F(JanelasDeCartas, DelinquentsByRangeWithNothingFoundPrintNothing)
{
    Trel_fina2_Unit janela;
    filho<QPushButton>(&janela, "CHECA")->click();
    auto* visualizar = filho<QPushButton>(&janela, "PRINT1");
    // The search offers the preview without looking for debtors. That nothing was found shows only
    // when printing, which then makes no report and hides the button.
    ASSERT_FALSE(visualizar->isHidden());
    relatorio::CapturaDeRelatorios captura;
    visualizar->click();
    EXPECT_TRUE(captura.registros.isEmpty());
    EXPECT_TRUE(visualizar->isHidden());
}

}  // namespace
