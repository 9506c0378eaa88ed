/*
 * Fills in the settings of the Quelm booklet window and hands them to the shared base constructor.
 */
#include "billing/TFrm_GerarCarnequelm_Unit.h"

namespace {

JanelaDeGeracaoDaEdicao::Forma forma()
{
    JanelaDeGeracaoDaEdicao::Forma f;
    f.edicao = billing::Edicao::Quelm;
    f.classe = QStringLiteral("TFrm_GerarCarnequelm_Unit");
    f.titulo = QStringLiteral("GERAÇÃO DE CARNÊS - AUTOMÁTICO");
    f.anoVisivel = false;
    f.opcoesVisiveis = false;
    f.rotuloDoMes = QStringLiteral("Entre com o MÊS dos carnês a serem emitidos");
    f.meses = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99);
    // The instalments list one range more than the months: 1 to 12, 91 to 99 and then 71 to 75,
    // appended in that order and not sorted.
    f.parcelas = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99) + numerosDeDoisDigitos(71, 75);
    f.rotulosDosTipos = {QStringLiteral("<P - Pagamento de mensalidade>"), QStringLiteral("<M - Matricula >"), QStringLiteral("<E - Eventos >")};
    return f;
}

}  // namespace

TFrm_GerarCarnequelm_Unit::TFrm_GerarCarnequelm_Unit(QWidget* dono) : JanelaDeGeracaoDaEdicao(forma(), dono) {}
