/*
 * Drives the windows that list overdue titles, from opening through search to preview, print and
 * export. One fixture holds a single student and lets each test add titles due some days from
 * today; the other holds five students, one per special case, and compares which of them each list
 * prints. Windows are built directly or by class name through FormRegistry, which needs the
 * registration call first. A search shows or hides the print buttons, and two kinds of capture
 * tell dot matrix listings from graphic reports. Dates follow the clock, so several tests skip the
 * first days of January.
 */
#include "BancoDeInadimplencia.h"
#include "app/FormRegistry.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Sessao.h"
#include "platform/report/Captura.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Registro.h"
#include "reports/delinquency/Tfrm_Fone_Ina.h"
#include "reports/delinquency/Tfrm_Fone_vope.h"
#include "reports/delinquency/Tfrm_PagAtrasado_Pelud.h"
#include "reports/delinquency/Tfrm_Ina_qb.h"
#include "support/JanelasNoSegundoAno.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QDialog>
#include <functional>
#include <memory>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <QLabel>
#include <QDialog>
#include <QComboBox>

namespace {

class JanelasDeInadimplencia : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        // The family has a phone and a full address here, so lists that print those columns have
        // something to show.
        familia("00001", "PAI UM", "MAE UM", "1111-1111", "RUA A", "CENTRO", "SAO PAULO", "01000000");
        aluno("00010", "ANA", "00001");
        ano = QDate::currentDate().year();
        matricula(QString::number(ano), "00010", "1S", "A");
    }

    // A title of this year due a number of days from today.
    void deve(int dias, const QString& parcela, const QString& banco = {})
    {
        // The title belongs to this school year whatever its due date. On 1 January, deve(-1)
        // falls on 31 December of last year, outside the range periodoDoAno sets, which is why
        // tests that must find a title skip that day.
        titulo({QString::number(ano), "00010", "P", parcela, 100, QDate::currentDate().addDays(dias), {}, banco});
    }

    void periodoDoAno(QWidget* janela)
    {
        // Both ends lie in the same year, because the windows refuse a period that crosses into
        // another one.
        filho<QDateEdit>(janela, "dtpIni")->setDate(QDate(ano, 1, 1));
        filho<QDateEdit>(janela, "dtpFin")->setDate(QDate(ano, 12, 31));
    }

    int ano = 0;
    GravadorDeMensagens mensagens;
};

