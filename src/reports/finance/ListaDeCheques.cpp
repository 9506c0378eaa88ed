/*
 * Lists the titles of a unit and school year paid by cheque in a period, each followed by the
 * cheques recorded for it. After validaFiltroDeCheques accepts the dates, buscaPagamentosComCheque
 * reads the titles and ChequesDosTitulos::carrega reads all the cheques at once into a hash.
 * imprimeCheques then walks the titles and asks doTitulo for the cheques of each. The hash keys
 * hold neither unit nor year, so the cheques must be loaded for the same unit and the year given
 * by anoDosTitulos.
 */
#include "reports/finance/ListaDeCheques.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

namespace financeiro {

namespace {

// The separator keeps neighbouring values apart: RGM 12 with parcel 3 gives "12|3|P", while RGM 1
// with parcel 23 gives "1|23|P". Loading and lookup must both build the key here.
QString chave(const QString& rgm, const QString& parcela, const QString& tipo)
{
    return rgm + QLatin1Char('|') + parcela + QLatin1Char('|') + tipo;
}

// Null and text that isn't a number both give 0, which doTitulo takes as no event.
int evento(const Linha& r, const char* coluna)
{
    const QVariant v = r.value(QString::fromLatin1(coluna));
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

// An empty answer means the filter is accepted. A period from 20/12 to 10/01 is refused outside
// Belmoro. The order of the dates isn't checked here: a reversed period simply matches no title in
// the search.
QString validaFiltroDeCheques(const FiltroDeCheques& f)
{
    if (!f.belmoro && f.inicio.year() != f.fim.year())
        return QStringLiteral("Selecione datas apenas entre o mesmo ano.");
    return {};
}

QString anoDosTitulos(const FiltroDeCheques& f)
{
    return f.anoLetivo;
}

db::Lido<Linhas> buscaPagamentosComCheque(const FiltroDeCheques& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARCHEBAN, CARNUMCHE, CARNUMPAR, CARTIPBAI, "
        "CARCONCHE, CARCHEQUE, CARTIPPAG, CARCODEVE, ALUNOMALU, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, "
        "CLAVALIND ")
        + db::titulosComAMatricula() + db::juncaoDaFamilia() + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " ");
    QVariantList valores{f.unidade};
    // Outside Belmoro each mark other than 'N' is accepted, 'P' included, but a null mark or type
    // fails the comparison and drops out.
    sql += f.belmoro ? QStringLiteral("AND CARCHEQUE = 'S' ")
                     : QStringLiteral("AND CARCHEQUE <> 'N' AND CARTIPPAG <> 'D' ");
    // Both ends of the period are included. The values below follow the order of the placeholders:
    // the 1900 date, start, end, year.
    sql += QStringLiteral("AND CARDATPAG > ? AND CARDATPAG BETWEEN ? AND ? "
                          "AND CARANOLET = " LISTAS_TEXTO " ");
    valores << QDate(1900, 1, 1) << f.inicio << f.fim << anoDosTitulos(f);
    // The class narrows the search only together with a series.
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = " LISTAS_TEXTO " ");
        valores << f.serie.trimmed();
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = " LISTAS_TEXTO " ");
            valores << f.turma.trimmed();
        }
    }
    // imprimeCheques relies on this order: it prints a student's name only when the RGM changes.
    sql += QStringLiteral("ORDER BY CARNUMMAT, CARNUMPAR");
    return listas::consulta(sql, valores);
}

db::Lido<ChequesDosTitulos> ChequesDosTitulos::carrega(const QString& unidade, const QString& ano)
{
    // Ordering by CHEQID fixes the order in which a title's cheques are appended and later
    // printed.
    const auto linhas = listas::consulta(
        QStringLiteral("SELECT CHEQNUMMAT, CHEQNUMPAR, CHEQTIPPAG, CHEQCODEVE, CHEQBANCO, CHEQNUMCHE, CHEQVALOR, CHEQMEMO "
                       "FROM XOVDCHEQUE WHERE CHEQNUMUNI = " LISTAS_TEXTO " AND CHEQANOLET = " LISTAS_TEXTO
                       " ORDER BY CHEQID"),
        {unidade, ano});
    if (!linhas)
        return linhas.falha();
    ChequesDosTitulos c;
    for (const Linha& l : *linhas)
        c.cheques_[chave(listas::texto(l, "CHEQNUMMAT"), listas::texto(l, "CHEQNUMPAR"), listas::texto(l, "CHEQTIPPAG"))]
            .append(l);
    return c;
}

