#pragma once
#include "db/Consulta.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The financial map on dot-matrix pages: for each student of a series and
// class, the monthly-fee parcels 1 to 13 marked paid ("S") or open ("N"),
// the amount paid and a grand total.
namespace financeiro {

struct AlunoDoMapa {
    QSqlRecord aluno;
    QList<QSqlRecord> titulos;  // the student's monthly-fee titles by parcel
};

struct FiltroDoMapa {
    QString unidade, ano, serie, turma;
};

// The students of the series and class ordered by name, every enrolment
// type included.
db::Resultado alunosDoMapa(const FiltroDoMapa& filtro);

// The students with their monthly-fee titles; nullopt when a query failed,
// with the user's text for it in erro.
std::optional<QList<AlunoDoMapa>> titulosDoMapa(const QList<QSqlRecord>& alunos, const FiltroDoMapa& filtro,
                                                QString* erro = nullptr);

void imprimeMapaMatricial(matricial::Trabalho& trabalho, const QList<AlunoDoMapa>& alunos, const FiltroDoMapa& filtro,
                          const QString& escola, const QDateTime& agora);

}  // namespace financeiro
