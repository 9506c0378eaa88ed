/*
 * Sums the titles of a school year into groups by parcel, series or school level and prints one
 * block per group. The query sorts by the column of the chosen filter, the grouping opens a new
 * group whenever that column's value changes, and the report turns each group into one row. The
 * same filter must therefore be passed to all three steps. Grand totals are accumulated while
 * grouping and travel inside the groups, so the report does no arithmetic of its own.
 */
#include "reports/finance/ResumoDoFinanceiro.h"
#include "db/TotalImpresso.h"
#include "db/Unidades.h"

#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

namespace financeiro {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;
using relatorio::TipoBanda;

namespace {

const QString kMascara = QStringLiteral("#,###,##0.00");

// The caption printed for a group, taken from its first title. It is kept apart from chaveDoGrupo
// so that the wording can change without altering where groups break.
QString textoDoGrupo(const QSqlRecord& r, FiltroDoResumo filtro)
{
    switch (filtro) {
    case FiltroDoResumo::Parcela:
        return r.value(QStringLiteral("CARNUMPAR")).toString();
    case FiltroDoResumo::Serie:
        return r.value(QStringLiteral("HISNUMSER")).toString();
    case FiltroDoResumo::Curso: {
        // Trimmed so that a padded code still finds its name; a code other than 0, 1 or 2 is
        // printed as it stands.
        const QString grau = r.value(QStringLiteral("CLACODGRA")).toString().trimmed();
        if (grau == QLatin1String("1"))
            return QStringLiteral("Ensino Fundamental");
        if (grau == QLatin1String("2"))
            return QStringLiteral("Ensino Médio");
        if (grau == QLatin1String("0"))
            return QStringLiteral("Educação Infantil");
        return grau;
    }
    }
    return {};
}

// The value whose change starts a new group. It must read the same column that
// buscaResumoDoFinanceiro sorts by for the filter; otherwise equal keys would not be adjacent and
// a group would be split.
QString chaveDoGrupo(const QSqlRecord& r, FiltroDoResumo filtro)
{
    switch (filtro) {
    case FiltroDoResumo::Parcela:
        return r.value(QStringLiteral("CARNUMPAR")).toString();
    case FiltroDoResumo::Serie:
        return r.value(QStringLiteral("HISNUMSER")).toString();
    case FiltroDoResumo::Curso:
        return r.value(QStringLiteral("CLACODGRA")).toString();
    }
    return {};
}

}  // namespace

// The two placeholders are bound in the order unit, then year. The text from
// db::titulosComAMatricula() sits between the select list and the WHERE, so it has to supply the
// whole FROM part and end with a separator.
db::Resultado buscaResumoDoFinanceiro(const QString& unidade, const QString& ano,
                                                          FiltroDoResumo filtro)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMUNI,CARTIPPAG,CARANOLET,CARVALPAG,CARVALMUL,"
        "CARPERDES,CARVALCAR,CARDATVEN,CARDATPAG,CARNUMPAR,CARNUMMAT,"
        "CLACODGRA,HISNUMSER ")
        + db::titulosComAMatricula() + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? ");
    // The sort is what makes the grouping work, not just a matter of presentation: gruposDoResumo
    // looks only at the previous row's key.
    switch (filtro) {
    case FiltroDoResumo::Parcela:
        sql += QStringLiteral("ORDER BY CARNUMPAR");
        break;
    case FiltroDoResumo::Serie:
        sql += QStringLiteral("ORDER BY HISNUMSER");
        break;
    case FiltroDoResumo::Curso:
        sql += QStringLiteral("ORDER BY CLACODGRA");
        break;
    }
    return db::executa(sql, {unidade, ano});
}

// One pass with two parallel lists: somas holds the accumulators and grupos the figures to print,
// and both get a new last element together. No rows give an empty list. CARVALPAG is the amount
// used throughout, for paid and unpaid titles alike.
QList<GrupoDoResumo> gruposDoResumo(const QList<QSqlRecord>& linhas, FiltroDoResumo filtro)
{
    static const QDate limite(1950, 1, 1);
    // Each title at the cent it is charged (a discounted fee of the
    // generation with remittance keeps a half cent: 1.351,925): a group's
    // line adds its titles' cents, and the grand totals printed beside it
    // add the same cents, so they are the sum of the group lines above.
    struct Somas {
        db::TotalImpresso gerado, pago, inadimplencia;
    };
    QList<GrupoDoResumo> grupos;
    QList<Somas> somas;
    Somas total;
    QString chave;
    for (const QSqlRecord& r : linhas) {
        const QString k = chaveDoGrupo(r, filtro);
        // The isEmpty test is needed for a first title with an empty key: chave also starts empty,
        // so the comparison alone would open no group and last() would be called on an empty list.
        if (grupos.isEmpty() || k != chave) {
            grupos << GrupoDoResumo{textoDoGrupo(r, filtro)};
            somas << Somas{};
            chave = k;
        }
        // Taken again for each title, since appending to the lists may move their elements and
        // leave an older reference dangling.
        GrupoDoResumo& g = grupos.last();
        Somas& s = somas.last();
        // Overwritten by each title, so the group ends with the type of its last one.
        g.tipo = r.value(QStringLiteral("CARTIPPAG")).toString();
        const db::Dinheiro valor = db::Dinheiro::deValor(r.value(QStringLiteral("CARVALPAG")));
        const QDate pagamento = r.value(QStringLiteral("CARDATPAG")).toDate();
        // Each title enters the generated sum and exactly one of the other two, so generated
        // equals paid plus default in each group and in the totals. Titles of 100,00 paid and
        // 50,00 unpaid give 150,00, 100,00 and 50,00.
        s.gerado += valor;
        total.gerado += valor;
        if (pagamento.isValid() && pagamento >= limite) {
            s.pago += valor;
            total.pago += valor;
        } else {
            s.inadimplencia += valor;
            total.inadimplencia += valor;
        }
        // Copied after each title, so the group is complete whenever its last title comes. The
        // totals include the groups before it: if the first group generated 150,00 and the second
        // 200,00, they carry 150,00 and 350,00.
        g.gerado = s.gerado;
        g.pago = s.pago;
        g.inadimplencia = s.inadimplencia;
        g.totalGerado = total.gerado;
        g.totalPago = total.pago;
        g.totalInadimplencia = total.inadimplencia;
    }
    return grupos;
}

