#include "cnab/Linhas.h"

#include <QHashFunctions>
#include <QRandomGenerator>

namespace cnab {

ResumoDasLinhas::ResumoDasLinhas(bool comIdentidade, size_t semente)
    : identidade_(comIdentidade ? std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256) : nullptr), soma_(semente)
{
}

void ResumoDasLinhas::acrescenta(QByteArrayView bytes)
{
    if (identidade_)
        identidade_->addData(bytes);
    // Each piece's sum seeded with the sum so far: a byte changed, added or
    // taken out anywhere changes what follows.
    soma_ = qHashBits(bytes.data(), size_t(bytes.size()), soma_);
    bytes_ += bytes.size();
}

QByteArray ResumoDasLinhas::identidade() const { return identidade_ ? identidade_->result() : QByteArray(); }

DuasLeituras::DuasLeituras() : DuasLeituras(size_t(QRandomGenerator::system()->generate64())) {}

DuasLeituras::DuasLeituras(size_t semente) : conferencia_(true, semente), aplicacao_(false, semente) {}

namespace {
// The piece of an over-long line read at a time while passing it.
constexpr qint64 kPedaco = 64 * 1024;
}

LeitorDeLinhas::LeitorDeLinhas(QIODevice& dispositivo, ResumoDasLinhas* resumo, qint64 maiorLinha)
    : dispositivo_(dispositivo), resumo_(resumo), maiorLinha_(qMax<qint64>(1, maiorLinha))
{
}

QByteArray LeitorDeLinhas::leLinhaBruta(qint64 limite)
{
    QByteArray linha;
    while (linha.size() < limite - 1) {
        if (pos_ >= pedaco_.size()) {
            pedaco_ = dispositivo_.read(kPedaco);
            pos_ = 0;
            if (pedaco_.isEmpty())
                break;  // the end, or a read error the caller tells
        }
        const qsizetype cabe = qMin<qint64>(pedaco_.size() - pos_, limite - 1 - linha.size());
        const qsizetype fim = pedaco_.indexOf('\n', pos_);
        const qsizetype ate = fim >= 0 && fim < pos_ + cabe ? fim + 1 : pos_ + cabe;
        linha.append(pedaco_.constData() + pos_, ate - pos_);
        pos_ = ate;
        if (linha.endsWith('\n'))
            break;
    }
    return linha;
}

bool LeitorDeLinhas::falhou()
{
    erro_ = dispositivo_.errorString();
    fim_ = true;
    return false;
}

// A line longer than any record: the rest is read a piece at a time and
// counted, never held. Each piece goes into the hash once the next one is
// read, so that a CR LF split across two pieces goes in as the LF it is.
bool LeitorDeLinhas::passaLinhaLonga(const QByteArray& inicio, QString& linha)
{
    linha = QString::fromLatin1(inicio.left(maiorLinha_));
    QByteArray anterior = inicio;
    QByteArray cauda = inicio.right(2);
    qint64 total = inicio.size();
    bool terminou = false;
    while (!terminou && !acabou()) {
        const QByteArray pedaco = leLinhaBruta(kPedaco);
        if (pedaco.isEmpty())
            return falhou();
        total += pedaco.size();
        terminou = pedaco.endsWith('\n');
        cauda = (cauda + pedaco).right(2);
        if (pedaco == "\n" && anterior.endsWith('\r'))
            anterior.chop(1);
        if (resumo_)
            resumo_->acrescenta(anterior);
        anterior = pedaco;
    }
    if (anterior.endsWith("\r\n")) {
        anterior.chop(2);
        anterior.append('\n');
    }
    if (resumo_)
        resumo_->acrescenta(anterior);
    // Its end (LF, CR LF, or a CR the file ends on) is no character of it.
    if (cauda.endsWith('\n')) {
        --total;
        cauda.chop(1);
    }
    if (cauda.endsWith('\r'))
        --total;
    tamanho_ = total;
    return true;
}

bool LeitorDeLinhas::proxima(QString& linha)
{
    if (fim_ || acabou()) {
        fim_ = true;
        return false;
    }
    // At most the longest line held and its end.
    QByteArray bruta = leLinhaBruta(maiorLinha_ + 3);
    if (bruta.isEmpty() && !acabou())
        return falhou();
    ++numero_;
    if (!bruta.endsWith('\n') && !acabou())
        return passaLinhaLonga(bruta, linha);
    if (bruta.endsWith("\r\n")) {
        bruta.chop(2);
        bruta.append('\n');
    }
    if (resumo_)
        resumo_->acrescenta(bruta);
    if (bruta.endsWith('\n'))
        bruta.chop(1);
    if (bruta.endsWith('\r'))
        bruta.chop(1);
    tamanho_ = bruta.size();
    linha = QString::fromLatin1(bruta.left(maiorLinha_));
    return true;
}

QString DuasLeituras::mudou(const QString& nome)
{
    return QStringLiteral("O arquivo %1 mudou enquanto era lido (depois de conferido e antes de gravado): ele não é mais o "
                          "arquivo conferido. Espere que o programa que o grava termine e leia-o de novo.")
        .arg(nome);
}

}  // namespace cnab
