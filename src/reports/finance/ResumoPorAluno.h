#pragma once
#include "db/Consulta.h"

#include <QDate>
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

// The per-student summary of a school year: each student's monthly fee,
// discount and net value by series, and the listing of the titles of one
// type paid among those due in a date range.
namespace financeiro {

// The students of the unit and year (transferred ones left out) with their
// responsible and series, ordered by series and name.
db::Resultado alunosDoResumo(const QString& unidade, const QString& ano);
// The titles of the unit due between the dates, by due date and RGM.
db::Resultado titulosDoResumo(const QString& unidade, const QDate& inicio, const QDate& fim);

std::unique_ptr<relatorio::Relatorio> relatorioDoResumoPorAluno(const QList<QSqlRecord>& alunos, const QString& unidade,
                                                                const QString& ano, const QImage& logo,
                                                                const QDate& emissao);

// The titles of the type paid after 01/01/1950, with the student of each;
// a title whose student is not among the rows is named on the listing.
void imprimePagamentosDoResumo(matricial::Trabalho& trabalho, const QList<QSqlRecord>& titulos,
                               const QList<QSqlRecord>& alunos, const QString& tipo, const QString& ano,
                               const QString& escola, const QDate& emissao);

}  // namespace financeiro
