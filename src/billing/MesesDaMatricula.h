#pragma once
#include "billing/RegrasDoTitulo.h"
#include "db/AnoLetivo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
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
// The positions of those columns in a query's rows, found once for all of
// them: a column read by name is looked for among all the row's at every
// read, which a run of thousands of students pays for.
struct ColunasDaMatricula {
    explicit ColunasDaMatricula(const QSqlRecord& colunas);
    int tipo, entrada, saida;
};
// `linha` is a read row or the row a query stands on.
template <class Linha>
MatriculaDoAno matriculaDoAno(const Linha& linha, const ColunasDaMatricula& c)
{
    return {linha.value(c.tipo).toString().trimmed(), linha.value(c.entrada).toDate(), linha.value(c.saida).toDate()};
}

enum class CobrancaDoMes {
    Cobra,                  // this unit bills it
    ForaDaMatricula,        // he was not enrolled here that month, or had left
    CobradoEmOutraUnidade,  // a title of his RGM, type and parcel stands in another unit
    CobradoNoTituloDaFamilia,  // a family title of this unit bills him for the parcel
};

// The months of a school year an enrolment of a unit bills, for the titles
// of one type:
// - a monthly fee or an event ("P", "E") falls in the month it is due
//   (for his enrolment, a due date before his school year in its first
//   month: his calendar, db::CalendarioDoAno::mesDoAnoLetivo); the
//   enrolment bills it when it was made by the end of that month and he
//   had not left the unit before it (db::matriculaFaturaOMes);
// - another title ("M", "R") belongs to the enrolment, whatever its date,
//   up to the month he left;
// - a parcel of his RGM and type already billed in another unit, paid or
//   not, is not billed again here ("E" titles are the unit's own events;
//   a child received under a new RGM counts the RGM he had, HISRGMANT),
//   nor one his family's title billed there (the family booklets write
//   whom each title bills, MORVALINE_TITULO_DA_FAMILIA);
// - a parcel a family title of this unit bills him for is not billed
//   again to him alone (the family booklets, which make those titles,
//   read their own and ask with titulosDaFamiliaDaUnidade false).
class MesesDaMatricula {
public:
    MesesDaMatricula(QString unidade, QString ano, QString tipo, bool titulosDaFamiliaDaUnidade = true);

    // Reads the children's calendars of the unit's year and the parcels
    // billed in the other units, of the parcels given (all when none).
    // false with the database's text in erro. Until it is read every
    // child's year starts in January of the school year's number.
    bool le(const QStringList& parcelas, QString* erro);
    // The children's calendars a run has read already (db::CalendarioDoAno
    // of the unit's year), for a run that reads nothing else (le does).
    void usaCalendario(db::CalendarioDoAno calendario) { calendario_ = std::move(calendario); }

    // What the run does with the parcel due in the month of diaDoMes;
    // outraUnidade gets the unit that billed it (this unit, for a family
    // title here).
    CobrancaDoMes cobra(const MatriculaDoAno& matricula, const QString& rgm, const QString& parcela, const QDate& diaDoMes,
                        QString* outraUnidade = nullptr) const;
    // The same for a run: true when it bills the parcel; a parcel billed in
    // another unit is added to cobradosEmOutraUnidade, named for the clerk.
    bool cobra(const MatriculaDoAno& matricula, const QString& rgm, const QString& nome, const QString& parcela,
               const QDate& diaDoMes, QList<AlunoSemTitulo>& cobradosEmOutraUnidade) const;

    // The RGM of the family title of this unit that bills him for the
    // parcel; empty when none does.
    QString tituloDaFamilia(const QString& rgm, const QString& parcela) const;
    // Whether his title of the parcel here is a family title, which bills
    // his brothers and sisters too: a run keeps it as the family booklets
    // wrote it.
    bool eTituloDaFamilia(const QString& rgm, const QString& parcela) const;

private:
    QString unidade_, ano_, tipo_;
    bool titulosDaFamiliaDaUnidade_;
    db::CalendarioDoAno calendario_;
    QHash<QString, QString> deOutrasUnidades_;  // chaveDaParcela -> unit
    QHash<QString, QString> daFamilia_;         // chaveDaParcela -> the family title's RGM, in this unit
    QSet<QString> titulosDaFamilia_;            // chaveDaParcela of this unit's family titles
    QHash<QString, QString> anteriores_;        // RGM here -> the RGM he had in the unit he left (HISRGMANT)
};

// The reason a run names a parcel billed in another unit with.
QString motivoDeOutraUnidade(const QString& unidade);
// The reason a run names a parcel his family's title here billed with.
QString motivoDoTituloDaFamilia(const QString& rgmDoTitulo);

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
// The heading of the list of students his enrolment here does not bill.
inline const QString kSemCobrancaNestaUnidade = QStringLiteral("ALUNOS SEM COBRANÇA NESTA UNIDADE:");
// The heading of the list of parcels a run left out because the student's
// title of the parcel is there already (a run made again).
inline const QString kJaTemOTitulo = QStringLiteral("JÁ TÊM O TÍTULO:");

}  // namespace billing
