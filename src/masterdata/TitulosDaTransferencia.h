#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

// The titles a child left behind in the unit he left (DESIGN-NOTES.md, "A
// child who changes units"): from the month he left on, the unit that
// received him bills his months, so the save that records the move names the
// titles of those months still in this unit. The open ones are deleted when
// the clerk confirms, in the unit of work of the save; a paid one stays and
// is named, as do a family title (it bills his brothers and sisters too) and
// one with a cheque.
namespace masterdata {

struct TituloDeixado {
    QSqlRecord linha;  // the title as read: the deletion finds it so
    QString motivo;    // why it stays; empty for one the save may delete
    // "P 07 - venc. 10/07/2029 - 99.999,99", and why it stays.
    QString descricao() const;
};

struct TitulosDeixados {
    QList<TituloDeixado> abertos;  // open, the unit he left no longer bills them
    QList<TituloDeixado> ficam;    // of those months too, and they stay
    bool vazio() const { return abertos.isEmpty() && ficam.isEmpty(); }
};

// The titles of his RGM in the unit and school year of the months from the
// one he left in (saida) on: monthly fees, material, reservation and events;
// a refinanced debt is of the months before, and is not among them. nullopt
// with the database's text in erro when the titles could not be read.
std::optional<TitulosDeixados> titulosDeixados(const QString& unidade, const QString& ano, const QString& rgm,
                                               const QDate& saida, QString* erro);

// The question of the save: the titles named, each with its unit.
QString perguntaDosTitulosDeixados(const QString& unidade, const QDate& saida, const TitulosDeixados& titulos);
// What the save tells once stored: the titles deleted and those that stay.
QString avisoDosTitulosDeixados(const QString& unidade, const TitulosDeixados& titulos, bool excluidos);

// Deletes the open titles, each only while it is as it was read (another
// workstation may have settled or changed it meanwhile), in the caller's
// unit of work. false with the text in erro when one was changed or the
// database failed: the caller rolls back.
bool excluiTitulosDeixados(const QList<TituloDeixado>& abertos, QString* erro);

}  // namespace masterdata