TEST_F(JanelasDeInadimplencia, EveryListIsRegisteredUnderItsClassName)
{
    // FormRegistry can make a window by name only after this call. Tests that construct the window
    // class directly do without it.
    registraJanelasReportsDelinquency();
    const std::pair<const char*, const char*> janelas[] = {
        {"Tfrm_Fone_Ina", "Relação de Mensalidades Atrasados"},
        {"Tfrm_Ina_pelud", "Relação de Mensalidades Atrasados"},
        {"Tfrm_Ina_qb", "Relação de Mensalidades Atrasados"},
        {"Tfrm_Fone_belmoro", "Relação de Mensalidades Atrasados"},
        {"Tfrm_Fone_osko", "Relação de Mensalidades Atrasados"},
        {"Tfrm_Fone_vope", "Relação de Mensalidades Atrasados"},
        {"Tfrm_END_Ina2", "Relação de Mensalidades Atrasados"},
        {"Tfrm_PagAtrasado_Pelud", "Relação de Mensalidades Atrasados"},
        {"TRel_AvisoDeCobranca_Unit", "Aviso de Cobrança"},
        {"TREL_AVISO_COB2_UNIT", "AVISO  DE COBRANÇA"},
        {"TREL_AVISO_COB_PELUD_UNIT", "Aviso de Cobrança"},
        {"TREL_AVISO_COB_osko_UNIT", "Aviso de Cobrança"},
        {"TREL_AVISO_COB_TOVANE_UNIT", "Aviso de Cobrança"},
        {"TRel_FINA4_Unit", "Aviso de Cobrança"},
        {"TREL_CARNE_atraso", "Carne de cobrança em atraso"},
        {"Trel_fina2_Unit", "Relatórios de Inadimplentes"},
        {"TfrmPosSer", "Pagamentos / Inadimplentes"},
        {"TfrmMail", "Enviar E-mail"}};
    for (const auto& [classe, titulo] : janelas) {
        SCOPED_TRACE(classe);
        ASSERT_TRUE(FormRegistry::disponivel(QString::fromLatin1(classe)));
        // The window is made without a parent, so the unique_ptr is its only owner and destroys it
        // at the end of each round.
        std::unique_ptr<QDialog> janela(FormRegistry::cria(QString::fromLatin1(classe), nullptr));
        ASSERT_TRUE(janela);
        EXPECT_EQ(janela->objectName(), QString::fromLatin1(classe));
        // Titles are compared exactly, down to the double space in "AVISO  DE COBRANÇA". They
        // carry accents and so are decoded as UTF-8, while the class names are plain ASCII.
        EXPECT_EQ(janela->windowTitle(), QString::fromUtf8(titulo));
    }
    // Opening a window must not raise a message, and the recorder has been collecting since the
    // first one.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

TEST_F(JanelasDeInadimplencia, APeriodAcrossTwoYearsIsRefused)
{
    // There is a title to find, so the refusal comes from the dates and not from an empty result.
    deve(-1, "01");
    Tfrm_Fone_Ina janela;
    filho<QDateEdit>(&janela, "dtpIni")->setDate(QDate(ano - 1, 12, 15));
    // The range is only 26 days long: it is the change of year that counts, not the length.
    filho<QDateEdit>(&janela, "dtpFin")->setDate(QDate(ano, 1, 10));
    filho<QPushButton>(&janela, "btBuscar")->click();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Selecione datas apenas entre o mesmo ano."));
    EXPECT_TRUE(filho<QPushButton>(&janela, "btVis")->isHidden());
}

TEST_F(JanelasDeInadimplencia, SearchWithoutTitlesSaysSoAndKeepsTheButtonsHidden)
{
    deve(5, "01");  // not yet due
    Tfrm_Fone_Ina janela;
    // The period runs to 31 December, so the title is normally inside it and is left out only
    // because it is not overdue. From 27 December on it falls outside the period as well, with the
    // same result.
    periodoDoAno(&janela);
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Busca"));
    EXPECT_TRUE(filho<QPushButton>(&janela, "btVis")->isHidden());
}

TEST_F(JanelasDeInadimplencia, SearchKeyWorksFromABoxTheListAddsToTheFrame)
{
    deve(5, "01");  // not yet due
    Tfrm_Fone_Ina janela;
    periodoDoAno(&janela);
    // The key goes to the check box and not to the window, as happens when the user has just
    // ticked it and the focus is still there.
    QTest::keyClick(filho<QCheckBox>(&janela, "CBarq"), Qt::Key_F5);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(JanelasDeInadimplencia, PreviewPrintsTheListAndHidesTheButtons)
{
    if (QDate::currentDate().dayOfYear() == 1)
        GTEST_SKIP() << "no day of this year lies before today";
    deve(-1, "01");
    Tfrm_Fone_Ina janela;
    periodoDoAno(&janela);
    filho<QPushButton>(&janela, "btBuscar")->click();
    ASSERT_FALSE(filho<QPushButton>(&janela, "btVis")->isHidden());
    matricial::CapturaDeImpressao captura;
    // F6 does the work of btVis. The job must be marked as a preview, and afterwards both buttons
    // are hidden because the rows have been used.
    QTest::keyClick(&janela, Qt::Key_F6);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().visualizar());
    EXPECT_TRUE(captura.ultimo().linha(1, 9).startsWith(" 00010 PAI UM"));
    EXPECT_TRUE(filho<QPushButton>(&janela, "btVis")->isHidden());
    EXPECT_TRUE(filho<QPushButton>(&janela, "btImp")->isHidden());
}

TEST_F(JanelasDeInadimplencia, LabelsAloneArePreviewedWithoutTheList)
{
    if (QDate::currentDate().dayOfYear() == 1)
        GTEST_SKIP() << "no day of this year lies before today";
    deve(-1, "01");
    Tfrm_Fone_Ina janela;
    periodoDoAno(&janela);
    // With this box alone ticked the output changes channel: it arrives as a graphic report, and
    // the text printer gets no job. Both captures are alive during the click to show it.
    filho<QCheckBox>(&janela, "cbet1")->setChecked(true);
    filho<QPushButton>(&janela, "btBuscar")->click();
    matricial::CapturaDeImpressao listas;
    relatorio::CapturaDeRelatorios relatorios;
    filho<QPushButton>(&janela, "btVis")->click();
    EXPECT_TRUE(listas.trabalhos.isEmpty());
    ASSERT_EQ(relatorios.registros.size(), 1);
    EXPECT_EQ(relatorios.ultimo().acao, relatorio::CapturaDeRelatorios::Acao::Visualizar);
}

TEST_F(JanelasDeInadimplencia, ExportWritesTheFileAndReleasesTheRows)
{
    if (QDate::currentDate().dayOfYear() == 1)
        GTEST_SKIP() << "no day of this year lies before today";
    deve(-1, "01");
    Tfrm_Fone_Ina janela;
    periodoDoAno(&janela);
    // Ticking this box turns btImp into an export, so the result is a file and a closing message
    // instead of a print job.
    filho<QCheckBox>(&janela, "CBarq")->setChecked(true);
    filho<QPushButton>(&janela, "btBuscar")->click();
    matricial::CapturaDeImpressao captura;
    filho<QPushButton>(&janela, "btImp")->click();
    EXPECT_TRUE(captura.trabalhos.isEmpty());
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Exportação Finalizada"));
    const QList<QByteArray> linhas = pasta.le("relcarina.txt").split('\n');
    // The last line also ends in a line break, so the split leaves an empty third piece. A second
    // title would make four.
    ASSERT_EQ(linhas.size(), 3);  // header, one title, the end
    EXPECT_TRUE(linhas[1].startsWith("00010;PAI UM;MAE UM;ANA;P;"));
    QTest::keyClick(&janela, Qt::Key_F7);  // the rows are gone: nothing more happens
    EXPECT_TRUE(captura.trabalhos.isEmpty());
}

TEST_F(JanelasDeInadimplencia, BankListKeepsTheChosenBanksTitles)
{
    // The oldest titles are two days back: on 2 January they would fall on 31 December, outside
    // the period, while on 3 January they fall on the 1st.
    if (QDate::currentDate().dayOfYear() <= 2)
        GTEST_SKIP() << "too early in the year";
    // One title for each of two banks and one with no bank, so a list that ignored the choice
    // would print three rows.
    deve(-1, "01", "341");
    deve(-2, "02", "237");
    deve(-2, "03");
    Tfrm_Ina_qb janela;
    periodoDoAno(&janela);
    filho<QRadioButton>(&janela, "rbBradesco")->setChecked(true);
    filho<QPushButton>(&janela, "btBuscar")->click();
    // The header names the bank searched, whatever is ticked at print time.
    filho<QRadioButton>(&janela, "rbItau")->setChecked(true);
    matricial::CapturaDeImpressao captura;
    filho<QPushButton>(&janela, "btVis")->click();
    // Ticking another bank after the search does not cancel the rows, unlike a change of mode in
    // Tfrm_Fone_vope: the preview still prints them.
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const matricial::Trabalho& t = captura.ultimo();
    EXPECT_TRUE(t.linha(1, 5).endsWith("Bradesco")) << t.linha(1, 5).toStdString();
    EXPECT_TRUE(t.linha(1, 9).contains(" 1SA "));
    EXPECT_EQ(t.linha(1, 10), "");  // only the Bradesco title
}

TEST_F(JanelasDeInadimplencia, RankingModeShowsTheButtonsEvenWithoutDebtors)
{
    Tfrm_Fone_vope janela;
    periodoDoAno(&janela);
    // The ranking counts as found even when nobody owes, so there is no message and the preview
    // gives one graphic report instead of a text listing.
    filho<QRadioButton>(&janela, "cbgf")->setChecked(true);
    filho<QPushButton>(&janela, "btBuscar")->click();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_FALSE(filho<QPushButton>(&janela, "btVis")->isHidden());
    relatorio::CapturaDeRelatorios relatorios;
    filho<QPushButton>(&janela, "btVis")->click();
    ASSERT_EQ(relatorios.registros.size(), 1);
    EXPECT_TRUE(filho<QPushButton>(&janela, "btVis")->isHidden());
}

// A search that found nothing leaves nothing to print: F6 and F7, which act
// while the buttons are hidden, print no empty list, also after the same
// choice is clicked again.
TEST_F(JanelasDeInadimplencia, AfterASearchThatFoundNothingTheKeysPrintNothing)
{
    deve(-1, "01");  // a monthly fee overdue: no event, no late-paid instalment
    // These are factories and not ready windows, so each window is made inside its own round and
    // is gone before the next. The second one also chooses its mode before the search.
    const std::function<std::unique_ptr<QDialog>()> janelas[] = {
        [] { return std::make_unique<Tfrm_PagAtrasado_Pelud>(); },
        [] {
            auto j = std::make_unique<Tfrm_Fone_vope>();
            filho<QRadioButton>(j.get(), "cbeve")->click();
            return j;
        },
    };
    for (const auto& abre : janelas) {
        const std::unique_ptr<QDialog> janela = abre();
        SCOPED_TRACE(janela->objectName().toStdString());
        periodoDoAno(janela.get());
        // The recorder is shared by both rounds, so it is emptied to let the count below speak for
        // one search.
        mensagens.mostradas.clear();
        QTest::keyClick(janela.get(), Qt::Key_F5);
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Nenhum"))) << mensagens.ultimo().toStdString();
        matricial::CapturaDeImpressao captura;
        // Clicking a radio button that is already on leaves it on but still sends its clicked
        // signal, so a handler tied to that signal runs without any real change. It must not bring
        // back the right to print.
        for (QRadioButton* r : janela->findChildren<QRadioButton*>())
            if (r->isChecked())
                r->click();
        QTest::keyClick(janela.get(), Qt::Key_F6);
        QTest::keyClick(janela.get(), Qt::Key_F7);
        EXPECT_TRUE(captura.trabalhos.isEmpty());
    }
}

// After a search, any other mode (also "Todos", chosen at opening) hides
// the buttons; F6 on the old rows prints nothing and says to search again:
// a ranking's rows, and a listing of monthly fees after "Só eventos" is chosen.
TEST_F(JanelasDeInadimplencia, AnotherChoiceAfterASearchAsksForANewSearch)
{
    deve(-1, "01");
    for (const auto& [buscado, escolhido] : {std::pair{"cbgf", "cbtd"}, std::pair{"cbmen", "cbeve"}}) {
        SCOPED_TRACE(buscado);
        Tfrm_Fone_vope janela;
        periodoDoAno(&janela);
        // click() is used instead of setChecked() because it also sends the clicked signal, as a
        // user would.
        filho<QRadioButton>(&janela, buscado)->click();
        filho<QPushButton>(&janela, "btBuscar")->click();
        ASSERT_FALSE(filho<QPushButton>(&janela, "btVis")->isHidden());
        filho<QRadioButton>(&janela, escolhido)->click();
        EXPECT_TRUE(filho<QPushButton>(&janela, "btVis")->isHidden());
        EXPECT_TRUE(filho<QPushButton>(&janela, "btImp")->isHidden());
        mensagens.mostradas.clear();
        // Both captures are needed: the ranking goes out as a graphic report and the listing of
        // fees as a text job, and neither may appear.
        relatorio::CapturaDeRelatorios relatorios;
        matricial::CapturaDeImpressao captura;
        QTest::keyClick(&janela, Qt::Key_F6);
        EXPECT_TRUE(relatorios.registros.isEmpty());
        EXPECT_TRUE(captura.trabalhos.isEmpty());
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("A escolha mudou depois da busca: clique em \"Buscar (F5)\"."));
    }
}

