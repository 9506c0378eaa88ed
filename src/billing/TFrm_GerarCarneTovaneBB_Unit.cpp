/*
 * Describes the Banco do Brasil variant of the booklet window as plain data and passes it to the
 * shared base constructor; the window adds no behaviour of its own.
 */
#include "billing/TFrm_GerarCarneTovaneBB_Unit.h"

namespace {

// The unnamed namespace keeps forma() local to this file; the sibling windows define the same
// signature and would clash at link time.
JanelaDeGeracaoDaEdicao::Forma forma()
{
    JanelaDeGeracaoDaEdicao::Forma f;
    f.edicao = billing::Edicao::BancoDoBrasil;
    f.classe = QStringLiteral("TFrm_GerarCarneTovaneBB_Unit");
    f.titulo = QStringLiteral("GERAÇÃO DE CARNÊS - AUTOMÁTICO - BANCO DO BRASIL S/A");
    f.anoVisivel = true;
    f.opcoesVisiveis = false;
    f.meses = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99);
    f.parcelas = numerosDeDoisDigitos(1, 12) + numerosDeDoisDigitos(91, 99);
    f.rotulosDosTipos = {QStringLiteral("<P - Pagamento de mensalidade>"), QStringLiteral("<M - Matricula>"), QStringLiteral("<R - Reserva de matrícula>"), QStringLiteral("<N - Matricula para aluno novos>")};
    return f;
}

}  // namespace

TFrm_GerarCarneTovaneBB_Unit::TFrm_GerarCarneTovaneBB_Unit(QWidget* dono) : JanelaDeGeracaoDaEdicao(forma(), dono) {}
