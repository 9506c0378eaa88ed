#pragma once
#include "db/Dinheiro.h"
#include "db/Lote.h"
#include "billing/RegrasDoTitulo.h"
#include "platform/boleto/Conta.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace db { class UnidadeDeTrabalho; }
namespace cnab { class ArquivoCnab; }

// The batch generation of titles handed to the boleto component: one
// month and parcel or the whole year of each selected student, the titles
// of students marked for remittance becoming documents of the account, the
// remittance file written at the end. One run is one unit of work: titles,
// the year's sequence, the account's nosso-número counter and the file
// stand or fall together.
namespace billing {

using db::Dinheiro;

struct PedidoDeCarnes {
    QString unidade;          // the logged unit: titles, students and the sequence row
    QString ano;              // the school year of the run
    QString anoPrincipal;     // the main window's year (the students' events)
    QString serie, turma;     // empty: all
    QString rgm;              // empty: all; a whole number picks that RGM
    QString tipo = QStringLiteral("P");  // T, P, R, A, M
    QString tipoDeMatricula;  // N, B, D, F, S; G or empty: every one, "T" for the months before he left
    bool anual = false;
    int dia = 1;
    int mes = 1;
    QString parcela = QStringLiteral("01");
    bool remessa = true;      // "Gerar Remessa para o Banco"
    bool valorTotal = false;  // "Gerar Valor Total"
    // "Gerar remessa para Inadimplentes ?": only students with a title of
    // the unit unpaid and due before today.
    bool soInadimplentes = false;
    int chaveConta = 0;       // XOVDCTC
    QString arquivoDeRemessa;
    QDate hoje = QDate::currentDate();
    QString usuario;
    QString momento;          // date and time of the log lines
};

struct ResultadoDeCarnes {
    bool certo = false;
    QString erro;             // shown to the user when not certo; nothing was kept
    bool semAlunos = false;   // the selection found no student (or failed: erro)
    int alunos = 0;
    int titulos = 0;
    int documentos = 0;
    bool remessaGravada = false;
    // The parcels left out because they bill nothing (parcelaSemValor), each
    // with its reason: the closing message names them.
    QList<AlunoSemTitulo> semValor;
    // The parcels left out because his RGM was billed for them in another
    // unit (MesesDaMatricula), each with that unit.
    QList<AlunoSemTitulo> cobradosEmOutraUnidade;
    // The students selected whose enrolment here bills none of the run's
    // months (he left the unit before them, or came after): the run bills
    // them nothing, and with no other student it says so (mensagemSemAlunos).
    QList<AlunoSemTitulo> foraDaMatricula;
    // The parcels he holds a title of in the unit already: the run keeps it.
    QList<AlunoSemTitulo> comTitulo;
    // Whether the run left out any parcel or student (each list above).
    bool deixouDeFora() const
    {
        return !semValor.isEmpty() || !cobradosEmOutraUnidade.isEmpty() || !foraDaMatricula.isEmpty() || !comTitulo.isEmpty();
    }
};

// What a run that concluded tells the clerk: the titles written (or that
// none was) and every parcel and student it left out, by name, with why.
QString mensagemDeConclusao(const ResultadoDeCarnes& r);
// The messages the booklet window shows the clerk after a run: its failure,
// that it had no one to bill, the parcels it left out, the remittance file
// written.
void mostraOResultado(const ResultadoDeCarnes& r);

using Registrador = std::function<void(const QString& linha)>;
using Progresso = std::function<void(int atual, const QString& nome)>;

// The title row of a generator, stored with bound values.
struct TituloNovo {
    IdentidadeDoTitulo id;
    QString banco;            // CARNUMBAN
    QDate vencimento;
    Dinheiro valor;           // CARVALCAR and CARVALPAG, to the cent
    Dinheiro percentual;      // CARPERDES as the title was computed with it, NULL when not above 0 and nulo
    bool percentualNulo = false;
    int sequencia = 0;        // CARNUMSEQ, four digits
    QString nosso = QStringLiteral("00000000000");
    QString digito = QStringLiteral("0");
    QString remessa;          // CARREMESSA
    QString convenio;         // the agreement the number is given under (db::Convenio::chave): CARCONVENIO with a number
};
bool gravaTituloNovo(const TituloNovo& t, QString* erro);
// The same insert prepared once, for a run that writes many titles.
class GravacaoDeTitulos {
public:
    GravacaoDeTitulos();
    ~GravacaoDeTitulos();
    GravacaoDeTitulos(const GravacaoDeTitulos&) = delete;
    GravacaoDeTitulos& operator=(const GravacaoDeTitulos&) = delete;
    bool grava(const TituloNovo& t, QString* erro);
    // The titles of a run, written a block at a time (one statement for
    // many titles). A block the database refuses is written again title by
    // title, so the message names the title that failed.
    // pronto(n), when given, is asked before the titles up to n are taken
    // and waits for them to be ready (their nosso números are given on
    // another thread); false stops the write, which then returns false
    // leaving erro to the caller.
    bool gravaTodos(const QList<TituloNovo>& titulos, QString* erro,
                    const std::function<bool(qsizetype)>& pronto = {});

private:
    QSqlQuery q_;
    bool preparada_ = false;
    std::unique_ptr<db::Lote> lote_;
};

// A money value as the documents and the instruction lines take it.
QString valorComVirgula(Dinheiro valor);

// The students a generation run picks (joined to XOVDHIS, XOVDRES,
// XOVDCLA, XOVDPAR): appends the filters of the form and the order of the
// run to sql, their values to valores.
struct SelecaoDeAlunos {
    QString serie, turma;     // empty: all
    QString tipoDeMatricula;  // N, B, D, F, S; G or empty: every one (the months: MesesDaMatricula)
    QString rgm;              // a whole number picks that RGM
    bool soInadimplentes = false;  // only students with a title due before hoje and unpaid
    QDate hoje;
};
void acrescentaSelecaoDeAlunos(QString& sql, QVariantList& valores, const SelecaoDeAlunos& selecao);

// The class values (CLAVALIND, CLAMAT, CLAMATERIAL, CLAVALRES, CLAVALADI) of a selected row.
ValoresDaClasse valoresDaClasse(const QSqlRecord& linha);
// Their positions in a query's rows, found once for all of them.
struct ColunasDaClasse {
    explicit ColunasDaClasse(const QSqlRecord& colunas);
    int CLAVALIND, CLAMAT, CLAMATERIAL, CLAVALRES, CLAVALADI;
};
// `linha` is a read row or the row a query stands on.
template <class Linha>
ValoresDaClasse valoresDaClasse(const Linha& linha, const ColunasDaClasse& c)
{
    const auto valor = [&linha](int coluna) { return Dinheiro::deValor(linha.value(coluna)); };
    return {valor(c.CLAVALIND), valor(c.CLAMAT), {}, valor(c.CLAMATERIAL), valor(c.CLAVALRES), valor(c.CLAVALADI)};
}

// What a run reads once at its start, inside its unit of work, instead of
// once a title, each parcel by its key (chaveDaParcela, RegrasDoTitulo.h).
// The RGM and parcel of the unit's titles of a year and type (of one parcel
// when given), each with its due date: the run's snapshot is the one each
// title's existence test saw.
std::optional<QHash<QString, QDate>> parcelasExistentes(const QString& unidade, const QString& ano, const QString& tipo,
                                                const QString& parcela, QString* erro);
// The plan rows of a unit's year (of one parcel when given) by RGM and
// parcel, in the order they are stored.
std::optional<QHash<QString, QList<LinhaDePlano>>> planosDoAno(const QString& unidade, const QString& ano,
                                                               const QString& parcela, QString* erro);

// A student's event of the year: what it adds and the months it is marked for.
struct Evento {
    QString descricao;
    Dinheiro valor;
    QStringList meses;  // "01".."12" marked "X"
};
// The events of every student of a unit's year, by RGM, each student's in
// the order they are stored; none with erro when the database did not answer
// (a run never takes that for "no events").
std::optional<QHash<QString, QList<Evento>>> eventosDosAlunos(const QString& unidade, const QString& ano, QString* erro);

// The slip's instruction lines of a fee charged whole ("Gerar Valor Total"):
// the fee, the discount kept until the due date, the late terms.
QStringList instrucoesDoValorTotal(Dinheiro valor, Dinheiro desconto);

// Month and year the parcel k of a whole-year run falls due in: a plan of
// 13 parcels starts in the December before anoBase.
std::pair<int, int> mesEAnoDaParcela(int k, int ALUQTPAR, int anoBase);

// The account of a run; with a remittance its bank must have a file here.
std::optional<boleto::TContaCorrente> contaDaGeracao(int chaveConta, bool remessa, QString* erro);

// The account's new document of a title, before its number: document
// number RGM + parcel + the year's last two digits, the account's CPF/CNPJ
// for the payer's, interest of 0.3333% a day.
boleto::Documento& novoDocumentoDoTitulo(boleto::TContaCorrente& conta, const IdentidadeDoTitulo& id, const QString& nome,
                                         const QDate& vencimento, Dinheiro valor, const QDate& hoje);
// The same document, not kept by the account.
boleto::Documento documentoDoTitulo(const boleto::TContaCorrente& conta, const IdentidadeDoTitulo& id, const QString& nome,
                                    const QDate& vencimento, Dinheiro valor, const QDate& hoje);

// The end of a run: the remittance file, left whole under its temporary
// name by the run (null: a run without a file), then the commit of the run's
// unit of work, then the file's own name; when the commit fails the file is
// dropped. remessaGravada tells whether a file stays.
bool concluiGeracao(db::UnidadeDeTrabalho& trabalho, cnab::ArquivoCnab* remessa, const QString& arquivo,
                    bool* remessaGravada, QString* erro);
// The titles written by gravaTitulos while the account's documents go to the
// remittance file (when asked for and there are documents) on a thread of
// their own, then the same end. A failure to write the titles is told first.
bool gravaEConclui(db::UnidadeDeTrabalho& trabalho, boleto::TContaCorrente& conta, bool remessa, const QString& arquivo,
                   const QDate& hoje, const std::function<bool(QString*)>& gravaTitulos, bool* remessaGravada,
                   QString* erro);

ResultadoDeCarnes geraCarnes(const PedidoDeCarnes& pedido, const Registrador& log, const Progresso& progresso = {});

}  // namespace billing
