/*
 * Builds the query for series codes with an optional unit filter and a chosen order, and flattens
 * a result's first column into texts.
 */
#include "db/Series.h"

namespace db {

Resultado seriesDaEscola(const QString& unidade, OrdemDasSeries ordem)
{
    QString sql = QStringLiteral("SELECT CLACODSER FROM XOVDCLA");
    QVariantList valores;
    if (!unidade.isEmpty()) {
        sql += QStringLiteral(" WHERE CLANUMUNI = ?");
        valores << unidade;
    }
    // The ordering text is fixed here; the unit goes in as a bound value.
    switch (ordem) {
    case OrdemDasSeries::Exibicao: sql += QStringLiteral(" ORDER BY CLANUMSEQ"); break;
    case OrdemDasSeries::Codigo: sql += QStringLiteral(" ORDER BY CLACODSER"); break;
    case OrdemDasSeries::Cadastro: break;
    }
    return executa(sql, valores);
}

// Keeps row order and duplicates; a null value becomes an empty text, so positions still match the
// rows.
QStringList primeiraColuna(const Resultado& resultado)
{
    QStringList textos;
    for (const QSqlRecord& r : resultado.linhas)
        textos << r.value(0).toString();
    return textos;
}

}  // namespace db
