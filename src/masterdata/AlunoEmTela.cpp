/*
 * Copies the open Tovane student window's record, RGM and year into one value, or gives nullopt
 * when no such window is open.
 */
#include "masterdata/AlunoEmTela.h"

#include "masterdata/TFrm_CadAluno_Unit.h"

namespace masterdata {

std::optional<AlunoEmTela> alunoDaJanelaTovane()
{
    const TFrm_CadAluno_Unit* janela = TFrm_CadAluno_Unit::aberta();
    if (!janela)
        return std::nullopt;
    return AlunoEmTela{janela->registro(), janela->rgm(), janela->AnoLetivoCadAluno()};
}

}  // namespace masterdata
