#include "platform/report/Captura.h"
#include "platform/report/PaginaAPagina.h"

namespace relatorio {

namespace {
CapturaDeRelatorios* atual = nullptr;
}

CapturaDeRelatorios::CapturaDeRelatorios() { atual = this; }
CapturaDeRelatorios::~CapturaDeRelatorios()
{
    if (atual == this)
        atual = nullptr;
}

bool CapturaDeRelatorios::registra(const Documento& documento, Acao acao)
{
    if (!atual)
        return false;
    atual->registros.append({documento, acao});
    return true;
}

bool capturaAtiva() { return atual != nullptr; }

}  // namespace relatorio
