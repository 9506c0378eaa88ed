/*
 * Builds the fixed settings of the Brix variant and gives them to the shared booklet window
 * through the base constructor; no behaviour is added here.
 */
#include "billing/TFrm_GerarCarnebrix_Unit.h"

namespace {

JanelaDeGeracaoDaEdicao::Forma forma()
{
    JanelaDeGeracaoDaEdicao::Forma f;
    f.edicao = billing::Edicao::Brix;
    f.classe = QStringLiteral("TFrm_GerarCarnebrix_Unit");
    f.titulo = QStringLiteral("GERAÇÃO DE CARNÊS - AUTOMÁTICO");
    f.anoVisivel = false;
    f.opcoesVisiveis = false;
    // Both lists stop at 12, without the 91 to 99 range that the sibling windows add.
    f.meses = numerosDeDoisDigitos(1, 12);
    f.parcelas = numerosDeDoisDigitos(1, 12);
    f.rotulosDosTipos = {QStringLiteral("<E - Eventos>"), QStringLiteral("<P - Pagamento de mensalidade>"), QStringLiteral("<M - Matricula>"), QStringLiteral("<R - Reserva de matrícula>")};
    return f;
}

}  // namespace

TFrm_GerarCarnebrix_Unit::TFrm_GerarCarnebrix_Unit(QWidget* dono) : JanelaDeGeracaoDaEdicao(forma(), dono) {}
