#pragma once
#include <QString>
#include <QVariantHash>
#include <QList>

// Fixed-width bank records described by field tables. A layout lists its
// fields in column order (1-based, inclusive, as the banks' manuals count
// them); one builder composes a record from named values, one reader takes
// the named fields back out of a line.
namespace cnab {

enum class Forma {
    Literal,        // `valor` is the text itself, blank-padded on the right to the width
    Brancos,        // the field filled with blanks
    Zeros,          // the field filled with zeros
    Copia,          // the value as stored, neither cut nor padded
    Texto,          // cut to the width, blank-padded on the right
    TextoSemCorte,  // blank-padded on the right to `ate` (or the width), never cut
    ZerosADireita,  // "0"-padded on the right to the width, never cut
    ZerosADireitaCorta,  // "0"-padded on the right and cut to the width
    Numero,         // the value's digits right-aligned, zero-filled on the left, never cut
    Valor13,        // amount in cents: 11 integer digits and 2 implied decimals
    Data,           // date as ddmmyy
    Inteiro,        // an integer zero-filled on the left to the width, never cut
    Sequencia,      // the record's sequence number, zero-filled
};

// Obrigatorio: a blank value is refused (a title line without its payer's
// name is no title the bank can register).
enum Opcao { Nenhuma = 0, SemAcento = 1, Obrigatorio = 2 };

struct Campo {
    int de;
    int ate;
    Forma forma;
    const char* valor = "";  // name of the value, or the literal for Forma::Literal
    int opcoes = Nenhuma;
    int preencheAte = 0;     // TextoSemCorte: pad to this length instead of the width

    int largura() const { return ate - de + 1; }
};

struct Layout {
    const char* nome;       // e.g. "detalhe 341172"
    int tamanho;            // record length, 400 for CNAB 400
    QList<Campo> campos;
};

// The values of one record by name: QString for texts, QDate for dates,
// qint64 for amounts in cents and for integers.
using Valores = QVariantHash;

// Composes the record. Every field must come out exactly as wide as its
// columns and the record exactly `layout.tamanho` long; otherwise the result
// is empty and erro names the field ("campo nome (colunas 87-116) ...").
QString monta(const Layout& layout, const Valores& valores, QString* erro);

// Checks that the fields of a layout run on from column 1 to its length
// without gap or overlap (empty when sound, else the first fault).
QString verificaLayout(const Layout& layout);

// A field of a line being read.
struct CampoLido {
    int de;
    int ate;
    const char* nome;
};

// The raw text of each field of a line; a short line gives short or empty fields.
QHash<QString, QString> le(const QList<CampoLido>& campos, const QString& linha);

// Reading helpers for the values of a return file.
bool soAlgarismos(const QString& texto);         // not empty, and every character "0" to "9"
QDate dataDdmmaa(const QString& texto);          // "ddmmyy", years 20yy; invalid when not a date
qint64 centavos(const QString& texto, bool* ok); // 13 digits with two implied decimals

}  // namespace cnab
