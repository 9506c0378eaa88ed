/*
 * Searches the payments of a unit and prints them in one of three layouts: by student, by parcel
 * with subtotals, or only the titles whose paid amount differs from their value. buscaPagamentos
 * builds the query from the filter, and imprimePagamentos takes the rows as a list and keeps the
 * running totals. The layouts notice a new student or parcel by comparing each row with the one
 * before, so the order chosen by porParcela in the filter must suit the layout. valorListado picks
 * the amount for the first two layouts; the differences work out their own.
 */
#include "reports/finance/ListaDePagamentos.h"
#include "db/Unidades.h"

#include "app/Pagador.h"
#include "db/AnoLetivo.h"
#include "db/Banco.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/Consulta.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/RelacoesDasEdicoes.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <tuple>

namespace financeiro {

namespace {

QString nomeDoResponsavel(const QSqlRecord& r)
{
    return nomeDoPagador(r.value(QStringLiteral("ALUMAERES")).toString(), r.value(QStringLiteral("RESNOMPAI")).toString(),
                         r.value(QStringLiteral("RESNOMMAE")).toString(), r.value(QStringLiteral("RESNOMTER")).toString());
}

QString data(const QSqlRecord& r, const char* campo) { return ui::dataBR(r.value(QString::fromLatin1(campo)).toDate()); }

db::Dinheiro numero(const QSqlRecord& r, const char* campo) { return db::Dinheiro::deValor(r.value(QString::fromLatin1(campo))); }

// The list's header is the payments list header, with the headings of the
// layouts without a type column.
CabecalhoDaRelacao cabecalhoDaLista(const CabecalhoDePagamentos& c, LayoutDePagamentos layout)
{
    CabecalhoDaRelacao r = cabecalhoDaEdicao(layout == LayoutDePagamentos::Diferencas);
    // The fields are copied by position, so both lists must name them in the same order. Swapping
    // inicio and fim in one of them would still compile.
    std::tie(r.escola, r.inicio, r.fim, r.serie, r.turma, r.emissao) =
        std::tie(c.escola, c.inicio, c.fim, c.serie, c.turma, c.emissao);
    return r;
}

void imprimeNomes(matricial::Trabalho& t, int linha, const QSqlRecord& r, int modelo)
{
    t.imp(linha, 2, r.value(QStringLiteral("CARNUMMAT")).toString());
    t.impCondensado(linha, 8, nomeDoResponsavel(r).left(29));
    QString aluno = r.value(QStringLiteral("ALUNOMALU")).toString();
    // The search for model 2 lets several types through, so the type is added to the name to tell
    // them apart: ANA with type P prints as "ANA-P".
    if (modelo == 2)
        aluno += QLatin1Char('-') + r.value(QStringLiteral("CARTIPPAG")).toString();
    t.impCondensado(linha, 26, aluno.left(29));
}

// Serves the layouts by student and by parcel; the differences print their dates at other columns.
void imprimeDatasEValor(matricial::Trabalho& t, int linha, const QSqlRecord& r, db::Dinheiro valor)
{
    t.imp(linha, 47, data(r, "CARDATVEN"));
    t.imp(linha, 59, data(r, "CARDATPAG"));
    imprimeValorDaLinha(t, linha, ui::formataMascara(valor, QStringLiteral("#,##0.00")));
}

}  // namespace

// Model 1 is bound to the school year and to a type, while the other models take any year and any
// type but 'D'. The conditions and valores grow side by side, because the placeholders are filled
// by position.
db::Resultado buscaPagamentos(const FiltroDePagamentos& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
        "CARCHEQUE, CARPERDES, ALUNOMALU, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, CLAVALIND, CARVALLIQ ")
        + db::titulosComAMatricula() + db::juncaoDaFamilia() + QStringLiteral("WHERE CARNUMUNI = ? ");
    QVariantList valores{f.unidade};
    // Model 1 lists the window's school year, whatever years the period
    // typed runs over.
    if (f.modelo == 1) {
        sql += QStringLiteral("AND CARANOLET = ? ");
        valores << f.anoLetivo;
    }
    if (f.modelo == 1) {
        // With no box ticked, model 1 lists type 'P' only.
        if (!f.reserva && !f.material && !f.eventos) {
            sql += QStringLiteral("AND CARTIPPAG = 'P' ");
        }
        // Each box asks for its own type: two boxes together find nothing.
        if (f.eventos)
            sql += QStringLiteral("AND CARTIPPAG = 'E' ");
        if (f.material)
            sql += QStringLiteral("AND CARTIPPAG = 'M' ");
        if (f.reserva)
            sql += QStringLiteral("AND CARTIPPAG = 'R' ");
    } else {
        // A null type fails this comparison too, so such titles are not listed.
        sql += QStringLiteral("AND CARTIPPAG <> 'D' ");
    }
    // A title without a payment date fails both sides, so only paid titles pass. The placeholder
    // needs its date even when the first side already decides.
    sql += QStringLiteral("AND (CARDATPAG IS NOT NULL OR CARDATPAG > ?) ");
    valores << QDate(1900, 1, 1);
    // Only anoAnterior outside model 2 drops the period; in model 1 the school year then remains
    // as the limit. condicao receives valores too, so its place among the appended conditions
    // matters.
    if (f.modelo == 2 || !f.anoAnterior)
        sql += db::DatasDoAnoLetivo::doPeriodo(f.inicio, f.fim).condicao(QStringLiteral("CARDATPAG"), valores)
               + QLatin1Char(' ');
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << f.serie;
    }
    // A class typed without a series is ignored.
    if (!f.turma.trimmed().isEmpty() && !f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << f.turma;
    }
    // The second column settles the order inside each group, so a student's parcels, or a parcel's
    // students, come out in sequence.
    sql += f.porParcela ? QStringLiteral("ORDER BY CARNUMPAR, CARNUMMAT") : QStringLiteral("ORDER BY CARNUMMAT, CARNUMPAR");
    return db::executa(sql, valores);
}

