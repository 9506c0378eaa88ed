#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "db/Consulta.h"
#include "db/MatriculaNoImpresso.h"

namespace matricial {
class Trabalho;
}

// Dot-matrix printouts that need no window of their own: a student's
// receipt for one monthly fee (two copies), the collection letter with the
// student's overdue titles, and the list of students who left. Each opens a
// job of 66 lines by 80 columns with the preview on and closes it; a query
// that fails, or a year or RGM that is not a number, prints nothing and
// returns what the window tells the user.

// "São Paulo, 05 de Março de 2026".
QString linhaDeDataDoImpresso(const QDate& hoje);

// The fee receipt's sentence, from the payer's line to the class line, as
// both dot-matrix receipts print it: each line's pieces at their columns
// while they fit, else that line's sentence flowed onto the next lines.
struct FraseDoRecibo {
    QString pagador, valor, mes, aluno, classe;
    QString fimDaClasse;  // what follows the class on its line
    db::MatriculaNoImpresso matricula;  // his record of the year: what it says of him and his class
};
// Returns the line after the class line.
int imprimeFraseDoRecibo(matricial::Trabalho& t, int linha, const FraseDoRecibo& frase);

// The collection letters' two lines that name the student: "de seu(sua)
// filho(a) ", the name and its RGM, then the class, its letter and the
// level's phrase, as his record of the year has them (db::fraseDaMatricula);
// each condensed when it would pass the page. A student with no record of
// the year there is said to have none.
void imprimeAlunoDaCarta(matricial::Trabalho& t, int linha, const QString& nome, const QString& rgm,
                         const QString& classe, const QString& turma, const QString& nivel,
                         const db::MatriculaNoImpresso& matricula = {});

std::optional<db::Falhou> ImprimeReciboMatricial(const QString& ano, const QString& rgm, int parcela, int tipoEscola,
                                                 const QDate& hoje = QDate::currentDate());
std::optional<db::Falhou> ImprimeComunicado(const QString& ano, const QString& rgm,
                                            const QDate& hoje = QDate::currentDate());
std::optional<db::Falhou> ImprimeTransferidos(const QString& unidade, const QString& ano,
                                              const QDateTime& agora = QDateTime::currentDateTime());
