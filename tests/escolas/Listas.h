#pragma once
#include "support/EscolaSemeada.h"

#include <QStringList>

// The student lists that print a fee, each run through its window in each
// unit of a seeded school as a clerk runs it, read back from the pages it
// prints: every student the list covers once, in the group (class, family)
// the school put him in, at the fee the list's rule gives worked out here
// from what the clerk typed, and each group total and the grand total the
// sum of the lines, to the cent.
namespace escolas {

enum class Lista {
    ClassePorTurma,      // the financial class list, fee after discount and class fee, class by class
    Vencimentos,         // the due-day list
    BolsistasPorTipo,    // the scholarship list by enrolment type, every type ticked
    BolsistasPorPercentual,  // the scholarship list by discount percentage, with its summary
    Irmaos,              // the siblings report with each child's fee
    Descontos,           // the finance office's discount list on the dot-matrix printer
    DescontosGrafico,    // the same office's discount report, percentage by percentage
    Bolsa,               // the scholarship grant form's yearly amount, a page per student
};

QStringList confereLista(const Escola& escola, Lista lista);
// Every list, one after the other.
QStringList confereListas(const Escola& escola);

}  // namespace escolas