// The net amount is returned as it is, even when zero. Otherwise a payment of 480 gives 480, and a
// paid amount of zero falls back to CLAVALIND.
db::Dinheiro valorListado(const QSqlRecord& r, bool liquido)
{
    if (liquido)
        return numero(r, "CARVALLIQ");
    const db::Dinheiro pago = numero(r, "CARVALPAG");
    return pago.positivo() ? pago : numero(r, "CLAVALIND");
}

void imprimePagamentos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, LayoutDePagamentos layout,
                       const CabecalhoDePagamentos& cabecalho, bool liquido)
{
    const CabecalhoDaRelacao c = cabecalhoDaLista(cabecalho, layout);
    PaginaDaRelacao p(t, c);
    db::TotalImpresso total;
    db::TotalImpresso totalDaParcela;
    // Holds the RGM or the parcel of the previous row, depending on the layout; empty means that
    // no row has been printed yet.
    QString ultimo;
    switch (layout) {
    case LayoutDePagamentos::PorAluno:
        for (const QSqlRecord& r : linhas) {
            const QString rgm = r.value(QStringLiteral("CARNUMMAT")).toString();
            // The names appear on the student's first row only; the following rows carry just
            // dates and amount.
            if (rgm != ultimo)
                imprimeNomes(t, p.linha, r, cabecalho.modelo);
            const db::Dinheiro valor = valorListado(r, liquido);
            imprimeDatasEValor(t, p.linha, r, valor);
            total += valor;
            p.avanca();
            ultimo = rgm;
        }
        // The row after the last payment stays blank before the total.
        ++p.linha;
        imprimeTotalDaLista(t, p.linha, total);
        break;
    case LayoutDePagamentos::PorParcela: {
        // A parcel's total (a blank line and the total) and the next parcel's
        // heading with its first row each stay on one page.
        auto fechaGrupo = [&](const QSqlRecord* proxima) {
            // Nothing is closed before the first parcel. For rows of parcels 1, 1 and 2 the calls
            // print heading 1, then total 1 with heading 2, and the call after the loop prints
            // total 2.
            if (!ultimo.isEmpty()) {
                p.reserva(2);
                ++p.linha;
                t.impNegrito(p.linha, 2,
                             QStringLiteral("Total: ") + ui::formataMascara(totalDaParcela, QStringLiteral("R$ ###,##0.00")));
                totalDaParcela = {};
                // If no new page starts, rows ending with p.linha at 20 put the total on 21, the
                // next heading on 23 and its first row on 25.
                p.linha += 2;
            }
            // A null pointer closes the last parcel without opening another.
            if (proxima) {
                p.reserva(3);
                t.imp(p.linha, 2, QStringLiteral("Parcela: ") + proxima->value(QStringLiteral("CARNUMPAR")).toString());
                totalDaParcela = {};
                p.linha += 2;
            }
        };
        for (const QSqlRecord& r : linhas) {
            const QString parcela = r.value(QStringLiteral("CARNUMPAR")).toString();
            // The group must change before this row is added, or its amount would fall into the
            // previous parcel's total.
            if (parcela != ultimo)
                fechaGrupo(&r);
            imprimeNomes(t, p.linha, r, cabecalho.modelo);
            const db::Dinheiro valor = valorListado(r, liquido);
            imprimeDatasEValor(t, p.linha, r, valor);
            totalDaParcela += valor;
            total += valor;
            p.avanca();
            ultimo = parcela;
        }
        // With no rows this prints nothing, and only the grand total follows.
        fechaGrupo(nullptr);
        p.reserva(3);
        p.linha += 2;
        imprimeTotalGeral(t, p.linha, total);
        break;
    }
    case LayoutDePagamentos::Diferencas: {
        db::TotalImpresso totalTitulos;
        db::TotalImpresso totalPago;
        for (const QSqlRecord& r : linhas) {
            const QVariant carvalcar = r.value(QStringLiteral("CARVALCAR"));
            // A positive CARVALCAR is the title's value; otherwise it is worked out from CLAVALIND
            // and the percentage in CARPERDES, to the cent.
            const db::Dinheiro valorTitulo = !carvalcar.isNull() && db::Dinheiro::deValor(carvalcar).positivo()
                                                 ? db::Dinheiro::deValor(carvalcar)
                                                 : numero(r, "CLAVALIND").percentualNoCentavo(numero(r, "CARPERDES"));
            // A null CARVALCAR makes the paid amount count as zero, whatever CARVALPAG holds.
            const db::Dinheiro pago = carvalcar.isNull() ? db::Dinheiro() : numero(r, "CARVALPAG");
            // Equal amounts are left out of the totals as well as the list: 500 against 500 is
            // skipped, 500 against 480 is printed. Skipping before ultimo is set lets the name
            // appear with the student's first title that differs.
            if (pago == valorTitulo)
                continue;
            const QString rgm = r.value(QStringLiteral("CARNUMMAT")).toString();
            if (rgm != ultimo) {
                t.imp(p.linha, 2, rgm);
                t.impCondensado(p.linha, 8, nomeDoResponsavel(r).left(29));
            }
            t.imp(p.linha, 29, data(r, "CARDATVEN"));
            t.imp(p.linha, 40, data(r, "CARDATPAG"));
            // The values may take more than one row. The rows used, less one, are added here
            // because p.avanca below moves past the last of them.
            p.linha += imprimeValoresDaDiferenca(
                           t, p.linha, ui::formataMascara(valorTitulo, QStringLiteral("#,##0.00")),
                           numero(r, "CARPERDES"),
                           ui::formataMascara(pago, QStringLiteral("#,##0.00")), r.value(QStringLiteral("RESNUMTEL")).toString())
                       - 1;
            totalTitulos += valorTitulo;
            totalPago += pago;
            p.avanca();
            ultimo = rgm;
        }
        // These totals cover the listed titles only, so they compare what was due and paid among
        // the differences, not in the whole period.
        p.linha += 2;
        imprimeTotaisDaDiferenca(t, p.linha, totalTitulos, totalPago);
        break;
    }
    }
}


}  // namespace financeiro
