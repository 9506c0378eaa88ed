/*
 * Supplies the label window for responsibles with its sheet type, series and query, which also
 * needs the school type held in the session besides the filters.
 */
#include "reports/lists/TRel_Etiq_Res3.h"

#include "app/Sessao.h"

TRel_Etiq_Res3::TRel_Etiq_Res3(QWidget* dono)
    : JanelaDeEtiquetas(QStringLiteral("TRel_Etiq_Res3"), QStringLiteral("IMPRESSÃO DE ETIQUETAS DO RESPONSÁVEL"),
                        etiquetas::Folha::Responsavel, dono)
{
    carregaSeries(listas::seriesDaUnidade(contexto_.unidadeAtual));
}

db::Lido<QList<etiquetas::Etiqueta>> TRel_Etiq_Res3::seleciona(const etiquetas::Filtros& filtros)
{
    return etiquetas::etiquetasDeResponsaveis(filtros, sessao().TipoEscola);
}
