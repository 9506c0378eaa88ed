/*
 * Loads a student, then that student's titles for the year, and lays them out as an A4 report with
 * column totals. Both loaders return nullopt when a query fails, with erro passed on to the call,
 * while a student not found comes back as an empty record. The report function runs no query: it
 * turns the rows into text for printing but sums the totals from the values as loaded. Its flag
 * sarvenelo chooses between two layouts, and in both the column list and the field list must run
 * in step.
 */
#include "reports/finance/PosicaoDePagamentos.h"
#include "db/Familias.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "db/Consulta.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

#include <QHash>

namespace financeiro {

namespace {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;
using relatorio::TipoBanda;

// The comparison is exact, so the caller trims tipo first. A type other than "P" or "M" gives an
// empty name.
QString responsavelPeloTipo(const QString& tipo, const QString& pai, const QString& mae)
{
    if (tipo == QLatin1String("P"))
        return pai;
    if (tipo == QLatin1String("M"))
        return mae;
    return {};
}

// The total of a column: the sum of the cents its lines print.
db::TotalImpresso somaDe(const QList<LinhaDaPosicao>& linhas, QVariant LinhaDaPosicao::*campo)
{
    // campo is a pointer to a member, so one loop serves whichever QVariant column the caller
    // names. An empty list gives the total of no lines.
    db::TotalImpresso total;
    for (const LinhaDaPosicao& l : linhas)
        total += db::Dinheiro::deValor(l.*campo);
    return total;
}

// Type "E" shows the event's name, which is filled in only when the titles were loaded with
// eventos set. A type not known here gives a single blank.
QString descricaoDoTipo(const LinhaDaPosicao& l)
{
    if (l.tipo == QLatin1String("P"))
        return QStringLiteral("Mensalidade");
    if (l.tipo == QLatin1String("M"))
        return QStringLiteral("Matrícula");
    if (l.tipo == QLatin1String("E"))
        return l.descricao;
    return QStringLiteral(" ");
}

// A null value prints as an empty cell, not as zero. This is what leaves the paid column blank for
// an open title, whose pago was never set.
QString dinheiro(const QVariant& v)
{
    return v.isNull() ? QString() : ui::formataMascara(v.toDouble(), QStringLiteral("###,##0.00"));
}

}  // namespace

// nullopt means the query failed; an AlunoDaPosicao with empty fields means that no single student
// was found. A caller that tests only the optional would take the second case for a student.
std::optional<AlunoDaPosicao> carregaAlunoDaPosicao(const QString& unidade, const QString& ano, const QString& rgm,
                                                    QString* erro)
{
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT A.ALUNUMMAT, A.ALUNOMALU, A.ALUMAERES, H.HISNUMSER, R.RESNOMPAI, R.RESNOMMAE "
                                   "FROM XOVDALU A, XOVDRES R, XOVDHIS H WHERE A.ALUNUMUNI = ? AND A.ALUNUMMAT = ? "
                                   "AND A.ALUNUMMAT = H.HISNUMMAT AND A.ALUNUMUNI = H.HISNUMUNI AND H.HISANOLET = ? AND ")
                        + db::familiaDoAluno(QStringLiteral("A"), QStringLiteral("R")),
                    {unidade, rgm, ano}, erro);
    if (!r)
        return std::nullopt;
    if (r.linhas.size() != 1)
        return AlunoDaPosicao{};  // none, or several rows: nobody
    const QSqlRecord& q = r.linhas.first();
    // The numbers are positions in the SELECT: 3 is the series, 4 the father's name, 5 the
    // mother's. The last field takes the father's name whatever the type in ALUMAERES is.
    return AlunoDaPosicao{q.value(0).toString(), q.value(1).toString(), q.value(3).toString(),
                          responsavelPeloTipo(q.value(2).toString().trimmed(), q.value(4).toString(),
                                              q.value(5).toString()),
                          q.value(4).toString()};
}

