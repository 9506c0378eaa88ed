#pragma once
#include "support/Livro.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

// What the ledger knows of the titles a school's clerks bill outside its
// monthly runs, and the checks that read it.
namespace escolas {

struct Escola;

// The titles "Eventos por Turma" bills when the clerk marks every student
// of a class for an event typed with its value (cents) and first day: one
// title of type "E" per student of the class, of the event's month, due on
// its first day, for the value typed (the event carries no discount). A
// child saved "T" or of a type the ledger cannot tell the program bills an
// event, the program decides (talvez).
QList<TituloDoLivro> eventoDaTurma(const Escola& e, const QString& unidade, int evento, qint64 centavos, const QDate& inicio,
                                   const QString& serie, const QString& turma);

// The events-per-class window's class loaded with "TODOS" and saved for an
// event of the value typed and its first day: the month of that day
// marked for every student of the class, one saved "T" when he left after
// that month.
void marcaOEventoNaTurma(Escola& e, const QString& unidade, int evento, const QString& valor, const QDate& inicio,
                         const QString& serie, const QString& turma);

// How a monthly-fee run bills, as its window does it.
// Every run reads the type of the year record it bills (the student's own
// type is a copy of his latest year's).
struct RegraDoGerador {
    const char* gerador;
    const char* cobra;   // the enrolment types its run bills
    const char* nunca;   // those it never bills (the others it may or may not)
    bool usaValorDoAluno;  // the fee typed for the student (the year record's) replaces the class fee
    bool descontaPercentual = true;  // the student's discount comes off the fee
    // The fee carries the events the student is marked for in the parcel's
    // month, each at the event's value (the booklet runs).
    bool somaEventosDoMes = false;
    bool descontoSoDoTipoD = false;  // the discount only for a year record of type "D"
    bool seguePlano = false;         // the parcel's plan row gives the value, discount and due date
    // The plan row gives the value and discount only; the title falls due on
    // the run's day (or the student's own).
    bool valorDoPlano = false;
    // The family booklets: a child is one part of his family's title, so
    // one whose discount takes his whole fee is in it at nothing (his
    // month's events still count), and every month of a "T" record before
    // the month he left is his.
    bool daFamilia = false;
};
// The rule of a generator by its name (geradores(), "CobreBem"); null
// when the ledger knows none.
const RegraDoGerador* regraDoGerador(const QString& gerador);

// The monthly fee a run by the rule bills for a year record of the
// ledger in the parcel (its month) on the run's day, as the school set
// it: the record's fee or the class fee, less the discount of the
// student's row (or of the plan row), plus the month's events, due on the
// student's day or the run's (the month's last day when it has no such
// day; or the plan row's date). nullopt when the
// run never bills him; talvez when the program decides (a type the rule
// leaves open, a child who left in or after that month, one whose RGM
// holds a record of the year in another unit too). A month his family's
// title bills for him in the unit is billed: no other run bills it.
// mesDaParcela: the first day of the month the parcel falls in when it is
// not the month of the parcel's number (the yearly booklet of a year of 13
// parcels); invalid: the parcel's month on his own calendar.
std::optional<TituloDoLivro> mensalidadeDaMatricula(const Livro& livro, const Escola& e, const RegraDoGerador& regra,
                                                    const MatriculaDoLivro& m, int parcela, int dia, const QDate& mesDaParcela = {});

// The keys of the titles of the unit's year, parcel and type that exist
// now (which exist, never what they bill); the reason when unread.
std::optional<QSet<QString>> chavesDosTitulos(const QString& unidade, const QString& ano, const QString& parcela,
                                              const QString& tipo, QString* erro);

// The keys of the titles of each parcel (01 to 12) of the unit's year that
// exist now, before a batch run's yearly kind ("Anual"); the reason when
// unread.
std::optional<QList<QSet<QString>>> titulosAntesDoAnual(const QString& unidade, const QString& ano, QString* erro);

// A batch run's yearly kind ("Anual") run in the unit's year, for the RGM
// given (empty: every student of the unit), in the month desde: the titles
// it must have written, as the ledger has each record of the year, by the
// batch run's rule, set against those it wrote (Livro::registraAExecucao;
// existiam: titulosAntesDoAnual). A newcomer's run bills every parcel from
// desde, the month he came in, to December; a whole unit's every parcel of
// the year, those whose month on the child's calendar (his plan row's, else
// the parcel's own) comes before desde of the school year's number when the
// program bills them (a child who came in later is billed from his month):
// a unit's year planned from August to July, its run typed in August, bills
// every parcel, 01 to 07 in the next calendar year. A newcomer (desde after
// January) whose year the plan register dates is the months' checks' to
// tell: his titles are neither expected nor named.
void registraOAnual(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int desde,
                    const QList<QSet<QString>>& existiam, const QString& causa);

// The batch run of every student ("G") of the unit's parcel in its month,
// for the RGM given (empty: every student of the unit): the titles it must
// have written, as the ledger has each record of the year, set against
// those it wrote (Livro::registraAExecucao; existiam: the parcel's keys
// before it). A run that refused (gravou false) must have written none.
void registraOLoteDoMes(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int parcela, bool gravou,
                        const QSet<QString>& existiam, const QString& causa);

// The batch run's yearly kind ("Anual", every student) typed for one RGM
// whose year has the given number of parcels (13: parcel 01 falls due in
// December of the year before the school year, parcel k in month k - 1),
// each parcel as the batch run bills it (his fee, discount, day, plan row
// and the events of the month it falls in), set against what it wrote
// (Livro::registraAExecucao; existiam: the keys of each parcel, 01 on,
// before the run).
void registraOCarneDoAno(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int parcelas,
                         const QList<QSet<QString>>& existiam, const QString& causa);

// The Itaú edition's run of the enrolment material ("M", parcel 01) of the
// unit's school year ano, its due month typed with "Gerar com vencimento no
// Ano Anterior ?" ticked, on the day typed: one title for each record of
// that year, whatever its type, discount or booklets, but a "T" one (he
// left: the program decides whether his record bills it, by the date he
// left), at the material value of his class typed (centavos), no
// discount, due on the day (28 at most in February, 30 in the other
// months) of the month typed in the year before ano. A child whose RGM
// holds a record of that year in another unit too: the program decides
// which unit bills it. Set against what the run wrote
// (Livro::registraAExecucao; existiam: the keys before it).
void registraOMaterial(Livro& livro, const Escola& e, const QString& unidade, const QString& ano, int mes, int dia,
                       qint64 centavos, const QSet<QString>& existiam, const QString& causa);

// The key of a titles-table row ("unit/year/RGM/type/parcel/event").
QString chaveDaLinha(const QSqlRecord& titulo);

// The ledger's titles of the RGM's parcel in the unit and year, billed for
// certain, that a selection of titles-table rows leaves out; one line each,
// naming what asked for them.
QStringList deixadosDeFora(const Livro& livro, const QList<QSqlRecord>& selecao, const QString& unidade, const QString& ano,
                           const QString& rgm, const QString& parcela, const QString& quem);

}  // namespace escolas
