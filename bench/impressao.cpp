// Printing times: a 2,000-row grouped report laid out and written to PDF,
// and 500 full text pages turned into printer data and plain text.
#include "platform/report/Pintor.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/FontesDosImpressos.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace relatorio;

namespace {

// Fills the report in two stages: first the bands and their items, then the rows. The column names
// given to the group, the fields and the totals (TURMA, RGM, NOME, VENCE, VALOR) are the same keys
// each row carries, so a renamed key has to change in both places. Nothing is laid out here; the
// caller does that afterwards with monta().
void montaRelatorio(Relatorio& r)
{
    r.setTitulo(QStringLiteral("Relação de pagamentos"));
    r.setMargens({10, 10, 10, 10});
    const Fonte f8{Familia::Proporcional, 8};
    Banda& cab = r.banda(TipoBanda::CabecalhoPagina, 16);
    cab.texto(QStringLiteral("t"), {0, 0, 190, 6}, QStringLiteral("RELAÇÃO DE PAGAMENTOS"),
              Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro);
    cab.sistema(QStringLiteral("p"), {160, 8, 30, 5}, Sistema::NumeroDaPagina, QStringLiteral("Pág.: "));
    cab.sistema(QStringLiteral("e"), {0, 8, 60, 5}, Sistema::DataHora, QStringLiteral("Emissão: "));
    cab.linha({0, 15}, {190, 15});
    // The rows below keep equal TURMA values together in runs of 40, so 2,000 rows give 50
    // distinct classes, each one contiguous.
    Grupo& g = r.grupo(QStringLiteral("TURMA"), 7, 7);
    g.cabecalho->campo(QStringLiteral("turma"), {0, 1, 60, 5}, QStringLiteral("TURMA"));
    g.rodape->total(QStringLiteral("tot"), {140, 1, 30, 5}, QStringLiteral("VALOR"), Agregado::Soma,
                    QStringLiteral("###,##0.00"));
    Banda& d = r.banda(TipoBanda::Detalhe, 4.5);
    d.campo(QStringLiteral("rgm"), {0, 0, 15, 4}, QStringLiteral("RGM"), {}, f8);
    d.campo(QStringLiteral("nome"), {16, 0, 70, 4}, QStringLiteral("NOME"), {}, f8);
    d.campo(QStringLiteral("vence"), {90, 0, 20, 4}, QStringLiteral("VENCE"), QStringLiteral("dd/mm/yyyy"), f8);
    d.campo(QStringLiteral("valor"), {140, 0, 30, 4}, QStringLiteral("VALOR"), QStringLiteral("###,##0.00"), f8,
            Alinhamento::Direita);
    r.banda(TipoBanda::Resumo, 8).total(QStringLiteral("geral"), {140, 1, 30, 5}, QStringLiteral("VALOR"),
                                        Agregado::Soma, QStringLiteral("###,##0.00"));
    Linhas linhas;
    // For example, i = 245 gives "2S - TURMA B" (245 / 200 + 1 = 2; 245 / 40 % 5 = 1), RGM 10245,
    // due on 10 June 2026 (1 + 245 % 12 = 6) and 450.0 (245 % 7 = 0). The month stays within 1 to
    // 12, so every date is valid.
    for (int i = 0; i < 2000; ++i)
        linhas.append({{QStringLiteral("TURMA"), QStringLiteral("%1S - TURMA %2").arg(i / 200 + 1).arg(QChar('A' + i / 40 % 5))},
                       {QStringLiteral("RGM"), QStringLiteral("%1").arg(10000 + i)},
                       {QStringLiteral("NOME"), QStringLiteral("ALUNO DE NOME BEM COMPRIDO NÚMERO %1").arg(i)},
                       {QStringLiteral("VENCE"), QDate(2026, 1 + i % 12, 10)},
                       {QStringLiteral("VALOR"), 450.0 + i % 7}});
    r.setLinhas(linhas);
}

}  // namespace

int main(int argc, char** argv)
{
    // A benchmark needs no screen: offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable has to be set
    // before this line.
    QApplication app(argc, argv);
    // The printouts' own faces, loaded at start as the program loads them.
    if (QString erroDasFontes; !fontes::carrega(&erroDasFontes)) {
        std::fprintf(stderr, "%s\n", qPrintable(erroDasFontes));
        return 1;
    }
    // The folder and the PDF in it are removed when main returns.
    QTemporaryDir pasta;

    QElapsedTimer relogio;
    // Started before the report is filled, so the layout time also includes building the bands and
    // the 2,000 rows.
    relogio.start();
    Relatorio r;
    montaRelatorio(r);
    const Documento documento = r.monta();
    const qint64 montagem = relogio.elapsed();
    const QString pdf = pasta.filePath(QStringLiteral("r.pdf"));
    QString erro;
    if (!gravaDocumentoPdf(documento, pdf, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    // The clock was not restarted after the layout, so this figure includes it; the PDF's own
    // share is total minus montagem.
    const qint64 total = relogio.elapsed();
    std::printf("report: 2000 rows, %lld pages: layout %lld ms, layout + PDF %lld ms (%lld KB)\n",
                static_cast<long long>(documento.paginas.size()), static_cast<long long>(montagem),
                static_cast<long long>(total), static_cast<long long>(QFileInfo(pdf).size() / 1024));

    // Back to zero, so the report's time stays out of the text figure.
    relogio.restart();
    matricial::Trabalho t;
    t.abre();
    for (int p = 0; p < 500; ++p) {
        if (p > 0)
            t.novaPagina();
        t.impNegrito(2, 2, QStringLiteral("RELAÇÃO DE PAGAMENTOS"));
        t.linhaDupla(4, 2, 79);
        for (int l = 6; l <= 62; ++l) {
            t.imp(l, 2, QStringLiteral("%1").arg(10000 + l));
            t.impCondensado(l, 8, QStringLiteral("RESPONSÁVEL DO ALUNO %1").arg(l));
            t.imp(l, 47, QStringLiteral("10/03/2026"));
            t.impValor(l, 66, 1234.5 + l, QStringLiteral("#,##0.00"));
        }
    }
    // Both conversions read the same finished job, and the clock is read only in the printf after
    // them, so the single time printed covers building and both outputs.
    const QByteArray escp = matricial::bytesEscP(t);
    const QByteArray texto = matricial::textoSimples(t);
    std::printf("text pages: 500 pages: built + ESC/P + plain text %lld ms (%lld KB ESC/P, %lld KB text)\n",
                static_cast<long long>(relogio.elapsed()), static_cast<long long>(escp.size() / 1024),
                static_cast<long long>(texto.size() / 1024));
    return 0;
}
