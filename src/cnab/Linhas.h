#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>

#include <memory>

// Reads a bank file a line at a time from an open device, so a file of any
// size takes a fixed amount of memory: each line in turn (Latin-1, CR LF or
// LF, without its end), numbered from 1. Any text file from outside is read
// through it (bank files, the settings file, caminho.txt), with the longest
// line its kind may have. With `resumo`, every line read (CR LF as LF)
// goes into it (ResumoDasLinhas).
namespace cnab {

// What a reading takes of the lines it reads (CR LF as LF): a 64-bit sum of
// their bytes, seeded, cheap to take, and, when asked for, the identity of
// the content, the SHA-256 identidadeDoArquivo names a file by. Two readings
// of one file whose sums (taken with the same seed) and byte counts agree
// read the same lines.
class ResumoDasLinhas {
public:
    explicit ResumoDasLinhas(bool comIdentidade, size_t semente = 0);
    void acrescenta(QByteArrayView bytes);
    // The SHA-256 of the bytes taken; empty when not asked for.
    QByteArray identidade() const;
    bool mesmasLinhas(const ResumoDasLinhas& outro) const { return bytes_ == outro.bytes_ && soma_ == outro.soma_; }

private:
    std::unique_ptr<QCryptographicHash> identidade_;
    size_t soma_;
    qint64 bytes_ = 0;
};

// No record of a bank file is this long (the longest are 400 columns): a
// longer line is read past, not held, and given cut to this many characters.
constexpr qint64 kMaiorLinha = 1024;

class LeitorDeLinhas {
public:
    explicit LeitorDeLinhas(QIODevice& dispositivo, ResumoDasLinhas* resumo = nullptr, qint64 maiorLinha = kMaiorLinha);
    // The next line; false at the end of the file or on a read error. A line
    // longer than maiorLinha comes cut to its first maiorLinha characters.
    bool proxima(QString& linha);
    // The number of the last line given.
    int numero() const { return numero_; }
    // How many characters the last line given has in the file (more than
    // the text given when it was cut).
    qint64 tamanho() const { return tamanho_; }
    // A read error of the device (empty when none).
    QString erro() const { return erro_; }

private:
    bool falhou();
    // The device read a piece at a time: the next line's bytes (its end
    // included) up to limite - 1 of them, as QIODevice::readLine gives it
    // (a buffer opens unbuffered, and its readLine takes a byte per call).
    QByteArray leLinhaBruta(qint64 limite);
    // No byte is left, in the piece held nor in the device.
    bool acabou() const { return pos_ >= pedaco_.size() && dispositivo_.atEnd(); }
    bool passaLinhaLonga(const QByteArray& inicio, QString& linha);
    QIODevice& dispositivo_;
    ResumoDasLinhas* resumo_;
    qint64 maiorLinha_;
    int numero_ = 0;
    qint64 tamanho_ = 0;
    bool fim_ = false;
    QString erro_;
    QByteArray pedaco_;
    qsizetype pos_ = 0;
};

// A file from outside read twice - checked whole, then applied - is applied
// only as it was checked. Each reading gives its LeitorDeLinhas (or
// LeitorDeRetorno) its own summary: the check conferencia(), the applying
// reading aplicacao(). Once the applying reading has read to the end, and
// before anything it wrote is committed, mesmoConteudo() says whether both
// read the same lines; when not, the file changed between the two (another
// program still writing it, a copy over it) and nothing of it is kept:
// mudou() says so. The check names the file by its content (the SHA-256);
// the two readings are compared by their sums, seeded afresh for each
// file, so the applying reading takes no SHA-256 of its own. Only the two
// summaries are held, so a file of any size still takes a fixed amount of
// memory.
class DuasLeituras {
public:
    DuasLeituras();
    ResumoDasLinhas* conferencia() { return &conferencia_; }
    ResumoDasLinhas* aplicacao() { return &aplicacao_; }
    // The identity of the content checked (identidadeDoArquivo's: SHA-256 in hex).
    QString identidade() const { return QString::fromLatin1(conferencia_.identidade().toHex()); }
    bool mesmoConteudo() const { return conferencia_.mesmasLinhas(aplicacao_); }
    // The user's text: the file `nome` changed while it was read.
    static QString mudou(const QString& nome);

private:
    explicit DuasLeituras(size_t semente);
    ResumoDasLinhas conferencia_, aplicacao_;
};

}  // namespace cnab