// Each overdue list's own choice of titles, on a school that holds one case
// per student: the period is last calendar year; the year box is last year,
// or this year for this school year's reservation due last December.
class SelecaoDasListas : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        registraJanelasReportsDelinquency();
        classe("1S", "1a SERIE", 350);
        familia("00001", "PAI UM", "MAE UM", "1111-1111", "RUA A", "CENTRO", "SAO PAULO", "01000000");
        const QString anterior = QString::number(ano - 1), atual = QString::number(ano);
        const struct {
            const char* rgm;
            const char* tipoDoAluno;
            // The values are in order: school year, RGM, kind, instalment, amount and due date.
            // The year need not match the due date, as the second case shows.
            Titulo titulo;
        } alunos[] = {
            {"00011", "N", {anterior, "00011", "P", "03", 100, QDate(ano - 1, 3, 10)}},   // a plain fee
            {"00022", "N", {atual, "00022", "R", "01", 100, QDate(ano - 1, 11, 10)}},     // next year's reservation
            {"00033", "N", {anterior, "00033", "P", "04", 0, QDate(ano - 1, 4, 10)}},     // nothing to pay
            {"00044", "T", {anterior, "00044", "P", "05", 100, QDate(ano - 1, 5, 10)}},   // a transferred student
            {"00055", "N", {anterior, "00055", "R", "01", 100, QDate(ano - 1, 6, 10)}},   // the year's reservation
        };
        for (const auto& a : alunos) {
            aluno(a.rgm, QStringLiteral("ALUNO ") + a.rgm, "00001", "P", a.tipoDoAluno);
            matricula(anterior, a.rgm, "1S", "A", a.tipoDoAluno);
            // Each student is enrolled in both years, so a case that is missing from a list was
            // left out for its title or its student type and not for lack of an enrolment.
            matricula(atual, a.rgm, "1S", "A", a.tipoDoAluno);
            titulo(a.titulo);
        }
    }

    // The RGMs of the five cases the list printed after a search over last year.
    QStringList listados(const QString& classe, const std::function<void(QWidget*)>& escolhe, int anoDaJanela)
    {
        // Set before the window is made, since the window takes the year of its box from the
        // session while it is being built.
        sessao().AnoLetivo = QString::number(anoDaJanela);
        std::unique_ptr<QDialog> janela(FormRegistry::cria(classe, nullptr));
        filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(ano - 1, 1, 1));
        filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(ano - 1, 12, 31));
        // The choice is made after the dates and before the search. An empty function leaves the
        // window as it opened.
        if (escolhe)
            escolhe(janela.get());
        filho<QPushButton>(janela.get(), "btBuscar")->click();
        QStringList rgms;
        // A hidden preview button is how the window says it found nothing, and that reads as an
        // empty result.
        if (filho<QPushButton>(janela.get(), "btVis")->isHidden())
            return rgms;
        matricial::CapturaDeImpressao captura;
        filho<QPushButton>(janela.get(), "btVis")->click();
        if (captura.trabalhos.isEmpty())
            return rgms;
        QString texto;
        // Pages are numbered from 1, and all of them are joined, so a student on a later page is
        // not missed.
        for (int p = 1; p <= captura.ultimo().paginas(); ++p)
            texto += captura.ultimo().linhasDaPagina(p).join('\n');
        // The result follows the order of this array and not the printed order, so the expected
        // lists do not depend on how a window sorts.
        for (const char* rgm : {"00011", "00022", "00033", "00044", "00055"})
            if (texto.contains(QLatin1String(rgm)))
                rgms << QLatin1String(rgm);
        return rgms;
    }

    const int ano = QDate::currentDate().year();
    GravadorDeMensagens mensagens;
};

