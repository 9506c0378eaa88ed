#pragma once
#include "db/AnoLetivo.h"
#include "db/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The generic dot-matrix booklet: one slip per enrolment of a series (or of
// one RGM) of the year, on pre-printed forms of 32 lines by 80 columns.
namespace carnes {

// Rounds to the half real: a fraction below 0,26 drops, from 0,26 up to
// 0,75 (not included) becomes 0,50, from 0,75 the next whole real; worked
// on the exact amount, so 100,26 is 100,50. A negative amount keeps its
// whole part.
db::Dinheiro ArredondaMeioReal(db::Dinheiro valor);

// The amount due up to the due date: the class fee after the series
// discount, the cent a title of them bills (db::Dinheiro::comDesconto),
// rounded to the half real.
db::Dinheiro ValorAteVencimento(db::Dinheiro CLAVALIND, db::Dinheiro CLADESESER);

// The typed day and month must make a due date (a day the month lacks
// falls on its last day, as the titles do): the refusal shown when they do
// not, nothing printed; empty when they do.
QString recusaDoVencimento(const QString& dia, const QString& mes, const QString& ano);

struct SelecaoDoCarneMatricial {
    QString unidade, ano;
    QString serie;  // by series when not empty
    QString rgm;    // otherwise by RGM
};

// The enrolments in series, class and roll order; nullopt when the query failed.
std::optional<QList<QSqlRecord>> alunosDoCarneMatricial(const SelecaoDoCarneMatricial& selecao);

// Writes one page per student into an open job. dia and mes print as typed;
// the due date falls in the month of each student's calendar of the school
// year (db::CalendarioDoAno of the unit and year).
void imprimeCarneMatricial(matricial::Trabalho& trabalho, const QList<QSqlRecord>& alunos, const QString& dia,
                           const QString& mes, const db::CalendarioDoAno& calendario, const QDate& hoje);

}  // namespace carnes