// A title without recorded cheques gets an empty list, since the hash answers an unknown key with
// one.
Linhas ChequesDosTitulos::doTitulo(const Linha& t, bool asterisco) const
{
    Linhas r;
    const int codigo = evento(t, "CARCODEVE");
    for (const Linha& c : cheques_.value(
             chave(listas::texto(t, "CARNUMMAT"), listas::texto(t, "CARNUMPAR"), listas::texto(t, "CARTIPPAG")))) {
        // A title with code 7 takes only cheques with code 7, while a title with code 0 takes
        // every cheque under its key.
        if (codigo != 0 && evento(c, "CHEQCODEVE") != codigo)
            continue;
        if (asterisco && !c.value(QStringLiteral("CHEQMEMO")).toString().startsWith(QLatin1Char('*')))
            continue;
        r.append(c);
    }
    return r;
}

CabecalhoDaRelacao cabecalhoDosCheques()
{
    CabecalhoDaRelacao c;
    c.titulo = {QStringLiteral("RELAÇÃO DE PAGAMENTOS COM CHEQUE")};
    // These positions go with the columns used in imprimeCheques; moving one means moving the
    // other.
    c.colunas = {{2, QStringLiteral("RGM")},     {10, QStringLiteral("NOME ")},     {32, QStringLiteral("BANCO")},
                 {40, QStringLiteral("N.CHEQUE")}, {49, QStringLiteral("TIPO")},      {55, QStringLiteral("DATA PGTO")},
                 {66, QStringLiteral("PARC")},   {72, QStringLiteral("VALOR")}};
    c.regua = false;
    return c;
}

void imprimeCheques(matricial::Trabalho& t, const Linhas& titulos, const ChequesDosTitulos& cheques,
                    const CabecalhoDaRelacao& cabecalho, bool asterisco)
{
    PaginaDaRelacao p(t, cabecalho);
    db::TotalImpresso total;
    QString anterior;
    for (const Linha& r : titulos) {
        const QString rgm = listas::texto(r, "CARNUMMAT");
        if (rgm != anterior) {
            t.imp(p.linha, 2, rgm);
            t.impCondensado(p.linha, 10, listas::texto(r, "ALUNOMALU").left(29));
        }
        t.imp(p.linha, 32, listas::texto(r, "CARCHEBAN").left(29));
        // A cheque number longer than the room before the kind condenses
        // (and moves left) to end there.
        t.impNaLargura(p.linha, 47, listas::texto(r, "CARNUMCHE"), 49);
        const QString cheque = listas::texto(r, "CARCHEQUE");
        const QString compensado = listas::texto(r, "CARCONCHE");
        // The first match wins. A cheque marked "S" prints "C" even when CARCONCHE is "N"; "NC"
        // needs a mark other than "P" or "S". When nothing matches, the kind stays blank.
        QString tipo;
        if (cheque == QLatin1String("P"))
            tipo = QStringLiteral("P");
        else if (cheque == QLatin1String("S") || compensado == QLatin1String("S"))
            tipo = QStringLiteral("C");
        else if (compensado == QLatin1String("N"))
            tipo = QStringLiteral("NC");
        t.imp(p.linha, 50, tipo);
        t.imp(p.linha, 55, ui::dataBR(r.value(QStringLiteral("CARDATPAG")).toDate()));
        t.imp(p.linha, 67, listas::texto(r, "CARNUMPAR"));
        // CARVALCAR only decides which amount is listed. With 500 there and 480 paid the line
        // shows 480; with it null or zero the line shows CLAVALIND.
        const double valor = dinheiro(r, "CARVALCAR").value_or(0) > 0 ? dinheiro(r, "CARVALPAG").value_or(0)
                                                                       : dinheiro(r, "CLAVALIND").value_or(0);
        matricial::impNoEspaco(t, p.linha, 70, 77, ui::formataMascara(valor, QStringLiteral("#,##0.00")), true, true);
        total += db::Dinheiro::deReais(valor);
        p.avanca();
        // The cheques go on lines of their own under the title and don't enter the total, which
        // adds the titles only.
        for (const Linha& c : cheques.doTitulo(r, asterisco)) {
            t.imp(p.linha, 32, listas::texto(c, "CHEQBANCO"));
            t.imp(p.linha, 40, listas::texto(c, "CHEQNUMCHE"));
            // A cheque without a value leaves the column blank instead of printing zero.
            if (const auto v = dinheiro(c, "CHEQVALOR"))
                t.impDireita(p.linha, 77, ui::formataMascara(*v, QStringLiteral("#,##0.00")));
            p.avanca();
        }
        anterior = rgm;
    }
    ++p.linha;
    t.imp(p.linha, 62, QStringLiteral("Total: ") + ui::formataMascara(total, QStringLiteral("#,###,##0.00")));
}

}  // namespace financeiro
