#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Small computations shared by many windows.

// The value of an overdue amount: value + value × fine rate + value × daily
// rate × whole days from the due moment to the start of today (no interest
// when not overdue), taken as an absolute value, worked exactly and rounded
// once to the cent (db::Dinheiro::valorCorrigido). An invalid due date
// counts no days. The rates are percentages; every caller passes
// kMultaDoAtraso and kJuroDiarioDoAtraso.
inline constexpr db::Dinheiro kMultaDoAtraso = db::Dinheiro::deUnidades(20000);      // 2 %
inline constexpr db::Dinheiro kJuroDiarioDoAtraso = db::Dinheiro::deUnidades(1000);  // 0,1 % a day
db::Dinheiro ValorCorrigido(const QDateTime& vencimento, db::Dinheiro valor, db::Dinheiro multa,
                            db::Dinheiro juroDiario, const QDate& hoje = QDate::currentDate());
// The same for a due date (due at its midnight).
db::Dinheiro ValorCorrigido(const QDate& vencimento, db::Dinheiro valor, db::Dinheiro multa, db::Dinheiro juroDiario,
                            const QDate& hoje = QDate::currentDate());

// The school level of a series code ("MT" -> "Educação Infantil"); exact,
// case-sensitive; empty for any other code.
QString NivelDaSerie(const QString& serie);

// The level of a series as the letters write it inside a sentence:
// " da Educação Infantil " for a code of the school's infant list,
// " do Ensino Fundamental " for "1S" to the last series (ultimaSerie + "S",
// "9S" unless given), " do Ensino Médio " for "1C".."3C", " indefinido "
// for any other.
QString FraseDoNivel(const QString& serie, const QStringList& infantil, QChar ultimaSerie = QLatin1Char('9'));

// The Portuguese accented letters "àâêôûãõáéíóúçü" and their capitals
// replaced by plain ones; every other character (also "è" or "ñ") stays.
// The length never changes.
QString TiraAcentos(const QString& texto);

// The check digit of a nosso número: kinds 1, 2 and 4 modulo 10 over
// agência + conta + carteira + RGM + parcel + last digit of the year (20
// digits); kind 3 modulo 11 over "09" + RGM + parcel + year (13 digits, "P"
// for 10); any other kind gives an empty text. When the digits are fewer
// than needed or not all digits, ok is set false and the result is empty.
QString DigitoNossoNumero(int tipo, const QString& agencia, const QString& conta, const QString& carteira,
                          const QString& parcela, const QString& rgm, const QString& ano, bool* ok = nullptr);

// Whether an enrolment record of the class's own unit uses the series
// (XOVDHIS), resp. a title of the event's unit carries the
// event code (XOVDCAR: each unit numbers its own events, and a title names
// its event by unit and code). Empty when the question could not be
// answered: the query failed or the event code is not a whole number; the
// user has then been told why.
std::optional<bool> SerieEmUso(const QString& serie, const QString& unidadeDaClasse = QStringLiteral("01"));
std::optional<bool> EventoEmUso(const QString& evento, const QString& unidade);
