#pragma once
#include "billing/RegrasDoTitulo.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

// The event titles of one event and parcel for the students of the year,
// numbered from a first nosso número with the year's running sequence.
namespace carnes {

struct PedidoDoCarneDeEventos {
    QString unidade, ano;
    QString serie, turma, rgm;  // optional filters
    QString evento;             // "07 - PASSEIO"
    QString dia, mes, parcela;  // two digits
    QString nossoInicial;
};

// The refusal text of the boxes ("" when the run may go on).
QString recusaDoPedido(const PedidoDoCarneDeEventos& pedido);

// Enrolled students of the year (abandoned left out; a transferred one is
// billed the months before he left) in RGM order, each with the discount
// of his year (PERDESDOANO, db::descontoDoAno) and due day; nullopt when the
// query failed.
std::optional<QList<QSqlRecord>> alunosDoCarneDeEventos(const PedidoDoCarneDeEventos& pedido);

// Whether some selected student already has the event's title of the
// parcel; nullopt when the query failed.
std::optional<bool> parcelaDeEventoExiste(const PedidoDoCarneDeEventos& pedido);

// The due date: the student's own day when above 0, else the typed day;
// a day the month lacks falls on its last day (billing::vencimentoNoMes).
// Invalid for a month outside 1 to 12 or a day outside 1 to 31.
QDate vencimentoDoEvento(int dia, int mes, int ano, int ALUDATVEN);

struct ResultadoDoCarneDeEventos {
    bool gravado = false;   // false: nothing was written
    QString erro;
    int novos = 0;
    QStringList regravados;  // names of the students whose title was rewritten
    QStringList quitados;    // names of the students whose title is settled (left as it was)
    // Students whose enrolment here does not bill the month: no title, named.
    QList<billing::AlunoSemTitulo> foraDaMatricula;
    qint64 proximo = 0;      // PARNUMSEQ after the run
};

// The run, as one unit of work.
ResultadoDoCarneDeEventos geraCarneDeEventos(const PedidoDoCarneDeEventos& pedido, const QList<QSqlRecord>& alunos);

}  // namespace carnes
