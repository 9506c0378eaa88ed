#pragma once
#include "reports/common/Listas.h"

#include <QDate>
#include <optional>

namespace matricial {
class Trabalho;
}

// The paid titles of one class in a month, by due month or by payment month,
// one compressed line per title, with totals and counts, for the accountant.
namespace financeiro {

struct FiltroDaContabilidade {
    QString unidade, anoLetivo, serie, turma;
    int mes = 1;
    bool porPagamento = false;  // "Mês do Pagamento", else the due month
};
db::Lido<listas::Linhas> buscaContabilidade(const FiltroDaContabilidade& filtro);

struct CabecalhoDaContabilidade {
    QString mes, serie, turma, periodo;
    QDate emissao;
};
// The line of a title, its columns padded as the accountant's sheet has them.
QString linhaDaContabilidade(const listas::Linha& titulo);
void imprimeContabilidade(matricial::Trabalho& trabalho, const listas::Linhas& titulos,
                          const CabecalhoDaContabilidade& cabecalho);

}  // namespace financeiro
