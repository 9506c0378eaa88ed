#pragma once
#include "support/Livro.h"

#include <QSet>
#include <QString>

// What the ledger knows of the family booklets ("Carnês para Família"):
// one title a family, for the children of the unit's year filed under one
// family code added up.
namespace escolas {

struct Escola;

// The family booklets run for the unit's monthly parcel (its month typed,
// the day of the school's runs): the titles it must have written, as the
// ledger has the school's records, set against those it wrote. The
// records of the unit's year go in the order of the family code, then the
// class order of the series (the highest first), the class letter and the
// roll-call number, then the RGM; each family's children are added up: each one's fee as
// the family run bills a child (the record's fee or the class fee, less his
// discount of the year or the plan row's, plus his month's events, each
// child's to the cent), one title under the RGM of the first child it
// bills, due as that child's fee falls due, naming the others in the table
// of the family's children. A child who holds the parcel's title already
// (existiam: the keys before the run), whose month another unit's title of
// the ledger bills, or whose record does not bill the month, is left out;
// a family whose children bill nothing gets no title. Where the program
// decides whether a child is billed here (he left in that month, a record
// of his in another unit), each choice is a title the run may write; the
// one it wrote is entered. One missing, another, or at another amount or
// due date, goes to the ledger's findings.
void registraAFamilia(Livro& livro, const Escola& e, const QString& unidade, int parcela, const QSet<QString>& existiam,
                      const QString& causa);

}  // namespace escolas
