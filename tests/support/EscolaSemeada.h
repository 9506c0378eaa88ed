#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "support/EventosECaixaDaEscola.h"
#include "support/Livro.h"

struct Sessao;

// Schools of every shape, made from a seed: the same seed gives the same
// school, every time. A school is made only through the program's own
// saves, as its clerks make it (the unit, parameter, class and account
// registers, the student window's save and its family tab, the plan
// register, the events-per-class save, the generation runs, the counter's
// settlement with and without cheques, the refinancing save, the Itaú
// return reader on a file made from the school's own remittance, the
// service invoices with their RPS file and the individual booklet's
// preview), never a row set by hand.
//
// Use:
//   const escolas::Forma forma = escolas::sorteia(semente);  // the shape
//   std::printf("%s", qPrintable(forma.descreve()));
//   auto escola = escolas::cria(forma, pasta, &erro);          // the rows
// A test that fails on a shape shrinks it with escolas::menores (fewer
// units, families, children) while it still fails, and prints the seed,
// the smallest shape's descreve() and the command that reproduces it
// (escolas::comandoQueReproduz).
namespace escolas {

// ---- The shape

// A child of a family, as the clerk types him into the student window.
struct Filho {
    int unidade = 0;       // index into Forma::unidades (0 is "01")
    QString serie;         // "1S", "2S" or "3S": the codes every unit shares
    QString turma;         // "A" or "B"
    QString tipo;          // enrolment type: N, B, D, F, S, T, A
    QString desconto;      // "% Desconto" as typed ("12,5", "99,99999"); empty: none
    int dia = 0;           // "Dia do Vencimento": 1 to 31, 0 left blank
    QString mensalidade;   // "Valor Mens.:" as typed ("1.234,56"); empty: the class fee
    QString nome;          // up to 50 characters
    bool anoAnterior = false;  // enrolled the year before too (same unit and series)
    // "Gerar Carnê" left unticked in the student window (HIS_CARNE "N"):
    // his family's title is written with no booklet. The seeds never set it.
    bool semCarne = false;
    // The twin of the child before him in the family: the same unit, series
    // and class, typed with the same "Nº Chamada".
    bool gemeo = false;
};

struct Familia {
    QList<Filho> filhos;   // 1 to 6
    QString terceiro;      // third payer typed in the family tab (up to 200); empty: none
};

// A series of a unit in the class register.
struct Serie {
    QString codigo;        // "1S", "2S", "3S"
    QString mensalidade;   // as typed: "0,01" to "99.999,99"
    qint64 centavos = 0;   // the same in cents
};

struct Forma {
    quint64 semente = 0;
    int edicao = 3;              // the edition the school runs (0 to 14)
    int ano = 2028;              // the school year; the school also has ano - 1
    int diaDasGeracoes = 10;     // the day the runs are given (1 to 31)
    QStringList unidades;        // the units' names (up to 60), one to four
    QList<QList<Serie>> series;  // by unit
    QList<Familia> familias;
    // The parcel (its month) each generator of geradores() bills, by name:
    // the seed deals parcels 01-04 and 07-12 among them (May holds the
    // units' events and June the plan rows). The school's own runs use
    // those of "LoteGeral" and "GeracaoERemessa".
    QMap<QString, int> parcelas;
    // What the generator does after the registers (each can be turned off
    // to shrink a failing school).
    bool geraTitulos = true;     // the batch run's and the generation with remittance's parcels, in every unit
    bool baixas = true;          // the batch parcel of every third student paid at the counter, one with a cheque
                                 // and every third one typed past the cent
    bool refinancia = true;      // one student's debt refinanced
    bool retorno = true;         // the Itaú return of one unit's remittance read in one unit (editions 3 and 10)
    // The service invoices: in every unit with students the invoices of a
    // month ("&Gerar NF", one student's RGM typed first in one unit) and
    // its RPS file ("&Arq. Texto").
    bool notas = true;
    int mesDasNotas = 1;         // the month chosen in the window: 1 to 12 (February of 2028 is a leap one)
    int diaDaEmissao = 1;        // "DATA DE EMISSÃO": that day of the month (its last day when it has fewer)
    int unidadeDoRgm = -1;       // the unit (index) whose run is first made for one student's RGM; -1 none
    // The individual booklet of monthly fees, in every unit with students,
    // for one student (the index among the unit's students, modulo their
    // number) and the parcel boxes as typed ("3" to "12").
    bool carnes = true;
    int alunoDoCarne = 0;
    QString parcelaInicial = QStringLiteral("01"), parcelaFinal = QStringLiteral("12");
    // The cash desk (EventosECaixaDaEscola.h): in every unit with students
    // the products typed into the register at these prices ("0,005",
    // "59.999,994"), then one student's sale of the lines on the date
    // (February's last day often), with its receipt.
    bool caixa = true;
    QStringList precosDosProdutos;
    QList<ItemDoCaixa> itensDoCaixa;
    QDate dataDaVenda;
    int alunoDoCaixa = 0;
    // February's events: in every unit with students an event of that value
    // (as typed in the events-per-class grid, "12,345" too) starting on February's last
    // day, marked for one student's class, then the event generator's run
    // of it for parcel 02 on the day typed ("DIA": 1 to 31).
    bool eventosDoMes = true;
    QString valorDoEvento = QStringLiteral("85,50");
    int diaDosEventos = 31;
    // February's slips in every unit with students: the event slips and the
    // monthly-fee slips of the generator window on diaDosEventos, the
    // dot-matrix booklet of each series on the day typed (01 to 31).
    bool boletos = true;
    int diaDoCarneMatricial = 31;
    // The school-wide counter of RGMs the database holds when the school is
    // made (a school that has numbered this many students over the years);
    // 0: a new school, whose first student is "00001". Near 9999 the RGMs
    // of the school cross into five digits; past it every RGM has five.
    int ultimoRgm = 0;
    // The counter's late charges every unit's parameters hold in every
    // year, as typed in the parameters window: "% Multa" and the daily
    // interest of January to December; empty: none (a late payment costs
    // its value).
    QString multaDoBalcao;
    QStringList jurosDoBalcao;

