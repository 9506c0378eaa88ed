#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The history's counter payments, made as clerks make them: the parcel of
// every third followed child is paid on a drawn day from 5 days before its
// due date to 60 days after it, in the settlement window ("BAIXA DE
// TÍTULOS  E EVENTOS"): only the payment date typed, then F5. Every second
// payment is by cheque: after the date, "[F7] Lançto de Cheque" opens the
// title's cheque window, whose cheque for the amount to receive the clerk
// completes (HistoriaDosCheques.h) before F5. Of the others some have a
// smaller "Valor Pago" typed (a partial payment), and some are undone a
// month later ("[F8] Limpar Alteração", "Sim", F5) and paid again, whole,
// on a day of the month after the undo. Edition 1's window takes payment
// dates of the present year only: its payments go through the counter's
// save itself, the cheque put on the row as the cheque window leaves it.
// The fine and interest each payment must carry are worked by the history
// itself from the rates the school typed in its parameters (the general
// rule, edition 4's, none in editions 3 and 11), to the cent. Each payment
// and each undoing goes into the history's ledger next to its title.
namespace escolas {

struct Escola;
struct Aluno;
struct Historia;

// A payment the counter took, or undid.
struct PagamentoNoCaixa {
    enum class Tipo { Inteiro, Parcial, Desfeito };
    QString titulo;  // unit/year/RGM/type/parcel/event, as titulosAgora keys it
    Tipo tipo = Tipo::Inteiro;
    bool comCheque = false;  // paid with a cheque (HistoriaDosCheques.h)
    bool deNovo = false;     // paid again after its payment was undone
    // Charged on the ledger's title; false: on the grid's due date and
    // value, for a title of a run the ledger does not bill yet.
    bool doLivro = true;
    QString quando;          // the history's month: "03/2027"
    QDate vencimento, pagamento;
    int dias = 0;            // days late
    // Cents: the value the ledger's title bills, and the fine, interest and
    // amount to receive the history works out from it (in edition 4 a late
    // title is charged its class fee).
    qint64 valor = 0, multa = 0, juros = 0, receber = 0;
    qint64 pago = 0;         // what the title must hold as received (typed, for a partial)
    qint64 multaGuardada = 0;  // what the title must hold as its fine (edition 4: fine and interest)
    // What the grid showed once the date was typed: "Valor Multa" and
    // "Valor Receber" (empty for a payment by cheque, made by the save).
    QString multaNaGrade, receberNaGrade;
    // What the cheque window's list showed as the value of the cheque it
    // made for the row, the amount to receive (empty: no cheque window).
    QString chequeNaLista;
    // What the window's "Totais =>" footer showed against the sums of its
    // rows just before the save, where they differ (empty: they agree).
    QString totaisNaJanela;
};

// The late charges of a school as it typed them: the fine percentage and
// each month's daily interest, in units of 1/10,000 %.
struct TaxasDoBalcao {
    qint64 multa = 0;
    qint64 diaria[12] = {};
    static TaxasDoBalcao lidas(const QString& multa, const QStringList& diarias);
};

// The charges of a title of valor cents paid dias days late, by the
// general rule (the fine on the value, then the value and fine grown by the
// day's rate times the days, over 100 and over 100 again) and by edition
// 4's (the fine once on the first day late and twice from the second, then
// the day's rate compounded from the third day on). Worked exactly, each
// rounded once to the cent, a half cent up.
struct Encargos {
    qint64 multa = 0, receber = 0;
};
Encargos encargosGerais(qint64 valor, qint64 multa, qint64 diaria, int dias);
Encargos encargosDaEdicao4(qint64 valor, qint64 multa, qint64 diaria, int dias);

// What the counter must take for a title of valor cents of the child's
// series in the unit, due on vencimento and paid on pagamento, its date
// typed on the day hoje, by the school's edition and the rates it typed:
// the general rule (the daily rate of hoje's month), edition 4's (a late
// title charged its class fee, the daily rate of the payment's month), or
// none (editions 3 and 11).
struct CobradoNoBalcao {
    qint64 valor = 0;          // what it is charged on
    qint64 multa = 0, juros = 0, receber = 0;
    qint64 multaGuardada = 0;  // what the title keeps as its fine (edition 4: fine and interest)
};
CobradoNoBalcao cobradoNoBalcao(const Escola& e, const QString& unidade, const QString& serie, qint64 valor,
                                const QDate& vencimento, const QDate& pagamento, const QDate& hoje);

// A payment the history will make: the child's parcel of the school year,
// and the days from its due date.
struct PagamentoMarcado {
    static constexpr int kDesfazer = 1000;  // dias of the undo of a payment made
    QString ano, unidade, rgm, serie, parcela;
    int dias = 0;
    bool parcial = false, desfaz = false;
    QDate ate;  // made at the end of the history's month holding this day
    QDate em;   // a payment made again after an undo: its own day (dias then unused)
};

// The event titles the counter takes in a school year of the history,
// drawn for the seed on a stream of their own (SorteDoAno.h), so every
// other draw of the history stays as it was: how many (one or two), each
// one's day from its title's due date (5 days before it to 60 after it),
// which of the titles falling due then is taken, and the late percentage
// ("% Multa") the clerk types for the event of the first one in the
// events-per-class window before taking it (empty: none typed, the event
// keeps the one it has).
struct EventosNoBalcao {
    int quantos = 0;
    QList<int> dias;
    quint64 escolha = 0;
    QString percentual;
    int pagos = 0;  // taken so far
};
EventosNoBalcao eventosNoBalcao(quint64 semente, int indiceDoAno);

// At the history's month ending fimDoMes, the clerk takes at the counter
// the year's next event titles: an open event title of the ledger (of any
// school year, of a child whose record of that year the school keeps)
// whose day, the drawn days from its due date, falls in that month. In the
// settlement window of the title's school year and unit he types the
// payment date on its row, then F5 (edition 1's window takes dates of the
// present year only: there through the counter's save itself). By the
// event titles' rule the counter takes the title's value, grown once by
// the event's late percentage when paid after its due date, worked exactly
// and rounded once to the cent (no interest); the title's fine is left as
// the open title holds it, none. Each payment goes into the history's
// list and ledger. Empty, or what failed.
QString pagaEventosNoBalcao(Historia& h, EventosNoBalcao& sorteio, const QDate& fimDoMes);

// Makes, at the history's month ending fimDoMes, every marked payment due
// by then (those left in marcados wait), in the school of each one's year;
// then undoes those marked to be undone that were made the month before.
// Empty, or what failed.
QString pagaNoBalcao(Historia& h, QList<PagamentoMarcado>& marcados, const QDate& fimDoMes);

}  // namespace escolas
