#pragma once
#include "db/Dinheiro.h"

#include <QVariantList>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The cash desk: products a student buys at the counter, one XOVDPAG row per
// line of a sale, with the authentication number the database gives it; and
// the corrections of those rows.
namespace caixa {

struct Produto {
    QString codigo;  // three digits
    QString descricao;
    db::Dinheiro preco;
};

// The unit's products by description; none when the database failed, then
// with the reason in erro.
QList<Produto> produtosDaUnidade(const QString& unidade, QString* erro = nullptr);
// The first product whose description begins with the text, ignoring case; -1 when none.
int localizaProduto(const QList<Produto>& produtos, const QString& texto);
// The product code a line's "Produto" cell names ("002-BERMUDA" or a code
// typed by hand): its first three characters as a number, 0 when they are none.
int codigoDaCelula(const QString& produto);
// The unit price of the product of that code; 0 when the list has none.
db::Dinheiro precoDoProduto(const QList<Produto>& produtos, int codigo);

// One line of the entry grid as typed ("-" in an untouched cell) and the
// unit price of the product it names.
struct LinhaDaVenda {
    QString produto = QStringLiteral("-");  // "code-description"
    QString data = QStringLiteral("-");
    QString quantidade = QStringLiteral("-");
    QString desconto = QStringLiteral("-");
    QString banco = QStringLiteral("-");
    QString cheque = QStringLiteral("-");
    QString situacao = QStringLiteral("-");  // "S" cheque, "N" no cheque, "C" cheque cleared
    db::Dinheiro preco;
};

// What one line stores.
struct Lancamento {
    int produto = 0;
    QDate data;
    int quantidade = 0;
    db::Dinheiro desconto;              // a percentage when above 0, else an amount off
    std::optional<db::Dinheiro> valor;  // empty when the amount is not above 0
    QString banco, cheque, tipind, marcaCheque, compensado;
};

// The row a line makes; empty when the line lacks a product code of three
// digits, a payment date after 01/01/1950 or a quantity.
std::optional<Lancamento> interpreta(const LinhaDaVenda& linha);

struct Aluno {
    QString rgm, nome, serie, turma, periodo;
};

// Stores every valid line of the sale in one unit of work and logs each
// line, with the authentication numbers the rows took in autenticacoes; on
// failure nothing is stored, the failure is logged and false is returned
// with the reason.
bool gravaVenda(const QString& ano, const Aluno& aluno, const QList<LinhaDaVenda>& linhas, QString* erro,
                QList<int>* autenticacoes = nullptr);

struct Pagamento {
    int autenticacao = 0;
    int produto = 0;
    QDate data;
    int quantidade = 0;
    db::Dinheiro desconto;
    std::optional<db::Dinheiro> valor;
    // PAGCODPROD, PAGDATPAG, PAGQTD, PAGPERDES, PAGVALPAG as they were read:
    // a correction or deletion touches the row only while it still holds them.
    QVariantList lido;
};

// The student's rows of the year by payment date (porData) or by number;
// empty with the reason in erro when the database failed.
QList<Pagamento> pagamentos(const QString& unidade, const QString& ano, const QString& rgm, bool porData,
                            QString* erro = nullptr);

// The two-copy receipt of one sale: the student's rows of those
// authentication numbers (what another counter sold meanwhile is not this sale's).
void imprimeRecibo(const QString& unidade, const QString& ano, const Aluno& aluno, const QList<int>& autenticacoes,
                   const QDate& hoje = QDate::currentDate());

// Corrections of one row as read by pagamentos() (committed at once,
// logged); false with the reason, also when another workstation changed or
// deleted the row since it was read.
bool corrige(const QString& ano, const QString& rgm, const Pagamento& pagamento, QString* erro);
bool exclui(const QString& ano, const QString& rgm, const Pagamento& pagamento, QString* erro);

}  // namespace caixa
