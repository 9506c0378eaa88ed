#pragma once
#include "db/Consulta.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

// The payment position printed on dot-matrix text pages: one student's
// titles of a school year ordered by type and parcel, with a total line.
namespace financeiro {

// The titles of the RGM (a whole number, written with five digits) of the
// unit and year; a failed result when the query failed.
db::Resultado titulosDaPosicaoMatricial(const QString& unidade, const QString& ano, int rgm);

// Prints the rows on 66 x 80 pages; visualizar shows the preview first.
void imprimePosicaoMatricial(const QList<QSqlRecord>& linhas, const QString& ano, const QString& escola,
                             bool visualizar, const QDateTime& agora = QDateTime::currentDateTime());

}  // namespace financeiro
