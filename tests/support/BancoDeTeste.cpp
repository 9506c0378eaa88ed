/*
 * Gives a test its own Firebird file by copying a template that is built once and kept in the
 * system's temporary folder. copiaModeloDoBanco picks the template, with or without forced writes,
 * modeloPronto builds it if it is missing, and SetUp then copies it, names it in "caminho.txt" and
 * opens it as the program's connection. The SQL helpers all run on that one connection, so they
 * work between SetUp and TearDown. Templates are shared between test processes, which is why they
 * are built under a private name and renamed when finished.
 */
#include "support/BancoDeTeste.h"
#include "db/ComandosGuardados.h"
#include "support/Janelas.h"
#include "support/ServidorDeTeste.h"

#include "db/Banco.h"
#include "db/Criacao.h"
#include "db/Esquema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>

namespace {

// The file name carries the first 16 hex digits of a SHA-1 over the name and contents of the
// schema steps, in order. Changing, renaming or reordering a step therefore leads to a new
// template, and the old one is no longer picked up.
QString caminhoDoModelo()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& passo : db::passosDoEsquema()) {
        QFile f(QStringLiteral(":/schema/") + passo);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(passo.toUtf8() + f.readAll());
    }
    const QString pasta = QDir::tempPath() + QStringLiteral("/morvaline-modelos");
    QDir().mkpath(pasta);
    return pasta + QStringLiteral("/modelo-") + QString::fromLatin1(hash.result().toHex().left(16)) + QStringLiteral(".fdb");
}

}  // namespace

namespace {

// Turns the file's forced writes off: every commit then stops waiting for
// the disk. A crash of the process loses nothing the system already holds;
// only the machine's own crash could, and a test's database is thrown away.
bool semEscritaForcada(const QString& caminho, QString* erro)
{
    const QByteArray arquivo = QFile::encodeName(caminho);
    const QByteArray usuario = "SYSDBA";
    const QByteArray senha = db::senhasDoBanco().constFirst().toUtf8();
    // After the version byte, each item is a tag, a one-byte length and that many bytes: "SYSDBA"
    // goes in as its tag, 6, and six letters. A name or password must thus stay below 256 bytes.
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    dpb += char(isc_dpb_user_name);
    dpb += char(usuario.size());
    dpb += usuario;
    dpb += char(isc_dpb_password);
    dpb += char(senha.size());
    dpb += senha;
    dpb += char(isc_dpb_force_write);
    dpb += char(1);
    dpb += char(0);
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    isc_attach_database(status, 0, arquivo.constData(), &banco, short(dpb.size()), dpb.constData());
    // The status vector reports an error when it starts with 1 followed by a nonzero code; this is
    // read before the detach below writes to the same vector.
    const bool ok = !(status[0] == 1 && status[1]);
    if (!ok && erro) {
        char texto[512];
        // fb_interpret moves the pointer it is given, so it gets a separate one and not the array.
        const ISC_STATUS* vetor = status;
        *erro = fb_interpret(texto, sizeof texto, &vetor) ? QString::fromLocal8Bit(texto) : QStringLiteral("não abriu");
    }
    if (banco)
        isc_detach_database(status, &banco);
    return ok;
}

// The template of the schema, made once per build of the schema; the one
// without forced writes made from it.
bool modeloPronto(const QString& modelo, bool escritaForcada, QString* erro)
{
    // A file under the final name is taken as complete, so nothing may be built there directly.
    // The work goes on under a name ending in the process id, which keeps two test processes
    // apart.
    if (QFile::exists(modelo))
        return true;
    const QString provisorio = modelo + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(provisorio);
    if (escritaForcada) {
        if (!db::criaBancoComEsquema(provisorio, erro))
            return false;
        db::fechaBanco();
    } else {
        const QString comEscrita = caminhoDoModelo();
        // Recurses one level at most, since the call with forced writes takes the other branch.
        if (!modeloPronto(comEscrita, true, erro))
            return false;
        if (!QFile::copy(comEscrita, provisorio)) {
            if (erro)
                *erro = QStringLiteral("não copiou o modelo");
            return false;
        }
        QFile::setPermissions(provisorio, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!semEscritaForcada(provisorio, erro)) {
            QFile::remove(provisorio);
            return false;
        }
    }
    // QFile::rename does not overwrite, so the loser of the race keeps its provisional file, which
    // the next line removes.
    QFile::rename(provisorio, modelo);  // another test may have won the race: same content
    QFile::remove(provisorio);
    return true;
}

}  // namespace

bool copiaModeloDoBanco(const QString& destino, QString* erro, EscritaNoDisco escrita)
{
    const bool forcada = escrita == EscritaNoDisco::Forcada;
    QString modelo = caminhoDoModelo();
    if (!forcada)
        modelo.replace(QStringLiteral(".fdb"), QStringLiteral("-sem-escrita-forcada.fdb"));
    if (!modeloPronto(modelo, forcada, erro))
        return false;
    // QFile::copy refuses an existing target.
    QFile::remove(destino);
    if (!QFile::copy(modelo, destino)) {
        if (erro)
            *erro = QStringLiteral("não copiou o modelo");
        return false;
    }
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString BancoDeTeste::nomeDoBanco() const { return noServidor ? servidor::conexao(caminhoDoBanco()) : caminhoDoBanco(); }

void BancoDeTeste::SetUp()
{
    if (noServidor)
        MORVALINE_EXIGE_SERVIDOR();
    QString erro;
    ASSERT_TRUE(copiaModeloDoBanco(caminhoDoBanco(), &erro)) << erro.toStdString();
    pasta.escreve(QStringLiteral("caminho.txt"), nomeDoBanco().toUtf8() + "\n");
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
}

void BancoDeTeste::TearDown()
{
    cancelaModaisPendentes();
    db::fechaBanco();
}

void BancoDeTeste::recusaTitulosOnde(const QString& nome, const QString& condicao)
{
    // The exception is created once, so a test may call this several times with different trigger
    // names.
    if (conta(QStringLiteral("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'RECUSADO'")) == 0)
        executa(QStringLiteral("CREATE EXCEPTION RECUSADO 'recusado'"));
    executa(QStringLiteral("CREATE TRIGGER %1 FOR XOVDCAR BEFORE INSERT AS BEGIN IF (%2) THEN EXCEPTION RECUSADO; END")
                .arg(nome, condicao));
}

void BancoDeTeste::executa(const QString& sql, const QVariantList& valores)
{
    if (db::mudaAEstrutura(sql))
        db::esqueceComandosGuardados();
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
}

// An invalid value means either no row or a failed statement; conta turns both into 0.
QVariant BancoDeTeste::valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

int BancoDeTeste::conta(const QString& sql, const QVariantList& valores) { return valor(sql, valores).toInt(); }

long long BancoDeTeste::registrosLidos(const char* tabela)
{
    // The SUM returns a row even for a table not read yet, with COALESCE making it 0, so an
    // invalid value below means that the query itself failed. The count is cumulative: compare two
    // readings to measure one job.
    const QVariant v = valor(
        QStringLiteral("SELECT COALESCE(SUM(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) FROM MON$TABLE_STATS t "
                       "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                       "JOIN MON$ATTACHMENTS a ON a.MON$STAT_ID = t.MON$STAT_ID "
                       "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND t.MON$TABLE_NAME = ?"),
        {QString::fromLatin1(tabela)});
    EXPECT_TRUE(v.isValid()) << "the server's count of rows read of " << tabela;
    return v.toLongLong();
}
