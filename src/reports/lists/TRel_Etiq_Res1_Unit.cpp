/*
 * Supplies the student label window with its sheet type, the series of the current unit and the
 * query for the labels; JanelaDeEtiquetas holds the rest.
 */
#include "reports/lists/TRel_Etiq_Res1_Unit.h"

TRel_Etiq_Res1_Unit::TRel_Etiq_Res1_Unit(QWidget* dono)
    : JanelaDeEtiquetas(QStringLiteral("TRel_Etiq_Res1_Unit"), QStringLiteral("IMPRESSÃO DE ETIQUETAS DOS ALUNOS"),
                        etiquetas::Folha::Aluno, dono)
{
    carregaSeries(listas::seriesDaUnidade(contexto_.unidadeAtual));
}

db::Lido<QList<etiquetas::Etiqueta>> TRel_Etiq_Res1_Unit::seleciona(const etiquetas::Filtros& filtros)
{
    return etiquetas::etiquetasDeAlunos(filtros);
}
