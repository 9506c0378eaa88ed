/*
 * Exports the database tables to XML files, packs them with an external archiver and puts the
 * archive in the backup folder. fazBackup drives the run: exportaTabelas reads the rows of a table
 * and hands them to pacoteXml, whose bytes go to one file per table in a temporary folder. The
 * names of those files then go to the archiver process, which works inside that folder, and the
 * package it leaves there is copied to the destination. The first stage that fails ends the run
 * with a ResultadoDoBackup, so the later ones never work on a partial export.
 */
#include "app/Backup.h"
#include "db/Consulta.h"

#include "app/Programas.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// subtipo is written only for byte arrays: the caller passes it empty and afterwards tests whether
// it was filled. A type not listed here is declared as string.
QString tipoDoCampo(const QSqlField& campo, QString* subtipo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short: return QStringLiteral("i4");
    case QMetaType::LongLong: return QStringLiteral("i8");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("r8");
    case QMetaType::QDate: return QStringLiteral("date");
    case QMetaType::QDateTime: return QStringLiteral("dateTime");
    case QMetaType::QTime: return QStringLiteral("time");
    case QMetaType::QByteArray:
        *subtipo = QStringLiteral("Binary");
        return QStringLiteral("bin.hex");
    default: return QStringLiteral("string");
    }
}

// The text form has to agree with the type tipoDoCampo declares for the column, such as hex digits
// for bin.hex. A moment of 5 March 2024, 14:07:09.045 becomes 20240305T14:07:09045, with the
// milliseconds directly after the seconds.
QString textoDoValor(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("yyyyMMdd'T'hh:mm:sszzz"));
    case QMetaType::QByteArray: return QString::fromLatin1(valor.toByteArray().toHex());
    // Seventeen significant digits are enough to read back exactly the same double; 0.1 is written
    // as 0.10000000000000001.
    case QMetaType::Double: return QString::number(valor.toDouble(), 'g', 17);
    default: return valor.toString();
    }
}

// The archiver's command line for the files of the folder.
QStringList argumentosDoArquivador(const QString& arquivador, const QString& pacote, const QStringList& arquivos)
{
    // Only the base name in lower case picks the syntax, so a folder or an extension makes no
    // difference: /usr/bin/zip gives "zip" and 7z.exe gives "7z".
    const QString nome = QFileInfo(arquivador).completeBaseName().toLower();
    QStringList argumentos;
    if (nome == QLatin1String("zip"))
        argumentos << QStringLiteral("-q") << pacote;
    else
        argumentos << QStringLiteral("a") << pacote;  // 7z, rar
    return argumentos + arquivos;
}

}  // namespace

const QStringList& tabelasDoBackup()
{
    static const QStringList tabelas = {
        "XOVDUNI", "XOVDPAR", "XOVDEVE", "XOVDEVE2", "XOVDCAR",    "XOVDHIS", "XOVDALU", "XOVDRES", "XOVDCLA",
        "XOVDPLAN", "XOVDGER", "XOVDCHEQUE", "XOVDCTC", "XOVDMAT", "XOVDMED", "XOVDNOT", "xovdout", "xovdusu",
    };
    return tabelas;
}

QByteArray pacoteXml(const QSqlRecord& colunas, const QList<QSqlRecord>& linhas)
{
    QByteArray saida;
    QXmlStreamWriter xml(&saida);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (int i = 0; i < colunas.count(); ++i) {
        const QSqlField campo = colunas.field(i);
        QString subtipo;
        const QString tipo = tipoDoCampo(campo, &subtipo);
        // The writer keeps this element open for attributes until the next element starts, so the
        // attributes written below belong to this FIELD.
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), campo.name());
        xml.writeAttribute(QStringLiteral("fieldtype"), tipo);
        if (!subtipo.isEmpty())
            xml.writeAttribute(QStringLiteral("SUBTYPE"), subtipo);
        // A reported length of 120 gives a WIDTH of 30. A length below 4 would divide to 0 and is
        // raised to 1; a length of zero or less leaves WIDTH out.
        if (tipo == QLatin1String("string") && campo.length() > 0)
            // The connection speaks UTF8, whose widths come in bytes (4 a character).
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(std::max(1, campo.length() / 4)));
    }
    xml.writeEndElement();
    // PARAMS sits beside FIELDS inside METADATA, so it comes after the end of FIELDS and before
    // the end of METADATA.
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QSqlRecord& linha : linhas) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (int i = 0; i < linha.count(); ++i) {
            // A null column gets no attribute at all, which keeps it distinct from an empty text,
            // written as an attribute with an empty value.
            if (!linha.isNull(i))
                xml.writeAttribute(linha.fieldName(i), textoDoValor(linha.value(i)));
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return saida;
}

