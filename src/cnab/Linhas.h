#pragma once
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>

// Reads a bank file a line at a time from an open device, so a file of any
// size takes a fixed amount of memory: each line in turn (Latin-1, CR LF or
// LF, without its end), numbered from 1. With `identidade`, every line read
// (CR LF as LF) goes into that hash, the hash identidadeDoArquivo takes of
// the whole content.
namespace cnab {

class LeitorDeLinhas {
public:
    explicit LeitorDeLinhas(QIODevice& dispositivo, QCryptographicHash* identidade = nullptr);
    // The next line; false at the end of the file or on a read error.
    bool proxima(QString& linha);
    // The number of the last line given.
    int numero() const { return numero_; }
    // A read error of the device (empty when none).
    QString erro() const { return erro_; }

private:
    QIODevice& dispositivo_;
    QCryptographicHash* identidade_;
    int numero_ = 0;
    bool fim_ = false;
    QString erro_;
};

}  // namespace cnab
