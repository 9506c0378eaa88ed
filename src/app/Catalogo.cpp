/*
 * Loads the rows of one table for a list and writes single rows back, driven by a
 * DefinicaoDeCatalogo. carrega fills the rows that localiza and localizaChave search. insere and
 * altera pass their values through colunasValidas and, like exclui, build SQL that executa runs as
 * one unit of work. The writes do not touch the loaded rows, so carrega must run again to show
 * them. erro_ keeps the last failure and is not cleared by a success, so it counts only after a
 * false result.
 */
#include "app/Catalogo.h"
#include "db/Consulta.h"
#include "platform/ui/TextoDigitado.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

Catalogo::Catalogo(DefinicaoDeCatalogo definicao) : definicao_(std::move(definicao)) {}

bool Catalogo::carrega()
{
    // Cleared before the query runs, so a failure leaves no stale rows behind.
    linhas_.clear();
    db::ConsultaPreparada q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(definicao_.consulta);
    for (const QVariant& v : definicao_.parametros)
        q.addBindValue(v);
    if (!q.exec()) {
        erro_ = q.lastError().text();
        return false;
    }
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas_.append(db::linhaDe(q, colunas));
    return true;
}

int Catalogo::localiza(const QString& coluna, const QString& prefixo) const
{
    // An empty prefix would match the first row, so it finds nothing instead.
    if (prefixo.isEmpty())
        return -1;
    for (int i = 0; i < linhas_.size(); ++i) {
        if (ui::comecaCom(linhas_[i].value(coluna).toString(), prefixo))
            return i;
    }
    return -1;
}

// Values are compared as text, so the number 7 in a row matches "7" in the map. A key column
// absent from the map compares as empty text.
int Catalogo::localizaChave(const QVariantMap& valores) const
{
    for (int i = 0; i < linhas_.size(); ++i) {
        bool igual = true;
        for (const QString& coluna : definicao_.chave)
            igual = igual && linhas_[i].value(coluna).toString() == valores.value(coluna).toString();
        if (igual)
            return i;
    }
    return -1;
}

bool Catalogo::colunasValidas(QVariantMap& valores)
{
    // Column names come from the program, but a name the table does not
    // have is refused before any SQL is built from it.
    const QSqlRecord estrutura = db::ibdb().record(definicao_.tabela);
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        const int indice = estrutura.indexOf(it.key());
        if (indice < 0) {
            erro_ = QStringLiteral("coluna desconhecida: ") + it.key();
            return false;
        }
        if (it.value().isNull() || it.value().toString().trimmed().isEmpty()) {
            // The driver would write an empty text into a NOT NULL column:
            // a key or required column without a value is refused here.
            const QSqlField campo = estrutura.field(indice);
            if (definicao_.chave.contains(it.key()) || campo.requiredStatus() == QSqlField::Required) {
                erro_ = QStringLiteral("coluna sem valor: ") + it.key();
                return false;
            }
            // A null takes the column's own type, so the parameter is bound as a NULL of that
            // type.
            if (it.value().isNull())
                it.value() = QVariant(campo.metaType());
        }
    }
    // An empty map is refused, since it would build an INSERT or UPDATE without columns.
    return !valores.isEmpty();
}

bool Catalogo::executa(const QString& sql, const QVariantList& valores, bool umaLinha)
{
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        erro_ = trabalho.erro();
        return false;
    }
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        erro_ = q.lastError().text();
        return false;
    }
    // Zero rows means the key is no longer stored, for instance after a deletion elsewhere; more
    // than one means the key is not unique. Returning before commit() leaves the stored rows as
    // they were.
    if (umaLinha && q.numRowsAffected() != 1) {
        erro_ = QStringLiteral("registro não encontrado");
        return false;
    }
    // The query is released before the transaction it ran in is committed.
    q.finish();
    if (!trabalho.commit()) {
        erro_ = trabalho.erro();
        return false;
    }
    return true;
}

bool Catalogo::insere(const QVariantMap& dados)
{
    QVariantMap valores = dados;
    if (!colunasValidas(valores))
        return false;
    // One mark per column: A and B give (A,B) VALUES (?,?). keys() and values() of a QVariantMap
    // share the same order, so each mark meets its own value.
    QStringList marcas(valores.size(), QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO ") + definicao_.tabela + QStringLiteral(" (")
                        + valores.keys().join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                        + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    return executa(sql, valores.values(), true);
}

namespace {

// Joins the key columns as "A = ? AND B = ?". Callers bind the key values in this same order, and
// the key must name at least one column.
QString condicaoDaChave(const QStringList& chave)
{
    QStringList partes;
    for (const QString& coluna : chave)
        partes << coluna + QStringLiteral(" = ?");
    return partes.join(QStringLiteral(" AND "));
}

}  // namespace

bool Catalogo::altera(const QSqlRecord& original, const QVariantMap& dados)
{
    QVariantMap valores = dados;
    if (!colunasValidas(valores))
        return false;
    QStringList atribuicoes;
    QVariantList parametros = valores.values();
    for (const QString& coluna : valores.keys())
        atribuicoes << coluna + QStringLiteral(" = ?");
    // The key values follow the new values because WHERE comes after SET. They come from the
    // original row, so dados may change a key column and the stored row is still found.
    for (const QString& coluna : definicao_.chave)
        parametros << original.value(coluna);
    const QString sql = QStringLiteral("UPDATE ") + definicao_.tabela + QStringLiteral(" SET ")
                        + atribuicoes.join(QLatin1Char(',')) + QStringLiteral(" WHERE ")
                        + condicaoDaChave(definicao_.chave);
    return executa(sql, parametros, true);
}

bool Catalogo::exclui(const QSqlRecord& linha)
{
    QVariantList parametros;
    for (const QString& coluna : definicao_.chave)
        parametros << linha.value(coluna);
    const QString sql = QStringLiteral("DELETE FROM ") + definicao_.tabela + QStringLiteral(" WHERE ")
                        + condicaoDaChave(definicao_.chave);
    return executa(sql, parametros, true);
}
