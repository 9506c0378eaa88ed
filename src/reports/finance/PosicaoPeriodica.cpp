/*
 * Reads one student's titles over a span of school years and lays them out as an A4 report.
 * posicaoPeriodica walks the query's rows and, on the way, sets placeholder payment dates to NULL
 * in the same table, with a single commit after the last row. Its list then goes to
 * relatorioPeriodico, which touches no database: it builds a header band and a detail band and
 * fills the rows with finished text.
 */
#include "reports/finance/PosicaoPeriodica.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlError>
#include <QSqlQuery>

namespace financeiro {

// Gives either the complete list with an empty erro or an error with no titles, never a partial
// list. Callers should expect a write: even a plain listing can update XOVDCAR.
ResultadoPeriodico posicaoPeriodica(const QString& unidade, int anoInicial, int anoFinal, const QString& rgm)
{
    ResultadoPeriodico resultado;
    db::UnidadeDeTrabalho trabalho;
    db::ConsultaPreparada q(db::ibdb());
    // The loop reads these columns by position (7 is CARDATPAG, 8 is TOT, 10 is CARCODEVE), so a
    // column added in the middle shifts the reads after it. TOT is null in SQL when either of its
    // terms is null.
    q.prepare(QStringLiteral("SELECT CARTIPPAG, CARNUMPAR, CARDATVEN, CARVALCAR, CARVALLIQ, CARVALMUL, CARVALPAG, "
                             "CARDATPAG, (CARVALCAR + CARVALMUL) AS TOT, CARANOLET, CARCODEVE FROM XOVDCAR "
                             "WHERE CARNUMUNI = ? AND (CAST(CARANOLET AS INTEGER) BETWEEN ? AND ?) AND CARNUMMAT = ? "
                             "ORDER BY CARNUMPAR"));
    q.addBindValue(unidade);
    q.addBindValue(anoInicial);
    q.addBindValue(anoFinal);
    q.addBindValue(rgm);
    if (!q.exec()) {
        resultado.erro = q.lastError().text();
        return resultado;
    }
    // The title is identified by its key (unit, year, RGM, type, parcel, event).
    db::ConsultaPreparada limpa(db::ibdb());
    // COALESCE lets a title without an event match: its null CARCODEVE becomes 0 here and toInt()
    // gives 0 for it below, whereas "= NULL" would match no row.
    limpa.prepare(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = NULL WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                 "AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? "
                                 "AND COALESCE(CARCODEVE, 0) = ? AND CARDATPAG IS NOT NULL"));
    static const QDate limite(1950, 1, 1);
    while (q.next()) {
        TituloPeriodico t;
        t.tipo = q.value(0).toString();
        t.parcela = q.value(1).toString();
        t.vencimento = q.value(2).toDate();
        t.valorCarne = q.value(3);
        t.liquido = q.value(4);
        t.multa = q.value(5);
        t.pago = q.value(6);
        t.receber = q.value(8);
        const QDate pagamento = q.value(7).toDate();
        // The limit itself counts as a placeholder: 01/01/1950 is cleared and 02/01/1950 is kept.
        // A date already null needs no update, and in both cases t.pagamento stays invalid.
        if (pagamento.isValid() && pagamento > limite) {
            t.pagamento = pagamento;
        } else if (!q.value(7).isNull()) {
            limpa.addBindValue(unidade);
            limpa.addBindValue(q.value(9));
            limpa.addBindValue(rgm);
            limpa.addBindValue(t.tipo);
            limpa.addBindValue(t.parcela);
            limpa.addBindValue(q.value(10).toInt());
            if (!limpa.exec()) {
                // Replaces the whole result, so the titles gathered so far are dropped, and
                // returns before the commit.
                resultado = ResultadoPeriodico{{}, limpa.lastError().text()};
                return resultado;
            }
        }
        resultado.titulos << t;
    }
    if (!trabalho.commit())
        return ResultadoPeriodico{{}, trabalho.erro()};
    return resultado;
}

