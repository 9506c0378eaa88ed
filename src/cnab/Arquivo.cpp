/*
 * Writes fixed-width records to a temporary file while compressing the same bytes, then gives the
 * file its final name without overwriting one that arrived there meanwhile. The order is abre(),
 * grava() for each record, optionally descarrega() and conteudoCompactado(), then conclui() or
 * descarta(). abre() takes a snapshot of what the target name holds; conclui() compares it with
 * the present state through nomeOcupado(), then either replaces the unchanged old file or claims a
 * free name through daONomeSemSobrescrever(). Failures leave their reason in erro_.
 * linhasDoArquivo() stands apart and splits content already read into lines.
 */
#include "cnab/Arquivo.h"

#include "cnab/Texto.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cnab {

namespace {
// Shared by grava() and conteudoCompactado(), so both report a zlib failure in the same words.
QString naoCompactou()
{
    return QStringLiteral("não foi possível compactar a cópia do arquivo que o banco de dados guarda");
}
}  // namespace

// The file's bytes as they are written, deflated at the fastest level: a
// bank file is mostly blanks and digits, tens of megabytes that come to
// about one.
struct ArquivoCnab::Compressao {
    z_stream z{};
    // Four bytes of length followed by the zlib stream; passa() only appends.
    QByteArray saida;
    quint64 tamanho = 0;
    bool concluida = false;
    bool certa = true;  // false once zlib refused (no memory for its state)

    Compressao()
    {
        certa = deflateInit(&z, 1) == Z_OK;
        // Reserving the four bytes now lets conteudoCompactado() fill them in at the end without
        // moving the compressed data.
        saida.resize(4);  // the length, once known
    }
    ~Compressao() { deflateEnd(&z); }
    // A copy would share zlib's internal state, and both destructors would then release it.
    Compressao(const Compressao&) = delete;
    Compressao& operator=(const Compressao&) = delete;

    void passa(const char* dados, qsizetype n, int modo)
    {
        if (!certa)
            return;
        // zlib declares its input pointer non-const, but deflate() only reads through it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados));
        z.avail_in = uInt(n);
        char bloco[16384];
        // A full output block may mean that zlib holds more, so the loop goes on until a call
        // leaves room in the block. The extra call may find nothing to do and return Z_BUF_ERROR,
        // which is harmless; only Z_STREAM_ERROR counts as a failure.
        do {
            z.next_out = reinterpret_cast<Bytef*>(bloco);
            z.avail_out = sizeof bloco;
            if (deflate(&z, modo) == Z_STREAM_ERROR) {
                certa = false;
                return;
            }
            saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
        } while (z.avail_out == 0);
    }
};

// What tells one file under a name from another written there later: its
// size and modification time, and on Unix its device and inode (a file
// another workstation wrote takes the name as a new file).
struct ArquivoCnab::Identidade {
    qint64 tamanho = -1;
    qint64 modificado = 0;
    quint64 dispositivo = 0, inode = 0;

    static std::optional<Identidade> de(const QString& caminho)
    {
        const QFileInfo info(caminho);
        // exists() follows symbolic links, so a link whose target is gone reports false. It still
        // occupies the name, hence the second test.
        if (!info.exists() && !info.isSymLink())
            return std::nullopt;
        Identidade i;
        i.tamanho = info.size();
        i.modificado = info.lastModified().toMSecsSinceEpoch();
#ifdef Q_OS_UNIX
        struct stat s {};
        // lstat() describes the entry under the name itself, not what a symbolic link points to,
        // so a link put in the file's place is noticed.
        if (::lstat(QFile::encodeName(caminho).constData(), &s) == 0) {
            i.dispositivo = quint64(s.st_dev);
            i.inode = quint64(s.st_ino);
        }
#endif
        return i;
    }
    bool operator==(const Identidade& o) const
    {
        return tamanho == o.tamanho && modificado == o.modificado && dispositivo == o.dispositivo && inode == o.inode;
    }
};

ArquivoCnab::ArquivoCnab() = default;
// Defined here because the unique_ptr members need the complete Compressao and Identidade types to
// destroy them.
ArquivoCnab::~ArquivoCnab() { descarta(); }

