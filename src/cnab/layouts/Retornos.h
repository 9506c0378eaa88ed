#pragma once
#include "cnab/Registro.h"

namespace cnab::layouts {

const QList<CampoLido>& headerDeRetorno();  // the same for both banks
const QList<CampoLido>& detalheRetornoItau400();
const QList<CampoLido>& detalheRetornoBradesco400();

}  // namespace cnab::layouts
