/*
 * Drives the main window's menus in one test: for each row of a table it sets the school type,
 * triggers the menu item and checks the title of the modal window that opens and the option left
 * in the session. The fixture fills the database and the session before it builds the window, and
 * the test and the window share that session. Since trigger() runs the modal window, its
 * inspection and closing are set up beforehand.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "masterdata/Registro.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>

#include <memory>

namespace {

// The main window over a database with a unit, a year and a class; each
// register opens from its menu item under its option number.
class AberturaPeloMenu : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        qputenv("USER", QByteArray("cadastros-") + QByteArray::number(QCoreApplication::applicationPid()));
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI, UNIESCOLA) VALUES ('01', 'ESCOLA UM', 0)"));
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES ('01', '2026')"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ) VALUES ('01', '1S', 1)"));
        Sessao& s = sessao();
        s.DireitosUsuario = QString(150, QLatin1Char('S'));
        s.UnidadeAtual = QStringLiteral("01");
        s.UsuarioLogado = QStringLiteral("TESTE");
        s.TipoEscola = 0;
        registraJanelasMasterdata();
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        // A fatal failure here makes googletest skip the test body, so no case runs on a window
        // that asked to end.
        ASSERT_FALSE(principal->terminacaoPedida());
        sessao().LoginAtivo = true;
    }
    void TearDown() override
    {
        // Members outlive TearDown, so without this the window would still exist while the base
        // fixture tears down.
        principal.reset();
        BancoDeTeste::TearDown();
    }

    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
    GravadorDeMensagens mensagens;
};

}  // namespace

TEST_F(AberturaPeloMenu, EachRegisterOpensFromItsItemUnderItsOption)
{
    const struct {
        const char* menu;
        const char* item;
        // May differ from the number in the item's text: "23 - Produtos" expects 21, as "21 -
        // Unidade" does.
        int opcao;
        const char* titulo;
        int edicao;  // one that shows the item
    } casos[] = {
        {"Cadastros1", "15 - Classes", 15, "Cadastro de Classes", 0},
        {"Cadastros1", "14 - Mensalidades", 14, "Cadastro de Mensalidade", 0},
        {"Cadastros1", "23 - Produtos", 21, "Cadastro de Produtos/Uniformes", 10},
        {"Cadastros1", "21 - Unidade", 21, "Cadastro de Unidades Escolares", 0},
        {"Manutencao1", "05 - Cadastro de Planos", 5, "Cadastro de Planos", 0},
        {"Utilitarios1", "110 - Validação do aluno", 110, "Validação dos alunos", 0},
    };
    principal->mostraUnidade(QStringLiteral("01 - ESCOLA UM"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.item);
        // Set for each case, so the 10 that products need does not carry over to the unit's case,
        // which needs 0.
        sessao().TipoEscola = caso.edicao;
        principal->AjustaMenusEscola();
        QAction* acao = principal->acao(QString::fromUtf8(caso.menu), QString::fromUtf8(caso.item));
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled() && acao->isVisible());
        QString titulo;
        // Stays -1 when no window opens or it has no DBGrid1, which tells that apart from an empty
        // grid's 0.
        int linhas = -1;
        aoAbrirModal([&](QWidget* modal) {
            titulo = modal->windowTitle();
            if (auto* grade = modal->findChild<QTableWidget*>(QStringLiteral("DBGrid1")))
                linhas = grade->rowCount();
            static_cast<QDialog*>(modal)->reject();
        });
        acao->trigger();
        EXPECT_EQ(titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(sessao().OpcaoAtual, caso.opcao);
        const QString item = QString::fromUtf8(caso.item);
        if (item == QLatin1String("15 - Classes") || item == QLatin1String("21 - Unidade")) {
            // The single row SetUp inserted.
            EXPECT_EQ(linhas, 1);
        }
        // The recorder is not cleared between cases, so one message also fails the cases after it.
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    }
}
