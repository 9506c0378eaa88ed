/*
 * Builds one query over the titles from whichever filters are set, and lays the rows it finds out
 * as one of two printed reports, payments made or debts outstanding. The search knows nothing of
 * the layout: the caller runs buscaPorSerie, checks the result, and hands the rows to the report
 * function that matches the inadimplentes flag it searched with, together with the heading texts.
 * Both reports work out their amounts on a copy of the rows before the bands are defined, so the
 * detail lines and the grand total read the same column.
 */
#include "reports/delinquency/PagamentosPorSerie.h"

#include "db/Banco.h"
#include "db/Unidades.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>

namespace inadimplencia {

// The SQL grows clause by clause, and each clause adds its values in the same step. The ? marks
// are bound by position, so the order of valores must follow the order of the marks in the text; a
// new condition has to add both at the same point. Each fragment ends in a space because the next
// one is appended directly to it.
db::Lido<Linhas> buscaPorSerie(const FiltroPorSerie& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMUNI, CARNOSSO, CARTIPPAG, CARANOLET, CARVALPAG, CARVALMUL, CARPERDES, CARDATCRE, CARVALCAR, "
        "CARDATVEN, CARDATPAG, CARNUMPAR, CARNUMMAT, HISNUMSER, ALUNOMALU, ALUNUMCOD ")
        + db::titulosComOAluno() + QStringLiteral("WHERE CARNUMUNI = ? ");
    QVariantList valores{f.unidade};
    // The period is tested on the due date, both ends included, even when payments are being
    // listed.
    if (f.porPeriodo) {
        sql += QStringLiteral("AND CARDATVEN BETWEEN ? AND ? ");
        valores << f.inicio << f.fim;
    }
    switch (f.tipo) {
    case TipoDePagamento::Mensalidade: sql += QStringLiteral("AND CARTIPPAG = 'P' "); break;
    case TipoDePagamento::Reserva: sql += QStringLiteral("AND CARTIPPAG = 'R' "); break;
    case TipoDePagamento::Adiantamento: sql += QStringLiteral("AND CARTIPPAG = 'A' "); break;
    case TipoDePagamento::Matricula: sql += QStringLiteral("AND CARTIPPAG = 'M' "); break;
    // The parentheses matter: AND binds tighter than OR, so without them a 'T' title would skip
    // the parcel test and an 'M' title the unit test.
    case TipoDePagamento::Material:
        // Parcels are two digits: as texts "91" to "98" compare as the numbers do.
        sql += QStringLiteral("AND (CARTIPPAG = 'T' OR CARTIPPAG = 'M') AND CARNUMPAR BETWEEN '91' AND '98' ");
        break;
    }
    // A title counts as unpaid when its payment date is null or lies before 1950, so an old filler
    // date reads the same as no date. The due date must be strictly before f.hoje: a title due
    // that very day is not listed yet.
    if (f.inadimplentes) {
        sql += QStringLiteral("AND CARDATVEN < ? AND (CARDATPAG IS NULL OR CARDATPAG < ?) ");
        valores << f.hoje << QDate(1950, 1, 1);
    } else {
        // A null payment date fails this comparison, so unpaid titles drop out without a separate
        // test.
        sql += QStringLiteral("AND CARDATPAG > ? ");
        valores << QDate(1950, 1, 1);
    }
    bool anoOk = false;
    const int ano = f.ano.trimmed().toInt(&anoOk);
    // The year narrows the search only when no period was given; text that isn't a number leaves
    // all years in. The number is written back with at least four digits, so " 2004 " is compared
    // as "2004" and "98" as "0098".
    if (!f.porPeriodo && anoOk) {
        sql += QStringLiteral("AND CARANOLET = ? ");
        valores << QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'));
    }
    // The class is looked at only together with a series; a blank class means all classes of that
    // series.
    if (f.porSerie) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << f.serie.trimmed();
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = ? ");
            valores << f.turma.trimmed();
        }
    }
    // The cycle is applied on top of the series filter, not instead of it: series "1C" together
    // with Fundamental1 asks for both and finds nothing.
    QStringList series;
    switch (f.ciclo) {
    case Ciclo::Fundamental1: series = {"1S", "2S", "3S", "4S"}; break;
    case Ciclo::Fundamental2: series = {"5S", "6S", "7S", "8S"}; break;
    case Ciclo::FundamentalGeral: series = {"1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S"}; break;
    case Ciclo::Medio: series = {"1C", "2C", "3C", "4C"}; break;
    case Ciclo::Nenhum: break;
    }
    // One mark per series, so Medio gives IN (?,?,?,?) with four values. Ciclo::Nenhum leaves the
    // list empty and the clause out, since an empty IN () is not valid in standard SQL.
    if (!series.isEmpty()) {
        QStringList marcas;
        for (const QString& s : series) {
            marcas << QStringLiteral("?");
            valores << s;
        }
        sql += QStringLiteral("AND HISNUMSER IN (") + marcas.join(QLatin1Char(',')) + QStringLiteral(") ");
    }
    // The date used for sorting follows the kind of list: due date for debts, payment date for
    // payments. So porVencimento on a payments list sorts by the day paid, with the RGM settling
    // equal dates.
    const QString data = f.inadimplentes ? QStringLiteral("CARDATVEN") : QStringLiteral("CARDATPAG");
    sql += f.porVencimento ? QStringLiteral("ORDER BY ") + data + QStringLiteral(", CARNUMMAT")
                           : QStringLiteral("ORDER BY CARNUMMAT, ") + data;
    return consulta(sql, valores);
}

