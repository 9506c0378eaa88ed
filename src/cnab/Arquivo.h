#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QFile;
class QTemporaryFile;

namespace cnab {

// A bank file being written: each record one line in the bank's characters
// (paraCaracteresDoBanco) ending in CR LF. The lines go to a temporary file
// beside the target, which takes the target's name only when conclui() succeeds; until then an older file of
// that name stays as it was, and a writer dropped before conclui() leaves
// nothing behind. A writer whose file records a unit of work calls
// descarrega() before the commit and conclui() after it.
// The name is taken only as it stood at abre(): a file found there then
// (one the clerk agreed to replace, or the caller refused before) is
// replaced only while it is that same file; a file another workstation
// wrote under the name meanwhile is never written over, and conclui()
// fails saying so.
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
    // Why conclui() could not take the name now (empty when it can): a
    // file that was not there at abre(), or another one in its place.
    QString nomeOcupado() const;
    QString erro() const { return erro_; }
    // Every byte written since abre(), compressed as qCompress lays it out
    // (the length, then a zlib stream): what a receipt keeps of the file,
    // compressed line by line as the file is written instead of held whole.
    // Empty when nothing was written; nothing with erro() when zlib failed.
    // No record is written after it.
    std::optional<QByteArray> conteudoCompactado();

private:
    struct Compressao;
    struct Identidade;
    std::unique_ptr<QTemporaryFile> arquivo_;
    std::unique_ptr<Compressao> compressao_;
    std::unique_ptr<Identidade> anterior_;  // the file under the name at abre(); none when there was none
    QString caminho_;
    QString erro_;
};

// Gives the written file `temporario` (in the target's folder) the name
// `caminho` only when nothing is there under that name: a link, which never
// replaces (in a folder whose file system makes no links, a file created
// only if none has the name, the bytes copied into it). The permissions are
// the program's own files' (its umask), the bytes on disk before the name.
// false with erro ("já existe um arquivo com esse nome", or the system's
// reason); the temporary keeps its own name either way.
bool daONomeSemSobrescrever(QFile& temporario, const QString& caminho, QString* erro);

// The lines of a bank file read in Latin-1, with CR LF or LF line ends;
// a last empty line (after the final line end) is not a line.
QList<QString> linhasDoArquivo(const QByteArray& conteudo);

}  // namespace cnab
