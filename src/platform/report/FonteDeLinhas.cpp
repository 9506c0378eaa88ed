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

namespace {

// The row of a record, keyed by the names already seen (one copy of each
// name for all the rows).
Linha linhaDoRegistro(const QSqlRecord& r, QStringList& nomes)
{
    Linha l;
    for (int c = 0; c < r.count(); ++c) {
        const QString nome = r.fieldName(c);
        if (c >= nomes.size())
            nomes.append(nome);
        else if (nomes[c] != nome)
            nomes[c] = nome;
        l.insert(nomes[c], r.value(c));
    }
    return l;
}

}  // namespace

Linhas linhasDosRegistros(const QList<QSqlRecord>& registros)
{
    Linhas linhas;
    linhas.reserve(registros.size());
    QStringList nomes;
    for (const QSqlRecord& r : registros)
        linhas.append(linhaDoRegistro(r, nomes));
    return linhas;
}

Linhas linhasDosRegistros(QList<QSqlRecord>&& registros)
{
    QList<QSqlRecord> lidos = std::move(registros);
    Linhas linhas;
    linhas.reserve(lidos.size());
    QStringList nomes;
    for (QSqlRecord& r : lidos) {
        linhas.append(linhaDoRegistro(r, nomes));
        r = QSqlRecord();
    }
    return linhas;
}

}  // namespace relatorio