// Expects the titles in the order they should print; it neither sorts nor totals them.
std::unique_ptr<relatorio::Relatorio> relatorioPeriodico(const QString& rgm, const QString& nome,
                                                         const QList<TituloPeriodico>& titulos, const QDate& hoje)
{
    using relatorio::Alinhamento;
    using relatorio::Familia;
    using relatorio::Fonte;
    using relatorio::TipoBanda;
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("POSIÇÃO DE PAGAMENTOS PERIÓDICO"));
    r->setPapel(QPageSize::A4);
    const Fonte normal{Familia::Proporcional, 8};
    const Fonte negrito{Familia::Proporcional, 8, true};
    relatorio::Banda& cabecalho = r->banda(TipoBanda::CabecalhoPagina, 30);
    cabecalho.texto(QStringLiteral("titulo"), QRectF(0, 0, 190, 7), QStringLiteral("POSIÇÃO DE PAGAMENTOS PERIÓDICO"),
                    Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro);
    cabecalho.texto(QStringLiteral("data"), QRectF(150, 8, 40, 5), QStringLiteral("Data: ") + ui::dataBR(hoje), normal);
    cabecalho.texto(QStringLiteral("rgm"), QRectF(0, 10, 60, 5), QStringLiteral("RGM:: ") + rgm, normal);
    cabecalho.texto(QStringLiteral("aluno"), QRectF(0, 15, 150, 5), QStringLiteral("Aluno: ") + nome, normal);
    cabecalho.linha(QPointF(0, 21), QPointF(190, 21));
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        bool direita;
    };
    // Each column starts one unit after the end of the one before: Vencimento runs from 11 to 31
    // and Pagamento starts at 32. The last ends at 161, within the 190 of the ruled lines.
    const Coluna colunas[] = {{"Tipo", "CARTIPPAG", 0, 10, false},         {"Vencimento", "CARDATVEN", 11, 20, false},
                              {"Pagamento", "CARDATPAG", 32, 20, false},   {"Valor ", "CARVALCAR", 53, 20, true},
                              {"Liq.", "CARVALLIQ", 74, 18, true},         {"Multa", "CARVALMUL", 93, 18, true},
                              {"Valor Receber", "TOT", 112, 24, true},     {"Valor Pago", "CARVALPAG", 137, 24, true}};
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 5);
    // One table places both the heading and the field, which keeps them aligned. campo serves as
    // the element's name and as the key looked up in each row.
    for (const Coluna& c : colunas) {
        const Alinhamento a = c.direita ? Alinhamento::Direita : Alinhamento::Esquerda;
        cabecalho.texto({}, QRectF(c.x, 23, c.largura, 5), QString::fromUtf8(c.titulo), negrito, a);
        detalhe.campo(QString::fromLatin1(c.campo), QRectF(c.x, 0, c.largura, 4.5), QString::fromLatin1(c.campo), {},
                      normal, a);
    }
    detalhe.linha(QPointF(0, 4.8), QPointF(190, 4.8), 0.1);
    auto dinheiro = [](const QVariant& v) {
        return v.isNull() ? QString() : ui::formataMascara(v.toDouble(), QStringLiteral("###,##0.00"));
    };
    relatorio::Linhas linhas;
    for (const TituloPeriodico& t : titulos) {
        // The keys must be spelled as in colunas, or the column finds no value in the row.
        linhas << relatorio::Linha{{QStringLiteral("CARTIPPAG"), t.tipo},
                                   {QStringLiteral("CARDATVEN"), ui::dataBR(t.vencimento)},
                                   {QStringLiteral("CARDATPAG"), ui::dataBR(t.pagamento)},
                                   {QStringLiteral("CARVALCAR"), dinheiro(t.valorCarne)},
                                   {QStringLiteral("CARVALLIQ"), dinheiro(t.liquido)},
                                   {QStringLiteral("CARVALMUL"), dinheiro(t.multa)},
                                   {QStringLiteral("TOT"), dinheiro(t.receber)},
                                   {QStringLiteral("CARVALPAG"), dinheiro(t.pago)}};
    }
    r->setLinhas(linhas);
    return r;
}

}  // namespace financeiro