namespace {

using relatorio::Alinhamento;
using relatorio::Fonte;
using relatorio::TipoBanda;

// A Fonte with only size and weight set; the remaining members keep their defaults.
Fonte fonte(double pontos, bool negrito)
{
    Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// Draws the column titles between two rules 7 mm apart. Each tuple is text, left edge and width,
// and has to be kept in step by hand with the detail fields below it.
void colunas(relatorio::Banda& b, double y, const QList<std::tuple<QString, double, double>>& cols, double largura)
{
    b.linha(QPointF(0, y), QPointF(largura, y), 0.8);
    for (const auto& [texto, x, w] : cols)
        b.texto(QString(), QRectF(x, y + 1, w, 5), texto, fonte(9, true));
    b.linha(QPointF(0, y + 7), QPointF(largura, y + 7), 0.8);
}

}  // namespace

// Reads CARVALPAG, CARVALCAR and the columns named in the detail band, so the rows must come from
// a query that selects them, as buscaPorSerie does.
std::unique_ptr<relatorio::Relatorio> relatorioDePagamentos(const Linhas& linhas, const CabecalhoPorSerie& c)
{
    // VALOR is the amount paid when that is above zero, otherwise the title's own amount:
    // CARVALPAG 0 with CARVALCAR 350.00 prints 350.00. It goes into copies, leaving the caller's
    // rows as they were, and must be there before setLinhas.
    Linhas comValor;
    for (Linha l : linhas) {
        // An amount paid with a fine and interest may hold fractions of a
        // cent: the line prints it to the cent and the total adds that.
        l.insert(QStringLiteral("VALOR"),
                 listas::valorImpresso(l, dinheiro(l, "CARVALPAG").positivo() ? "CARVALPAG" : "CARVALCAR").reais());
        comValor << l;
    }
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("RELATÓRIO DE PAGAMENTOS"));
    r->setPapel(QPageSize::A4);
    r->setMargens({10, 10, 10, 10});
    r->setLinhas(comValor);
    // A4 is 210 mm wide, less two margins of 10.
    const double largura = 190;
    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 32);
    cab.texto(QStringLiteral("QRTitulo"), QRectF(0, 0, 120, 7), QStringLiteral("RELATÓRIO DE PAGAMENTOS"), fonte(14, true));
    cab.texto(QStringLiteral("QREmissao"), QRectF(120, 0, 70, 5), QStringLiteral("Data de emissão: ") + ui::dataBR(c.hoje),
              {}, Alinhamento::Direita);
    cab.texto(QStringLiteral("QRAno"), QRectF(0, 9, 80, 5), QStringLiteral("ANO LETIVO: ") + c.ano, fonte(10, true));
    cab.texto(QStringLiteral("QRPeriodo"), QRectF(0, 15, 120, 5), QStringLiteral("PERÍODO: ") + c.periodo, fonte(10, true));
    cab.texto(QStringLiteral("QRSerie"), QRectF(120, 15, 70, 5), c.serie, fonte(10, true), Alinhamento::Direita);
    colunas(cab, 22,
            {{"RGM", 0, 14}, {"Alunos", 15, 60}, {"Nosso Número ", 76, 26}, {"Ser", 103, 8}, {"Resp.", 112, 13},
             {"Par", 126, 8}, {"Crédito", 135, 20}, {"Valor", 160, 30}},
            largura);
    relatorio::Banda& d = r->banda(TipoBanda::Detalhe, 5.5);
    d.campo(QStringLiteral("QRRgm"), QRectF(0, 0.3, 14, 4.5), QStringLiteral("CARNUMMAT"), {}, fonte(8, false));
    // A name wider than its column flows over the row's next line.
    d.campoEmLinhas(QStringLiteral("QRNome"), QRectF(15, 0.3, 60, 4.5), QStringLiteral("ALUNOMALU"), fonte(8, false));
    d.campo(QStringLiteral("QRNosso"), QRectF(76, 0.3, 26, 4.5), QStringLiteral("CARNOSSO"), {}, fonte(8, false));
    d.campo(QStringLiteral("QRSer"), QRectF(103, 0.3, 8, 4.5), QStringLiteral("HISNUMSER"), {}, fonte(8, false));
    d.campo(QStringLiteral("QRResp"), QRectF(112, 0.3, 13, 4.5), QStringLiteral("ALUNUMCOD"), {}, fonte(8, false));
    d.campo(QStringLiteral("QRPar"), QRectF(126, 0.3, 8, 4.5), QStringLiteral("CARNUMPAR"), {}, fonte(8, false));
    d.campo(QStringLiteral("QRCredito"), QRectF(135, 0.3, 20, 4.5), QStringLiteral("CARDATCRE"),
            QStringLiteral("dd/mm/yyyy"), fonte(8, false));
    // Ends at 160 + 30 = 190, the same right edge as the total in the summary band (155 + 35), so
    // the figures line up.
    d.campo(QStringLiteral("QRValor"), QRectF(160, 0.3, 30, 4.5), QStringLiteral("VALOR"), QStringLiteral("###,##0.00"),
            fonte(8, false), Alinhamento::Direita);
    d.linha(QPointF(0, 5.2), QPointF(largura, 5.2), 0.1);
    relatorio::Banda& s = r->banda(TipoBanda::Resumo, 10);
    s.texto(QStringLiteral("QRTotalGeral"), QRectF(120, 2, 35, 5), QStringLiteral("TOTAL GERAL:"), fonte(10, true));
    s.total(QStringLiteral("QRSoma"), QRectF(155, 2, 35, 5), QStringLiteral("VALOR"), relatorio::Agregado::Soma,
            QStringLiteral("###,##0.00"), fonte(10, true));
    return r;
}

