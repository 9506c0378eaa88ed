/*
 * Drives the billing window by its buttons and checks the captured dot-matrix pages against a
 * query of its own on the same database. SetUp opens the window over the school of the base
 * fixture with the series and class boxes blank; a test then calls busca, which reads the
 * students, and visualiza, which prints what was read. The order matters, because the preview
 * works on the result of the last search.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/Consulta.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Registro.h"
#include "support/Janelas.h"
#include "support/NaEscolaDasJanelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <memory>

namespace {

// The monthly billing list of unit 01 of the school the windows make, every
// series and class at once: its 1S A and 2S A follow each other with the
// same class letter.
class FaturamentoNaEscola : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to stop by itself before it uses escola.
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().DireitosUsuario = QString(250, QLatin1Char('S'));
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        principal->CBANO()->clear();
        principal->CBANO()->addItem(escola->ano);
        principal->mostraUnidade(QStringLiteral("01 - ESCOLA"));
        registraJanelasReportsFinance();
        // The window is registered under its name first; cria looks it up by that name.
        janela.reset(FormRegistry::cria(QStringLiteral("TREL_FATU"), principal.get()));
        ASSERT_TRUE(janela);
        janela->show();
        filho<QComboBox>(janela.get(), QStringLiteral("serbox"))->setCurrentText(QString());
        filho<QComboBox>(janela.get(), QStringLiteral("turbox"))->setCurrentText(QString());
        // Installment 12 puts the cut-off at 31 December, so nobody enrolled during the year is
        // too late for the list.
        filho<QComboBox>(janela.get(), QStringLiteral("parbox"))->setCurrentText(QStringLiteral("12"));
    }
    void TearDown() override
    {
        // The dialog was created with the main window as its second argument, so it is destroyed
        // first.
        janela.reset();
        principal.reset();
        NaEscolaDasJanelas::TearDown();
    }

    void busca() { QTest::mouseClick(filho<QPushButton>(janela.get(), QStringLiteral("CHECA")), Qt::LeftButton); }
    // The dot-matrix list the preview makes.
    matricial::Trabalho visualiza()
    {
        // The capture has to exist before the click, or the job would not land in it. If nothing
        // was printed the expectation fails but the test goes on, so an empty job is returned
        // instead of asking for the last of none.
        matricial::CapturaDeImpressao captura;
        QTest::mouseClick(filho<QPushButton>(janela.get(), QStringLiteral("PRINTA")), Qt::LeftButton);
        EXPECT_EQ(captura.trabalhos.size(), 1);
        return captura.trabalhos.isEmpty() ? matricial::Trabalho(matricial::formato66x80()) : captura.ultimo();
    }

    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
    std::unique_ptr<QDialog> janela;
};

// Each page's heading names the series and class of every student it
// lists, and each class closes with its own total.
TEST_F(FaturamentoNaEscola, CadaPaginaDizASerieEATurmaDosAlunosQueLista)
{
    busca();
    const matricial::Trabalho t = visualiza();
    // The expected students come straight from the tables, without the transferred, abandoned and
    // teachers' children.
    const db::Resultado classes = db::executa(
        QStringLiteral("SELECT HISNUMMAT, CLADESSER, HISTIPTUR FROM XOVDHIS JOIN XOVDCLA ON CLANUMUNI = HISNUMUNI "
                       "AND CLACODSER = HISNUMSER WHERE HISNUMUNI = '01' AND HISANOLET = ? AND HISTIPMAT NOT IN ('T', 'A', 'F')"),
        {escola->ano});
    ASSERT_TRUE(classes.ok) << classes.mensagem().toStdString();
    // Class names by student number, passed through the printer's transliteration because the page
    // shows "1o ANO" where the table has "1º ANO".
    QHash<QString, QString> classeDe;
    for (const QSqlRecord& r : classes.linhas)
        classeDe.insert(r.value(0).toString(), matricial::transliteraParaImpressora(r.value(1).toString().trimmed()
                                                                                    + QLatin1Char(' ')
                                                                                    + r.value(2).toString().trimmed()));
    // Matches student lines such as " 00001-1  10/01/2012" and captures 00001; headings and totals
    // do not fit it.
    static const QRegularExpression aluno(QStringLiteral("^ (\\d{5})-"));
    QSet<QString> classesListadas;
    int listados = 0;
    for (int p = 1; p <= t.paginas(); ++p) {
        const QString cabecalho = t.linha(p, 6);
        for (const QString& linha : t.linhasDaPagina(p)) {
            const auto m = aluno.match(linha);
            if (!m.hasMatch())
                continue;
            ++listados;
            const QString classe = classeDe.value(m.captured(1));
            classesListadas.insert(classe);
            // The blanks before and the dash after pin the whole name, so a class cannot pass as
            // part of a longer one.
            EXPECT_TRUE(cabecalho.contains(QStringLiteral("               ") + classe + QStringLiteral("  -")))
                << "página " << p << ": " << linha.toStdString() << " sob\n" << cabecalho.toStdString();
        }
    }
    // With a single class the heading check would prove nothing. The count then catches a student
    // left out or listed twice.
    EXPECT_GE(classesListadas.size(), 2);
    EXPECT_EQ(listados, classes.linhas.size());
}

// The list prints what the search read: "Ano atual" unticked after the
// search bills no class at 0,00.
TEST_F(FaturamentoNaEscola, UmaCaixaMudadaDepoisDaBuscaNaoMudaOQueSeImprime)
{
    busca();
    const QStringList direto = visualiza().linhasDaPagina(1);
    busca();
    filho<QCheckBox>(janela.get(), QStringLiteral("CBano"))->click();
    EXPECT_EQ(visualiza().linhasDaPagina(1).mid(7), direto.mid(7));  // the heading's time of printing aside
}

}  // namespace
