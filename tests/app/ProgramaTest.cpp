#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/ItensDeMenu.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_VISUALIZADOR_QRP_Unit.h"
#include "bank/RetornosDaDemonstracao.h"
#include "db/Demo.h"
#include "platform/ui/Formularios.h"
#include "programa/RegistroDoPrograma.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

// The program's own registry (every library's registration, no stand-ins):
// every menu item of every edition, every tool button and every launcher
// entry is enabled when shown and opens the window it names.

namespace {

const int kEdicoes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};

// Closes every modal window that a trigger opens, noting the class of each
// window opened over the main window (the form, and the access-code dialog
// before it), in order. The maintenance code is taken as given.
class Abertura {
public:
    explicit Abertura(QWidget* principal) : principal_(principal)
    {
        QObject::connect(&sonda_, &QTimer::timeout, [this] { fechaModais(); });
        sonda_.start(5);
    }
    QStringList classes;

private:
    void fechaModais()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        QWidget* form = modal;
        while (form->parentWidget() && form->parentWidget() != principal_)
            form = form->parentWidget()->window();
        const QString classe = QString::fromLatin1(form->metaObject()->className());
        if (form->parentWidget() == principal_ && (classes.isEmpty() || classes.last() != classe))
            classes << classe;
        if (auto* d = qobject_cast<QDialog*>(modal)) {
            if (classe == QLatin1String("TFrm_PasswordDlg_Unit") && modal == form) {
                sessao().SenhaLiberada = true;
                d->QDialog::accept();
                return;
            }
            d->reject();
        } else {
            modal->close();
        }
    }
    QWidget* principal_;
    QTimer sonda_;
};

class Programa : public ComPrincipal {
protected:
    static void SetUpTestSuite()
    {
        registraJanelasDoPrograma();
        // The utilities that ask for the maintenance code open only once a
        // school has set one.
        qputenv("MORVALINE_CODIGO_MANUTENCAO", "4321");
    }
    static void TearDownTestSuite() { qunsetenv("MORVALINE_CODIGO_MANUTENCAO"); }

    QStringList abre(QAction* acao)
    {
        Abertura abertura(principal.get());
        acao->trigger();
        QCoreApplication::processEvents();
        return abertura.classes;
    }
    bool mostrado(const ItemDeMenu& item, QAction* acao)
    {
        QMenu* topo = principal->menu(item.menu);
        return acao->isVisible() && topo && topo->menuAction()->isVisible();
    }
    void paraEdicao(int edicao)
    {
        // The edition is the unit's: the main window reads it again each
        // time it is active, after every window it opened.
        executa(QStringLiteral("UPDATE OR INSERT INTO XOVDUNI (UNINUMUNI, UNIESCOLA) VALUES ('01', ?) MATCHING (UNINUMUNI)"),
                {edicao});
        novaPrincipal();
        principal->LUNI()->setText(QStringLiteral("01"));
        sessao().TipoEscola = edicao;
        principal->AjustaMenusEscola();
    }
    // Every item shown in the edition's menus is enabled, and each that opens
    // a window opens the one it names (the generic menus, the same in every
    // edition, only under edition 0).
    void abreOsItensDaEdicao(int edicao)
    {
        for (const ItemDeMenu& item : itensDeMenu()) {
            const bool abreJanela = item.tipo == TipoDeItem::Janela || item.tipo == TipoDeItem::JanelaComCodigo
                                    || item.tipo == TipoDeItem::Alunos;
            if (!abreJanela && item.tipo != TipoDeItem::Acao)
                continue;
            QAction* acao = principal->acao(item.menu, item.texto);
            ASSERT_NE(acao, nullptr) << item.menu.toStdString() << " / " << item.texto.toStdString();
            if (!mostrado(item, acao))
                continue;
            SCOPED_TRACE("edition " + std::to_string(edicao) + ": " + item.menu.toStdString() + " / "
                         + item.submenu.toStdString() + " / " + item.texto.toStdString() + " -> " + item.alvo.toStdString());
            EXPECT_TRUE(acao->isEnabled());
            const bool generico = std::any_of(menusDeTopo().begin(), menusDeTopo().end(),
                                              [&](const MenuDeTopo& m) { return m.nome == item.menu && m.edicao == 0; });
            if (!abreJanela || !acao->isEnabled() || (generico && edicao != 0 && item.tipo != TipoDeItem::Alunos))
                continue;
            const QString alvo = item.tipo == TipoDeItem::Alunos ? janelaDeAlunos(edicao) : item.alvo;
            QStringList esperado{alvo};
            if (item.tipo == TipoDeItem::JanelaComCodigo)
                esperado.prepend(QStringLiteral("TFrm_PasswordDlg_Unit"));
            EXPECT_EQ(abre(acao), esperado);
            EXPECT_EQ(sessao().OpcaoAtual, item.opcao);
        }
    }
};

}  // namespace

TEST_F(Programa, EveryMenuItemOfEveryEditionIsEnabledAndOpensItsWindow)
{
    for (const int edicao : kEdicoes) {
        paraEdicao(edicao);
        abreOsItensDaEdicao(edicao);
    }
}

