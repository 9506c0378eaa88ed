#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QSaveFile;

namespace cnab {

// A bank file being written: each record one line in the bank's characters
// (paraCaracteresDoBanco) ending in CR LF. The lines go to a temporary file
// beside the target, which takes the target's name only when conclui() succeeds; until then an older file of
// that name stays as it was, and a writer dropped before conclui() leaves
// nothing behind. A writer whose file records a unit of work calls
// descarrega() before the commit and conclui() after it.
class ArquivoCnab {
public:
    ArquivoCnab();
    ~ArquivoCnab();

    // false with erro() when the file cannot be created.
    bool abre(const QString& caminho);
    bool aberto() const;
    // false with erro() when the record is not `tamanho` columns or the write fails.
    bool grava(const QString& registro, int tamanho);
    // Writes out what is buffered: the whole file then sits under its
    // temporary name. false with erro() when the disk refuses it.
    bool descarrega();
    bool conclui();
    void descarta();
    QString erro() const { return erro_; }
    // Every byte written since abre(), compressed as qCompress lays it out
    // (the length, then a zlib stream): what a receipt keeps of the file,
    // compressed line by line as the file is written instead of held whole.
    // Empty when nothing was written; nothing with erro() when zlib failed.
    // No record is written after it.
    std::optional<QByteArray> conteudoCompactado();

private:
    struct Compressao;
    std::unique_ptr<QSaveFile> arquivo_;
    std::unique_ptr<Compressao> compressao_;
    QString erro_;
};

// The lines of a bank file read in Latin-1, with CR LF or LF line ends;
// a last empty line (after the final line end) is not a line.
QList<QString> linhasDoArquivo(const QByteArray& conteudo);

}  // namespace cnab