TEST_F(SelecaoDasListas, EachListKeepsItsOwnTitles)
{
    auto marca = [](const char* nome) {
        // The lambda keeps only the pointer to the name. That holds because the names passed in
        // are string literals, which last as long as the program.
        return [nome](QWidget* j) { filho<QCheckBox>(j, nome)->setChecked(true); };
    };
    auto escolhe = [](const char* nome) {
        return [nome](QWidget* j) { filho<QRadioButton>(j, nome)->setChecked(true); };
    };
    const struct {
        const char* janela;
        // Goes into the session's TipoEscola. The same window can choose differently by it:
        // Tfrm_Ina_pelud lists 00055 under 7 but not under 3.
        int edicao;
        std::function<void(QWidget*)> escolha;
        QStringList esperado;
        // The student 00022 has a title of the current year due last November, and appears only in
        // the reservation case run with the current year. The last two cases also run with the
        // current year and still list fees of last year, so there the due dates decide.
        int anoDaJanela;
    } casos[] = {
        // Edition 3 leaves reservations out; the others list every kind but "D".
        {"Tfrm_Ina_pelud", 3, {}, {"00011", "00033", "00044"}, ano - 1},
        {"Tfrm_Ina_pelud", 7, {}, {"00011", "00033", "00044", "00055"}, ano - 1},
        // Fees of the school year; with "Reserva" its reservations.
        {"Tfrm_Fone_belmoro", 0, {}, {"00011", "00033", "00044"}, ano - 1},
        {"Tfrm_Fone_belmoro", 0, marca("CBres"), {"00022"}, ano},
        // Only titles with a value.
        {"Tfrm_Fone_osko", 14, escolhe("rbMensalidade"), {"00011", "00044"}, ano},
        // Transferred students left out.
        {"Tfrm_Fone_vope", 0, escolhe("cbmen"), {"00011", "00033"}, ano},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.janela) + " edition " + std::to_string(c.edicao));
        // Set before listados() builds the window, so that both its opening and its search see
        // this edition.
        sessao().TipoEscola = c.edicao;
        EXPECT_EQ(listados(QString::fromLatin1(c.janela), c.escolha, c.anoDaJanela), c.esperado);
    }
}

}  // namespace

