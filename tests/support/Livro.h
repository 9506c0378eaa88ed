#pragma once
#include <QDate>
#include <QHash>
#include <QVariant>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The ledger of a seeded school's life: what its clerks and runs set, kept
// by the test as they do it, never read back from the program. For every
// year record saved, the discount, due day and fee typed for that year; for
// every title a run or save causes, its key, due date and the cents it
// bills, worked out here from what the school itself set (the class fee,
// the child's discount and due day of that year); and every payment made,
// with its fine and interest worked out here too. The checks take their
// expected values from it.
//
// Where the program decides something the school cannot know in advance
// (which of two cents a fee halfway between them bills, whether a child
// who left in the middle of the year is billed a month before he left, the
// number a run gives a title), the ledger says so on the entry, and a check
// compares and reports what differs; it never takes the program's answer
// as its own.
namespace escolas {

// A fee after a discount typed in the "% Desconto" box, in cents, worked
// out exactly and rounded once: the cent, and whether the exact value lies
// halfway between two cents (either is then right).
struct ValorEsperado {
    qint64 centavos = 0;
    bool empate = false;
};
ValorEsperado valorComDesconto(qint64 centavos, const QString& desconto);
// The same fee after its discount with amounts added to it (an event's
// value, in 1/10,000 of a real, as typed), the whole rounded once; an
// amount typed past the cent may be added as typed or at its cent, so
// when the two give different cents the lower is taken and either is
// right (empate).
ValorEsperado valorComDescontoEAcrescimos(qint64 centavos, const QString& desconto, const QList<qint64>& acrescimos);
// An amount as typed ("12,345"), in 1/10,000 of a real; nullopt when it
// is no amount or has more decimals than that.
std::optional<qint64> decimosDeMilesimoDigitados(const QString& digitado);
// Whether a discount as typed is a full scholarship (100 % or more).
bool descontoIntegral(const QString& desconto);

// The due date of a due day in a month: the month's last day when it has
// no such day.
QDate vencimento(int ano, int mes, int dia);

// What the counter receives for a title paid on a day, by the general rule
// of the settlement grid: a fine of the unit's fine percentage when paid
// after the due date, then simple interest on value plus fine for each day
// late at the daily rate of the month of entry; worked exactly and rounded
// once to the cent, a half cent going up. Percentages in 1/10,000 of a
// point (2 % is 20000).
struct Recebimento {
    qint64 centavos = 0;  // the amount to receive
    qint64 multa = 0;     // the fine alone
    qint64 juros = 0;     // the interest alone (centavos - value - multa)
};
Recebimento aReceber(qint64 valor, const QDate& vencimento, const QDate& pagamento, qint64 multaPercentual = 0,
                     qint64 jurosAoDia = 0);

// The corrected value the overdue lists and letters print of a title that
// bills valor cents, due on vencimento, on the day hoje: a fine of 2 % and
// 0,1 % of the value for each whole day from the due date to hoje (none
// when hoje is not past it), on the value alone; worked exactly and rounded
// once to the cent, a half cent going up.
qint64 corrigido(qint64 valor, const QDate& vencimento, const QDate& hoje);

// An amount typed in a money box, in cents: the cent the box shows, a half
// cent going up ("10,005" is 1001). Empty or not a number: nullopt.
std::optional<qint64> centavosDigitados(const QString& digitado);

// A year record as the school saved it: the class, type, the discount,
// due day and fee typed that year.
struct MatriculaDoLivro {
    QString unidade, ano, rgm;
    QString serie, turma, tipo;
    QString desconto;          // as typed; empty: none
    int dia = 0;               // 0: blank
    qint64 mensalidade = 0;    // the fee typed for the child, cents; 0: the class fee
    QString como;              // the save that set it ("ficha", "matrícula automática", "112")
    QDate saida;               // the transfer date saved with a "T" record; invalid: none
    bool carne = true;         // "Gerar Carnê ?" ticked (HIS_CARNE "S")
    QDate entrada;             // "Data da Matrícula" as typed (he came on that day); invalid: none
    QString chamada;           // "Nº Chamada" as typed ("07")
    QString familia;           // the family code the save filed him under
    QString parcelas;          // "Qtd Parcelas" as typed (his row's, the yearly runs' count)
};

// A student's row in a unit as the school's saves left it: the type,
// discount, due day and "Qtd Parcelas" the last save typed (utility 112
// zeroes every discount and turns "D" into "N").
struct AlunoDoLivro {
    QString tipo, desconto;
    int dia = 0;
    QString parcelas;
};

// A row of the plan register of a student's parcel: its due date and,
// when typed, its value (cents) and discount.
struct PlanoDoLivro {
    QString unidade, ano, rgm, parcela;
    QDate vencimento;
    qint64 centavos = 0;       // 0: none typed
    QString desconto;          // empty: none typed
};

// An event marked for a student in a month of a school year: its code
// and value as typed.
struct EventoMarcado {
    QString unidade, ano, rgm;
    int mes = 0;
    int codigo = 0;
    QString valor;
};

// A titles-table row as to its payment: the payment date (invalid: open)
// and the amount received, in 1/10,000 of a real.
struct PagoNaTabela {
    QDate data;
    qint64 recebido = 0;
};
// Each title of the table by key (chaveDoTitulo), as to its payment; the
// reason in erro when unread.
std::optional<QHash<QString, PagoNaTabela>> pagosNaTabela(QString* erro);
// The payment of a row read from the titles table (CARDATPAG, CARVALPAG):
// a date before 1950 is no payment.
PagoNaTabela pagoNaLinha(const QVariant& data, const QVariant& recebido);

// A title as the titles table holds it after a run: what it bills, in
// 1/10,000 of a real, and its due date.
struct GravadoNaTabela {
    qint64 unidades = 0;
    QDate vencimento;
};
// The titles of the unit's school year, parcel and type in the table, by
// key (chaveDoTitulo, an event title under its code), those whose keys are
// in existiam left out; nullopt and the database's reason in erro when
// unread.
std::optional<QMap<QString, GravadoNaTabela>> gravadosNaParcela(const QString& unidade, const QString& ano, const QString& parcela,
                                                                const QString& tipo, const QSet<QString>& existiam, QString* erro);

// A title the school caused.
struct TituloDoLivro {
    QString unidade, ano, rgm, tipo, parcela;
    int evento = 0;
    QDate vencimento;
    qint64 centavos = 0;       // what it bills
    bool empate = false;       // halfway between two cents: centavos or one more
    // The program decides whether it is billed at all (a child who left
    // after the month): the ledger holds it as the title it must be when
    // billed.
    bool talvez = false;
    QString causa;             // the run or save that caused it
    // A family's title (the family booklets): the RGMs of the other
    // children it bills, whose parcel it is.
    QStringList filhos;
    QString chave() const;     // "unit/year/RGM/type/parcel/event"
};
QString chaveDoTitulo(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                      const QString& parcela, int evento = 0);

// A payment the school made of a title.
struct PagamentoDoLivro {
    QString chave;             // the title's
    QString unidade, ano;      // the title's unit and school year
    QDate data;
    qint64 centavos = 0;       // received
    qint64 multa = 0, juros = 0;
    bool empate = false;       // received what a title halfway between two cents bills: centavos or one more
    QString como;              // "caixa", "retorno Itaú", ...
    QDate desfeitoEm;          // the day the counter undid it; invalid: it stands
    bool vale() const { return !desfeitoEm.isValid(); }
};

class Livro {
public:
    // The year record saved (replacing one of the same unit, year and RGM).
    // His discount typed is his student's row's from now on; his records of
    // earlier years in the unit keep the one the row held before.
    void matricula(const MatriculaDoLivro& m);
    // Every student's discount zeroed ("112 - Zerar Descontos" run for the
    // school year ano): the student's row, which the years billed from now
    // on are billed with; every record of a year before ano keeps the
    // discount it had.
    void zeraDescontos(const QString& ano);
    // The year record of the unit, year and RGM as saved; null when none was.
    const MatriculaDoLivro* matricula(const QString& unidade, const QString& ano, const QString& rgm) const;
    // The automatic enrolment of the unit's year into the next: each
    // record whose student's row is neither "T" nor "A" carried into the
    // series that follows his in the unit's class order (none after the
    // last), with its class, type, fee and transfer date; the student's row
    // as it was.
    void matriculaAutomatica(const QString& unidade, const QString& ano, const QStringList& seriesEmOrdem);
    // The year record deleted ("Excluir Histórico").
    void excluiMatricula(const QString& unidade, const QString& ano, const QString& rgm);
    // "114 - MANUTENÇÃO MATRIC CONFIRMADAS" run for the school year: every
    // record of the year in every unit with "Gerar Carnê" unticked, of a
    // student whose discount that year is under 100 %, that no title of
    // the ledger bills (in its unit, year and RGM; a family's title bills
    // each child it names) goes; a billed one stays.
    // The student's row is as it was. The keys ("unit/year/RGM") of those
    // gone.
    QStringList confirmaMatriculas(const QString& ano);
    // The records of the unit's school year, in the order of the RGMs.
    QList<MatriculaDoLivro> matriculasDoAno(const QString& unidade, const QString& ano) const;
    // The student's row in the unit; null when no save made it.
    const AlunoDoLivro* aluno(const QString& unidade, const QString& rgm) const;

