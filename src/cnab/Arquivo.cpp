#include "cnab/Arquivo.h"

#include "cnab/Texto.h"

#include <QSaveFile>

namespace cnab {

ArquivoCnab::ArquivoCnab() = default;
ArquivoCnab::~ArquivoCnab() { descarta(); }

bool ArquivoCnab::abre(const QString& caminho)
{
    descarta();
    conteudo_.clear();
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
    const QByteArray comFim = linha + "\r\n";
    if (arquivo_->write(comFim) != comFim.size()) {
        erro_ = arquivo_->errorString();
        return false;
    }
    conteudo_ += comFim;
    return true;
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
