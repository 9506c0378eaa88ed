#pragma once
#include "platform/report/PaginasGuardadas.h"
#include "platform/report/Relatorio.h"

#include <functional>

namespace relatorio {

// The layout of a report handing each page, once finished, to destino
// instead of keeping it: printing and PDF of a long report hold one page at
// a time. The number of pages; the texts it could not place go to
// naoColocados when given.
int montaPaginaAPagina(Relatorio& relatorio, const std::function<void(const PaginaDoDocumento&)>& destino,
                       QList<NaoColocado>* naoColocados = nullptr);

// How many texts layouts have shaped to learn their widths, in this
// process so far. Shaping is what a layout's time goes to: a text printed
// on every page (a heading, the school's name, a label) is shaped once.
quint64 textosMedidos();

// The report laid out page by page into packed pages, as the preview keeps
// them.
PaginasGuardadas montaGuardando(Relatorio& relatorio, QList<NaoColocado>* naoColocados = nullptr);

}  // namespace relatorio
