#pragma once
#include <QDate>
#include <QString>

// A child who changes units (DESIGN-NOTES.md, "A child who changes units"):
// what a run, a list or a title reads of a transfer. Each unit keeps its own
// enrolment of the school year (XOVDHIS); the one he left says "T" with the
// date he left (HISTRAN), the one that received him is an enrolment like any
// other. The student's own type (ALUTIPMAT) is only a copy of his latest
// year's and decides nothing.
namespace db {

// The type of the enrolment of the year the query reads: the record's own
// HISTIPMAT; a record that has none (older data) takes the student's. The
// arguments are the names the two tables go by in the query.
inline QString tipoDaMatricula(const QString& matricula = QStringLiteral("XOVDHIS"),
                               const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("COALESCE(") + matricula + QStringLiteral(".HISTIPMAT, ") + aluno + QStringLiteral(".ALUTIPMAT)");
}

// The condition of a run that leaves out the transferred: the enrolment of
// the year it bills is not a transfer.
inline QString matriculaNaoTransferida(const QString& matricula = QStringLiteral("XOVDHIS"),
                                       const QString& aluno = QStringLiteral("XOVDALU"))
{
    return tipoDaMatricula(matricula, aluno) + QStringLiteral(" <> 'T'");
}

// The type of a school year's record read through a LEFT JOIN (a title's
// with db::juncoesDoTitulo): the record's type (the student's when the
// record has none); blank when there is no record (deleted, "Excluir
// Histórico"), which no longer says he left.
inline QString tipoDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                         const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("COALESCE(CASE WHEN ") + matricula + QStringLiteral(".HISNUMMAT IS NOT NULL THEN ")
           + tipoDaMatricula(matricula, aluno) + QStringLiteral(" END, '')");
}

// The condition of a list that leaves out the transferred, for its
// students: the enrolment of the year is not a transfer, or he left on a
// date and so studied the months before it in the unit. A "T" with no date
// studied no month there.
inline QString matriculaComMesesNaUnidade(const QString& matricula = QStringLiteral("XOVDHIS"),
                                          const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("(") + tipoDoAno(matricula, aluno) + QStringLiteral(" <> 'T' OR ") + matricula
           + QStringLiteral(".HISTRAN > DATE '1950-01-01')");
}

// The condition of a list of payments that leaves out the transferred: a
// payment stays unless the enrolment of its year is a transfer and it was
// received on or after the date he left (always, with no date): the
// payments received before he left stay in the unit that received them.
inline QString pagamentoAntesDaTransferencia(const QString& titulo = QStringLiteral("XOVDCAR"),
                                             const QString& matricula = QStringLiteral("XOVDHIS"),
                                             const QString& aluno = QStringLiteral("XOVDALU"))
{
    return QStringLiteral("(") + tipoDoAno(matricula, aluno) + QStringLiteral(" <> 'T' OR (") + matricula
           + QStringLiteral(".HISTRAN > DATE '1950-01-01' AND ") + titulo + QStringLiteral(".CARDATPAG < ") + matricula
           + QStringLiteral(".HISTRAN))");
}

// Whether a unit's enrolment bills the month of a date (a title's due date,
// a parcel's month): an enrolment with a transfer date bills the months
// before the month he left, and from that month on the unit that received
// him bills; a transferred one ("T") with no date bills no month; any other
// one bills every month. Dates up to 01/01/1950 are no date, as the program
// has always read them.
inline bool matriculaCobraOMes(const QString& tipo, const QDate& transferencia, const QDate& diaDoMes)
{
    if (transferencia.isValid() && transferencia > QDate(1950, 1, 1))
        return QDate(diaDoMes.year(), diaDoMes.month(), 1) < QDate(transferencia.year(), transferencia.month(), 1);
    return tipo.trimmed() != QLatin1String("T");
}

// Whether a unit's enrolment bills a month of its school year: it was made
// by the end of the month (an enrolment with no date, or one up to 1950,
// counts from the start) and bills it by matriculaCobraOMes. The monthly
// billing and every generator decide by it (billing::MesesDaMatricula).
inline bool matriculaFaturaOMes(const QDate& matricula, const QString& tipo, const QDate& transferencia, const QDate& diaDoMes)
{
    const QDate fimDoMes = QDate(diaDoMes.year(), diaDoMes.month(), 1).addMonths(1).addDays(-1);
    return (!matricula.isValid() || matricula <= fimDoMes) && matriculaCobraOMes(tipo, transferencia, diaDoMes);
}

}  // namespace db
