#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

// What a letter or a receipt says of a child's record of its school year in
// the unit (DESIGN-NOTES.md, "A child who changes units"): only what the
// record holds. A record that says he left ("T") is not an enrolment: the
// letter says he was transferred from the class, on the day the record
// holds; where there is no record (he never had one there, or it was
// deleted with "Excluir Histórico") it names no class at all. Every letter
// and receipt that names the child's class says it through these.
namespace db {

struct MatriculaNoImpresso {
    bool registro = true;      // he has a record of the year in the unit
    bool transferido = false;  // the record says he left ("T")
    QDate saida;               // the day he left, when the record holds one
};

// The record of a row read with it: HISNUMMAT (null: no record; a LEFT JOIN
// or a subquery of the record), TIPODOANO (db::tipoDoAno or
// db::tipoDaMatricula) and HISTRAN.
MatriculaNoImpresso matriculaNoImpresso(const QVariantMap& linha);

// A printout's own words for an enrolment, up to the class they name (",
// devidamente matriculado(a) na ", ", regularmente  matriculado", "na(o)"),
// as the record has them: the same words for an enrolment; for a record
// that says he left, "transferido(a) em dd/mm/aaaa" (without the day when
// the record holds none) in place of the enrolment's words, and "da" for
// the "na" before the class; empty without a record.
QString palavrasDaMatricula(const MatriculaNoImpresso& matricula, const QString& palavras);

// The words and then the class they name (series, class letter, level, as
// the printout has them); empty without a record, so the printout claims
// no class.
QString fraseDaMatricula(const MatriculaNoImpresso& matricula, const QString& palavras, const QString& classe);

}  // namespace db
