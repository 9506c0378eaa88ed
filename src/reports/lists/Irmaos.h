#pragma once
#include "reports/common/Listas.h"

#include <QDateTime>
#include <QHash>

namespace matricial {
class Trabalho;
}

// Lists of families: the siblings report on text pages, the two sibling
// lists and the students grouped by their financial responsible.
namespace irmaos {

using listas::Linha;
using listas::Linhas;

// ---- siblings report (text pages) ----
struct OpcoesDoRelatorio {
    QString unidade, ano, escola;
    bool porSerie = false;          // families in series order, else by family code
    bool soComIrmaos = true;        // "Familias com 2 ou mais irmãos"
    bool totaisDasFamilias = false;
    bool exibeValor = false;
    QString serie, turma;           // first two characters used
};
// What the search reads: the families that match the series and class
// filters in the chosen order, every enrolled child of the year that is not
// transferred by family, and each family's number of enrolments.
struct RelacaoDeIrmaos {
    QString unidade, ano, serie, turma;  // of the search
    Linhas familias;
    QHash<QString, Linhas> filhos;
    QHash<QString, int> matriculas;
};
// Nothing when a query failed (the user was told why).
db::Lido<RelacaoDeIrmaos> buscaRelacaoDeIrmaos(const OpcoesDoRelatorio& o);
// Writes the listing of a search into an open job; the school, the
// "2 ou mais irmãos", totals and value choices come from o.
void imprimeRelacaoDeIrmaos(matricial::Trabalho& t, const RelacaoDeIrmaos& r, const OpcoesDoRelatorio& o,
                            const QDateTime& agora = QDateTime::currentDateTime());
// Search and listing at once; false when a query failed.
bool imprimeRelacaoDeIrmaos(matricial::Trabalho& t, const OpcoesDoRelatorio& o,
                            const QDateTime& agora = QDateTime::currentDateTime());

// ---- sibling lists (graphic) ----
db::Lido<Linhas> relacaoDeIrmaos(const QString& unidade, const QString& ano);
void montaRelacaoDeIrmaos(relatorio::Relatorio& r, const Linhas& linhas, const QString& ano,
                          const listas::Contexto& contexto);
// The students whose family has two or more enrolled in the year, with
// the column SERIECOL; nothing when a query failed.
db::Lido<Linhas> listaPorIrmaos(const QString& unidade, const QString& ano);
void montaListaPorIrmaos(relatorio::Relatorio& r, const Linhas& linhas, const QString& ano,
                         const listas::Contexto& contexto);

// ---- students by responsible (graphic) ----
enum class Colunas { Base, Serie, Mensalidade };
struct FiltroDeResponsaveis {
    QString unidade, ano, serie, turma;
};
// The rows with RESPONSAVEL (group header), SERIECOL and, for the fee
// variant, DIAVENC, PERCDESC and MENSALIDADE.
db::Lido<Linhas> alunosPorResponsavel(const FiltroDeResponsaveis& f, Colunas colunas);
void montaAlunosPorResponsavel(relatorio::Relatorio& r, const Linhas& linhas, Colunas colunas, const QString& ano,
                               const listas::Contexto& contexto);

}  // namespace irmaos
