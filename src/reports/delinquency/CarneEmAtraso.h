#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QHash>
#include <memory>

// The booklet of overdue titles: one slip per unpaid title due on or before
// a reference date, with the value corrected by fine and interest.
namespace inadimplencia {

// Enrolments of the year (optionally of a series and class) by "year|RGM".
db::Lido<QHash<QString, Linha>> buscaAlunosDoCarne(const QString& unidade, const QString& anoLetivo,
                                                         const QString& serie, const QString& turma);
// Titles of the year with a value, without payment, due on or before the
// reference date, optionally of one RGM and parcel; by RGM and parcel.
db::Lido<Linhas> buscaTitulosDoCarne(const QString& unidade, const QString& anoLetivo, const QString& rgm,
                                          const QString& parcela, const QDate& referencia);
// "123" -> "00123"; a text that is not a number gives "00000".
QString rgmComCincoDigitos(const QString& texto);

struct DadosDoCarne {
    QString anoLetivo;
    QString nomeCurto;      // 15 characters of the unit caption from its fourth
    QString nomeFixo;       // the school's name on the slips of series 6S to 9S
    QString cnpj;
    QImage logo;
    QString parcela;        // the parcel box, part of the document number
    QStringList instrucoes; // three lines
    bool linhaDeCorte = false;
    QDate hoje;
};
// The enrolment a title's slip is printed for: the student of its year and
// RGM among those read, not transferred that year; none, no slip.
const Linha* alunoDoCarne(const Linha& titulo, const QHash<QString, Linha>& alunos);
std::unique_ptr<relatorio::Relatorio> carnesEmAtraso(const Linhas& titulos, const QHash<QString, Linha>& alunos,
                                                     const QHash<QString, QString>& eventos, const DadosDoCarne& dados);

}  // namespace inadimplencia
