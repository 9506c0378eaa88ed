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

// Saves each table of the list as "<name>.xml" in the folder (replacing an
// older file); tables that cannot be read are skipped. The school year
// limits the marks table to that year. Each table's name is reported to
// aoSalvar before it is read. Returns the files written.
QStringList exportaTabelas(const QString& pasta, const QString& anoLetivo,
                           const std::function<void(const QString&)>& aoSalvar = {});

enum class ResultadoDoBackup { Concluido, SemArquivador, SemDestino, FalhaDoArquivador };

// Packs the data files with the configured archiver (waiting for it) and
// copies the archive to the configured backup folder.
ResultadoDoBackup empacotaECopia(const QString& pasta, const QStringList& arquivos);
