/*
 * Turns rows of overdue titles into address labels, a bar chart of the ten largest debtors and a
 * list of the twenty largest. The chart and the list share one ranking, made by
 * buscaMaioresDevedores and already sorted from the largest debt down; the code here takes the
 * first ten or twenty rows as they come and doesn't sort again. The chart gets its numbers from
 * figurasDoGrafico, while the list also needs the map made by nomesDoAno, as the ranking holds no
 * names.
 */
#include "reports/delinquency/RelatoriosDeAtrasados.h"

#include "db/Banco.h"
#include "db/TotalImpresso.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>

namespace inadimplencia {

using relatorio::Alinhamento;
using relatorio::Fonte;
using relatorio::TipoBanda;

// Compares each row only with the one before it, so the rows must arrive grouped by RGM: 01234,
// 01234, 05678 gives two labels, but 01234, 05678, 01234 gives three.
std::unique_ptr<relatorio::Relatorio> etiquetasDosResponsaveis(const Linhas& linhas)
{
    Linhas uma;
    QString anterior;
    // Without this flag a first row with a blank RGM would equal the empty anterior and lose its
    // label.
    bool primeira = true;
    for (const Linha& l : linhas) {
        const QString rgm = texto(l, "CARNUMMAT");
        if (primeira || rgm != anterior)
            uma.append(l);
        primeira = false;
        anterior = rgm;
    }
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Etiquetas"));
    r->setPapel(QPageSize::Letter);
    r->setMargens({14, 10, 6, 5});
    r->setColunas(3, 3);
    r->setLinhas(uma);
    relatorio::Banda& b = r->banda(TipoBanda::Detalhe, 25.4);
    Fonte f;
    f.pontos = 8;
    const double topo[] = {2.4, 8.5, 15.3, 21.4};
    const char* nomes[] = {"QRNome", "QREndereco", "QRBairro", "QRCep"};
    for (int i = 0; i < 4; ++i) {
        // One line each, fitted to the label: a second line would have no room.
        b.memo(QString::fromLatin1(nomes[i]), QRectF(2.4, topo[i], 61.4, 4.2), {}, f).ajusta = true;
    }
    // The four memos are created empty and filled here from the row about to be printed, because
    // the payer's name and the joined third line are not plain columns of the row.
    b.antesDeImprimir = [](relatorio::Banda& banda, const Linha& l) {
        banda.setLinhas(QStringLiteral("QRNome"), {nomeDoPagador(l)});
        banda.setLinhas(QStringLiteral("QREndereco"), {texto(l, "RESDESEND")});
        banda.setLinhas(QStringLiteral("QRBairro"), {texto(l, "RESDESBAI") + QStringLiteral(" - ") + texto(l, "RESDESCID")});
        banda.setLinhas(QStringLiteral("QRCep"), {texto(l, "RESNUMCEP")});
        return true;
    };
    return r;
}

// A payment date before 1900 counts as unpaid, like a null one. The sort is by position: column 2
// is the sum, and the RGM in column 1 settles equal sums, so the same data gives the same first
// ten each time.
db::Lido<Linhas> buscaMaioresDevedores(const QString& unidade, const QString& anoLetivo, const QDate& inicio,
                                            const QDate& fim)
{
    return consulta(QStringLiteral("SELECT CARNUMMAT, SUM(CARVALCAR) AS CAR_TOT FROM XOVDCAR "
                             "WHERE CARNUMUNI = ? AND CARANOLET = ? "
                             "AND (CARDATPAG IS NULL OR CARDATPAG < ?) "
                             "AND CARDATVEN BETWEEN ? AND ? "
                             "GROUP BY CARNUMMAT ORDER BY 2 DESC, 1"), {unidade, anoLetivo, QDate(1900, 1, 1), inicio, fim});
}

// The join uses unit and RGM together. If a student has several enrolment rows in the year, each
// insert replaces the one before, leaving one entry per RGM. A failed query is handed on as a
// failure, not as an empty map.
db::Lido<QHash<QString, QString>> nomesDoAno(const QString& unidade, const QString& anoLetivo)
{
    const auto linhas = consulta(QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU FROM XOVDHIS, XOVDALU "
                             "WHERE HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT "
                             "AND HISNUMUNI = ? AND HISANOLET = ?"), {unidade, anoLetivo});
    if (!linhas)
        return linhas.falha();
    QHash<QString, QString> nomes;
    for (const Linha& l : *linhas)
        nomes.insert(texto(l, "ALUNUMMAT"), texto(l, "ALUNOMALU"));
    return nomes;
}

