// The main window's menus and tool buttons as the edition logged in and the
// windows this build has show or enable them, and the lookups of an item.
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

// Menu and caption must both match exactly, accents and spacing included; callers have to expect
// nullptr.
QAction* TFrm_MORVALINE_Unit::acao(const QString& menu, const QString& texto) const
{
    for (const auto& [a, item] : itens_) {
        if (item->menu == menu && item->texto == texto)
            return a;
    }
    return nullptr;
}

// Uses find so that an unknown name gives nullptr and adds no entry to the map.
QMenu* TFrm_MORVALINE_Unit::menu(const QString& nome) const
{
    const auto it = menus_.find(nome);
    return it == menus_.end() ? nullptr : it->second;
}

// Sets only whether items are enabled; which ones are visible is decided in AjustaMenusEscola. It
// depends on the edition in sessao(), so it has to run again after a login changes that.
void TFrm_MORVALINE_Unit::atualizaDisponibilidade()
{
    const bool temCodigo = FormRegistry::disponivel(QStringLiteral("TFrm_PasswordDlg_Unit"));
    for (const auto& [a, item] : itens_) {
        switch (item->tipo) {
        case TipoDeItem::Janela: a->setEnabled(FormRegistry::disponivel(item->alvo)); break;
        // Needs two windows: the password dialog, looked up once above, and the item's own target.
        case TipoDeItem::JanelaComCodigo: a->setEnabled(temCodigo && FormRegistry::disponivel(item->alvo)); break;
        case TipoDeItem::Acao: a->setEnabled(FormRegistry::disponivel(item->alvo)); break;
        case TipoDeItem::Alunos:
            a->setEnabled(FormRegistry::disponivel(janelaDeAlunos(sessao().TipoEscola)));
            break;
        // Items of the remaining types keep the state they already have.
        default: break;
        }
    }
    if (QAction* relatorios = menuBar()->findChild<QAction*>(QStringLiteral("Relatorios1")))
        relatorios->setEnabled(FormRegistry::disponivel(QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit")));
    ajustaBotoes();
}

void TFrm_MORVALINE_Unit::ajustaBotoes()
{
    if (!ToolBar1_)
        return;  // built after the login, and adjusted then
    // A button is enabled when the window it opens for this edition exists.
    const bool osko = sessao().TipoEscola == 14;
    // Takes the window from the menu entry itself, so button and entry open the same one. The
    // caption must match the entry's text.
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
        // Buttons are found by object name; one that the bar does not have is passed over.
        if (QAction* a = ToolBar1_->findChild<QAction*>(QString::fromUtf8(nome)))
            a->setEnabled(FormRegistry::disponivel(classe));
    }
}

// Shows the top menus and items of the logged edition, then refreshes what is enabled. The top
// menus are set anew on each call, while the switch touches only the items it names.
void TFrm_MORVALINE_Unit::AjustaMenusEscola()
{
    const int tipo = sessao().TipoEscola;
    for (const MenuDeTopo& topo : menusDeTopo()) {
        // A menu with edition 0 belongs to no single edition and is left alone; one marked 14
        // shows only when tipo is 14. The at call throws if a marked menu was never put in menus_,
        // so the menus must be built first.
        if (topo.edicao != 0)
            menus_.at(topo.nome)->menuAction()->setVisible(topo.edicao == tipo);
    }
    // A caption that matches no item is ignored without notice, so renaming an entry in the menu
    // table means changing it here as well.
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
    // Comes last so that the buttons and the enabled state follow the edition just applied.
    atualizaDisponibilidade();
}
