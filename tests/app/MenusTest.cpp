/*
 * Drives the main window's menus and tool buttons, largely through tables of cases, from the
 * edition code to the window that opens. A table case sets the edition in the session, readjusts
 * the menus, registers a fake window under the target class, readjusts again and triggers the
 * action; the fixture's abertas list then tells which class opened and under which option. The
 * registry has to be changed before the readjustment, since that is what enables an item. Other
 * tests check pictures, submenu nesting, user rights and the shell's real windows.
 */
#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/ItensDeMenu.h"
#include "app/Registro.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/ui/EstiloDoPrograma.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// One item under one edition. The option is listed apart from the caption because the two numbers
// can differ: "53 - Baixar Retorno Itaú" opens under 99 and "23 - Produtos" under 21.
struct CasoDeMenu {
    int edicao;
    const char* menu;
    const char* texto;
    bool visivel;
    int opcao;        // 0: not opened in this case
    const char* alvo;
};

// A sample of each client menu and of the generic menus.
const CasoDeMenu kCasos[] = {
    {7, "Omri1", "95 - Gerar Carnê", true, 95, "TFrm_GerarCarneTovaneBB_Unit"},
    {7, "Omri1", "Relação de Descontos (gratuidade)", true, 9, "TREL_VEN2"},
    {3, "Omri1", "95 - Gerar Carnê", false, 0, ""},
    {6, "Tovane1", "94 - Gerar Remessa", true, 94, "TFrm_RemessaBancoDoBrasil_Unit"},
    {6, "Tovane1", "MALA DIRETA DE ALUNOS TRANSF.", true, 100, "TRel_Etiq_Res4"},
    {6, "Tovane1", "92 - Header", false, 0, ""},
    {6, "Tovane1", "98 - Conta/Convênio", false, 0, ""},
    {6, "Manutencao1", "07 - Posição de Pagamentos", false, 0, ""},
    {6, "Manutencao1", "76 - Manutenção de Títulos ( Deletar )", true, 76, "TFrm_Titulo_Deletar_Unit"},
    {10, "Quibrolandia1", "53 - Baixar Retorno Itaú", true, 99, "TFrm_RetornoBancoDoItau_Unit"},
    {10, "Quibrolandia1", "ExpAlunos", true, 55, "TfrmExportacaoQB"},
    {10, "Cadastros1", "23 - Produtos", true, 21, "TFrm_Cadastro_Produtos_Unit"},
    {5, "Dorv1", "49 - Emissão de CArnes", true, 49, "TREL_CARNE_brix"},
    {1, "Belmoro1", "56 - Header ", true, 56, "TFrm_HEADER_Unit"},
    {1, "Belmoro1", "93 - Etiquetas dos irmãos", true, 99, "TRel_Etiq_irmao_Unit"},
    {2, "Melquirus1", "41 - Gerar Carnês p/ Família ( Gera Arquivo de Remessa )", true, 41, "TfrmGeraCarFam"},
    {11, "Sarvenelo1", "60 - Pagto de matricula parcelada", true, 60, "Tfrm_Pag_Mat_Pelud"},
    {11, "Sarvenelo1", "Relação de Descontos (gratuidade)", true, 99, "TREL_VEN2"},
    {11, "Manutencao1", "88 - Manutenção do Frente de Caixa", true, 88, "TFrm_pagmanu_Unit"},
    {11, "Manutencao1", "86 - Cadastro de Eventos - Genérico", false, 0, ""},
    {8, "Quelm1", "Fechamento de Caixa", true, 14, "TFRM_Rel_Fechamento_Quelm"},
    {9, "Tizo1", "95 - Gerar Carnê", true, 54, "TfrmBradesco"},
    {4, "Pendrila1", "60 - Gerar Remessa", true, 60, "TFrm_RemessaBancoDoBrasil_Unit"},
    {12, "Brix1", "92 - etiquetas reponsáveis ", true, 92, "Tetiq_res"},
    {3, "Peludina1", "Relação de pagto (Baixa manual)", true, 99, "Tfrm_Pag_PeludM"},
    {3, "Peludina1", "57 - Relação de pagtos", true, 57, "Tfrm_RelPgtoDiv"},
    {14, "Osko1", "Posição de pagtos", true, 115, "TFrm_pospag_osko"},
    {14, "Osko1", "RESUMO  DE mATRÍCULAS", true, 9, "TRESUMO"},
    {0, "Cadastros1", "22 - Responsavel", true, 55, "Tcadres_fina"},
    {0, "Cadastros1", "03 - Parametros", true, 3, "TFrm_PARAMETROS_Unit"},
    {0, "Cadastros1", "23 - Produtos", false, 0, ""},
    {0, "Utilitarios1", "67 - Administração de Senhas", true, 67, "TFrm_SENHA_Unit"},
    {0, "Utilitarios1", "78 - Retirar Registros Duplicados", false, 0, ""},
    {0, "Utilitarios1", "81 - Copiar Tabelas", false, 0, ""},
};

