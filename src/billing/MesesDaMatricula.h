#pragma once
#include "billing/RegrasDoTitulo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// Which unit bills a month of a child's school year (DESIGN-NOTES.md, "A
// child who changes units"): every generator asks MesesDaMatricula before it
// bills a parcel, so each month of the child is billed in one unit only.
namespace billing {

// The enrolment of the year a run reads, as far as the months it bills go.
struct MatriculaDoAno {
    QString tipo;     // the type of the enrolment of the year (db::tipoDaMatricula)
    QDate HISDATMAT;  // the day he was enrolled in the unit
    QDate HISTRAN;    // the day he left it
};

// The columns a run's student query selects for matriculaDoAno (HISDATMAT,
// HISTRAN and TIPODAMATRICULA), given the names the two tables go by.
QString colunasDaMatriculaDoAno(const QString& matricula = QStringLiteral("XOVDHIS"),
                                const QString& aluno = QStringLiteral("XOVDALU"));
MatriculaDoAno matriculaDoAno(const QSqlRecord& linha);

enum class CobrancaDoMes {
    Cobra,                  // this unit bills it
    ForaDaMatricula,        // he was not enrolled here that month, or had left
    CobradoEmOutraUnidade,  // a title of his RGM, type and parcel stands in another unit
};

// The months of a school year an enrolment of a unit bills, for the titles
// of one type:
// - a monthly fee or an event ("P", "E") falls in the month it is due, a
//   due date before the school year in its first month; the
//   enrolment bills it when it was made by the end of that month and he
//   had not left the unit before it (db::matriculaFaturaOMes);
// - another title ("M", "R") belongs to the enrolment, whatever its date,
//   up to the month he left;
// - a parcel of his RGM and type already billed in another unit, paid or
//   not, is not billed again here ("E" titles are the unit's own events),
//   nor one his family's title billed there (the family booklets write
//   whom each title bills, MORVALINE_TITULO_DA_FAMILIA).
class MesesDaMatricula {
public:
    MesesDaMatricula(QString unidade, QString ano, QString tipo);

    // Reads the parcels billed in the other units, of the parcels given
    // (all when none). false with the database's text in erro.
    bool le(const QStringList& parcelas, QString* erro);

    // What the run does with the parcel due in the month of diaDoMes;
    // outraUnidade gets the unit that billed it.
    CobrancaDoMes cobra(const MatriculaDoAno& matricula, const QString& rgm, const QString& parcela, const QDate& diaDoMes,
                        QString* outraUnidade = nullptr) const;
    // The same for a run: true when it bills the parcel; a parcel billed in
    // another unit is added to cobradosEmOutraUnidade, named for the clerk.
    bool cobra(const MatriculaDoAno& matricula, const QString& rgm, const QString& nome, const QString& parcela,
               const QDate& diaDoMes, QList<AlunoSemTitulo>& cobradosEmOutraUnidade) const;

private:
    QString unidade_, ano_, tipo_;
    QHash<QString, QString> deOutrasUnidades_;  // chaveDaParcela -> unit
};

// The reason a run names a parcel billed in another unit with.
QString motivoDeOutraUnidade(const QString& unidade);

// A student whose enrolment here bills none of a run's months, named with
// why: the day he left the unit, when he did.
AlunoSemTitulo foraDaMatricula(const MatriculaDoAno& matricula, const QString& rgm, const QString& nome,
                               const QString& parcela);
// What a run that billed no student tells the clerk instead of its success
// text: no title was generated and, when its selection found students, each
// of them and why.
QString mensagemSemAlunos(const QList<AlunoSemTitulo>& foraDaMatricula);

// The heading of the closing message's list of those parcels.
inline const QString kCobradosEmOutraUnidade = QStringLiteral("JÁ COBRADOS EM OUTRA UNIDADE:");
// The heading of the closing message's list of the students whose enrolment
// here does not bill the run's month (foraDaMatricula).
inline const QString kSemCobrancaNestaUnidade = QStringLiteral("ALUNOS SEM COBRANÇA NESTA UNIDADE:");

}  // namespace billing