// Shares are taken of the whole debt, not of the ten largest. With ten debtors of 90.00 and two of
// 50.00 the total is 1000.00, the ten make 900.00, the rest is 100.00 or 10%, and each bar stands
// at 9%.
FigurasDoGrafico figurasDoGrafico(const Linhas& ranking)
{
    FigurasDoGrafico g;
    db::TotalImpresso total, dezMaiores;
    for (int i = 0; i < ranking.size(); ++i) {
        const db::Dinheiro v = dinheiro(ranking[i], "CAR_TOT");
        total += v;
        if (i < 10)
            dezMaiores += v;
    }
    g.total = total;
    g.dezMaiores = dezMaiores;
    g.restante = g.total - g.dezMaiores;
    // Covers the empty ranking too. Leaving here avoids a division by zero; labels and bars stay
    // empty and the remaining share stays 0.
    if (g.total == db::Dinheiro())
        return g;
    // Both amounts are in the same units, so the scale cancels out and only the ratio is left.
    const auto percentualDoTotal = [&](db::Dinheiro v) {
        return double(v.unidades()) * 100 / double(g.total.unidades());
    };
    g.percentualRestante = percentualDoTotal(g.restante);
    for (int i = 0; i < ranking.size() && i < 10; ++i) {
        g.rotulos << QString::number(i + 1) + QStringLiteral("º -") + texto(ranking[i], "CARNUMMAT");
        g.percentuais << percentualDoTotal(dinheiro(ranking[i], "CAR_TOT"));
    }
    return g;
}

// Only a whole number is accepted: "80" gives 80, while "80.5" and a blank give 100, the full
// percentage scale.
int limiteDoEixo(const QString& texto)
{
    bool ok = false;
    const int limite = texto.trimmed().toInt(&ok);
    return ok ? limite : 100;
}

namespace {

QString linhaDoPeriodo(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("PERIODO: ") + ui::dataBR(inicio) + QStringLiteral("  ATÉ   ") + ui::dataBR(fim);
}

Fonte arial(double pontos, bool negrito)
{
    Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

}  // namespace

// The whole page is a single title band with no data rows behind it; the chart carries its own
// values.
std::unique_ptr<relatorio::Relatorio> graficoDosMaioresDevedores(const Linhas& ranking, const QDate& inicio,
                                                                  const QDate& fim, int limite)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("OS MAIORES DEVEDORES"));
    r->setPapel(QPageSize::A4, true);
    r->setMargens({10, 10, 10, 10});
    // A4 on its side: 297 mm less two margins of 10.
    const double largura = 297 - 20;
    relatorio::Banda& b = r->banda(TipoBanda::Titulo, 179);
    b.texto(QStringLiteral("QRTitulo"), QRectF(0, 14, largura, 9), QStringLiteral("OS MAIORES DEVEDORES"),
            arial(20, true), Alinhamento::Centro);
    b.texto(QStringLiteral("QRPeriodo"), QRectF(0, 28, largura, 6), linhaDoPeriodo(inicio, fim), arial(12, true),
            Alinhamento::Centro);
    const FigurasDoGrafico g = figurasDoGrafico(ranking);
    // Stays blank when there is no debt, as the sentence would have no share to state.
    QString resto;
    if (!ranking.isEmpty() && g.total != db::Dinheiro())
        resto = QStringLiteral("Total do restante dos alunos: ")
            + ui::formataMascara(g.restante, QStringLiteral("#,###,##0.00")) + QStringLiteral(", corresponde a ")
            + ui::formataMascara(g.percentualRestante, QStringLiteral("##0.00%"));
    b.texto(QStringLiteral("QRRestante"), QRectF(0, 39, largura, 6), resto, arial(12, true), Alinhamento::Centro);
    relatorio::GraficoDeBarras grafico;
    grafico.rotulos = g.rotulos;
    grafico.valores = g.percentuais;
    grafico.tituloX = QStringLiteral("ALUNOS");
    grafico.tituloY = QStringLiteral("PERCENTUAL DEVEDOR");
    grafico.minimoY = 0;
    grafico.maximoY = limite;
    // Matches the ten bars at most that figurasDoGrafico supplies.
    grafico.posicoesX = 10;
    grafico.hachura = true;
    grafico.legenda = true;
    b.grafico(QStringLiteral("Chart1"), QRectF(16, 47, 236, 122), grafico);
    return r;
}

