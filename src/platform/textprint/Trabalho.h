#pragma once
#include "db/Dinheiro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Text pages for dot-matrix printers: a job of pages of N lines by M columns
// where texts are placed at (line, column), both counted from 1, in the
// normal, bold or condensed (17 characters per inch) style. Closing the job
// shows the preview or sends the pages to the configured output.
namespace matricial {

struct Formato {
    int linhas = 66;
    int colunas = 80;
    int linhasPorPolegada = 6;       // 6 or 8
    int caracteresPorPolegada = 10;  // pitch of a column: 10, 12 or 17
};

inline Formato formato66x80() { return {}; }
inline Formato formato32x80() { return {32, 80, 8, 10}; }
// 132 columns fit the ordinary carriage in the condensed pitch.
inline Formato formato66x132() { return {66, 132, 6, 17}; }
// 132 columns at 10 characters per inch: wide paper, 13.2 by 11 inches
// (landscape); fields that must be narrow print condensed.
inline Formato formato66x132Paisagem() { return {66, 132, 6, 10}; }

struct Texto {
    int linha = 1;
    int coluna = 1;
    QString texto;
    bool negrito = false;
    bool condensado = false;
    bool operator==(const Texto&) const = default;
};

struct Pagina {
    QList<Texto> textos;  // in the order they were written
};

// A text written where its page cannot hold it: before line 1 or past the
// last line, before column 1 or past the last column of the format.
struct Transbordo {
    int pagina = 1;  // from 1
    Texto texto;
    bool operator==(const Transbordo&) const = default;
};

class Trabalho {
public:
    explicit Trabalho(const Formato& formato = {});

    // Settings of the job, before or after abre().
    void setTitulo(const QString& titulo) { titulo_ = titulo; }
    // The printer port of the layout ("LPT1"); each port is a setting that
    // names a queue, a device or a file (see Saida.h).
    void setPorta(const QString& porta) { porta_ = porta; }
    void setTiraAcentos(bool sim) { tiraAcentos_ = sim; }
    void setVisualizar(bool sim) { visualizar_ = sim; }
    // The default style: texts written without a style of their own print
    // bold while it is on.
    void setNegritoPadrao(bool sim) { negritoPadrao_ = sim; }

    // Starts an empty job on page 1 (a job already holding pages is emptied).
    void abre();
    void imp(int linha, int coluna, const QString& texto);
    void impNegrito(int linha, int coluna, const QString& texto);
    void impCondensado(int linha, int coluna, const QString& texto, bool negrito = false);
    // A field whose length varies (a phone at the right edge, a school name
    // before the page number): the normal style when it fits from its column
    // to colunaFinal (0: the page's last column), else condensed, so that it
    // prints whole; moved left to end at colunaFinal when even condensed it
    // would pass it. colunaFinal is the last column before the next field:
    // the text ends a blank before it, so that two fields never touch.
    void impNaLargura(int linha, int coluna, const QString& texto, int colunaFinal = 0, bool negrito = false);
    // A text that may run longer than its line (a name inside a sentence, a
    // file path): as it stands when it fits the page from its column, else
    // over that line and the next ones (linhasDoTexto at the page width from
    // the column). Returns the lines it took.
    int impEmLinhas(int linha, int coluna, const QString& texto, bool negrito = false);
    // The pieces of one sentence at their columns ("menor", the name,
    // ", regularmente matriculado"): at those columns when each ends before
    // the next one starts and the last within the page, else the sentence
    // they make flowed from the first one's column (impEmLinhas). Returns the
    // lines taken.
    int impPartes(int linha, const QList<std::pair<int, QString>>& partes);
    void imprime(const Texto& texto);
    // An amount written through a mask, right-aligned within the mask's width
    // from the column ("#,##0.00" of 5 at column 10 fills columns 10 to 17).
    void impValor(int linha, int coluna, double valor, const QString& mascara, bool negrito = false);
    void impValor(int linha, int coluna, db::Dinheiro valor, const QString& mascara, bool negrito = false);
    // An amount as impValor, condensed when it would pass colunaFinal (0: the
    // page's last column), as a total in the millions through a mask of
    // thousands does (impNaLargura).
    void impValorNaLargura(int linha, int coluna, double valor, const QString& mascara, int colunaFinal = 0,
                           bool negrito = false);
    void impValorNaLargura(int linha, int coluna, db::Dinheiro valor, const QString& mascara, int colunaFinal = 0,
                           bool negrito = false);
    // A text that ends at a column (starts at colunaFinal + 1 - its length).
    void impDireita(int linha, int colunaFinal, const QString& texto, bool negrito = false);
    // A double rule ("=") from one column to another, both included.
    void linhaDupla(int linha, int colunaInicial, int colunaFinal);
    void novaPagina();
    // Ends the job: the preview when it is on, else straight to the output.
    // False when the output failed (the user was told why).
    bool fecha();

    const Formato& formato() const { return formato_; }
    const QString& titulo() const { return titulo_; }
    const QString& porta() const { return porta_; }
    bool tiraAcentos() const { return tiraAcentos_; }
    bool visualizar() const { return visualizar_; }
    int paginas() const { return int(paginas_.size()); }
    const Pagina& pagina(int indice) const { return paginas_.at(indice); }
    const QList<Pagina>& todasAsPaginas() const { return paginas_; }

    // The texts that did not fit their page, in the order they were written.
    // They are an error of the job: they are not printed, and closing the job
    // reports them (the preview shows them; the printer gets nothing).
    const QList<Transbordo>& transbordos() const { return transbordos_; }
    // One line per overflow: page, line, column and the text.
    QStringList descricaoDosTransbordos() const;
    // True when the text fits the format: its line within 1 to the number of
    // lines, its first column at least 1 and its last printed character
    // (trailing blanks lose nothing) within the page width, a condensed text
    // taking 10/17 of a column per character on a 10 cpi page.
    bool cabe(const Texto& texto) const;

    // The text of a line of a page (pages and lines from 1) as a plain
    // character grid at one character per column (a condensed text takes one
    // column per character here), trailing blanks removed; accents as the
    // job prints them.
    QString linha(int pagina, int linha) const;
    // Every line of a page, 1 to the number of lines of the format.
    QStringList linhasDaPagina(int pagina) const;

private:
    Formato formato_;
    QString titulo_;
    QString porta_ = QStringLiteral("LPT1");
    bool tiraAcentos_ = true;
    bool visualizar_ = true;
    bool negritoPadrao_ = false;
    QList<Pagina> paginas_;
    QList<Transbordo> transbordos_;
};

// Words in lines of at most that many characters, one blank between them
// (a word longer than a line gets a line of its own). A word may hold
// blanks of its own (a phone) and is never broken.
QStringList emLinhas(const QStringList& palavras, int largura);
// The words of a text, split at its blanks.
QStringList palavras(const QString& texto);
// A text in lines of at most that many characters: the text itself when it
// fits (trailing blanks lose nothing), else its words flowed as emLinhas
// does, its leading blanks kept on the first line and a word longer than a
// line cut at the width (a path has no blanks to break at).
QStringList linhasDoTexto(const QString& texto, int largura);

// The letters of a text up to its last one that prints: trailing blanks
// take no room.
qsizetype letrasImpressas(const QString& texto);

// Accented letters and the ordinal signs as plain ASCII ("Ação" -> "Acao",
// "1º" -> "1o"), the way the printer gets them.
QString transliteraParaImpressora(const QString& texto);

}  // namespace matricial
