/*
 * Lays out the discounts list as a Letter report: a page header, one group per run of equal
 * PERDESDOANO values with its own column headings, the detail rows, and a footer with group and
 * running totals. The bands only name fields and the rows built at the end fill them, so a field
 * name set on a band must match a key inserted in the rows. The sums are worked out here, in a
 * pass over each group before its rows are written. The lines must arrive with equal PERDESDOANO
 * values next to each other.
 */
#include "db/TotalImpresso.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Descontos.h"

#include <algorithm>

namespace financeiro {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;
using relatorio::TipoBanda;

namespace {

// This mask has places for six integer digits; kTotal below has nine, for the sums.
const QString kValor = QStringLiteral("###,##0.00");
const QString kTotal = QStringLiteral("###,###,##0.00");

// True when HISTIPMAT is T, A or N. The header and footer hooks of the group both ask this about
// the row they are printed with, so the answer for a group rests on that one row and not on a scan
// of the group.
bool tipoSemTotais(const relatorio::Linha& l)
{
    // Trimmed because a padded value such as "T " would match none of the letters.
    const QString t = relatorio::valorDoCampo(l, QStringLiteral("HISTIPMAT")).toString().trimmed();
    return t == QLatin1String("T") || t == QLatin1String("A") || t == QLatin1String("N");
}

}  // namespace

// Works in two stages, first the bands and then the rows. The hooks left on the bands capture
// nothing, so they do not depend on this function's locals after it returns. An empty list gives a
// report with its bands and no rows.
std::unique_ptr<relatorio::Relatorio> relatorioDeDescontos(const QList<LinhaDeDesconto>& linhas, const QString& escola,
                                                           const QImage& logo, const QDateTime& emissao)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("RELAÇÃO DE DESCONTOS"));
    r->setPapel(QPageSize::Letter);
    const Fonte detalheFonte{Familia::Proporcional, 8};
    const Fonte negrito{Familia::Proporcional, 8, true};
    const Fonte titulo{Familia::Proporcional, 12, true};

    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 26);
    cab.figura(QStringLiteral("logo"), QRectF(0, 0, 30, 18), logo);
    cab.texto(QStringLiteral("escola"), QRectF(32, 0, 132, 6), escola, titulo, Alinhamento::Centro).ajusta = true;
    cab.sistema(QStringLiteral("pagina"), QRectF(166, 0, 30, 5), relatorio::Sistema::NumeroDaPagina,
                QStringLiteral("PAG. "), detalheFonte, Alinhamento::Direita);
    cab.texto(QStringLiteral("titulo"), QRectF(32, 9, 132, 6), QStringLiteral("RELAÇÃO DE DESCONTOS"), titulo,
              Alinhamento::Centro);
    cab.texto(QStringLiteral("emissao"), QRectF(136, 19, 60, 5),
              QStringLiteral("Data de emissão ") + emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")), detalheFonte,
              Alinhamento::Direita);

    // One table places the headings, the detail fields and the footer boxes of the three amounts,
    // so moving a column here moves them together. The last column ends at 196 (181 + 15), where
    // the rule under the headings also ends.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        Alinhamento alinhamento;
    };
    const Coluna colunas[] = {{"RGM", "HISNUMMAT", 0, 12, Alinhamento::Esquerda},
                              {"SÉRIE:", "CLADESSER", 13, 24, Alinhamento::Centro},
                              {"TURMA", "HISTIPTUR", 38, 10, Alinhamento::Esquerda},
                              {"", "NIVEL", 48, 9, Alinhamento::Esquerda},
                              {"NOME DO ALUNO", "ALUNOMALU", 57, 55, Alinhamento::Esquerda},
                              {"Dia/Vencto", "DIADOANO", 112, 14, Alinhamento::Centro},
                              {"% Desconto", "TEXTODESCONTO", 126, 16, Alinhamento::Direita},
                              {"", "HISTIPMAT", 143, 4, Alinhamento::Esquerda},
                              {"Vlr Bruto.", "BRUTO", 147, 16, Alinhamento::Direita},
                              {"Vlr liq", "LIQUIDO", 164, 16, Alinhamento::Direita},
                              {"Vlr Desc", "DESCONTO", 181, 15, Alinhamento::Direita}};

    // The group breaks on PERDESDOANO, which is why the rows carry that key although no column
    // shows it. The footer height of 11 holds two lines, at 0.5 and 5.5, the lower one ending at
    // 10.
    relatorio::Grupo& grupo = r->grupo(QStringLiteral("PERDESDOANO"), 7, 11);
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 4.5);
    for (const Coluna& c : colunas) {
        // Headings and values keep to their columns, smaller when they must;
        // a name wider than its column flows over the row's next line.
        grupo.cabecalho->texto({}, QRectF(c.x, 0.5, c.largura, 5), QString::fromUtf8(c.titulo), negrito, c.alinhamento)
            .ajusta = true;
        const QString campo = QString::fromLatin1(c.campo);
        if (campo == QLatin1String("ALUNOMALU"))
            detalhe.campoEmLinhas(campo, QRectF(c.x, 0.3, c.largura, 4), campo, detalheFonte);
        else
            detalhe.campo(campo, QRectF(c.x, 0.3, c.largura, 4), campo, {}, detalheFonte, c.alinhamento).ajusta = true;
    }
    grupo.cabecalho->linha(QPointF(0, 6.5), QPointF(196, 6.5));
    // The column headings and the rule live in this band, so a group for which it is held back
    // lists its rows without them.
    grupo.cabecalho->antesDeImprimir = [](relatorio::Banda&, const relatorio::Linha& l) { return !tipoSemTotais(l); };
    // Visibility is separate from counting: a hidden row still enters the totals when its conta is
    // set.
    detalhe.antesDeImprimir = [](relatorio::Banda&, const relatorio::Linha& l) {
        return relatorio::valorDoCampo(l, QStringLiteral("VISIVEL")).toBool();
    };

    relatorio::Banda& rodape = *grupo.rodape;
    rodape.texto({}, QRectF(57, 0.5, 10, 4.5), QStringLiteral("QTD"), negrito);
    rodape.campo(QStringLiteral("QTD"), QRectF(67, 0.5, 20, 4.5), QStringLiteral("QTD"), {}, negrito);
    rodape.texto({}, QRectF(126, 0.5, 20, 4.5), QStringLiteral("TOTAL :"), negrito);
    rodape.texto({}, QRectF(112, 5.5, 34, 4.5), QStringLiteral("TOTAL GERAL:"), negrito);
    // Each total box starts 4 to the left of its column and is 4 wider, which keeps the right
    // edges aligned. BRUTO at 147 with width 16 becomes 143 with width 20, and both end at 163.
    for (const char* c : {"BRUTO", "LIQUIDO", "DESCONTO"}) {
        // The pointer found is used directly, so a name added to this loop must also exist in
        // colunas.
        const Coluna* coluna = std::find_if(std::begin(colunas), std::end(colunas), [c](const Coluna& k) {
            return qstrcmp(k.campo, c) == 0;
        });
        const QString campo = QString::fromLatin1(c);
        rodape.campo(QStringLiteral("GRUPO") + campo, QRectF(coluna->x - 4, 0.5, coluna->largura + 4, 4.5),
                     QStringLiteral("GRUPO") + campo, {}, negrito, Alinhamento::Direita)
            .ajusta = true;
        rodape.campo(QStringLiteral("GERAL") + campo, QRectF(coluna->x - 4, 5.5, coluna->largura + 4, 4.5),
                     QStringLiteral("GERAL") + campo, {}, negrito, Alinhamento::Direita)
            .ajusta = true;
    }
    rodape.antesDeImprimir = [](relatorio::Banda&, const relatorio::Linha& l) { return !tipoSemTotais(l); };

    // The group and report totals, carried by every row of the group so the
    // footer shows them whichever row it is printed with.
    relatorio::Linhas dados;
    // These grow group by group and are not known in advance: a row carries the sum up to and
    // including its own group. With groups of 1.000,00 and 500,00 the TOTAL GERAL line reads
    // 1.000,00 and then 1.500,00, the last being that of the report.
    db::TotalImpresso geralBruto, geralLiquido, geralDesconto;
    // No step here, because the row loop at the bottom moves i up to fim. A group's first row
    // matches its own key, so fim passes i and the loop ends.
    for (qsizetype i = 0; i < linhas.size();) {
        const QVariant chave = linhas[i].aluno.value(QStringLiteral("PERDESDOANO"));
        qsizetype fim = i;
        int quantos = 0;
        db::TotalImpresso bruto, liquido, desconto;
        // Only neighbours are joined: a value that comes back further down opens another group
        // with its own totals. The comparison is by text, so null and empty fall together.
        while (fim < linhas.size() && linhas[fim].aluno.value(QStringLiteral("PERDESDOANO")).toString() == chave.toString()) {
            const LinhaDeDesconto& l = linhas[fim];
            // A line without conta is still written as a row, but is neither summed nor counted in
            // QTD.
            if (l.conta) {
                // Type F lines add to the net and the discount but not to the gross. One with
                // 500,00 gross and 100,00 discount raises the group's discount by 100,00 and
                // leaves its gross total as it was.
                const bool professor = l.aluno.value(QStringLiteral("HISTIPMAT")).toString().trimmed() == QLatin1String("F");
                if (!professor)
                    bruto += l.bruto;
                liquido += l.liquido;
                desconto += l.desconto;
                ++quantos;
            }
            ++fim;
        }
        geralBruto += bruto;
        geralLiquido += liquido;
        geralDesconto += desconto;
        // The second walk over the same group can only start now that its sums are complete, since
        // they are copied into each of its rows.
        for (; i < fim; ++i) {
            const LinhaDeDesconto& l = linhas[i];
            relatorio::Linha d;
            for (const char* c : {"HISNUMMAT", "CLADESSER", "HISTIPTUR", "ALUNOMALU", "DIADOANO", "HISTIPMAT", "PERDESDOANO"})
                d.insert(QString::fromLatin1(c), l.aluno.value(QString::fromLatin1(c)));
            d.insert(QStringLiteral("VISIVEL"), l.visivel);
            d.insert(QStringLiteral("NIVEL"), l.nivel);
            d.insert(QStringLiteral("TEXTODESCONTO"), l.textoDoDesconto);
            d.insert(QStringLiteral("BRUTO"), ui::formataMascara(l.bruto, kValor));
            d.insert(QStringLiteral("LIQUIDO"), ui::formataMascara(l.liquido, kValor));
            d.insert(QStringLiteral("DESCONTO"), ui::formataMascara(l.desconto, kValor));
            d.insert(QStringLiteral("QTD"), ui::formataMascara(quantos, QStringLiteral("###,###,##0")));
            d.insert(QStringLiteral("GRUPOBRUTO"), ui::formataMascara(bruto, kTotal));
            d.insert(QStringLiteral("GRUPOLIQUIDO"), ui::formataMascara(liquido, kTotal));
            d.insert(QStringLiteral("GRUPODESCONTO"), ui::formataMascara(desconto, kTotal));
            d.insert(QStringLiteral("GERALBRUTO"), ui::formataMascara(geralBruto, kTotal));
            d.insert(QStringLiteral("GERALLIQUIDO"), ui::formataMascara(geralLiquido, kTotal));
            d.insert(QStringLiteral("GERALDESCONTO"), ui::formataMascara(geralDesconto, kTotal));
            dados << d;
        }
    }
    r->setLinhas(dados);
    return r;
}

}  // namespace financeiro
