#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of a dBASE table, read whole (deleted records left out).
struct TabelaDbf {
    QStringList campos;
    QList<QVariantList> linhas;
};

bool leDbf(const QString& arquivo, TabelaDbf* tabela, QString* erro = nullptr);

// The destination table of a dBASE file: its name up to the first ".",
// blanks trimmed ("XOVDALU.DBF" -> "XOVDALU").
QString tabelaDoArquivo(const QString& nomeDoArquivo);

struct ResultadoImportacao {
    bool apagou = false;   // the destination's rows were removed
    int gravadas = 0;
    int recusadas = 0;
    QString erro;          // why the import stopped, empty when it ran
};

// Replaces the rows of the database table with the rows of the file: every
// field goes into the column of the same name (fields the table lacks are
// skipped; a row the database refuses is skipped). One unit of work: when
// the table does not exist or its rows cannot be removed, nothing changes.
ResultadoImportacao importaTabela(const QString& tabela, const TabelaDbf& origem);
