/*
 * Keeps the program's menus as two constant tables and answers questions from them. A top-level
 * menu carries the edition it belongs to, 0 meaning all of them, and an item row points to its
 * menu by that menu's internal name, so the two tables meet only through that string. Small
 * helpers build the rows and fix each row's type, which tells how its target is to be read. The
 * last functions join both tables with a list of window classes to find which option numbers open
 * a bank-file window in a given edition.
 */
#include "app/ItensDeMenu.h"

#include <map>

namespace {

using T = TipoDeItem;

// Builds a row that sits directly in a top-level menu. Without a fifth argument the row opens a
// window and alvo is that window's class name; the other types give alvo another meaning, such as
// the name of an action. The menu argument is the internal name from menusDeTopo ("Cadastros1"),
// not the text shown ("Cadastros"): a row with the shown text would belong to no menu.
ItemDeMenu item(const char* menu, const char* texto, int opcao, const char* alvo, T tipo = T::Janela)
{
    // The values go in by position: menu, submenu, text, option, target, type. Several neighbours
    // are strings, so two of them swapped would still compile. The empty second value means that
    // the row is in no submenu. The texts have accents, hence fromUtf8: read as Latin-1, each
    // accented letter would turn into two characters and the lookup by text would fail.
    return ItemDeMenu{QString::fromUtf8(menu), {}, QString::fromUtf8(texto), opcao, QString::fromUtf8(alvo), tipo};
}

// A dividing line has only its menu and its type, with option 0 and no target. Its place on the
// menu comes just from where the row stands in the table, so moving rows around it moves the line
// too. It has no submenu argument, so a line can be put only at a menu's first level.
ItemDeMenu separador(const char* menu) { return ItemDeMenu{QString::fromUtf8(menu), {}, {}, 0, {}, T::Separador}; }

// Items of the client menus, which sit in submenus.
ItemDeMenu janela(const char* menu, const char* submenu, const char* texto, int opcao, const char* alvo)
{
    // Unlike item(), this one takes the submenu and has the type fixed as a window. The submenu is
    // given by its shown text, and an empty one leaves the row at the menu's first level, as with
    // "95 - Gerar Carnê" of Omri.
    return ItemDeMenu{QString::fromUtf8(menu), QString::fromUtf8(submenu), QString::fromUtf8(texto), opcao,
                      QString::fromUtf8(alvo), T::Janela};
}

// Builds a row that keeps its text, option and target but is not of the window type. Quelm's "59 -
// Geração de Carnês" is the one row made this way. Its target is on the list of bank-file windows,
// yet direitosDosArquivosDeBanco passes over it because of its type, so the menu rows of edition 8
// give option 55 and not 59.
ItemDeMenu desativado(const char* menu, const char* submenu, const char* texto, int opcao, const char* alvo)
{
    // Going through janela() keeps the two kinds of row alike in everything but the type, so a row
    // is turned on or off by changing the helper's name in the table and nothing else.
    ItemDeMenu i = janela(menu, submenu, texto, opcao, alvo);
    i.tipo = T::Desativado;
    return i;
}

// Builds the heading that opens a submenu. dentroDe is the submenu that holds it, empty at the
// first level. The rows inside repeat the heading's text in their own submenu field, and a nested
// one is written as a path joined by " > ": "Classificado/Familia" is declared inside
// "Relatórios", and its rows say "Relatórios > Classificado/Familia". No check is made here that
// the two spellings agree, so a heading renamed alone leaves its rows pointing to the old name.
ItemDeMenu submenu(const char* menu, const char* dentroDe, const char* texto)
{
    // Option 0 and no target, since a heading opens nothing itself. The Submenu type is also what
    // itemDeMenu uses to leave headings out of its search.
    return ItemDeMenu{QString::fromUtf8(menu), QString::fromUtf8(dentroDe), QString::fromUtf8(texto), 0, {}, T::Submenu};
}

// A row that is shown with its text but has neither option nor target. The number at the start of
// the text is not taken as the option: "61 - Retorno Automático" of Pendrila has option 0.
// itemDeMenu still finds such a row, so whoever gets it must look at the type before using the
// target.
ItemDeMenu nada(const char* menu, const char* submenu, const char* texto)
{
    return ItemDeMenu{QString::fromUtf8(menu), QString::fromUtf8(submenu), QString::fromUtf8(texto), 0, {}, T::Nada};
}

// A row that runs a named action in place of opening a window. The name travels in the same field
// that holds the window class in other rows, so the field can't be read without the type. The
// option is 0 here, as it is in the action rows that "Utilitarios1" builds with item().
ItemDeMenu acao(const char* menu, const char* submenu, const char* texto, const char* nome)
{
    return ItemDeMenu{QString::fromUtf8(menu), QString::fromUtf8(submenu), QString::fromUtf8(texto), 0,
                      QString::fromUtf8(nome), T::Acao};
}

}  // namespace

