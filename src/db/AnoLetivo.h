#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// Which calendar dates a list of a school year covers.
//
// A school year's rows (its titles by CARANOLET, its cash-desk sales by
// PAGANOLET) carry dates of more than one calendar year: an enrolment billed
// before the year begins, a year billed from August to July, a parcel due
// in January or on 29/02 of the next year, a payment made after 31/12. A
// list of the school year reads the rows of that year, the year of the
// window, and lets its date boxes narrow them; it never asks a date to lie
// in the calendar year of the same number, nor takes the school year from
// a date typed in it.
//
// The rule: DESIGN-NOTES.md, "A school year on the calendar".
namespace db {

class DatasDoAnoLetivo {
public:
    // Every date of the school year: no condition.
    DatasDoAnoLetivo() = default;

    // A month box ("01" to "12") with an empty day box: the dates of that
    // month; with a day: the dates of that day and month. Either in any
    // calendar year, so 29/02 is a day (a leap year has it) while 30/02
    // and 31/04 are not. nullopt when the texts name no such month or day.
    static std::optional<DatasDoAnoLetivo> doMes(const QString& mes, const QString& dia = {});

    // Two typed dates, each with its own year: a period may cross 31/12
    // (August to July); the school year is still the window's.
    static DatasDoAnoLetivo doPeriodo(const QDate& inicio, const QDate& fim);

    // The condition on a date column, " AND ..." with its values appended,
    // or nothing for the whole year.
    QString condicao(const QString& coluna, QVariantList& valores) const;

    bool umDia() const { return dia_ > 0; }

private:
    int mes_ = 0, dia_ = 0;
    QDate inicio_, fim_;
};

// The calendar of the children's school year in a unit: which calendar
// year each month of the school year falls in for a child, and the day his
// plan dates each parcel on.
//
// A child's month of the school year is the month of his own calendar: his
// plan rows (XOVDPLAN) date his parcels (a year billed from August to July,
// a 13th parcel in the next January), and a month one of his rows falls due
// in is that month of that calendar year. A month none of his rows dates,
// and every month of a child with no plan rows, is the month of the
// calendar year of the school year's number. Every run, slip and page that
// dates a month of a school year for a child asks this calendar; none
// builds the date from the school year's number itself.
class CalendarioDoAno {
public:
    // The calendar of a school year with no plan rows: every month in the
    // calendar year of its number.
    explicit CalendarioDoAno(const QString& ano);
    // Reads the plan rows of the unit's school year, every child's, or one
    // RGM's when given. nullopt with the database's text in erro.
    static std::optional<CalendarioDoAno> le(const QString& unidade, const QString& ano, const QString& rgm = {},
                                             QString* erro = nullptr);
    // A plan row of the child's: the parcel and the day it falls due.
    void acrescenta(const QString& rgm, const QString& parcela, const QDate& vencimento);

    // The calendar year the month (1 to 12) of the school year falls in for
    // the child: that of his plan rows due in the month (the school year's
    // number when one of them is in it), else the school year's number.
    int anoDoMes(const QString& rgm, int mes) const;
    // The same for an event's title: the calendar year of the event's own
    // dates in that month (an event of 01/02/2028 to 29/02/2028 in school
    // year 2027), else his calendar's.
    int anoDoMes(const QString& rgm, int mes, const QDate& inicioDoEvento, const QDate& fimDoEvento) const;
    // The first day of that month; invalid for a month outside 1 to 12.
    QDate mes(const QString& rgm, int mes) const;
    // The day his plan dates the parcel on; invalid when it dates none.
    QDate diaDoPlano(const QString& rgm, const QString& parcela) const;
    // The first day of the month the parcel falls in: his plan's day for
    // it, else the month given in his calendar.
    QDate mesDaParcela(const QString& rgm, const QString& parcela, int mes) const;
    // The first month of his school year: the twelve months of his year end
    // with his latest plan row (a year billed from August to July ends in
    // July of the next calendar year, or of its own number's when the year
    // is numbered by the calendar year it ends in), or with December of the
    // school year's number when that is later and his plan rows reach over
    // fewer than twelve months (a parcel billed in advance in the December
    // before does not move his year).
    QDate primeiroMes(const QString& rgm) const;
    // The month of his school year a date (a title's due date, a parcel's
    // day) counts as for his enrolment: its own month, with its own year; a
    // date before his year's first month (a parcel billed in advance, in
    // the December before a year of January to December or the July before
    // one of August to July) counts as that first month.
    QDate mesDoAnoLetivo(const QString& rgm, const QDate& data) const;

private:
    int ano_ = 0;
    struct Linha {
        QString parcela;
        QDate vencimento;
    };
    QHash<QString, QList<Linha>> linhas_;  // by RGM, blanks aside, in parcel order
};

// The condition that a date column falls in a calendar month before the
// month of another ("10/12/2027" is before "05/01/2028"); years count.
QString mesAntesDe(const QString& coluna, const QString& outraColuna);

}  // namespace db
