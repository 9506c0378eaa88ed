/*
 * Supports tests that need a Firebird server reached over the network, and more than one process
 * using it. For a second process, the parent passes its folder through ambienteDoOutroProcesso and
 * starts OutroProcesso; the child calls abreNoOutroProcesso to enter that folder and connect. The
 * two can keep in step through database sequences: criaMarca makes one, and esperaMarca polls
 * until it reaches a value. ServidorProprio is separate: it sets up and runs a private server that
 * a test can freeze and resume.
 */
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
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <sys/types.h>

namespace servidor {

QString endereco() { return qEnvironmentVariable("MORVALINE_SERVIDOR").trimmed(); }

QString conexao(const QString& arquivo) { return endereco() + QLatin1Char(':') + arquivo; }

// The connection is returned whether or not it opened, and erro is written only on failure. It
// stays registered under nome until the caller removes it.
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

// Runs this same executable again, limited to one test. Disabled tests are allowed, so the child's
// half can be a DISABLED_ test that an ordinary run skips.
OutroProcesso::OutroProcesso(const QString& teste, const QProcessEnvironment& ambiente) : processo_(new QProcess)
{
    processo_->setProcessChannelMode(QProcess::MergedChannels);
    processo_->setProcessEnvironment(ambiente);
    processo_->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=") + teste, QStringLiteral("--gtest_also_run_disabled_tests")});
    // Waiting here means that pid() has a real process number once the constructor is done.
    processo_->waitForStarted();
}

OutroProcesso::~OutroProcesso()
{
    // A child still running is killed and waited for, so it does not outlive the test that started
    // it.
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
    // Only a normal exit counts as terminou; after a timeout or a crash, codigo keeps its default.
    // A timeout does not stop the child, and readAll hands over the output so far, so a later call
    // returns only what came after.
    r.terminou = processo_->waitForFinished(ms) && processo_->exitStatus() == QProcess::NormalExit;
    if (r.terminou)
        r.codigo = processo_->exitCode();
    r.saida = processo_->readAll();
    return r;
}

Resultado OutroProcesso::mata()
{
    // The child gets no chance to clean up: its destructors do not run and its transactions are
    // left for the server to undo. Only saida is filled in the result.
    processo_->kill();
    processo_->waitForFinished();
    Resultado r;
    r.saida = processo_->readAll();
    return r;
}

void criaMarca(const QString& nome)
{
    QSqlQuery q(db::ibdb());
    // The name is joined into the text because SQL cannot bind an identifier. ASSERT_TRUE leaves
    // only this function, so a calling test that must stop has to check for the failure itself.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE SEQUENCE ") + nome)) << q.lastError().text().toStdString();
}

bool esperaMarca(const QString& nome, int valor, int ms)
{
    const QDeadlineTimer prazo(ms);
    QSqlQuery q(db::ibdb());
    // GEN_ID with a step of 0 reads the sequence without advancing it. Sequences live outside
    // transactions, so a step taken by the other process shows before it commits. Waiting for 2,
    // reads of 0 and 1 sleep and try again, and 2 or more returns true. A sequence that does not
    // exist makes the query fail and ends the wait at once.
    while (!prazo.hasExpired()) {
        if (!q.exec(QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", 0) FROM RDB$DATABASE")) || !q.next())
            return false;
        if (q.value(0).toInt() >= valor)
            return true;
        // Lets go of the result before the pause, so no cursor stays open while sleeping.
        q.finish();
        QThread::msleep(20);
    }
    return false;
}

