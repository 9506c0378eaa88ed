#pragma once
// The writes the large school's benchmark times: the setup each needs on a
// fresh copy of the school, and the one statement each is compared with.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace escola {

// The next school year ready for a booklet run: its parameters row in every
// unit, this year's enrolments copied into it, twelve parcels a student and
// the Itaú account.
bool preparaAnoSeguinte(const QStringList& unidades, const QString& ano, const QString& proximo);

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

// An Itaú return paying the first 20,000 open monthly titles of the year
// (by RGM and parcel), its nosso números as the edition reads them: the
// student's RGM, the parcel and the year. The bank's number carries no
// unit, so a line names one title only where no other title of the school
// (another unit's student of the same RGM, an event of the same parcel)
// answers to the same RGM, parcel and year; the file pays only such titles,
// and each of its lines must settle one. The titles it pays are kept in a
// table of their own (BENCH_RETORNO) for the equivalent to find.
bool preparaRetorno(const QString& ano, QByteArray* arquivo, qsizetype* linhas);

}  // namespace escola
