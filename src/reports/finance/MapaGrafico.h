#pragma once
#include "db/Consulta.h"

#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace relatorio {
class Relatorio;
}

// The financial map as a graphic report: for each student of a school
// year, the monthly-fee parcels 1 to 12. Model 1 marks the paid parcels
// "S" (others "N"); model 2 marks the open ones "X" (others "-").
namespace financeiro {

struct FiltroDoMapaGrafico {
    int modelo = 1;
    QString unidade, ano, serie, turma;  // series and class may be empty
};

// The students (transferred ones left out) by class, series and roll number;
// with no series or class asked for, after them those who hold monthly fees
// of the year whose record was deleted, with a blank series and class.
db::Resultado alunosDoMapaGrafico(const FiltroDoMapaGrafico& filtro);
// Model 1: the paid monthly-fee titles of the unit and year; model 2: the
// monthly-fee titles of the students the filter selects.
db::Resultado titulosDoMapaGrafico(const FiltroDoMapaGrafico& filtro);

// The twelve marks of a student from his titles; a parcel that is not a
// number from 1 to 12 marks nothing.
QStringList marcasDoAluno(const QList<QSqlRecord>& titulosDoAluno, int modelo);

// The level text of the page header for a series code ("" when unknown).
QString nivelDaSerie(const QString& serie);

// The class letters of the class-description table (empty when it cannot
// be read).
QStringList turmasDescritas();

std::unique_ptr<relatorio::Relatorio> relatorioDoMapa(const QList<QSqlRecord>& alunos, const QList<QSqlRecord>& titulos,
                                                      int modelo, const QString& ano, const QImage& logo);

}  // namespace financeiro
