#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The manual settlement of a student's titles of one school year: the rows
// of the settlement grid, their fine and interest, their cheques, and the
// writing and undoing of a settlement.
namespace baixa {

struct Cheque {
    QString banco;
    QString numero;
    QDate dataCheque;
    QDate dataEntrada;  // "Data Bom Para"
    QString compensado;  // "S", "N" or empty
    db::Dinheiro valor;
    QString memo;
};

struct LinhaDeBaixa {
    QString tituloEvento;  // "E" event title, "T" any other
    QString unidade, ano, rgm;
    QString parcela, tipo;
    int codigoEvento = 0;  // 0: no event
    QString descricao;
    QDate vencimento;
    std::optional<db::Dinheiro> valorCarne, valorMulta, valorReceber;
    QDate dataPagto;
    std::optional<db::Dinheiro> valorPago;
    QString chequeBanco, chequeNumero, compensado, marcaCheque;
    QString marca;  // "F7" while the title has cheques
    QString flag;   // "S" written at the next save, "N" payment date not valid
    // Marked by "[F8] Limpar Alteração" (marcaParaDesfazer): the save undoes
    // the settlement. Only such a row is ever written without a payment date.
    bool desfazer = false;
    // The cheques of the title once the cheque window has been opened for the
    // row; they are written with the title at the save.
    bool chequesAbertos = false;
    QList<Cheque> cheques;
    // The title's stored settlement columns as they were loaded: a save
    // writes the title only while it still holds them.
    QVariantList lido;

    QString codigoEventoTexto() const { return QStringLiteral("%1").arg(codigoEvento, 2, 10, QLatin1Char('0')); }
};

struct Aluno {
    QString nome, serie, turma, periodo;
};

struct Totais {
    db::Dinheiro carne, multa, receber, pago, diferenca;
};

// The student of the RGM enrolled in the unit and year; empty when none or
// when the database failed (then with the reason in erro).
std::optional<Aluno> carregaAluno(const QString& unidade, const QString& ano, const QString& rgm,
                                  QString* erro = nullptr);

// Every title of the student in the year, in order of due date, with the
// cheque marks. edicao picks the name of an enrolment title. Empty with the
// reason in erro when the database failed.
QList<LinhaDeBaixa> carregaTitulos(const QString& unidade, const QString& ano, const QString& rgm, int edicao,
                                   QString* erro = nullptr);

// The description of an event (empty when unknown, or when the database
// failed, then with the reason in erro).
QString descricaoEvento(const QString& unidade, int codigo, QString* erro = nullptr);

// Recomputes the fine and the amount to receive of a row whose payment date
// was just typed, by the edition's rule. serie is the student's series.
// False when the database failed (the reason in erro); the row's amounts
// then stay as they were.
bool recalculaLinha(LinhaDeBaixa& linha, int edicao, const QString& serie, const QDate& hoje = QDate::currentDate(),
                    QString* erro = nullptr);

Totais totais(const QList<LinhaDeBaixa>& linhas);

// The cheques stored for the title of the row; none when the database
// failed, then with the reason in erro.
QList<Cheque> chequesDoTitulo(const LinhaDeBaixa& linha, QString* erro = nullptr);

// The row's cheque marks from its cheques (cheque kind "S"/"P", cleared
// "S"/"N", the grid mark), as the cheque window leaves them on closing.
void marcaCheques(LinhaDeBaixa& linha, int edicao);

// Marks the row to be saved as an undo of its settlement: its payment date,
// amount received and cheque data cleared, its cheques to go with it.
void marcaParaDesfazer(LinhaDeBaixa& linha);

// Writes one marked row (a settlement, or an undo when marcaParaDesfazer
// marked it; any other row without a payment date is refused) with its cheques and, for an event title, its per-parcel event
// columns, as one unit of work. A title changed by another workstation
// since it was loaded is not written. False with the reason when nothing
// was written; on success the row holds the title as now stored, so it can
// be saved again.
//
// `etapa`, when given, says where a failure came: finding the title as it
// was loaded, writing it (with its cheques), or writing its event columns.
enum class EtapaDaGravacao { BuscaDoTitulo, Titulo, Evento };
bool gravaLinha(LinhaDeBaixa& linha, QString* erro, EtapaDaGravacao* etapa = nullptr,
                const QDate& hoje = QDate::currentDate());

// The caption line the settlement window shows for a row that failed at
// that step: "Alterações canceladas", "Gravação do Título", "Gravação do Evento".
QString tituloDaFalha(EtapaDaGravacao etapa);

}  // namespace baixa