// Unlike the payments report, this one prints CARVALCAR alone, since its rows have no payment to
// show.
std::unique_ptr<relatorio::Relatorio> relatorioDeInadimplentes(const Linhas& linhas, const CabecalhoPorSerie& c)
{
    // A copy, because the printed amounts are put into the rows and the argument is const. Detail
    // and total both read CARVALCAR from it.
    Linhas impressas = linhas;
    listas::poeValoresImpressos(impressas, {"CARVALCAR"});
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("RELATÓRIO DE INADIMPLENTES"));
    r->setPapel(QPageSize::Letter);
    r->setMargens({10, 10, 10, 10});
    r->setLinhas(impressas);
    // Letter is 215.9 mm wide, less two margins of 10; the widths written as largura - 140 reach
    // the right margin.
    const double largura = 195.9;
    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 42);
    cab.figura(QStringLiteral("QRLogo"), QRectF(0, 0, 25, 18), c.logo);
    cab.texto(QStringLiteral("QREscola"), QRectF(30, 1, 110, 6), c.escola, fonte(12, true)).ajusta = true;
    cab.texto(QStringLiteral("QREmissao"), QRectF(140, 1, largura - 140, 5), QStringLiteral("Emissão: ") + ui::dataBR(c.hoje),
              {}, Alinhamento::Direita);
    cab.sistema(QStringLiteral("QRPagina"), QRectF(140, 7, largura - 140, 5), relatorio::Sistema::NumeroDaPagina,
                QStringLiteral("Página "), {}, Alinhamento::Direita);
    cab.texto(QStringLiteral("QRAno"), QRectF(30, 8, 80, 5), QStringLiteral("ANO LETIVO: ") + c.ano, fonte(10, true));
    cab.texto(QStringLiteral("QRTitulo"), QRectF(30, 14, 140, 7), QStringLiteral("RELATÓRIO DE INADIMPLENTES"),
              fonte(14, true));
    cab.texto(QStringLiteral("QRPeriodo"), QRectF(30, 22, 110, 5), QStringLiteral("PERÍODO: ") + c.periodo, fonte(10, true));
    cab.texto(QStringLiteral("QRSerie"), QRectF(140, 22, largura - 140, 5), c.serie, fonte(10, true), Alinhamento::Direita);
    colunas(cab, 31,
            {{"RGM", 0, 15}, {"NOME DO ALUNO", 17, 90}, {"PARCELA", 110, 20}, {"VENCTO", 132, 25}, {"VALOR", 165, 30}},
            largura);
    relatorio::Banda& d = r->banda(TipoBanda::Detalhe, 5.5);
    d.campo(QStringLiteral("QRRgm"), QRectF(0, 0.3, 15, 4.5), QStringLiteral("CARNUMMAT"));
    d.campo(QStringLiteral("QRNome"), QRectF(17, 0.3, 90, 4.5), QStringLiteral("ALUNOMALU")).ajusta = true;
    d.campo(QStringLiteral("QRParcela"), QRectF(110, 0.3, 20, 4.5), QStringLiteral("CARNUMPAR"));
    d.campo(QStringLiteral("QRVencto"), QRectF(132, 0.3, 25, 4.5), QStringLiteral("CARDATVEN"), QStringLiteral("dd/mm/yyyy"));
    d.campo(QStringLiteral("QRValor"), QRectF(160, 0.3, 35, 4.5), QStringLiteral("CARVALCAR"), QStringLiteral("###,##0.00"),
            {}, Alinhamento::Direita);
    d.linha(QPointF(0, 5.2), QPointF(largura, 5.2), 0.1);
    relatorio::Banda& s = r->banda(TipoBanda::Resumo, 10);
    s.texto(QStringLiteral("QRTotalGeral"), QRectF(120, 2, 35, 5), QStringLiteral("TOTAL GERAL:"), fonte(10, true));
    s.total(QStringLiteral("QRSoma"), QRectF(155, 2, 40, 5), QStringLiteral("CARVALCAR"), relatorio::Agregado::Soma,
            QStringLiteral("###,##0.00"), fonte(10, true));
    return r;
}

}  // namespace inadimplencia
