#include "cnab/Arquivo.h"

#include "cnab/Texto.h"

#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

namespace cnab {

namespace {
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
    QByteArray saida;
    quint64 tamanho = 0;
    bool concluida = false;
    bool certa = true;  // false once zlib refused (no memory for its state)

    Compressao()
    {
        certa = deflateInit(&z, 1) == Z_OK;
        saida.resize(4);  // the length, once known
    }
    ~Compressao() { deflateEnd(&z); }
    Compressao(const Compressao&) = delete;
    Compressao& operator=(const Compressao&) = delete;

    void passa(const char* dados, qsizetype n, int modo)
    {
        if (!certa)
            return;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados));
        z.avail_in = uInt(n);
        char bloco[16384];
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

ArquivoCnab::ArquivoCnab() = default;
ArquivoCnab::~ArquivoCnab() { descarta(); }

bool ArquivoCnab::abre(const QString& caminho)
{
    descarta();
    compressao_ = std::make_unique<Compressao>();
    arquivo_ = std::make_unique<QSaveFile>(caminho);
    if (!arquivo_->open(QIODevice::WriteOnly)) {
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
    if (linha.size() != tamanho) {
        erro_ = QStringLiteral("registro com %1 colunas, deveria ter %2").arg(linha.size()).arg(tamanho);
        return false;
    }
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

std::optional<QByteArray> ArquivoCnab::conteudoCompactado()
{
    if (!compressao_ || compressao_->tamanho == 0)
        return QByteArray();
    Compressao& c = *compressao_;
    if (!c.concluida) {
        c.passa(nullptr, 0, Z_FINISH);
        c.concluida = true;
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
    if (arquivo_->flush() && arquivo_->error() == QFileDevice::NoError)
        return true;
    erro_ = arquivo_->errorString();
    return false;
}

bool ArquivoCnab::conclui()
{
    if (!arquivo_) {
        erro_ = QStringLiteral("arquivo não aberto");
        return false;
    }
    const bool certo = arquivo_->commit();
    if (!certo)
        erro_ = arquivo_->errorString();
    arquivo_.reset();
    return certo;
}

void ArquivoCnab::descarta()
{
    if (arquivo_) {
        arquivo_->cancelWriting();
        arquivo_.reset();
    }
}

QList<QString> linhasDoArquivo(const QByteArray& conteudo)
{
    QList<QString> linhas;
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
