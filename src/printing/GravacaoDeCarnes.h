#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QString>
#include <optional>

// Recording of the titles that the booklet runs number with the school
// year's running nosso número (XOVDPAR.PARNUMSEQ). Every function works in
// the caller's unit of work: a run is recorded whole or not at all.
namespace carnes {

// Whether a title of the unit's year already carries this nosso número;
// nullopt when the query failed.
std::optional<bool> nossoNumeroUsado(const QString& unidade, const QString& ano, const QString& nosso);

// The refusal of a run that would give the nosso números primeiro to
// primeiro + quantos - 1 of the unit's year when a title already holds one
// of them (naming each number and its title), or when they could not be
// read; empty when the whole range is free. Called once the run holds the
// year's parameter row (travaSequencia), before it writes anything.
QString faixaDeNossoNumeroOcupada(const QString& unidade, const QString& ano, qint64 primeiro, qint64 quantos);

// Locks the year's parameter row for the run and returns its PARNUMSEQ
// (0 when empty); nullopt when the row is missing or the update failed.
std::optional<int> travaSequencia(const QString& unidade, const QString& ano);
// Stores the next first number; false when the row was not written.
bool gravaSequencia(const QString& unidade, const QString& ano, int proximo);

struct TituloDoCarne {
    QString unidade, ano, rgm;
    QString tipo;      // "P", "M" or "E"
    QString parcela;   // two digits
    int codigoEvento = 0;
    QString banco;     // CARNUMBAN
    QDate vencimento;
    db::Dinheiro valor;
    db::Dinheiro desconto;  // CARPERDES
};

enum class Gravado {
    Novo,       // inserted with the nosso número
    Regravado,  // an open title got the new value, due date and discount
    Quitado,    // a settled title: left as it was
};

// Records one title: an existing open title (same unit, year, RGM, type and
// parcel, and event for "E") gets value, due date and discount, and the
// nosso número too when trocaNosso; otherwise a new title with the nosso
// número. nullopt with the reason when the title was refused or the
// database failed.
std::optional<Gravado> gravaTituloDoCarne(const TituloDoCarne& titulo, const QString& nosso, bool trocaNosso,
                                          QString* erro);

}  // namespace carnes
