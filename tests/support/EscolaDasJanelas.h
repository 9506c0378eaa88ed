#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "masterdata/CadastroDeAlunos.h"

// A school made the way its clerks make it: every row written by the
// program's own save routines (the unit, parameter and class registers
// driven through their windows, the student window's save, the family tabs'
// save, the plan register, the account register and the individual title
// generation), nothing set by hand.
//
// Two units, "01" and "02", each with series "1S" and "2S" of their own fees
// (all above 1.000,00) for this year and the last. Family F has children in
// both units (the family row is the one the student window files under
// "01"); its third payer's name fills its 200 characters. Texts fill their
// columns with accents: the unit names (60), the student names (50), the
// parents' names and addresses. Students of this year, all "N" with no
// discount and no typed fee (so each is charged its unit's class fee)
// unless said:
//   unit 01: F1 (1S, family F), F2 (2S, family F), MUITAS (2S, own family,
//            enrolled last year too, with 24 open "P" parcels: 12 of last
//            year and 12 of this one), TRANSFERIDO ("T"), BOLSISTA ("B",
//            100 %);
//   unit 02: F3 (1S, family F), OUTRO (2S, a family of its own).
// Every one of them is marked for booklets and the remittance file.
// One Itaú account (key 1, portfolio 109). A plan row moves F2's parcel 06.
// Each unit has an event under the same code (85,50 in 01, 95,75 in 02),
// charged in May to its 1S A class (F1 and BOLSISTA; F3), with its titles.
namespace escola_das_janelas {

struct Escola {
    QString ano;          // this year
    QString anoAnterior;  // the last one
    QString familia;      // family F's code, used in both units
    QString familiaDeOutro;
    QString evento;       // the code of each unit's May event
    // The RGMs by the names above.
    QMap<QString, QString> rgm;
    // The students of each unit that the monthly fee bills (all but
    // TRANSFERIDO and BOLSISTA), and the unit of each.
    QStringList cobrados(const QString& unidade) const;
    QMap<QString, QString> unidadeDe;  // RGM -> unit
    QMap<QString, QString> serieDe;    // RGM -> this year's series
    QMap<QString, QString> familiaDe;  // RGM -> family code
    // Each unit's monthly fee of a series, in cents ("01|1S" -> 125000).
    QMap<QString, qint64> mensalidade;
    qint64 mensalidadeDe(const QString& rgm) const { return mensalidade.value(unidadeDe.value(rgm) + QLatin1Char('|') + serieDe.value(rgm)); }
    int chaveDaConta = 1;
};

// Fills the open, empty database of a test (a BancoDeTeste with a
// GravadorDeMensagens installed). The session's user, unit and edition are
// left as it found them. nullopt with the reason when a save failed.
std::optional<Escola> criaEscola(QString* erro = nullptr);

// A third unit, "03", made like the other two through the saves: its
// register, the parameters of both years, series 1S (3.333,33, reservation
// 3.333,33 too) and 2S (2.222,22) of its own, and two students of this year,
// "N", marked for booklets: F4 (1S A, family F, which so has children in
// three units) and TERCEIRO (2S A, a family of its own). The session's
// unit is left as it was found. The failure's text, empty when made.
QString acrescentaUnidade03(Escola& escola);
// The school of criaEscola with the third unit.
std::optional<Escola> criaEscolaDeTresUnidades(QString* erro = nullptr);
// A third unit, "03", made through the same registers: the parameters of
// both years, series 1S (1.180,00) and two students of this year in its
// 1S A, each in a family of its own (TERCEIRA1, TERCEIRA2), and an event of
// its own charged in May to that class. Filled into the school; false with
// the reason when a save failed.
bool criaTerceiraUnidade(Escola& escola, QString* erro = nullptr);

// Files family F's row under unit 02 too, as databases carried over from
// older versions hold a family (the only row no save routine writes).
void arquivaFamiliaTambemNaUnidade02(const Escola& escola);
// The school, with family F's row also under unit 02 when asked: the two
// cases the tests run on.
std::optional<Escola> criaEscolaDoCaso(bool familiaNasDuasUnidades, QString* erro = nullptr);

// What a clerk types for a student of the fixture (the family boxes too:
// a new family is filled in, an existing one is shown as stored).
masterdata::FichaDoAluno ficha(const QString& nome, const QString& serie, const QString& turma, const QString& chamada,
                               const QString& tipo, const QString& familia);

// The batch run of parcel 04's monthly fee in the unit, of the enrolment
// type ("G" every one, "N" ...), its remittance file written to arquivo;
// the failure's text, empty when the run concluded.
QString geraParcela04EmLote(const Escola& escola, const QString& unidade, const QString& arquivo, QChar tipo);
// A student of the unit's 2S A with a discount of 15 %, enrolled this
// year ("D") as the student window saves him, in a family of his own; his
// fee after discount comes to half a cent (1.590,50 in unit 02: 1.351,925,
// billed as 1.351,93).
// The failure's text, empty when saved.
QString matriculaComDesconto(const Escola& escola, const QString& unidade, const QString& nome);

// The generation with remittance of the monthly fee of the parcel (the
// month's number, due on the 10th) in the unit, the remittance file written
// to arquivo; the failure's text, empty when the run concluded.
QString geraParcelaComRemessa(const Escola& escola, const QString& unidade, int parcela, const QString& arquivo);
// The batch run of parcel 04 for every student ("G") in unit 01 then 02, in
// each unit's login and school year, the remittance files "lote01.rem" and
// "lote02.rem" written to the folder; the first failure's text, empty when
// both concluded.
QString geraParcela04NasDuasUnidades(const Escola& escola, const QString& pasta);

// A product of the cash desk typed into the unit's product register (which
// numbers it "001" upward in each unit); false with the reason when the
// window refused it.
bool cadastraProduto(const QString& unidade, const QString& descricao, const QString& preco, QString* erro);

// Text of exactly the width, made of the words repeated (accents kept).
QString textoCheio(const QString& palavras, int largura);

// ---- The saves a clerk drives, shared with the seeded schools (EscolaSemeada.h).
// Each returns false (nullopt) with the reason when the window or the save
// refused; the session's unit is left as it was found.

// A new unit in the unit register (numbered by it), its name and street as
// given, the district and CEP when given.
bool cadastraUnidade(const QString& nome, const QString& endereco, QString* erro, const QString& bairro = {},
                     const QString& cep = {});
// The school year's parameters of the unit, in the unit's login; with the
// counter's late charges as typed ("% Multa", then "Juros Diários" of
// January to December) when given.
bool cadastraParametros(const QString& unidade, const QString& ano, QString* erro, const QString& multa = {},
                        const QStringList& jurosDiarios = {});
// A series of the unit in the class register (the fee typed as a clerk types
// it, "1.250,00"), with its enrolment and reservation values (the
// reservation empty: the fee).
struct OutrosValoresDaClasse {
    QString matricula = QStringLiteral("1.100,00");
    QString matriculaDasEdicoes = QStringLiteral("1.050,00");
    QString reserva = QStringLiteral("450,00");
};
bool cadastraClasse(const QString& unidade, const QString& serie, const QString& descricao, const QString& mensalidade,
                    const QString& sequencia, QString* erro, const OutrosValoresDaClasse& outros = {});

// A unit added to a school made through these saves: its register, the
// parameters of both of the school's years, its series (numbered 1, 2 ...
// in the order given), its students of this year ("N", class A, marked for
// booklets), and, when named, an event of its own charged in May to the
// class A of its first series. The failure's text, empty when made.
struct UnidadeNova {
    QString codigo = QStringLiteral("03");  // the number the unit register gives it
    QString nome, endereco, bairro, cep;    // bairro and cep empty: the register's usual ones
    struct Serie {
        QString codigo, descricao, mensalidade;
        qint64 centavos = 0;
        OutrosValoresDaClasse outros;
    };
    QList<Serie> series;
    struct Aluno {
        QString chave;    // the key of Escola::rgm
        QString nome, serie, chamada;
        QString familia;  // empty: a family of its own
    };
    QList<Aluno> alunos;
    QString evento;
    qint64 centavosDoEvento = 0;
};
QString acrescentaUnidade(Escola& escola, const UnidadeNova& unidade);
// The Itaú account (agency 0057, account 12345, portfolio 109) of the
// account register; its key.
std::optional<int> cadastraContaItau(QString* erro);
// An account of the bank of the account register, as its window saves it
// (the school's name and CNPJ, the header constants of the bank); its key.
struct ContaNova {
    QString banco, descricao, agencia, digitoDaAgencia, conta, codigoCedente, carteira;
};
std::optional<int> cadastraConta(const ContaNova& nova, QString* erro);
// The Itaú account every school's runs number under (cadastraContaItau).
ContaNova contaItauDaEscola();
// A Unibanco or Banco Real account (AGEN, its series, the bank's name) in
// the "Cadastro HEADER" window.
bool cadastraContaUnibancoReal(const QString& agen, const QStringList& series, QString* erro,
                               const QString& banco = QStringLiteral("BANCO REAL"));
// The student window's "Gravar" of the generic window in the unit's login
// and the year (enrolled on 10/01 of the year unless the ficha says).
// edicao: the generic window or edition 6's (Tovane), whose boxes a clerk
// may leave empty ("% Desconto").
masterdata::ResultadoDaGravacao salvaAluno(masterdata::FichaDoAluno f, const QString& unidade, const QString& ano, const QStringList& anos,
                               const char* modo, masterdata::Edicao edicao = masterdata::Edicao::Generica);
// An event of the unit (the events register numbers it in the unit),
// charged to the students of a class through the events-per-class save,
// which makes their titles; the event's code.
std::optional<QString> lancaEventoNaTurma(const QString& unidade, const QString& ano, const QString& descricao, qint64 centavos,
                                          const QDate& inicio, const QDate& fim, const QString& serie, const QString& turma,
                                          QString* erro);

// The plan register's rows 01 to parcelas of the child's year, each due on
// the date vencimento gives for its number (1 = parcel 01), as the plan
// window saves them.
bool gravaPlanoDoAno(const QString& unidade, const QString& ano, const QString& rgm, int parcelas,
                     const std::function<QDate(int)>& vencimento, QString* erro);
// The batch run of the parcel (the month's number, due on the 10th) in the
// unit on the account, its remittance file "conta<key>-<parcel>.rem"
// written into the folder, run on 01/02 of the year. Empty, or what failed.
QString geraLoteNaConta(const Escola& e, const QString& unidade, int parcela, int conta, const QString& pasta);

}  // namespace escola_das_janelas
