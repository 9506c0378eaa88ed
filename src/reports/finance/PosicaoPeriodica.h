#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace relatorio {
class Relatorio;
}

// One student's titles over a range of school years. Listing them also
// clears, for good, the placeholder payment dates (empty or on or before
// 01/01/1950) of the titles listed.
namespace financeiro {

struct TituloPeriodico {
    QString tipo, parcela;
    QDate vencimento;
    QDate pagamento;  // invalid when cleared
    QVariant valorCarne, liquido, multa, receber, pago;
};

struct ResultadoPeriodico {
    QList<TituloPeriodico> titulos;
    QString erro;  // the titles could not be read or the dates not cleared
};

// Titles of the unit and RGM whose school year lies from anoInicial to
// anoFinal, in parcel order; the clearing of the dates is one unit of work.
ResultadoPeriodico posicaoPeriodica(const QString& unidade, int anoInicial, int anoFinal, const QString& rgm);

// The report of the titles listed: a page header on every page, no totals.
std::unique_ptr<relatorio::Relatorio> relatorioPeriodico(const QString& rgm, const QString& nome,
                                                         const QList<TituloPeriodico>& titulos,
                                                         const QDate& hoje = QDate::currentDate());

}  // namespace financeiro
