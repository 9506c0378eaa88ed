#pragma once
#include "db/Familias.h"

#include <QString>

// The joins between a unit's rows (DESIGN-NOTES.md, "Which unit a row
// belongs to"). Each returns the condition that pairs a row with its rows of
// the same unit; the arguments are the names the tables go by in the
// query's FROM list (the table name or its alias). The family join is
// db::familiaDoAluno (db/Familias.h): families are the school's, not a
// unit's.
namespace db {

// A student and his school-year records (enrolments): the unit and the RGM.
inline QString matriculaDoAluno(const QString& aluno = QStringLiteral("XOVDALU"),
                                const QString& matricula = QStringLiteral("XOVDHIS"))
{
    return matricula + QStringLiteral(".HISNUMUNI = ") + aluno + QStringLiteral(".ALUNUMUNI AND ") + matricula
           + QStringLiteral(".HISNUMMAT = ") + aluno + QStringLiteral(".ALUNUMMAT");
}

// An enrolment and its class: the class of the enrolment's own unit.
inline QString classeDaMatricula(const QString& matricula = QStringLiteral("XOVDHIS"),
                                 const QString& classe = QStringLiteral("XOVDCLA"))
{
    return classe + QStringLiteral(".CLANUMUNI = ") + matricula + QStringLiteral(".HISNUMUNI AND ") + classe
           + QStringLiteral(".CLACODSER = ") + matricula + QStringLiteral(".HISNUMSER");
}

// An enrolment and its titles: a title belongs to the unit and school year
// of its student's enrolment. `daMatricula` follows the enrolment's unit and
// year in the condition (see titulosDasMatriculasEscolhidas).
inline QString titulosDaMatricula(const QString& matricula = QStringLiteral("XOVDHIS"),
                                  const QString& titulo = QStringLiteral("XOVDCAR"), const QString& daMatricula = {})
{
    return titulo + QStringLiteral(".CARNUMUNI = ") + matricula + QStringLiteral(".HISNUMUNI") + daMatricula
           + QStringLiteral(" AND ") + titulo + QStringLiteral(".CARANOLET = ") + matricula
           + QStringLiteral(".HISANOLET") + daMatricula + QStringLiteral(" AND ") + titulo
           + QStringLiteral(".CARNUMMAT = ") + matricula + QStringLiteral(".HISNUMMAT");
}

// The same, for a query that picks a few enrolments (a series, a class, a
// student) and reads their titles: the enrolments' unit and year reach the
// titles only through the join, so the server reads the chosen enrolments
// first and then their titles by the index, rather than walking every title
// of the year and dropping those of other classes. The query's conditions on
// unit and year go on the enrolment.
inline QString titulosDasMatriculasEscolhidas(const QString& matricula = QStringLiteral("XOVDHIS"),
                                              const QString& titulo = QStringLiteral("XOVDCAR"))
{
    // An expression on the enrolment's side is not a column the server can
    // carry a condition over to.
    return titulosDaMatricula(matricula, titulo, QStringLiteral(" || ''"));
}

// A title with its year record, its student and its class, as every list
// of titles, payments or debts reads them: the record of the title's own
// unit, school year and RGM, the student of that unit and RGM, the class of
// that record's series in that unit. Each is a LEFT JOIN: a title and a
// payment stay in the unit and year that hold them, whatever his enrolment
// says now, so a title whose record was deleted ("Excluir Histórico") or
// whose student row is gone is still read, with a blank series and class.
// The year's type of such a row is the record's HISTIPMAT
// (db::tipoDaMatricula), never the student's latest ALUTIPMAT alone.
// `titulo` is the name XOVDCAR goes by in the query; the joined tables keep
// their own names. `anoDoRegistro` is the school year of the record read:
// the title's own, or "?" for a letter that names the class of a chosen
// year beside his titles of any year (the query's parameter at that place).
// The rule: DESIGN-NOTES.md, "A child who changes units".
// The first of them alone: the record (XOVDHIS) of the title's unit, RGM
// and year, for a read that reaches the title from its student.
inline QString matriculaDoTitulo(const QString& titulo = QStringLiteral("XOVDCAR"), const QString& anoDoRegistro = {})
{
    return QStringLiteral(" LEFT JOIN XOVDHIS ON XOVDHIS.HISNUMUNI = ") + titulo + QStringLiteral(".CARNUMUNI AND XOVDHIS.HISANOLET = ")
           + (anoDoRegistro.isEmpty() ? titulo + QStringLiteral(".CARANOLET") : anoDoRegistro)
           + QStringLiteral(" AND XOVDHIS.HISNUMMAT = ") + titulo + QStringLiteral(".CARNUMMAT ");
}

// The second: the student (XOVDALU) of the title's unit and RGM.
inline QString alunoDoTitulo(const QString& titulo = QStringLiteral("XOVDCAR"))
{
    return QStringLiteral("LEFT JOIN XOVDALU ON XOVDALU.ALUNUMUNI = ") + titulo
           + QStringLiteral(".CARNUMUNI AND XOVDALU.ALUNUMMAT = ") + titulo + QStringLiteral(".CARNUMMAT ");
}

inline QString juncoesDoTitulo(const QString& titulo = QStringLiteral("XOVDCAR"), const QString& anoDoRegistro = {})
{
    return matriculaDoTitulo(titulo, anoDoRegistro) + alunoDoTitulo(titulo)
           + QStringLiteral("LEFT JOIN XOVDCLA ON XOVDCLA.CLANUMUNI = ") + titulo
           + QStringLiteral(".CARNUMUNI AND XOVDCLA.CLACODSER = XOVDHIS.HISNUMSER ");
}

// A cash-desk sale (XOVDPAG) with its year record and its student, as the
// lists of sales read them: LEFT JOINs on the sale's own unit, school year
// and RGM, like a title's, so a sale stays listed when the record is gone.
inline QString juncoesDaVenda()
{
    return QStringLiteral(" LEFT JOIN XOVDHIS ON XOVDHIS.HISNUMUNI = XOVDPAG.PAGNUMUNI AND XOVDHIS.HISANOLET = "
                          "XOVDPAG.PAGANOLET AND XOVDHIS.HISNUMMAT = XOVDPAG.PAGNUMMAT LEFT JOIN XOVDALU ON "
                          "XOVDALU.ALUNUMUNI = XOVDPAG.PAGNUMUNI AND XOVDALU.ALUNUMMAT = XOVDPAG.PAGNUMMAT ");
}

// "FROM XOVDCAR" and the joins above, to be followed by "WHERE".
inline QString titulosComAMatricula()
{
    return QStringLiteral("FROM XOVDCAR") + juncoesDoTitulo();
}

// The same without the class, for the reads that take nothing of it: the
// class is one row of its unit and series (its key), so the rows read are
// the same, and each saves a look into XOVDCLA.
inline QString titulosComOAluno()
{
    return QStringLiteral("FROM XOVDCAR") + matriculaDoTitulo() + alunoDoTitulo();
}

// The family of the student read (XOVDALU), to follow the joins above: a
// LEFT JOIN too, so a row whose student or family is gone is still read,
// with no names (db::familiaDoAluno picks the one family row). `familia` is
// the name XOVDRES goes by in the query (an alias), when not its own.
inline QString juncaoDaFamilia(const QString& familia = QStringLiteral("XOVDRES"))
{
    return QStringLiteral(" LEFT JOIN XOVDRES ")
           + (familia == QLatin1String("XOVDRES") ? QString() : familia + QLatin1Char(' ')) + QStringLiteral("ON ")
           + familiaDoAluno(QStringLiteral("XOVDALU"), familia) + QStringLiteral(" ");
}

// The third payer of a family (XOVDTER), kept by the family code like the
// family itself: the row of the child's own unit when the code has one, else
// the one of the lowest unit (older databases filed it under "01"). The
// query takes the family code, then the child's unit.
inline QString terceiroDaFamilia(const QString& colunas)
{
    return QStringLiteral("SELECT FIRST 1 ") + colunas
           + QStringLiteral(" FROM XOVDTER WHERE TERNUMCOD = ? ORDER BY CASE WHEN TERNUMUNI = ? THEN 0 ELSE 1 END, TERNUMUNI");
}

}  // namespace db
