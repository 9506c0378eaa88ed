#include "platform/report/Relatorio.h"
#include "platform/ui/FontesDosImpressos.h"
#include "support/PastaTemporaria.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <gtest/gtest.h>

// The tests of this program run under tests/support/fontes-trocadas.conf,
// a fontconfig that sends Arial, Courier New and the shipped faces' own
// names to another face (CMakeLists.txt names it in FONTCONFIG_FILE).
namespace {

bool soFontesTrocadas() { return qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QLatin1String("fontes-trocadas.conf")); }

double larguraNoArquivo(const QRawFont& fonte, const QString& texto)
{
    double soma = 0;
    const QList<quint32> glifos = fonte.glyphIndexesForString(texto);
    for (const QPointF& avanco : fonte.advancesForGlyphIndexes(glifos))
        soma += avanco.x();
    return soma;
}

}  // namespace

// Each face a printout asks for is the shipped file, with its widths and its
// line height, whatever the machine's fontconfig puts in the place of a name.
TEST(FontesDosImpressos, SaoAsQueOProgramaLevaQualquerQueSejaAArialDaMaquina)
{
    if (soFontesTrocadas()) {
        // The configuration bites: the names the reports used to ask for are another face here.
        EXPECT_NE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), fontes::nome(fontes::Familia::Proporcional));
        EXPECT_NE(QFontInfo(QFont(QStringLiteral("Courier New"))).family(), fontes::nome(fontes::Familia::Fixa));
    }
    const QString amostra = QStringLiteral("CAROLINA DE ASSUNÇÃO Wijk, 1.234.567,89 - ÁÉÍÓÚ çãõ ª º");
    constexpr int kPixels = 100;
    ASSERT_EQ(fontes::arquivos().size(), 8);
    for (const QString& arquivo : fontes::arquivos()) {
        SCOPED_TRACE(arquivo.toStdString());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QRawFont doArquivo(f.readAll(), kPixels, QFont::PreferNoHinting);
        ASSERT_TRUE(doArquivo.isValid());
        const fontes::Familia familia = doArquivo.familyName() == fontes::nome(fontes::Familia::Fixa)
                                            ? fontes::Familia::Fixa
                                            : fontes::Familia::Proporcional;
        ASSERT_EQ(doArquivo.familyName(), fontes::nome(familia));
        QFont pedida = fontes::fonte(familia, 10, doArquivo.weight() >= QFont::Bold,
                                     doArquivo.style() != QFont::StyleNormal);
        pedida.setPixelSize(kPixels);
        EXPECT_EQ(QFontInfo(pedida).family(), doArquivo.familyName());
        EXPECT_EQ(QFontInfo(pedida).styleName(), doArquivo.styleName());
        // The file's advances, letter by letter: measured without the pairs' kerning.
        pedida.setKerning(false);
        const QFontMetricsF medida(pedida);
        EXPECT_NEAR(medida.horizontalAdvance(amostra), larguraNoArquivo(doArquivo, amostra), 0.01);
        EXPECT_NEAR(medida.ascent(), doArquivo.ascent(), 0.01);
        EXPECT_NEAR(medida.descent(), doArquivo.descent(), 0.01);
    }
}

// The PDF carries the shipped faces: a reader draws the text with the
// letters the layout measured.
TEST(FontesDosImpressos, OPdfLevaAsFontesDoPrograma)
{
    relatorio::Relatorio r;
    relatorio::Banda& b = r.banda(relatorio::TipoBanda::Detalhe, 10);
    b.texto(QStringLiteral("proporcional"), {0, 0, 80, 5}, QStringLiteral("CAROLINA DE ASSUNÇÃO"));
    b.texto(QStringLiteral("fixa"), {0, 5, 80, 5}, QStringLiteral("1.234,56"), relatorio::Fonte{relatorio::Familia::Fixa, 9});
    r.setLinhas({{}});
    PastaTemporaria pasta;
    QString erro;
    ASSERT_TRUE(r.gravaPdf(pasta.arquivo(QStringLiteral("r.pdf")), &erro)) << erro.toStdString();
    const QByteArray pdf = pasta.le(QStringLiteral("r.pdf"));
    EXPECT_TRUE(pdf.contains("LiberationSans")) << "no Liberation Sans in the PDF";
    EXPECT_TRUE(pdf.contains("LiberationMono")) << "no Liberation Mono in the PDF";
    EXPECT_FALSE(pdf.contains("DejaVu"));
}
