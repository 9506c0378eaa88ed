#pragma once
#include "events/GeracaoDeEventos.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <optional>

namespace matricial {
class Trabalho;
}

// Pay-at-school slips of the events charged in a month: one page per student
// and event whose month is marked, two copies on the page.
namespace eventos {

// "Dia e Mes\nNão pode ser vazio\n." when the day or the month is blank or
// "00" (empty when the slips may print).
QString recusaDosBoletos(const PedidoDeGeracao& pedido);

// The students' event rows (XOVDEVE2) of the month "MÊS" marked "X", for the
// event of the box ("00": every event; blank: none), narrowed by series,
// class and RGM; by series, class, RGM and event. nullopt with the user's
// text in erro when the query failed.
std::optional<QList<QSqlRecord>> eventosDoMesParaBoletos(const PedidoDeGeracao& pedido, QString* erro = nullptr);

void imprimeBoletosDeEventos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const PedidoDeGeracao& pedido,
                             const QDate& hoje);

// ---- Monthly-fee slips with the month's events (one page per student).
// "Tipo,\nParcela,\n Mes\nNão pode ser vazio\n." when the type or the
// parcel is blank or the parcel is "00".
QString recusaDosCarnes(const PedidoDeGeracao& pedido);
// The enrolments of the selection (a transferred one too: he is billed the
// months before he left), by series,
// class and roll number; nullopt with the user's text in erro when the
// query failed.
std::optional<QList<QSqlRecord>> alunosParaCarnes(const PedidoDeGeracao& pedido, QString* erro = nullptr);
// Prints the slips; a student without the parcel's "P" title and without
// event titles gets none, nor one without the title whose enrolment here
// does not bill the month (billing::MesesDaMatricula). False with the user's text in erro when a query
// failed (the pages printed so far stay in the job).
bool imprimeCarnesComEventos(matricial::Trabalho& t, const QList<QSqlRecord>& alunos, const PedidoDeGeracao& pedido,
                             const QDate& hoje, QString* erro = nullptr);
// The activity-log line of a print run.
QString linhaDeLogDosCarnes(const PedidoDeGeracao& pedido, const QString& nossoNumero, const QString& usuario,
                            const QString& momento);

}  // namespace eventos
