#pragma once
#include <QString>

namespace db {

// The condition that joins a student row to its one family row. A family
// (XOVDRES) is found by its code alone: the student window files every new
// family under unit "01", whatever unit the children study in. Where a code
// has rows in several units (databases carried over from older versions
// hold such), the row of the child's own unit is read, else the one of the
// lowest unit, so that a student never pairs with two family rows.
// `aluno` and `familia` are the names the student and family tables go by
// in the query's FROM list (the table name or its alias).
//
// The rule: DESIGN-NOTES.md, "Which unit a row belongs to".
inline QString familiaDoAluno(const QString& aluno = QStringLiteral("XOVDALU"),
                              const QString& familia = QStringLiteral("XOVDRES"))
{
    // The row read is the first in the order (his own unit first, then the
    // unit, no unit before any, then the row's key): no other row of the
    // code comes before it. Said as NOT EXISTS, each student costs one look
    // into the code's rows, with no sort of them as a FIRST 1 ... ORDER BY
    // would take.
    const QString propria = QStringLiteral("IIF(%1.RESNUMUNI = ") + aluno + QStringLiteral(".ALUNUMUNI, 0, 1)");
    const QString unidade = QStringLiteral("COALESCE(%1.RESNUMUNI, '')");
    const QString rf = QStringLiteral("RF"), f = familia;
    return familia + QStringLiteral(".RESNUMCOD = ") + aluno
           + QStringLiteral(".ALUNUMCOD AND NOT EXISTS (SELECT 1 FROM XOVDRES RF WHERE RF.RESNUMCOD = ") + aluno
           + QStringLiteral(".ALUNUMCOD AND RF.RDB$DB_KEY <> ") + f + QStringLiteral(".RDB$DB_KEY AND (")
           + propria.arg(rf) + QStringLiteral(" < ") + propria.arg(f) + QStringLiteral(" OR (") + propria.arg(rf)
           + QStringLiteral(" = ") + propria.arg(f) + QStringLiteral(" AND (") + unidade.arg(rf) + QStringLiteral(" < ")
           + unidade.arg(f) + QStringLiteral(" OR (") + unidade.arg(rf) + QStringLiteral(" = ") + unidade.arg(f)
           + QStringLiteral(" AND RF.RDB$DB_KEY < ") + f + QStringLiteral(".RDB$DB_KEY)))))");
}

// The condition that a student has a family row, for the reads that need
// the family to exist and print nothing of it: the student passes exactly
// when the join above pairs him with a row, and the read leaves XOVDRES out
// of its FROM list (each student stays one row, whatever rows his code has).
inline QString temFamilia(const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("EXISTS (SELECT 1 FROM XOVDRES RF WHERE RF.RESNUMCOD = ") + aluno
           + QStringLiteral(".ALUNUMCOD)");
}

}  // namespace db
