/*
 * Breaks the test database on purpose and checks that the failure reaches the user, or the caller,
 * together with the database's reason. The first table of cases goes through windows: each names
 * the statement that breaks the schema, the way into the window and the message expected. The
 * second table calls the underlying reads directly and expects a returned failure, with no message
 * shown and nothing printed. Both suites clear the recorded messages after the break, so that only
 * what the tested step shows is judged.
 */
#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/report/Captura.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "programa/RegistroDoPrograma.h"
#include "reports/common/Listas.h"
#include "reports/delinquency/Inadimplencia.h"
#include "reports/lists/Irmaos.h"

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>

// A query that fails is told to the user with the database's reason, never
// shown as an empty window, list or drop-down: each case breaks the table a
// window reads and takes the user's path through the window.

namespace {

// One row of the window suite. The test looks at acao first, then at janela; with neither set it
// builds a new main window. The fields botao and saida need a janela, since they are looked up
// inside it.
struct Caso {
    const char* nome;
    const char* quebra;     // the statement that makes the window's query fail
    const char* janela;     // the window opened (none: the main window itself)
    const char* botao;      // the button the user presses after it opens (none: just open)
    const char* esperado;   // the start of the message shown
    const char* saida = nullptr;  // the button that shows the report: stays hidden
    const char* acao = nullptr;   // a direct action run instead of a window
};
// Listed by its name, as the test is named.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

// Most cases drop a whole table; the others drop one column the query names, so that the rest of
// the table can still be read. RelacaoDeIrmaos, for example, removes HISNUMCHA, opens TRelIrmaos,
// presses CHECA, expects the general query message and then checks that PRINTA stays hidden.
const Caso kCasos[] = {
    {"AnosLetivosDaJanelaPrincipal", "DROP TABLE XOVDPAR", nullptr, nullptr, "Os anos letivos não puderam ser lidos."},
    {"SeriesDeUmRelatorio", "DROP TABLE XOVDCLA", "TREL_VEN2", nullptr, "Não foi possível ler as séries."},
    {"SeriesDeOutroRelatorio", "DROP TABLE XOVDCLA", "Tfrm_Pag_belmoro", nullptr, "Não foi possível ler as séries."},
    {"EventosDoCarne", "DROP TABLE XOVDEVE", "TREL_CARNE_brix", nullptr, "Não foi possível ler os eventos."},
    {"ContasDoBoleto", "DROP TABLE CONTASCORRENTES", "TFrm_GERACAO_CARNE_COBREBEM_Unit", nullptr,
     "As contas correntes não puderam ser lidas."},
    {"BuscaDosDescontos", "ALTER TABLE XOVDALU DROP ALUPERDES", "TREL_VEN2", "CONF", "Não foi possível ler os descontos."},
    {"NomesDosEventosDaListagem", "DROP TABLE XOVDEVE", "TFRM_RelEventos", "SBExecute",
     "Não foi possível ler os registros."},
    {"EventosDaGeracao", "DROP TABLE XOVDEVE", "Tfim_gerar_eve", nullptr, "Não foi possível ler os eventos."},
    {"NossoNumeroDaGeracao", "ALTER TABLE XOVDPAR DROP PARNUMSEQ", "Tfim_gerar_eve", nullptr,
     "Não foi possível ler o nosso número do ano."},
    {"CatalogoDeEventos", "DROP TABLE XOVDEVE", "TFrm_EVENTOS_2", nullptr, "Não foi possível ler os eventos."},
    {"EventosPorTurma", "DROP TABLE XOVDEVE", "TFrm_EntraEvento3_Unit", nullptr, "Não foi possível ler os eventos."},
    {"IndicesDaClasse", "DROP TABLE XOVDMOE", "TFrm_Cadastro_Classe_Unit", nullptr, "Não foi possível ler os índices."},
    {"UsuariosDaJanelaDeSenhas", "ALTER TABLE XOVDUSU DROP USUPGMSFINA", "TFrm_SENHA_Unit", nullptr,
     "Não foi possível ler os usuários."},
    {"RelacaoDeIrmaos", "ALTER TABLE XOVDHIS DROP HISNUMCHA", "TRelIrmaos", "CHECA",
     "Não foi possível consultar o banco de dados.", "PRINTA"},
    {"AtrasadosComTelefone", "ALTER TABLE XOVDRES DROP RESNUMTEL", "Tfrm_Fone_Ina", "btBuscar",
     "Não foi possível consultar o banco de dados.", "btVis"},
    {"AlunosTransferidos", "ALTER TABLE XOVDHIS DROP HIS_CARNE", nullptr, nullptr,
     "Não foi possível consultar o banco de dados.", nullptr, "ImprimeTransferidos"},
};

// Runs each case on a main window and message recorder supplied by ComPrincipal.
class ConsultaQueFalha : public ComPrincipal, public ::testing::WithParamInterface<Caso> {
protected:
    // Runs once, before the first case, because the test creates windows and runs actions through
    // their registered names.
    static void SetUpTestSuite() { registraJanelasDoPrograma(); }
};

TEST_P(ConsultaQueFalha, DizQueFalhouComOMotivoDoBanco)
{
    const Caso& c = GetParam();
    // The fixture's main window is already there when the schema breaks, so the failure has to
    // come from what is opened next.
    executa(QString::fromUtf8(c.quebra));
    // Drops whatever was recorded so far, so that an earlier message cannot pass for the one
    // expected.
    mensagens.mostradas.clear();
    // Both captures are in place before the window opens, so that a report or a matrix print sent
    // by mistake would be recorded and fail the test.
    relatorio::CapturaDeRelatorios relatorios;
    matricial::CapturaDeImpressao impressos;
    // Owns the dialog even though the main window is its parent: it is destroyed when the test
    // body ends, and Qt then removes it from the parent's children.
    std::unique_ptr<QDialog> janela;
    if (c.acao) {
        ASSERT_TRUE(FormRegistry::executa(QString::fromLatin1(c.acao)));
    } else if (c.janela) {
        janela.reset(FormRegistry::cria(QString::fromLatin1(c.janela), principal.get()));
        ASSERT_TRUE(janela);
        janela->show();
        if (c.botao) {
            auto* botao = janela->findChild<QPushButton*>(QString::fromLatin1(c.botao));
            ASSERT_TRUE(botao) << c.botao;
            botao->click();
        }
    } else {
        // The main window's own query is the one under test here, so another one has to be built
        // after the break.
        novaPrincipal();
    }
    ASSERT_FALSE(mensagens.mostradas.isEmpty()) << "nothing was told";
    // The last message is the one judged; a window may have shown others before it.
    const auto& m = mensagens.mostradas.last();
    EXPECT_EQ(m.icone, ui::Icone::Erro);
    EXPECT_TRUE(m.texto.startsWith(QString::fromUtf8(c.esperado))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QStringLiteral("Erro do banco de dados:"))) << m.texto.toStdString();
    // Nothing was shown as an empty report, and nothing offers to show one.
    EXPECT_TRUE(relatorios.registros.isEmpty());
    EXPECT_TRUE(impressos.trabalhos.isEmpty());
    if (c.saida) {
        auto* saida = janela->findChild<QPushButton*>(QString::fromLatin1(c.saida));
        ASSERT_TRUE(saida) << c.saida;
        // Asks isHidden rather than the opposite of isVisible, which would also hold for a button
        // whose window is not on screen.
        EXPECT_TRUE(saida->isHidden()) << c.saida;
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Janelas, ConsultaQueFalha, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The reads behind those windows show no message themselves: they give the
// window the failure, with the database's reason, to show.
struct Leitura {
    const char* nome;
    // Runs one read and gives back its failure, or nothing when the read succeeded.
    std::function<std::optional<db::Falhou>()> le;
};
void PrintTo(const Leitura& leitura, std::ostream* os) { *os << leitura.nome; }

// Turns a read's result into the form Leitura expects: empty on success, otherwise a copy of the
// failure. The copy lets the temporary result go away; the rows that were read are not kept.
template <class T>
std::optional<db::Falhou> falhaDe(const db::Lido<T>& lido)
{
    return lido ? std::nullopt : std::optional(lido.falha());
}

// The lambdas run only when the test calls le, after the schema is broken; building this table
// touches no database. The matrix printing functions already return an optional failure and so do
// without falhaDe.
const Leitura kLeituras[] = {
    {"ConsultaDasListas", [] { return falhaDe(listas::consulta(QStringLiteral("SELECT HISNUMCHA FROM XOVDHIS"))); }},
    {"ConsultaDasListasComOTextoDaJanela",
     [] {
         // The same failing query again, this time with the caller's own title and text; the
         // database's reason must still be in the failure.
         return falhaDe(listas::consulta(QStringLiteral("SELECT HISNUMCHA FROM XOVDHIS"), {},
                                         QStringLiteral("Pesquisa"), QStringLiteral("Erro ao abrir pesquisa.")));
     }},
    {"ConsultaDaInadimplencia",
     [] { return falhaDe(inadimplencia::consulta(QStringLiteral("SELECT HISNUMCHA FROM XOVDHIS"))); }},
    {"RelacaoDeIrmaos", [] { return falhaDe(irmaos::relacaoDeIrmaos(QStringLiteral("01"), QStringLiteral("2026"))); }},
    {"AtrasadosDaUnidade",
     [] {
         // The filter covers unit 01 for the whole of 2026.
         inadimplencia::FiltroDeAtrasados f;
         f.unidade = QStringLiteral("01");
         f.inicio = QDate(2026, 1, 1);
         f.fim = QDate(2026, 12, 31);
         return falhaDe(inadimplencia::buscaAtrasados(f));
     }},
    {"ReciboMatricial",
     [] { return ImprimeReciboMatricial(QStringLiteral("2026"), QStringLiteral("00001"), 2, 1); }},
    {"ComunicadoMatricial", [] { return ImprimeComunicado(QStringLiteral("2026"), QStringLiteral("00001")); }},
    {"TransferidosMatricial", [] { return ImprimeTransferidos(QStringLiteral("01"), QStringLiteral("2026")); }},
};

// No windows are registered here because the reads are called directly.
class LeituraQueFalha : public ComPrincipal, public ::testing::WithParamInterface<Leitura> {};

TEST_P(LeituraQueFalha, DevolveOMotivoSemMostrarMensagem)
{
    // The same breaks are applied whichever read is tested, so one list serves the whole table.
    // They run in the order written: the trigger on XOVDRES goes before the column RESNOMTER.
    for (const char* quebra : {"ALTER TABLE XOVDHIS DROP HISNUMCHA", "ALTER TABLE XOVDHIS DROP HIS_CARNE",
                               "ALTER TABLE XOVDRES DROP RESNUMTEL", "ALTER TABLE XOVDCLA DROP CLADESSER",
                               "DROP TRIGGER XOVDRES_ORDEM_DOS_NOMES",
                               "ALTER TABLE XOVDRES DROP RESNOMTER"})
        executa(QString::fromLatin1(quebra));
    mensagens.mostradas.clear();
    matricial::CapturaDeImpressao impressos;
    const auto falha = GetParam().le();
    // Stops here when the read succeeded, because the lines below look inside the failure.
    ASSERT_TRUE(falha) << "the read did not fail";
    EXPECT_TRUE(falha->texto.contains(QStringLiteral("Erro do banco de dados:"))) << falha->texto.toStdString();
    // The window needs a title as well as a text to show the failure.
    EXPECT_FALSE(falha->titulo.isEmpty());
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_TRUE(impressos.trabalhos.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Leituras, LeituraQueFalha, ::testing::ValuesIn(kLeituras),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
