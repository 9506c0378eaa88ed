#pragma once
#include <QString>
#include <functional>

// Automatic enrolment: at the end of a school year, the students of a unit
// get their record of the next year, each in the series that follows the
// current one in the order of the class table (CLANUMSEQ).

struct ResultadoDaMatriculaAutomatica {
    bool concluida = false;  // committed
    QString erro;            // why nothing was written
    int gravadas = 0;
    int jaMatriculados = 0;  // already had a record of the next year: kept as it was
    int semProximaSerie = 0; // last series, or a series missing from the class table
    int saidos = 0;          // transferred ("T") or abandoned ("A")
};

// The year after `ano` ("2012" -> "2013"); empty when `ano` is not a year.
QString proximoAnoLetivo(const QString& ano);

// Writes the next year's records of the unit's students of `anoAtual`, in
// registration-number order, as one unit of work: a record the database
// refuses undoes the whole run. `aoTratar` receives each student's name
// before the student is handled.
ResultadoDaMatriculaAutomatica TransfereAlunos(const QString& unidade, const QString& anoAtual,
                                               const std::function<void(const QString&)>& aoTratar = {});
