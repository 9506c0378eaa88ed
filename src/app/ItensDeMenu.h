#pragma once
#include <QString>
#include <vector>

// What a menu item or tool button does when chosen.
enum class TipoDeItem {
    Janela,           // opens `alvo` through AbreFormulario under `opcao`
    JanelaComCodigo,  // the same, after the maintenance access code
    Acao,             // runs the direct action `alvo`
    Nada,             // shown and enabled, does nothing
    Alunos,           // the student window of the edition
    Submenu,          // opens a submenu captioned `texto`
    Separador,
    Desativado,       // shown greyed, never enabled
    Especial,         // Login, Logout, Sair: handled by the main window
};

struct ItemDeMenu {
    QString menu;     // objectName of the top-level menu
    // Captions of the submenus the item sits in, outermost first, joined by
    // " > " ("Relatórios > Classificado/Familia"); empty for a direct item.
    QString submenu;
    QString texto;    // caption, exact
    int opcao = 0;
    QString alvo;     // window class, action name or special name
    TipoDeItem tipo = TipoDeItem::Janela;
};

struct MenuDeTopo {
    QString nome;   // objectName
    QString texto;  // caption
    int edicao = 0; // client menus: the edition code that shows it; 0 for generic menus
};

// Top-level menus in the order of the menu bar ("Relatorios" and "Sair" act
// at once and are items of their own, not menus).
const std::vector<MenuDeTopo>& menusDeTopo();

// Items of every menu, in order.
const std::vector<ItemDeMenu>& itensDeMenu();

// Separator of the submenu captions in ItemDeMenu::submenu.
inline constexpr const char* kSeparadorDeSubmenu = " > ";

// The first item of the menu with that caption (nullptr when none).
const ItemDeMenu* itemDeMenu(const QString& menu, const QString& texto);

// The window class the student items open for an edition.
QString janelaDeAlunos(int tipoEscola);

// Whether the window class writes files for the bank (remittances, and the
// booklet runs that write their remittance).
bool gravaArquivoDeBanco(const QString& classe);

// The tool button "Remessa": the generation window it opens and its option
// (edition 14 chooses its own menu item instead).
inline constexpr int kOpcaoDoBotaoRemessa = 35;
inline constexpr const char* kJanelaDoBotaoRemessa = "TfrmGeraCarne_Unit";

// A right that opens a window writing files for the bank: its option and
// where the user finds that window ("botão ..." or the item and its menu).
struct DireitoDeArquivoDeBanco {
    int opcao = 0;
    QString onde;
};

// The rights of the items and tool buttons an edition shows (its client
// menu, the generic menus and the tool bar) that open a window writing files
// for the bank, in option order, each option once.
std::vector<DireitoDeArquivoDeBanco> direitosDosArquivosDeBanco(int edicao);

// Their option numbers.
std::vector<int> opcoesDosArquivosDeBanco(int edicao);
