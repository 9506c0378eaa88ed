/*
 * Passes session values and log lines through to the event windows and holds no state of its own.
 */
#include "events/Contexto.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"

namespace eventos {

QString unidadeDaJanela()
{
    // A blank caption falls back to the session's current unit.
    const QString u = sessao().unidadeDaLegenda().trimmed();
    return u.isEmpty() ? sessao().UnidadeAtual : u;
}

QString anoDaJanela() { return sessao().anoOuAtual(); }

QString escolaDaJanela() { return contextoDaSessao().escolaDoCaption; }

void registraNoLog(const QString& linha) { GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog); }

}  // namespace eventos
