#pragma once
#include "events/Refinanciamento.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The listings of the refinancing instalments ("D") and split-enrolment
// instalments ("F"): the map, the receipt, the payments and defaulters
// lists and the summary. Each reads with one query (nullopt when it failed)
// and prints the rows into an open 66 x 80 job.
namespace eventos {

// What every page header shows.
struct Cabecalho {
    QString ano;
    QString escola;
    QDateTime emissao;
};

// "00012" from "12"; nullopt when the text is not a number. A blank text
// gives an empty result.
std::optional<QString> cincoDigitos(const QString& texto);

// ---- Map: one line per student with a mark per parcel.
std::optional<QList<QSqlRecord>> titulosDoMapa(const QString& unidade, const QString& ano, const QString& rgm,
                                               Especie especie);
void imprimeMapa(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, Especie especie, const Cabecalho& c);

// ---- Receipt of one "D" parcel, two copies on the page.
std::optional<QList<QSqlRecord>> tituloDoRecibo(const QString& unidade, const QString& ano, const QString& rgm,
                                                const QString& parcela);
void imprimeRecibo(matricial::Trabalho& t, const QSqlRecord& linha, const QString& escola, const QDate& hoje);

// ---- Payments (paid in the range) and defaulters (unpaid, due in the range).
struct FiltroDeDividas {
    QString unidade, ano;
    QDate inicio, fim;
    QString responsavel;           // five digits or blank
    bool porVencimento = false;    // defaulters: subtotal per due date
};
std::optional<QList<QSqlRecord>> pagamentosDeDividas(const FiltroDeDividas& f);
std::optional<QList<QSqlRecord>> inadimplenciaDeDividas(const FiltroDeDividas& f);
// "Selecione datas apenas entre o mesmo ano." when the range spans two years.
QString recusaDoPeriodoDeInadimplencia(const QDate& inicio, const QDate& fim);
// The payments list reads each student's series from the enrolment of the
// due date's year (records of the unit after year - 3).
void imprimePagamentosDeDividas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeDividas& f,
                                const Cabecalho& c);
void imprimeInadimplenciaDeDividas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeDividas& f,
                                   const Cabecalho& c);

// ---- Summary: debt of year - 1, agreement and paid of the year, per student.
std::optional<QList<QSqlRecord>> titulosDoResumo(const QString& unidade, const QString& ano, const QString& rgm);
void imprimeResumo(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const Cabecalho& c);

}  // namespace eventos
