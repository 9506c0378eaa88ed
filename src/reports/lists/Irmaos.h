#pragma once
#include "reports/common/Listas.h"

#include <QDateTime>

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
// Writes the listing into an open job; false when a query failed.
bool imprimeRelacaoDeIrmaos(matricial::Trabalho& t, const OpcoesDoRelatorio& o,
                            const QDateTime& agora = QDateTime::currentDateTime());

// ---- sibling lists (graphic) ----
std::optional<Linhas> relacaoDeIrmaos(const QString& unidade, const QString& ano);
void montaRelacaoDeIrmaos(relatorio::Relatorio& r, const Linhas& linhas, const QString& ano,
                          const listas::Contexto& contexto);
// The students whose family has two or more enrolled in the year, with
// the column SERIECOL; nothing when a query failed.
std::optional<Linhas> listaPorIrmaos(const QString& unidade, const QString& ano);
void montaListaPorIrmaos(relatorio::Relatorio& r, const Linhas& linhas, const QString& ano,
                         const listas::Contexto& contexto);

// ---- students by responsible (graphic) ----
enum class Colunas { Base, Serie, Mensalidade };
struct FiltroDeResponsaveis {
    QString unidade, ano, serie, turma;
};
// The rows with RESPONSAVEL (group header), SERIECOL and, for the fee
// variant, DIAVENC, PERCDESC and MENSALIDADE.
std::optional<Linhas> alunosPorResponsavel(const FiltroDeResponsaveis& f, Colunas colunas);
void montaAlunosPorResponsavel(relatorio::Relatorio& r, const Linhas& linhas, Colunas colunas, const QString& ano,
                               const listas::Contexto& contexto);

}  // namespace irmaos
