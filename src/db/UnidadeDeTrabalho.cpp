#include "db/UnidadeDeTrabalho.h"

#include "db/Banco.h"

#include <QSqlError>

namespace db {

namespace {
int profundidade = 0;
}

bool unidadeDeTrabalhoAberta() { return profundidade > 0; }

UnidadeDeTrabalho::UnidadeDeTrabalho()
{
    externa_ = (profundidade == 0);
    if (externa_) {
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
        return true;
    auto banco = ibdb();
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
    if (externa_ && iniciada_)
        ibdb().rollback();
}

}  // namespace db