struct CasoDeBotao {
    int edicao;
    const char* botao;
    int opcao;
    const char* alvo;
};

// The same button can lead to another window per edition: Pagamentos opens Tfrm_Pag_Pelud under 0
// and Tfrm_Pag_osko under 14. Parâmetros uses option 34 while the menu item for the same window
// uses 3, so the option belongs to the action and not to the window.
const CasoDeBotao kBotoes[] = {
    {0, "Alunos", 1, "TFrm_CadAluno_padrao"},
    {6, "Alunos", 1, "TFrm_CadAluno_Unit"},
    {0, "Parâmetros", 34, "TFrm_PARAMETROS_Unit"},
    {0, "Remessa", 35, "TfrmGeraCarne_Unit"},
    {0, "Inadimplentes", 99, "Tfrm_Ina_pelud"},
    {0, "Pagamentos", 99, "Tfrm_Pag_Pelud"},
    {14, "Remessa", 59, "TFrm_GerarCarnebrix_Unit"},
    {14, "Inadimplentes", 99, "Tfrm_Fone_osko"},
    {14, "Pagamentos", 99, "Tfrm_Pag_osko"},
};

class Menus : public ComPrincipal {
protected:
    // An action's isVisible takes no account of a hidden menu above it, so the flag of the top
    // menu is checked as well. A null menu counts as hidden.
    bool visivel(const QString& menu, QAction* acao)
    {
        QMenu* topo = principal->menu(menu);
        return acao->isVisible() && topo && topo->menuAction()->isVisible();
    }
};

}  // namespace

TEST_F(Menus, EachItemShowsForItsEditionAndOpensItsWindowUnderItsOption)
{
    for (const CasoDeMenu& caso : kCasos) {
        SCOPED_TRACE(std::string(caso.menu) + " / " + caso.texto + " / edition " + std::to_string(caso.edicao));
        // Item changes can outlast the edition that made them, so each case gets a window of its
        // own; otherwise "23 - Produtos", shown by edition 11, could still be visible when the
        // edition 0 row expects it hidden.
        novaPrincipal();
        sessao().TipoEscola = caso.edicao;
        principal->AjustaMenusEscola();
        QAction* acao = principal->acao(QString::fromUtf8(caso.menu), QString::fromUtf8(caso.texto));
        // Hidden items must be found too, so a wrong caption fails here instead of passing as not
        // visible.
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(visivel(QString::fromUtf8(caso.menu), acao), caso.visivel);
        if (caso.opcao == 0)
            continue;
        const QString alvo = QString::fromLatin1(caso.alvo);
        // Not built: greyed. Registered: enabled, and it opens.
        EXPECT_FALSE(acao->isEnabled());
        // The fake window notes its opening in abertas; the second AjustaMenusEscola is what turns
        // the greyed item on.
        registraFalsa(alvo);
        principal->AjustaMenusEscola();
        EXPECT_TRUE(acao->isEnabled());
        abertas.clear();
        acao->trigger();
        ASSERT_EQ(abertas.size(), 1);
        EXPECT_EQ(abertas[0].classe, alvo);
        EXPECT_EQ(abertas[0].opcao, caso.opcao);
        EXPECT_EQ(sessao().OpcaoAtual, caso.opcao);
        // For option 95 the main title begins "MORVALINE  -  [ 95 ] Janela
        // TFrm_GerarCarneTovaneBB_Unit"; startsWith leaves open whatever follows.
        EXPECT_TRUE(abertas[0].tituloPrincipal.startsWith(QStringLiteral("MORVALINE  -  [ ") + QString::number(caso.opcao)
                                                          + QStringLiteral(" ] Janela ") + alvo));
        EXPECT_TRUE(mensagens.mostradas.isEmpty());
        // Targets recur: TREL_VEN2 serves editions 7 and 11. If it stayed registered, the later
        // case would find its item enabled at once and the check for a greyed item would fail.
        FormRegistry::remove(alvo);
    }
}

