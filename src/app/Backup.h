#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

// The tables saved by the backup, in order.
const QStringList& tabelasDoBackup();

// A table's rows as an XML data packet (metadata and rows), the format the
// backup files keep.
QByteArray pacoteXml(const QSqlRecord& colunas, const QList<QSqlRecord>& linhas);

struct ExportacaoDoBackup {
    QStringList arquivos;    // the files written
    QStringList naoSalvas;   // "TABLE: why" for each table that could not be saved
};

// Saves each table of the list as "<name>.xml" in the folder (replacing an
// older file, readable by the owner only). A table this database does not
// have holds nothing to save and is left out; a table that cannot be read or
// written is named in naoSalvas. The school year limits the marks table to
// that year. Each table's name is reported to aoSalvar before it is read.
ExportacaoDoBackup exportaTabelas(const QString& pasta, const QString& anoLetivo,
                                  const std::function<void(const QString&)>& aoSalvar = {});

// The archive is named after the archiver the ARQUIVADOR setting names:
// "bkpDados.zip" for zip (the default), "bkpDados.7z" for 7z, "bkpDados.rar"
// for rar. Empty for an archiver the backup does not know.
QString pacoteDoArquivador(const QString& arquivador);

enum class ResultadoDoBackup {
    Concluido,
    TabelasNaoSalvas,
    SemArquivador,
    ArquivadorDesconhecido,
    SemDestino,
    FalhaDoArquivador,
    FalhaDaCopia,
};

struct Backup {
    ResultadoDoBackup resultado = ResultadoDoBackup::Concluido;
    QString arquivador;  // as the setting names it
    QString copia;       // the archive at the destination, when done
    QString detalhe;     // the tables not saved, or what the archiver or the copy said
};

// The backup run: saves the tables into a private temporary folder (only
// its owner may enter it; it is removed at the end), packs them with the
// configured archiver (waiting for it) and puts the archive in the
// configured backup folder. Any table not saved stops the run before the
// archiver; the archive must be one this run wrote; the copy at the
// destination is replaced only once the new one is complete, so a failure
// leaves the previous backup where it was.
Backup fazBackup(const QString& anoLetivo, const std::function<void(const QString&)>& aoSalvar = {});
