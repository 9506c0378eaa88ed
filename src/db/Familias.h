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
    return familia + QStringLiteral(".RESNUMCOD = ") + aluno + QStringLiteral(".ALUNUMCOD AND ") + familia
           + QStringLiteral(".RDB$DB_KEY = (SELECT FIRST 1 RF.RDB$DB_KEY FROM XOVDRES RF WHERE RF.RESNUMCOD = ") + aluno
           + QStringLiteral(".ALUNUMCOD ORDER BY CASE WHEN RF.RESNUMUNI = ") + aluno
           + QStringLiteral(".ALUNUMUNI THEN 0 ELSE 1 END, RF.RESNUMUNI)");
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
