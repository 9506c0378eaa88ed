#pragma once
#include "db/TotalImpresso.h"

#include <QString>

namespace matricial {
class Trabalho;
}

// Pieces every payments list prints alike.
namespace financeiro {

// The series line of the list headers: "SERIE: 1a. Série", the class and the level.
void imprimeLinhaDaSerie(matricial::Trabalho& trabalho, int linha, const QString& serie, const QString& turma);

// A row's amount ("#,##0.00" already written) ending at column 77, after the
// text that ends at colunaAnterior (the payment date or the nosso número).
void imprimeValorDaLinha(matricial::Trabalho& trabalho, int linha, const QString& valor, int colunaAnterior = 68);
// The totals below add the lines as printed (db::TotalImpresso).
// "Total: " + the total ("#,###,##0.00") at column 62, condensed when it would pass the page.
void imprimeTotalDaLista(matricial::Trabalho& trabalho, int linha, const db::TotalImpresso& total);
// "Total Geral: " + the total ("#,###,##0.00"), bold, at column 50.
void imprimeTotalGeral(matricial::Trabalho& trabalho, int linha, const db::TotalImpresso& total);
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
void imprimeTotaisDaDiferenca(matricial::Trabalho& trabalho, int linha, const db::TotalImpresso& titulos,
                              const db::TotalImpresso& pagos);

}  // namespace financeiro
