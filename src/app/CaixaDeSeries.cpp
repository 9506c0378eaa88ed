/*
 * Reads series codes through db::seriesDaEscola for a window, either as a list or straight into a
 * drop-down. Both entry points go through lidas, which shows the error itself, so callers need not
 * report it again.
 */
#include "app/CaixaDeSeries.h"

#include "platform/ui/Mensagens.h"

#include <optional>

#include <QComboBox>

namespace {

std::optional<QStringList> lidas(const QString& unidade, db::OrdemDasSeries ordem)
{
    const db::Resultado series = db::seriesDaEscola(unidade, ordem);
    if (!series) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler as séries.\n") + series.mensagem());
        return std::nullopt;
    }
    return db::primeiraColuna(series);
}

}  // namespace

QStringList seriesParaJanela(const QString& unidade, db::OrdemDasSeries ordem)
{
    return lidas(unidade, ordem).value_or(QStringList());
}

bool preencheComSeries(QComboBox* caixa, const QString& unidade, db::OrdemDasSeries ordem, bool comItemVazio)
{
    // This item goes in before the query, so it stays even when the query fails. Items are
    // appended to whatever the box already holds.
    if (comItemVazio)
        caixa->addItem(QString());
    const auto series = lidas(unidade, ordem);
    if (series)
        caixa->addItems(*series);
    return series.has_value();
}
