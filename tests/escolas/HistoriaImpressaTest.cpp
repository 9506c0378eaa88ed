#include "Impressos.h"
#include "Semeadas.h"

#include <gtest/gtest.h>

// What the pages printed over a school's history say of their titles
// (HistoriaImpressa.h): the booklets, second copies of slips and receipts
// of children who moved between units, left, had discounts or paid at the
// counter, printed after the moves, after the year turn and late in the
// second year. Each page is compared with the titles table as it stood when
// it was printed.
namespace {

using namespace escolas;

QString doImpresso(const ImpressoDaHistoria& x)
{
    return QStringLiteral("%1: %2 do RGM %3 na unidade %4 de %5").arg(x.momento, x.qual, x.rgm, x.unidade, x.ano);
}

// Every due date and amount a page prints for a title is that title's: a
// booklet leaf's and a slip's the title's due date and amount (a slip that
// prints the class's fee, less the discount its instructions grant to the
// due date), a receipt row's the due date and the amount paid of a title
// paid.
QStringList cadaFolhaDizOSeuTitulo(const Historia& h, const QString&)
{
    QStringList achados;
    for (const ImpressoDaHistoria& x : h.impressos) {
        if (!x.recusa.isEmpty()) {
            achados << doImpresso(x) + QStringLiteral(": não imprimiu (%1)").arg(x.recusa);
            continue;
        }
        for (const FolhaDaHistoria& f : x.folhas) {
            if (!x.titulos.contains(f.titulo)) {
                achados << doImpresso(x) + QStringLiteral(": imprime %1 (vencimento \"%2\", valor \"%3\"), que não é título dele")
                                               .arg(f.titulo, f.vencimento, f.valor);
                continue;
            }
            const TituloNaTabela t = x.titulos.value(f.titulo);
            const bool recibo = x.qual == QLatin1String("recibo");
            const bool pago = t.pagamento.isValid() && t.pagamento >= QDate(1950, 1, 1);
            const QList<qint64> valor = valoresNoTexto(f.valor);
            const qint64 impresso = valor.size() == 1 ? valor.first() - valoresNoTexto(f.desconto).value(0, 0) : -1;
            const qint64 esperado = recibo ? t.pago : t.valor;
            if (recibo && !pago)
                achados << doImpresso(x) + QStringLiteral(": recibo do título %1, em aberto").arg(f.titulo);
            else if (f.vencimento.trimmed() != t.vencimento.toString(QStringLiteral("dd/MM/yyyy")) || impresso != esperado)
                achados << doImpresso(x)
                               + QStringLiteral(": o título %1 (vencimento %2, %3) impresso com vencimento \"%4\" e valor \"%5\"%6")
                                     .arg(f.titulo, t.vencimento.toString(QStringLiteral("dd/MM/yyyy")), emReais(esperado),
                                          f.vencimento, f.valor,
                                          f.desconto.isEmpty() ? QString() : QStringLiteral(", desconto \"%1\"").arg(f.desconto));
        }
    }
    return achados;
}

// No page prints a negative amount.
QStringList nenhumValorNegativo(const Historia& h, const QString&)
{
    QStringList achados;
    for (const ImpressoDaHistoria& x : h.impressos)
        for (qsizetype p = 0; p < x.paginas.size(); ++p)
            for (const QString& texto : x.paginas.at(p))
                for (const qint64 v : valoresNoTexto(texto))
                    if (v < 0)
                        achados << doImpresso(x) + QStringLiteral(", página %1: \"%2\"").arg(p + 1).arg(texto);
    return achados;
}

class HistoriasImpressas : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasImpressas, CadaFolhaImprimeOVencimentoEOValorDoSeuTitulo)
{
    confereAHistoria(GetParam(), cadaFolhaDizOSeuTitulo);
}

TEST_P(HistoriasImpressas, NenhumaPaginaImprimeValorNegativo)
{
    confereAHistoria(GetParam(), nenhumValorNegativo);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasImpressas, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
