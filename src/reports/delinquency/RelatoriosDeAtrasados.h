#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QHash>
#include <memory>

// The graphic reports of the overdue lists: the responsibles' address
// labels, the chart of the ten largest debtors and the list of the twenty
// largest.
namespace inadimplencia {

// One label per student (the first row of each run of one RGM), three
// columns on Letter paper.
std::unique_ptr<relatorio::Relatorio> etiquetasDosResponsaveis(const Linhas& linhas);

// The unpaid amount per student of a unit and school year over a due-date
// period, largest first: rows of CARNUMMAT and CAR_TOT.
db::Lido<Linhas> buscaMaioresDevedores(const QString& unidade, const QString& anoLetivo, const QDate& inicio,
                                            const QDate& fim);
// RGM -> name of the students enrolled in the school year.
db::Lido<QHash<QString, QString>> nomesDoAno(const QString& unidade, const QString& anoLetivo);

// The chart's figures: the amounts exact, the shares as the chart draws them.
struct FigurasDoGrafico {
    db::Dinheiro total;
    db::Dinheiro dezMaiores;
    db::Dinheiro restante;
    double percentualRestante = 0;
    QStringList rotulos;       // "1º -01234"
    QList<double> percentuais; // share of each of the first ten
};
FigurasDoGrafico figurasDoGrafico(const Linhas& ranking);
// "Limite" read as a whole number; blank or not a number gives 100.
int limiteDoEixo(const QString& texto);

std::unique_ptr<relatorio::Relatorio> graficoDosMaioresDevedores(const Linhas& ranking, const QDate& inicio,
                                                                  const QDate& fim, int limite);
std::unique_ptr<relatorio::Relatorio> listaDosMaioresDevedores(const Linhas& ranking,
                                                                const QHash<QString, QString>& nomes,
                                                                const QDate& inicio, const QDate& fim);

}  // namespace inadimplencia