ExportacaoDoBackup exportaTabelas(const QString& pasta, const QString& anoLetivo,
                                  const std::function<void(const QString&)>& aoSalvar)
{
    ExportacaoDoBackup exportacao;
    // Every table is read in one transaction, so the files hold the database
    // of one moment even while other workstations write (a student saved
    // between two tables would otherwise be in one file and not the other).
    db::UnidadeDeTrabalho leitura;
    const QStringList existentes = db::ibdb().tables();
    for (const QString& nome : tabelasDoBackup()) {
        // A blank name would end the whole list, not just be passed over.
        if (nome.trimmed().isEmpty())
            break;
        // The report comes before the existence test, so a table this database lacks is announced
        // too.
        if (aoSalvar)
            aoSalvar(nome);
        // The list mixes upper and lower case, so the lookup and the SQL use the upper-case name
        // while the file keeps the name as listed: xovdout is read as XOVDOUT and saved as
        // xovdout.xml.
        if (!existentes.contains(nome.toUpper()))
            continue;
        db::ConsultaPreparada q(db::ibdb());
        q.setForwardOnly(true);
        if (nome == QLatin1String("XOVDMED")) {
            q.prepare(QStringLiteral("SELECT * FROM XOVDMED WHERE MEDDATLET = ?"));
            q.addBindValue(anoLetivo);
        } else {
            q.prepare(QStringLiteral("SELECT * FROM ") + nome.toUpper());
        }
        // A failed table is noted and the loop goes on, so one run collects the reasons for the
        // other tables as well.
        if (!q.exec()) {
            exportacao.naoSalvas << nome + QStringLiteral(": ") + q.lastError().text();
            continue;
        }
        QList<QSqlRecord> linhas;
        const QSqlRecord colunas = db::colunasDe(q);
        while (q.next())
            linhas << db::linhaDe(q, colunas);
        // next() returns false both at the end of the rows and on a read error. Without this test
        // a table cut short by an error would be saved as if complete.
        if (q.lastError().isValid()) {
            exportacao.naoSalvas << nome + QStringLiteral(": ") + q.lastError().text();
            continue;
        }
        QSaveFile arquivo(QDir(pasta).filePath(nome + QStringLiteral(".xml")));
        // The steps stop at the first that fails. Until commit() the data sits in a temporary
        // file, so a failed open or write leaves an older file of that name untouched. The field
        // list comes from the table's definition, the rows from the query.
        const bool salvo = arquivo.open(QIODevice::WriteOnly)
                           && arquivo.write(pacoteXml(db::ibdb().record(nome.toUpper()), linhas)) >= 0 && arquivo.commit()
                           && QFile::setPermissions(arquivo.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!salvo) {
            exportacao.naoSalvas << nome + QStringLiteral(": ") + arquivo.errorString();
            continue;
        }
        exportacao.arquivos << arquivo.fileName();
    }
    leitura.commit();  // nothing was written: the outcome changes no file
    return exportacao;
}

QString pacoteDoArquivador(const QString& arquivador)
{
    const QString nome = QFileInfo(arquivador.trimmed()).completeBaseName().toLower();
    if (nome == QLatin1String("zip"))
        return QStringLiteral("bkpDados.zip");
    // These three program names share one package name, and argumentosDoArquivador gives them the
    // same "a" command.
    if (nome == QLatin1String("7z") || nome == QLatin1String("7za") || nome == QLatin1String("7zr"))
        return QStringLiteral("bkpDados.7z");
    if (nome == QLatin1String("rar"))
        return QStringLiteral("bkpDados.rar");
    return {};
}

