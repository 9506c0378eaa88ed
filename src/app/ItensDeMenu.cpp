#include "app/ItensDeMenu.h"

namespace {

using T = TipoDeItem;

ItemDeMenu item(const char* menu, const char* texto, int opcao, const char* alvo, T tipo = T::Janela)
{
    return ItemDeMenu{QString::fromUtf8(menu), {}, QString::fromUtf8(texto), opcao, QString::fromUtf8(alvo), tipo};
}

ItemDeMenu separador(const char* menu) { return ItemDeMenu{QString::fromUtf8(menu), {}, {}, 0, {}, T::Separador}; }

}  // namespace

const std::vector<MenuDeTopo>& menusDeTopo()
{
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

const std::vector<ItemDeMenu>& itensDeMenu()
{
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

        // Bank returns in the client menus.
        item("Tovane1", "99 - Baixa de Títulos Desconhecidos", 99, "TfrmBxTitDesc_unit"),
        item("Quibrolandia1", "53 - Baixar Retorno Itaú", 99, "TFrm_RetornoBancoDoItau_Unit"),
        item("Quibrolandia1", "55 - Baixar Retorno Bradesco", 55, "TFrm_Bradesco_Unit"),
        item("Quibrolandia1", "99 - Baixa de Títulos Desconhecidos", 99, "TfrmBxTitDesc_unit"),
        item("Tizo1", "96 - Retorno Automático", 96, "TFrm_Bradesco_Unit"),
        item("Peludina1", "53 - Baixar Retorno Itaú", 99, "TFrm_RetornoBancoDoItau_Unit"),
        item("Peludina1", "99 - Baixa de Títulos Desconhecidos", 99, "TfrmBxTitDesc_unit"),
    };
    return itens;
}

QString janelaDeAlunos(int tipoEscola)
{
    return tipoEscola == 6 ? QStringLiteral("TFrm_CadAluno_Unit") : QStringLiteral("TFrm_CadAluno_padrao");
}
