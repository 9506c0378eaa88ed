#pragma once
#include "support/Livro.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// What the ledger knows of the titles a school's clerks bill outside its
// monthly runs, and the checks that read it.
namespace escolas {

struct Escola;

// The titles "Eventos por Turma" bills when the clerk marks every student
// of a class for an event typed with its value (cents) and first day: one
// title of type "E" per student of the class, of the event's month, due on
// its first day, for the value typed (the event carries no discount). A
// child saved "T" or of a type the ledger cannot tell the program bills an
// event, the program decides (talvez).
QList<TituloDoLivro> eventoDaTurma(const Escola& e, const QString& unidade, int evento, qint64 centavos, const QDate& inicio,
                                   const QString& serie, const QString& turma);

// The key of a titles-table row ("unit/year/RGM/type/parcel/event").
QString chaveDaLinha(const QSqlRecord& titulo);

// The ledger's titles of the RGM's parcel in the unit and year, billed for
// certain, that a selection of titles-table rows leaves out; one line each,
// naming what asked for them.
QStringList deixadosDeFora(const Livro& livro, const QList<QSqlRecord>& selecao, const QString& unidade, const QString& ano,
                           const QString& rgm, const QString& parcela, const QString& quem);

}  // namespace escolas
