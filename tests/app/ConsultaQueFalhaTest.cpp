#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "programa/RegistroDoPrograma.h"

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>

// A query that fails is told to the user with the database's reason, never
// shown as an empty window, list or drop-down: each case breaks the table a
// window reads and takes the user's path through the window.

namespace {

struct Caso {
    const char* nome;
    const char* quebra;     // the statement that makes the window's query fail
    const char* janela;     // the window opened (none: the main window itself)
    const char* botao;      // the button the user presses after it opens (none: just open)
    const char* esperado;   // the start of the message shown
};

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
};

class ConsultaQueFalha : public ComPrincipal, public ::testing::WithParamInterface<Caso> {
protected:
    static void SetUpTestSuite() { registraJanelasDoPrograma(); }
};

TEST_P(ConsultaQueFalha, DizQueFalhouComOMotivoDoBanco)
{
    const Caso& c = GetParam();
    executa(QString::fromUtf8(c.quebra));
    mensagens.mostradas.clear();
    std::unique_ptr<QDialog> janela;
    if (c.janela) {
        janela.reset(FormRegistry::cria(QString::fromLatin1(c.janela), principal.get()));
        ASSERT_TRUE(janela);
        janela->show();
        if (c.botao) {
            auto* botao = janela->findChild<QPushButton*>(QString::fromLatin1(c.botao));
            ASSERT_TRUE(botao) << c.botao;
            botao->click();
        }
    } else {
        novaPrincipal();
    }
    ASSERT_FALSE(mensagens.mostradas.isEmpty()) << "nothing was told";
    const auto& m = mensagens.mostradas.last();
    EXPECT_EQ(m.icone, ui::Icone::Erro);
    EXPECT_TRUE(m.texto.startsWith(QString::fromUtf8(c.esperado))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QStringLiteral("Erro do banco de dados:"))) << m.texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, ConsultaQueFalha, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
