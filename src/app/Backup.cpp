#include "app/Backup.h"

#include "db/Banco.h"
#include "db/Configuracao.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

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

QString textoDoValor(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("yyyyMMdd'T'hh:mm:sszzz"));
    case QMetaType::QByteArray: return QString::fromLatin1(valor.toByteArray().toHex());
    case QMetaType::Double: return QString::number(valor.toDouble(), 'g', 17);
    default: return valor.toString();
    }
}

QString programa(const QString& nome)
{
    const QString local = QDir::current().filePath(nome);
    if (QFile::exists(local))
        return local;
    return QStandardPaths::findExecutable(nome);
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
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), campo.name());
        xml.writeAttribute(QStringLiteral("fieldtype"), tipo);
        if (!subtipo.isEmpty())
            xml.writeAttribute(QStringLiteral("SUBTYPE"), subtipo);
        if (tipo == QLatin1String("string") && campo.length() > 0)
            // The connection speaks UTF8, whose widths come in bytes (4 a character).
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(std::max(1, campo.length() / 4)));
    }
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QSqlRecord& linha : linhas) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (int i = 0; i < linha.count(); ++i) {
            if (!linha.isNull(i))
                xml.writeAttribute(linha.fieldName(i), textoDoValor(linha.value(i)));
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return saida;
}

QStringList exportaTabelas(const QString& pasta, const QString& anoLetivo,
                           const std::function<void(const QString&)>& aoSalvar)
{
    QStringList escritos;
    const QStringList existentes = db::ibdb().tables();
    for (const QString& nome : tabelasDoBackup()) {
        if (nome.trimmed().isEmpty())
            break;
        if (aoSalvar)
            aoSalvar(nome);
        if (!existentes.contains(nome.toUpper()))
            continue;
        QSqlQuery q(db::ibdb());
        if (nome == QLatin1String("XOVDMED")) {
            q.prepare(QStringLiteral("SELECT * FROM XOVDMED WHERE MEDDATLET = ?"));
            q.addBindValue(anoLetivo);
        } else {
            q.prepare(QStringLiteral("SELECT * FROM ") + nome.toUpper());
        }
        if (!q.exec())
            continue;
        QList<QSqlRecord> linhas;
        while (q.next())
            linhas << q.record();
        QFile arquivo(QDir(pasta).filePath(nome + QStringLiteral(".xml")));
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        arquivo.write(pacoteXml(db::ibdb().record(nome.toUpper()), linhas));
        escritos << arquivo.fileName();
    }
    return escritos;
}

ResultadoDoBackup empacotaECopia(const QString& pasta, const QStringList& arquivos)
{
    const QString arquivador = programa(db::configuracao(QStringLiteral("ARQUIVADOR"), QStringLiteral("rar")));
    if (arquivador.isEmpty())
        return ResultadoDoBackup::SemArquivador;
    const QString destino = db::configuracao(QStringLiteral("PASTA_BACKUP"), QDir::current().filePath(QStringLiteral("A")));
    if (!QDir(destino).exists())
        return ResultadoDoBackup::SemDestino;
    QStringList argumentos{QStringLiteral("a"), QStringLiteral("bkpDados")};
    for (const QString& arquivo : arquivos)
        argumentos << QDir(pasta).relativeFilePath(arquivo);
    QProcess processo;
    processo.setWorkingDirectory(pasta);
    processo.start(arquivador, argumentos);
    if (!processo.waitForStarted() || !processo.waitForFinished(-1) || processo.exitCode() != 0)
        return ResultadoDoBackup::FalhaDoArquivador;
    const QString pacote = QDir(pasta).filePath(QStringLiteral("bkpDados.rar"));
    const QString copia = QDir(destino).filePath(QStringLiteral("bkpDados.rar"));
    QFile::remove(copia);
    if (!QFile::copy(pacote, copia))
        return ResultadoDoBackup::FalhaDoArquivador;
    return ResultadoDoBackup::Concluido;
}