// The main window holding two years, the current one not the first: every
// window fills its boxes from it while it is made, before all its widgets
// exist, and must open.
TEST_F(JanelasDeInadimplencia, EveryWindowOpensOnTheSecondYearOfTheMainWindow)
{
    // The unnamed namespace is closed above, but its fixture can still be named in the rest of the
    // file.
    registraJanelasReportsDelinquency();
    abreCadaJanelaNoSegundoAno();
}

// A series box typed past its column, or a year box holding a name: the
// search answers as one that finds nothing, never with a database error.
TEST_F(JanelasDeInadimplencia, ABoxTypedPastItsColumnFindsNothing)
{
    if (QDate::currentDate().dayOfYear() == 1)
        GTEST_SKIP() << "no day of this year lies before today";
    // An overdue title lies inside the period, so an empty answer can only come from the text in
    // the box.
    deve(-1, "01");
    registraJanelasReportsDelinquency();
    sessao().TipoEscola = 3;
    for (const char* classe : {"Tfrm_Fone_Ina", "Tfrm_Ina_pelud", "Tfrm_Ina_qb", "Tfrm_Fone_belmoro", "Tfrm_Fone_osko",
                               "Tfrm_END_Ina2"}) {
        // "1SA" is one character longer than the series code "1S". The other text is longer still
        // and holds an apostrophe, which in SQL would end a quoted text if it were pasted into the
        // statement as it is.
        for (const QString& serie : {QStringLiteral("1SA"), QStringLiteral("D'ÁVILA 2025")}) {
            SCOPED_TRACE(std::string(classe) + " " + serie.toStdString());
            std::unique_ptr<QDialog> janela(FormRegistry::cria(QString::fromLatin1(classe), nullptr));
            ASSERT_TRUE(janela);
            periodoDoAno(janela.get());
            // setEditText() puts in text that is not among the items, as if typed. It works only
            // because the box is editable.
            filho<QComboBox>(janela.get(), "cbSer")->setEditText(serie);
            mensagens.mostradas.clear();
            filho<QPushButton>(janela.get(), "btBuscar")->click();
            EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
            EXPECT_TRUE(filho<QPushButton>(janela.get(), "btVis")->isHidden());
        }
    }

    // The letter by school year: a year that names no enrolment gives no letter.
    std::unique_ptr<QDialog> carta(FormRegistry::cria(QStringLiteral("TREL_AVISO_COB2_UNIT"), nullptr));
    ASSERT_TRUE(carta);
    filho<QComboBox>(carta.get(), "EdAnoLetivo")->setCurrentText(QStringLiteral("D'ÁVILA 2025"));
    mensagens.mostradas.clear();
    filho<QPushButton>(carta.get(), "CHECA")->click();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // Unlike the lists, this window offers the print even when the search brought no one, and says
    // nothing.
    ASSERT_FALSE(filho<QPushButton>(carta.get(), "PRINT1")->isHidden());
    relatorio::CapturaDeRelatorios captura;
    filho<QPushButton>(carta.get(), "PRINT1")->click();
    ASSERT_EQ(captura.registros.size(), 1);
    int cartas = 0;
    // One report is captured all the same, so its emptiness is measured by counting the name
    // elements over all its pages.
    for (const auto& p : captura.ultimo().documento.paginas)
        cartas += int(p.doElemento(QStringLiteral("QRNome")).size());
    EXPECT_EQ(cartas, 0);
}
