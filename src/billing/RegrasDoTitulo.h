#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The rules the title generators share, over plain values; the few that
// need the database say so.
namespace db {
class ComandoDaUnidade;
}

namespace billing {

using db::Dinheiro;

// The key of a student's parcel among the parcels a run reads once at its
// start (RGM and parcel, blanks aside).
inline QString chaveDaParcela(const QString& rgm, const QString& parcela)
{
    return rgm.trimmed() + QLatin1Char('|') + parcela.trimmed();
}

// ---- Students left out
// The generation-and-remittance run leaves out abandoned ("A") and
// teachers' children ("F") enrolments; a transferred one ("T") bills the
// months before he left, as in every run (MesesDaMatricula).
bool ficaForaDaRemessa(const QString& tipoDeMatricula);
// A discount of 100 % or more: a full scholarship, whose monthly fee is 0.
bool bolsaIntegral(Dinheiro ALUPERDES);

// ---- Value by title type
struct ValoresDaClasse {
    Dinheiro CLAVALIND;    // monthly fee
    Dinheiro CLAMAT;       // enrolment
    Dinheiro CLAVALMAT;    // enrolment in the editions that use it
    Dinheiro CLAMATERIAL;  // material
    Dinheiro CLAVALRES;    // reservation
    Dinheiro CLAVALADI;    // fee advance
};

// "P" CLAVALIND (or the student's HISVALOR when above 0), "M" CLAMAT (or
// CLAVALMAT when asked), "T" CLAMATERIAL, "R" CLAVALRES, "A" CLAVALADI, "E"
// the event's value; any other type 0.
Dinheiro ValorPorTipoPagamento(const QString& tipo, const ValoresDaClasse& classe, Dinheiro HISVALOR,
                               Dinheiro EVEVALEVE = {}, bool matriculaPorCLAVALMAT = false);

// ---- Plan overrides
struct LinhaDePlano {
    QString PLANNUMPAR;
    QString PLANTIPPAG;
    Dinheiro PLANVALCAR;
    Dinheiro PLANPERDES;
    QDate PLANDATVEN;
};

// The plan row of the parcel, whatever its type.
std::optional<LinhaDePlano> linhaDoPlano(const QList<LinhaDePlano>& plano, const QString& parcela);

// ---- Value, discount and due date of one title
struct ValorDoTitulo {
    Dinheiro valor;       // after the discount
    Dinheiro percentual;  // CARPERDES
    Dinheiro desconto;    // the amount taken off
};

// For a "P" title: the plan's value above 0 replaces the base value, the
// plan's percentage above 0 replaces ALUPERDES (NULL counts as 0), and the
// value loses that percentage, to the cent the title bills
// (Dinheiro::comDesconto). Other types keep their value with no discount
// and percentage 0.
ValorDoTitulo calculaValor(const QString& tipo, Dinheiro valorBase, Dinheiro ALUPERDES, const LinhaDePlano* plano);

// ---- A parcel that bills nothing
// A parcel is billed only when what it bills after the discount (with the
// events a run adds to it) comes to a cent or more. One that does not is
// never written: every generator leaves it out and names it to the clerk
// with this reason ("fica em 0,00 depois do desconto de 99,9999 %", "vale
// 0,00"). nullopt when the parcel bills a cent or more.
std::optional<QString> parcelaSemValor(const QString& tipo, const ValorDoTitulo& valor);

// A student a run gave no title for, with the reason.
struct AlunoSemTitulo {
    QString rgm;
    QString nome;
    QString parcela;
    QString motivo;
};
// The closing message's list of them under its heading ("\n\nTÍTULOS NÃO
// GERADOS:\nRGM: 00012 - NAME - parcela 01: reason"); empty for none.
QString listaDeAlunosSemTitulo(const QString& titulo, const QList<AlunoSemTitulo>& alunos);

// The due date day/month/year; for a "P" title the student's own day
// (ALUDATVEN above 0) replaces the chosen one, and with usaDataDoPlano a
// valid plan date replaces the whole date. The day goes as vencimentoNoMes
// takes it.
QDate dataDeVencimento(int dia, int mes, int ano, const QString& tipo, int ALUDATVEN,
                       const LinhaDePlano* plano = nullptr, bool usaDataDoPlano = false);

// The due date of a due day in a month, for every generator: a day the month
// does not have (29 to 31) falls on the month's last day, so every parcel
// of a run gets its title. Invalid only for a month outside 1 to 12 or a day
// outside 1 to 31.
QDate vencimentoNoMes(int dia, int mes, int ano);

// ---- Events added to a title (the boleto generators, every type)
struct EventoDoMes {
    QString EVECODEVE;
    QString EVEDESEVE;
    Dinheiro EVEVALEVE;
};
// The student's events of the unit's school year (XOVDEVE2 joined with the
// unit's XOVDEVE on the code) whose mark for the month (1 to 12) is "X", in
// code order; any other month matches none (database). ok false on a failed
// query, with the user's text of the failure in erro.
// A run that reads them for each student inside its unit of work passes
// its own comando (built on sqlDosEventosDoMes()), prepared once for all.
QList<EventoDoMes> eventosDoMes(const QString& unidade, const QString& ano, const QString& rgm, int mes, bool* ok,
                                QString* erro = nullptr, db::ComandoDaUnidade* comando = nullptr);
const QString& sqlDosEventosDoMes();
// The title's value (after the discount) with the events' values added.
Dinheiro comEventos(Dinheiro valor, const QList<EventoDoMes>& eventos);

// ---- Title identity and the existing-title test
struct IdentidadeDoTitulo {
    QString unidade;   // CARNUMUNI
    QString ano;       // CARANOLET
    QString rgm;       // CARNUMMAT
    QString tipo;      // CARTIPPAG
    QString parcela;   // CARNUMPAR
    int codigoDoEvento = 0;  // CARCODEVE, only for "E"
};
bool mesmaIdentidade(const IdentidadeDoTitulo& a, const IdentidadeDoTitulo& b);
// Whether XOVDCAR already holds the title (database). ok false on a failed query.
bool existeTitulo(const IdentidadeDoTitulo& titulo, bool* ok);
// The database refuses a second title of the same identity (a unique index,
// which also holds against another workstation's uncommitted title): whether
// a failed insert's error is that refusal.
bool tituloDuplicado(const QString& erroDoBanco);
// The database refuses a nosso número that another title of the unit's
// school year already holds (a unique index, also against another
// workstation's uncommitted title): whether an error is that refusal.
bool nossoNumeroDuplicado(const QString& erroDoBanco);
// The message of a title that could not be written: for a duplicate, that
// another workstation wrote it in the meantime; otherwise the database's
// failure as the query runner tells it (a conflict, a lost connection).
QString erroAoGravarTitulo(const QString& rgm, const QString& parcela, const QString& erroDoBanco);

// ---- Unpaid
// A title is unpaid while CARDATPAG is empty or before 01/01/1950.
inline const QDate kPagamentoValidoDesde{1950, 1, 1};
bool emAberto(const QDate& CARDATPAG);
bool vencido(const QDate& CARDATPAG, const QDate& CARDATVEN, const QDate& hoje);
// The same test as an SQL condition.
inline constexpr const char* kCondicaoEmAberto = "(CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')";

// ---- Printed or sent
// A title whose slip a payer may hold: one the boleto generation sent in
// its file (CARREMESSA "S"), one that keeps the agreement of a bank's
// account a run that prints or sends marks it with (CARCONVENIO), or one
// holding a number that is not an event title's. The event generator
// numbers its titles from the events' own series (db::convenioDosEventos,
// key "001|||EVENTOS") and prints nothing, so an event title holding a
// number and no agreement, or only the events' series, was never printed
// nor sent by a bank's account. As an SQL condition over XOVDCAR's columns.
inline constexpr const char* kCondicaoImpressoOuEnviado =
    "(CARREMESSA = 'S' OR TRIM(COALESCE(CARCONVENIO, '')) NOT IN ('', '001|||EVENTOS') OR (CARTIPPAG <> 'E' AND "
    "TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> ''))";

// ---- Running sequence of the school year (XOVDPAR.PARNUMSEQ)
// Takes the next number of the unit's year (database), in a transaction of
// its own so that the row is never held for a whole run: two runs at once
// get numbers of their own. When the caller's unit of work is rolled back
// before any commit, the numbers go back while they are still the last ones
// taken. nullopt when the parameters row is missing or the update fails,
// with the user's text in erro (kOutraEstacaoGerando first when another
// workstation held the row for longer than the wait allows).
std::optional<int> tomaNumeroDaSequencia(const QString& unidade, const QString& ano, QString* erro = nullptr);
// Takes the next quantidade numbers at once (a run that numbers many
// parcels); the first of them.
std::optional<int> tomaNumerosDaSequencia(const QString& unidade, const QString& ano, int quantidade,
                                          QString* erro = nullptr);
inline const QString kOutraEstacaoGerando =
    QStringLiteral("Outra estação está gerando títulos deste ano neste momento e ocupa a seqüência do ano. "
                   "Espere que ela termine e tente de novo; nada foi gravado.");
// CARNUMSEQ: four digits ("0041"); from 10000 on the number as it is
// ("10000"), the column being wide enough, so a large year never stops a run.
QString numeroDaSequencia(int numero);

// ---- Plan rows of a student's parcel (XOVDPLAN; database); ok false on a
// failed query, with the user's text of the failure in erro.
QList<LinhaDePlano> lePlano(const QString& unidade, const QString& ano, const QString& rgm, const QString& parcela,
                            bool* ok, QString* erro = nullptr);
// The same rows for every student at once, by RGM (a student's first row),
// for a run over many students.
QHash<QString, LinhaDePlano> lePlanosDaParcela(const QString& unidade, const QString& ano, const QString& parcela,
                                               bool* ok);

}  // namespace billing
