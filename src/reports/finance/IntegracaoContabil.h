#pragma once
#include "reports/common/Listas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace matricial {
class Trabalho;
}

// The accountant's summary of a month's (or a year's) payments: by course
// level the amounts settled by hand, the fines, the amounts settled from bank
// returns and the net amounts, with the cheque totals.
namespace financeiro {

struct FiltroDaIntegracao {
    QString unidade;
    QString anoLetivo;
    int mes = 1;
    bool anual = false;
    bool belmoro = false;  // the selected school year only, refinanced instalments included, four levels
};

// The payments of the period; nullopt when the query failed (the user was told why).
db::Lido<listas::Linhas> buscaIntegracao(const FiltroDaIntegracao& filtro);

// The course level of a series code, 1 to 5 (4 in the Belmoro edition); 0 for none.
int nivelDaIntegracao(const QString& serie, bool belmoro);

struct Integracao {
    enum Coluna { Manual, Multa, Automatico, Liquido };
    QList<QString> rotulos;
    QList<std::array<db::Dinheiro, 4>> niveis;
    db::Dinheiro cheques, predatados;
};
Integracao acumulaIntegracao(const listas::Linhas& linhas, bool belmoro, bool liquidos);

struct CabecalhoDaIntegracao {
    QString anoLetivo, escola, mes;
    QDateTime emissao;
    bool anual = false, liquidos = false;
};
void imprimeIntegracao(matricial::Trabalho& trabalho, const Integracao& integracao, const CabecalhoDaIntegracao& cabecalho);

}  // namespace financeiro
