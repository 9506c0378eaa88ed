/*
 * Supplies the settings of the Itaú booklet window to the shared base constructor, with both the
 * year and the options shown.
 */
#include "billing/TFrm_GerarCarnepeluditau_Unit.h"

namespace {

JanelaDeGeracaoDaEdicao::Forma forma()
{
    JanelaDeGeracaoDaEdicao::Forma f;
    f.edicao = billing::Edicao::Itau;
    f.classe = QStringLiteral("TFrm_GerarCarnepeluditau_Unit");
    f.titulo = QStringLiteral("GERAÇÃO DE CARNÊS - AUTOMÁTICO - itau S/A");
    f.anoVisivel = true;
    f.opcoesVisiveis = true;
    f.meses = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99);
    f.parcelas = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99);
    // The letters do not mean the same in each edition: M is Material here but Matricula in the
    // sibling windows.
    f.rotulosDosTipos = {QStringLiteral("<P - Pagamento de mensalidade>"), QStringLiteral("<M - Material>"), QStringLiteral("<R - Reserva de matrícula>"), QStringLiteral("<A - Adiantamento Mensalidade >")};
    return f;
}

}  // namespace

TFrm_GerarCarnepeluditau_Unit::TFrm_GerarCarnepeluditau_Unit(QWidget* dono) : JanelaDeGeracaoDaEdicao(forma(), dono) {}
