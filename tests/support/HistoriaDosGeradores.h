#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>
#include <optional>

// The generators of the edition in the months of a seeded history
// (HistoriaSemeada.h): each month's parcel is billed in each unit by one of
// geradoresDaHistoria(), the seed choosing which, so that every one of them
// bills some month of every year of the history; a child who arrives in a
// unit that already billed the month is billed by the batch run's yearly
// kind ("Anual") typed for his RGM.
namespace escolas {

// The names of geradores() and the boleto component's generation
// ("CobreBem": "Gerar", then "Remessa" or "Boleto", and the batch run for
// the students it left without a title for want of a due day of their own).
QStringList geradoresDaHistoria();

// The generator that bills the month's parcel in the unit, in the school
// year given by its place in the history.
QString geradorDoMes(quint64 semente, int anoDaHistoria, int mes, const QString& unidade);

// Runs the generator named for the unit's parcel as the clerk does: the
// batch run of normal students ("N") followed by the batch run of every
// student ("G") for those it leaves out; the individual generation typed
// student by student for every enrolment of the unit's year; the others as
// geradores() runs them. Its files go into pasta. Where the plan register
// dates a few children's years (planoPeloLote), the clerk bills them by the
// batch run typed for each RGM first when the generator knows no plan; a
// unit whose every year is dated so (billed from August to July) is billed
// by the generator itself.
Rodada rodaNaHistoria(const Escola& e, const QString& nome, const QString& unidade, int parcela, const QString& pasta,
                      bool planoPeloLote = true);

// The monthly fees the run rodaNaHistoria makes of the generator bills in
// the unit's parcel, as the ledger has the school's records: a child whose
// year the plan register dates billed by the batch run first when the
// generator knows no plan (planoPeloLote, as rodaNaHistoria), a child without a due day of his own by the
// batch run after the boleto component's (loteDepois: the clerk ran it, and
// it bills too whom the component left without a title), the normal
// students' batch run followed by every student's. nullopt for a run whose
// titles the ledger does not bill one by one (the family run's).
std::optional<QList<TituloDoLivro>> cobradoNaHistoria(const Livro& livro, const Escola& e, const QString& nome,
                                                     const QString& unidade, int parcela, bool loteDepois,
                                                     bool planoPeloLote = true);

// The batch run's yearly kind ("Anual") typed for one RGM in the unit, in
// the month given: every parcel of the year his enrolment there bills.
Rodada anualDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta);
// The same run for the parcel of the month alone (its file apart from the
// plan children's).
Rodada parcelaDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta);
// The same run with the ledger (livro) kept (rgm empty: every student of
// the unit): the titles it wrote set against those the ledger bills him
// from the month he came in (mes) (registraOAnual, LivroDaHistoria.h).
Rodada anualNoLivro(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta);

// A unit opened in a school year of the school: its register, its
// parameters of that year and its first series with the fee given, saved
// through their windows; the school (its units, names, series and fees)
// grows by it. Empty, or what refused.
QString abreUmaUnidade(Escola& escola, const QString& ano, const Serie& serie);

// What the student window said while it lives (the messages it showed).
class OQueAJanelaDisse {
public:
    OQueAJanelaDisse();
    ~OQueAJanelaDisse();
    OQueAJanelaDisse(const OQueAJanelaDisse&) = delete;
    OQueAJanelaDisse& operator=(const OQueAJanelaDisse&) = delete;
    QString texto() const;

private:
    struct Escuta;
    Escuta* escuta_;
};

}  // namespace escolas