    int alunos() const;
    // The unit's code of an index ("01" for 0).
    static QString codigoDaUnidade(int indice);
    // Several lines: the edition, years, units with their series' fees,
    // each family with its children (unit, series, class, type, discount,
    // own day, typed fee, name width), what the generator runs.
    QString descreve() const;
};

// The shape of a seed. Over the seeds every unit count (1 to 4), every
// edition (0 to 14), both Februaries (2027, 2028), due days 29 to 31,
// fees from 0,01 to 99.999,99 and discounts of up to four decimals (every
// decimal the "% Desconto" box takes) come up.
Forma sorteia(quint64 semente);

// Smaller shapes of a failing one, the most reducing first: one unit fewer
// (its children dropped), half the families, one family fewer, one child
// fewer, the runs and saves after the registers turned off. A test retries
// them while the check still fails.
QList<Forma> menores(const Forma& forma);

// "MORVALINE_SEMENTE=<seed> build/tests/escolas/escolas_tests --gtest_filter=<test>"
QString comandoQueReproduz(quint64 semente, const QString& teste);

// ---- The school made

struct Aluno {
    QString rgm;
    QString unidade;       // "01" ...
    QString serie, turma, tipo;
    QString familia;       // the family code the save gave
    int indiceDaFamilia = 0;
    QString nome;          // as stored (trimmed)
    QString desconto;      // as typed
    int dia = 0;
    qint64 mensalidadeDigitada = 0;  // cents; 0: none
    bool anoAnterior = false;
    // "Gerar Carnê ?" left unticked when his record is saved (a child
    // leaving: no more booklets there); ticked otherwise.
    bool semCarne = false;
};

// What a run gave back: its failure (empty when it concluded), what it told
// the clerk (the messages it showed, then its closing message) and the
// titles it says it wrote new (-1 when it does not count them).
struct Rodada {
    QString falha;
    QString mensagem;
    int novos = -1;
    // The boleto component's run: the clerk ran every student's batch run
    // after it (a child it left without a due day).
    bool loteDepois = false;
};

// The generation with remittance ("GeracaoERemessa") of the unit's parcel
// on the account e.chaveDaConta, its due month typed (the parcel's, or
// another when the clerk sends it again), into the file given.
Rodada geracaoComRemessa(const Escola& e, const QString& unidade, int parcela, int mes, int dia, const QString& caminho);

// The service invoices made in a unit: the month and issue date chosen,
// the student typed first (empty: none) and the RPS file written.
struct NotasDaUnidade {
    QString unidade;
    QString mes;          // "02"
    QDate emissao;
    QString rgmDigitado;
    QString arquivo;      // the RPS file
};

// One leaf of a printed booklet, as its payer's slip reads.
struct FolhaImpressa {
    QString documento, vencimento, valor;
};

// The individual booklet printed in a unit: the student on screen, the
// boxes as typed and the leaves of its preview, in order.
struct CarneImpresso {
    QString unidade, rgm;
    QString parcelaInicial, parcelaFinal;
    QList<FolhaImpressa> folhas;
    int paginas = 0;
    QList<QStringList> textos;  // every text of each page
};

// One generation run the generator made.
struct Execucao {
    QString gerador;   // a name of geradores()
    QString unidade;
    QString parcela;   // "01"
    int mes = 0;
    int dia = 0;
    QString arquivo;   // its remittance file, when it wrote one
    Rodada rodada;     // what it said
    // The unit's monthly-fee titles of the year and parcel just before and
    // after it (contaTitulos).
    int antes = -1, depois = -1;
    // The school year and the one RGM of a run typed for a student (the
    // batch run's "Anual" for a newcomer); empty for a run of the unit.
    QString ano, rgm;
};

struct Escola {
    Forma forma;
    QString ano, anoAnterior;
    QStringList unidades;          // "01", "02", ...
    QList<Aluno> alunos;           // of this year, in the order saved
    int chaveDaConta = 0;          // the Itaú account
    QMap<QString, qint64> mensalidade;  // "02|1S" -> the class fee in cents
    QList<Execucao> execucoes;     // the runs the generator made, in order
    QString retornoLido;           // the return file read (processed name), empty: none
    QString unidadeDoRetorno;      // the unit it was read in
    QString unidadeDaRemessa;      // the unit whose remittance it answers
    QString refinanciado;          // the RGM whose debt was refinanced, empty: none
    QList<NotasDaUnidade> notas;   // the invoices made, by unit
    QList<CarneImpresso> carnes;   // the individual booklets printed, by unit
    // The cash desk's sales, February's events and slips (EventosECaixaDaEscola.h).
    QList<VendaFeita> vendas;
    QList<EventoDoMes> eventosDoMes;
    QList<BoletosImpressos> boletos;

