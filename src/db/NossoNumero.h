#pragma once
#include "db/ConvenioDoTitulo.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

// Nosso números: one series per bank agreement. Every run that gives a
// title a nosso número (the booklets that record titles, the events, the
// editions, the boleto generation, second copies, remittances) takes it
// here, from the agreement's one counter (XOVDCONV), and checks the numbers
// it is about to give against the key every title of the bank shares
// (DESIGN-NOTES.md, "Nosso número: one series per bank agreement").
namespace db {

class ComandoDaUnidade;  // db/Consulta.h

// The agreement of a run that names only its bank (the events and booklets
// of bank 001, the Unibanco and HSBC booklets, the Banco do Brasil
// remittance): the agreement of the school's account at that bank (the
// bank-accounts table by key, else the boleto component's accounts), or the
// bank alone when the school has none there. At Banco do Brasil it is the
// agreement code the remittance forms its numbers with (XOVDCAP), else the
// first account's. nullopt with erro when the accounts could not be read.
std::optional<Convenio> convenioDoBanco(const QString& banco, QString* erro);

// Takes `quantidade` numbers in a row from the agreement's counter and
// returns the first: never below `piso` (the first number of an account's
// range, the number an account row or the year's parameters held before the
// counter was the agreement's, or the number the user typed), and never
// past `fim` when fim is above 0 (the range is then spent: nullopt with
// erro, and nothing taken). Taken in a short transaction of its own, so two
// workstations never get the same numbers and neither waits for the other's
// run; inside a unit of work that then rolls back before any commit, the
// numbers go back while no one took numbers after them. quantidade 0 only
// moves the counter up to piso.
std::optional<qint64> tomaNossosNumeros(const Convenio& c, qint64 quantidade, qint64 piso, qint64 fim, QString* erro);

// The same for a run that picks no number of its own (events, second
// copies, the Banco do Brasil remittance): numbers that no title of the
// bank holds, open or settled. Where titles hold some of the numbers taken
// (given before the counter was the agreement's, or by a hand that set a
// counter back), the counter moves to the first numbers in a row that no
// title holds and takes again. `base` is added to a number to give its stored form (the Banco do
// Brasil agreement code in front of it: code * 100000), 0 otherwise.
std::optional<qint64> tomaNossosNumerosLivres(const Convenio& c, qint64 quantidade, qint64 piso, qint64 fim, qint64 base,
                                              QString* erro);

// The numbers that titles of the bank (any unit, any year, open or settled)
// hold from primeiro to ultimo, read as numbers, in ascending order.
std::optional<QList<qint64>> numerosOcupados(const QString& banco, qint64 primeiro, qint64 ultimo, QString* erro);

// The agreement's next number without taking it (1 before its first
// number); nullopt with erro when it could not be read.
std::optional<qint64> proximoNossoNumero(const Convenio& c, QString* erro);

// For a run that names only its bank and whose first number the user
// types: the number its box proposes (the bank agreement's next number, or
// `doAno`, the year's PARNUMSEQ, when that is higher), and the move of the
// agreement's counter up to `proximo` once the run gave its numbers. At
// Banco do Brasil such a run gives plain numbers: the counter is the
// events' (convenioDosEventos), never the agreement's.
std::optional<qint64> nossoNumeroPropostoDoBanco(const QString& banco, qint64 doAno, QString* erro);
bool avancaNossoNumeroDoBanco(const QString& banco, qint64 proximo, QString* erro);
// The agreement such a run numbers under (at Banco do Brasil the events'
// series); nullopt with erro when the accounts could not be read.
std::optional<Convenio> convenioDosNumerosDigitados(const QString& banco, QString* erro);

// The refusal of a run that would give the numbers primeiro to
// primeiro + quantos - 1 of the bank when a title of that bank (any unit,
// any year, open or settled) already holds one of them, naming each number
// and its title; or when they could not be read. Empty when all are free.
// Numbers are compared as numbers ("0501" is 501).
QString faixaDeNossoNumeroOcupada(const QString& banco, qint64 primeiro, qint64 quantos);

// The largest number a run may give on an agreement of the bank. At Banco
// do Brasil it is 99999: the nosso número is the six-digit agreement code
// and five digits of the counter, and a counter past them leaves every
// later run of the agreement without a number. Elsewhere it is the largest
// that the year's title sequence (PARNUMSEQ, which a run whose first number
// is typed leaves at the number after the next) still holds.
qint64 maiorNossoNumero(const QString& banco);

// The refusal of a run whose first number the user types, before anything
// is written: its numbers primeiro to primeiro + quantos - 1 must fit the
// agreement (maiorNossoNumero) and be free (faixaDeNossoNumeroOcupada).
// Empty when the run may go on.
QString recusaDaFaixaDigitada(const QString& banco, qint64 primeiro, qint64 quantos);

// How a title of a bank is found by its number read as a number ("0501" is
// 501), on the index IX_XOVDCAR_NOSSO_NUMERO: the expression over a
// title's columns, and the value it takes for a bank and a number (the
// bank, "|", the number without its leading zeros padded with zeros to 20).
inline constexpr const char* kNossoNumeroDoBanco =
    "TRIM(COALESCE(CARNUMBAN, '')) || '|' || LPAD(TRIM(LEADING '0' FROM TRIM(CARNOSSO)), 20, '0')";
QString chaveDoNossoNumero(const QString& banco, const QString& nosso);
// A number read as a number, as the key above takes it: without its blanks
// and leading zeros ("0501" is "501").
QString semZerosAEsquerda(const QString& nosso);

// A title by its key: unit, school year, RGM, type and parcel.
struct ChaveDoTitulo {
    QString unidade, ano, rgm, tipo, parcela;
    bool operator==(const ChaveDoTitulo&) const = default;
};

// For a run whose numbers are not the counter's but formed from the title
// itself: the refusal of giving the title `titulo` the number `nosso` of
// the bank when another title of that bank (any unit, any year, open or
// settled) holds it, naming the number, each title holding it and what to
// do (`oQueFazer`); or when they could not be read. Empty when the number is
// free or only the title itself holds it (a run made again). `descricao`
// names the title in the message ("RGM 00011, parcela 03"). Numbers are
// compared as numbers.
QString nossoNumeroDeOutroTitulo(const QString& banco, const QString& nosso, const ChaveDoTitulo& titulo, const QString& descricao,
                                 const QString& oQueFazer);

// The same check for a run that gives many titles their numbers inside one
// unit of work (the generation with remittance, the Itaú 172 remittance,
// the Banco do Brasil restoration): its statement is prepared at the
// run's first title and only run for the next ones (db::ComandoDaUnidade).
// Made for one run, inside its unit of work.
class ConferenciaDoNossoNumero {
public:
    ConferenciaDoNossoNumero();
    ~ConferenciaDoNossoNumero();
    ConferenciaDoNossoNumero(const ConferenciaDoNossoNumero&) = delete;
    ConferenciaDoNossoNumero& operator=(const ConferenciaDoNossoNumero&) = delete;

