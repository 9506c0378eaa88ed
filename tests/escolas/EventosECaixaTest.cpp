#include "EventosECaixa.h"
#include "Semeadas.h"

#include <gtest/gtest.h>

// 8. The counter and February: the cash desk's sales at prices below the
// cent, the event generator's run on February with due days the month
// lacks, and February's slips, on the school of every seed.
namespace {

using namespace escolas;

class EventosECaixa : public ::testing::TestWithParam<quint64> {};

TEST_P(EventosECaixa, VendaNoCentavoReciboEFechamentoDoDia)
{
    confereASemente(GetParam(), confereCaixa);
}

TEST_P(EventosECaixa, EventoDeFevereiroUmaVezNoVencimentoDaRegra)
{
    confereASemente(GetParam(), confereEventosDoMes);
}

TEST_P(EventosECaixa, BoletosDeFevereiroComDatasDoCalendarioEAMensalidade)
{
    confereASemente(GetParam(), confereBoletosDoMes);
}

INSTANTIATE_TEST_SUITE_P(Sementes, EventosECaixa, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
