#include "db/Esquema.h"

#include "db/Banco.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

bool executa(const QString& sql, QString* erro)
{
    QSqlQuery q(ibdb());
    if (q.exec(sql))
        return true;
    if (erro)
        *erro = q.lastError().text() + QStringLiteral("\n") + sql;
    return false;
}

}  // namespace

QStringList passosDoEsquema()
{
    QStringList nomes = QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return nomes;
}

QStringList comandosDoPasso(const QString& texto)
{
    QStringList comandos;
    QString atual;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const QString limpa = linha.trimmed();
        if (limpa.startsWith(QStringLiteral("--")) || (limpa.isEmpty() && atual.isEmpty()))
            continue;
        atual += linha + QLatin1Char('\n');
        if (limpa.endsWith(QLatin1Char(';'))) {
            QString comando = atual.trimmed();
            comando.chop(1);
            comandos << comando;
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

bool aplicaEsquema(QString* erro)
{
    auto banco = ibdb();
    if (!banco.tables().contains(QStringLiteral("MORVALINE_ESQUEMA"), Qt::CaseInsensitive)) {
        if (!executa(QStringLiteral("CREATE TABLE MORVALINE_ESQUEMA (PASSO VARCHAR(100) NOT NULL PRIMARY KEY, "
                                    "APLICADO TIMESTAMP DEFAULT CURRENT_TIMESTAMP)"),
                     erro))
            return false;
    }
    QSet<QString> aplicados;
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT PASSO FROM MORVALINE_ESQUEMA"))) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    while (q.next())
        aplicados.insert(q.value(0).toString().trimmed());

    for (const QString& passo : passosDoEsquema()) {
        if (aplicados.contains(passo))
            continue;
        QFile arquivo(QStringLiteral(":/schema/") + passo);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = QStringLiteral("Passo ilegível: ") + passo;
            return false;
        }
        // DDL in Firebird is committed statement by statement, so each
        // statement runs on its own; a failure stops before the step is marked.
        for (const QString& comando : comandosDoPasso(QString::fromUtf8(arquivo.readAll()))) {
            if (!executa(comando, erro)) {
                if (erro)
                    *erro = passo + QStringLiteral(": ") + *erro;
                return false;
            }
        }
        QSqlQuery marca(banco);
        marca.prepare(QStringLiteral("INSERT INTO MORVALINE_ESQUEMA (PASSO) VALUES (?)"));
        marca.addBindValue(passo);
        if (!marca.exec()) {
            if (erro)
                *erro = marca.lastError().text();
            return false;
        }
    }
    return true;
}

}  // namespace db
