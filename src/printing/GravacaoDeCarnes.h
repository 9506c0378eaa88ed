#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Recording of the titles that the booklet runs number with the school
// year's running nosso número (XOVDPAR.PARNUMSEQ). Every function works in
// the caller's unit of work: a run is recorded whole or not at all.
namespace carnes {

// Whether a title of one of the banks (any unit, any year, open or settled)
// already carries this nosso número, read as a number; nullopt when the
// query failed.
std::optional<bool> nossoNumeroUsado(const QStringList& bancos, const QString& nosso);

// The first nosso número the run's box proposes: the banks' agreements'
// next number, or the year's PARNUMSEQ when that is higher; empty when the
// year has no parameters row in the unit or a read failed.
QString nossoInicialProposto(const QString& unidade, const QString& ano, const QStringList& bancos);

// After a run of bank `banco` gave its numbers: the bank agreement's counter
// moves up to `proximo` and the year's PARNUMSEQ is set to it. False with
// erro when either was not stored.
bool gravaProximoNossoNumero(const QString& unidade, const QString& ano, const QString& banco, qint64 proximo, QString* erro);

// Locks the year's parameter row for the run and returns its PARNUMSEQ
// (0 when empty); nullopt when the row is missing or the update failed.
std::optional<int> travaSequencia(const QString& unidade, const QString& ano);

// The day, month, parcel and first nosso número typed for a run that records
// its titles: the refusal the form shows ("Dia inválido.", "Mês inválido.",
// "Parcela inválida.", "Nosso nº inicial inválido."), empty when all hold.
QString recusaDasCaixasDoCarne(const QString& dia, const QString& mes, const QString& parcela, const QString& nossoInicial);

struct TituloDoCarne {
    QString unidade, ano, rgm;
    QString tipo;      // "P", "M" or "E"
    QString parcela;   // two digits
    int codigoEvento = 0;
    QString banco;     // CARNUMBAN
    QDate vencimento;
    db::Dinheiro valor;
    db::Dinheiro desconto;  // CARPERDES
    // The agreement the run's numbers are given under (the key
    // convenioDoCarne gives): kept with the number the title takes.
    QString convenio;
};

// The key of the agreement a booklet run of the bank numbers under, whose
// first number is typed (db::convenioDosNumerosDigitados); nullopt with
// erro when the accounts could not be read.
std::optional<QString> convenioDoCarne(const QString& banco, QString* erro);

enum class Gravado {
    Novo,       // inserted with the nosso número
    Regravado,  // an open title got the new value, due date and discount
    Quitado,    // a settled title: left as it was
};

// Records one title: an existing open title (same unit, year, RGM, type and
// parcel, and event for "E") gets value, due date and discount, and the
// nosso número with the run's bank too when trocaNosso; otherwise a new
// title with the nosso número. nullopt with the reason when the title was refused or the
// database failed.
std::optional<Gravado> gravaTituloDoCarne(const TituloDoCarne& titulo, const QString& nosso, bool trocaNosso,
                                          QString* erro);

}  // namespace carnes
