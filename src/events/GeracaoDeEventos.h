#pragma once
#include "billing/RegrasDoTitulo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The run of the event title generator: one title of the type and parcel for
// each selected student of the unit's school year, numbered with the running
// nosso número of the year (XOVDPAR.PARNUMSEQ).
namespace eventos {

struct PedidoDeGeracao {
    QString unidade, ano;
    QString serie, turma, rgm;  // blank: no filter
    QString tipo;               // the type box ("E - Eventos"); its first character counts
    QString evento;             // the event box ("03 - FESTA"); its first two characters are the code
    QString dia, mes, parcela;  // two digits each
    bool carnes = false;        // "Carnes" chosen instead of "Eventos"

    QString letraDoTipo() const { return tipo.left(1); }
    int codigoDoEvento() const;  // 0 when not a number
};

// The message that stops the run before anything is read (empty when it may
// run); nossoNumero is the text of the nosso-número box.
QString recusaDoPedido(const PedidoDeGeracao& pedido, const QString& nossoNumero);

// Whether titles of the type and parcel (and event) already exist for the
// selection. ok false, with the user's text in erro, when the query failed.
bool parcelaJaGerada(const PedidoDeGeracao& pedido, bool* ok, QString* erro = nullptr);

// The year's next nosso número (PARNUMSEQ); empty when the unit has no
// parameters for the year; nullopt with the user's text in erro when the
// query failed.
std::optional<QString> nossoNumeroDoAno(const QString& unidade, const QString& ano, QString* erro = nullptr);

struct ResultadoDaGeracao {
    bool ok = false;
    QString erro;
    int inseridos = 0, atualizados = 0, mantidos = 0;
    // Open titles left as they are, each named with why: one whose slip
    // another bank's run numbered keeps its amount and due date
    // (db::recusaDoTitulo).
    QStringList recusados;
    // Students left without a new title, each named with why: his
    // enrolment here does not bill the month (he left before it, or came
    // after it), or another unit or his family's title billed it.
    QList<billing::AlunoSemTitulo> foraDaMatricula, cobradosEmOutraUnidade;
    qint64 proximoNumero = 0;  // PARNUMSEQ after the run
};

// The due date of a student's title of the request's month: his own due
// day ("Dia do Vencimento") when he has one, else the day typed, by the
// titles' due-day rule (billing::vencimentoNoMes), in the calendar year
// given: the year of a title run again, or of the month of the event's
// dates or of the student's calendar (db::CalendarioDoAno) for a new one;
// the school year's number when none. The generator writes it and the event
// slips print it when the student has no title yet. Invalid when the day
// and month make no date.
QDate vencimentoDoAluno(const PedidoDeGeracao& pedido, int diaDoAluno, int anoDoCalendario = 0);

// The run, as one unit of work: the numbers of its new titles are taken
// from the year's counter in a short transaction of their own (a run of
// another workstation goes on meanwhile; a wait for the row is bounded), each
// new title takes the next one, and the counter is left at the last number
// + 2, as the generator always did. An unpaid existing title gets the new
// value, discount and due date; a paid one, and one holding another bank's
// nosso número, are left alone.
ResultadoDaGeracao geraTitulos(const PedidoDeGeracao& pedido);

struct ResultadoDaCopia {
    bool ok = false;
    QString erro;
    int inseridos = 0, existentes = 0;
    qint64 proximoNumero = 0;
    QString situacao;  // the status line of the run
};

// "Parcela deve ser maior que 01" when the month is below 2 (empty when the
// copy may run).
QString recusaDaCopia(const PedidoDeGeracao& pedido);

// Copies the unit's titles of the previous parcel (of the type and event,
// never "D" nor "M") into the chosen parcel, as one unit of work: a title
// that exists is left alone; a new one takes the next nosso número, the
// copied title's discount and, for "P" and "M", its value (for "E" the
// event's value). The due day is the typed one, or the copied title's day
// when that is later.
ResultadoDaCopia copiaParcelaAnterior(const PedidoDeGeracao& pedido);

// The activity-log line of a run.
QString linhaDeLogDaGeracao(const PedidoDeGeracao& pedido, bool existente, const QString& nossoNumero,
                            const QString& usuario, const QString& momento);

}  // namespace eventos
