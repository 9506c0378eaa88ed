/*
 * Drives the list and label windows the way a user does: it creates each one by class name, finds
 * its widgets by object name, clicks the search and print buttons, and looks at the captured job,
 * the message boxes and the state of the buttons. In windows with a search button the search has
 * to run first, because it reads the rows and makes printing available. Several tests change the
 * data or the boxes between search and print to show that the printout keeps to what the search
 * read.
 */
#include "BancoDeListas.h"
#include "app/FormRegistry.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Sessao.h"
#include "platform/report/Captura.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/lists/Registro.h"
#include "support/JanelasNoSegundoAno.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QLabel>
#include <memory>

namespace {

// The registration test walks only this list, so a newly registered window is covered there once
// its class name is added here.
const QStringList kJanelas{
    "TRel_Recibo_de_Mensalidade_Unit", "TRel_ReciboMensalidade_Unit", "TRel_ReciboMensalidade_bmo",
    "TRel_ReciboMensalidade_Pelud_Unit", "Tlista_classe_fina", "TREL_VEN", "TLISTA_alu_novos", "TRESUMO",
    "TRel_ListaDeBolsista_Unit", "TRel_Bolsista_Quelm", "TREL_Bolsa_PELUD_UNIT", "TREL_mx_irmao", "TRelIrmaos",
    "Tlista_IRMAO", "TRel_Responsavel_Aluno_Unit", "Tlista_respon", "TRel_Responsavel_AlunoMensalidade_Unit",
    "Tetiq_res", "TRel_Etiq_Res3", "TRel_Etiq_Res1_Unit", "TRel_Etiq_Res4", "Tetiq_res_ped", "TRel_Etiq_irmao_Unit",
    "Tfrm_END_des1"};

// One family with two children in the same class is enough for the sibling and label windows. ANA
// has type B with a 50 percent discount and BIA has type N, which tells the scholarship lists
// apart.
class JanelasDeListas : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        // The windows must be registered before abre can create them by name. This runs for each
        // test, so registering again in the same process has to be harmless.
        registraJanelasReportsLists();
        classe("1S", "1a SERIE", 1, 500);
        familia("00010", {{"RESNOMPAI", "JOAO"}, {"RESNOMMAE", "MARIA"}, {"RESDESEND", "RUA A"}});
        aluno("00001", "ANA", "00010", "1S", "A", {{"ALUTIPMAT", "B"}, {"ALUPERDES", 50}, {"HISTIPMAT", "B"}});
        aluno("00002", "BIA", "00010", "1S", "A", {{"ALUTIPMAT", "N"}, {"HISTIPMAT", "N"}});
    }
    // The window is made without a parent, so the returned pointer is its only owner and destroys
    // it when the test lets go.
    std::unique_ptr<QDialog> abre(const QString& classe)
    {
        return std::unique_ptr<QDialog>(FormRegistry::cria(classe, nullptr));
    }
};

}  // namespace

TEST_F(JanelasDeListas, CadaJanelaRegistradaPeloNomeDaClasse)
{
    for (const QString& classe : kJanelas) {
        ASSERT_TRUE(FormRegistry::disponivel(classe)) << classe.toStdString();
        auto janela = abre(classe);
        ASSERT_TRUE(janela) << classe.toStdString();
        EXPECT_EQ(janela->objectName(), classe);
        EXPECT_FALSE(janela->windowTitle().isEmpty());
    }
    // Building the windows must not raise a message box, for instance from a query run while the
    // boxes are being filled.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

TEST_F(JanelasDeListas, EtiquetasDeFamiliaEmUmaColuna)
{
    relatorio::CapturaDeRelatorios captura;
    auto janela = abre("Tetiq_res");
    filho<QRadioButton>(janela.get(), "rbColunas1")->setChecked(true);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "CHECA"), Qt::LeftButton);
    auto* imprimir = filho<QPushButton>(janela.get(), "verpri");
    // The search reveals the print button and printing hides it again, so each printout needs a
    // search of its own.
    ASSERT_FALSE(imprimir->isHidden());
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_TRUE(imprimir->isHidden());
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(captura.ultimo().acao, relatorio::CapturaDeRelatorios::Acao::Imprimir);
    const auto linhas = captura.ultimo().documento.paginas[0].doElemento("LINHA2");
    ASSERT_EQ(linhas.size(), 1);
    // Two siblings in the same class are both written out; equal entries are not merged.
    EXPECT_EQ(linhas[0].texto, "1SA,1SA");
}

