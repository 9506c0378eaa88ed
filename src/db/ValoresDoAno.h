#pragma once
#include <QString>

// What a school year's record was billed with. The student's row holds his
// discount (ALUPERDES, ALUVALDES) and due day (ALUDATVEN) now, which are
// his latest year's; an earlier year keeps its own on its record
// (HISPERDES, HISVALDES, HISDATVEN, marked by HISVALANO 'S'), copied there
// from his row by guardaOsValoresDosAnos when a save for a later year of
// his is about to change the row. Every row of a given school year, a list
// or a run writing a title of it, reads them through these expressions.
// The rule: DESIGN-NOTES.md, "A school year keeps its own values".
namespace db {

// One of the year's values as an expression for a SELECT list (or a
// condition): the record's own when it keeps them, else the student's row.
// The arguments are the names the record (XOVDHIS) and the student
// (XOVDALU) go by in the query.
inline QString valorDoAno(const char* doRegistro, const char* doAluno, const QString& matricula, const QString& aluno)
{
    return QStringLiteral("CASE WHEN ") + matricula + QStringLiteral(".HISVALANO = 'S' THEN ") + matricula
           + QLatin1Char('.') + QLatin1String(doRegistro) + QStringLiteral(" ELSE ") + aluno + QLatin1Char('.')
           + QLatin1String(doAluno) + QStringLiteral(" END");
}

// The discount percentage of the year.
inline QString descontoDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                             const QString& aluno = QStringLiteral("XOVDALU"))
{
    return valorDoAno("HISPERDES", "ALUPERDES", matricula, aluno);
}

// The discount of the year as an amount (the Tovane window's "Valor desc.").
inline QString descontoEmValorDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                                    const QString& aluno = QStringLiteral("XOVDALU"))
{
    return valorDoAno("HISVALDES", "ALUVALDES", matricula, aluno);
}

// The student's own due day of the year (0 or NULL: none).
inline QString diaDeVencimentoDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                                    const QString& aluno = QStringLiteral("XOVDALU"))
{
    return valorDoAno("HISDATVEN", "ALUDATVEN", matricula, aluno);
}

// Before a save for the school year `ano` changes the student's values:
// each record of his in the unit of an earlier year that keeps no values
// of its own yet takes those his row holds now, the values it was billed
// with. An empty rgm does it for every student of the unit, an empty
// unidade for every unit ("112 - Zerar Descontos"). Runs in the caller's
// unit of work, so the copy and the change are stored together or not at
// all. False with the database's text in erro.
bool guardaOsValoresDosAnos(const QString& unidade, const QString& rgm, const QString& ano, QString* erro);

}  // namespace db
