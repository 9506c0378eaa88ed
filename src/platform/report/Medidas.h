#pragma once
#include "platform/report/Documento.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace relatorio {

// Counts each text shaped to know its width (read by textosMedidos()).
void contaTextoMedido();

// Text measures for wrapping, taken at a fixed resolution so that the
// layout is the same on every device. Shaping a text is what costs, and a
// report measures the same few fonts and, letter after letter, the same
// paragraphs: a font's metrics are made once, a paragraph already broken at
// a width is not broken again, and a line is measured whole only when the
// sum of its words' widths leaves the answer in doubt.
class Medidas {
public:
    Medidas() : imagem_(1, 1, QImage::Format_RGB32)
    {
        imagem_.setDotsPerMeterX(int(std::lround(600 / 0.0254)));
        imagem_.setDotsPerMeterY(int(std::lround(600 / 0.0254)));
    }
    // Kept: a long job prints the same labels, names and dates row after
    // row, and fits them to their boxes again on every page.
    double largura(const QString& texto, const Fonte& f) { return larguraDaPalavra(metricas(f), texto); }
    double alturaDaLinha(const Fonte& f) { return metricas(f).alturaDaLinha; }
    // No narrower than the text, and known without shaping it. A text of
    // printable Latin-1 letters is no wider than its letters' own widths
    // added up: the shipped faces have no pair that kerning sets wider (a
    // test checks every pair), and a ligature is narrower than its letters.
    // A text with a control (a tab) has no bound short of shaping it
    // (infinite); any other, its letters at the font's widest.
    double larguraMaxima(const QString& texto, const Fonte& f);
    // The paragraph broken into lines no wider than largura (mm) where it
    // has spaces; a word wider than the line is broken at its width. The
    // list is good until the next call.
    const QStringList& quebra(const QString& paragrafo, double largura, const Fonte& fonte);

private:
    struct Metricas {
        Fonte fonte;
        int indice;  // its place among the fonts measured
        QFontMetricsF metricas;
        double alturaDaLinha = 0;
        double espaco = 0;
        double larguraMaxima = 0;         // of its widest letter
        QHash<QString, double> palavras;  // width of each word or text measured
        // Each Latin-1 letter's own width in device points, measured when
        // first met (negative until then).
        std::array<double, 256> letras;
    };
    // A paragraph broken for one font and line width.
    struct ChaveDaQuebra {
        int fonte;
        double largura;
        QString paragrafo;
        bool operator==(const ChaveDaQuebra&) const = default;
    };
    friend size_t qHash(const ChaveDaQuebra& c, size_t semente = 0)
    {
        return qHashMulti(semente, c.fonte, c.largura, c.paragrafo);
    }
    static double emMm(double pontosDoDispositivo) { return pontosDoDispositivo / 600.0 * 25.4; }
    // Every text the layout shapes to know its width goes through here.
    static double mede(const QFontMetricsF& metricas, const QString& texto)
    {
        return emMm(medeEmPontos(metricas, texto));
    }
    static double medeEmPontos(const QFontMetricsF& metricas, const QString& texto)
    {
        contaTextoMedido();
        return metricas.horizontalAdvance(texto);
    }
    Metricas& metricas(const Fonte& f);
    double larguraDaPalavra(Metricas& m, const QString& palavra);
    double larguraDaPalavra(Metricas& m, const QChar* letras, qsizetype tamanho);
    // A word not yet kept: measured, then kept.
    double medeEGuarda(Metricas& m, const QString& palavra);

    QImage imagem_;
    // A report uses a handful of fonts: found by comparing them, no key
    // built for each text measured.
    std::vector<std::unique_ptr<Metricas>> fontes_;
    Metricas* ultima_ = nullptr;
    QHash<ChaveDaQuebra, QStringList> quebras_;
    QStringList umaLinha_;  // what quebra gives for a paragraph of one line
};

}  // namespace relatorio
