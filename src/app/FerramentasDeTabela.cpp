#include "app/FerramentasDeTabela.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString identificador(const QString& nome, QSqlDriver::IdentifierType tipo)
{
    return db::ibdb().driver()->escapeIdentifier(nome, tipo);
}

QString listaDeColunas(const QStringList& colunas)
{
    QStringList escapadas;
    for (const QString& c : colunas)
        escapadas << identificador(c, QSqlDriver::FieldName);
    return escapadas.join(QLatin1Char(','));
}

LeituraDeTabela le(const QString& sql)
{
    LeituraDeTabela leitura;
    leitura.sql = sql;
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        leitura.erro = q.lastError().text();
        return leitura;
    }
    while (q.next())
        leitura.linhas << q.record();
    return leitura;
}

// Inserts one row by the destination's column names; false when refused.
bool insere(const QString& tabela, const QSqlRecord& colunasDoDestino, const QSqlRecord& linha)
{
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (int i = 0; i < linha.count(); ++i) {
        const int coluna = colunasDoDestino.indexOf(linha.fieldName(i));
        if (coluna < 0)
            return false;  // a column the destination lacks refuses the row
        nomes << colunasDoDestino.fieldName(coluna);
        marcas << QStringLiteral("?");
        valores << linha.value(i);
    }
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("INSERT INTO ") + identificador(tabela, QSqlDriver::TableName) + QStringLiteral(" (")
              + listaDeColunas(nomes) + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QStringLiteral(")"));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    return q.exec();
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

ResultadoDeEscrita retiraDuplicadas(const QString& tabela, const QStringList& chaves, const QList<QSqlRecord>& linhas)
{
    ResultadoDeEscrita resultado;
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery apaga(db::ibdb());
    if (!apaga.exec(QStringLiteral("DELETE FROM ") + identificador(tabela, QSqlDriver::TableName))) {
        resultado.erro = apaga.lastError().text();
        return resultado;
    }
    const QSqlRecord colunas = db::ibdb().record(tabela);
    QSet<QString> vistas;
    for (const QSqlRecord& linha : linhas) {
        // Keys compared in memory: empty (NULL) keys and quotes match too.
        QStringList chave;
        for (const QString& c : chaves) {
            const QVariant v = linha.value(c);
            chave << (v.isNull() ? QStringLiteral("\x01") : v.toString());
        }
        const QString marca = chave.join(QChar(0x1f));
        if (vistas.contains(marca))
            continue;
        vistas.insert(marca);
        if (insere(tabela, colunas, linha))
            ++resultado.gravadas;
        else
            ++resultado.recusadas;
    }
    // A kept row that does not go back in would be lost: undo the whole run.
    if (resultado.recusadas > 0)
        return ResultadoDeEscrita{0, resultado.recusadas, QStringLiteral("Erro na execução da instrução SQL")};
    if (!trabalho.commit())
        return ResultadoDeEscrita{0, 0, trabalho.erro()};
    return resultado;
}

ResultadoDeEscrita copiaLinhas(const QString& destino, const QList<QSqlRecord>& linhas)
{
    ResultadoDeEscrita resultado;
    const QSqlRecord colunas = db::ibdb().record(destino);
    db::UnidadeDeTrabalho trabalho;
    for (const QSqlRecord& linha : linhas) {
        if (insere(destino, colunas, linha))
            ++resultado.gravadas;
        else
            ++resultado.recusadas;
    }
    if (!trabalho.commit())
        return ResultadoDeEscrita{0, 0, trabalho.erro()};
    return resultado;
}
