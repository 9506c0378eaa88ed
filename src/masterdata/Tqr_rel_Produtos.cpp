/*
 * Lays out and fills a product list with one detail line per row. The constructor fixes the page
 * header and the detail band, and carrega runs the query and hands its rows to the report. The
 * detail fields pick their values by column name, so those names must exist in XOVDPROD. Call
 * carrega before the report is produced, or it has no rows to print.
 */
#include "masterdata/Tqr_rel_Produtos.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/report/FonteDeLinhas.h"
#include "platform/ui/Mensagens.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace relatorio;

Tqr_rel_Produtos::Tqr_rel_Produtos()
{
    setTitulo(QStringLiteral("Relação de Produtos"));
    setPapel(QPageSize::A4);
    Fonte titulo;
    titulo.pontos = 14;
    titulo.negrito = true;
    Fonte negrito;
    negrito.negrito = true;

    Banda& cabecalho = banda(TipoBanda::CabecalhoPagina, 24);
    cabecalho.texto(QStringLiteral("titulo"), {0, 0, 190, 8}, QStringLiteral("Relação de Produtos"), titulo,
                    Alinhamento::Centro);
    cabecalho.sistema(QStringLiteral("pagina"), {150, 9, 40, 5}, Sistema::NumeroDaPagina, QStringLiteral("Pag. "), {},
                      Alinhamento::Direita);
    cabecalho.sistema(QStringLiteral("data"), {0, 9, 40, 5}, Sistema::Data);
    cabecalho.texto(QStringLiteral("tCodigo"), {0, 17, 20, 5}, QStringLiteral("Cod. Prod."), negrito);
    cabecalho.texto(QStringLiteral("tDescricao"), {25, 17, 105, 5}, QStringLiteral("Descrição"), negrito);
    cabecalho.texto(QStringLiteral("tPreco"), {130, 17, 30, 5}, QStringLiteral("Preço Unitário"), negrito,
                    Alinhamento::Direita);
    cabecalho.texto(QStringLiteral("tTamanho"), {165, 17, 25, 5}, QStringLiteral("Tamanho"), negrito);
    cabecalho.linha({0, 23}, {190, 23});

    // Each field repeats the left edge and width of its heading above, as in 130 and 30 for the
    // price. A column that moves must be changed in both bands.
    Banda& detalhe = banda(TipoBanda::Detalhe, 5);
    detalhe.campo(QStringLiteral("PRODNUMCOD"), {0, 0, 20, 5}, QStringLiteral("PRODNUMCOD"));
    detalhe.campo(QStringLiteral("PRODDESPRO"), {25, 0, 105, 5}, QStringLiteral("PRODDESPRO"));
    detalhe.campo(QStringLiteral("PRODPRVND"), {130, 0, 30, 5}, QStringLiteral("PRODPRVND"), QStringLiteral("###,##0.00"),
                  {}, Alinhamento::Direita);
    detalhe.campo(QStringLiteral("PRODTAM"), {165, 0, 25, 5}, QStringLiteral("PRODTAM"));
}

bool Tqr_rel_Produtos::carrega(const QString& unidade)
{
    db::ConsultaPreparada q(db::ibdb());
    // Qt needs this set before the query runs; the rows are read once, from first to last.
    q.setForwardOnly(true);
    // The order comes from PRODDESPRO_ORDEM, while the text printed is PRODDESPRO.
    q.prepare(QStringLiteral("SELECT * FROM XOVDPROD WHERE PRODNUMUNI = ? ORDER BY PRODDESPRO_ORDEM"));
    q.addBindValue(unidade);
    if (!q.exec()) {
        ui::erro(QStringLiteral("Erro"), q.lastError().text());
        // Clears the rows, so a failed load does not leave those of an earlier unit in the report.
        setLinhas({});
        return false;
    }
    setLinhas(linhasDaConsulta(q));
    return true;
}
