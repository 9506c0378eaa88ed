#pragma once
#include "db/Dinheiro.h"
#include "db/Consulta.h"
#include "reports/common/Listas.h"
#include "reports/finance/PecasDasListas.h"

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

}  // namespace financeiro
