/*
 * Searches overdue titles and prints them with addresses on landscape 66 by 132 pages. The filter
 * is the base window's overdue filter unchanged; busca() fills linhas_, and imprime() does nothing
 * until it holds rows.
 */
#include "reports/delinquency/Tfrm_END_Ina2.h"

#include "platform/textprint/Trabalho.h"

#include <QComboBox>
#include <QDateEdit>

using namespace inadimplencia;

Tfrm_END_Ina2::Tfrm_END_Ina2(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_END_Ina2"), QStringLiteral("INADIMPLÊNCIA - ENDEREÇO"))
{
}

FiltroDeAtrasados Tfrm_END_Ina2::filtro(const QDate& hoje) const
{
    return filtroDosVencidos(hoje);
}

bool Tfrm_END_Ina2::busca()
{
    // The filter is built when procuraNoAno() calls the lambda, with that moment's date.
    return procuraNoAno(linhas_, [this] { return filtro(QDate::currentDate()); });
}

void Tfrm_END_Ina2::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    naMatricial(matricial::formato66x132Paisagem(), QStringLiteral("Inadimplência - Endereço"), visualizar, [&](matricial::Trabalho& t) {
        imprimeLista(t, cabecalho(colunasDoLayout(LayoutDaLista::Enderecos)), LayoutDaLista::Enderecos, *linhas_);
    });
    escondeBotoes();
}
