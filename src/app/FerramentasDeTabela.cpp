/*
 * Lets the maintenance tools read, deduplicate and copy tables whose names are known only at run
 * time. A typed name first goes through tabelaDoBanco or colunasDaTabela, which give back the
 * database's own spelling; the other functions take that spelling and quote it into the SQL text,
 * while row values travel as bound parameters. The readings share one helper that returns the
 * statement together with its rows or its error. The two writing functions run inside a
 * UnidadeDeTrabalho and share insere, but treat a refused row differently: one gives up the whole
 * run, the other skips the row.
 */
#include "app/FerramentasDeTabela.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>

namespace {

// Quoting makes the match exact, case included, so callers should hand over names already in the
// database's spelling rather than as typed.
QString identificador(const QString& nome, QSqlDriver::IdentifierType tipo)
{
    return db::ibdb().driver()->escapeIdentifier(nome, tipo);
}

// An empty list gives an empty string, which is no valid column list: callers need at least one
// name or must leave the clause out, as leTabela does.
QString listaDeColunas(const QStringList& colunas)
{
    QStringList escapadas;
    for (const QString& c : colunas)
        escapadas << identificador(c, QSqlDriver::FieldName);
    return escapadas.join(QLatin1Char(','));
}

// The statement is kept even when it fails, so a caller can show it beside the error. An empty
// erro is the sign of success; an empty linhas may just be an empty table.
LeituraDeTabela le(const QString& sql)
{
    LeituraDeTabela leitura;
    leitura.sql = sql;
    db::Resultado r = db::executa(sql);
    if (!r) {
        leitura.erro = r.mensagem();
        return leitura;
    }
    leitura.linhas = std::move(r.linhas);
    return leitura;
}

// Inserts one row by the destination's column names; false with why when
// refused.
bool insere(const QString& tabela, const QSqlRecord& colunasDoDestino, const QSqlRecord& linha, QString* erro)
{
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (int i = 0; i < linha.count(); ++i) {
        // indexOf ignores case, so a row read from another table matches even when its column
        // names differ in case; the destination's spelling is the one quoted into the INSERT.
        const int coluna = colunasDoDestino.indexOf(linha.fieldName(i));
        if (coluna < 0) {
            // a column the destination lacks refuses the row
            *erro = QStringLiteral("A tabela %1 não tem a coluna %2.").arg(tabela, linha.fieldName(i));
            return false;
        }
        nomes << colunasDoDestino.fieldName(coluna);
        marcas << QStringLiteral("?");
        valores << linha.value(i);
    }
    const db::Resultado r =
        db::executa(QStringLiteral("INSERT INTO ") + identificador(tabela, QSqlDriver::TableName) + QStringLiteral(" (")
                        + listaDeColunas(nomes) + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(','))
                        + QStringLiteral(")"),
                    valores);
    if (!r)
        *erro = r.mensagem();
    return r.ok;
}

}  // namespace

QString tabelaDoBanco(const QString& nome)
{
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty())
        return {};
    for (const QString& tabela : db::ibdb().tables()) {
        if (tabela.compare(limpo, Qt::CaseInsensitive) == 0)
            return tabela;
    }
    return {};
}

// All or nothing: one unknown name empties the whole result, so a caller never works with part of
// the keys asked for. An empty list of names gives the same empty answer.
QStringList colunasDaTabela(const QString& tabela, const QStringList& nomes)
{
    const QSqlRecord colunas = db::ibdb().record(tabela);
    QStringList resultado;
    for (const QString& nome : nomes) {
        const int i = colunas.indexOf(nome.trimmed());
        if (i < 0)
            return {};
        resultado << colunas.fieldName(i);
    }
    return resultado;
}

