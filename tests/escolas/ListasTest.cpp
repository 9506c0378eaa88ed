#include "Listas.h"
#include "Semeadas.h"

#include <gtest/gtest.h>

// 3. Totals, on the student lists that print a fee: each run through its
// window in each unit lists every student it covers once, in his class,
// series or family, at the fee its rule gives to the cent, and prints per
// group and in all the sum of its lines. One school per seed for all of
// them (making the school is most of the time).
namespace {

using namespace escolas;

class TotaisDasListas : public ::testing::TestWithParam<quint64> {};

TEST_P(TotaisDasListas, CadaAlunoUmaVezNoGrupoEOsTotaisSomamAsLinhas)
{
    confereASemente(GetParam(), [](const Escola& e, const QString&) { return confereListas(e); });
}

INSTANTIATE_TEST_SUITE_P(Sementes, TotaisDasListas, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
