#pragma once
#include "platform/report/Documento.h"
#include "platform/report/Linha.h"

#include <QPageSize>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Banded graphic reports over rows: title, page header, column header,
// group headers and footers, detail, summary and page footer bands, each
// holding texts, fields, memos, pictures, lines, frames, shapes, system
// fields, totals and bar charts at millimetre positions. monta() lays the
// report out into a Documento; visualiza(), imprime() and gravaPdf() lay it
// out and draw it.
namespace relatorio {

using Linhas = QList<Linha>;

// The value of a column of a row; the name is matched ignoring case.
QVariant valorDoCampo(const Linha& linha, const QString& campo);
// The same for a name's text that rows read over and over (its column kept
// per thread for the next row over the same names, as valorDaColuna does).
const QVariant& valorDoCampo(const Linha& linha, const char* campo);

enum class TipoElemento { Texto, Campo, Memo, Figura, Linha, Moldura, Elipse, Sistema, Total, Grafico };
enum class Sistema { Data, Hora, DataHora, NumeroDaPagina };
enum class Agregado { Soma, Contagem };

// A bar chart drawn inside a band: one bar per value, in order.
struct GraficoDeBarras {
    QStringList rotulos;
    QList<double> valores;
    QString tituloX, tituloY;
    double minimoY = 0;
    double maximoY = 0;      // 0: the largest value
    int posicoesX = 0;       // slots on the bottom axis (0: one per bar)
    QString mascaraValor = QStringLiteral("0.00");
    bool hachura = true;     // white bars with a diagonal hatch; else black
    bool legenda = true;     // a legend with each bar's label and value
};

struct Elemento {
    TipoElemento tipo = TipoElemento::Texto;
    QString nome;
    QRectF area;             // mm from the band's top-left corner
    QLineF reta;             // Linha
    QString texto;           // Texto: the caption; Sistema: text before the value
    QStringList linhas;      // Memo: its lines (paragraphs when quebraLinhas)
    QString campo;           // Campo, Total, a Memo of campoEmLinhas: the column
    QString mascara;         // Campo, Total, Sistema
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebraLinhas = false;  // Memo: wrap lines at the area's width
    bool estica = false;        // Memo: the band grows to show every line
    // Texto, Campo, each line of a Memo: a text wider than its box is drawn
    // smaller, down to 6 points, and past that cut at the box's edge (and
    // noted as cut). A wrapped Memo that does not grow takes the largest of
    // those sizes at which its lines fit the box's height. Without it a text
    // keeps its size, and one wider than its box is cut at the box's edge
    // (noted as cut): it never runs over the next column.
    bool ajusta = false;
    // A heading over the memos that grow (estica): when they make the band go
    // on over the next pages, each of those pages starts with it again.
    bool repeteNaContinuacao = false;
    bool visivel = true;
    double espessura = 0.3;     // mm
    bool preenchido = false;
    QImage figura;
    bool proporcional = true;
    Sistema sistema = Sistema::Data;
    Agregado agregado = Agregado::Soma;
    GraficoDeBarras grafico;
};

class Banda {
public:
    Banda(TipoBanda tipo, double altura) : tipo(tipo), altura(altura) {}

    TipoBanda tipo;
    double altura;  // mm
    QList<Elemento> elementos;
    // Called before the band prints with the current row (an empty row
    // where there is none); may change the band's elements; false
    // suppresses the band this time (it takes no room).
    std::function<bool(Banda& banda, const Linha& linha)> antesDeImprimir;

