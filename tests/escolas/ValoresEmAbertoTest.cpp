#include "Cobranca.h"
#include "Semeadas.h"

#include "db/Consulta.h"
#include "db/Dinheiro.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// What an open title is open for, once every generator ran in every unit:
// what it bills (CARVALPAG = CARVALCAR, to the cent), the instalments of
// the refinanced debt excepted, which are open for the amount to pay the
// refinancing form was given. The reports of what is owed read CARVALPAG,
// so a writer that leaves another amount there (an undiscounted fee, a fee
// of a tenth of a cent) shows up here even where their own sums agree.
namespace {

using namespace escolas;

QString emReaisDe(const db::Dinheiro& v) { return QString::number(v.reais(), 'f', 4); }

QStringList confereValoresEmAberto(const Escola& e, const QString& pasta)
{
    QStringList achados = rodaOsGeradores(e, pasta);
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARVALCAR, CARVALPAG, "
                       "CARTIPBAI FROM XOVDCAR WHERE CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01' "
                       "ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR"));
    if (!r.ok)
        return achados << r.mensagem();
    int refinanciados = 0;
    for (const QSqlRecord& l : r.linhas) {
        const auto texto = [&](int i) { return l.value(i).toString().trimmed(); };
        const QString titulo = QStringLiteral("título %1/%2 RGM %3 %4/%5%6")
                                   .arg(texto(0), texto(1), texto(2), texto(3), texto(4),
                                        texto(3) == QLatin1String("E") ? QStringLiteral(" evento ") + texto(5) : QString());
        const db::Dinheiro valor = db::Dinheiro::deValor(l.value(6));
        const db::Dinheiro aPagar = db::Dinheiro::deValor(l.value(7));
        if (l.value(6).isNull() || valor.comoImpresso() != valor) {
            achados << titulo + QStringLiteral(" em aberto com CARVALCAR %1, que não é um centavo").arg(emReaisDe(valor));
            continue;
        }
        const bool doRefinanciamento = texto(1) == e.ano && texto(2) == e.refinanciado && texto(3) == QLatin1String("D");
        if (doRefinanciamento) {
            ++refinanciados;
            const auto digitado = e.aPagarDoRefinanciamento.constFind(texto(4));
            if (digitado == e.aPagarDoRefinanciamento.cend())
                achados << titulo + QStringLiteral(": parcela que o refinanciamento não gravou");
            else if (l.value(7).isNull() || aPagar != db::Dinheiro::deCentavos(*digitado))
                achados << titulo + QStringLiteral(" em aberto com CARVALPAG %1, e o refinanciamento combinou %2")
                                        .arg(emReaisDe(aPagar), emReaisDe(db::Dinheiro::deCentavos(*digitado)));
            continue;
        }
        if (l.value(7).isNull() || aPagar != valor)
            achados << titulo + QStringLiteral(" em aberto com CARVALPAG %1 e CARVALCAR %2 (baixa \"%3\")")
                                    .arg(l.value(7).isNull() ? QStringLiteral("(vazio)") : emReaisDe(aPagar), emReaisDe(valor),
                                         texto(8));
    }
    if (!e.refinanciado.isEmpty() && refinanciados != e.aPagarDoRefinanciamento.size())
        achados << QStringLiteral("%1 parcela(s) do refinanciamento de %2 em aberto, %3 gravada(s)")
                       .arg(refinanciados)
                       .arg(e.refinanciado)
                       .arg(e.aPagarDoRefinanciamento.size());
    return achados;
}

class ValoresEmAberto : public ::testing::TestWithParam<quint64> {};

TEST_P(ValoresEmAberto, CadaTituloEmAbertoEstaAbertoPeloQueCobraOuPeloRefinanciamentoCombinado)
{
    confereASemente(GetParam(), confereValoresEmAberto);
}

INSTANTIATE_TEST_SUITE_P(Sementes, ValoresEmAberto, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
