#pragma once
#include "platform/textprint/Paginacao.h"
#include "reports/common/Listas.h"
#include "reports/delinquency/Inadimplencia.h"

#include <QPair>
#include <functional>

namespace matricial {
class Trabalho;
}

// The dot-matrix overdue lists: one page frame (header, column heads,
// detail lines from two lines below them, a new page after line 57) and the
// detail layout of each list.
namespace inadimplencia {

struct CabecalhoDaLista {
    QString escola;
    QString titulo = QStringLiteral("RELAÇÃO DE INADIMPLÊNCIA - TELEFONES");
    QDateTime emissao;
    QDate inicio, fim;
    QString serie, turma;
    bool anoPeloAluno = false;   // "o. Ano" when ALUNUM9S of the row at hand is "S"
    QString banco;               // printed on line 5 at column 65 when set
    QList<QPair<int, QString>> colunas;
};

using listas::nivelDoCabecalho;

// Writes detail lines into a job, starting pages with the header as needed.
class PaginasDaLista {
public:
    PaginasDaLista(matricial::Trabalho& trabalho, const CabecalhoDaLista& cabecalho);
    // The line for the next line of text; the row at hand decides the
    // series suffix of a header printed now.
    int linha(const Linha& linhaAtual = {});
    // After a line was printed: on or past line 57 the page ends (true).
    bool avanca() { return paginas_.avanca(); }
    void pula(int linhas) { paginas_.pula(linhas); }
    int pagina() const { return paginas_.pagina(); }

private:
    int cabecalho(int pagina);

    matricial::Trabalho& t_;
    CabecalhoDaLista c_;
    Linha atual_;
    matricial::Paginacao paginas_;
};

enum class LayoutDaLista {
    Telefones,        // responsible, student, class, due date, value, phone
    TelefonesAluno,   // student only, class of the due date's year, value, phone
    Parcelas,         // responsible, student (15), parcel, due date, value, phone
    Enderecos,        // 132 columns: responsible, student, class, due date, value, address
};
// The column heads of a layout.
QList<QPair<int, QString>> colunasDoLayout(LayoutDaLista layout);
// classeDoAno: for TelefonesAluno, the class of (the title's school year, RGM),
// "" when none.
double imprimeLista(matricial::Trabalho& t, const CabecalhoDaLista& cabecalho, LayoutDaLista layout,
                    const Linhas& linhas,
                    const std::function<QString(int ano, const QString& rgm)>& classeDoAno = {});

// The corrected-value list, family by family or date by date.
enum class OrdemCorrigida { Responsavel, Vencimento };
QList<QPair<int, QString>> colunasCorrigidas(OrdemCorrigida ordem);
void imprimeListaCorrigida(matricial::Trabalho& t, const CabecalhoDaLista& cabecalho, OrdemCorrigida ordem,
                           const Linhas& linhas, const QDate& hoje);

// The ";" export of the overdue lists (header line and eleven fields per
// title, CR LF, Latin-1). False with the reason when the file failed.
bool gravaExportacao(const QString& arquivo, const Linhas& linhas, QString* erro,
                     const std::function<void(const Linha&)>& progresso = {});
// A number the way the export writes it: general format, decimal comma.
QString numeroGeral(const QVariant& valor);

// The class table of the last four school years: (year, RGM) -> series + class.
db::Lido<QHash<QString, QString>> classesDosUltimosAnos(const QString& unidade, int anoLetivo);

}  // namespace inadimplencia
