#include "platform/report/FonteDeLinhas.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace relatorio {

Linhas linhasDaConsulta(QSqlQuery& consulta)
{
    Linhas linhas;
    const QSqlRecord registro = consulta.record();
    QStringList nomes;
    for (int c = 0; c < registro.count(); ++c)
        nomes.append(registro.fieldName(c));
    while (consulta.next()) {
        Linha l;
        for (int c = 0; c < nomes.size(); ++c)
            l.insert(nomes[c], consulta.value(c));
        linhas.append(l);
    }
    return linhas;
}

Linhas linhasDosRegistros(const QList<QSqlRecord>& registros)
{
    Linhas linhas;
    for (const QSqlRecord& r : registros) {
        Linha l;
        for (int c = 0; c < r.count(); ++c)
            l.insert(r.fieldName(c), r.value(c));
        linhas.append(l);
    }
    return linhas;
}

}  // namespace relatorio
