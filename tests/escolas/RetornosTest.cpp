#include "Retornos.h"
#include "Semeadas.h"

#include <gtest/gtest.h>

namespace {

using namespace escolas;

class Retornos : public ::testing::TestWithParam<quint64> {};

// 2. Bank round trip: once every run that gives nosso números ran in every
// unit, each bank's return, read in any unit, settles each paid slip's own
// title at the amount and date paid and nothing else; a payment naming no
// title is kept as unmatched once, however often its file is read.
TEST_P(Retornos, CadaPagamentoBaixaOSeuTituloEmQualquerUnidade)
{
    confereASemente(GetParam(), confereRetornos);
}

INSTANTIATE_TEST_SUITE_P(Sementes, Retornos, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