    Elemento& texto(const QString& nome, const QRectF& area, const QString& texto, const Fonte& fonte = {},
                    Alinhamento alinhamento = Alinhamento::Esquerda);
    Elemento& campo(const QString& nome, const QRectF& area, const QString& campo, const QString& mascara = {},
                    const Fonte& fonte = {}, Alinhamento alinhamento = Alinhamento::Esquerda);
    Elemento& memo(const QString& nome, const QRectF& area, const QStringList& linhas = {}, const Fonte& fonte = {});
    // A column of the row that flows over as many lines as it needs within
    // its width, the band growing with it (a wrapped memo of the value).
    Elemento& campoEmLinhas(const QString& nome, const QRectF& area, const QString& campo, const Fonte& fonte = {});
    Elemento& figura(const QString& nome, const QRectF& area, const QImage& figura = {});
    Elemento& linha(const QPointF& de, const QPointF& ate, double espessura = 0.3);
    Elemento& moldura(const QRectF& area, double espessura = 0.3);
    Elemento& elipse(const QRectF& area, double espessura = 0.3);
    Elemento& sistema(const QString& nome, const QRectF& area, Sistema qual, const QString& prefixo = {},
                      const Fonte& fonte = {}, Alinhamento alinhamento = Alinhamento::Esquerda);
    // A sum or count of a column over the rows printed since the last time
    // this band printed (a group footer: the group; the summary: the report;
    // the page footer: the page). A sum adds each row's amount at the cent
    // it prints (db::TotalImpresso).
    Elemento& total(const QString& nome, const QRectF& area, const QString& campo, Agregado agregado,
                    const QString& mascara = {}, const Fonte& fonte = {},
                    Alinhamento alinhamento = Alinhamento::Direita);
    Elemento& grafico(const QString& nome, const QRectF& area, const GraficoDeBarras& grafico = {});

    Elemento* elemento(const QString& nome);
    void setTexto(const QString& nome, const QString& texto);
    void setLinhas(const QString& nome, const QStringList& linhas);
    void setFigura(const QString& nome, const QImage& figura);
    void setGrafico(const QString& nome, const GraficoDeBarras& grafico);
    void setVisivel(const QString& nome, bool visivel);
};

// A group: its header prints before the first row of each run of rows with
// the same key, its footer after the last.
struct Grupo {
    std::function<QString(const Linha&)> chave;
    Banda* cabecalho = nullptr;
    Banda* rodape = nullptr;
    bool novaPagina = false;  // each group starts on a page of its own
};

struct Margens {
    double topo = 10, base = 10, esquerda = 10, direita = 10;
};

class Relatorio {
public:
    Relatorio();
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    void setTitulo(const QString& titulo) { titulo_ = titulo; }
    void setPapel(QPageSize::PageSizeId papel, bool paisagem = false);
    void setPapel(const QSizeF& milimetros) { papel_ = milimetros; }
    void setMargens(const Margens& margens) { margens_ = margens; }
    // Detail bands in one to three columns, filled top to bottom, with a
    // gap in mm between columns.
    void setColunas(int colunas, double espaco = 0);
    // The whole report printed this many times.
    void setCopias(int copias) { copias_ = std::max(1, copias); }
    void setLinhas(const Linhas& linhas) { linhas_ = linhas; }

    // The band of a kind (created on first use; the height is set each call).
    Banda& banda(TipoBanda tipo, double altura);
    Banda* bandaExistente(TipoBanda tipo) const;
    // Groups nest in the order they are added (the first is the outermost).
    Grupo& grupo(const QString& campo, double alturaCabecalho, double alturaRodape);
    Grupo& grupo(std::function<QString(const Linha&)> chave, double alturaCabecalho, double alturaRodape);

    const Linhas& linhas() const { return linhas_; }
    const QString& titulo() const { return titulo_; }
    int copias() const { return copias_; }
    QSizeF papel() const { return papel_; }
    const Margens& margens() const { return margens_; }
    int colunas() const { return colunas_; }
    double espacoEntreColunas() const { return espaco_; }
    const QList<Grupo>& grupos() const { return grupos_; }
    // Width of a detail band: the printable width shared among the columns.
    double larguraDaColuna() const;

    // Runs the hooks and lays the report out.
    Documento monta();
    // Lays out and shows the preview (zoom, pages, "Imprimir").
    void visualiza(QWidget* pai = nullptr);
    // Lays out and prints on the default printer, without a dialog; false
    // (and a message) when it could not.
    bool imprime();
    bool gravaPdf(const QString& arquivo, QString* erro = nullptr);

private:
    QString titulo_;
    QSizeF papel_;
    Margens margens_;
    int colunas_ = 1;
    double espaco_ = 0;
    int copias_ = 1;
    Linhas linhas_;
    std::vector<std::unique_ptr<Banda>> bandas_;
    QList<Grupo> grupos_;
};

}  // namespace relatorio
