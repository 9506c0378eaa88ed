#pragma once
#include "db/Dinheiro.h"
#include "db/Consulta.h"
#include "reports/common/Listas.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The titles paid in a period, listed on dot-matrix pages grouped by
// student, by parcel, or only those whose amount paid differs from the
// title value; and the same rows exported for a spreadsheet.
namespace financeiro {

struct FiltroDePagamentos : listas::PeriodoETurma {
    int modelo = 1;            // 1: one school year and title types; 2: every year, every type but "D"
    QString unidade;
    QString anoLetivo;         // the main window's school year
    bool material = false, reserva = false, anoAnterior = false, eventos = false;
    bool porParcela = true;    // order by parcel ("Organizar por Mês"), else by student
};

// The paid titles of the filter; a failed result when the query failed.
db::Resultado buscaPagamentos(const FiltroDePagamentos& filtro);

// The amount a row lists: the amount paid when above 0, else the class fee;
// with liquido (model 2) the net value.
db::Dinheiro valorListado(const QSqlRecord& linha, bool liquido);

struct CabecalhoDePagamentos {
    QString escola;
    QDate inicio, fim;
    QString serie, turma;
    QDateTime emissao;
    int modelo = 1;
};

enum class LayoutDePagamentos { PorAluno, PorParcela, Diferencas };

// Prints the rows in the layout into an open job.
void imprimePagamentos(matricial::Trabalho& trabalho, const QList<QSqlRecord>& linhas, LayoutDePagamentos layout,
                       const CabecalhoDePagamentos& cabecalho, bool liquido);

// The series line of the list headers: "SERIE: 1a. Série", the class and the level.
void imprimeLinhaDaSerie(matricial::Trabalho& trabalho, int linha, const QString& serie, const QString& turma);

// Pieces every payments list prints alike.
//
// A row's amount ("#,##0.00" already written) ending at column 77, after the
// text that ends at colunaAnterior (the payment date or the nosso número).
void imprimeValorDaLinha(matricial::Trabalho& trabalho, int linha, const QString& valor, int colunaAnterior = 68);
// "Total: " + the total ("#,###,##0.00") at column 62, condensed when it would pass the page.
void imprimeTotalDaLista(matricial::Trabalho& trabalho, int linha, db::Dinheiro total);
// "Total Geral: " + the total ("#,###,##0.00"), bold, at column 50.
void imprimeTotalGeral(matricial::Trabalho& trabalho, int linha, db::Dinheiro total);
// A row's title value from column 51 and, when desconto is above 0, its
// discount percentage ("33,33%", the decimals it has) condensed at 58: the
// value ends a blank before the percentage, else a blank before the paid
// value at 61. A value too wide for the room before the percentage even
// condensed (a fee in the millions), or a percentage too wide for its room
// before the paid value (one with decimals), keeps the value in the whole
// room and the percentage goes on the next line, under its place. Returns
// the lines the row takes.
int imprimeValorDoTituloEDesconto(matricial::Trabalho& trabalho, int linha, const QString& valorDoTitulo,
                                  db::Dinheiro desconto);
// The differences layout: a row's title value from column 51 (with the
// discount percentage at 58), the paid value from 61 and the phone at 71;
// and the two totals under them, condensed. Returns the lines the row takes.
int imprimeValoresDaDiferenca(matricial::Trabalho& trabalho, int linha, const QString& valorDoTitulo,
                               db::Dinheiro desconto, const QString& pago, const QString& telefone);
void imprimeTotaisDaDiferenca(matricial::Trabalho& trabalho, int linha, db::Dinheiro titulos, db::Dinheiro pagos);

}  // namespace financeiro