std::optional<QList<LinhaDaPosicao>> carregaTitulosDaPosicao(const QString& unidade, const QString& ano,
                                                              const QString& rgm, bool eventos, QString* erro)
{
    // Left unset when eventos is false, which the loop below reads as "no descriptions wanted".
    // The names are fetched before the titles, so a failure here returns without running the
    // second query.
    std::optional<QHash<int, QString>> nomes;
    if (eventos) {
        nomes = eventosDaUnidade(unidade, erro);
        if (!nomes)
            return std::nullopt;
    }
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT CARTIPPAG, CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARVALLIQ, CARDATPAG, "
                                   "CARTIPBAI, (CARVALCAR + CARVALMUL) AS TOT, CARCODEVE FROM XOVDCAR "
                                   "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? ORDER BY CARNUMPAR"),
                    {unidade, ano, rgm}, erro);
    if (!r)
        return std::nullopt;
    static const QDate limite(1900, 1, 1);
    QList<LinhaDaPosicao> linhas;
    for (const QSqlRecord& q : r.linhas) {
        // The fields are read by position in the SELECT and not in its order: 3 is the amount
        // paid, 4 the fine, 8 the sum TOT. A column inserted in the query shifts the ones after
        // it.
        LinhaDaPosicao l;
        l.tipo = q.value(0).toString();
        l.vencimento = q.value(1).toDate();
        l.valorCarne = q.value(2);
        l.multa = q.value(4);
        l.liquido = q.value(5);
        l.receber = q.value(8);
        const QDate pagamento = q.value(6).toDate();
        // A date on or before 01/01/1900 counts as no payment: date, amount paid and settlement
        // keep their defaults, so the title prints as open even if the record holds an amount.
        if (pagamento.isValid() && pagamento > limite) {
            l.pagamento = pagamento;
            l.pago = q.value(3);
            l.baixa = q.value(7).toString();
        }
        l.codigoEvento = q.value(9).toInt();
        if (nomes) {
            // The blank stays for a title with no event code and for a code that eventosDaUnidade
            // didn't return.
            l.descricao = QStringLiteral(" ");
            if (l.codigoEvento > 0)
                l.descricao = nomes->value(l.codigoEvento, QStringLiteral(" "));
        }
        linhas << l;
    }
    return linhas;
}

