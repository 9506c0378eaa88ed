#pragma once
#include "db/Consulta.h"

#include <QStringList>

namespace db {

enum class OrdemDasSeries {
    Exibicao,  // the school's display order (CLANUMSEQ)
    Codigo,    // by series code
    Cadastro,  // as the database returns them
};

// The series codes (CLACODSER) of a unit, or of every unit when the unit
// is empty; a failed query is a failed result.
Resultado seriesDaEscola(const QString& unidade = {}, OrdemDasSeries ordem = OrdemDasSeries::Exibicao);

// The first column of every row, as text.
QStringList primeiraColuna(const Resultado& resultado);

}  // namespace db
