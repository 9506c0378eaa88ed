#pragma once
#include "db/Consulta.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// What was received day by day in a school year: the titles paid, the
// cash-desk product sales, or both together, with a total per payment day
// and, for a whole month, a total for the month.
namespace financeiro {

struct FiltroDeFechamento {
    QString unidade, ano;
    QString mes, dia;      // both empty: the whole year; a month; or one day of it
    QString serie, turma;  // titles only
};

// The titles paid in the period ordered by payment date, series and class;
// A failed result when the query failed or the month and day do not form a date.
db::Resultado titulosPagos(const FiltroDeFechamento& filtro);
// The cash-desk sales of the period by payment date, RGM and number.
db::Resultado vendasDoCaixa(const FiltroDeFechamento& filtro);

// One printed line of a closing.
struct LinhaDeFechamento {
    QDate pagamento;
    QString rgm, nome, autenticacao, serieTurma, descricao;
    double valor = 0;
    bool venda = false;
};

// The lines of the titles: their descriptions ("Mens.  Parc:" and the
// parcel, "Matricula", the event's name) and the amounts paid.
QList<LinhaDeFechamento> linhasDosTitulos(const QList<QSqlRecord>& titulos, const QHash<int, QString>& eventos);
// The titles paid in the period (titulosPagos) read straight into their
// lines, a row at a time, no row kept: what the window prints. A failed
// result when the query failed or the month and day do not form a date.
db::Resultado leLinhasDosTitulos(const FiltroDeFechamento& filtro, const QHash<int, QString>& eventos,
                                 QList<LinhaDeFechamento>* linhas);
QList<LinhaDeFechamento> linhasDasVendas(const QList<QSqlRecord>& vendas, const QHash<QString, QString>& produtos);
// Titles and sales together by payment date; within a day the titles first.
QList<LinhaDeFechamento> juntaPorData(const QList<LinhaDeFechamento>& titulos, const QList<LinhaDeFechamento>& vendas);

enum class TipoDeFechamento { Titulos, Caixa, Geral };

// Prints the lines into an open 66 x 80 job; totalDoMes for a month without
// a day.
void imprimeFechamento(matricial::Trabalho& trabalho, const QList<LinhaDeFechamento>& linhas, TipoDeFechamento tipo,
                       const QString& ano, const QString& escola, bool totalDoMes, const QDateTime& agora);

}  // namespace financeiro
