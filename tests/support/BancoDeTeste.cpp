#include "support/BancoDeTeste.h"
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

namespace {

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

bool copiaModeloDoBanco(const QString& destino, QString* erro)
{
    const QString modelo = caminhoDoModelo();
    if (!QFile::exists(modelo)) {
        const QString provisorio = modelo + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
        QFile::remove(provisorio);
        if (!db::criaBancoComEsquema(provisorio, erro))
            return false;
        db::fechaBanco();
        QFile::rename(provisorio, modelo);  // another test may have won the race: same content
        QFile::remove(provisorio);
    }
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

void BancoDeTeste::executa(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
}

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
    const QVariant v = valor(
        QStringLiteral("SELECT COALESCE(SUM(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) FROM MON$TABLE_STATS t "
                       "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                       "JOIN MON$ATTACHMENTS a ON a.MON$STAT_ID = t.MON$STAT_ID "
                       "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND t.MON$TABLE_NAME = ?"),
        {QString::fromLatin1(tabela)});
    EXPECT_TRUE(v.isValid()) << "the server's count of rows read of " << tabela;
    return v.toLongLong();
}
