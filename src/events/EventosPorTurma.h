#pragma once
#include "events/Catalogo.h"

#include <QList>
#include <QString>
#include <array>

// Events per class (XOVDEVE2): per student the months in which an event is
// charged, and the event's title of each student with a marked month.
namespace eventos {

struct LinhaDaTurma {
    QString unidade, codigo, ano, serie, turma, rgm, chamada, nome;
    std::array<QString, 12> meses;  // "X" (either case): charged that month
    QString matricula, reserva;

    bool temMesMarcado() const;
};

// The series codes of the unit in their display order.
QStringList seriesDaUnidade(const QString& unidade);

// The students of the class (transferred ones left out) in roll order, with
// the months saved before for the event; a student without a saved row gets
// "X" in the start month when todos is set. Empty when the series or the
// class is blank or the event has no start date; nullopt with the user's
// text in erro when a query failed.
std::optional<QList<LinhaDaTurma>> carregaTurma(const QString& unidade, const QString& ano, const QString& serie,
                                                const QString& turma, const Evento& evento, bool todos,
                                                QString* erro = nullptr);

struct Resultado {
    bool ok = false;
    QString erro;
    int titulosCriados = 0;
    int titulosMantidos = 0;  // paid titles "Apagar" left in place
};

// Stores every row and creates the missing event titles, all in one unit of
// work; each student with a marked month takes a number of the year's
// sequence, taken apart from the save (another workstation's run goes on
// meanwhile). Parcels already paid keep their value and fine columns.
Resultado gravaTurma(const QList<LinhaDaTurma>& linhas, const Evento& evento);

// Deletes the event's unpaid titles of the class's students and their
// per-student rows; a student whose title is paid keeps both.
Resultado apagaTurma(const QList<LinhaDaTurma>& linhas, const Evento& evento);

}  // namespace eventos
