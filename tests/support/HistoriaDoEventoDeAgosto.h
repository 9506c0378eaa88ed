#pragma once
#include <QString>
#include <QStringList>

// An event of a school year billed from August to July, billed in its
// January to July (the next calendar year's months): in a month drawn for
// the seed, after that month's fee run of each such unit, its clerk saves
// an event held the month after into the catalogue and bills it a month
// ahead through the event generator ("E - Eventos", the event, "DIA" drawn,
// "MÊS" and "PARCELA" the month, every series and class). The event's dates
// are none of the month billed, so each title's month and year come from
// the child's calendar (his plan rows), never from the school year's
// number. The ledger bills it by titulosDoGeradorDeEventos
// (LivroDosEventos.h) and sets the run's titles against it.
namespace escolas {

struct Historia;

// What one such run was and what it said.
struct EventoDeAgosto {
    QString unidade, ano;  // the school year billed
    int mes = 0;           // the month typed (its calendar year: the year after ano)
    QString codigo, valor, dia;
    QString mensagem;      // what the run said: its counts, or its refusal
};

// The month (1 to 7) of the calendar year after the school year of index
// indiceDoAno in which the units billed from August to July bill the event;
// drawn from the seed and the year on a stream of its own.
int mesDoEventoDeAgosto(quint64 semente, int indiceDoAno);

// The event saved and billed in the unit for its school year ano, in the
// month given of the next calendar year (as above), kept with the
// history's events and its titles set against the ledger's. Empty, or what
// failed.
QString eventoNoAnoDeAgosto(Historia& h, const QString& ano, int mes, const QString& unidade, quint64 semente);

}  // namespace escolas