// Each entry has the internal name, the text shown and the edition. The name is the key that item
// rows use; the text is free to change without touching them, though it appears in the
// descriptions made by direitosDosArquivosDeBanco. Edition 0 marks a menu common to all editions,
// and each other number appears in a single entry, so an edition has at most one menu of its own.
// An edition with no entry, such as 13, is left with the common menus.
const std::vector<MenuDeTopo>& menusDeTopo()
{
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid and later calls cost nothing. Being local to the function, it is also ready for a
    // caller that runs while other global objects are still being set up, which a table at file
    // level would not guarantee.
    static const std::vector<MenuDeTopo> menus = {
        {QStringLiteral("Cadastros1"), QStringLiteral("Cadastros"), 0},
        {QStringLiteral("Manutencao1"), QStringLiteral("Manutenção"), 0},
        {QStringLiteral("Omri1"), QStringLiteral("Omri"), 7},
        {QStringLiteral("Tovane1"), QStringLiteral("Tovane"), 6},
        {QStringLiteral("Quibrolandia1"), QStringLiteral("Quibrolandia"), 10},
        {QStringLiteral("Dorv1"), QStringLiteral("Dorv"), 5},
        {QStringLiteral("Belmoro1"), QStringLiteral("Belmoro"), 1},
        {QStringLiteral("Melquirus1"), QStringLiteral("Melquirus"), 2},
        {QStringLiteral("Sarvenelo1"), QStringLiteral("Sarvenelo"), 11},
        {QStringLiteral("Quelm1"), QStringLiteral("Quelm"), 8},
        {QStringLiteral("Tizo1"), QStringLiteral("Tizo"), 9},
        {QStringLiteral("Pendrila1"), QStringLiteral("Pendrila"), 4},
        {QStringLiteral("Brix1"), QStringLiteral("Brix"), 12},
        {QStringLiteral("Peludina1"), QStringLiteral("Peludina"), 3},
        {QStringLiteral("Osko1"), QStringLiteral("Osko"), 14},
        {QStringLiteral("Relatorios1"), QStringLiteral("Relatorios"), 0},
        {QStringLiteral("Utilitarios1"), QStringLiteral("Utilitários"), 0},
        {QStringLiteral("Sair2"), QStringLiteral("Sair"), 0},
    };
    return menus;
}

