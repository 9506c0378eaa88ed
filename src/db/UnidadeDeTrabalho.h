#pragma once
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

// True while a unit of work holds the connection's transaction.
bool unidadeDeTrabalhoAberta();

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

}  // namespace db
