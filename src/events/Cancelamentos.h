#pragma once
#include <QString>
#include <QStringList>

// Undoing what a generation or a split enrolment left behind: a group of
// unpaid titles of one type and parcel, and the whole-enrolment title of the
// students whose enrolment was split into instalments.
namespace eventos {

struct Exclusao {
    bool ok = false;
    QString erro;
    int excluidos = 0;
    // The titles deleted that had a slip or booklet printed (a nosso
    // número) or went to the bank in a remittance, one line each.
    QStringList impressosOuEnviados;
    // The titles of the run already paid, which stay, one line each.
    QStringList pagos;
};

// What the cancellation tells the clerk once done: how many titles it
// deleted (none, said so) and each paid one it kept.
QString mensagemDaExclusao(const Exclusao& exclusao, const QString& tipo, const QString& parcela);

// Deletes, in one unit of work, the unit's titles of the year of the type and
// parcel (and, for "E", of the event code) whose payment date is empty,
// naming those already printed or sent to the bank. A blank type or parcel,
// or a blank or non-numeric event code for "E", is refused before anything
// is written.
Exclusao excluiGeracao(const QString& unidade, const QString& ano, const QString& tipo, const QString& parcela,
                       const QString& codigoEvento);

// What the window tells after the deletion about the titles printed or
// sent; empty when there were none.
QString avisoDosImpressos(const QStringList& impressosOuEnviados);

struct Limpeza {
    bool ok = false;
    QString erro;
    QStringList linhas;  // one line per student handled, in RGM order
    int excluidos = 0;
};

// For every student of the unit and year with a split-enrolment parcel "91"
// ("F"), deletes the unpaid whole-enrolment title ("M", parcel "99"); a paid
// one is kept and listed so. One unit of work: a failure deletes nothing.
Limpeza cancelaMatriculasParceladas(const QString& unidade, const QString& ano);

}  // namespace eventos