// The demo school under every edition code ("morvaline-db demo PATH
// --edicao N"): both units carry the edition, its return files are written,
// and every item of that edition's menus opens its window on the demo
// without an error message.
class ProgramaNaDemonstracao : public Programa, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramaNaDemonstracao, TheDemoOfTheEditionOpensEveryItemOfItsMenusWithoutAnError)
{
    const int edicao = GetParam();
    const QDate hoje = QDate::currentDate();
    executa(QStringLiteral("DELETE FROM XOVDPAR"));
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro, {edicao, hoje})) << erro.toStdString();
    const auto retornos = bank::gravaRetornosDaDemonstracao(QDir::currentPath(), edicao, hoje);
    ASSERT_TRUE(retornos.ok) << retornos.erro.toStdString();
    EXPECT_EQ(retornos.arquivos.size(), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI WHERE UNIESCOLA = ?"), {edicao}), 2);

    novaPrincipal();
    principal->LUNI()->setText(QStringLiteral("01"));
    sessao().TipoEscola = edicao;
    principal->AjustaMenusEscola();
    abreOsItensDaEdicao(edicao);
    for (const auto& m : mensagens.mostradas)
        EXPECT_NE(m.icone, ui::Icone::Erro) << m.titulo.toStdString() << ": " << m.texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(CadaEdicao, ProgramaNaDemonstracao, ::testing::ValuesIn(kEdicoes));

// A window opened over the main window keeps the frame's 800 x 447: its
// contents fit, so the frame does not grow past the screen's work area.
TEST_F(Programa, WindowsOpenedOverTheMainWindowKeepTheFrame)
{
    for (const char* classe : {"TFrm_HEADER_Unit", "TRel_Etiq_irmao_Unit"}) {
        std::unique_ptr<QDialog> janela(FormRegistry::cria(QString::fromLatin1(classe), principal.get()));
        ASSERT_TRUE(janela) << classe;
        ui::preparaSobreJanelaPrincipal(janela.get());
        janela->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(janela->geometry(), QRect(0, 103, 800, 447)) << classe;
    }
}

TEST_F(Programa, EveryToolButtonOpensTheWindowOfItsEdition)
{
    struct Botao {
        const char* nome;
        const char* alvo;       // other editions
        const char* alvoOsko;   // edition 14
    };
    const Botao botoes[] = {{"Parâmetros", "TFrm_PARAMETROS_Unit", "TFrm_PARAMETROS_Unit"},
                            {"Remessa", "TfrmGeraCarne_Unit", "TFrm_GerarCarnebrix_Unit"},
                            {"Inadimplentes", "Tfrm_Ina_pelud", "Tfrm_Fone_osko"},
                            {"Pagamentos", "Tfrm_Pag_Pelud", "Tfrm_Pag_osko"}};
    for (const int edicao : kEdicoes) {
        paraEdicao(edicao);
        SCOPED_TRACE("edition " + std::to_string(edicao));
        QAction* alunos = principal->barraDeFerramentas()->findChild<QAction*>(QStringLiteral("Alunos"));
        ASSERT_NE(alunos, nullptr);
        EXPECT_TRUE(alunos->isEnabled());
        EXPECT_EQ(abre(alunos), QStringList{janelaDeAlunos(edicao)});
        for (const Botao& b : botoes) {
            SCOPED_TRACE(b.nome);
            QAction* botao = principal->barraDeFerramentas()->findChild<QAction*>(QString::fromUtf8(b.nome));
            ASSERT_NE(botao, nullptr);
            EXPECT_TRUE(botao->isEnabled());
            EXPECT_EQ(abre(botao), QStringList{QString::fromLatin1(edicao == 14 ? b.alvoOsko : b.alvo)});
        }
    }
}

TEST_F(Programa, TheLauncherAndEachOfItsEntriesOpen)
{
    QAction* relatorios = principal->menuBar()->findChild<QAction*>(QStringLiteral("Relatorios1"));
    ASSERT_NE(relatorios, nullptr);
    EXPECT_TRUE(relatorios->isEnabled());
    EXPECT_EQ(abre(relatorios), QStringList{QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit")});

    auto lancador = std::make_unique<TFrm_VISUALIZADOR_QRP_Unit>(principal.get());
    lancador->show();
    QListWidget* lista = lancador->lista();
    ASSERT_EQ(lista->count(), int(TFrm_VISUALIZADOR_QRP_Unit::entradas().size()));
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* item = lista->item(i);
        const auto& entrada = TFrm_VISUALIZADOR_QRP_Unit::entradas()[size_t(i)];
        SCOPED_TRACE(item->text().toStdString() + " -> " + entrada.classe.toStdString());
        EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled);
        lista->setCurrentItem(item);
        item->setSelected(true);
        QStringList abertas;
        {
            // The report opens over the launcher, which opens over the main window.
            Abertura abertura(lancador.get());
            lancador->AbreRelatorio();
            QCoreApplication::processEvents();
            abertas = abertura.classes;
        }
        EXPECT_EQ(abertas, QStringList{entrada.classe});
        EXPECT_EQ(sessao().OpcaoAtual, entrada.opcao);
    }
}