Backup fazBackup(const QString& anoLetivo, const std::function<void(const QString&)>& aoSalvar)
{
    Backup backup;
    backup.arquivador = db::configuracao(QStringLiteral("ARQUIVADOR"), QStringLiteral("zip")).trimmed();
    // Returns a copy of backup with the outcome filled in; arquivador is already set by then, so
    // the caller can name the archiver in its message.
    const auto falha = [&](ResultadoDoBackup resultado, const QString& detalhe = {}) {
        backup.resultado = resultado;
        backup.detalhe = detalhe;
        return backup;
    };
    // The data files hold password hashes and parents' documents: they are
    // written where only this user can read them, and go with the folder.
    QTemporaryDir temporaria(QDir(QDir::tempPath()).filePath(QStringLiteral("morvaline-backup-XXXXXX")));
    if (!temporaria.isValid())
        return falha(ResultadoDoBackup::FalhaDoArquivador, temporaria.errorString());
    const QString pasta = temporaria.path();
    const ExportacaoDoBackup exportacao = exportaTabelas(pasta, anoLetivo, aoSalvar);
    // One unsaved table is enough to stop here, and the detail carries one line per table.
    if (!exportacao.naoSalvas.isEmpty())
        return falha(ResultadoDoBackup::TabelasNaoSalvas, exportacao.naoSalvas.join(QLatin1Char('\n')));

    // The package name depends on the setting alone, so an unknown archiver is told apart from a
    // known one that localizaPrograma does not find.
    const QString pacote = pacoteDoArquivador(backup.arquivador);
    if (pacote.isEmpty())
        return falha(ResultadoDoBackup::ArquivadorDesconhecido);
    const QString programa = localizaPrograma(backup.arquivador);
    if (programa.isEmpty())
        return falha(ResultadoDoBackup::SemArquivador);
    // Without a setting the destination is the folder "A" under the current directory. The folder
    // must already exist; it is not created here.
    const QString destino = db::configuracao(QStringLiteral("PASTA_BACKUP"), QDir::current().filePath(QStringLiteral("A")));
    if (!QDir(destino).exists())
        return falha(ResultadoDoBackup::SemDestino);

    // Names relative to the folder keep its temporary path out of the archive, so an entry is just
    // XOVDUNI.xml. They resolve only because the process gets that folder as its working
    // directory.
    QStringList nomes;
    for (const QString& arquivo : exportacao.arquivos)
        nomes << QDir(pasta).relativeFilePath(arquivo);
    QProcess processo;
    processo.setWorkingDirectory(pasta);
    // Error output joins the normal output, so the readAll() below also picks up the messages that
    // explain a failure.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentosDoArquivador(programa, pacote, nomes));
    if (!processo.waitForStarted())
        return falha(ResultadoDoBackup::FalhaDoArquivador, processo.errorString());
    // -1 removes the default limit of 30 seconds, which a large export could exceed. The call
    // blocks until the archiver ends.
    processo.waitForFinished(-1);
    const QString saida = QString::fromLocal8Bit(processo.readAll()).trimmed();
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return falha(ResultadoDoBackup::FalhaDoArquivador, saida);
    // The folder was empty before this run: an archive in it is this run's.
    QFile feito(QDir(pasta).filePath(pacote));
    // size() is 0 for a file that does not exist, so this covers a missing package as well as an
    // empty one.
    if (feito.size() <= 0 || !feito.open(QIODevice::ReadOnly))
        return falha(ResultadoDoBackup::FalhaDoArquivador, QStringLiteral("o arquivador não gerou ") + pacote);

    // The previous copy is replaced in one step, once the new one is whole.
    // It holds password hashes and the families' documents: only its owner
    // reads it, whatever the copy it replaces allowed.
    QSaveFile copia(QDir(destino).filePath(pacote));
    // The permissions are set before commit(), so the copy never appears under its final name with
    // wider access. A short write fails the size comparison, and the uncommitted file is then
    // discarded.
    const bool copiado = copia.open(QIODevice::WriteOnly)
                         && copia.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && copia.write(feito.readAll()) == feito.size() && copia.commit();
    if (!copiado)
        return falha(ResultadoDoBackup::FalhaDaCopia, copia.errorString());
    // resultado still holds its initial Concluido, since each failure has returned earlier.
    backup.copia = copia.fileName();
    return backup;
}
