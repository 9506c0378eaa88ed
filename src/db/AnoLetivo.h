#pragma once
#include <QDate>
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

// The condition that a date column falls in a calendar month before the
// month of another ("10/12/2027" is before "05/01/2028"); years count.
QString mesAntesDe(const QString& coluna, const QString& outraColuna);

}  // namespace db
