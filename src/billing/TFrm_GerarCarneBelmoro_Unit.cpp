/*
 * Configures the shared generation window for the Belmoro edition through the form that is handed
 * to its base class.
 */
#include "billing/TFrm_GerarCarneBelmoro_Unit.h"

namespace {

JanelaDeGeracaoDaEdicao::Forma forma()
{
    JanelaDeGeracaoDaEdicao::Forma f;
    f.edicao = billing::Edicao::Belmoro;
    f.classe = QStringLiteral("TFrm_GerarCarneBelmoro_Unit");
    f.titulo = QStringLiteral("GERAÇÃO DE CARNÊS - AUTOMÁTICO");
    f.anoVisivel = true;
    f.opcoesVisiveis = true;
    f.meses = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99);
    // Beyond the entries of meses, parcels also offer 71 to 75.
    f.parcelas = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99) + numerosDeDoisDigitos(71, 75);
    f.rotulosDosTipos = {QStringLiteral("<M - Material>"), QStringLiteral("<P - Pagamento de mensalidade>"), QStringLiteral("<R - Reserva de matrícula>"), QStringLiteral("<A - Adiantamento Mensalidade >")};
    return f;
}

}  // namespace

// The form is built before the base class exists, so forma is a free function and not a member.
TFrm_GerarCarneBelmoro_Unit::TFrm_GerarCarneBelmoro_Unit(QWidget* dono) : JanelaDeGeracaoDaEdicao(forma(), dono) {}
