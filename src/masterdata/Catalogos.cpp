/*
 * Supplies lists and codes for catalogue data: the grade choices, the next free code of a
 * numbering, the tables that refer to a unit, and the index codes. insereComCodigoNovo gets a
 * number from proximoCodigo and inserts the row in the same unit of work, starting afresh when the
 * insert or commit fails. The functions that query return nullopt or false on failure, which
 * differs from an empty list, meaning that nothing was found.
 */
#include "masterdata/Catalogos.h"

#include "app/Catalogo.h"
#include "db/UnidadeDeTrabalho.h"
#include "masterdata/Sql.h"

#include <QRegularExpression>

namespace masterdata {

QStringList seriesDoLocalizador()
{
    QStringList series{QStringLiteral("MM -  MINI MATERNAL"), QStringLiteral("M1 - MATERNAL 1"),
                       QStringLiteral("M2 - MATERNAL 2"), QStringLiteral("JD - JARDIM"),
                       QStringLiteral("PR - PRÉ ESCOLA")};
    // Both %1 marks take the same number, so the first entry is "1S - 1º SÉRIE".
    for (int n = 1; n <= 8; ++n)
        series << QStringLiteral("%1S - %1º SÉRIE").arg(n);
    for (int n = 1; n <= 3; ++n)
        series << QStringLiteral("%1C - %1º COLEGIAL").arg(n);
    for (int n = 1; n <= 3; ++n)
        series << QStringLiteral("L%1  -  APREND. LENTA %1").arg(n);
    return series;
}

// Takes the highest code among the rows of the numbering's query, adds one and pads it with zeros.
// Gaps left by deleted codes below the highest are not reused. The number is not reserved: another
// workstation can work out the same one until a row with it is committed.
std::optional<QString> proximoCodigo(const NumeracaoDeCodigo& numeracao, QString* erro)
{
    const db::Resultado r = db::executa(numeracao.consulta, numeracao.parametros, erro);
    if (!r)
        return std::nullopt;
    // Starting from 0 makes the first code 1 when the query returns no rows.
    long long maior = 0;
    for (const QSqlRecord& linha : r.linhas) {
        const QString codigo = linha.value(numeracao.coluna).toString().trimmed();
        bool numero = false;
        const long long n = codigo.toLongLong(&numero);
        // One code that is not a number, a blank one included, stops the numbering instead of
        // being skipped.
        if (!numero) {
            if (erro)
                *erro = QStringLiteral("código que não é um número: ") + codigo;
            return std::nullopt;
        }
        maior = qMax(maior, n);
    }
    const long long proximo = maior + 1;
    const QString texto = QStringLiteral("%1").arg(proximo, numeracao.digitos, 10, QLatin1Char('0'));
    // The width given to arg() is a minimum and does not cut longer numbers. With 3 digits, 7 is
    // followed by "008", but 999 gives "1000", which is four characters long and is refused.
    if (texto.size() > numeracao.digitos) {
        if (erro)
            *erro = QStringLiteral("numeração esgotada");
        return std::nullopt;
    }
    return texto;
}

bool insereComCodigoNovo(Catalogo& catalogo, QVariantMap& valores, const NumeracaoDeCodigo& numeracao, QString* erro)
{
    // A workstation that loses the race for a code gets the key violation
    // (after the winner commits) and tries again with a fresh view.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        // Created inside the loop so that each attempt has its own unit of work and reads the
        // codes again, seeing what the winner committed.
        db::UnidadeDeTrabalho trabalho;
        if (!trabalho.iniciada()) {
            if (erro)
                *erro = trabalho.erro();
            return false;
        }
        const auto codigo = proximoCodigo(numeracao, erro);
        // Failing to work out a code ends the whole call; only a failed insert or commit leads to
        // another attempt.
        if (!codigo)
            return false;
        // Works on a copy, so the caller's valores receives the new code only after the commit
        // succeeds and stays unchanged on failure.
        QVariantMap linha = valores;
        linha[numeracao.coluna] = *codigo;
        if (catalogo.insere(linha) && trabalho.commit()) {
            valores = linha;
            return true;
        }
        // An insert failure leaves its text in the catalogue; if that is empty, the commit failed
        // and the unit of work has the text. After the third attempt, erro holds the last failure.
        if (erro)
            *erro = catalogo.erro().isEmpty() ? trabalho.erro() : catalogo.erro();
    }
    return false;
}

// Works in two steps: the system tables give the pairs of table and unit column, then each pair is
// queried for the unit. Views and XOVDUNI itself are left out. The names are trimmed because
// Firebird pads them with blanks, which would defeat both the LIKE and the identifier test.
std::optional<QStringList> tabelasQueUsamAUnidade(const QString& unidade, QString* erro)
{
    // Every table of the database with a unit column (its name ends in
    // NUMUNI), so that tables added later are covered too.
    const db::Resultado colunas = db::executa(
                   QStringLiteral("SELECT TRIM(f.RDB$RELATION_NAME), TRIM(f.RDB$FIELD_NAME) "
                                  "FROM RDB$RELATION_FIELDS f JOIN RDB$RELATIONS r "
                                  "ON r.RDB$RELATION_NAME = f.RDB$RELATION_NAME "
                                  "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL "
                                  "AND TRIM(f.RDB$FIELD_NAME) LIKE '%NUMUNI' AND TRIM(f.RDB$RELATION_NAME) <> 'XOVDUNI' "
                                  "ORDER BY 1, 2"),
                   {}, erro);
    if (!colunas)
        return std::nullopt;
    QList<QPair<QString, QString>> pares;
    for (const QSqlRecord& l : colunas.linhas)
        pares.append({l.value(0).toString(), l.value(1).toString()});
    // The names go into the statement text: only plain identifiers.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    QStringList usam;
    for (const auto& [tabela, coluna] : pares) {
        if (!identificador.match(tabela).hasMatch() || !identificador.match(coluna).hasMatch())
            continue;
        // Table and column names cannot be bound as parameters, so they are joined into the text,
        // while the unit is bound. FIRST 1 stops at one row, as only its existence matters.
        const db::Resultado uso = db::executa(QStringLiteral("SELECT FIRST 1 1 FROM ") + tabela + QStringLiteral(" WHERE ")
                                                   + coluna + QStringLiteral(" = ?"),
                                               {unidade}, erro);
        if (!uso)
            return std::nullopt;
        // A table with two unit columns appears in two pairs but is listed once.
        if (!uso.linhas.isEmpty() && !usam.contains(tabela))
            usam << tabela;
    }
    return usam;
}

// Returns the distinct codes in the order the query gives them, with blanks dropped; the statement
// asks for no particular order.
std::optional<QStringList> codigosDeIndice(QString* erro)
{
    const auto linhas = sql::linhas(QStringLiteral("SELECT MOECODMOE FROM XOVDMOE"), {}, erro);
    if (!linhas)
        return std::nullopt;
    QStringList codigos;
    for (const QSqlRecord& r : *linhas) {
        const QString codigo = r.value(0).toString().trimmed();
        if (!codigo.isEmpty() && !codigos.contains(codigo))
            codigos << codigo;
    }
    return codigos;
}

}  // namespace masterdata