    const Aluno* aluno(const QString& rgm) const;
    QList<Aluno> daUnidade(const QString& unidade) const;
    // The units with students this year (a run in a unit without any has
    // nothing to do and says so).
    QStringList unidadesComAlunos() const;
    // The fee the class register or the student's typed fee gives, in cents.
    qint64 mensalidadeDe(const Aluno& a) const;

    // The amount to pay each parcel of the refinanced debt ("01" -> cents)
    // was saved with by the refinancing form: the plan proposed, then, for
    // parcel 02, the amount the clerk agreed and typed over its value.
    QMap<QString, qint64> aPagarDoRefinanciamento;

    // What the school set, billed and was paid, kept as it was done (Livro.h).
    Livro livro;
};

// A clerk ("SECRETARIA") logged into the unit, with the school's year and
// edition chosen, while this lives; the session as it was afterwards.
// comORegistro: the unit's record loaded too, as the login window loads it.
class NaUnidade {
public:
    NaUnidade(const Escola& e, const QString& unidade, bool comORegistro = false);
    ~NaUnidade();
    NaUnidade(const NaUnidade&) = delete;
    NaUnidade& operator=(const NaUnidade&) = delete;

private:
    std::unique_ptr<Sessao> antes_;
};

// The individual booklet of monthly fees of a student of the unit logged
// into, of the year and parcels given, as the clerk prints it from the
// student window ("Imprimir Carnês" with "Pagamento de Mensalidade"): the
// leaves and texts of its preview. nullopt when its titles were not read.
std::optional<CarneImpresso> imprimeCarneDoAluno(const QString& ano, const QString& unidade, const Aluno& a,
                                                const QString& parcelaInicial, const QString& parcelaFinal);

// Fills the open, empty database of a test (a BancoDeTeste with a
// GravadorDeMensagens installed) with the school of the shape; files the
// generator writes (remittances, the return) go into pasta. The session is
// left as it was found. nullopt with the reason when a save refused or failed.
std::optional<Escola> cria(const Forma& forma, const QString& pasta, QString* erro = nullptr);

// ---- The generators a test runs on the school

// A run of a title generator in the unit's login for a parcel (its month
// is the parcel's number) on the day given; remittance files into pasta.
struct Gerador {
    const char* nome;
    bool porFamilia;  // one title per family and unit, of its children's fees
    Rodada (*roda)(const Escola& e, const QString& unidade, int parcela, int dia, const QString& pasta);
};
// Every generator of monthly fees: the five edition runs (Banco do Brasil,
// Itaú, Brix, Quelm, Belmoro), the batch run of every student ("G") and of
// normal ones ("N"), the generation with remittance, the individual
// generation typed student by student, the family booklets.
const QList<Gerador>& geradores();
const Gerador* gerador(const QString& nome);

// The monthly-fee titles ("P") of a unit's year and parcel in the database,
// by its own count; -1 when the count could not be read.
int contaTitulos(const QString& unidade, const QString& ano, const QString& parcela);

// The Itaú return of a remittance file written by a run: a paid line
// ("06") for each title of the file the choice takes (by its position in
// the file), paid on the date at the amount of the file; the lines of a
// CNAB 400 return as the bank writes them.
// With the ledger, each line pays what the ledger's title of the slip
// bills (the slip's unit and year given), and the payment goes into it (a
// title it paid before keeps that payment); a line that bills another
// amount or due date than its title goes to the ledger's achados.
QByteArray retornoDaRemessa(const QByteArray& remessa, const QDate& pagamento, const QList<int>& pagos, Livro* livro = nullptr,
                            const QString& unidade = {}, const QString& ano = {});

// Seeds a test runs (MORVALINE_SEMENTE=N: that one only; MORVALINE_SEMENTES=a-b
// or a,b,c: those), else the default given.
QList<quint64> sementes(const QList<quint64>& padrao);

}  // namespace escolas