std::unique_ptr<relatorio::Relatorio> listaDosMaioresDevedores(const Linhas& ranking,
                                                                const QHash<QString, QString>& nomes,
                                                                const QDate& inicio, const QDate& fim)
{
    // mid copies at most twenty rows, fewer if the ranking is shorter, so the caller's ranking is
    // not changed by the columns added below.
    Linhas vinte = ranking.mid(0, 20);
    listas::poeValoresImpressos(vinte, {"CAR_TOT"});
    // The sum covers only the rows listed, not the whole debt, and is taken after
    // poeValoresImpressos so that it adds the amounts as they then stand in the rows.
    db::TotalImpresso soma;
    for (Linha& l : vinte) {
        // The ranking comes from the titles alone, so an RGM may have no enrolment in the map; its
        // line is then printed with a blank name.
        l.insert(QStringLiteral("NOME"), nomes.value(texto(l, "CARNUMMAT")));
        soma += dinheiro(l, "CAR_TOT");
    }
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("OS 20 MAIORES DEVEDORES"));
    r->setPapel(QPageSize::A4);
    r->setMargens({10, 10, 10, 10});
    r->setLinhas(vinte);
    const double largura = 210 - 20;
    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 22);
    cab.texto(QStringLiteral("QRTitulo"), QRectF(0, 2, largura, 9), QStringLiteral("OS 20 MAIORES DEVEDORES"),
              arial(20, true), Alinhamento::Centro);
    cab.texto(QStringLiteral("QRPeriodo"), QRectF(0, 13, largura, 6), linhaDoPeriodo(inicio, fim), arial(12, true),
              Alinhamento::Centro);
    relatorio::Banda& d = r->banda(TipoBanda::Detalhe, 5);
    d.campo(QStringLiteral("QRRgm"), QRectF(8, 0.5, 20, 4.5), QStringLiteral("CARNUMMAT"), {}, arial(10, false));
    d.campo(QStringLiteral("QRNome"), QRectF(30, 0.5, 125, 4.5), QStringLiteral("NOME"), {}, arial(10, false));
    d.campo(QStringLiteral("QRValor"), QRectF(161, 0.5, 25, 4.5), QStringLiteral("CAR_TOT"), QStringLiteral("##0.00"),
            arial(10, false));
    relatorio::Banda& s = r->banda(TipoBanda::Resumo, 10);
    s.texto(QStringLiteral("QRTotal"), QRectF(109, 2, 20, 6), QStringLiteral("Total:"), arial(12, true));
    s.texto(QStringLiteral("QRSoma"), QRectF(151, 2, 35, 6), ui::formataMascara(soma, QStringLiteral("###,##0.00")),
            arial(12, true), Alinhamento::Centro);
    return r;
}

}  // namespace inadimplencia
