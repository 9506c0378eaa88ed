#pragma once
#include "billing/GeracaoDeCarnes.h"
#include "support/EscolaDasJanelas.h"

#include <QDate>
#include <QMap>
#include <QString>

// A child who changes units, on the school the windows make
// (EscolaDasJanelas.h): F1 of unit 01's 1S A, moved or marked through the
// student window's save, the way a clerk records it.
namespace escola_das_janelas {

// F1 as the clerk typed him (due day 10), with the enrolment type and the
// transfer date given.
masterdata::FichaDoAluno fichaDeF1(const Escola& escola, const QString& tipo, const QDate& transferencia = {});
// "Gravar" of F1 found in unit 01, for the school year given.
bool salvaF1NaUnidade01(const Escola& escola, const QString& ano, const masterdata::FichaDoAluno& ficha);
// F1 moves from unit 01 to unit 02 on the date: his record of the year in
// 01 saved as "T" with that date, then he is enrolled in 02 that day, under
// his own RGM typed in the student window (mesmoRgm) or as a new student.
// The RGM he studies under in 02; empty when a save refused.
QString transfereF1(const Escola& escola, const QDate& data, bool mesmoRgm);
// The clerk's request for the batch run of the monthly fee of the parcel
// (its month, due on the 10th) in the unit, for the enrolment type ("G"
// every one, "N" ...), with no remittance file.
billing::PedidoDeCarnes pedidoDaParcelaEmLote(const Escola& escola, const QString& unidade, int parcela, QChar tipo);
// That run; the failure's text, empty when the run concluded.
QString geraParcelaEmLote(const Escola& escola, const QString& unidade, int parcela, QChar tipo);
// Unit 01's batch run of January, then F1's January fee paid at its counter
// on 08/01; the failure's text, empty when paid.
QString pagaJaneiroDeF1(const Escola& escola);

// The monthly-fee titles of the unit, year and RGM: parcel -> value in cents.
QMap<QString, qint64> mensalidades(const QString& unidade, const QString& ano, const QString& rgm);

}  // namespace escola_das_janelas
