/*
 * Turns SQL results into report rows. The column names go once into a MoldeDeLinhas, which then
 * makes each row by asking for values by column index. A live query is drained directly, while
 * rows already read go through linhaDoRegistro, which replaces the mould only when the columns
 * change.
 */
#include "platform/report/FonteDeLinhas.h"
#include "db/Consulta.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace relatorio {

QStringList nomesDasColunas(const QSqlRecord& registro)
{
    QStringList nomes;
    nomes.reserve(registro.count());
    for (int c = 0; c < registro.count(); ++c)
        nomes.append(registro.fieldName(c));
    return nomes;
}

QStringList nomesDasColunasEmMaiusculas(const QSqlRecord& registro)
{
    QStringList nomes = nomesDasColunas(registro);
    for (QString& nome : nomes)
        nome = nome.toUpper();
    return nomes;
}

// Rows start at the one after the query's current position, since next() runs before the first
// value is read.
Linhas linhasDaConsulta(QSqlQuery& consulta)
{
    Linhas linhas;
    const MoldeDeLinhas molde(nomesDasColunas(db::colunasDe(consulta)));
    while (consulta.next())
        linhas.append(molde.linha([&consulta](int c) { return consulta.value(c); }));
    return linhas;
}

namespace {

// The row of a record over the columns of the record before, or over its
// own when they differ.
Linha linhaDoRegistro(const QSqlRecord& r, std::optional<MoldeDeLinhas>& molde)
{
    // Only the last mould is kept: records with columns A,B then A,B then A,C build two, while A,B
    // then A,C then A,B build three.
    const QStringList nomes = nomesDasColunas(r);
    if (!molde || !molde->mesmasColunas(nomes))
        molde.emplace(nomes);
    return molde->linha([&r](int c) { return r.value(c); });
}

}  // namespace

Linhas linhasDosRegistros(const QList<QSqlRecord>& registros)
{
    Linhas linhas;
    linhas.reserve(registros.size());
    std::optional<MoldeDeLinhas> molde;
    for (const QSqlRecord& r : registros)
        linhas.append(linhaDoRegistro(r, molde));
    return linhas;
}

Linhas linhasDosRegistros(QList<QSqlRecord>&& registros)
{
    QList<QSqlRecord> lidos = std::move(registros);
    Linhas linhas;
    linhas.reserve(lidos.size());
    std::optional<MoldeDeLinhas> molde;
    for (QSqlRecord& r : lidos) {
        linhas.append(linhaDoRegistro(r, molde));
        // Has to follow the append, which still reads the values from r.
        r = QSqlRecord();
    }
    return linhas;
}

}  // namespace relatorio
