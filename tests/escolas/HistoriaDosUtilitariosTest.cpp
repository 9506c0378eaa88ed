#include "Semeadas.h"

#include <gtest/gtest.h>

// The year-end utilities of the history run where they must refuse
// (HistoriaDosUtilitarios.h): after the year turn, with the next year's
// parameter rows filed (the late unit's with "Matrículas Efetuadas" left
// empty), 112 of the year just closed, 114 of the next year already run
// and 112 of a year without parameter rows. Each one refuses and leaves
// every row of every table as it was, but the gate's mark of the refused
// year's own parameter rows: no row of another school year changes.
namespace {

using namespace escolas;

QStringList utilitariosRecusadosNaoMudamNada(const Historia& h, const QString&)
{
    QStringList achados;
    if (h.utilitariosRecusados.isEmpty())
        achados << QStringLiteral("a história não rodou os utilitários de fim de ano onde devem recusar");
    for (const UtilitarioRecusado& x : h.utilitariosRecusados) {
        const QString onde = QStringLiteral("%1 de %2 na unidade %3 (%4)").arg(x.utilitario, x.ano, x.unidade, x.porque);
        if (!x.recusado)
            achados << onde + QStringLiteral(": não recusou") + (x.erro.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(x.erro));
        for (const QString& m : x.mudancas)
            achados << onde + QStringLiteral(": ") + m;
    }
    return achados;
}

class HistoriasDosUtilitarios : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasDosUtilitarios, UtilitarioRecusadoNaoMudaOutroAno)
{
    confereAHistoria(GetParam(), utilitariosRecusadosNaoMudamNada);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasDosUtilitarios, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
