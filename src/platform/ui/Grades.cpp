/*
 * Fills a table with database rows as formatted text, taking the columns and their titles from the
 * first row alone.
 */
#include "platform/ui/Grades.h"

#include "platform/ui/Formatos.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QTableWidget>

namespace ui {

namespace {

// The variant's type picks the format: doubles get two decimals, integers and text go through
// toString().
QString texto(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate: return dataBR(valor.toDate());
    case QMetaType::QDateTime: return dataHoraBR(valor.toDateTime());
    case QMetaType::Double: return numeroBR(valor.toDouble(), 2);
    default: return valor.toString();
    }
}

}  // namespace

void preencheGrade(QTableWidget* grade, const QList<QSqlRecord>& linhas)
{
    // clear() keeps the row and column counts, so an empty result must set both to zero.
    grade->clear();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setRowCount(0);
    if (linhas.isEmpty()) {
        grade->setColumnCount(0);
        return;
    }
    const QSqlRecord& primeira = linhas.first();
    QStringList titulos;
    for (int c = 0; c < primeira.count(); ++c)
        titulos << primeira.fieldName(c);
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        // Fields match by position, so the rows must share one field order.
        for (int c = 0; c < primeira.count(); ++c)
            grade->setItem(r, c, new QTableWidgetItem(texto(linhas[r].value(c))));
    }
}

}  // namespace ui
