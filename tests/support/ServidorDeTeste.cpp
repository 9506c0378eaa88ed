#include "support/ServidorDeTeste.h"

#include "db/Banco.h"
#include "db/Configuracao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace servidor {

QString endereco() { return qEnvironmentVariable("MORVALINE_SERVIDOR").trimmed(); }

QString conexao(const QString& arquivo) { return endereco() + QLatin1Char(':') + arquivo; }

QSqlDatabase abreConexao(const QString& nome, const QString& arquivo, QString* erro)
{
    auto banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    banco.setDatabaseName(conexao(arquivo));
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(db::configuracao(QStringLiteral("SENHA_BANCO_1"), QStringLiteral("solveringa7")));
    if (!banco.open() && erro)
        *erro = banco.lastError().text();
    return banco;
}

OutroProcesso::OutroProcesso(const QString& teste, const QProcessEnvironment& ambiente) : processo_(new QProcess)
{
    processo_->setProcessChannelMode(QProcess::MergedChannels);
    processo_->setProcessEnvironment(ambiente);
    processo_->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=") + teste, QStringLiteral("--gtest_also_run_disabled_tests")});
    processo_->waitForStarted();
}

OutroProcesso::~OutroProcesso()
{
    if (processo_->state() != QProcess::NotRunning) {
        processo_->kill();
        processo_->waitForFinished();
    }
    delete processo_;
}

qint64 OutroProcesso::pid() const { return processo_->processId(); }

Resultado OutroProcesso::espera(int ms)
{
    Resultado r;
    r.terminou = processo_->waitForFinished(ms) && processo_->exitStatus() == QProcess::NormalExit;
    if (r.terminou)
        r.codigo = processo_->exitCode();
    r.saida = processo_->readAll();
    return r;
}

Resultado OutroProcesso::mata()
{
    processo_->kill();
    processo_->waitForFinished();
    Resultado r;
    r.saida = processo_->readAll();
    return r;
}

void criaMarca(const QString& nome)
{
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE SEQUENCE ") + nome)) << q.lastError().text().toStdString();
}

bool esperaMarca(const QString& nome, int valor, int ms)
{
    const QDeadlineTimer prazo(ms);
    QSqlQuery q(db::ibdb());
    while (!prazo.hasExpired()) {
        if (!q.exec(QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", 0) FROM RDB$DATABASE")) || !q.next())
            return false;
        if (q.value(0).toInt() >= valor)
            return true;
        q.finish();
        QThread::msleep(20);
    }
    return false;
}

bool abreNoOutroProcesso(QString* erro)
{
    const QString pasta = qEnvironmentVariable("MORVALINE_PASTA_DO_TESTE");
    if (pasta.isEmpty() || !QDir::setCurrent(pasta)) {
        if (erro)
            *erro = QStringLiteral("not started as another process of a server test");
        return false;
    }
    if (db::ConectaBanco(pasta) == db::ResultadoConexao::Conectado)
        return true;
    if (erro)
        *erro = db::ibdb().lastError().text();
    return false;
}

QProcessEnvironment ambienteDoOutroProcesso(const PastaTemporaria& pasta)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MORVALINE_PASTA_DO_TESTE"), pasta.caminho());
    return ambiente;
}

}  // namespace servidor
