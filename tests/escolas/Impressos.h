#pragma once
#include "platform/report/Documento.h"
#include "platform/textprint/Trabalho.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What a printed page says, read back as a reader reads it: each line of a
// dot-matrix job as its texts in column order, each line of a graphic
// report as the texts of its named fields, and the amounts a text holds.
namespace escolas {

// Cents as a page prints them, without the thousands' points ("-1234,05").
QString emReais(qint64 centavos);

// The amounts of a text ("1.234,56", "-0,05") in cents, in order.
QList<qint64> valoresNoTexto(const QString& texto);

// The amounts that follow the label on the last printed line holding it,
// in cents; none when no line holds it.
std::optional<QList<qint64>> valoresDepoisDe(const QStringList& linhas, const QString& rotulo);

// Each printed line of a dot-matrix job as its texts in column order, a
// blank between them: a condensed amount reads whole, where the page grid
// (a column a letter) lets the next field cover its tail. A text printed
// again at its own column (a bold second pass) is read once.
QStringList linhasDe(const matricial::Trabalho& t);

// Each line of a laid-out graphic report as its texts left to right, a
// blank between them, page after page.
QStringList linhasDe(const relatorio::Documento& d);

// A line of a graphic report: the texts its band printed at one height of
// a page, by the name of the element that printed each.
struct LinhaDoDocumento {
    int pagina = 1;
    relatorio::TipoBanda banda = relatorio::TipoBanda::Detalhe;
    QHash<QString, QString> campos;
};
// The lines of a laid-out report, page by page, top to bottom.
QList<LinhaDoDocumento> linhasDoDocumento(const relatorio::Documento& d);

}  // namespace escolas
