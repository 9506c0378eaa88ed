#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

// The events booklet of the Sarvenelo edition ("95 - Gerar de Carnê
// Eventos") run with a first number the clerk types: in a month of the
// first year drawn for the seed, the clerk saves an event of the month in
// the catalogue of the first unit with students, opens the booklet window,
// and in its "Nosso nº inicial:" types a number past the one the box
// proposes (the gap drawn), then "Gerar Carnê" for the month's parcel,
// every series and class. The titles are billed by the ledger
// (titulosDoGeradorDeEventos, LivroDosEventos.h); the numbers the run gave
// and every Banco do Brasil agreement's counter before and after it are
// kept, for the check that a typed number never moves an agreement's
// counter.
namespace escolas {

struct Historia;

// What one such run typed and left.
struct CarneDeEventosDigitado {
    QString unidade, ano, parcela;
    int evento = 0;
    qint64 proposto = 0;  // the number the box proposed
    qint64 digitado = 0;  // the number the clerk typed
    QString recusa;       // what the run said when it wrote nothing
    int novos = 0;        // the titles it says it wrote new
    QList<qint64> numeros;  // the numbers of the new titles, read back, ascending
    // Every counter of bank 001 but the events' own (agency|account|wallet),
    // before and after the run.
    QMap<QString, qint64> contadoresAntes, contadoresDepois;
};

// The month (3 to 10) of the first year in which the clerk of an edition-11
// school runs it; 0 for the other editions. Drawn on a stream of its own.
int mesDoCarneDeEventos(quint64 semente, int edicao);

// The run in the unit's school year ano, in the month given, kept with the
// history (Historia::carnesDeEventos) and its titles set against the
// ledger's. Empty, or what failed.
QString carneDeEventosDigitado(Historia& h, const QString& ano, int mes, const QString& unidade, quint64 semente);

}  // namespace escolas