LeituraDeTabela leTabela(const QString& tabela, const QStringList& chaves)
{
    QString sql = QStringLiteral("SELECT * FROM ") + identificador(tabela, QSqlDriver::TableName);
    if (!chaves.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + listaDeColunas(chaves);
    return le(sql);
}

LeituraDeTabela leChavesDistintas(const QString& tabela, const QStringList& chaves)
{
    return le(QStringLiteral("SELECT DISTINCT ") + listaDeColunas(chaves) + QStringLiteral(" FROM ")
              + identificador(tabela, QSqlDriver::TableName) + QStringLiteral(" ORDER BY ") + listaDeColunas(chaves));
}

LeituraDeTabela leTabelaComCondicao(const QString& tabela, const QString& condicao)
{
    return le(QStringLiteral("SELECT * FROM ") + identificador(tabela, QSqlDriver::TableName) + QLatin1Char(' ')
              + condicao.trimmed());
}

// Empties the table and writes back the first row of each key from memory. Every return before
// commit() leaves the unit of work unconfirmed, and that is what keeps the old rows. chaves must
// not be empty: without keys all rows share one mark and just the first would be kept.
ResultadoDeEscrita retiraDuplicadas(const QString& tabela, const QStringList& chaves)
{
    ResultadoDeEscrita resultado;
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        resultado.erro = trabalho.erro();
        return resultado;
    }
    // The rows written back are read in the same unit of work as the
    // deletion: a row another workstation added or changed since the list
    // was shown is neither lost nor put back as it was.
    const LeituraDeTabela leitura = leTabela(tabela, chaves);
    if (!leitura.erro.isEmpty()) {
        resultado.erro = leitura.erro;
        return resultado;
    }
    const QList<QSqlRecord>& linhas = leitura.linhas;
    const db::Resultado apaga = db::executa(QStringLiteral("DELETE FROM ") + identificador(tabela, QSqlDriver::TableName));
    if (!apaga) {
        resultado.erro = apaga.mensagem();
        return resultado;
    }
    QString primeiraRecusa;
    const QSqlRecord colunas = db::ibdb().record(tabela);
    QSet<QString> vistas;
    for (const QSqlRecord& linha : linhas) {
        // Keys compared in memory: empty (NULL) keys and quotes match too.
        QStringList chave;
        for (const QString& c : chaves) {
            // NULL gets a mark of its own, so it matches another NULL but not an empty text.
            const QVariant v = linha.value(c);
            chave << (v.isNull() ? QStringLiteral("\x01") : v.toString());
        }
        // The separator keeps the key borders: without it the keys "AB","C" and "A","BC" would
        // both read "ABC" and one row would be dropped as a duplicate.
        const QString marca = chave.join(QChar(0x1f));
        if (vistas.contains(marca))
            continue;
        vistas.insert(marca);
        // The loop goes on after a refusal so that recusadas counts them all, while the message
        // returned is that of the first.
        QString erro;
        if (insere(tabela, colunas, linha, &erro))
            ++resultado.gravadas;
        else if (++resultado.recusadas == 1)
            primeiraRecusa = erro;
    }
    // A kept row that does not go back in would be lost: undo the whole run.
    if (resultado.recusadas > 0)
        return ResultadoDeEscrita{0, resultado.recusadas, primeiraRecusa};
    if (!trabalho.commit())
        return ResultadoDeEscrita{0, 0, trabalho.erro()};
    return resultado;
}

// Refused rows are counted and their reason is dropped; the accepted ones are still committed. Of
// 10 rows with 2 refused, the result is 8 gravadas, 2 recusadas and an empty erro. When the commit
// fails both counts go back to zero, since nothing was kept.
ResultadoDeEscrita copiaLinhas(const QString& destino, const QList<QSqlRecord>& linhas)
{
    ResultadoDeEscrita resultado;
    const QSqlRecord colunas = db::ibdb().record(destino);
    db::UnidadeDeTrabalho trabalho;
    for (const QSqlRecord& linha : linhas) {
        QString erro;
        if (insere(destino, colunas, linha, &erro))
            ++resultado.gravadas;
        else
            ++resultado.recusadas;
    }
    if (!trabalho.commit())
        return ResultadoDeEscrita{0, 0, trabalho.erro()};
    return resultado;
}
