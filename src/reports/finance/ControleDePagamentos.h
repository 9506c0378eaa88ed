#pragma once
#include "db/TotalImpresso.h"
#include "reports/common/Listas.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <optional>

namespace matricial {
class Trabalho;
}

// Of the monthly fees due in a month: paid on time, paid late, unpaid and the
// fines, for the school and each course level, in reais and percentages.
namespace financeiro {

// The accumulators of one column.
struct TPags {
    // Each the sum of its titles' cents, so TOTAL is PAGO plus NÃO PAGO and
    // PAGO is PAGO EM DIA plus PAGO DEPOIS as printed.
    db::TotalImpresso total, emDia, depois, pago, naoPago, multas, liquidos;
    // Categories 1 to 5 (on time, late, paid, unpaid, fines) x 100 / TOTAL; 0
    // when TOTAL or the category is not above 0, or for another category.
    double percentual(int tipo) const;
};

// The level column of a title, 1 to 4 (infant, fundamental I, II, secondary);
// 0 when it counts in the general column only.
int colunaDoNivel(const QString& codigoDoNivel, const QString& serie);

// The monthly fees of the school year due in the month, in every calendar
// year the school year reaches (db::DatasDoAnoLetivo::doMes): "FEVEREIRO /
// 2027" is February of school year 2027, 2027's and 2028's.
db::Lido<listas::Linhas> buscaControle(const QString& unidade, const QString& ano, int mes);
// GERAL and the four levels.
std::array<TPags, 5> acumulaControle(const listas::Linhas& titulos, bool liquidos);

// The two tables as the window shows them: R$ rows TOTAL, PAGO EM DIA, PAGO
// DEPOIS, PAGO, NÃO PAGO, MULTAS and LÍQUIDOS (empty without net amounts);
// % rows PAGO EM DIA to MULTAS; five cells each.
struct QuadrosDeControle {
    QList<QStringList> reais;
    QList<QStringList> percentuais;
};
QuadrosDeControle quadrosDeControle(const std::array<TPags, 5>& colunas, bool liquidos);

struct CabecalhoDoControle {
    QString escola, ano;
    int mes = 1;
    QDateTime emissao;
    bool liquidos = false;
};
void imprimeControle(matricial::Trabalho& trabalho, const QuadrosDeControle& quadros, const CabecalhoDoControle& cabecalho);

}  // namespace financeiro
