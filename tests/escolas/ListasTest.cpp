#include "Listas.h"
#include "Semeadas.h"

#include <gtest/gtest.h>

// 3. Totals, on the student lists that print a fee: each run through its
// window in each unit lists every student it covers once, in his class or
// family, at the fee its rule gives to the cent, and prints per group and
// in all the sum of its lines.
namespace {

using namespace escolas;

class TotaisDasListas : public ::testing::TestWithParam<quint64> {};

Verificacao daLista(Lista lista)
{
    return [lista](const Escola& e, const QString&) { return confereLista(e, lista); };
}

// The financial class list, class by class: the fee after discount (the
// transferred and abandoned listed without one) and the class fee.
TEST_P(TotaisDasListas, ListaDeClasseSomaCadaTurma)
{
    confereASemente(GetParam(), daLista(Lista::ClassePorTurma));
}

// The due-day list: each student with a due day of his own or a special
// type, at his fee after discount, and their count.
TEST_P(TotaisDasListas, RelacaoDeVencimentosListaCadaAlunoNoValorComDesconto)
{
    confereASemente(GetParam(), daLista(Lista::Vencimentos));
}

// The scholarship list by type, every type ticked: the class fee less each
// discount, and their total.
TEST_P(TotaisDasListas, BolsistasPorTipoSomamOsValoresLiquidos)
{
    confereASemente(GetParam(), daLista(Lista::BolsistasPorTipo));
}

// The scholarship list by percentage: each student with a discount (his
// plan's, when he has one) at his fee, the count of each percentage, the
// total of the fees.
TEST_P(TotaisDasListas, BolsistasPorPercentualContamCadaPercentualESomamAsMensalidades)
{
    confereASemente(GetParam(), daLista(Lista::BolsistasPorPercentual));
}

// The siblings report with the fees: each child under his family's code.
TEST_P(TotaisDasListas, RelacaoDeIrmaosListaCadaFilhoNaFamilia)
{
    confereASemente(GetParam(), daLista(Lista::Irmaos));
}

// The finance office's discount list on the dot-matrix printer: the fee
// after discount by percentage, each percentage's subtotal and the total.
TEST_P(TotaisDasListas, RelacaoDeDescontosSomaCadaPercentual)
{
    confereASemente(GetParam(), daLista(Lista::Descontos));
}

// The finance office's discount report: the fee after discount and the
// discount of each line, each percentage's count and total, the total.
TEST_P(TotaisDasListas, RelatorioDeDescontosSomaCadaPercentual)
{
    confereASemente(GetParam(), daLista(Lista::DescontosGrafico));
}

// The scholarship grant form: a page per student not transferred, in his
// series, with eleven fees after his discount as the year's amount.
TEST_P(TotaisDasListas, BolsaDeEstudosDizOValorDoAno)
{
    confereASemente(GetParam(), daLista(Lista::Bolsa));
}

INSTANTIATE_TEST_SUITE_P(Sementes, TotaisDasListas, ::testing::ValuesIn(sementes(sementesDaIntegracao())));

}  // namespace
