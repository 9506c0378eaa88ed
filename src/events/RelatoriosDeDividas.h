#pragma once
#include "db/Consulta.h"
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
// lists and the summary. Each reads with one query (a failed result says why)
// and prints the rows into an open 66 x 80 job.
namespace eventos {

// What every page header shows.
struct Cabecalho {
    QString ano;
    QString escola;
    QDateTime emissao;
};

// ---- Map: one line per student with a mark per parcel.
db::Resultado titulosDoMapa(const QString& unidade, const QString& ano, const QString& rgm,
                                               Especie especie);
void imprimeMapa(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, Especie especie, const Cabecalho& c);

// ---- Receipt of one "D" parcel, two copies on the page.
db::Resultado tituloDoRecibo(const QString& unidade, const QString& ano, const QString& rgm,
                                                const QString& parcela);
void imprimeRecibo(matricial::Trabalho& t, const QSqlRecord& linha, const QString& escola, const QDate& hoje);

// ---- Payments (paid in the range) and defaulters (unpaid, due in the range).
struct FiltroDeDividas {
    QString unidade, ano;
    QDate inicio, fim;
    QString responsavel;           // five digits or blank
    bool porVencimento = false;    // defaulters: subtotal per due date
};
db::Resultado pagamentosDeDividas(const FiltroDeDividas& f);
db::Resultado inadimplenciaDeDividas(const FiltroDeDividas& f);
// The instalments of the window's school year over a period of any years
// (August to July too). The payments list prints each student's series from
// his enrolment of the instalment's school year: the unit's enrolment
// records after year - 3.
db::Resultado matriculasDosPagamentos(const FiltroDeDividas& f);
void imprimePagamentosDeDividas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas,
                                const QList<QSqlRecord>& matriculas, const FiltroDeDividas& f, const Cabecalho& c);
void imprimeInadimplenciaDeDividas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeDividas& f,
                                   const Cabecalho& c);

// ---- Summary: debt of year - 1, agreement and paid of the year, per student.
db::Resultado titulosDoResumo(const QString& unidade, const QString& ano, const QString& rgm);
void imprimeResumo(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const Cabecalho& c);

}  // namespace eventos