// With sarvenelo the report has six columns, the description among them, and totals only the
// amount paid. Without it there are nine columns, the responsible's line in the heading and four
// totals. linhas may be empty.
std::unique_ptr<relatorio::Relatorio> relatorioDaPosicao(const AlunoDaPosicao& aluno,
                                                         const QList<LinhaDaPosicao>& linhas, bool sarvenelo,
                                                         const QDate& hoje)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("POSIÇÃO DE PAGAMENTOS"));
    r->setPapel(QPageSize::A4);
    const Fonte normal{Familia::Proporcional, 8};
    const Fonte negrito{Familia::Proporcional, 8, true};

    relatorio::Banda& titulo = r->banda(TipoBanda::Titulo, sarvenelo ? 36 : 40);
    titulo.texto(QStringLiteral("titulo"), QRectF(0, 0, 190, 7), QStringLiteral("POSIÇÃO DE PAGAMENTOS"),
                 Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro);
    titulo.texto(QStringLiteral("data"), QRectF(150, 8, 40, 5), QStringLiteral("Data: ") + ui::dataBR(hoje), normal);
    titulo.texto(QStringLiteral("rgm"), QRectF(0, 10, 60, 5), QStringLiteral("RGM: ") + aluno.rgm, normal);
    titulo.texto(QStringLiteral("aluno"), QRectF(0, 15, 150, 5), QStringLiteral("Aluno: ") + aluno.nome, normal);
    titulo.texto(QStringLiteral("serie"), QRectF(0, 20, 60, 5), QStringLiteral("Serie: ") + aluno.serie, normal);
    // y is where the heading lines end: 25, or 30 with the responsible's line. The rule goes at y
    // + 1 and the column titles from y + 3 to y + 8, so they end at 33 of 36 or at 38 of 40 in the
    // band.
    double y = 25;
    if (!sarvenelo) {
        titulo.texto(QStringLiteral("resp"), QRectF(0, y, 150, 5), QStringLiteral("Resp.: ") + aluno.responsavel, normal);
        y += 5;
    }
    titulo.linha(QPointF(0, y + 1), QPointF(190, y + 1));

    // Columns: title, x, width, right-aligned.
    struct Coluna {
        const char* titulo;
        double x, largura;
        bool direita;
    };
    // Column i here shows field i of campos below, so both lists need the same length and order in
    // each layout. The titles are read with fromUtf8 because "Descrição" has accents.
    const QList<Coluna> colunas = sarvenelo
        ? QList<Coluna>{{"Tipo", 0, 12, false}, {"Descrição", 14, 60, false}, {"Vencimento", 76, 22, false},
                        {"Pagamento", 100, 22, false}, {"Valor Pago", 124, 26, true}, {"Baixa", 154, 12, false}}
        : QList<Coluna>{{"Tipo", 0, 10, false},     {"Vencimento", 11, 20, false}, {"Pagamento", 32, 20, false},
                        {"Valor", 53, 20, true},    {"Liq.", 74, 18, true},        {"Multa", 93, 18, true},
                        {"Valor Receber", 112, 24, true}, {"Valor Pago", 137, 22, true}, {"Baixa", 162, 12, false}};
    for (const Coluna& c : colunas)
        titulo.texto({}, QRectF(c.x, y + 3, c.largura, 5), QString::fromUtf8(c.titulo), negrito,
                     c.direita ? Alinhamento::Direita : Alinhamento::Esquerda);

    relatorio::Linhas dados;
    for (const LinhaDaPosicao& l : linhas) {
        // The row carries all the fields of both layouts, already written as text; the detail
        // fields therefore have an empty mask, and a field the chosen layout doesn't use is just
        // not shown.
        relatorio::Linha d;
        d.insert(QStringLiteral("CARTIPPAG"), l.tipo);
        d.insert(QStringLiteral("DESCRICAO"), descricaoDoTipo(l));
        d.insert(QStringLiteral("CARDATVEN"), ui::dataBR(l.vencimento));
        d.insert(QStringLiteral("CARDATPAG"), ui::dataBR(l.pagamento));
        d.insert(QStringLiteral("CARVALCAR"), dinheiro(l.valorCarne));
        d.insert(QStringLiteral("CARVALLIQ"), dinheiro(l.liquido));
        d.insert(QStringLiteral("CARVALMUL"), dinheiro(l.multa));
        d.insert(QStringLiteral("TOT"), dinheiro(l.receber));
        d.insert(QStringLiteral("CARVALPAG"), dinheiro(l.pago));
        d.insert(QStringLiteral("CARTIPBAI"), l.baixa);
        dados << d;
    }
    r->setLinhas(dados);
    const QStringList campos = sarvenelo
        ? QStringList{"CARTIPPAG", "DESCRICAO", "CARDATVEN", "CARDATPAG", "CARVALPAG", "CARTIPBAI"}
        : QStringList{"CARTIPPAG", "CARDATVEN", "CARDATPAG", "CARVALCAR", "CARVALLIQ",
                      "CARVALMUL", "TOT",       "CARVALPAG", "CARTIPBAI"};
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 5);
    for (int i = 0; i < colunas.size(); ++i) {
        const Coluna& c = colunas[i];
        detalhe.campo(campos[i], QRectF(c.x, 0, c.largura, 4.5), campos[i], {}, normal,
                      c.direita ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    detalhe.linha(QPointF(0, 4.8), QPointF(190, 4.8), 0.1);

    relatorio::Banda& resumo = r->banda(TipoBanda::Resumo, 8);
    // x and largura repeat those of the column being summed, so the right-aligned total ends where
    // its values do: the amount paid at 124 + 26 = 150 with sarvenelo, at 137 + 22 = 159 without.
    // A column moved in colunas must be moved here too.
    auto total = [&](const char* nome, const db::TotalImpresso& valor, double x, double largura) {
        resumo.texto(QString::fromLatin1(nome), QRectF(x, 1, largura, 5),
                     ui::formataMascara(valor, QStringLiteral("#,##0.00")), negrito, Alinhamento::Direita);
    };
    if (sarvenelo) {
        resumo.texto({}, QRectF(76, 1, 40, 5), QStringLiteral("Total:"), negrito);
        total("totalPago", somaDe(linhas, &LinhaDaPosicao::pago), 124, 26);
    } else {
        resumo.texto({}, QRectF(11, 1, 30, 5), QStringLiteral("Total:"), negrito);
        // The sums come from linhas and not from dados, whose amounts are already text. The net
        // column "Liq." is listed without a total.
        total("totalValor", somaDe(linhas, &LinhaDaPosicao::valorCarne), 53, 20);
        total("totalMulta", somaDe(linhas, &LinhaDaPosicao::multa), 93, 18);
        total("totalReceber", somaDe(linhas, &LinhaDaPosicao::receber), 112, 24);
        total("totalPago", somaDe(linhas, &LinhaDaPosicao::pago), 137, 22);
    }
    return r;
}

}  // namespace financeiro
