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
// The fields of a title's line, as they print under the headings (empty
// where the sheet leaves the column blank).
struct CamposDaContabilidade {
    QString rgm, nome, desconto, pago, mensal, mes, multa, pg, dataPagto, modo;
    bool operator==(const CamposDaContabilidade&) const = default;
};
CamposDaContabilidade camposDaContabilidade(const listas::Linha& titulo);
void imprimeContabilidade(matricial::Trabalho& trabalho, const listas::Linhas& titulos,
                          const CabecalhoDaContabilidade& cabecalho);

}  // namespace financeiro