bool ArquivoCnab::abre(const QString& caminho)
{
    descarta();
    compressao_ = std::make_unique<Compressao>();
    caminho_ = caminho;
    // The snapshot is taken before the first record, so any file that appears under the name
    // during the writing counts as a different one.
    if (const auto antes = Identidade::de(caminho))
        anterior_ = std::make_unique<Identidade>(*antes);
    else
        anterior_.reset();
    // Same folder as the target: link() and rename() work only within one file system.
    arquivo_ = std::make_unique<QTemporaryFile>(QFileInfo(caminho).path() + QStringLiteral("/.morvaline-XXXXXX"));
    if (!arquivo_->open()) {
        erro_ = arquivo_->errorString();
        arquivo_.reset();
        return false;
    }
    return true;
}

bool ArquivoCnab::aberto() const { return arquivo_ != nullptr; }

bool ArquivoCnab::grava(const QString& registro, int tamanho)
{
    if (!arquivo_) {
        erro_ = QStringLiteral("arquivo não aberto");
        return false;
    }
    const QByteArray linha = paraCaracteresDoBanco(registro);
    // The length is checked on the converted bytes, before anything is written, so a refused
    // record leaves both the file and the compressed copy as they were.
    if (linha.size() != tamanho) {
        erro_ = QStringLiteral("registro com %1 colunas, deveria ter %2").arg(linha.size()).arg(tamanho);
        return false;
    }
    // Z_FINISH has closed the zlib stream by then; a further record would be in the file but not
    // in the copy.
    if (compressao_->concluida) {
        erro_ = QStringLiteral("o conteúdo do arquivo já foi tomado");
        return false;
    }
    const QByteArray comFim = linha + "\r\n";
    if (arquivo_->write(comFim) != comFim.size()) {
        erro_ = arquivo_->errorString();
        return false;
    }
    compressao_->passa(comFim.constData(), comFim.size(), Z_NO_FLUSH);
    compressao_->tamanho += quint64(comFim.size());
    if (!compressao_->certa) {
        erro_ = naoCompactou();
        return false;
    }
    return true;
}

// The first call ends the stream and later calls return the same bytes. The compressor outlives
// the temporary file, so this also works after conclui() or descarta(), until the next abre().
std::optional<QByteArray> ArquivoCnab::conteudoCompactado()
{
    if (!compressao_ || compressao_->tamanho == 0)
        return QByteArray();
    Compressao& c = *compressao_;
    if (!c.concluida) {
        c.passa(nullptr, 0, Z_FINISH);
        c.concluida = true;
        // Two records of 400 columns make 804 bytes with their line ends, stored as 00 00 03 24.
        qToBigEndian(quint32(c.tamanho), c.saida.data());
    }
    if (!c.certa) {
        erro_ = naoCompactou();
        return std::nullopt;
    }
    return c.saida;
}

bool ArquivoCnab::descarrega()
{
    if (!arquivo_) {
        erro_ = QStringLiteral("arquivo não aberto");
        return false;
    }
    // This empties Qt's buffer into the system, where a full disk may first show up; the fsync()
    // comes later, in conclui().
    if (arquivo_->flush() && arquivo_->error() == QFileDevice::NoError)
        return true;
    erro_ = arquivo_->errorString();
    return false;
}

QString ArquivoCnab::nomeOcupado() const
{
    if (caminho_.isEmpty())
        return {};
    const auto agora = Identidade::de(caminho_);
    // A name that is free now is no obstacle, even if the file seen at abre() has been removed
    // since.
    if (!agora || (anterior_ && *agora == *anterior_))
        return {};
    return QStringLiteral("outro arquivo foi gravado com o nome %1 depois que esta gravação começou (por outra estação?), "
                          "e ele não é escrito por cima")
        .arg(QDir::toNativeSeparators(caminho_));
}

