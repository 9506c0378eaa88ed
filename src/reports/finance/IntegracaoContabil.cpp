/*
 * Reads the paid titles of a unit for a month or a year, adds them up by course level and prints
 * one table with the cheque totals below it. The rows of buscaIntegracao go through
 * acumulaIntegracao into an Integracao, which imprimeIntegracao lays out. In that struct rotulos
 * and niveis run in parallel, one label for each row of figures. The search and the accumulation
 * need the same belmoro flag, and the accumulation and the header the same liquidos flag, or the
 * net column prints only zeros.
 */
#include "reports/finance/IntegracaoContabil.h"
#include "db/TotalImpresso.h"
#include "db/AnoLetivo.h"
#include "db/Unidades.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"

#include <QStringList>

namespace financeiro {

namespace {

QString figura(db::Dinheiro v) { return ui::formataMascara(v, QStringLiteral("###,##0.00")); }

// A row of figures at their columns, each condensed when it would reach the
// next one (the last, the page edge): sums of millions stay whole.
void figurasNasColunas(matricial::Trabalho& t, int linha, const QList<int>& colunas, const QList<db::Dinheiro>& valores,
                    bool negrito)
{
    // Each figure may reach the column before its neighbour's: with columns 21 and 33 the first
    // one ends by 32. The loop runs over colunas, so valores must hold at least as many entries.
    for (int i = 0; i < colunas.size(); ++i)
        t.impNaLargura(linha, colunas.at(i), figura(valores.at(i)), i + 1 < colunas.size() ? colunas.at(i + 1) - 1 : 0,
                       negrito);
}

}  // namespace

db::Lido<listas::Linhas> buscaIntegracao(const FiltroDaIntegracao& f)
{
    QString sql = QStringLiteral(
        "SELECT CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARVALMUL, CARTIPBAI, CARCONCHE, CARCHEQUE, HISNUMSER, "
        "CLAVALIND, CARVALLIQ ")
        + db::titulosComAMatricula() + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARDATPAG IS NOT NULL ");
    // The placeholders are bound by position, so every condition added below must append its
    // values in the same order as its text.
    QVariantList valores{f.unidade};
    if (f.belmoro) {
        // The payments of the school year's titles: the month's of whichever
        // calendar year they were made in (an enrolment paid in the December
        // before it, a fee paid after 31/12).
        sql += QStringLiteral("AND CARANOLET = " LISTAS_TEXTO " ");
        valores << f.anoLetivo;
        if (!f.anual) {
            // A month that gives no dates ends in a failure with a message, so that it can't be
            // mistaken for a period without payments.
            const auto datas = db::DatasDoAnoLetivo::doMes(QString::number(f.mes));
            if (!datas)
                return db::Falhou{QStringLiteral("Busca"), QStringLiteral("Mês ou dia inválido.")};
            sql += datas->condicao(QStringLiteral("CARDATPAG"), valores) + QLatin1Char(' ');
        }
    } else {
        // The payments made in the calendar year (and month), of any school year.
        if (!f.anual) {
            // The month's placeholder comes before the year's in the text, so f.mes is appended
            // first.
            sql += QStringLiteral("AND EXTRACT(MONTH FROM CARDATPAG) = ? ");
            valores << f.mes;
        }
        // Type 'D' is left out only here; the Belmoro branch keeps it. A title with a null type
        // drops out as well, because a comparison with null is not true in SQL. A year that isn't
        // a number becomes 0 and finds nothing.
        sql += QStringLiteral("AND EXTRACT(YEAR FROM CARDATPAG) = ? AND CARTIPPAG <> 'D' ");
        valores << f.anoLetivo.toInt();
    }
    sql += QStringLiteral("ORDER BY CLANUMSEQ, CARNUMPAR, CARNUMMAT");
    return listas::consulta(sql, valores);
}

// The code must match exactly, capitals included. The edition matters: "J1" is level 1 only in
// Belmoro, and "3E" is level 5 elsewhere but 0 there. The result counts from 1, so
// acumulaIntegracao subtracts 1 to index its rows.
int nivelDaIntegracao(const QString& serie, bool belmoro)
{
    static const QStringList infantil{"N1", "N2", "N3"};
    static const QStringList infantilBelmoro{"MM", "PP", "M1", "M2", "N1", "J1", "N2", "J2", "N3", "JJ"};
    if ((belmoro ? infantilBelmoro : infantil).contains(serie))
        return 1;
    if (QStringList{"1S", "2S", "3S", "4S"}.contains(serie))
        return 2;
    if (QStringList{"5S", "6S", "7S", "8S"}.contains(serie))
        return 3;
    if (QStringList{"1C", "2C", "3C"}.contains(serie))
        return 4;
    if (!belmoro && QStringList{"3E", "4E"}.contains(serie))
        return 5;
    return 0;
}

Integracao acumulaIntegracao(const listas::Linhas& linhas, bool belmoro, bool liquidos)
{
    Integracao r;
    r.rotulos = {QStringLiteral("Ed. Infantil"), QStringLiteral("E. Fundamental 1"), QStringLiteral("E. Fundamental 2"),
                 QStringLiteral("Ensino Médio")};
    // Level 5 exists only outside Belmoro, just as in nivelDaIntegracao. The two must agree, since
    // the level indexes niveis directly.
    if (!belmoro)
        r.rotulos << QStringLiteral("Ensino Normal");
    // Each figure adds its titles' cents, as the rows print them.
    QList<std::array<db::TotalImpresso, 4>> niveis(r.rotulos.size());
    db::TotalImpresso cheques, predatados;
    // A payment whose record of the year was deleted ("Excluir Histórico")
    // has no series: it was received all the same, and goes on a line of
    // its own with a blank level, after the others.
    qsizetype semSerie = -1;
    for (const listas::Linha& l : linhas) {
        const QString serie = listas::texto(l, "HISNUMSER");
        int n = nivelDaIntegracao(serie, belmoro);
        // A series that is filled in but belongs to no level is skipped whole, its cheques
        // included.
        if (n == 0 && !serie.isEmpty())
            continue;
        if (n == 0) {
            // The extra line is created at the first payment that needs it and reused afterwards.
            // With five levels semSerie becomes 5 and n becomes 6, which is niveis[5].
            if (semSerie < 0) {
                semSerie = r.rotulos.size();
                r.rotulos << QString();
                niveis.append(std::array<db::TotalImpresso, 4>{});
            }
            n = int(semSerie) + 1;
        }
        // This reference is taken after the append above, which may move the list's elements.
        auto& nivel = niveis[n - 1];
        const db::Dinheiro pago = listas::dinheiro(l, "CARVALPAG");
        const QString baixa = listas::texto(l, "CARTIPBAI");
        // Any other settlement code adds to neither column, though the payment still counts for
        // the cheque totals below.
        if (baixa == QLatin1String("M"))
            nivel[Integracao::Manual] += pago;
        else if (baixa == QLatin1String("A"))
            nivel[Integracao::Automatico] += pago;
        if (listas::dinheiro(l, "CARVALMUL").positivo())
            nivel[Integracao::Multa] += listas::dinheiro(l, "CARVALMUL");
        if (liquidos && listas::dinheiro(l, "CARVALLIQ").positivo())
            nivel[Integracao::Liquido] += listas::dinheiro(l, "CARVALLIQ");
        const QString cheque = listas::texto(l, "CARCHEQUE");
        if (cheque == QLatin1String("S"))
            cheques += pago;
        else if (cheque == QLatin1String("P"))
            predatados += pago;
    }
    // The array positions follow the order of Integracao::Coluna, so a change to the enum must be
    // made here too.
    for (const auto& n : niveis)
        r.niveis << std::array<db::Dinheiro, 4>{n[0], n[1], n[2], n[3]};
    r.cheques = cheques;
    r.predatados = predatados;
    return r;
}

void imprimeIntegracao(matricial::Trabalho& t, const Integracao& g, const CabecalhoDaIntegracao& c)
{
    t.impNaLargura(2, 2, QStringLiteral("ANO LETIVO: ") + c.anoLetivo + QStringLiteral("  -  ") + c.escola);
    t.imp(3, 2, QStringLiteral("INTEGRAÇÃO CONTÁBIL"));
    t.imp(4, 2, QStringLiteral("DATA DE EMISSÃO: ") + c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t.imp(5, 2, c.anual ? QStringLiteral("RELATÓRIO ANUAL") : QStringLiteral("MÊS: ") + c.mes);
    // Without the net amounts the total moves left into their column, 57.
    const int colunaDoTotal = c.liquidos ? 68 : 57;
    const QList<int> colunas = c.liquidos ? QList<int>{21, 33, 43, 57, 68} : QList<int>{21, 33, 43, 57};
    // The lambda is generic because it takes both a level's amounts and the running sums, which
    // are arrays of different types. Its order must match colunas: manual, fine, automatic, net
    // when asked for, total.
    auto figuras = [&c](const auto& n, db::Dinheiro total) {
        QList<db::Dinheiro> f{n[Integracao::Manual], n[Integracao::Multa], n[Integracao::Automatico]};
        if (c.liquidos)
            f << n[Integracao::Liquido];
        return f << total;
    };
    t.impNegrito(7, 2, QStringLiteral("CURSO"));
    t.impNegrito(7, 21, QStringLiteral("MANUAL"));
    t.impNegrito(7, 33, QStringLiteral("MULTA"));
    t.impNegrito(7, 43, QStringLiteral("AUTOMÁTICO"));
    if (c.liquidos)
        t.impNegrito(7, 57, QStringLiteral("LÍQUIDO"));
    t.impNegrito(7, colunaDoTotal, QStringLiteral("TOTAL"));
    std::array<db::TotalImpresso, 4> somas{};
    db::TotalImpresso total;
    // With five levels the rows are 8 to 12, the dashes 13, the sums 14, the cheque totals 17 and
    // 18 and the grand total 19.
    int linha = 8;
    for (int i = 0; i < g.niveis.size(); ++i, ++linha) {
        const auto& n = g.niveis.at(i);
        t.imp(linha, 2, g.rotulos.at(i));
        // The net amount is shown beside the others but stays out of the total.
        const db::Dinheiro doNivel = n[Integracao::Manual] + n[Integracao::Multa] + n[Integracao::Automatico];
        figurasNasColunas(t, linha, colunas, figuras(n, doNivel), false);
        total += doNivel;
        for (int k = 0; k < 4; ++k)
            somas[k] += n[k];
    }
    t.imp(linha, 21, QStringLiteral("----------"));
    t.imp(linha, 33, QStringLiteral("--------"));
    t.imp(linha, 43, QStringLiteral("----------"));
    // These dashes stand under the net column or, without it, under the total; the ones at 68 are
    // needed only when both are printed.
    t.imp(linha, 57, QStringLiteral("----------"));
    if (c.liquidos)
        t.imp(linha, 68, QStringLiteral("----------"));
    ++linha;
    figurasNasColunas(t, linha, colunas, figuras(somas, total), true);
    linha += 3;
    t.impNegrito(linha, 2, QStringLiteral("Total de Cheques: "));
    t.imp(linha, 20, figura(g.cheques));
    ++linha;
    t.impNegrito(linha, 2, QStringLiteral("Total de Cheques Predatados: "));
    t.imp(linha, 31, figura(g.predatados));
    ++linha;
    t.impNegrito(linha, 2, QStringLiteral("Total Geral: "));
    t.imp(linha, 15, figura(total));
}

}  // namespace financeiro
