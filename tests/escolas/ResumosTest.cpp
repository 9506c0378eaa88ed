#include "Resumos.h"
#include "Semeadas.h"

#include <gtest/gtest.h>

// 3. Totals, on the financial summaries: each run through its window in
// each unit prints each group and each student once, at what the unit's
// titles and the class register give to the cent, and totals that are the
// sums of its lines.
namespace {

using namespace escolas;

class ResumosFinanceiros : public ::testing::TestWithParam<quint64> {};

TEST_P(ResumosFinanceiros, CadaGrupoEAlunoUmaVezNaUnidadeNoValorDosTitulos)
{
    confereASemente(GetParam(), confereResumos);
}

INSTANTIATE_TEST_SUITE_P(Sementes, ResumosFinanceiros, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
