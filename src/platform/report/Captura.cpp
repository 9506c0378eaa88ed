/*
 * Diverts reports into a list while a capture object lives. The constructor publishes the object
 * in a pointer private to this file, and the static captura lays a report out through it and
 * appends a Registro.
 */
#include "platform/report/Captura.h"
#include "platform/report/PaginaAPagina.h"
#include "platform/report/Relatorio.h"

namespace relatorio {

namespace {
CapturaDeRelatorios* atual = nullptr;
}

CapturaDeRelatorios::CapturaDeRelatorios(Montagem montagem) : montagem_(montagem) { atual = this; }
CapturaDeRelatorios::~CapturaDeRelatorios()
{
    // An older capture destroyed after a newer one was made must leave the newer one in place.
    if (atual == this)
        atual = nullptr;
}

bool CapturaDeRelatorios::captura(Relatorio& relatorio, Acao acao)
{
    if (!atual)
        return false;
    if (atual->montagem_ == Montagem::Documento) {
        Documento documento = relatorio.monta();
        // Counted before the next statement moves documento away.
        const int paginas = int(documento.paginas.size());
        atual->registros.append({std::move(documento), acao, paginas});
        return true;
    }
    Registro r{{}, acao, 0};
    r.documento.titulo = relatorio.titulo();
    r.documento.papel = relatorio.papel();
    r.documento.copias = relatorio.copias();
    // Printing discards each page in the empty callback, so only the returned count remains.
    r.paginas = acao == Acao::Visualizar
                    ? int(montaGuardando(relatorio, &r.documento.naoColocados).tamanho())
                    : montaPaginaAPagina(relatorio, [](const PaginaDoDocumento&) {}, &r.documento.naoColocados);
    atual->registros.append(std::move(r));
    return true;
}


}  // namespace relatorio
