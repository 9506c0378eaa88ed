#include "events/Contexto.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"

#include <QDate>
#include <QLabel>

namespace eventos {

QString unidadeDaJanela()
{
    TFrm_MORVALINE_Unit* p = sessao().principal;
    const QString u = p ? p->unidadeDoCaption().trimmed() : QString();
    return u.isEmpty() ? sessao().UnidadeAtual : u;
}

QString anoDaJanela()
{
    TFrm_MORVALINE_Unit* p = sessao().principal;
    return p ? p->anoLetivo() : QString::number(QDate::currentDate().year());
}

QString escolaDaJanela()
{
    TFrm_MORVALINE_Unit* p = sessao().principal;
    return p ? p->LUNI()->text().mid(5) : sessao().UniNome;
}

void registraNoLog(const QString& linha)
{
    TFrm_MORVALINE_Unit* p = sessao().principal;
    GravaLog(linha, arquivoDeLog(), p ? p->memolog() : nullptr);
}

void voltaAoMenuPrincipal()
{
    if (TFrm_MORVALINE_Unit* p = sessao().principal)
        p->Lmem()->setText(QStringLiteral("Menu Principal"));
}

}  // namespace eventos
