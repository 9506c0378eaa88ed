#include "app/RegistroDeAtividades.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/ui/Formatos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlQuery>

#include <chrono>
#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The user name names the file; keep it inside the working directory.
QString nomeSeguro(QString nome)
{
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (nome.startsWith(QLatin1Char('.')))
        nome.replace(0, 1, QLatin1Char('_'));
    return nome;
}

// Appends the line to the file at caminho (created with an empty first
// line); from any thread, never reports an error.
void anexaLinha(const QByteArray& caminho, const QString& linha)
{
    const QByteArray texto = linha.toLatin1() + "\r\n";
#ifdef Q_OS_UNIX
    // Never through a link (a planted one would have the line appended to
    // any file the user can write); a new file is readable by the owner and
    // the group only. Opened without blocking, and only a regular file is
    // written: a pipe or a device of that name would hold the program at
    // its opening (or take the lines somewhere else).
    int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0640);
    const bool novo = fd >= 0;
    if (!novo && errno == EEXIST)
        fd = ::open(caminho.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat estado {};
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        ::close(fd);
        return;
    }
    const QByteArray dados = novo ? "\r\n" + texto : texto;
    [[maybe_unused]] const ssize_t escritos = ::write(fd, dados.constData(), static_cast<size_t>(dados.size()));
    ::close(fd);
#else
    QFile file(QFile::decodeName(caminho));
    const bool novo = !file.exists();
    if (file.open(QIODevice::Append))
        file.write(novo ? "\r\n" + texto : texto);
#endif
}

QByteArray caminhoDoArquivo(const QString& arquivo) { return QFile::encodeName(QDir::current().filePath(nomeSeguro(arquivo))); }

// The open period (abrePeriodoNoArquivo). A timed lock: the bound never
// waits long on a main thread caught writing its own end line.
struct Periodo {
    std::timed_mutex trava;
    bool aberto = false;
    bool fechadoNaSaida = false;
    QString usuario, ano;
    QByteArray caminho;
};

Periodo& periodo()
{
    static Periodo p;
    return p;
}

}  // namespace

void GravaLog(const QString& linha, const QString& arquivo, QPlainTextEdit* painel)
{
    if (painel)
        painel->appendPlainText(linha);
    anexaLinha(caminhoDoArquivo(arquivo), linha);
}

void abrePeriodoNoArquivo(const QString& usuario, const QString& ano)
{
    Periodo& p = periodo();
    const std::lock_guard<std::timed_mutex> guarda(p.trava);
    p.aberto = !p.fechadoNaSaida;
    p.usuario = usuario;
    p.ano = ano;
    p.caminho = caminhoDoArquivo(usuario + QStringLiteral("xov.log"));
}

void mudaAnoDoPeriodo(const QString& ano)
{
    Periodo& p = periodo();
    const std::lock_guard<std::timed_mutex> guarda(p.trava);
    p.ano = ano;
}

void esquecePeriodoNoArquivo()
{
    Periodo& p = periodo();
    const std::lock_guard<std::timed_mutex> guarda(p.trava);
    p.aberto = false;
}

void fechaPeriodoNoArquivo(const std::function<void()>& escreve)
{
    Periodo& p = periodo();
    const std::lock_guard<std::timed_mutex> guarda(p.trava);
    p.aberto = false;
    if (!p.fechadoNaSaida)
        escreve();
}

void fechaPeriodoNaSaida()
{
    Periodo& p = periodo();
    if (!p.trava.try_lock_for(std::chrono::seconds(2)))
        return;
    if (p.aberto) {
        anexaLinha(p.caminho, linhaDeFimDoLog(p.usuario, p.ano));
        p.aberto = false;
        p.fechadoNaSaida = true;
    }
    p.trava.unlock();
}

QString arquivoDeLog() { return sessao().UsuarioLogado + QStringLiteral("xov.log"); }

QString momentoDoLog() { return ui::dataHoraBR(QDateTime::currentDateTime()); }

QString linhaDeInicioDoLog(const QString& ano)
{
    return sessao().UsuarioLogado + QStringLiteral(" - INÍCIO DO LOG  - ") + momentoDoLog()
           + QStringLiteral(" - MENU PRINCIPAL - FINA - Ano:") + ano;
}

QString linhaDeFimDoLog(const QString& ano) { return linhaDeFimDoLog(sessao().UsuarioLogado, ano); }

QString linhaDeFimDoLog(const QString& usuario, const QString& ano)
{
    return usuario + QStringLiteral(" - FIM DO LOG  - ") + momentoDoLog() + QStringLiteral(" - MENU PRINCIPAL - FINA - Ano:") + ano;
}

bool gravaPeriodoDeLog(const QString& unidade, const QString& usuario, const QString& texto)
{
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("INSERT INTO XOVDLOG (LOGNUMUNI, LOGUSU, LOGDATA, LOGHIS) VALUES (?, ?, ?, ?)"));
    q.addBindValue(unidade);
    q.addBindValue(usuario);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(texto);
    return q.exec();
}
