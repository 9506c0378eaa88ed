#pragma once
#include <QString>
#include <QStringList>

// "Excluir  Histórico" of a normal record in the history: in a month of the
// first year, a child who leaves the school in the middle of it, with
// parcels paid at the counter and parcels still open, has his record of
// the year deleted in his unit before that month's runs. His titles stay
// as they were, paid or open; no run bills him afterwards.
namespace escolas {

struct Historia;

// A record the history deleted, with what it found around the deletion.
struct ExclusaoDeHistorico {
    QString unidade, ano, rgm, porque;
    int pagos = 0, abertos = 0;   // his titles of the unit and year just before
    int registrosDepois = -1;     // his records of the unit and year just after
    QStringList titulosMudados;   // every title of the school the deletion changed
};

// Deletes the record as the student window's "Excluir  Histórico" does, in
// the unit's login, and keeps it in h.exclusoes. Empty, or what failed.
QString excluiOHistorico(Historia& h, const QString& unidade, const QString& ano, const QString& rgm, const QString& porque);

}  // namespace escolas