    // A plan row saved (replacing one of the same parcel).
    void planeja(const PlanoDoLivro& p);
    const PlanoDoLivro* plano(const QString& unidade, const QString& ano, const QString& rgm, const QString& parcela) const;
    // Whether the plan register holds a fee row of the RGM's year in the unit.
    bool temPlano(const QString& unidade, const QString& ano, const QString& rgm) const;
    // The first day of a month (1 to 12) of the RGM's school year in the
    // unit, on his own calendar: the calendar year his plan rows typed fall
    // due in that month (the school year's number when one of them does),
    // else the school year's number (an August-to-July child's February of
    // school year 2029 is February 2030).
    QDate mesDoAluno(const QString& unidade, const QString& ano, const QString& rgm, int mes) const;

    // An event marked for a student in a month.
    void marcaEvento(const EventoMarcado& m);
    // The events marked for the RGM's month of the year in the unit.
    QList<EventoMarcado> eventosDoMes(const QString& unidade, const QString& ano, const QString& rgm, int mes) const;

    // The discount of a school year of the RGM in the unit, as typed
    // (empty: none): the one his student's row held when the school first
    // changed it for a later year of his (a save of a later year's record,
    // a 112 run for a later year), which closed the year; a year not closed
    // so, his discount now. However the year was billed (with the discount,
    // by the Quelm edition's run at the full fee, by a family's title), it
    // is the discount the school gave him that year. nullopt when the
    // ledger knows no such student.
    std::optional<QString> descontoDoAno(const QString& unidade, const QString& ano, const QString& rgm) const;
    // The student's row as the school year of the RGM in the unit keeps it
    // (discount and due day): as it was when the school first changed it
    // for a later year of his; a year not closed so, his row now. Null when
    // the ledger knows no such student.
    const AlunoDoLivro* alunoNoAno(const QString& unidade, const QString& ano, const QString& rgm) const;

