#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// Maintenance tools that work on any table of the database by name. Names
// typed by the user reach SQL only when they are the database's own table
// and column names.

// The table's name as the database knows it (any case typed), or empty.
QString tabelaDoBanco(const QString& nome);
// The column names of the table as the database knows them; empty when a
// name is not a column of the table.
QStringList colunasDaTabela(const QString& tabela, const QStringList& nomes);

struct LeituraDeTabela {
    QString sql;               // the statement that was run
    QList<QSqlRecord> linhas;
    QString erro;
};

// "SELECT * FROM table [ORDER BY keys]".
LeituraDeTabela leTabela(const QString& tabela, const QStringList& chaves);
// "SELECT DISTINCT keys FROM table ORDER BY keys".
LeituraDeTabela leChavesDistintas(const QString& tabela, const QStringList& chaves);
// "SELECT * FROM table <condition>": the condition is the filter the user
// typed (a WHERE clause); it runs as one read-only statement.
LeituraDeTabela leTabelaComCondicao(const QString& tabela, const QString& condicao);

struct ResultadoDeEscrita {
    int gravadas = 0;
    int recusadas = 0;
    QString erro;
};

// Keeps the first row of each key (in the order of leTabela) and drops the
// later ones, reading the table afresh in one unit of work: an
// interruption, or a kept row that does not go back in, leaves the table as
// it was.
ResultadoDeEscrita retiraDuplicadas(const QString& tabela, const QStringList& chaves);

// Appends the rows to the table, column by column of the same name; a row
// the table refuses is skipped. One unit of work.
ResultadoDeEscrita copiaLinhas(const QString& destino, const QList<QSqlRecord>& linhas);
