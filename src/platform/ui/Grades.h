#pragma once
#include <QList>

class QSqlRecord;
class QTableWidget;

namespace ui {

// Shows rows read from the database in a read-only grid, one column per
// field, dates and amounts in the Brazilian formats.
void preencheGrade(QTableWidget* grade, const QList<QSqlRecord>& linhas);

}  // namespace ui
