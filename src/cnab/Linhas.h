#pragma once
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>

// Reads a bank file a line at a time from an open device, so a file of any
// size takes a fixed amount of memory: each line in turn (Latin-1, CR LF or
// LF, without its end), numbered from 1. Any text file from outside is read
// through it (bank files, the settings file, caminho.txt), with the longest
// line its kind may have. With `identidade`, every line read
// (CR LF as LF) goes into that hash, the hash identidadeDoArquivo takes of
// the whole content.
namespace cnab {

// No record of a bank file is this long (the longest are 400 columns): a
// longer line is read past, not held, and given cut to this many characters.
constexpr qint64 kMaiorLinha = 1024;

class LeitorDeLinhas {
public:
    explicit LeitorDeLinhas(QIODevice& dispositivo, QCryptographicHash* identidade = nullptr, qint64 maiorLinha = kMaiorLinha);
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
    QCryptographicHash* identidade_;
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
// LeitorDeRetorno) its own hash: the check conferencia(), the applying
// reading aplicacao(). Once the applying reading has read to the end, and
// before anything it wrote is committed, mesmoConteudo() says whether both
// read the same lines; when not, the file changed between the two (another
// program still writing it, a copy over it) and nothing of it is kept:
// mudou() says so. Only the two hashes are held, so a file of any size
// still takes a fixed amount of memory.
class DuasLeituras {
public:
    QCryptographicHash* conferencia() { return &conferencia_; }
    QCryptographicHash* aplicacao() { return &aplicacao_; }
    // The identity of the content checked (identidadeDoArquivo's: SHA-256 in hex).
    QString identidade() const { return QString::fromLatin1(conferencia_.result().toHex()); }
    bool mesmoConteudo() const { return conferencia_.result() == aplicacao_.result(); }
    // The user's text: the file `nome` changed while it was read.
    static QString mudou(const QString& nome);

private:
    QCryptographicHash conferencia_{QCryptographicHash::Sha256};
    QCryptographicHash aplicacao_{QCryptographicHash::Sha256};
};

}  // namespace cnab
