#pragma once
// The writes the large school's benchmark times: the setup each needs on a
// fresh copy of the school, and the one statement each is compared with.
#include "billing/GeracaoDeCarnes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace escola {

// The next school year ready for a booklet run: its parameters row in every
// unit, this year's enrolments copied into it, twelve parcels a student and
// the Itaú account.
bool preparaAnoSeguinte(const QStringList& unidades, const QString& ano, const QString& proximo);
// The booklet run of that year's first parcel, with its remittance, as the
// clerk asks for it.
billing::PedidoDeCarnes pedidoDoAnoSeguinte(const QString& proximo, const QDate& hoje);

// The titles of a booklet run of the year bound as its one input (its first
// parcel, or all twelve when anual), written by one INSERT ... SELECT, each
// with a nosso número of its own as the run gives them (the unique index on
// them is part of the work).
QString insercaoDosCarnes(bool anual);

// The family run's titles of a parcel: one a family of the year bound as the
// input, under its highest RGM, its students' fees added up, written by one
// INSERT ... SELECT.
QString insercaoPorFamilia(const QString& parcela);

// The year's parameters as an edition run takes them: a sequence started.
bool preparaEdicao(const QString& ano);

// The edition run's titles of a parcel: one a student of the year bound as
// the input, as the Itaú edition writes them (no bank data), by one
// INSERT ... SELECT.
QString insercaoDaEdicao(const QString& parcela);

// An Itaú return as a bank sends it, paying up to 19,998 open monthly
// titles of the year in unit 01 (by RGM and parcel): most lines carry the
// number the title holds, some (where the number is no title's and the
// RGM, parcel and year name one title) the number an edition spells from
// them, found by those; among them a number no title answers to and, last,
// the first title paid again: 20,000 lines, two stray payments. linhas
// tells the file's paid lines, titulos the titles it settles. The titles it
// pays are kept in a table of their own (BENCH_RETORNO) for the equivalent
// to find.
bool preparaRetorno(const QString& ano, QByteArray* arquivo, qsizetype* linhas, qsizetype* titulos);

}  // namespace escola
