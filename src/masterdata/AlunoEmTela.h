#pragma once
#include "masterdata/CadastroDeAlunos.h"

#include <optional>

// What other windows read of the Tovane student window while it is open:
// the student on screen (cdsAlu, cdsHis, cdsRes), its year and its RGM.
namespace masterdata {

struct AlunoEmTela {
    RegistroDoAluno registro;
    QString rgm;
    QString anoLetivo;
};

std::optional<AlunoEmTela> alunoDaJanelaTovane();

}  // namespace masterdata
