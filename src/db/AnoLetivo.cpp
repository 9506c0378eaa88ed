#include "db/AnoLetivo.h"

namespace db {

std::optional<DatasDoAnoLetivo> DatasDoAnoLetivo::doMes(const QString& mes, const QString& dia)
{
    bool ok = false;
    const int m = mes.trimmed().toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return std::nullopt;
    DatasDoAnoLetivo d;
    d.mes_ = m;
    if (dia.trimmed().isEmpty())
        return d;
    const int n = dia.trimmed().toInt(&ok);
    // 2000 is a leap year: a day and month some calendar year has.
    if (!ok || !QDate(2000, m, n).isValid())
        return std::nullopt;
    d.dia_ = n;
    return d;
}

DatasDoAnoLetivo DatasDoAnoLetivo::doPeriodo(const QDate& inicio, const QDate& fim)
{
    DatasDoAnoLetivo d;
    d.inicio_ = inicio;
    d.fim_ = fim;
    return d;
}

QString DatasDoAnoLetivo::condicao(const QString& coluna, QVariantList& valores) const
{
    if (inicio_.isValid() || fim_.isValid()) {
        valores << inicio_ << fim_;
        return QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(coluna);
    }
    if (mes_ == 0)
        return {};
    valores << mes_;
    QString sql = QStringLiteral(" AND EXTRACT(MONTH FROM %1) = ?").arg(coluna);
    if (dia_ > 0) {
        valores << dia_;
        sql += QStringLiteral(" AND EXTRACT(DAY FROM %1) = ?").arg(coluna);
    }
    return sql;
}

QString mesAntesDe(const QString& coluna, const QString& outraColuna)
{
    return QStringLiteral("EXTRACT(YEAR FROM %1) * 12 + EXTRACT(MONTH FROM %1) < "
                          "EXTRACT(YEAR FROM %2) * 12 + EXTRACT(MONTH FROM %2)")
        .arg(coluna, outraColuna);
}

}  // namespace db
