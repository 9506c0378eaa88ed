#pragma once
#include "reports/common/Listas.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <optional>

namespace matricial {
class Trabalho;
}
namespace relatorio {
class Relatorio;
}

// What the school bills for one monthly parcel: the students enrolled by the
// end of the parcel's month, class by class, with the fee that applies; the
// one-line-per-class summary; the students with at most six titles.
namespace financeiro {

enum class ModoDoFaturamento {
    AnoAtual,     // the class record's fees
    TabelaDoMes,  // the monthly fee table (month 01), transferred students kept
    SeisTitulos,  // every series and class, for the short-title list
    // The Quelm edition's modes
    Resumo,
    Serie,
    Turma
};

struct FiltroDoFaturamento {
    QString unidade, ano, serie, turma;
    ModoDoFaturamento modo = ModoDoFaturamento::AnoAtual;
};
db::Lido<listas::Linhas> buscaFaturamento(const FiltroDoFaturamento& filtro);

// Whether the monthly billing of the parcel whose month ends on corte counts
// an enrolment: made by then, and billing that month in its unit
// (db::matriculaCobraOMes: not after the month he left the unit).
bool faturadoNoMes(const listas::Linha& linha, const QDate& corte);

// The last day of the parcel's month in the school year, from the calendar
// (29/02 in a leap year); invalid for a parcel outside "01".."12". The month
// is that of the student's own calendar (a row of buscaFaturamento carries
// it: an August-to-July year bills February in the next calendar year),
// else of the calendar year of the school year's number.
QDate dataDeCorte(const QString& parcela, const QString& ano, const listas::Linha& linha = {});

struct OpcoesDoFaturamento {
    QString ano, escola, parcela;
    QDateTime emissao;
    bool quelm = false;           // the series discount, the Quelm page details
    bool matricula = false;       // the enrolment fee instead of the monthly fee
    bool tabelaDoMes = false;     // MENVALIND
    bool comDesconto = false;     // the student's discount (the list only)
};

// The value billed for a student.
double valorDoFaturamento(const listas::Linha& linha, const OpcoesDoFaturamento& opcoes, bool desconto);

void imprimeFaturamento(matricial::Trabalho& trabalho, const listas::Linhas& linhas, const OpcoesDoFaturamento& opcoes);
void imprimeResumoDoFaturamento(matricial::Trabalho& trabalho, const listas::Linhas& linhas,
                                const OpcoesDoFaturamento& opcoes);
// The students with fewer than seven titles of the year; titulos gives each
// RGM's number of titles.
void imprimeAteSeisTitulos(matricial::Trabalho& trabalho, const listas::Linhas& linhas,
                           const QHash<QString, int>& titulos, const OpcoesDoFaturamento& opcoes);
db::Lido<QHash<QString, int>> titulosPorAluno(const QString& unidade, const QString& ano);

// The banded report of the class list: the enrolments the parcel's month does
// not bill (faturadoNoMes) are left out.
void montaRelatorioDoFaturamento(relatorio::Relatorio& relatorio, const listas::Linhas& linhas,
                                 const OpcoesDoFaturamento& opcoes, const QImage& logo);

}  // namespace financeiro