TEST_F(JanelasDeListas, RelacaoDeIrmaosImprimeSemVisualizar)
{
    matricial::CapturaDeImpressao captura;
    auto janela = abre("TREL_mx_irmao");
    QTest::mouseClick(filho<QPushButton>(janela.get(), "CHECA"), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "verpri"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    // This button prints directly, so the captured job is not marked for preview.
    EXPECT_FALSE(captura.ultimo().visualizar());
    EXPECT_TRUE(captura.ultimo().linha(1, 10).contains("ANA"));
    EXPECT_TRUE(filho<QPushButton>(janela.get(), "verpri")->isHidden());
}

// The siblings report lists what its search read, with the filters of the
// search, even when the boxes changed before printing.
TEST_F(JanelasDeListas, RelacaoDeIrmaosImprimeOQueABuscaLeu)
{
    matricial::CapturaDeImpressao captura;
    auto janela = abre("TREL_mx_irmao");
    auto* serie = filho<QComboBox>(janela.get(), "serbox");
    serie->setCurrentText("1S");
    QTest::mouseClick(filho<QPushButton>(janela.get(), "CHECA"), Qt::LeftButton);
    // Both the filter and the data change after the search. A second read would show OUTRA instead
    // of ANA, and reading the box again would lose the total line for 1S.
    serie->setCurrentText(QString());
    executa("UPDATE XOVDALU SET ALUNOMALU = 'OUTRA' WHERE ALUNUMMAT = '00001'");
    QTest::mouseClick(filho<QPushButton>(janela.get(), "verpri"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().linha(1, 10).contains("ANA"));
    EXPECT_TRUE(captura.ultimo().linhasDaPagina(1).join('\n').contains("Total de alunos da 1S :2"));
}

// A search whose query fails says so and offers no printout.
TEST_F(JanelasDeListas, BuscaQueFalhaAvisaENaoImprime)
{
    // Dropping a column the query reads makes the search fail in the database itself, with nothing
    // wrong in the form.
    executa("ALTER TABLE XOVDCLA DROP CLADESSER2");
    for (const char* classe : {"TREL_mx_irmao", "Tetiq_res_ped"}) {
        SCOPED_TRACE(classe);
        // Cleared for each window, so a message from the previous one cannot satisfy the check.
        mensagens.mostradas.clear();
        auto janela = abre(classe);
        // The pedagogical labels use this column for the mother's address. It goes only after the
        // window is open, so the error comes from the search and not from creating the form.
        if (QString(classe) == "Tetiq_res_ped")
            executa("ALTER TABLE XOVDRES DROP RESUFECOR");
        QTest::mouseClick(filho<QPushButton>(janela.get(), "CHECA"), Qt::LeftButton);
        EXPECT_FALSE(mensagens.mostradas.isEmpty());
        EXPECT_TRUE(filho<QPushButton>(janela.get(), "PRINTA")->isHidden());
        EXPECT_TRUE(filho<QPushButton>(janela.get(), "verpri")->isHidden());
    }
}

// The pedagogical labels print the families as the search found them.
TEST_F(JanelasDeListas, EtiquetasPedagogicasImprimemOQueABuscaLeu)
{
    // Code P makes the father the addressee, so his name is what tells old data from new when it
    // changes after the search.
    executa("UPDATE XOVDALU SET ALURESPEDA = 'P'");
    matricial::CapturaDeImpressao captura;
    auto janela = abre("Tetiq_res_ped");
    QTest::mouseClick(filho<QPushButton>(janela.get(), "CHECA"), Qt::LeftButton);
    executa("UPDATE XOVDRES SET RESNOMPAI = 'OUTRO'");
    QTest::mouseClick(filho<QPushButton>(janela.get(), "verpri"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QString pagina = captura.ultimo().linhasDaPagina(1).join('\n');
    EXPECT_TRUE(pagina.contains("JOAO"));
    EXPECT_FALSE(pagina.contains("OUTRO"));
}

// The year box's caption of each label form.
TEST_F(JanelasDeListas, RotuloDoAnoDasEtiquetas)
{
    const QList<QPair<const char*, QString>> casos{{"TRel_Etiq_Res3", "ANO LETIVO:"},
                                                   {"TRel_Etiq_Res1_Unit", "ANO LETIVO:"},
                                                   {"TRel_Etiq_Res4", "SELECIONAR ANO LETIVO:"}};
    for (const auto& [classe, rotulo] : casos) {
        SCOPED_TRACE(classe);
        auto janela = abre(classe);
        auto* ano = filho<QComboBox>(janela.get(), "anoBox");
        QString texto;
        // The caption is found through its buddy link to the year box, not by name or position. If
        // no label is linked to the box the text stays empty and the comparison fails.
        for (QLabel* l : janela->findChildren<QLabel*>())
            if (l->buddy() == ano)
                texto = l->text();
        EXPECT_EQ(texto, rotulo);
    }
}

TEST_F(JanelasDeListas, BolsistasPorTipoFiltroMudadoPedeNovaExecucao)
{
    matricial::CapturaDeImpressao captura;
    auto janela = abre("TRel_Bolsista_Quelm");
    janela->show();
    auto* executar = filho<QPushButton>(janela.get(), "sbExecute");
    auto* visualizar = filho<QPushButton>(janela.get(), "btvisu");
    QTest::mouseClick(executar, Qt::LeftButton);
    // After a run the execute button is disabled and the preview is offered, until a filter
    // changes.
    EXPECT_FALSE(executar->isEnabled());
    ASSERT_FALSE(visualizar->isHidden());
    // Changing a filter makes the result out of date, so the preview disappears and the search has
    // to be run again.
    filho<QCheckBox>(janela.get(), "CB_F")->click();
    EXPECT_TRUE(visualizar->isHidden());
    EXPECT_TRUE(executar->isEnabled());
    QTest::mouseClick(executar, Qt::LeftButton);
    QTest::mouseClick(visualizar, Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().linha(1, 9).contains("ANA"));    // "B" ticked by default
    // BIA's enrolment has type N, which is not among the ticked types.
    EXPECT_FALSE(captura.ultimo().linha(1, 10).contains("BIA"));
}

TEST_F(JanelasDeListas, ListaDeBolsistasExecuteLimpaASerie)
{
    relatorio::CapturaDeRelatorios captura;
    auto janela = abre("TRel_ListaDeBolsista_Unit");
    auto* serie = filho<QComboBox>(janela.get(), "cbSerie");
    serie->setEditText("1S");
    QTest::mouseClick(filho<QPushButton>(janela.get(), "sbExecute"), Qt::LeftButton);
    EXPECT_TRUE(serie->currentText().isEmpty());
    auto* visualizar = filho<QPushButton>(janela.get(), "sbVisualizar");
    ASSERT_TRUE(visualizar->isEnabled());
    QTest::mouseClick(visualizar, Qt::LeftButton);
    // Viewing uses up the search: the button is disabled until the next run.
    EXPECT_FALSE(visualizar->isEnabled());
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(captura.ultimo().documento.paginas[0].doElemento("nome").size(), 3);  // ANA, her percentage and the total
    // The header names the series the rows were searched with, though the
    // search left the box empty.
    EXPECT_TRUE(captura.ultimo().documento.paginas[0].textos().contains(QStringLiteral("Ano: 2026 Série:1S")))
        << captura.ultimo().documento.paginas[0].textos().join(QLatin1Char('|')).toStdString();
}

// The main window holding two years, the current one not the first: every
// window fills its boxes from it while it is made, before all its widgets
// exist, and must open.
TEST_F(JanelasDeListas, CadaJanelaAbreNoSegundoAnoDaJanelaPrincipal)
{
    abreCadaJanelaNoSegundoAno();
}

// "Lista por Irmãos" says so when no family of the unit has two children
// enrolled in the year, and prints nothing; with such a family it prints.
TEST_F(JanelasDeListas, ListaPorIrmaosSemFamiliaDeDoisAvisa)
{
    // In 2027 the family has a single enrolled child, and 2031 has no enrolments at all. Both have
    // to give the same message.
    insere("XOVDHIS", {{"HISNUMUNI", "01"}, {"HISANOLET", "2027"}, {"HISNUMMAT", "00001"}, {"HISNUMSER", "1S"},
                       {"HISTIPTUR", "A"}, {"HISTIPMAT", "N"}});
    auto janela = abre("Tlista_IRMAO");
    auto* ano = filho<QComboBox>(janela.get(), "ANOBOX");
    // One capture serves the whole test, so the single record expected at the end also shows that
    // the two refused years printed nothing.
    relatorio::CapturaDeRelatorios captura;
    for (const char* semIrmaos : {"2027", "2031"}) {
        SCOPED_TRACE(semIrmaos);
        mensagens.mostradas.clear();
        ano->setEditText(QString::fromLatin1(semIrmaos));
        QTest::mouseClick(filho<QPushButton>(janela.get(), "sbPrinter1"), Qt::LeftButton);
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhuma família tem dois ou mais alunos matriculados no ano letivo ")
                                          + QString::fromLatin1(semIrmaos) + QLatin1Char('.'));
        EXPECT_TRUE(captura.registros.isEmpty());
    }
    mensagens.mostradas.clear();
    ano->setEditText(QStringLiteral("2026"));
    // The case that prints goes through the second print button, while the refusals above used the
    // first.
    QTest::mouseClick(filho<QPushButton>(janela.get(), "sbPrinter2"), Qt::LeftButton);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(captura.registros.size(), 1);
}

// A search refused for its text (a year of 10,000 characters) leaves no
// list to print: after the error box, "Visualizar" (or "Imprimir") makes no
// report, neither of that text nor of the search before it.
TEST_F(JanelasDeListas, BuscaRecusadaNaoDeixaRelatorio)
{
    // Holds the object names of a window, its search button and one print button. A window with
    // two print buttons appears twice.
    struct Caso {
        const char* janela;
        const char* buscar;
        const char* visualizar;
    };
    for (const Caso& c : {Caso{"TRelIrmaos", "CHECA", "PRINTA"}, Caso{"TRel_Responsavel_Aluno_Unit", "sbPesquisar1", "sbPrinter1"},
                          Caso{"TRel_Responsavel_Aluno_Unit", "sbPesquisar1", "sbPrinter2"}}) {
        SCOPED_TRACE(std::string(c.janela) + " " + c.visualizar);
        auto janela = abre(QLatin1String(c.janela));
        auto* ano = filho<QComboBox>(janela.get(), "ANOBOX");
        // A valid search comes first, so that there is an earlier result which the refused search
        // could wrongly leave available.
        ano->setEditText(QStringLiteral("2026"));
        QTest::mouseClick(filho<QPushButton>(janela.get(), c.buscar), Qt::LeftButton);
        ano->setEditText(QString(10000, QLatin1Char('9')));
        // Cleared after the valid search, so the one message counted below belongs to the refused
        // one.
        mensagens.mostradas.clear();
        QTest::mouseClick(filho<QPushButton>(janela.get(), c.buscar), Qt::LeftButton);
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        relatorio::CapturaDeRelatorios captura;
        // QAbstractButton::click works on a hidden button and does nothing on a disabled one, so
        // the check holds whichever way the window withdraws the print option.
        filho<QPushButton>(janela.get(), c.visualizar)->click();
        EXPECT_TRUE(captura.registros.isEmpty());
    }
}
