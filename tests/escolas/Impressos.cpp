/*
 * Turns money values and printed output into plain data that can be compared. Amounts are held as
 * whole cents: one function formats them, another reads them back out of text. Dot-matrix jobs and
 * laid-out graphic reports are both flattened to one string per printed line, which can then be
 * searched by label for the amounts that follow. Graphic reports can also be read as lines of
 * named fields.
 */
#include "Impressos.h"

#include "platform/textprint/Saida.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace escolas {

QString emReais(qint64 c)
{
    // The sign is written separately because integer division would lose it: -5 cents gives 0
    // reais, yet must read "-0,05". No thousands separator is added, so 123456 becomes "1234,56".
    return QStringLiteral("%1%2,%3").arg(c < 0 ? QStringLiteral("-") : QString()).arg(qAbs(c) / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0'));
}

QList<qint64> valoresNoTexto(const QString& texto)
{
    static const QRegularExpression valor(QStringLiteral("(-?)([0-9][0-9.]*),([0-9]{2})"));
    QList<qint64> r;
    auto it = valor.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        // Dots are dropped as thousands separators: "-1.234,56" gives 1234 * 100 + 56, then
        // negated to -123456.
        const qint64 c = QString(m.captured(2)).remove(QLatin1Char('.')).toLongLong() * 100 + m.captured(3).toLongLong();
        r << (m.captured(1).isEmpty() ? c : -c);
    }
    return r;
}

std::optional<QList<qint64>> valoresDepoisDe(const QStringList& linhas, const QString& rotulo)
{
    // The label as the printer writes it (the job may strip accents).
    const QString semAcentos = matricial::transliteraParaImpressora(rotulo);
    // Searching from the end makes the last line with the label win. That line ends the search
    // even without amounts, so an empty list means the label was found and nullopt that it was
    // not.
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        const qsizetype onde = std::max(linhas[i].lastIndexOf(rotulo), linhas[i].lastIndexOf(semAcentos));
        if (onde < 0)
            continue;
        return valoresNoTexto(linhas[i].mid(onde + rotulo.size()));
    }
    return std::nullopt;
}

QStringList linhasDe(const matricial::Trabalho& t)
{
    QStringList r;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        QMap<int, QList<matricial::Texto>> porLinha;
        for (const matricial::Texto& x : p.textos)
            porLinha[x.linha] << x;
        for (QList<matricial::Texto>& textos : porLinha) {
            // The stable sort keeps texts at the same column in print order.
            std::stable_sort(textos.begin(), textos.end(),
                             [](const matricial::Texto& a, const matricial::Texto& b) { return a.coluna < b.coluna; });
            QStringList partes;
            const matricial::Texto* anterior = nullptr;
            for (const matricial::Texto& x : textos) {
                // Drops a repeat only when it directly follows its twin after sorting; different
                // texts at one column are both kept.
                if (anterior && anterior->coluna == x.coluna && anterior->texto == x.texto)
                    continue;
                anterior = &x;
                partes << (t.tiraAcentos() ? matricial::transliteraParaImpressora(x.texto) : x.texto);
            }
            r << partes.join(QLatin1Char(' '));
        }
    }
    return r;
}

// Each line of a laid-out graphic report as its texts left to right, a
// blank between them, page after page.
QStringList linhasDe(const relatorio::Documento& d)
{
    QStringList r;
    for (const relatorio::PaginaDoDocumento& p : d.paginas) {
        // Keys are tops in tenths, rounded, so 12.26 and 12.34 both fall under 123 and share a
        // line.
        QMap<int, QList<relatorio::Item>> porLinha;
        for (const relatorio::Item& x : p.itens)
            if (x.tipo == relatorio::Item::Tipo::Texto && !x.texto.trimmed().isEmpty())
                porLinha[qRound(x.area.top() * 10)] << x;
        for (QList<relatorio::Item>& itens : porLinha) {
            std::stable_sort(itens.begin(), itens.end(), [](const relatorio::Item& a, const relatorio::Item& b) {
                return a.area.left() < b.area.left();
            });
            QStringList partes;
            for (const relatorio::Item& x : itens)
                partes << x.texto.trimmed();
            r << partes.join(QLatin1Char(' '));
        }
    }
    return r;
}

QList<LinhaDoDocumento> linhasDoDocumento(const relatorio::Documento& d)
{
    QList<LinhaDoDocumento> r;
    for (qsizetype p = 0; p < d.paginas.size(); ++p) {
        // By height on the page (to the hundredth of a mm), then band.
        QMap<std::pair<qint64, int>, LinhaDoDocumento> porAltura;
        for (const relatorio::Item& i : d.paginas.at(p).itens) {
            // Items are chosen by name here, so a named field with empty text still creates its
            // line.
            if (i.tipo != relatorio::Item::Tipo::Texto || i.nome.isEmpty())
                continue;
            LinhaDoDocumento& l = porAltura[{std::llround(i.area.top() * 100), int(i.banda)}];
            l.pagina = int(p) + 1;
            l.banda = i.banda;
            // A field printed twice at one height reads as its texts joined.
            QString& campo = l.campos[i.nome];
            campo = campo.isEmpty() ? i.texto : campo + QLatin1Char(' ') + i.texto;
        }
        // The map is new for each page and ordered by key, so lines come out top to bottom without
        // mixing pages.
        r << porAltura.values();
    }
    return r;
}

}  // namespace escolas