// The grouping is already done, so the report needs no group band: each group is one detail row.
// An empty list leaves the headings without rows.
std::unique_ptr<relatorio::Relatorio> relatorioDoResumo(const QList<GrupoDoResumo>& grupos, FiltroDoResumo filtro,
                                                        const CabecalhoDoResumo& c)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("RESUMO DO FINANCEIRO"));
    r->setPapel(QPageSize::Letter);
    const Fonte normal{Familia::Proporcional, 9};
    const Fonte negrito{Familia::Proporcional, 9, true};
    const Fonte total{Familia::Proporcional, 12, true};

    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 40);
    cab.figura(QStringLiteral("logo"), QRectF(0, 0, 30, 18), c.logo);
    cab.texto(QStringLiteral("unidade"), QRectF(32, 0, 110, 6), c.unidade, Fonte{Familia::Proporcional, 12, true}).ajusta =
        true;
    cab.texto(QStringLiteral("emissao"), QRectF(145, 0, 50, 5), QStringLiteral("Data de emissão: ") + ui::dataBR(c.emissao),
              normal, Alinhamento::Direita);
    cab.sistema(QStringLiteral("pagina"), QRectF(145, 6, 50, 5), relatorio::Sistema::NumeroDaPagina,
                QStringLiteral("Página: "), normal, Alinhamento::Direita);
    cab.texto(QStringLiteral("ano"), QRectF(32, 8, 80, 5), QStringLiteral("ANO LETIVO: ") + c.ano, normal);
    cab.texto(QStringLiteral("titulo"), QRectF(0, 20, 196, 7), QStringLiteral("RESUMO DO FINANCEIRO"), total,
              Alinhamento::Centro);
    const QString heading = filtro == FiltroDoResumo::Parcela ? QStringLiteral("PARCELA")
                            : filtro == FiltroDoResumo::Serie ? QStringLiteral("SÉRIE")
                                                              : QStringLiteral("CURSO");
    // The member total names the field for the grand total under the column, and is null for the
    // two text columns that have none.
    struct Coluna {
        QString titulo;
        const char* campo;
        const char* total;
        double x, largura;
    };
    const QList<Coluna> colunas = {{heading, "GRUPO", nullptr, 0, 45},
                                   {QStringLiteral("TIPO"), "TIPO", nullptr, 46, 12},
                                   {QStringLiteral("VR GERADO"), "GERADO", "TOTALGERADO", 60, 42},
                                   {QStringLiteral("VR PAGO"), "PAGO", "TOTALPAGO", 104, 42},
                                   {QStringLiteral("INADIMPLENCIA"), "INADIMPLENCIA", "TOTALINADIMPLENCIA", 148, 48}};
    // The height of 12 holds two lines, the group at 0.5 and the running grand totals at 6. The
    // totals are therefore printed under each group, not just at the end.
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 12);
    for (int i = 0; i < colunas.size(); ++i) {
        const Coluna& k = colunas[i];
        // From the third column on the values are amounts and align right, heading included. A
        // column inserted before them would need this index changed.
        const Alinhamento a = i >= 2 ? Alinhamento::Direita : Alinhamento::Esquerda;
        cab.texto({}, QRectF(k.x, 33, k.largura, 5), k.titulo, negrito, a);
        detalhe.campo(QString::fromLatin1(k.campo), QRectF(k.x, 0.5, k.largura, 4.5), QString::fromLatin1(k.campo), {},
                      normal, a);
        if (k.total)
            detalhe.campo(QString::fromLatin1(k.total), QRectF(k.x, 6, k.largura, 5.5), QString::fromLatin1(k.total),
                          {}, total, a);
    }
    // Ends at 58, just short of the first amount column at 60.
    detalhe.texto(QStringLiteral("rotuloTotal"), QRectF(0, 6, 58, 5.5), QStringLiteral("TOTAL GERAL:"), total);
    cab.linha(QPointF(0, 38.5), QPointF(196, 38.5));

    relatorio::Linhas dados;
    // The keys must equal the names given in colunas, because the bands find their values by them.
    for (const GrupoDoResumo& g : grupos) {
        relatorio::Linha d;
        d.insert(QStringLiteral("GRUPO"), g.texto);
        d.insert(QStringLiteral("TIPO"), g.tipo);
        d.insert(QStringLiteral("GERADO"), ui::formataMascara(g.gerado, kMascara));
        d.insert(QStringLiteral("PAGO"), ui::formataMascara(g.pago, kMascara));
        d.insert(QStringLiteral("INADIMPLENCIA"), ui::formataMascara(g.inadimplencia, kMascara));
        d.insert(QStringLiteral("TOTALGERADO"), ui::formataMascara(g.totalGerado, kMascara));
        d.insert(QStringLiteral("TOTALPAGO"), ui::formataMascara(g.totalPago, kMascara));
        d.insert(QStringLiteral("TOTALINADIMPLENCIA"), ui::formataMascara(g.totalInadimplencia, kMascara));
        dados << d;
    }
    r->setLinhas(dados);
    return r;
}

}  // namespace financeiro