TEST_F(Menus, ToolButtonsOpenTheEditionsWindowUnderTheirOption)
{
    for (const CasoDeBotao& caso : kBotoes) {
        SCOPED_TRACE(std::string(caso.botao) + " / edition " + std::to_string(caso.edicao));
        novaPrincipal();
        sessao().TipoEscola = caso.edicao;
        principal->AjustaMenusEscola();
        QAction* botao = principal->barraDeFerramentas()->findChild<QAction*>(QString::fromUtf8(caso.botao));
        ASSERT_NE(botao, nullptr);
        EXPECT_FALSE(botao->isEnabled());
        const QString alvo = QString::fromLatin1(caso.alvo);
        registraFalsa(alvo);
        principal->AjustaMenusEscola();
        EXPECT_TRUE(botao->isEnabled());
        abertas.clear();
        botao->trigger();
        ASSERT_EQ(abertas.size(), 1);
        EXPECT_EQ(abertas[0].classe, alvo);
        EXPECT_EQ(abertas[0].opcao, caso.opcao);
        FormRegistry::remove(alvo);
    }
}

// Flat buttons that show a picture and, on hovering, a hint; no captions.
TEST_F(Menus, ToolButtonsShowAPictureAndTheirHint)
{
    const struct {
        const char* botao;
        const char* dica;
    } botoes[] = {{"Alunos", "Cadastro de Alunos"},
                  {"Parâmetros", "Cadastro de Parâmetros"},
                  {"Remessa", "Geração de Carnês e Remessa"},
                  {"Baixa", "Baixa Automática"},
                  {"Inadimplentes", "Relatório de Inadimplentes"},
                  {"Pagamentos", "Relatório de Pagamentos"},
                  {"Aviso de Cobrança", "Aviso de Cobrança"}};
    QToolBar* barra = principal->barraDeFerramentas();
    EXPECT_EQ(barra->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QStringList ordem;
    // Separators are written as | so that the comparison also fixes the grouping, not only the
    // order of the buttons.
    for (QAction* a : barra->actions())
        ordem << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(ordem.join(QLatin1Char(',')),
              QStringLiteral("Alunos,Parâmetros,|,Remessa,Baixa,|,Inadimplentes,Pagamentos,Aviso de Cobrança"));
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.botao);
        QAction* botao = barra->findChild<QAction*>(QString::fromUtf8(b.botao));
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(b.dica));
        // pixmap may return less than the 32 x 32 asked for, so the scan below uses the size of
        // the image itself.
        const QPixmap figura = botao->icon().pixmap(32, 32);
        ASSERT_FALSE(figura.isNull());
        // Something is drawn: not every pixel is the same.
        const QImage imagem = figura.toImage();
        // Pixels are compared with the top left one, and both loops stop at the first difference.
        // A picture filled with a single value leaves this false and fails.
        bool variada = false;
        for (int y = 0; y < imagem.height() && !variada; ++y)
            for (int x = 0; x < imagem.width() && !variada; ++x)
                variada = imagem.pixel(x, y) != imagem.pixel(0, 0);
        EXPECT_TRUE(variada);
    }
}

