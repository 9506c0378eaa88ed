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

// Reads the file exactly as named (whatever its extension). The header is
// checked whole before any record is read (its length against its field
// descriptors and their end mark, each descriptor, the record length
// against the fields' widths, the records against the file's size), and a
// file with no fields, unreadable records, a number that is not a finite
// number or a date that is not a real day is refused whole: false, and
// erro says why.
bool leDbf(const QString& arquivo, TabelaDbf* tabela, QString* erro = nullptr);

// The destination table of a dBASE file: its name up to the first ".",
// blanks trimmed ("XOVDALU.DBF" -> "XOVDALU").
QString tabelaDoArquivo(const QString& nomeDoArquivo);

// Tables the program keeps for itself (users and their rights, the activity
// log, the applied schema steps): never the target of an import.
bool tabelaImportavel(const QString& tabela);

struct ResultadoImportacao {
    int gravadas = 0;
    QString erro;  // why nothing changed; empty when the table was replaced
};

// Replaces the rows of the database table with the rows of the file: every
// field goes into the column of the same name (fields the table lacks are
// left out). One unit of work: the table is replaced only when every row of
// the file went in; a table that does not exist or is the program's own, a
// file none of whose fields is a column of the table, or any row the
// database refuses leaves the table as it was, and erro says why.
ResultadoImportacao importaTabela(const QString& tabela, const TabelaDbf& origem);
