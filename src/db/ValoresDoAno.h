#pragma once
#include <QString>

// What a school year's record was billed with: the lists of a year read the
// discount and due day of the record's monthly fees of that year, not the
// student's row, which holds what he is billed with now and may be another
// year's. Each returns an expression for the SELECT list (or a condition);
// the arguments are the names the record (XOVDHIS) and the student
// (XOVDALU) go by in the query.
// The rule: DESIGN-NOTES.md, "A school year keeps its own values".
namespace db {

// A column of the record's monthly fee of its year (the title of its
// highest parcel, the last the year billed) as a subquery of one value:
// NULL when the year has no monthly fee yet. A family title under his RGM,
// which bills his brothers and sisters too with the family's discount, is
// not his own fee. `expressao` names the title DOANO.
inline QString daMensalidadeDoAno(const QString& expressao, const QString& matricula = QStringLiteral("XOVDHIS"))
{
    return QStringLiteral("(SELECT FIRST 1 ") + expressao
           + QStringLiteral(" FROM XOVDCAR DOANO WHERE DOANO.CARNUMUNI = ") + matricula
           + QStringLiteral(".HISNUMUNI AND DOANO.CARANOLET = ") + matricula
           + QStringLiteral(".HISANOLET AND DOANO.CARNUMMAT = ") + matricula
           + QStringLiteral(".HISNUMMAT AND DOANO.CARTIPPAG = 'P' AND NOT EXISTS (SELECT 1 FROM MORVALINE_TITULO_DA_FAMILIA "
                            "FAMILIA WHERE FAMILIA.CARNUMUNI = DOANO.CARNUMUNI AND FAMILIA.CARANOLET = DOANO.CARANOLET AND "
                            "FAMILIA.CARTIPPAG = DOANO.CARTIPPAG AND FAMILIA.CARNUMPAR = DOANO.CARNUMPAR AND "
                            "FAMILIA.CARNUMMAT = DOANO.CARNUMMAT) ORDER BY DOANO.CARNUMPAR DESC)");
}

// The discount percentage of the year: its monthly fee's (NULL when it was
// written with none or 0: no discount); a year not billed yet is billed with
// the student's discount now.
inline QString descontoDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                             const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("CASE WHEN ") + daMensalidadeDoAno(QStringLiteral("1"), matricula)
           + QStringLiteral(" IS NULL THEN ") + aluno + QStringLiteral(".ALUPERDES ELSE ")
           + daMensalidadeDoAno(QStringLiteral("NULLIF(DOANO.CARPERDES, 0)"), matricula) + QStringLiteral(" END");
}

// The discount a title of the year is written with now: the student's while
// the year is his latest in the unit (what he is billed with now, a change
// of it in the middle of the year included); for a year before a later one
// of his, the discount that year was billed with (descontoDoAno).
inline QString descontoAoCobrarOAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                                    const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM XOVDHIS DEPOIS WHERE DEPOIS.HISNUMUNI = ") + matricula
           + QStringLiteral(".HISNUMUNI AND DEPOIS.HISNUMMAT = ") + matricula
           + QStringLiteral(".HISNUMMAT AND DEPOIS.HISANOLET > ") + matricula + QStringLiteral(".HISANOLET) THEN ")
           + descontoDoAno(matricula, aluno) + QStringLiteral(" ELSE ") + aluno + QStringLiteral(".ALUPERDES END");
}

// The discount as an amount: a billed year's discount is its percentage
// (the generators write an amount as the percentage it takes off), so it
// has none; a year not billed yet, the student's.
inline QString descontoEmValorDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                                    const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("COALESCE(") + daMensalidadeDoAno(QStringLiteral("CAST(0 AS DOUBLE PRECISION)"), matricula)
           + QStringLiteral(", ") + aluno + QStringLiteral(".ALUVALDES)");
}

// The due day of the year: its monthly fee's; a year not billed yet, the
// student's own day.
inline QString diaDeVencimentoDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                                    const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("COALESCE(") + daMensalidadeDoAno(QStringLiteral("CAST(EXTRACT(DAY FROM DOANO.CARDATVEN) AS SMALLINT)"), matricula)
           + QStringLiteral(", ") + aluno + QStringLiteral(".ALUDATVEN)");
}

}  // namespace db
