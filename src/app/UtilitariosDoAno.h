#pragma once
#include <QString>

// The year-end utilities of the "Utilitários" menu that act on the database
// at once: clearing every student's discount and removing the school year's
// enrolment records that were never confirmed for billing. Both may run once
// per school year: they share the gate PARSITMAT of the parameters table.
//
// The rule: DESIGN-NOTES.md, "Which unit a row belongs to".

enum class SituacaoDoUtilitario {
    Executado,  // the gate passed and the work is committed
    Recusado,   // the gate is closed for the year (the gate's marks are committed)
    Falhou,     // nothing was changed; `erro` says why
};

struct ResultadoDoUtilitario {
    SituacaoDoUtilitario situacao = SituacaoDoUtilitario::Falhou;
    QString erro;
    int linhas = 0;  // students changed or records removed
};

// The year gate, inside the caller's unit of work: passes when `anoLetivo`
// has a parameter row and none of its units' rows is "S" (an empty mark is
// "N"). A passing run marks "S" the earlier years' rows still open and every
// unit's row of the year: the year's work is the whole school's, so it runs
// once a year. A refused run changes no row of another school year. A year
// of which any unit's row is already "S" stays closed, also for a row that a
// unit files afterwards. Returns false with `erro` when a row cannot be read
// or marked.
bool passaPelaTrava(const QString& anoLetivo, bool* passou, QString* erro);

// "112 - Zerar Descontos": every student of every unit gets discount 0 and
// the discount enrolment type "D" becomes "N". One unit of work.
ResultadoDoUtilitario zeraDescontos(const QString& anoLetivo);

// "114 - MANUTENÇÃO MATRIC CONFIRMADAS": removes the school year's records,
// of every unit as the gate walks every unit's rows, whose students have less
// than a full scholarship (an empty discount is none) and that are not
// confirmed for billing. A record that holds titles (its own, or a family
// title's of its unit) was billed, and stays. One unit of work.
ResultadoDoUtilitario confirmaMatriculas(const QString& anoLetivo);

// The menu's direct actions: ask the user to confirm, require the
// maintenance access code, then run on the main window's school year and
// show the outcome.
void N112Click();
void N114MANUTENOMATRICCONFIRMADAS1Click();
// "111 - Novos Campos": asks the maintenance access code and, when it is
// accepted, checks the one-off correction of the database.
void N1111Click();
