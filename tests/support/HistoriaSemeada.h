#pragma once
#include "support/EscolaSemeada.h"
#include "support/HistoriaImpressa.h"
#include "support/HistoriaDasJanelasDeRemessa.h"
#include "support/HistoriaDosBancos.h"
#include "support/HistoriaDasSegundasVias.h"
#include "support/HistoriaDasExclusoes.h"
#include "support/HistoriaDasFichas.h"
#include "support/HistoriaDosTitulos.h"
#include "support/HistoriaDosCheques.h"
#include "support/HistoriaDoBalcao.h"
#include "support/HistoriaDosRefinanciamentos.h"
#include "support/HistoriaDosUtilitarios.h"
#include "support/HistoriaDoFechamento.h"
#include "support/HistoriaDoEventoDeAgosto.h"
#include "support/HistoriaDoCarneDeEventos.h"
#include "cnab/Retorno.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

// A seeded school lived through three school years, month by month, as its
// clerks live it (EscolaSemeada.h makes the first year's registers and
// students):
// - every month that month's parcel billed in every unit with students of
//   the year: in the first two years by the batch run ("G"), in the third
//   by a generator of the edition the seed deals to each unit and month
//   (HistoriaDosGeradores.h), every one of them in some month; and the
//   parcel of every third followed child paid at the counter on a day
//   drawn around its due date, late with its fine, partial or undone
//   (HistoriaDoBalcao.h), at the rates every unit's parameters hold;
// - a school of fewer than four units opens one in January of the second
//   year (its register, parameters and series saved through the windows);
//   some new schools' RGM counter is at its end when a child moves;
// - in a month of each year, children moved to another unit on a day of
//   the month, before the month's runs or between two units' runs, both
//   ways the student window allows: "T" and the transfer date saved in the
//   old unit, then a new RGM in the new unit, or the same RGM saved again
//   there, enrolled on that day (with a new RGM only before the old unit
//   billed the month; one who arrives in a unit that billed it already is
//   billed there by the yearly batch run, "Anual", for his RGM); in the
//   first year a month later the old unit's "T" record of the second
//   deleted ("Excluir  Histórico"); from the second year on one unit a
//   child leaves or goes to bills the month before the moves after them;
// - in November the year turn: the next year's parameters in every unit
//   but one, the automatic enrolment, "112 - Zerar Descontos" and "114",
//   then the late unit's parameters and automatic enrolment; a child
//   leaving at the year's end (his next year's record saved "T"), one whose
//   "T" record of the next year is deleted again, the others re-enrolled
//   through the student window when 114 removed their record, or leaving;
// - in some seeds, in a month of a later year after its moves, a child
//   enrolled in a second unit under his RGM while his record in the first
//   stays open, for a month or two, then saved "T" in the first
//   (MesEstudado::tambemUnidade);
// - in a month of each later year the refinancing of a child's debt of the
//   year before and another's split enrolment, their instalments paid
//   month by month, some on time, some late, some not
//   (HistoriaDosRefinanciamentos.h);
// - in the second year one child moved with a new RGM (to the unit opened
//   that year, when there is one), in the third one with his RGM;
// - school years that leave the calendar year: in November or December
//   the next year's enrolment ("M") billed in every unit through the Itaú
//   edition's run, "Gerar com vencimento no Ano Anterior" ticked; children
//   of the next year re-enrolled with "Qtd Parcelas" 13 and their booklet
//   run for the whole year in December (parcel 01 due that December,
//   02 to 13 in January to December); children whose next year is billed
//   from August to July through the plan register (parcel 01 due in
//   August, 06 in January of the year after);
// - units whose later school years run from August to July, every child's
//   plan rows typed at each turn (Vida::deAgostoAJulho): each month's
//   generator bills their January to July in the next calendar year, and
//   in a month drawn of those they bill an event held the month after
//   through the event generator (HistoriaDoEventoDeAgosto.h); in some
//   seeds one of them bills its first such year whole in its August by
//   the batch run's yearly kind ("Anual", every student) and runs no
//   month's generator for that year after it; in a month drawn of January
//   to July a child of such a year is moved into another class of his
//   unit (Vida::mudaDeClasseAteJulho); at each turn one child of each such
//   unit has his year set to 13 parcels, billed whole in its August
//   (Historia::trezeDeAgosto);
// - in a month of the first year the generation with remittance bills the
//   month's parcel in every unit, one unit's file after another's; months
//   later the Itaú return of those files read in another unit, paying two
//   of every three lines, and the month after a second return naming every
//   line again, those the first settled and those paid at the counter
//   among them (the editions that read Itaú returns, 3 and 10);
// - in a month of the first year of edition 11, the events booklet run
//   with a first number typed past the one its box proposes
//   (HistoriaDoCarneDeEventos.h);
// - in the month of the first year's remittances of editions 4, 6 and 9,
//   the Banco do Brasil remittance of the month's parcel (whose titles the
//   generation with remittance numbered); in edition 6 then the booklet
//   window's runs of the next parcels through the bank's accounts, one of
//   a six-digit agreement whose range reaches its end and one of seven
//   digits; months later the bank's return of both read (HistoriaDoBB.h);
// - in a month of the first year of editions 1 and 8, the Banco Real
//   remittance of the month's parcel (every other school in the month of
//   the Itaú remittance, over the titles it numbered, in the unit with the
//   most of them; else in the first unit with students), and its return
//   read at once.
// - in the first year (else the second) one unit bills its year ahead and
//   closes: every child of it moved out in a month (HistoriaDoFechamento.h),
//   every other one's "T" record saved with "Gerar Carnê" unticked, as the
//   first year's moves save the record of the unit a child leaves;
// - at the end of October of the first year, after its moves, "114 -
//   MANUTENÇÃO MATRIC CONFIRMADAS" for that year (HistoriaDosUtilitarios.h);
//   in most seeds before it a newcomer enrolled after October's runs has
//   left again, his record "T" with "Gerar Carnê" unticked and no title;
// - in each later year, children who leave the school ("T" and the day in
//   the unit they study in, "Gerar Carnê" unticked) and come back two or
//   three months later to that unit, under their RGM (the record saved "N"
//   again, the day he came back as its enrolment date) or a new one.
// In edition 6 every save of the history goes through that edition's own
// student window, "% Desconto" left empty.
// The children followed are the first year's normal ("N") students: the
// history knows, month by month, in which unit and under which RGM each
// studied.
namespace escolas {

// A month a child studied: the school year, the calendar month, the unit
// and his RGM there; the month's calendar year when it is not the school
// year's (a school year billed from December before it, or from August to
// July); and the unit and RGM of a second record of the year he held open
// that month, when he had one: either unit may bill the month, one of them.
struct MesEstudado {
    QString ano;
    int mes = 0;
    QString unidade, rgm;
    int anoDoMes = 0;  // 0: the school year's
    QString tambemUnidade, tambemRgm;  // empty: no second record
    QString parcela;  // the parcel its plan row dates in the month; empty: the month's own number
    // The unit he left bills this month late, after the move unticked
    // "Gerar Carnê" on his record there: a run that bills only the
    // records ticked bills him nowhere for it, the others there.
    bool talvez = false;
    int anoCivil() const { return anoDoMes ? anoDoMes : ano.toInt(); }
    QString parcelaQueCobra() const { return parcela.isEmpty() ? QString::number(mes).rightJustified(2, QLatin1Char('0')) : parcela; }
    bool emDuas() const { return !tambemUnidade.isEmpty(); }
};

struct Percurso {
    QString nome;
    QStringList rgms;           // every RGM he had, the first one first
    QString como;               // what the history did to him ("transferido ... com novo RGM em 03/2027")
    QList<MesEstudado> meses;   // in order
    // The unit and RGM he studied in that month of that year; none when he
    // did not study then.
    std::optional<MesEstudado> em(const QString& ano, int mes) const;
};

// A title as a return found it and left it.
struct TituloNoMomento {
    QString banco, nosso;  // the number without its leading zeros
    QString estado;        // payment date, amount, fine, settlement kind
    bool aberto = true;
};
// The titles by unit, year, RGM, type, parcel and event.
using TitulosNoMomento = QMap<QString, TituloNoMomento>;

// The titles as they stand; nullopt with the reason when the query failed.
std::optional<TitulosNoMomento> titulosAgora(QString* erro);
// Whether a title stands as a bank's return leaves one it settles: paid on
// that day for those cents, no fine, settled "A".
bool quitadoPeloRetorno(const TituloNoMomento& depois, const QDate& pagamento, qint64 centavos);

// A return file read in the history: its lines' numbers and amounts as the
// bank wrote them, the titles just before and after its reading.
struct RetornoLido {
    QString banco = QStringLiteral("341");  // the bank whose reader read it
    QString arquivo, unidade;
    QDate pagamento;
    QList<std::pair<QString, qint64>> linhas;  // nosso número (no leading zeros), cents
    // Line by line, the title the history sent the line's slip for
    // (unit/year/RGM/type/parcel/event) when the slip is the bank's own and
    // the line pays it; empty: a line that must settle nothing of the
    // history's (another bank's slip), or whose title the ledger keeps
    // itself (retornoDaRemessa).
    QStringList titulos;
    // Line by line, the agreement the line names, as the slips' lines name
    // it or the part of that the bank's line carries (Itaú: "agency/account";
    // Bradesco: columns 21-37); empty: none named. Two agreements of a bank
    // may give the same number: the line pays the slip of its own.
    QStringList convenios;
    TitulosNoMomento antes, depois;
};

// The Banco Real remittance of a month's parcel in one unit (the editions
// whose menus hold it, 1 and 8), made again for the next month, and the
// bank's first return of its slips, read at once in the return window for
// the firm's account (two of every three slips paid); or the run's refusal.
// A month later the bank's second return pays the other slips, late, and
// one of the first return's again (HistoriaDosBancos.h).
struct RemessaDoReal {
    QString unidade, ano, parcela;
    QString convenio;        // the firm's agency and account as the school typed them ("0123/7654321")
    QString recusa;          // what the run said when it wrote nothing
    QString arquivo;         // the file written
    QString reenvio;         // the file of the run made again for the next month (empty: refused, see recusaDoReenvio)
    QString recusaDoReenvio;
    // The RGMs whose record of the year the ledger held as "T" when it ran:
    // a remittance leaves a transferred record's titles out.
    QSet<QString> transferidos;
    QStringList detalhes;    // the detail lines the first return paid
    int baixados = 0, desconhecidos = 0;  // titles the first return settled, payments it kept unmatched
    TitulosNoMomento antes, depois;       // before the run, after the return
};

// A child of a unit billed from August to July whose school year the
// clerk sets to 13 parcels at the year turn ("Qtd Parcelas" 13 saved
// through the student window, after his plan rows from August to July),
// then bills whole in its August by the batch run's yearly kind typed for
// his RGM ("Anual"): parcels 01 to 12 on his plan rows, parcel 13 on a plan
// row of its own when the clerk typed one, else in December of the school
// year's number on his day (a 13-parcel year's parcel k falls in month
// k - 1), beside his parcel 12.
struct TrezeDeAgosto {
    QString unidade, ano, rgm;
    QDate plano13;     // the plan row typed for parcel 13; invalid: none
    QString mensagem;  // what the booklet run said (its title count)
};

struct Historia;
// Reads the return file lido.arquivo, written, in lido.unidade through its
// bank's reader, in the school year given, as the return window does; the
// titles just before and after it kept in lido. Empty, or what failed.
QString leORetorno(const Historia& h, const QString& ano, cnab::BancoDoRetorno banco, RetornoLido& lido);
// Ends a return file the history built as the bank would: the trailer,
// numbered after the `sequencia` lines before it, then the file written at
// caminho (its folder made). Empty, or why it was not written.
QString gravaORetorno(QByteArray conteudo, QByteArray trailer, int sequencia, const QString& caminho);
// The return read kept with h.retornos, and each line that pays a title of
// the history's paid in its ledger, on the return's day at the line's
// cents (a title already paid keeps its payment).
void guardaORetorno(Historia& h, const RetornoLido& lido);

// A Banco do Brasil remittance run of the history (HistoriaDoBB.h).
struct RemessaDoBB {
    QString unidade, ano, parcela, rgm;  // rgm: the run of one student; empty: the whole parcel
    QString mes;                         // the month typed ("05")
    QString recusa;                      // what the run said when it wrote nothing
    QString arquivo;
    QStringList linhas;                  // the file's lines
    qint64 livres = 0;                   // numbers left in the six-digit account's range, as its row holds it
    // The RGMs whose record of the year, as the ledger held it when the run
    // was made, is of a type the edition runs leave out (a record deleted
    // later still counts as it stood then).
    QSet<QString> deFora;
    TitulosNoMomento antes, depois;
};
// A run of the booklet window ("Geração de Carnês", one parcel) through one
// of the Banco do Brasil accounts (HistoriaDoBB.h): the account's agreement
// and range as its row held them before the run and its next number after,
// what the run said, and the titles before and after it.
struct CarneDoBB {
    QString convenio;                          // the account's agreement, as saved
    QString unidade, ano, parcela, rgm;        // rgm: one student; empty: the whole parcel
    qint64 inicio = 0, fim = 0, proximo = 0;   // the account's range and next number before the run
    qint64 proximoDepois = 0;                  // its next number after
    // The students of the unit the run had to number: those billed the month
    // before, marked for the remittance file, without the parcel yet.
    int aNumerar = 0;
    QString recusa;                            // what the run said when it wrote nothing
    TitulosNoMomento antes, depois;
};
struct Historia {
    // The first year's school; its ledger (escola.livro) goes on through
    // the history: every year record saved, the discount each year was
    // billed with, "112" zeroing the students' discounts.
    Escola escola;
    QStringList anos;           // the school years lived, in order
    QList<Percurso> criancas;   // the children followed
    QStringList passos;         // what the history did, in order
    QList<Execucao> execucoes;  // every run of the history
    QStringList remessas;       // the Itaú remittance files written, in order
    // The second year's billing that leaves its calendar year, as drawn for
    // the seed: "matrícula em 11/2027", "13 parcelas", "agosto a julho".
    QStringList calendario;
    QList<RetornoLido> retornos;  // the return files read, in order
    QList<RemessaDoReal> remessasDoReal;
    QList<RemessaDaJanela> remessasDasJanelas;  // the Itaú 172 and Unibanco windows' runs (HistoriaDasJanelasDeRemessa.h)
    QList<RemessaDoBB> remessasDoBB;
    QList<CarneDoBB> carnesDoBB;
    int alunosDosCarnesDoBB = -1;        // the students those runs could bill (-1: not tried)
    int contaDoBB6 = 0, contaDoBB7 = 0;  // the Banco do Brasil accounts of six- and seven-digit agreements
    QList<ImpressoDaHistoria> impressos;  // the pages printed for the children (HistoriaImpressa.h)
    // The generator that billed each month's parcel in each unit, by
    // "ano/parcela/unidade" (a name of geradores()).
    QMap<QString, QString> geradores;
    QString unidadeNova;   // the unit opened in the second year (empty: none)
    // The units billed from August to July from the second year on, as drawn
    // for the seed (Vida::deAgostoAJulho): every child who goes on there
    // has plan rows from August to July, each parcel numbered by its month,
    // and the unit bills January to July of each such year in the next
    // calendar year.
    QStringList unidadesDeAgosto;
    // The events those units billed in January to July (HistoriaDoEventoDeAgosto.h).
    QList<EventoDeAgosto> eventosDeAgosto;
    // The children of those units whose school year the clerk bills in 13
    // parcels (Vida::trezeParcelasDeAgosto), each year's booklet run for
    // his RGM in its August.
    QList<TrezeDeAgosto> trezeDeAgosto;
    // The Sarvenelo events booklets run with a typed first number (HistoriaDoCarneDeEventos.h).
    QList<CarneDeEventosDigitado> carnesDeEventos;
    QStringList rgmNoFim;  // what the student window said when the RGM counter was at its end
    QList<ExclusaoDeHistorico> exclusoes;  // the normal records deleted (HistoriaDasExclusoes.h)
    QList<BoletoImpresso> boletos;    // the slips of the remittance files and of second copies that numbered a title, with their titles (HistoriaDosBancos.h)
    QList<SegundaViaDaHistoria> segundasVias;  // the second copies after the Bradesco account moved (HistoriaDasSegundasVias.h)
    QString semSegundaViaDeEnviado;  // why no second copy of a slip the moved account sent was asked (empty: one was)
    QList<ArquivoGravado> arquivosGravados;  // the remittance files, with the hash of their bytes (HistoriaDosBancos.h)
    // The remittance files of the generation on the Bradesco and Santander
    // accounts and of the generation made again for another month
    // (HistoriaDosReenvios.h) (bank, file), in order, and the Bradesco and
    // Santander accounts' keys (0: none yet).
    QList<std::pair<QString, QString>> remessasDosBancos;
    int contaBradesco = 0, contaSantander = 0;
    // The school's second Itaú account (0: none) and the second copies
    // printed on it (HistoriaDasSegundasVias.h).
    int outraContaDoItau = 0;
    QList<SegundaViaDaHistoria> segundasViasDoItau;
    // The title of the first child the second account numbered, and what
    // the Itaú edition's generator run again for his RGM and parcel said.
    std::pair<QString, QString> edicaoSobreASegundaVia;
    // The school's second Banco do Brasil agreement's account (0: none) and
    // the second copies printed on it (HistoriaDasSegundasVias.h).
    int outroConvenioDoBB = 0;
    QList<SegundaViaDaHistoria> segundasViasDoBB;
    // The unit and parcel the portfolio-172 form sends in its first month,
    // when the history chose them before that month's second copies on the
    // second account (empty: the form chooses when it runs).
    std::pair<QString, QString> unidadeEParcelaDoItau172;
    QList<ChequeDaHistoria> cheques;  // the cheques the counter received (HistoriaDosCheques.h)
    int pagamentosNoCaixa = 0;        // the parcels paid at the counter so far
    QList<PagamentoNoCaixa> pagamentosNoBalcao;  // those payments and their undoing, in order (HistoriaDoBalcao.h)
    // The late percentage the clerk typed for an event ("unit|code"), as typed.
    QMap<QString, QString> multasDosEventos;
    QList<RefinanciamentoDaHistoria> refinanciamentos;  // the plans of "Controle de Dívidas" (HistoriaDosRefinanciamentos.h)
    QList<TituloAlterado> titulosAlterados;  // titles the clerk altered (HistoriaDosTitulos.h)
    QList<TituloExcluido> titulosExcluidos;  // family titles the clerk deleted, each month billed again (HistoriaDosTitulos.h)
    QList<FichaMudada> fichasMudadas;  // a child's discount, due day and fee changed mid-year (HistoriaDasFichas.h)
    QList<UtilitarioRecusado> utilitariosRecusados;  // the year-end utilities run where they must refuse (HistoriaDosUtilitarios.h)
    QList<ConfirmacaoDoAno> confirmacoes;  // 114 run after the year's moves (HistoriaDosUtilitarios.h)
    // The records "unit/year/RGM" saved for a newcomer who left before any
    // run billed him ("T", "Gerar Carnê" unticked): no title bills them.
    QStringList semTitulo;
    // What the looks at each moment found (OlhaOsMomentos), each line
    // beginning with the moment.
    QStringList achadosNosMomentos;
    // What each of several looks at once found (OlhaOsMomentosDeCada), by
    // the look's name, each line beginning with the moment.
    QMap<QString, QStringList> achadosDosOlhares;
    FechamentoDaUnidade fechamento;  // the unit closed in the first or second year (HistoriaDoFechamento.h)
    // The school of a year of the history (the first year's with the year
    // changed), for the runs and logins of that year.
    Escola doAno(const QString& ano) const;
};

// A year record (XOVDHIS) as it stands at a moment.
struct RegistroNoMomento {
    QString tipo, serie, turma;
    bool remessa = false;  // marked for the remittance file ("S")
    QDate transferencia;   // invalid when the record has none
};

// What the history knows at a moment of its life, while it is lived: the
// same for every look at that moment. The moments: after a month's moves,
// deletions and year turn (before the month's runs), in the months that
// have them, and at each month's end (its runs, payments and prints done).
struct Momento {
    const Historia& h;  // the history so far: its children's months up to this moment
    QString nome;       // "03/2026, antes das gerações do mês", "fim de 03/2026"
    QString ano;        // the school year lived
    int mes = 0;        // its calendar month
    bool fimDoMes = false;
    QDate hoje;         // the last day of that month
    // The titles table as it stands, every column by its name in capitals.
    QList<QVariantMap> titulos;
    // The year records as they stand, by chave().
    QHash<QString, RegistroNoMomento> registros;
    // Where each child studied, by chave() with the calendar month and
    // year: "unit/year/RGM/MM/yyyy"; a month he held records in two units,
    // in both.
    QSet<QString> estudados;