namespace {

bool jaExiste(const QString& caminho, QString* erro)
{
    const QFileInfo info(caminho);
    if (!info.exists() && !info.isSymLink())
        return false;
    *erro = info.isDir() ? QStringLiteral("já existe uma pasta com esse nome") : QStringLiteral("já existe um arquivo com esse nome");
    return true;
}

// The file's bytes on disk (Unix: with the permissions the program's own
// files get), before it takes a name.
bool noDisco(QFile& arquivo, QString* erro)
{
    if (!arquivo.flush()) {
        *erro = arquivo.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    // umask() can be read only by setting it, so the old value is put back at once. With a mask of
    // 022 the file gets 0644 instead of the owner-only mode of a temporary file.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    if (::fchmod(arquivo.handle(), 0666 & ~mascara) != 0 || ::fsync(arquivo.handle()) != 0) {
        *erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    return true;
}

}  // namespace

bool daONomeSemSobrescrever(QFile& temporario, const QString& caminho, QString* erro)
{
    if (!noDisco(temporario, erro))
        return false;
#ifdef Q_OS_UNIX
    // link() creates the name or fails with EEXIST in a single step, so no other program can slip
    // in between a check and the creation.
    if (::link(QFile::encodeName(temporario.fileName()).constData(), QFile::encodeName(caminho).constData()) == 0)
        return true;
    // Saved at once, because the calls below may change errno.
    const int codigo = errno;
    if (codigo == EEXIST) {
        // The other file may have vanished since link() failed; the message is then set here, so
        // that erro is filled anyway.
        if (!jaExiste(caminho, erro))
            *erro = QStringLiteral("já existe um arquivo com esse nome");
        return false;
    }
    // These codes mean that a hard link cannot be made here, and the copy below takes over. Any
    // other code is final.
    if (codigo != EPERM && codigo != EOPNOTSUPP && codigo != ENOSYS && codigo != EXDEV && codigo != EMLINK) {
        *erro = QString::fromLocal8Bit(std::strerror(codigo));
        return false;
    }
#endif
    // No links in this folder: the file is created only if no file has the
    // name (the system guarantees it), then the bytes are copied into it.
    QFile destino(caminho);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (!jaExiste(caminho, erro))
            *erro = destino.errorString();
        return false;
    }
    // The position is at the end after writing, so the copy has to rewind first. An empty read
    // before the end counts as a failure.
    bool certo = temporario.seek(0);
    while (certo && !temporario.atEnd()) {
        const QByteArray bloco = temporario.read(1 << 16);
        certo = !bloco.isEmpty() && destino.write(bloco) == bloco.size();
    }
    certo = certo && noDisco(destino, erro);
    if (!certo) {
        if (erro->isEmpty())
            *erro = destino.error() != QFileDevice::NoError ? destino.errorString() : temporario.errorString();
        // This call created the file, so it may delete it; a partial copy must not keep the final
        // name.
        destino.remove();
    }
    return certo;
}

bool ArquivoCnab::conclui()
{
    if (!arquivo_) {
        erro_ = QStringLiteral("arquivo não aberto");
        return false;
    }
    bool certo = false;
    erro_.clear();
    if (const QString ocupado = nomeOcupado(); !ocupado.isEmpty()) {
        erro_ = ocupado;
    } else if (anterior_ && Identidade::de(caminho_)) {
        // The file that was there at abre(), still the same: replaced whole
        // in one step.
#ifdef Q_OS_UNIX
        certo = noDisco(*arquivo_, &erro_)
                && std::rename(QFile::encodeName(arquivo_->fileName()).constData(), QFile::encodeName(caminho_).constData()) == 0;
        if (certo)
            arquivo_->setAutoRemove(false);
        else if (erro_.isEmpty())
            erro_ = QString::fromLocal8Bit(std::strerror(errno));
#else
        // If another file takes the name right after the removal, daONomeSemSobrescrever() refuses
        // it instead of overwriting.
        certo = QFile::remove(caminho_) && daONomeSemSobrescrever(*arquivo_, caminho_, &erro_);
        if (!certo && erro_.isEmpty())
            erro_ = QStringLiteral("o arquivo anterior não pôde ser substituído");
#endif
    } else {
        certo = daONomeSemSobrescrever(*arquivo_, caminho_, &erro_);
    }
    // Runs on failure too: the temporary file is gone and a new attempt has to start at abre().
    // After a link, only the temporary name disappears and the target stays.
    arquivo_.reset();
    return certo;
}

void ArquivoCnab::descarta()
{
    arquivo_.reset();  // the temporary goes with it
}

QList<QString> linhasDoArquivo(const QByteArray& conteudo)
{
    QList<QString> linhas;
    // For example, "A\r\nB\r\n" splits into "A\r", "B\r" and "", which gives the lines A and B.
    // Blank lines before the last piece are kept, and empty content gives an empty list.
    for (QByteArray linha : conteudo.split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        linhas.append(QString::fromLatin1(linha));
    }
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

}  // namespace cnab
