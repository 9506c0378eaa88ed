#pragma once
#include "db/Dinheiro.h"
#include "db/Consulta.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>

namespace matricial {
class Trabalho;
}
namespace relatorio {
class Relatorio;
}

// The students who pay less than the full monthly fee: discounts in general
// (a graphic report grouped by discount percentage, or a dot-matrix list),
// the students with a 100 % discount, and the individual discounts of the
// monthly-fee titles of one parcel.
namespace financeiro {

enum class ModoDeDescontos { Geral, Matricial, Cem, Individuais };

struct FiltroDeDescontos {
    QString unidade, ano;
    QString serie, turma;
    bool anoAtual = true;          // values of the class table, else of the monthly table
    bool descontoDaTurma = false;  // the class's own discount counts too
    ModoDeDescontos modo = ModoDeDescontos::Geral;
    QString parcela = QStringLiteral("05");  // individual discounts
};

// The students of the filter in the order of discount percentage,
// enrolment type and series display order; a failed result when the query failed.
db::Resultado alunosComDesconto(const FiltroDeDescontos& filtro);
// The monthly-fee titles of the parcel with a discount, in the order of
// discount percentage, series display order and class.
db::Resultado titulosComDesconto(const FiltroDeDescontos& filtro);

// One line of the graphic report with its reckoning.
struct LinhaDeDesconto {
    QSqlRecord aluno;
    bool visivel = true;
    QString nivel, textoDoDesconto;
    db::Dinheiro bruto, desconto, liquido;
    bool conta = false;  // types "D", "B" and "F" count in the totals
};
QList<LinhaDeDesconto> linhasDeDesconto(const QList<QSqlRecord>& alunos, const FiltroDeDescontos& filtro);

std::unique_ptr<relatorio::Relatorio> relatorioDeDescontos(const QList<LinhaDeDesconto>& linhas, const QString& escola,
                                                           const QImage& logo, const QDateTime& emissao);

// The three dot-matrix listings into an open 66 x 80 job: Matricial and
// Cem over the students, Individuais over the titles.
void imprimeDescontos(matricial::Trabalho& trabalho, const QList<QSqlRecord>& linhas, ModoDeDescontos modo,
                      const QString& ano, const QString& escola, const QDateTime& emissao);

}  // namespace financeiro
