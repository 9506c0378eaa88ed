#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>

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
// geradores() runs them. Its files go into pasta.
Rodada rodaNaHistoria(const Escola& e, const QString& nome, const QString& unidade, int parcela, const QString& pasta);

// The batch run's yearly kind ("Anual") typed for one RGM in the unit, in
// the month given: every parcel of the year his enrolment there bills.
Rodada anualDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta);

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