    // A title billed (replacing one of the same key).
    void cobra(const TituloDoLivro& t);
    // A title the clerk deleted (the titles a child leaves behind, deleted
    // when his unit closes): the ledger bills it no more.
    void exclui(const QString& chave);
    const TituloDoLivro* titulo(const QString& chave) const;
    // The family's title of the unit that bills the RGM's parcel (of the
    // type) for him, he being one of its other children; null when none.
    const TituloDoLivro* naFamilia(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                                   const QString& parcela) const;
    const QMap<QString, TituloDoLivro>& titulos() const { return titulos_; }

    void paga(const PagamentoDoLivro& p);
    // The title's standing payment undone on the day ("[F8] Limpar
    // Alteração"): the title is open again; false when none stood.
    bool desfaz(const QString& chave, const QDate& dia);
    // A payment of a slip of the title by the bank's return: it settles the
    // title only when the title stands open (a title paid at the counter or
    // by an earlier return keeps that payment). Whether it settled.
    bool pagaPeloBanco(const QString& chave, const QDate& data, qint64 centavos, const QString& como);
    // Every payment made, in order, those undone among them (vale()).
    const QList<PagamentoDoLivro>& pagamentos() const { return pagamentos_; }
    // The standing payment of a title; null when it is open.
    const PagamentoDoLivro* pagamento(const QString& chave) const;

    // The titles a run must have written in the unit's year and parcel
    // (of the type given, "P" unless told), as the ledger bills them, set against those the run
    // wrote: each one the ledger bills is entered; one the run did not
    // write, or wrote at another amount or due date, and one it wrote that
    // the ledger does not bill go to achados. A title whose billing the
    // program decides (talvez) is entered when the run wrote it, at the
    // ledger's amount. The titles that existed before the run (existiam:
    // their keys) are the run's to leave alone: neither expected nor
    // named.
    void registraAExecucao(const QList<TituloDoLivro>& esperados, const QString& unidade, const QString& ano,
                           const QString& parcela, const QString& causa, const QString& tipo = QStringLiteral("P"),
                           const QSet<QString>& existiam = {});

    // Each title of the ledger as the titles table holds it now: the cents
    // it bills (CARVALCAR, to the 1/10,000 of a real) and due date; a title
    // the ledger paid, the payment's date and amount (CARDATPAG, CARVALPAG).
    // One line per title that differs.
    QStringList confereComOBanco() const;
    // Each title the ledger paid or left open as the titles table holds it
    // now: one it paid (its standing payment) holds that date and amount
    // received; one of its titles it never paid, or whose payment was
    // undone, stands open. Titles of the table the ledger does not bill are
    // told apart: a payment of one holds its date and amount. One line per
    // title that differs.
    QStringList confereOsPagamentos(const QHash<QString, PagoNaTabela>& tabela) const;

    // What a check of the ledger against the school found while it was
    // lived (a title the ledger bills that the run did not write, one at
    // another amount), each line naming the moment.
    QStringList achados;

private:
    QMap<QString, MatriculaDoLivro> matriculas_;
    QMap<QString, AlunoDoLivro> alunos_;  // "unit/RGM": his row as the saves left it
    // "unit/RGM": each change of his row for a later year, in order: the
    // year it was for and the row as it was before it.
    QMap<QString, QList<std::pair<QString, AlunoDoLivro>>> mudancas_;
    void mudaParaOAno(const QString& aluno, const QString& ano);
    QMap<QString, PlanoDoLivro> planos_;  // "unit/year/RGM/parcel"
    QList<EventoMarcado> eventos_;
    QMap<QString, TituloDoLivro> titulos_;
    QList<PagamentoDoLivro> pagamentos_;
};

}  // namespace escolas