// Under the program's style the arrow of a bar too narrow for its buttons,
// read only when drawn, still shows its picture.
TEST_F(Menus, TheArrowOfABarTooNarrowStillShowsItsPicture)
{
    // Installed before the bar is built, so that its extension button is created under this style.
    ui::instalaEstiloDoPrograma();
    QToolBar barra;
    // Qt gives the extension button this internal name and creates it along with the bar, so an
    // empty bar will do and need not be shown.
    const auto* seta = barra.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(seta, nullptr);
    const QImage imagem = seta->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(imagem.isNull());
    bool variada = false;
    for (int y = 0; y < imagem.height() && !variada; ++y)
        for (int x = 0; x < imagem.width() && !variada; ++x)
            variada = imagem.pixel(x, y) != imagem.pixel(0, 0);
    EXPECT_TRUE(variada);
}

TEST_F(Menus, ItemsWithoutWindowDoNothingAndTheQuelmGenerationStaysGreyed)
{
    sessao().TipoEscola = 4;
    // Registered at the start to give the last check its weight: the Quelm item stays greyed
    // although a window of this class is available.
    registraFalsa(QStringLiteral("TFrm_GerarCarnequelm_Unit"));
    principal->AjustaMenusEscola();
    QAction* retorno = principal->acao(QStringLiteral("Pendrila1"), QStringLiteral("61 - Retorno Automático"));
    ASSERT_NE(retorno, nullptr);
    EXPECT_TRUE(retorno->isEnabled());
    // 7 is a marker that differs from the item's number 61; opening a window would have replaced
    // the session's option with that window's own.
    sessao().OpcaoAtual = 7;
    retorno->trigger();
    EXPECT_EQ(sessao().OpcaoAtual, 7);
    EXPECT_TRUE(abertas.isEmpty());

    sessao().TipoEscola = 8;
    principal->AjustaMenusEscola();
    QAction* geracao = principal->acao(QStringLiteral("Quelm1"), QStringLiteral("59 - Geração de Carnês"));
    ASSERT_NE(geracao, nullptr);
    EXPECT_TRUE(visivel(QStringLiteral("Quelm1"), geracao));
    EXPECT_FALSE(geracao->isEnabled());
}

// This item runs a registered action instead of opening a window. With the rights emptied it must
// still run and show no refusal, unlike the window in the next test.
TEST_F(Menus, TransferredStudentsListRunsWithoutRightsOnceItsActionExists)
{
    sessao().TipoEscola = 3;
    sessao().DireitosUsuario.clear();
    principal->AjustaMenusEscola();
    QAction* lista = principal->acao(QStringLiteral("Peludina1"), QStringLiteral("Relação de Alunos transferidos"));
    ASSERT_NE(lista, nullptr);
    EXPECT_FALSE(lista->isEnabled());
    int vezes = 0;
    // The lambda refers to the local counter, so it must not be run after this test has returned.
    FormRegistry::registraAcao(QStringLiteral("ImprimeTransferidos"), [&vezes] { ++vezes; });
    registradas << QStringLiteral("ImprimeTransferidos");
    principal->AjustaMenusEscola();
    EXPECT_TRUE(lista->isEnabled());
    lista->trigger();
    EXPECT_EQ(vezes, 1);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// Rights are a string with one letter per option, counted from 1: with 99 letters option 100 has
// no entry and is refused, with 100 letters it is granted.
TEST_F(Menus, RefusedRightLeavesTheSlotEmptySoTheItemOpensLater)
{
    sessao().TipoEscola = 6;
    registraFalsa(QStringLiteral("Tfrm_NossoNum"));
    principal->AjustaMenusEscola();
    QAction* acao = principal->acao(QStringLiteral("Tovane1"), QStringLiteral("Relação NossoNúmero"));
    ASSERT_NE(acao, nullptr);
    sessao().DireitosUsuario = QString(99, QLatin1Char('S'));  // up to 99, not 100
    acao->trigger();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Acesso negado."));
    EXPECT_TRUE(abertas.isEmpty());
    // The refusal must leave the slot null, so that the next trigger finds nothing in the way and
    // opens a window.
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("Tfrm_NossoNum")).isNull());
    // The menus are not readjusted here: the refusal did not disable the item, and the rights are
    // looked up again at the trigger.
    sessao().DireitosUsuario = QString(100, QLatin1Char('S'));
    acao->trigger();
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0].opcao, 100);
}

