// The main window's menus and tool buttons: built from the menu table,
// chosen, and shown or enabled by the edition logged in and the windows
// this build has.
#include "app/TFrm_MORVALINE_Unit.h"

#include "app/Acesso.h"
#include "app/FormRegistry.h"
#include "app/ItensDeMenu.h"
#include "app/Sessao.h"
#include "app/TFrm_PasswordDlg_Unit.h"

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <map>

void TFrm_MORVALINE_Unit::montaMenus()
{
    for (const MenuDeTopo& topo : menusDeTopo()) {
        if (topo.nome == QLatin1String("Relatorios1") || topo.nome == QLatin1String("Sair2")) {
            auto* acaoDeTopo = menuBar()->addAction(topo.texto);
            acaoDeTopo->setObjectName(topo.nome);
            if (topo.nome == QLatin1String("Sair2"))
                connect(acaoDeTopo, &QAction::triggered, this, &TFrm_MORVALINE_Unit::Sair);
            else
                connect(acaoDeTopo, &QAction::triggered, this,
                        [this] { abreJanela(QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit"), 90); });
            continue;
        }
        auto* menu = menuBar()->addMenu(topo.texto);
        menu->setObjectName(topo.nome);
        menu->menuAction()->setObjectName(topo.nome);
        menus_[topo.nome] = menu;
    }
    // Submenus by their path under the top menu ("Osko1 > Relatórios > ...").
    std::map<QString, QMenu*> submenus;
    const QString separador = QString::fromUtf8(kSeparadorDeSubmenu);
    auto submenuDe = [&](const QString& topo, const QString& caminho) -> QMenu* {
        QMenu* atual = menus_.at(topo);
        QString chave = topo;
        if (caminho.isEmpty())
            return atual;
        for (const QString& legenda : caminho.split(separador)) {
            chave += separador + legenda;
            QMenu*& sub = submenus[chave];
            if (!sub)
                sub = atual->addMenu(legenda);
            atual = sub;
        }
        return atual;
    };
    for (const ItemDeMenu& item : itensDeMenu()) {
        QMenu* menu = submenuDe(item.menu, item.submenu);
        if (item.tipo == TipoDeItem::Separador) {
            menu->addSeparator();
            continue;
        }
        if (item.tipo == TipoDeItem::Submenu) {
            submenuDe(item.menu, item.submenu.isEmpty() ? item.texto : item.submenu + separador + item.texto);
            continue;
        }
        QAction* acao = menu->addAction(item.texto);
        itens_[acao] = &item;
        connect(acao, &QAction::triggered, this, [this, &item] { escolheItem(item); });
        if (item.tipo == TipoDeItem::Desativado)
            acao->setEnabled(false);
        if (item.tipo == TipoDeItem::Especial) {
            if (item.alvo == QLatin1String("Login"))
                login_ = acao;
            else if (item.alvo == QLatin1String("Logout"))
                logout_ = acao;
        }
    }
    // As laid out: these two show only for the editions that use them.
    if (QAction* a = acao(QStringLiteral("Cadastros1"), QStringLiteral("23 - Produtos")))
        a->setVisible(false);
    if (QAction* a = acao(QStringLiteral("Manutencao1"), QStringLiteral("88 - Manutenção do Frente de Caixa")))
        a->setVisible(false);
    // Kept in the menu but never shown.
    if (QAction* a = acao(QStringLiteral("Utilitarios1"), QStringLiteral("78 - Retirar Registros Duplicados")))
        a->setVisible(false);
    if (QAction* a = acao(QStringLiteral("Utilitarios1"), QStringLiteral("81 - Copiar Tabelas")))
        a->setVisible(false);
    login_->setEnabled(false);
    logout_->setEnabled(false);
}

void TFrm_MORVALINE_Unit::montaBarraDeFerramentas()
{
    // The buttons show pictures (the program's own, in its resources) with
    // the hint on hovering; the name stays the action's text for screen readers.
    Q_INIT_RESOURCE(icones);
    const QHash<QString, QString> figuras{{QStringLiteral("Alunos"), QStringLiteral("alunos")},
                                          {QStringLiteral("Parâmetros"), QStringLiteral("parametros")},
                                          {QStringLiteral("Remessa"), QStringLiteral("remessa")},
                                          {QStringLiteral("Baixa"), QStringLiteral("baixa")},
                                          {QStringLiteral("Inadimplentes"), QStringLiteral("inadimplentes")},
                                          {QStringLiteral("Pagamentos"), QStringLiteral("pagamentos")},
                                          {QStringLiteral("Aviso de Cobrança"), QStringLiteral("aviso")}};
    auto botao = [this, &figuras](const QString& nome, const QString& dica, auto acao) {
        QAction* a = ToolBar1_->addAction(QIcon(QStringLiteral(":/icones/%1.svg").arg(figuras.value(nome))), nome);
        a->setObjectName(nome);
        a->setToolTip(dica);
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    // Edition 14 has its own generation window and lists: those buttons
    // choose its menu items instead.
    auto osko = [this](const QString& texto) {
        if (const ItemDeMenu* item = itemDeMenu(QStringLiteral("Osko1"), texto))
            escolheItem(*item);
    };
    botao(QStringLiteral("Alunos"), QStringLiteral("Cadastro de Alunos"),
          [this] { abreJanela(janelaDeAlunos(sessao().TipoEscola), 1); });
    botao(QStringLiteral("Parâmetros"), QStringLiteral("Cadastro de Parâmetros"),
          [this] { abreJanela(QStringLiteral("TFrm_PARAMETROS_Unit"), 34); });
    ToolBar1_->addSeparator();
    botao(QStringLiteral("Remessa"), QStringLiteral("Geração de Carnês e Remessa"), [this, osko] {
        if (sessao().TipoEscola == 14)
            osko(QStringLiteral("59 - Geração de Carnês"));
        else
            abreJanela(QString::fromLatin1(kJanelaDoBotaoRemessa), kOpcaoDoBotaoRemessa);
    });
    botao(QStringLiteral("Baixa"), QStringLiteral("Baixa Automática"), [] {});
    ToolBar1_->addSeparator();
    botao(QStringLiteral("Inadimplentes"), QStringLiteral("Relatório de Inadimplentes"), [this, osko] {
        if (sessao().TipoEscola == 14)
            osko(QStringLiteral("Inadimplência - Telefones"));
        else
            abreJanela(QStringLiteral("Tfrm_Ina_pelud"), 99);
    });
    botao(QStringLiteral("Pagamentos"), QStringLiteral("Relatório de Pagamentos"), [this, osko] {
        if (sessao().TipoEscola == 14)
            osko(QStringLiteral("Relação de Pagamentos"));
        else
            abreJanela(QStringLiteral("Tfrm_Pag_Pelud"), 99);
    });
    botao(QStringLiteral("Aviso de Cobrança"), QStringLiteral("Aviso de Cobrança"), [] {});
}

QAction* TFrm_MORVALINE_Unit::acao(const QString& menu, const QString& texto) const
{
    for (const auto& [a, item] : itens_) {
        if (item->menu == menu && item->texto == texto)
            return a;
    }
    return nullptr;
}

QMenu* TFrm_MORVALINE_Unit::menu(const QString& nome) const
{
    const auto it = menus_.find(nome);
    return it == menus_.end() ? nullptr : it->second;
}

void TFrm_MORVALINE_Unit::escolheItem(const ItemDeMenu& item)
{
    switch (item.tipo) {
    case TipoDeItem::Janela: abreJanela(item.alvo, item.opcao); break;
    case TipoDeItem::JanelaComCodigo: abreComCodigoDeAcesso(item.alvo, item.opcao); break;
    case TipoDeItem::Alunos: abreJanela(janelaDeAlunos(sessao().TipoEscola), item.opcao); break;
    case TipoDeItem::Acao: FormRegistry::executa(item.alvo); break;
    case TipoDeItem::Especial:
        if (item.alvo == QLatin1String("Login"))
            Login();
        else if (item.alvo == QLatin1String("Logout"))
            Logout();
        else
            Sair();
        break;
    case TipoDeItem::Nada:
    case TipoDeItem::Desativado:
    case TipoDeItem::Submenu:
    case TipoDeItem::Separador: break;
    }
}

void TFrm_MORVALINE_Unit::abreJanela(const QString& classe, int opcao)
{
    if (!FormRegistry::disponivel(classe))
        return;
    QDialog* janela = FormRegistry::criaNoSlot(classe, opcao, this);
    if (!janela)
        return;
    AbreFormulario(janela, opcao, FormRegistry::slot(classe));
    if (classe == QLatin1String("TFrm_Cadastro_Unidade_Unit"))
        CarregaUnidade();
    // Back from the window: the main window is active again.
    aoAtivar();
}

void TFrm_MORVALINE_Unit::abreComCodigoDeAcesso(const QString& classe, int opcao)
{
    if (pedeCodigoDeManutencao(this))
        abreJanela(classe, opcao);
    sessao().SenhaLiberada = false;
}

void TFrm_MORVALINE_Unit::atualizaDisponibilidade()
{
    const bool temCodigo = FormRegistry::disponivel(QStringLiteral("TFrm_PasswordDlg_Unit"));
    for (const auto& [a, item] : itens_) {
        switch (item->tipo) {
        case TipoDeItem::Janela: a->setEnabled(FormRegistry::disponivel(item->alvo)); break;
        case TipoDeItem::JanelaComCodigo: a->setEnabled(temCodigo && FormRegistry::disponivel(item->alvo)); break;
        case TipoDeItem::Acao: a->setEnabled(FormRegistry::disponivel(item->alvo)); break;
        case TipoDeItem::Alunos:
            a->setEnabled(FormRegistry::disponivel(janelaDeAlunos(sessao().TipoEscola)));
            break;
        default: break;
        }
    }
    if (QAction* relatorios = menuBar()->findChild<QAction*>(QStringLiteral("Relatorios1")))
        relatorios->setEnabled(FormRegistry::disponivel(QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit")));
    // A button is enabled when the window it opens for this edition exists.
    const bool osko = sessao().TipoEscola == 14;
    auto doOsko = [](const char* texto) {
        const ItemDeMenu* item = itemDeMenu(QStringLiteral("Osko1"), QString::fromUtf8(texto));
        return item ? item->alvo : QString();
    };
    const std::pair<const char*, QString> botoes[] = {
        {"Alunos", janelaDeAlunos(sessao().TipoEscola)},
        {"Parâmetros", QStringLiteral("TFrm_PARAMETROS_Unit")},
        {"Remessa", osko ? doOsko("59 - Geração de Carnês") : QString::fromLatin1(kJanelaDoBotaoRemessa)},
        {"Inadimplentes", osko ? doOsko("Inadimplência - Telefones") : QStringLiteral("Tfrm_Ina_pelud")},
        {"Pagamentos", osko ? doOsko("Relação de Pagamentos") : QStringLiteral("Tfrm_Pag_Pelud")},
    };
    for (const auto& [nome, classe] : botoes) {
        if (QAction* a = ToolBar1_->findChild<QAction*>(QString::fromUtf8(nome)))
            a->setEnabled(FormRegistry::disponivel(classe));
    }
}

void TFrm_MORVALINE_Unit::AjustaMenusEscola()
{
    const int tipo = sessao().TipoEscola;
    for (const MenuDeTopo& topo : menusDeTopo()) {
        if (topo.edicao != 0)
            menus_.at(topo.nome)->menuAction()->setVisible(topo.edicao == tipo);
    }
    auto mostra = [this](const char* menu, const char* texto, bool visivel) {
        if (QAction* a = acao(QString::fromUtf8(menu), QString::fromUtf8(texto)))
            a->setVisible(visivel);
    };
    // These changes stay for the rest of the run, whatever unit logs in later.
    switch (tipo) {
    case 6:
        mostra("Manutencao1", "77 - Baixa de Títulos c/ Eventos", false);
        mostra("Manutencao1", "07 - Posição de Pagamentos", false);
        mostra("Manutencao1", "06 - Posição de Pagamentos Periódico", false);
        mostra("Utilitarios1", "112 - Zerar Descontos", false);
        mostra("Tovane1", "92 - Header", false);
        mostra("Tovane1", "93 - Trailler", false);
        mostra("Tovane1", "97 - Tipo 2 - Registro 2 da Remessa", false);
        mostra("Tovane1", "98 - Conta/Convênio", false);
        mostra("Manutencao1", "76 - Manutenção de Títulos ( Deletar )", true);
        break;
    case 10: mostra("Cadastros1", "23 - Produtos", true); break;
    case 11:
        mostra("Cadastros1", "23 - Produtos", true);
        mostra("Manutencao1", "88 - Manutenção do Frente de Caixa", true);
        mostra("Manutencao1", "86 - Cadastro de Eventos - Genérico", false);
        break;
    case 14:
        if (QAction* relatorios = menuBar()->findChild<QAction*>(QStringLiteral("Relatorios1")))
            relatorios->setVisible(false);
        break;
    default: break;
    }
    atualizaDisponibilidade();
}
