#pragma once
#include "db/Conexao.h"

#include <QString>

#include <functional>

namespace db {

// One business operation's writes on the program's connection: begun on
// construction, rolled back on destruction unless commit() succeeded.
// A unit opened inside another joins the outer one; only the outermost
// commits or rolls back. An inner unit that ends without its commit makes
// the outermost commit fail, so half an operation is never stored.
class UnidadeDeTrabalho {
public:
    UnidadeDeTrabalho();
    ~UnidadeDeTrabalho();
    UnidadeDeTrabalho(const UnidadeDeTrabalho&) = delete;
    UnidadeDeTrabalho& operator=(const UnidadeDeTrabalho&) = delete;

    bool iniciada() const { return iniciada_; }
    bool commit();
    void rollback();
    QString erro() const { return erro_; }
    // The last commit failed because the connection fell while it waited
    // for the answer: the database may have stored the work or not.
    bool incerta() const { return incerta_; }

private:
    bool externa_ = false;
    bool iniciada_ = false;
    bool encerrada_ = false;
    bool incerta_ = false;
    QString erro_;
};

// Something inside the open unit of work failed in a way that lost part of
// its work (a commit midway that failed): the unit's own commit then fails
// with this reason instead of committing the rest.
void falhaNaUnidadeDeTrabalho(const QString& erro);

// Runs `acao` once the outermost open unit of work ends in a rollback that
// no commit came before: what the unit did never reached the database. A
// commit (even one that failed, whose outcome may be unknown) or a commit
// midway (ConfirmaTransacao) drops it. Nothing happens outside a unit.
void aoDesfazerSemCommit(std::function<void()> acao);
// Drops those actions: the unit's work so far is committed.
void esqueceAcoesAoDesfazer();

// Every unit of work's commit writes a receipt with the work: when the
// commit's answer is lost with the connection, the unit reconnects and reads
// it, so the commit is true when the work is stored, false with "nothing was
// stored" when it is not, and false with incerta() only while the database
// stays out of reach. This names the receipt of the last commit, which a
// later try of an uncertain operation reads (desfechoDoRecibo) before it
// does the work again.
QString reciboDoUltimoCommit();

// The receipt written inside the open unit of work by a run that keeps its
// file in it (gravaRecibo): the unit's commit is checked by that one and
// leaves it for the run to drop.
void reciboDaUnidadeDeTrabalho(const QString& recibo);

}  // namespace db
