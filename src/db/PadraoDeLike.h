#pragma once
#include <QString>

namespace db {

// The value bound to DB_PADRAO_DE_LIKE (Consulta.h; the statement saying
// ESCAPE '\') for a text the user typed to find in a column of `largura`
// characters: "%", "_" and "\" stand for themselves, "%" follows, and leads
// too when the text may be anywhere in the column. A text longer than the
// column finds nothing: it is cut to one character more, so a page of text
// pasted into a search box searches and finds no row instead of failing.
// The value always fits the pattern's 400 characters.
QString padraoDeLike(const QString& texto, int largura, bool emQualquerLugar = false);

}  // namespace db