    // nossoNumeroDeOutroTitulo's answer.
    QString deOutroTitulo(const QString& banco, const QString& nosso, const ChaveDoTitulo& titulo, const QString& descricao,
                          const QString& oQueFazer);

private:
    std::unique_ptr<ComandoDaUnidade> comando_;
};

// Whether a title holds no number yet (semNossoNumero, ConvenioDoTitulo.h),
// as a condition over XOVDCAR's columns.
inline constexpr const char* kSemNossoNumero = "TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) = ''";

// The database refused a title because its nosso número is held (the
// message of the key's index).
bool nossoNumeroRepetido(const QString& erroDoBanco);

// What the user is told when a title of the bank could not take the number
// `nosso` because another open title holds it: the number and that title
// (unit, year, RGM, type, parcel), in the program's words. `titulo` names
// the title that was being written ("RGM 00011, parcela 03"). `oQueFazer`
// tells how to go on; empty: the run takes its numbers from the agreement's
// counter and is to be made again.
QString mensagemDeNossoNumeroRepetido(const QString& banco, const QString& nosso, const QString& titulo,
                                      const QString& oQueFazer = {});

// A title's bank and nosso número are its identity from the moment a slip
// is printed or a file sent: the bank finds the payment by them. A run that
// numbers, stamps or sends titles of a bank (the remittances, the booklets
// and event runs that record their numbers, the boleto generation) takes
// only a title that is open and holds no number yet (empty or all zeros) or
// a number of its own bank and agreement; it never renumbers, resends or
// rewrites a title another bank's run numbered, nor a paid one, and names
// each title it refuses.
// The rule: DESIGN-NOTES.md, "Nosso número: one series per bank agreement".

// The series a run gives its numbers in: its bank and, where the bank's
// numbers carry their agreement in front of a counter (Banco do Brasil: the
// six-digit agreement code, then five digits), the agreement code and the
// counter's digits. A title carries only its bank, so for other banks the
// bank is the agreement.
struct SerieDoConvenio {
    QString banco;
    QString convenio;            // empty: the numbers carry no agreement
    int digitosDoContador = 0;   // the digits after the agreement code
    // The run's agreement (Convenio::chave), which every title it numbers,
    // prints or sends keeps with its number (CARCONVENIO). A title that keeps
    // another agreement is not the run's, number or not. Empty: a run that
    // knows only its bank; it leaves alone only what another bank's
    // agreement marked.
    QString chaveDoConvenio;
    // Whether a title of the run's bank that holds a number but kept no
    // agreement (numbered before titles kept it) is taken as the run's. Only
    // where nothing else can be told: a run of an agreement that cannot tell
    // its numbers from another agreement's of the bank says false, and such
    // a title is left out, named.
    bool aceitaSemConvenio = true;
};

// The series of a run that numbers, prints or sends under the agreement
// c: its bank and key, and at Banco do Brasil (not the events' numbers) the
// agreement code its numbers carry in front of five digits of the counter.
// Every run that knows its agreement builds its series here.
SerieDoConvenio serieDoConvenio(const Convenio& c, bool aceitaSemConvenio = true);
// The same for an agreement's key (Convenio::chave); a key that names no
// agreement gives the series of the bank `banco` alone.
SerieDoConvenio serieDaChave(const QString& banco, const QString& chave, bool aceitaSemConvenio = true);

// A condition over a title's columns with the values it binds, in order.
struct CondicaoSql {
    QString sql;
    QVariantList valores;
};

// The title a run of `serie` may number or send: open (no payment date, or
// one before 1950) and holding no number, or a number of the run's bank
// (and agreement); and keeping no agreement, or the run's (a run that
// knows only its bank: any of its own bank's). `tabela` qualifies the columns ("T" for T.CARNOSSO);
// empty: unqualified. For a statement's WHERE and for an UPDATE's guard
// against a title another workstation numbered meanwhile.
CondicaoSql condicaoDeTituloNumeravel(const SerieDoConvenio& serie, const QString& tabela = {});

// Why a run of `serie` may not number or send a title of bank `bancoDoTitulo`
// holding `nosso`, paid on `pagamento` and keeping the agreement
// `convenioDoTitulo` (CARCONVENIO); empty when it may. The same test as
// condicaoDeTituloNumeravel, for a title already read.
QString recusaDoTitulo(const SerieDoConvenio& serie, const QString& bancoDoTitulo, const QString& nosso, const QDate& pagamento,
                       const QString& convenioDoTitulo = {});

// Whether the agreement is the only one whose counter ever gave numbers at
// its bank (the events' series aside): then a number of the bank that a
// title holds without the agreement it was given under can only be this
// agreement's. nullopt with erro when the counters could not be read.
std::optional<bool> unicoConvenioDoBanco(const Convenio& c, QString* erro);

// Whether a title that keeps the agreement `convenioDoTitulo` and holds
// `nosso` was already numbered or sent under the run's own agreement: a
// title the run re-sends as it stands (its number, due date and amount are
// the slip's the payer holds).
bool jaEDaSerie(const SerieDoConvenio& serie, const QString& convenioDoTitulo);

// The titles among `titulos` (rows with CARNUMUNI, CARANOLET, CARNUMMAT,
// CARTIPPAG, CARNUMPAR, CARNUMBAN, CARNOSSO, CARDATPAG and CARCONVENIO) a run of `serie`
// may not number or send, each named with why ("unidade 01, ano 2026, RGM
// 00011, tipo P, parcela 03: já tem o nosso número 1234 do banco 341").
// Empty when it may take them all.
QStringList titulosDeOutroBanco(const SerieDoConvenio& serie, const QList<QSqlRecord>& titulos);

// What the user is told of the titles a run left out: a heading and one
// line each.
QString mensagemDeTitulosRecusados(const QStringList& recusados);

}  // namespace db