bool abreNoOutroProcesso(QString* erro)
{
    const QString pasta = qEnvironmentVariable("MORVALINE_PASTA_DO_TESTE");
    // Without the variable, as when the child's test is run by hand, it fails here with a text
    // instead of connecting to whatever the current folder holds.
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

namespace {

int portaLivre()
{
    // Port 0 lets the system choose a free one. The listener closes on return, leaving the number
    // for the server to bind; 0 means none was obtained.
    QTcpServer escuta;
    if (!escuta.listen(QHostAddress::LocalHost, 0))
        return 0;
    return escuta.serverPort();
}

}  // namespace

// Works in stages: folder and port, configuration, security database, then the server itself. A
// stage that fails sets erro_ and returns, and processo_ is assigned only once the server accepts
// a connection, which is what the other methods test.
ServidorProprio::ServidorProprio()
{
    const QString raiz = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
    // SYSDBA on this server gets the first password on the program's list, so the program can log
    // in with it.
    const QString senha = db::senhasDoBanco().constFirst();
    porta_ = portaLivre();
    const QString pasta = pasta_.path();
    if (!pasta_.isValid() || porta_ == 0) {
        erro_ = QStringLiteral("no folder or port for the server");
        return;
    }
    auto escreve = [&](const QString& nome, const QByteArray& conteudo) {
        QFile f(pasta + QLatin1Char('/') + nome);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
    };
    // With FIREBIRD pointing at this folder, isql and the server look here for their files, hence
    // the plugin settings copied and the message file linked.
    QFile::copy(QStringLiteral("/etc/firebird/3.0/plugins.conf"), pasta + QStringLiteral("/plugins.conf"));
    QFile::link(raiz + QStringLiteral("/firebird.msg"), pasta + QStringLiteral("/firebird.msg"));
    if (!escreve(QStringLiteral("firebird.conf"),
                 QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = localhost\nSecurityDatabase = %2/security3.fdb\n"
                                "UdfAccess = None\n")
                     .arg(porta_)
                     .arg(pasta)
                     .toUtf8())
        || !escreve(QStringLiteral("databases.conf"), {})) {
        erro_ = QStringLiteral("the server's configuration could not be written");
        return;
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), pasta);
    // The security database, made embedded with this configuration, holding SYSDBA.
    QProcess isql;
    isql.setProcessEnvironment(ambiente);
    isql.setWorkingDirectory(pasta);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    isql.write(QStringLiteral("create database '%1/security3.fdb' user 'SYSDBA';\n"
                              "create user SYSDBA password '%2' using plugin Srp;\ncommit;\nquit;\n")
                   .arg(pasta, senha)
                   .toUtf8());
    // End of input lets isql finish even if it does not get as far as quit.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0) {
        erro_ = QStringLiteral("the server's security database could not be made: ") + QString::fromUtf8(isql.readAll());
        return;
    }
    // Held in a local until the port answers, so the failure path below can delete it without the
    // destructor meeting it again.
    auto* processo = new QProcess;
    processo->setProcessEnvironment(ambiente);
    processo->setWorkingDirectory(pasta);
    processo->setProcessChannelMode(QProcess::MergedChannels);
    processo->start(QStringLiteral("/usr/sbin/firebird"), {});
    const QDeadlineTimer prazo(30000);
    while (!prazo.hasExpired() && processo->state() != QProcess::NotRunning) {
        QTcpSocket sonda;
        sonda.connectToHost(QHostAddress::LocalHost, quint16(porta_));
        // An accepted connection is the sign of readiness; a started process may not be listening
        // yet.
        if (sonda.waitForConnected(200)) {
            processo_ = processo;
            return;
        }
        QThread::msleep(100);
    }
    erro_ = QStringLiteral("the server did not start: ") + QString::fromUtf8(processo->readAll());
    processo->kill();
    processo->waitForFinished();
    delete processo;
}

ServidorProprio::~ServidorProprio()
{
    if (!processo_)
        return;
    // A process stopped by para() does not act on the terminate signal until it is resumed;
    // without this, the wait below would run its full 10 seconds and end in a kill.
    continua();
    processo_->terminate();
    if (!processo_->waitForFinished(10000)) {
        processo_->kill();
        processo_->waitForFinished();
    }
    delete processo_;
}

QString ServidorProprio::conexao(const QString& arquivo) const
{
    // Firebird's form for a port other than the default: port 4000 and /tmp/a.fdb give
    // localhost/4000:/tmp/a.fdb.
    return QStringLiteral("localhost/%1:%2").arg(porta_).arg(arquivo);
}

void ServidorProprio::para()
{
    // SIGSTOP freezes the server without closing its sockets, so clients see a server that has
    // gone silent, not a dropped connection.
    if (processo_)
        ::kill(pid_t(processo_->processId()), SIGSTOP);
}

void ServidorProprio::continua()
{
    if (processo_)
        ::kill(pid_t(processo_->processId()), SIGCONT);
}

QProcessEnvironment ambienteDoOutroProcesso(const PastaTemporaria& pasta)
{
    // Starts from this process's environment, so the server address set there reaches the child
    // too. Only the folder's path is passed on, so pasta has to outlive the child.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MORVALINE_PASTA_DO_TESTE"), pasta.caminho());
    return ambiente;
}

}  // namespace servidor
