#pragma once
#include "reports/finance/RelacoesDePagamento.h"

// The payments lists of the Quelm/Sarvenelo and Osko editions: by parcel,
// by family and the payments at due date.
namespace financeiro {

enum class EdicaoDaRelacao {
    Quelm,     // one school year, material and reservation boxes
    Osko,      // one calendar year, every type, ordered by family
    OskoVencto // titles due in the period, paid or not
};

struct FiltroDaEdicao : listas::PeriodoETurma {
    EdicaoDaRelacao edicao = EdicaoDaRelacao::Quelm;
    QString unidade;
    QString anoLetivo;  // the main window's school year
    bool porParcela = true;                                    // "Organizar por Mês"
    bool material = false, reserva = false, anoAnterior = false;  // Quelm
    QString tipo;  // OskoVencto: "P", "M" or empty for every type
};

// "Selecione datas apenas entre o mesmo ano." when the period spans two
// years (Quelm: unless "Mesal. pagas no ano anterior"); empty when it may run.
QString validaFiltroDaEdicao(const FiltroDaEdicao& filtro);
db::Lido<Linhas> buscaRelacaoDaEdicao(const FiltroDaEdicao& filtro);

// The headings of the by-parcel, family and due-date lists.
CabecalhoDaRelacao cabecalhoDaEdicao(bool diferencas);
CabecalhoDaRelacao cabecalhoNoVencimento(const QString& tipo);

// Parcel groups with their totals; comQuantidade adds the row count beside the
// grand total.
void imprimePorParcela(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho,
                       bool comQuantidade);
// The Quelm per-student list: the amount paid, or the class fee.
void imprimePorAlunoQuelm(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho);
void imprimeDiferencasDaEdicao(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho);
// Family order, the title type in the last column, the count and the total.
void imprimePorFamilia(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho);
// Every title due counts in the expected total; those paid from the day before
// the period to its end print and count in the paid total.
void imprimeNoVencimento(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho,
                         const QDate& inicio, const QDate& fim);

}  // namespace financeiro