    static QString chave(const QString& unidade, const QString& ano, const QString& rgm);
    // The record of the RGM's school year in the unit; null when there is none.
    const RegistroNoMomento* registro(const QString& unidade, const QString& ano, const QString& rgm) const;
    // Whether the history says a child studied in the unit under the RGM in
    // the month of the school year that falls in that calendar month (in
    // each of the units where he held a record that month).
    bool estudou(const QString& unidade, const QString& ano, const QString& rgm, const QDate& noMes) const;
    // The widest period of a list's date boxes: every date of the school
    // years the history reaches.
    QDate desdeSempre() const { return QDate(h.anos.first().toInt() - 1, 1, 1); }
    QDate paraSempre() const { return QDate(h.anos.last().toInt() + 1, 12, 31); }
};

// A look at the school at each moment of the history while it is lived.
// What it finds goes to Historia::achadosNosMomentos, each line after the
// moment's name. While one stands, every history lived on the thread calls
// it; the one before it stands again when it ends.
using OlharDoMomento = std::function<QStringList(const Momento& momento)>;
class OlhaOsMomentos {
public:
    explicit OlhaOsMomentos(OlharDoMomento olhar);
    // The same look given the history so far and the moment's name.
    explicit OlhaOsMomentos(std::function<QStringList(const Historia& ateAgora, const QString& momento)> olhar);
    ~OlhaOsMomentos();
    OlhaOsMomentos(const OlhaOsMomentos&) = delete;
    OlhaOsMomentos& operator=(const OlhaOsMomentos&) = delete;

private:
    OlharDoMomento anterior_;
};
// Whether a look stands on the thread (a history lived now is looked at).
bool olhaOsMomentos();
// The findings of the moments, each fault named once, at the first moment
// it shows (the text after the moment's name tells one fault).
QStringList umaVezCada(const QStringList& achadosNosMomentos);

// Several looks at the moments of one history lived once, each by its name:
// at each moment the tables are read once for all of them, each look sees in
// the history's achadosNosMomentos its own findings so far, and what it finds
// goes to Historia::achadosDosOlhares under its name. A look reads the school
// and writes nothing: one that wrote a row is told as its own finding at that
// moment. While they stand, every history lived on the thread is looked at
// by them (besides an OlhaOsMomentos standing too).
class OlhaOsMomentosDeCada {
public:
    explicit OlhaOsMomentosDeCada(QList<std::pair<QString, OlharDoMomento>> olhares);
    ~OlhaOsMomentosDeCada();
    OlhaOsMomentosDeCada(const OlhaOsMomentosDeCada&) = delete;
    OlhaOsMomentosDeCada& operator=(const OlhaOsMomentosDeCada&) = delete;

private:
    QList<std::pair<QString, OlharDoMomento>> anteriores_;
};

// The shape of a history seed: the seed's school (sorteia) without its
// one-moment runs (the history bills month by month), with the cash desk
// and February's events kept; the school's RGM counter new, just below
// 9999 (its RGMs cross into five digits during the history) or past it.
Forma formaDaHistoria(quint64 semente);

// Makes the seed's school (cria) in the open, empty database of a test and
// lives it through its three years; nullopt with the reason when a save or a
// run refused or failed.
std::optional<Historia> vive(const Forma& forma, const QString& pasta, QString* erro = nullptr);

}  // namespace escolas