// The rows of all editions together, grouped by menu; picking those of one edition is up to the
// reader of the table, through the edition in menusDeTopo. The option belongs to the row and not
// to the window: TFrm_GerarCarneTovaneBB_Unit has 95 in Omri and Tovane but 59 in Pendrila. Nor is
// it read from the text: Tizo's "95 - Gerar Carnê" has option 54. So a number changed in the text
// changes nothing else, and one changed in the option also changes the lists of bank-file options.
const std::vector<ItemDeMenu>& itensDeMenu()
{
    // The texts are part of the key that itemDeMenu looks for, so their spelling counts to the
    // last space: "56 - Header " ends in one, and "Emissão de  Boleto" has two in the middle.
    // Tidying a text here means changing it also wherever it is passed to that function. Row order
    // counts as well, since both the lookup and the search for bank-file options let the first row
    // found win.
    static const std::vector<ItemDeMenu> itens = {
        item("Cadastros1", "01 - Alunos", 1, "", T::Alunos),
        item("Cadastros1", "15 - Classes", 15, "TFrm_Cadastro_Classe_Unit"),
        item("Cadastros1", "16 - Eventos", 16, "TFrm_EVENTOS_2"),
        item("Cadastros1", "14 - Mensalidades", 14, "TFrm_Cadastro_Mens_Unit"),
        item("Cadastros1", "03 - Parametros", 3, "TFrm_PARAMETROS_Unit"),
        item("Cadastros1", "22 - Responsavel", 55, "Tcadres_fina"),
        item("Cadastros1", "23 - Produtos", 21, "TFrm_Cadastro_Produtos_Unit"),
        item("Cadastros1", "21 - Unidade", 21, "TFrm_Cadastro_Unidade_Unit"),
        separador("Cadastros1"),
        item("Cadastros1", "Login", 0, "Login", T::Especial),
        item("Cadastros1", "Logout", 0, "Logout", T::Especial),
        separador("Cadastros1"),
        item("Cadastros1", "Sair", 0, "Sair", T::Especial),

        item("Manutencao1", "77 - Baixa de Títulos c/ Eventos", 77, "TFrm_BaixaTituloEventosManual_Unit"),
        item("Manutencao1", "07 - Posição de Pagamentos", 7, "TFrm_pospag_Unit"),
        item("Manutencao1", "06 - Posição de Pagamentos Periódico", 6, "TfrmPosPagPer"),
        item("Manutencao1", "73 - Manutenção de Títulos ( Alterar )", 73, "TFrm_TituloAlterar_Unit"),
        item("Manutencao1", "76 - Manutenção de Títulos ( Deletar )", 76, "TFrm_Titulo_Deletar_Unit"),
        item("Manutencao1", "88 - Manutenção do Frente de Caixa", 88, "TFrm_pagmanu_Unit"),
        item("Manutencao1", "56 - Conta / Header / trailler / remessa", 56, "TFrm_HEADER_Unit_qb"),
        item("Manutencao1", "115 -  Excluir Geração de títulos", 115, "Tfrm_ger_cancel"),
        separador("Manutencao1"),
        item("Manutencao1", "32 - Baixa Automática ( Arquivo de Retorno Banco )", 0, "", T::Nada),
        item("Manutencao1", "31 - Gerar Carnês  ( Gera Arquivo de Remessa )", 0, "", T::Nada),
        item("Manutencao1", "41 - Gerar Carnês p/ Família ( Gera Arquivo de Remessa )", 0, "", T::Nada),
        item("Manutencao1", "84 - Gera Carne Individual ( Não Gera Remessa )", 0, "", T::Nada),
        item("Manutencao1", "91 - Geração de Carnês - REMESSA E RETORNO", 0, "", T::Nada),
        separador("Manutencao1"),
        item("Manutencao1", "05 - Cadastro de Planos", 5, "TfrmCadPlanos_Unit"),
        item("Manutencao1", "86 - Cadastro de Eventos - Genérico", 86, "TFrm_EntraEvento3_Unit"),
        item("Manutencao1", "87 - Refinanciamento", 87, "TFRM_Dividas"),

        janela("Omri1", "", "95 - Gerar Carnê", 95, "TFrm_GerarCarneTovaneBB_Unit"),
        janela("Omri1", "", "Emissão de  Boleto", 99, "TREL_emi_CARNE"),
        separador("Omri1"),
        submenu("Omri1", "", "Relatórios"),
        janela("Omri1", "Relatórios", "Relação de Mensalidades Atrasadas", 99, "Tfrm_PagAtrasado_Pelud"),
        janela("Omri1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_Ina"),
        janela("Omri1", "Relatórios", "Aviso de Cobrança", 99, "TREL_AVISO_COB_PELUD_UNIT"),
        janela("Omri1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_Pelud_unit"),
        janela("Omri1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Omri1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_pelud"),
        janela("Omri1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque"),
        janela("Omri1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Omri1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Pelud_Unit"),
        janela("Omri1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_Pelud"),
        janela("Omri1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),

        janela("Tovane1", "", "95 - Gerar Carnê", 95, "TFrm_GerarCarneTovaneBB_Unit"),
        janela("Tovane1", "", "94 - Gerar Remessa", 94, "TFrm_RemessaBancoDoBrasil_Unit"),
        janela("Tovane1", "", "96 - Retorno Automático", 96, "TFrm_RetornoBancoDoBrasil_Unit"),
        janela("Tovane1", "", "99 - Baixa de Títulos Desconhecidos", 99, "TfrmBxTitDesc_unit"),
        janela("Tovane1", "", "90 - Restaurar nosso número", 90, "TFrm_recup_carnosso"),
        separador("Tovane1"),
        janela("Tovane1", "", "92 - Header", 92, "TFrm_HeaderBancoBrasil_Unit"),
        janela("Tovane1", "", "93 - Trailler", 93, "TFrm_TraillerBancoDoBrasil_Unit"),
        janela("Tovane1", "", "97 - Tipo 2 - Registro 2 da Remessa", 97, "TFrm_Tipo2_BancoDoBrasil_Unit"),
        janela("Tovane1", "", "98 - Conta/Convênio", 98, "TFrm_ContaConvenio_Unit"),
        separador("Tovane1"),
        submenu("Tovane1", "", "Relatórios"),
        janela("Tovane1", "Relatórios", "Relação de Mensalidades Atrasadas", 99, "Tfrm_PagAtrasado_Pelud"),
        janela("Tovane1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_Ina"),
        janela("Tovane1", "Relatórios", "Inadimplencia - Endereço", 99, "Tfrm_END_Ina2"),
        janela("Tovane1", "Relatórios", "Aviso de Cobrança", 99, "TREL_AVISO_COB_TOVANE_UNIT"),
        janela("Tovane1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_Pelud_unit"),
        janela("Tovane1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Tovane1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_pelud"),
        janela("Tovane1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque"),
        janela("Tovane1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Tovane1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Unit"),
        janela("Tovane1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_Pelud"),
        janela("Tovane1", "Relatórios", "Relação NossoNúmero", 100, "Tfrm_NossoNum"),
        janela("Tovane1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),
        janela("Tovane1", "Relatórios", "2.o via do boleto", 100, "Tfrm_via2"),
        janela("Tovane1", "Relatórios", "MALA DIRETA DE ALUNOS TRANSF.", 100, "TRel_Etiq_Res4"),

        janela("Quibrolandia1", "", "98 - Gerar NF", 98, "TFrm_GerarNF_Unit"),
        janela("Quibrolandia1", "", "54 - Gerar Carnê e Remessa - Itaú", 54, "TfrmBradesco"),
        janela("Quibrolandia1", "", "53 - Baixar Retorno Itaú", 99, "TFrm_RetornoBancoDoItau_Unit"),
        janela("Quibrolandia1", "", "55 - Baixar Retorno Bradesco", 55, "TFrm_Bradesco_Unit"),
        janela("Quibrolandia1", "", "99 - Baixa de Títulos Desconhecidos", 99, "TfrmBxTitDesc_unit"),
        janela("Quibrolandia1", "", "Relação de baixas automáticas", 99, "TrelBxAutomatica"),
        janela("Quibrolandia1", "", "Relação de baixas manuais", 99, "TfrmBaiManual"),
        janela("Quibrolandia1", "", "ExpAlunos", 55, "TfrmExportacaoQB"),
        submenu("Quibrolandia1", "", "Relatórios"),
        janela("Quibrolandia1", "Relatórios", "Relação de Mensalidades Atrasadas", 99, "Tfrm_PagAtrasado_Pelud"),
        janela("Quibrolandia1", "Relatórios", "Relação para Contabilidade", 99, "Tfrm_Rel_Cont_Pelud"),
        janela("Quibrolandia1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Ina_qb"),
        janela("Quibrolandia1", "Relatórios", "Aviso de Cobrança", 99, "TREL_AVISO_COB_PELUD_UNIT"),
        janela("Quibrolandia1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_Pelud_unit"),
        janela("Quibrolandia1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Quibrolandia1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_pelud"),
        janela("Quibrolandia1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque"),
        janela("Quibrolandia1", "Relatórios", "Relação de Descontos (gratuidade)", 99, "TREL_VEN2"),
        janela("Quibrolandia1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Pelud_Unit"),
        janela("Quibrolandia1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_qb"),
        janela("Quibrolandia1", "Relatórios", "Relação Pag. baixas manuais", 99, "Tfrm_Pag_PeludM"),
        janela("Quibrolandia1", "Relatórios", "Relação de irmãos", 99, "TREL_mx_irmao"),
        janela("Quibrolandia1", "Relatórios", "Fechamento de Caixa", 99, "TFRM_Rel_Fechamento_Quelm"),

        janela("Dorv1", "", "54 - Aviso de Cobrança", 54, "TREL_AVISO_COB_PELUD_UNIT"),
        janela("Dorv1", "", "49 - Emissão de CArnes", 49, "TREL_CARNE_brix"),
        janela("Dorv1", "", "59 - Geração de Carnês", 59, "TFrm_GerarCarnebrix_Unit"),
        submenu("Dorv1", "", "Relatórios"),
        janela("Dorv1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_belmoro"),
        janela("Dorv1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_belmoro_unit"),
        janela("Dorv1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Dorv1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_belmoro"),
        janela("Dorv1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque_belmoro"),
        janela("Dorv1", "Relatórios", "Relação de Descontos (gratuidade)", 99, "TREL_VEN2"),
        janela("Dorv1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_bmo"),
        janela("Dorv1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_belmoro"),
        janela("Dorv1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),
        janela("Dorv1", "Relatórios", "etiquetas reponsaveis (pedagogicos)", 100, "Tetiq_res_ped"),
        janela("Dorv1", "Relatórios", "Relação de eventos", 99, "TFRM_RelEventos"),

        janela("Belmoro1", "", "59 - Geração de Carnês", 59, "TFrm_GerarCarneBelmoro_Unit"),
        janela("Belmoro1", "", "55 - Gerar Remessa", 55, "TFrm_REMESSA_UNIBANCO_Unit"),
        janela("Belmoro1", "", "58 - Retorno Automático", 58, "TFrm_RET_UNIBANCO_BELMOR_Unit"),
        janela("Belmoro1", "", "56 - Header ", 56, "TFrm_HEADER_Unit"),
        janela("Belmoro1", "", "57 - Trailer", 57, "TFrm_TRAILLER_Unit"),
        janela("Belmoro1", "", "64 - Relação de  Responsaveis", 64, "Tlista_respon"),
        janela("Belmoro1", "", "54 - Aviso de Cobrança", 54, "TRel_FINA4_Unit"),
        janela("Belmoro1", "", "49 - Emissão de CArnes", 49, "TREL_CARNE"),
        submenu("Belmoro1", "", "Relatórios"),
        janela("Belmoro1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_belmoro"),
        janela("Belmoro1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_belmoro_unit"),
        janela("Belmoro1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Belmoro1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_belmoro"),
        janela("Belmoro1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque_belmoro"),
        janela("Belmoro1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Belmoro1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_bmo"),
        janela("Belmoro1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_belmoro"),
        janela("Belmoro1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),
        janela("Belmoro1", "Relatórios", "etiquetas reponsaveis (pedagogicos)", 100, "Tetiq_res_ped"),
        janela("Belmoro1", "Relatórios", "75 - etiquetas de alunos", 75, "TRel_Etiq_Res1_Unit"),
        janela("Belmoro1", "Relatórios", "92 - etiquetas reponsáveis ", 92, "Tetiq_res"),
        janela("Belmoro1", "Relatórios", "93 - Etiquetas dos irmãos", 99, "TRel_Etiq_irmao_Unit"),

        janela("Melquirus1", "", "41 - Gerar Carnês p/ Família ( Gera Arquivo de Remessa )", 41, "TfrmGeraCarFam"),

        janela("Sarvenelo1", "", "54 - Gerar carnê Santander", 54, "TfrmBradesco"),
        janela("Sarvenelo1", "", "95 - Gerar de Carnê Eventos", 95, "TREL_emi_CARNE_vope"),
        janela("Sarvenelo1", "", "87 - Refinanciamento", 87, "TFRM_Dividas"),
        separador("Sarvenelo1"),
        janela("Sarvenelo1", "", "92 - Header", 92, "TFrm_HeaderBancoBrasil_Unit"),
        janela("Sarvenelo1", "", "93 - Trailler", 93, "TFrm_TraillerBancoDoBrasil_Unit"),
        submenu("Sarvenelo1", "", "Relatórios"),
        janela("Sarvenelo1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_vope"),
        janela("Sarvenelo1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_belmoro_unit"),
        janela("Sarvenelo1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU_quelm"),
        janela("Sarvenelo1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_belmoro"),
        janela("Sarvenelo1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque_belmoro"),
        janela("Sarvenelo1", "Relatórios", "Relação de Descontos (gratuidade)", 99, "TREL_VEN2"),
        janela("Sarvenelo1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Pelud_Unit"),
        janela("Sarvenelo1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_quelm"),
        janela("Sarvenelo1", "Relatórios", "Lista de classe", 99, "Tlista_classe_fina"),
        janela("Sarvenelo1", "Relatórios", "Relação de bolsistas", 99, "TRel_Bolsista_Quelm"),
        janela("Sarvenelo1", "Relatórios", "Fechamento de Caixa", 99, "TFRM_Rel_Fechamento_Quelm"),
        janela("Sarvenelo1", "Relatórios", "Controle financeiro por VENCTO ", 99, "TRel_Vencimento_Quelm"),
        janela("Sarvenelo1", "Relatórios", "Relação de eventos", 99, "TFRM_RelEventos"),
        janela("Sarvenelo1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),
        submenu("Sarvenelo1", "", "Relatorio de dividas"),
        janela("Sarvenelo1", "Relatorio de dividas", "55 - Mapa finaceiro", 55, "TFRM_RelDividas"),
        janela("Sarvenelo1", "Relatorio de dividas", "57 - Relação de pagtos", 57, "Tfrm_RelPgtoDiv"),
        janela("Sarvenelo1", "Relatorio de dividas", "56 - Recibo de pagto ", 56, "TFRM_ReciboDividas"),
        janela("Sarvenelo1", "Relatorio de dividas", "58 - Relação Inadimplentes", 58, "Tfrm_InadimDiv"),
        janela("Sarvenelo1", "Relatorio de dividas", "59 - Resumo de dividas", 59, "Tfrm_ResumoDiv"),
        janela("Sarvenelo1", "Relatorio de dividas", "60 - Pagto de matricula parcelada", 60, "Tfrm_Pag_Mat_Pelud"),

        desativado("Quelm1", "", "59 - Geração de Carnês", 59, "TFrm_GerarCarnequelm_Unit"),
        janela("Quelm1", "", "55 - Gerar Remessa", 55, "TFrm_REMESSA_UNIBANCO_Unit"),
        janela("Quelm1", "", "58 - Retorno Automático", 58, "TFrm_RET_UNIBANCO_BELMOR_Unit"),
        janela("Quelm1", "", "56 - Header ", 56, "TFrm_HEADER_Unit"),
        janela("Quelm1", "", "57 - Trailer", 57, "TFrm_TRAILLER_Unit"),
        janela("Quelm1", "", "Emissão de Boleto", 99, "TREL_emi_CARNE_quelm"),
        submenu("Quelm1", "", "Relatórios"),
        janela("Quelm1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_belmoro"),
        janela("Quelm1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_belmoro_unit"),
        janela("Quelm1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU_quelm"),
        janela("Quelm1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_belmoro"),
        janela("Quelm1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque_belmoro"),
        janela("Quelm1", "Relatórios", "Relação de Descontos (gratuidade)", 99, "TREL_VEN2"),
        janela("Quelm1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Pelud_Unit"),
        janela("Quelm1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_quelm"),
        janela("Quelm1", "Relatórios", "Lista de classe", 100, "Tlista_classe_fina"),
        janela("Quelm1", "Relatórios", "Relação de bolsistas", 100, "TRel_Bolsista_Quelm"),
        janela("Quelm1", "Relatórios", "Fechamento de Caixa", 14, "TFRM_Rel_Fechamento_Quelm"),
        janela("Quelm1", "Relatórios", "Controle financeiro por VENCTO ", 99, "TRel_Vencimento_Quelm"),
        janela("Quelm1", "Relatórios", "Relação de eventos", 99, "TFRM_RelEventos"),

        janela("Tizo1", "", "95 - Gerar Carnê", 54, "TfrmBradesco"),
        janela("Tizo1", "", "94 - Gerar Remessa", 94, "TFrm_RemessaBancoDoBrasil_Unit"),
        janela("Tizo1", "", "81 - Contador  de remessa", 81, "TFrm_inirem"),
        janela("Tizo1", "", "96 - Retorno Automático", 96, "TFrm_Bradesco_Unit"),
        submenu("Tizo1", "", "Relatórios"),
        janela("Tizo1", "Relatórios", "Relação de Mensalidades Atrasadas", 99, "Tfrm_PagAtrasado_Pelud"),
        janela("Tizo1", "Relatórios", "Relação para Contabilidade", 99, "Tfrm_Rel_Cont_Pelud"),
        janela("Tizo1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_Ina"),
        janela("Tizo1", "Relatórios", "Aviso de Cobrança", 99, "TREL_AVISO_COB_PELUD_UNIT"),
        janela("Tizo1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_Pelud_unit"),
        janela("Tizo1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Tizo1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_pelud"),
        janela("Tizo1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque"),
        janela("Tizo1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Tizo1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Pelud_Unit"),
        janela("Tizo1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_Pelud"),
        janela("Tizo1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),

        janela("Pendrila1", "", "59 - Geração de Carnês", 59, "TFrm_GerarCarneTovaneBB_Unit"),
        janela("Pendrila1", "", "60 - Gerar Remessa", 60, "TFrm_RemessaBancoDoBrasil_Unit"),
        nada("Pendrila1", "", "61 - Retorno Automático"),
        nada("Pendrila1", "", "62 - Baixa de Títulos Desconhecidos"),
        separador("Pendrila1"),
        submenu("Pendrila1", "", "Relatórios"),
        janela("Pendrila1", "Relatórios", "Relação de Mensalidades Atrasadas", 99, "Tfrm_PagAtrasado_Pelud"),
        janela("Pendrila1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_Ina"),
        janela("Pendrila1", "Relatórios", "Inadimplencia - Endereço", 99, "Tfrm_END_Ina2"),
        janela("Pendrila1", "Relatórios", "Aviso de Cobrança", 99, "TREL_AVISO_COB_TOVANE_UNIT"),
        janela("Pendrila1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_Pelud_unit"),
        janela("Pendrila1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Pendrila1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_pelud"),
        janela("Pendrila1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque"),
        janela("Pendrila1", "Relatórios", "Relação de Descontos (gratuidade)", 99, "TREL_VEN2"),
        janela("Pendrila1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Unit"),
        janela("Pendrila1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_Pelud"),
        janela("Pendrila1", "Relatórios", "Relação NossoNúmero", 99, "Tfrm_NossoNum"),
        janela("Pendrila1", "Relatórios", "Relação de irmãos", 99, "TREL_mx_irmao"),

        janela("Brix1", "", "54 - Aviso de Cobrança", 54, "TREL_AVISO_COB_PELUD_UNIT"),
        janela("Brix1", "", "49 - Emissão de CArnes", 49, "TREL_CARNE_brix"),
        janela("Brix1", "", "59 - Geração de Carnês", 59, "TFrm_GerarCarnebrix_Unit"),
        submenu("Brix1", "", "Relatórios"),
        janela("Brix1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Fone_belmoro"),
        janela("Brix1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_belmoro_unit"),
        janela("Brix1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Brix1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_belmoro"),
        janela("Brix1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque_belmoro"),
        janela("Brix1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Brix1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_bmo"),
        janela("Brix1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_belmoro"),
        janela("Brix1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),
        janela("Brix1", "Relatórios", "etiquetas reponsaveis (pedagogicos)", 100, "Tetiq_res_ped"),
        janela("Brix1", "Relatórios", "Relação de eventos", 99, "TFRM_RelEventos"),
        janela("Brix1", "Relatórios", "75 - etiquetas de alunos", 75, "TRel_Etiq_Res1_Unit"),
        janela("Brix1", "Relatórios", "92 - etiquetas reponsáveis ", 92, "Tetiq_res"),

        janela("Peludina1", "", "54 - Gerar Carnê e Remessa - Itaú", 54, "TfrmBradesco"),
        janela("Peludina1", "", "53 - Baixar Retorno Itaú", 99, "TFrm_RetornoBancoDoItau_Unit"),
        janela("Peludina1", "", "99 - Baixa de Títulos Desconhecidos", 99, "TfrmBxTitDesc_unit"),
        janela("Peludina1", "", "Relação de baixas automáticas", 99, "TrelBxAutomatica"),
        janela("Peludina1", "", "Relação de baixas manuais", 99, "TfrmBaiManual"),
        separador("Peludina1"),
        submenu("Peludina1", "", "Relatórios"),
        janela("Peludina1", "Relatórios", "Relação de Mensalidades Atrasadas", 99, "Tfrm_PagAtrasado_Pelud"),
        janela("Peludina1", "Relatórios", "Relação para Contabilidade", 99, "Tfrm_Rel_Cont_Pelud"),
        janela("Peludina1", "Relatórios", "Inadimplência - Telefones", 99, "Tfrm_Ina_pelud"),
        janela("Peludina1", "Relatórios", "Aviso de Cobrança", 99, "TREL_AVISO_COB_PELUD_UNIT"),
        janela("Peludina1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_Pelud_unit"),
        janela("Peludina1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Peludina1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_pelud"),
        janela("Peludina1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque"),
        janela("Peludina1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Peludina1", "Relatórios", "Relação de Descontos (End)", 99, "Tfrm_END_des1"),
        janela("Peludina1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_Pelud_Unit"),
        janela("Peludina1", "Relatórios", "Relação de Pagamentos", 99, "Tfrm_Pag_Pelud"),
        janela("Peludina1", "Relatórios", "Relação de irmãos", 100, "TREL_mx_irmao"),
        janela("Peludina1", "Relatórios", "Relação de pagto (Baixa manual)", 99, "Tfrm_Pag_PeludM"),
        janela("Peludina1", "Relatórios", "Bolsa de estudos", 99, "TREL_Bolsa_PELUD_UNIT"),
        acao("Peludina1", "Relatórios", "Relação de Alunos transferidos", "ImprimeTransferidos"),
        submenu("Peludina1", "", "Relatorio de dividas"),
        janela("Peludina1", "Relatorio de dividas", "55 - Mapa finaceiro", 55, "TFRM_RelDividas"),
        janela("Peludina1", "Relatorio de dividas", "57 - Relação de pagtos", 57, "Tfrm_RelPgtoDiv"),
        janela("Peludina1", "Relatorio de dividas", "56 - Recibo de pagto ", 56, "TFRM_ReciboDividas"),
        janela("Peludina1", "Relatorio de dividas", "58 - Relação Inadimplentes", 58, "Tfrm_InadimDiv"),
        janela("Peludina1", "Relatorio de dividas", "59 - Resumo de dividas", 59, "Tfrm_ResumoDiv"),
        janela("Peludina1", "Relatorio de dividas", "60 - Pagto de matricula parcelada", 60, "Tfrm_Pag_Mat_Pelud"),

        janela("Osko1", "", "49 - Emissão de CArnes", 49, "TREL_CARNE_brix"),
        janela("Osko1", "", "62 - Emissão de carnes em atraso", 62, "TREL_CARNE_atraso"),
        janela("Osko1", "", "59 - Geração de Carnês", 59, "TFrm_GerarCarnebrix_Unit"),
        janela("Osko1", "", "60 - Geração de Eventos", 60, "Tfim_gerar_eve"),
        submenu("Osko1", "", "Relatórios"),
        janela("Osko1", "Relatórios", "Integração Contábil", 99, "Trel_Integracao_belmoro_unit"),
        janela("Osko1", "Relatórios", "Faturamento Mensal", 99, "TREL_FATU"),
        janela("Osko1", "Relatórios", "Controle de Pagamentos", 99, "TrelIntCont_belmoro"),
        janela("Osko1", "Relatórios", "Relação de Pagamentos com Cheque", 99, "Tfrm_lis_cheque_belmoro"),
        janela("Osko1", "Relatórios", "Relação de Descontos (gratuidade)", 9, "TREL_VEN2"),
        janela("Osko1", "Relatórios", "Recibo de Mensalidade", 99, "TRel_ReciboMensalidade_bmo"),
        janela("Osko1", "Relatórios", "etiquetas reponsaveis (pedagogicos)", 100, "Tetiq_res_ped"),
        janela("Osko1", "Relatórios", "Relação de eventos", 99, "TFRM_RelEventos"),
        janela("Osko1", "Relatórios", "75 - etiquetas de alunos", 75, "TRel_Etiq_Res1_Unit"),
        janela("Osko1", "Relatórios", "92 - etiquetas reponsáveis ", 92, "Tetiq_res"),
        submenu("Osko1", "Relatórios", "Classificado/Familia"),
        janela("Osko1", "Relatórios > Classificado/Familia", "Inadimplência - Telefones", 99, "Tfrm_Fone_osko"),
        janela("Osko1", "Relatórios > Classificado/Familia", "Aviso de Cobrança", 99, "TREL_AVISO_COB_osko_UNIT"),
        janela("Osko1", "Relatórios > Classificado/Familia", "Relação de irmãos", 100, "TREL_mx_irmao"),
        janela("Osko1", "Relatórios > Classificado/Familia", "Relação de Pagamentos", 99, "Tfrm_Pag_osko"),
        janela("Osko1", "Relatórios > Classificado/Familia", "Relação de pgto vencto", 54, "Tfrm_Pag_osko_2"),
        janela("Osko1", "Relatórios > Classificado/Familia", "Posição de pagtos", 115, "TFrm_pospag_osko"),
        janela("Osko1", "Relatórios", "lista de classe", 9, "Tlista_classe_fina"),
        janela("Osko1", "Relatórios", "RESUMO  DE mATRÍCULAS", 9, "TRESUMO"),

        item("Utilitarios1", "48 - Log do Sistema", 48, "Tfrm_cons_log"),
        item("Utilitarios1", "67 - Administração de Senhas", 67, "TFrm_SENHA_Unit"),
        item("Utilitarios1", "65 - Importar Dados", 65, "TFrm_ImportarDadosDbf_Unit", T::JanelaComCodigo),
        item("Utilitarios1", "83 - Backup", 83, "Tfrm_backup", T::JanelaComCodigo),
        item("Utilitarios1", "110 - Validação do aluno", 110, "Tfrm_val_aluno"),
        item("Utilitarios1", "61 - Matrícula Automática", 61, "TFrm_AutoMtric_Unit", T::JanelaComCodigo),
        item("Utilitarios1", "68 - Cancelamento de matricula", 68, "TfrmLimpaCAR"),
        item("Utilitarios1", "112 - Zerar Descontos", 0, "ZerarDescontos", T::Acao),
        item("Utilitarios1", "114 - MANUTENÇÃO MATRIC CONFIRMADAS", 0, "ManutencaoMatriculasConfirmadas", T::Acao),
        item("Utilitarios1", "111 - Novos Campos", 0, "NovosCampos", T::Acao),
        item("Utilitarios1", "78 - Retirar Registros Duplicados", 78, "TFrm_RetirarRegistrosDuplicados_Unit",
             T::JanelaComCodigo),
        item("Utilitarios1", "81 - Copiar Tabelas", 81, "TFrm_COPIARTABELA_Unit", T::JanelaComCodigo),
    };
    // A reference to the one shared table, not a copy. itemDeMenu gives out pointers to these
    // rows, and they hold only because the vector is constant and is never resized.
    return itens;
}

// Finds a row by its menu's internal name and its exact text, or gives nullptr. The submenu is not
// part of the search: were the same text to stand in two submenus of one menu, the first in the
// table would be returned and the other could not be reached. The pointer belongs to the table, so
// the caller must not delete it and may keep it.
const ItemDeMenu* itemDeMenu(const QString& menu, const QString& texto)
{
    for (const ItemDeMenu& i : itensDeMenu()) {
        // The menu has to be compared too, because texts repeat from one menu to another: "Relação
        // de irmãos" is in Omri, in Tovane and in others, with option 100 in some and 99 in some.
        // Headings are left out so that a submenu with the same text as an item can't be returned
        // in its place. Rows that are disabled or do nothing are not left out.
        if (i.menu == menu && i.texto == texto && i.tipo != T::Submenu)
            return &i;
    }
    // Also the answer when only the case, an accent or a space differs, so the caller has to test
    // it before use.
    return nullptr;
}

// Chooses the class of the students' window by the type of school. Only type 6 has a window of its
// own; any other value, 0 and negative ones included, falls to the common one, so a new type of
// school works without a change here.
QString janelaDeAlunos(int tipoEscola)
{
    return tipoEscola == 6 ? QStringLiteral("TFrm_CadAluno_Unit") : QStringLiteral("TFrm_CadAluno_padrao");
}

// Tells whether a window class counts as one that writes a file for the bank. It goes by the fixed
// list below and not by the window itself, so a new window of this kind must be added here by
// hand; until then its option is missing from direitosDosArquivosDeBanco and from
// opcoesDosArquivosDeBanco. Windows that take in the bank's return, such as
// TFrm_RetornoBancoDoBrasil_Unit, are not on the list.
bool gravaArquivoDeBanco(const QString& classe)
{
    // Some of these classes, such as TFrm_REMESSA_itau_Unit and TfrmGeraCarne_Unit, are the target
    // of no row in itensDeMenu. They make no difference to the options taken from the menus, but
    // they do to a caller that asks about a class directly. The names are plain ASCII, which is
    // why the Latin-1 comparison below is enough.
    static const char* const kJanelas[] = {
        "TFrm_RemessaBancoDoBrasil_Unit", "TFrm_REMESSA_UNIBANCO_Unit",  "TFrm_REMESSA_itau_Unit",
        "TFrm_remessa_Unit",              "TFrm_GERACAO_CARNE_COBREBEM_Unit", "TfrmBradesco",
        "TfrmGeraCarne_Unit",             "TfrmGeraCarFam",              "TFrm_GerarCarneTovaneBB_Unit",
        "TFrm_GerarCarnebrix_Unit",       "TFrm_GerarCarneBelmoro_Unit", "TFrm_GerarCarnequelm_Unit",
        "TFrm_GerarCarnepeluditau_Unit",
    };
    // Whole names are compared, with upper and lower case told apart, so "tfrmbradesco" or a name
    // with something added gives false.
    for (const char* janela : kJanelas)
        if (classe == QLatin1String(janela))
            return true;
    return false;
}

// Lists the options that open a bank-file window in one edition, each with the place where the
// user finds it. Two sources are joined: the toolbar button first, then the menu rows. Edition 14
// shows the path without the button: in Osko's menu only "59 - Geração de Carnês" has a target on
// the list, so the result is the single option 59, described as "59 - Geração de Carnês", menu
// Osko. In edition 6 the menu gives 94 and 95.
std::vector<DireitoDeArquivoDeBanco> direitosDosArquivosDeBanco(int edicao)
{
    // Keyed by option, so that each number comes out once and in rising order, whatever the order
    // of the table. The button is entered before the menus, which makes its description the one
    // kept when a menu row has the same option.
    std::map<int, QString> direitos;
    // Edition 14's button chooses its own menu item, listed below.
    if (edicao != 14 && gravaArquivoDeBanco(QString::fromLatin1(kJanelaDoBotaoRemessa)))
        direitos[kOpcaoDoBotaoRemessa] = QStringLiteral("botão \"Remessa\" da barra de ferramentas");
    // Goes through the rows of all editions; the edition is checked only in the inner loop, once a
    // row is known to open a bank-file window.
    for (const ItemDeMenu& item : itensDeMenu()) {
        // Only plain window rows count, so disabled ones, actions and those of type
        // JanelaComCodigo are passed over. An option already entered is skipped to keep its first
        // description. With the table as it stands, no edition has two such rows with the same
        // option in its menus, so this matters just between the button and a menu row.
        if (item.tipo != TipoDeItem::Janela || !gravaArquivoDeBanco(item.alvo) || direitos.count(item.opcao))
            continue;
        // Finds the row's menu and accepts it when it is common or belongs to the edition asked
        // for. A row from another edition's menu enters nothing, so its option stays free for a
        // later row: for edition 3, option 54 of Quibrolandia is refused, and the 54 of Peludina,
        // further down, is the one that can be entered. A row whose menu is missing from
        // menusDeTopo is dropped without notice.
        for (const MenuDeTopo& topo : menusDeTopo())
            if (topo.nome == item.menu && (topo.edicao == 0 || topo.edicao == edicao))
                direitos[item.opcao] = QStringLiteral("\"%1\", menu %2").arg(item.texto, topo.texto);
    }
    // The map is turned into a plain list of pairs. It is walked in key order, so the list comes
    // out sorted by option, and it is empty when neither the button nor a menu row qualified.
    std::vector<DireitoDeArquivoDeBanco> lista;
    for (const auto& [opcao, onde] : direitos)
        lista.push_back({opcao, onde});
    return lista;
}

// The same answer without the descriptions, for callers that need just the numbers. It is taken
// from direitosDosArquivosDeBanco and not worked out again, so the two can't disagree about an
// edition, and the numbers keep that list's rising order with no repeats. Each call goes through
// the whole menu table again, as nothing is kept between calls.
std::vector<int> opcoesDosArquivosDeBanco(int edicao)
{
    std::vector<int> opcoes;
    // The list returned is a temporary, but the loop holds it until its end, so the reference d is
    // good inside the body. The number is copied out and nothing refers to the list afterwards.
    for (const DireitoDeArquivoDeBanco& d : direitosDosArquivosDeBanco(edicao))
        opcoes.push_back(d.opcao);
    return opcoes;
}
