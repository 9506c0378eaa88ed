#pragma once
#include "support/EscolaSemeada.h"
#include "support/Livro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What the monthly-fee generators must do on a seeded school, worked out
// here from the school's shape (the typed fees, discounts and due days),
// never by the program's own rules: who each generator bills, at what
// value to the cent and on which due date.
namespace escolas {

// Runs each generator that the school has not run yet on its parcel, in
// every unit's login; the runs that did not conclude. feitas: each run,
// with what it said and the parcel's titles before and after it.
QStringList rodaOsGeradores(const Escola& escola, const QString& pasta, QList<Execucao>* feitas = nullptr);

enum class Espera { Cobra, Nunca, Talvez };
// Whether the generator must bill the student (by the enrolment types its
// run selects, a full scholarship and a fee that comes to no cent never).
Espera espera(const QString& gerador, const Escola& escola, const Aluno& aluno);

// Whether the generator's run picks the student by the enrolment type (it
// may still leave the parcel out for its value).
bool seleciona(const QString& gerador, const Aluno& aluno);
// What the generator's parcel of the student comes to after the discount,
// to the cent; none when this check does not know the generator's rule for
// the student's typed fee.
std::optional<ValorEsperado> valorDaParcela(const QString& gerador, const Escola& escola, const Aluno& aluno);

// The aspects of the billing check: each student billed once, in the unit
// of the enrolment, and no one who should not; each title at its value to
// the cent; each on its due date.
enum class Aspecto { UmaVezNaUnidade, ValorAoCentavo, Vencimento };
QStringList confereCobranca(const Escola& escola, const QString& pasta, Aspecto aspecto);

}  // namespace escolas
