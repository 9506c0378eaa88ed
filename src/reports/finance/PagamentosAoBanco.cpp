/*
 * Fetches the titles of a unit by due date and remittance mark, then lays them out as an A4 report
 * that ends in a sum. The query and the layout are separate steps: the second takes the records as
 * a parameter and runs no query of its own. It finds its columns by name in the first record only,
 * so the records must all have the same field order. The finished report is handed over to the
 * caller, who owns it.
 */
#include "reports/finance/PagamentosAoBanco.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

namespace financeiro {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;
using relatorio::TipoBanda;

// The mark is compared for equality, so a title whose CARREMESSA is null or holds some other value
// appears in neither list. The values fill the question marks by position: unit, start, end, mark.
// A start later than the end matches nothing.
db::Resultado buscaPagamentosAoBanco(const QString& unidade, const QDate& inicio, const QDate& fim,
                                                         bool enviados)
{
    // By due date, and within a date by student, type and parcel: an order
    // of its own for titles that fall due the same day, and one the server
    // sorts, instead of walking the due dates' index a title at a time.
    return db::executa(QStringLiteral("SELECT CARNUMMAT, CARTIPPAG, CARDATVEN, CARVALCAR, CARVALMUL FROM XOVDCAR "
                                   "WHERE CARNUMUNI = ? AND CARDATVEN BETWEEN ? AND ? "
                                   "AND CARREMESSA = ? ORDER BY CARDATVEN, CARNUMMAT, CARTIPPAG, CARNUMPAR"),
                    {unidade, inicio, fim, enviados ? QStringLiteral("S") : QStringLiteral("N")});
}

// Here enviados only picks the title and isn't checked against the records, so it must be the
// value the query was run with. An empty linhas still gives a report, with its headings and total
// line.
std::unique_ptr<relatorio::Relatorio> relatorioDePagamentosAoBanco(const QList<QSqlRecord>& linhas, bool enviados,
                                                                    const QString& escola, const QImage& logo,
                                                                    const QDate& emissao)
{
    const QString titulo = enviados ? QStringLiteral("RELAÇÃO DE CARNÊS ENVIADOS PARA O BANCO")
                                    : QStringLiteral("RELAÇÃO DE CARNÊS NÃO ENVIADOS PARA O BANCO");
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(titulo);
    r->setPapel(QPageSize::A4);
    const Fonte normal{Familia::Proporcional, 9};
    const Fonte negrito{Familia::Proporcional, 9, true};

    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 36);
    cab.figura(QStringLiteral("logo"), QRectF(0, 0, 30, 18), logo);
    cab.texto(QStringLiteral("escola"), QRectF(32, 0, 110, 6), escola, Fonte{Familia::Proporcional, 12, true}).ajusta = true;
    cab.texto(QStringLiteral("emissao"), QRectF(145, 0, 45, 5), QStringLiteral("Emissão: ") + ui::dataBR(emissao),
              normal, Alinhamento::Direita);
    cab.sistema(QStringLiteral("pagina"), QRectF(145, 6, 45, 5), relatorio::Sistema::NumeroDaPagina,
                QStringLiteral("Página: "), normal, Alinhamento::Direita);
    cab.texto(QStringLiteral("titulo"), QRectF(0, 20, 190, 6), titulo, Fonte{Familia::Proporcional, 11, true},
              Alinhamento::Centro);
    cab.linha(QPointF(0, 28), QPointF(190, 28));
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        Alinhamento alinhamento;
        const char* mascara;
    };
    // One entry places both the heading in the page header and the field in the detail band, at
    // the same x and width, which keeps them aligned. VENCIMENTO needs no mask because its date is
    // already text when the row is built.
    const Coluna colunas[] = {{"RGM", "CARNUMMAT", 0, 25, Alinhamento::Centro, "00000"},
                              {"TIPO", "CARTIPPAG", 30, 15, Alinhamento::Esquerda, ""},
                              {"VENCIMENTO", "CARDATVEN", 50, 30, Alinhamento::Centro, ""},
                              {"VALOR", "CARVALCAR", 90, 35, Alinhamento::Direita, "###,##0.00"},
                              {"MULTA", "CARVALMUL", 135, 35, Alinhamento::Direita, "###,##0.00"}};
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 5.5);
    for (const Coluna& c : colunas) {
        // fromLatin1 reads one byte as one character, which suits these titles because they are
        // plain ASCII. An accented title added to the table would need fromUtf8.
        cab.texto({}, QRectF(c.x, 29.5, c.largura, 5), QString::fromLatin1(c.titulo), negrito, c.alinhamento);
        detalhe.campo(QString::fromLatin1(c.campo), QRectF(c.x, 0.5, c.largura, 4.5), QString::fromLatin1(c.campo),
                      QString::fromLatin1(c.mascara), normal, c.alinhamento);
    }
    cab.linha(QPointF(0, 35), QPointF(190, 35));
    detalhe.linha(QPointF(0, 5.3), QPointF(190, 5.3), 0.1);

    // The records of one query: each column's place found in the first.
    const QStringList nomes{QStringLiteral("CARNUMMAT"), QStringLiteral("CARTIPPAG"), QStringLiteral("CARDATVEN"),
                            QStringLiteral("CARVALCAR"), QStringLiteral("CARVALMUL")};
    const relatorio::MoldeDeLinhas molde(nomes);
    // A place of -1 means the column wasn't found; QSqlRecord::value then gives an invalid
    // QVariant instead of failing. With no records the places stay at -1 and the row loop doesn't
    // run.
    int lugar[5] = {-1, -1, -1, -1, -1};
    if (!linhas.isEmpty())
        for (int c = 0; c < 5; ++c)
            lugar[c] = linhas.first().indexOf(nomes[c]);
    relatorio::Linhas dados;
    dados.reserve(linhas.size());
    db::TotalImpresso total;
    for (const QSqlRecord& l : linhas) {
        // The values must stand in the order of nomes, since molde asks for them by index. The RGM
        // becomes a number for its 00000 mask: "00123" turns into 123, and text that is no number
        // into 0.
        const QVariantList valores{l.value(lugar[0]).toString().toInt(), l.value(lugar[1]),
                                   ui::dataBR(l.value(lugar[2]).toDate()), l.value(lugar[3]), l.value(lugar[4])};
        // Index 3 is CARVALCAR. The fine at index 4 is listed but stays out of the sum: two titles
        // of 100,00, one with a fine of 5,00, total 200,00.
        total += db::Dinheiro::deValor(valores.at(3));
        dados << molde.linha([&](int c) { return valores.at(c); });
    }
    r->setLinhas(dados);

    relatorio::Banda& resumo = r->banda(TipoBanda::Resumo, 8);
    resumo.texto({}, QRectF(50, 1, 38, 5), QStringLiteral("TOTAL:"), negrito, Alinhamento::Direita);
    // The box ends at 90 + 35 = 125, the right edge of the VALOR column, so the total lines up
    // under the values it adds.
    resumo.texto(QStringLiteral("total"), QRectF(90, 1, 35, 5),
                 QStringLiteral("R$ ") + ui::formataMascara(total, QStringLiteral("###,##0.00")), negrito,
                 Alinhamento::Direita);
    return r;
}

}  // namespace financeiro
