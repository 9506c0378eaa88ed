#pragma once
#include "app/Sessao.h"

#include <QImage>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

// The student register: loading a student with the school-year record and the
// family, numbering new students and families, saving and deleting the
// school-year record. The student windows gather the boxes into a
// FichaDoAluno and call these; every write is one unit of work.
namespace masterdata {

enum class Edicao { Generica, Tovane };

// ModoEdicao of the student windows.
inline constexpr const char* kModoInclusao = "I";
inline constexpr const char* kModoEdicao = "E";

// The number of a text (0 when blank or not a whole number).
long long numeroDe(const QString& texto);
// The column's text, trimmed (empty when the record has no such column).
QString textoDe(const QSqlRecord& registro, const char* coluna);

// What the student window holds: the student row (with the school-year
// columns when the year has a row), the school-year row and the family row.
struct RegistroDoAluno {
    QSqlRecord aluno;
    QSqlRecord historico;
    QSqlRecord responsavel;
    bool encontrado() const { return !aluno.isEmpty(); }
    bool temHistorico() const { return !historico.isEmpty(); }
    bool temResponsavel() const { return !responsavel.isEmpty(); }
};

// Each loader returns nullopt, with the user's text in erro, when its query
// failed; an empty record when there is no row.
std::optional<QSqlRecord> CarregaAluno(const QString& unidade, const QString& ano, const QString& rgm,
                                       QString* erro = nullptr);
std::optional<QSqlRecord> CarregaHistorico(const QString& unidade, const QString& ano, const QString& rgm,
                                           QString* erro = nullptr);
// The family by its code alone; empty when the code is not a number.
std::optional<QSqlRecord> CarregaResponsavel(const QString& codigo, QString* erro = nullptr);
// The three together; nullopt when a query failed.
std::optional<RegistroDoAluno> carregaRegistro(const QString& unidade, const QString& ano, const QString& rgm,
                                               QString* erro = nullptr);

// The texts of the student window's boxes (a box the edition does not show
// stays empty), and the letters of its radios.
struct FichaDoAluno {
    QString rgm, codigoFamilia, codigoTerceiro;
    // The family whose stored row the family boxes show (empty when they show
    // none): a save writes the boxes only over that family's row.
    QString familiaMostrada;
    QString nome, sexo, nacionalidade, naturalidade, estado, nascimento, rg, dataRg;
    QString respFinanceiro, respPedagogico;
    QString percDesconto, valorDesconto, diaVencimento, descontoApos;
    QString qtdParcelas, qtdReserva, qtdMaterial, observacoes;
    QString certidaoNumero, certidaoLivro, certidaoFolha, certidaoCartorio;
    QString cor, dataEntrada;
    bool noveSeries = false;
    QString serie, turma, chamada, periodo, tipoMatricula;
    QString dataMatricula, dataTransferencia;
    // "RGM anterior": the RGM he had in the unit he left, when this unit
    // receives him under a new one (HISRGMANT).
    QString rgmAnterior;
    bool gerarCarne = false, arquivoRemessa = false, cobrarMaterial = false, integral = false;
    // The Tovane window's hidden "Cobrar Material ?": the stored value as read
    // (null included), written back unchanged; invalid when no row was read.
    QVariant cobrarMaterialLido;
    QString valorMensal, valorMatricula;
    QString nomePai, nomeMae, telefone, endereco, vila, bairro, cidade, estadoFamilia, cep;
    // A found student's row and school-year record as the window read them:
    // the save stores nothing when another workstation has changed either
    // since. Not set for a new student.
    std::optional<RegistroDoAluno> lido;
};

// Whether the student's row and his record of the year are still as they
// were read (his type aside: a copy of his latest year's that the save of
// any of his years writes again). nullopt with the user's text in erro
// when they could not be read.
// The rule: DESIGN-NOTES.md, "A school year keeps its own values".
std::optional<bool> aindaComoLido(const QString& unidade, const QString& ano, const QString& rgm,
                                  const RegistroDoAluno& lido, QString* erro);

struct ResultadoDaGravacao {
    bool gravado = false;
    QString rgm;            // the RGM stored (a new student's number)
    QString codigoFamilia;  // the family code stored
};

// A save of a new student whose commit's answer was lost while the
// database stayed out of reach: nobody knows whether it is stored. The
// window keeps it for the student on screen, and the next "Gravar" of that
// student reads its receipt first, so the student is never stored twice.
struct GravacaoIncerta {
    QString recibo;         // the receipt of the uncertain commit (empty: none)
    QString rgm;            // the RGM that save gave the student
    QString codigoFamilia;  // and the family code
};

// The save of "Gravar" of the edition's window (modo kModoInclusao or
// kModoEdicao) under the context's login unit and year: checks (enrolment
// type, the Tovane required fields, boxes that do not convert), then in one
// unit of work the new numbers (for a new student), the family, the student
// and the school-year record. A refused or failed save stores nothing and
// tells the user why. A commit whose answer was lost is checked after
// reconnecting and told as it ended; when it cannot be checked, incerta
// (when given) keeps it, and the next save of a new student with it asks
// first: stored, the student is not stored again and the save says so.
ResultadoDaGravacao gravaCadastro(const FichaDoAluno& ficha, Edicao edicao, const QString& modo,
                                  const ContextoDaSessao& contexto, GravacaoIncerta* incerta = nullptr);

// The Tovane required-fields check: the list of missing or contradictory
// fields in order (empty when none), and the check that shows the one message
// and returns true when something is missing.
QStringList faltasObrigatorias(const FichaDoAluno& ficha);
bool ConfereObrigatorios(const FichaDoAluno& ficha);

// "Excluir  Histórico": asks, deletes the student's school-year row of the
// year and logs it. True when a row was deleted.
bool excluiHistorico(const QString& unidade, const QString& ano, const FichaDoAluno& ficha, bool temHistorico);

// The student's own type (ALUTIPMAT) is a copy of the type of his latest
// school year in the unit, for the lists that still read it: written inside
// the unit of work of every save or deletion of a school-year record. A
// student left with no record keeps the type he had.
// The rule: DESIGN-NOTES.md, "A child who changes units".
bool acertaTipoDoAluno(const QString& unidade, const QString& rgm, QString* erro);

// The tail of the log lines: " Cadast. Alu. Ano:<year> rgm:... cod.Resp<code>".
QString caudaDoLog(const QString& ano, const FichaDoAluno& ficha);
// Appends a line to the user's log file and the main window's log pane.
void registraNoLog(const QString& linha);

// The student's photo: "F" + RGM + ".BMP" of the working directory, else
// "FOTO.BMP"; an empty image when neither is there or the file is unreadable.
QString arquivoDaFoto(const QString& rgm);
QImage fotoDoAluno(const QString& rgm);

// The year's class lock: PARSITFOR "S" for the unit and year; nullopt with
// the user's text in erro when the query failed.
std::optional<bool> anoFechado(const QString& unidade, const QString& ano, QString* erro = nullptr);

}  // namespace masterdata
