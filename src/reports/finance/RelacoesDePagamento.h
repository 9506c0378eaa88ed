#pragma once
#include "platform/textprint/Paginacao.h"
#include "reports/common/Listas.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace matricial {
class Trabalho;
}

// The payments lists of the editions: the titles paid in a period on
// dot-matrix pages per student, grouped by due date, or only those paid
// otherwise than their value; the lists of manual and bank settlements;
// and the ";" spreadsheet export "relcarpag.txt".
namespace financeiro {

using listas::Linha;
using listas::Linhas;

// The period is of payment dates.
struct FiltroDaRelacao : listas::PeriodoETurma {
    QString unidade;
    bool porVencimento = true;                 // "Organizar por Vencto", else by student
    std::optional<QString> primeiroDoTipo;     // the type box of edition 3: "0" any, "P", "M", "R", "" (finds nothing)
    bool comBanco = false;                     // the bank edition: bank, class, series and tax number columns
    QString banco;                             // with comBanco: "341", "237"; empty for every bank
};

// The paid titles of every school year of the unit whose payment date falls
// in the period, refinanced instalments ("D") left out; nullopt when the
// query failed (the user was told why).
db::Lido<Linhas> buscaRelacaoDePagamentos(const FiltroDaRelacao& filtro);

struct FiltroDeBaixas : listas::PeriodoETurma {
    QString unidade;
    QString tipoDeBaixa;  // "M" by hand, "A" from a bank return file
    int tipoEscola = 0;   // edition 3 leaves reservations out
};
db::Lido<Linhas> buscaPagamentosPorBaixa(const FiltroDeBaixas& filtro);

// The series (and class letter) of a student in a school year, read once per
// printout for the school year and the three before it.
class SeriesDosAlunos {
public:
    static db::Lido<SeriesDosAlunos> carrega(const QString& unidade, int anoLetivo);
    void insere(const QString& ano, const QString& rgm, const QString& serie, const QString& turma);
    // The series, or "**" when the student has no record that year; withTurma
    // appends the class letter.
    QString serie(const QString& ano, const QString& rgm, bool comTurma) const;

private:
    QHash<QString, std::pair<QString, QString>> series_;
};

struct CabecalhoDaRelacao {
    QString escola;
    QDate inicio, fim;
    QString serie, turma;
    QDateTime emissao;
    QStringList titulo;  // one line, or two bold lines
    bool tituloNegrito = false;
    QString rotuloDaEmissao = QStringLiteral("DATA DE EMISSÃO: ");
    int colunaDaEmissao = 45;
    bool regua = true;  // the double rule under the headings
    QString rotuloDoInicio = QStringLiteral("PAGTO INICIAL: ");
    QString rotuloDoFim = QStringLiteral("PAGTO FINAL: ");
    QList<std::pair<int, QString>> colunas;
};

// Puts the school and the period and class the search read into a header,
// emitted now.
void preencheCabecalho(CabecalhoDaRelacao& c, const QString& escola, const listas::PeriodoETurma& busca);

// The page of a list: the header from line 2, a new page with the header again
// when the line counter passes 57 after a row (avanca()).
class PaginaDaRelacao : public matricial::Paginacao {
public:
    PaginaDaRelacao(matricial::Trabalho& trabalho, const CabecalhoDaRelacao& cabecalho);
};

// A money column as the lists read it: rounded to four decimals; nullopt when empty.
std::optional<double> dinheiro(const Linha& linha, const char* coluna);

// A title's value and the amount paid on it, as the lists of settlements
// print them: CARVALCAR when above 0, else the class fee times CARPERDES
// percent; paid CARVALPAG, or 0 when the title has no CARVALCAR.
struct ValoresDoTitulo {
    db::Dinheiro titulo;
    db::Dinheiro pago;
};
ValoresDoTitulo valoresDoTitulo(const Linha& linha);

// The amount a row lists: the net value with liquido; else the amount paid
// when above 0 and the class fee when it is 0, empty or negative.
std::optional<double> valorPagoOuMensalidade(const Linha& linha, bool liquido);
using ValorDaLinha = std::function<std::optional<double>(const Linha&)>;

// The rows one student after another, the RGM and names on a student's first
// row, then the total; with comBanco the student's name and tax number.
void imprimePorAluno(matricial::Trabalho& trabalho, PaginaDaRelacao& pagina, const Linhas& linhas, bool comBanco,
                     const ValorDaLinha& valor);
// A student's first row: the RGM at column 2, the responsible's name and the
// student's name (each cut to 29, condensed) at columns 8 and 26.
void imprimeRgmENomes(matricial::Trabalho& trabalho, int linha, const Linha& titulo);
// Only the rows whose amount paid differs from the title value, and both totals.
void imprimeDiferencas(matricial::Trabalho& trabalho, PaginaDaRelacao& pagina, const Linhas& linhas);

enum class LayoutDaRelacao { PorAluno, PorVencimento, Diferencas };

// The title and headings of the payments list for a layout; the bank edition
// heads the student's name and tax number and names the bank in the title.
CabecalhoDaRelacao cabecalhoDaRelacao(LayoutDaRelacao layout, bool comBanco, const QString& banco);
CabecalhoDaRelacao cabecalhoDasBaixas(const QString& tipoDeBaixa);

void imprimeRelacaoDePagamentos(matricial::Trabalho& trabalho, const Linhas& linhas, LayoutDaRelacao layout,
                                const CabecalhoDaRelacao& cabecalho, const SeriesDosAlunos& series, bool liquido,
                                bool comBanco);
void imprimeBaixas(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho,
                   const SeriesDosAlunos& series);

// Writes "relcarpag.txt" in the folder: 13 fields, or 17 with the bank columns.
bool exportaRelacao(const Linhas& linhas, bool comBanco, const QString& pasta, QString* erro = nullptr);

}  // namespace financeiro
