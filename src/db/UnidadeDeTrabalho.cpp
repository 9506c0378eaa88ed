#include "db/UnidadeDeTrabalho.h"

#include "db/Banco.h"

#include <QSqlError>

namespace db {

namespace {
int profundidade = 0;
// Set when a unit inside the outermost one ends without its commit: the
// outermost unit then refuses to commit the half that did succeed.
bool parteFalhou = false;
}

bool unidadeDeTrabalhoAberta() { return profundidade > 0; }

UnidadeDeTrabalho::UnidadeDeTrabalho()
{
    externa_ = (profundidade == 0);
    if (externa_) {
        parteFalhou = false;
        auto banco = ibdb();
        iniciada_ = banco.transaction();
        if (!iniciada_)
            erro_ = banco.lastError().text();
    } else {
        iniciada_ = true;
    }
    ++profundidade;
}

UnidadeDeTrabalho::~UnidadeDeTrabalho()
{
    if (!encerrada_)
        rollback();
    --profundidade;
}

bool UnidadeDeTrabalho::commit()
{
    if (encerrada_)
        return false;
    encerrada_ = true;
    if (!externa_)
        return !parteFalhou;
    auto banco = ibdb();
    if (parteFalhou) {
        erro_ = QStringLiteral("Uma parte da operação falhou; nada foi gravado.");
        banco.rollback();
        return false;
    }
    if (banco.commit())
        return true;
    erro_ = banco.lastError().text();
    banco.rollback();
    return false;
}

void UnidadeDeTrabalho::rollback()
{
    if (encerrada_)
        return;
    encerrada_ = true;
    if (!externa_)
        parteFalhou = true;
    else if (iniciada_)
        ibdb().rollback();
}

}  // namespace db
