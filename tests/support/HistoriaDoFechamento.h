#pragma once
#include "support/EscolaSemeada.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace masterdata {
struct ResultadoDaGravacao;
}

// A unit that closes in the first or second year of the seeded history: it
// bills its whole year ahead (the batch run, "Anual", every student of the
// unit), and in a later month every child with a record of the year there is
// moved to the other units through the student window: "T" and the day he
// leaves saved in the closing unit, the clerk answering "Sim" when the save
// names the titles he leaves behind, then enrolled in the receiving unit
// that day, one under his own RGM, the next under a new RGM with the old
// one typed in "RGM anterior", and so on.
namespace escolas {

struct Historia;

// A child the closing moved: as the history typed and saw it.
struct MudadoNoFechamento {
    QString nome;
    QString rgm;             // his RGM in the closing unit
    QString serie;           // his series there, as his record of the year holds it
    QString tipo;            // the type of that record, and of the one in the destination
    QString desconto;        // the discount his row there held when he left, as typed (empty: none)
    QString destino;         // the unit that received him
    QString rgmNovo;         // his RGM there (the same, or the new one)
    bool mesmoRgm = true;
    bool seguido = false;    // a child the history follows
    bool semCarne = false;   // his "T" record saved with "Gerar Carnê" unticked
    QDate data;              // the day he left
    // What the save of the move asked and told under "Transferência", in
    // order (the closing save's question, what it deleted, and the receiving
    // unit's save's, when it asked).
    QStringList avisos;
    // The parcels of his monthly fees in the closing unit just before he
    // left (his own titles and his family's that bill him).
    QList<int> cobradasNoAnual;
};

struct FechamentoDaUnidade {
    QString unidade, ano;  // empty: the history closed no unit
    int mes = 0;           // the month of the moves
    QString anual;         // what the January whole-year run said
    int titulosDoAnual = -1;
    QList<MudadoNoFechamento> mudados;
    // The runs of the closing year after the moves: from primeiraExecucao
    // in Historia::execucoes to ultimaExecucao (-1: to the end).
    int primeiraExecucao = -1, ultimaExecucao = -1;
    // Whether the unit no longer takes children in the school year (from
    // the month of the closing on, and every later year).
    bool fechada(const QString& unidade, const QString& ano, int mes = 12) const;
};

// A student of the unit's year as the history moves him: his student row as
// typed (the unit, series and class of the year's record).
struct AlunoQueFica {
    Aluno aluno;
    QString tipo;  // the record's type
};

// The students with a record of the year in the unit that is not "T", with
// the rows the history typed for them (the first year's students, and the
// followed children as they are now, given); nullopt with the reason when a
// student is not known to the history or the query failed.
std::optional<QList<AlunoQueFica>> alunosDaUnidade(const Historia& h, const QString& unidade, const QString& ano,
                                                   const QList<Aluno>& seguidos, QString* erro);

// The monthly-fee parcels the unit's year bills the RGM with: his own titles
// (parcel -> paid) and the family titles of the unit that bill him under a
// brother's or sister's RGM (not paid by him); empty with the database's
// text in erro when they could not be read.
QMap<int, bool> mensalidadesCobradas(const QString& unidade, const QString& ano, const QString& rgm, QString* erro);

// The whole-year batch run of the unit ("Anual", every enrolment type) in
// the month given, as the clerk starts it: no remittance file. What it said
// kept in h.fechamento; empty, or what failed.
QString cobraOAnoDaUnidade(Historia& h, const QString& ano, const QString& unidade, int mes);

// The student window's save of the history: the student, year, type,
// transfer date, mode, its result, the enrolment date and "RGM anterior".
using SalvaNaHistoria = std::function<QString(const Aluno& aluno, const QString& ano, const QString& tipo,
                                              const QString& transferencia, const char* modo,
                                              masterdata::ResultadoDaGravacao* resultado, const QString& matricula,
                                              const QString& rgmAnterior)>;

// Moves the child out of the closing unit on the day: "T" and the date
// saved there, "Sim" on the titles he leaves behind, then enrolled in the
// destination's first series, class A, with the type given (his record's)
// that day, under his RGM or a new one
// naming the old (a new one where his RGM holds a record of the year
// already; the RGM counter at its end: his own, as the window then asks). The child as he is in the destination in aluno; the move in
// h.fechamento. Empty, or what failed.
QString mudaNoFechamento(Historia& h, int dia, Aluno& aluno, const QString& tipo, const QString& destino, bool mesmoRgm,
                         bool seguido, const SalvaNaHistoria& salva);

}  // namespace escolas