TEST_F(Menus, EveryClientMenuHoldsItsItemsAndOskoNestsItsFamilyReports)
{
    // Submenus as laid out: Osko > Relatórios > Classificado/Familia.
    QMenu* osko = principal->menu(QStringLiteral("Osko1"));
    ASSERT_NE(osko, nullptr);
    QMenu* relatorios = nullptr;
    // A submenu hangs on an action, so the walk goes through actions(); testing menu() first
    // passes over a plain item that carries the same text.
    for (QAction* a : osko->actions())
        if (a->menu() && a->text() == QStringLiteral("Relatórios"))
            relatorios = a->menu();
    ASSERT_NE(relatorios, nullptr);
    QMenu* familia = nullptr;
    for (QAction* a : relatorios->actions())
        if (a->menu() && a->text() == QStringLiteral("Classificado/Familia"))
            familia = a->menu();
    ASSERT_NE(familia, nullptr);
    QStringList textos;
    for (QAction* a : familia->actions())
        textos << a->text();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Inadimplência - Telefones"), QStringLiteral("Aviso de Cobrança"),
                                   QStringLiteral("Relação de irmãos"), QStringLiteral("Relação de Pagamentos"),
                                   QStringLiteral("Relação de pgto vencto"), QStringLiteral("Posição de pagtos")}));
    // Menu bar order.
    QStringList barra;
    // actions() also returns hidden entries, so the client menus of the various editions appear in
    // bar order, whichever edition is set.
    for (QAction* a : principal->menuBar()->actions())
        barra << a->text();
    EXPECT_EQ(barra.join(QLatin1Char('|')),
              QStringLiteral("Cadastros|Manutenção|Omri|Tovane|Quibrolandia|Dorv|Belmoro|Melquirus|Sarvenelo|Quelm|"
                             "Tizo|Pendrila|Brix|Peludina|Osko|Relatorios|Utilitários|Sair"));
}

TEST_F(Menus, TheShellsOwnWindowsAreRegisteredAndOpenFromTheirItems)
{
    registraJanelasApp();
    registradas << QStringLiteral("TFrm_PARAMETROS_Unit") << QStringLiteral("TFrm_SENHA_Unit")
                << QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit");
    principal->AjustaMenusEscola();
    EXPECT_TRUE(principal->acao(QStringLiteral("Cadastros1"), QStringLiteral("03 - Parametros"))->isEnabled());
    EXPECT_TRUE(principal->acao(QStringLiteral("Utilitarios1"), QStringLiteral("67 - Administração de Senhas"))->isEnabled());
    QAction* relatorios = principal->menuBar()->findChild<QAction*>(QStringLiteral("Relatorios1"));
    ASSERT_NE(relatorios, nullptr);
    EXPECT_TRUE(relatorios->isEnabled());

    const struct {
        QAction* acao;
        const char* titulo;
        int opcao;
    } casos[] = {
        {principal->barraDeFerramentas()->findChild<QAction*>(QStringLiteral("Parâmetros")), "Cadastro de Parâmetros", 34},
        {principal->acao(QStringLiteral("Cadastros1"), QStringLiteral("03 - Parametros")), "Cadastro de Parâmetros", 3},
        {principal->acao(QStringLiteral("Utilitarios1"), QStringLiteral("67 - Administração de Senhas")), "Senha", 67},
        {relatorios, "VISUALIZAR RELATÓRIOS", 90},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        ASSERT_NE(caso.acao, nullptr);
        QString visto;
        // Queued before the trigger, because trigger() does not return while the modal dialog is
        // open. The timer fires in the dialog's own event loop, reads the option and title, and
        // rejects the dialog so that the test can go on.
        QTimer::singleShot(0, [&visto] {
            if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                visto = janela->property("opcao").toString() + QLatin1Char(' ') + janela->windowTitle();
                janela->reject();
            }
        });
        caso.acao->trigger();
        EXPECT_EQ(visto, QString::number(caso.opcao) + QLatin1Char(' ') + QString::fromUtf8(caso.titulo));
    }
}
