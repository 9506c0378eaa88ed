/*
 * Produces two printed lists from one shared SELECT over the titles of a unit and school year:
 * payments settled by hand, grouped by means of payment, and titles due in a period with their
 * nosso número. For each list one function pairs the SQL with its bound values, and the search and
 * the other uses of the query start from that pair. The values must keep the order of the
 * placeholders. Both layouts compare a row with the one before it, so they depend on the ORDER BY
 * of their query.
 */
#include "reports/finance/BaixasENossoNumero.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/PecasDasListas.h"

#include <optional>

namespace financeiro {

namespace {

// Common start of both queries. It stops inside the WHERE after the unit and the school year, so
// what follows must begin with "AND" or "ORDER BY", and those two values must come first in the
// bound list.
const QString kSelecao = QStringLiteral(
    "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, CARCHEQUE, "
    "CARPERDES, CARNOSSO, ALUNOMALU, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, CLAVALIND, CARVALLIQ ")
    + db::titulosComAMatricula() + db::juncaoDaFamilia()
    + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARANOLET = " LISTAS_TEXTO " ");

QString data(const Linha& r, const char* coluna) { return ui::dataBR(r.value(QString::fromLatin1(coluna)).toDate()); }

}  // namespace

// Empty text means the period is accepted. Only the calendar years are compared: 20/12/2023 to
// 10/01/2024 is refused, while two dates of 2023 pass in either order. The searches below do not
// call this, so the caller has to.
QString validaPeriodo(const FiltroDoPeriodo& f)
{
    return f.inicio.year() != f.fim.year() ? QStringLiteral("Selecione datas apenas entre o mesmo ano.") : QString();
}

namespace {

// Each optional condition adds its placeholder and its value together, which keeps the two in
// step. A turma counts only along with a serie; given alone, it is ignored.
std::pair<QString, QVariantList> consultaDasBaixasManuais(const FiltroDoPeriodo& f)
{
    QString sql = kSelecao + QStringLiteral("AND CARTIPPAG = 'P' AND (CARDATPAG IS NOT NULL OR CARDATPAG > ?) "
                                            "AND CARDATPAG BETWEEN ? AND ? AND CARTIPBAI = 'M' ");
    // The 1900 date fills the placeholder of the first date test; the two ends of the period come
    // after it, and BETWEEN includes both.
    QVariantList valores{f.unidade, f.anoLetivo, QDate(1900, 1, 1), f.inicio, f.fim};
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = " LISTAS_TEXTO " ");
        valores << f.serie.trimmed();
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = " LISTAS_TEXTO " ");
            valores << f.turma.trimmed();
        }
    }
    sql += QStringLiteral("AND ") + db::pagamentoAntesDaTransferencia()
           + QStringLiteral(" ORDER BY CARCHEQUE, CARNUMMAT, CARNUMPAR");
    return {sql, valores};
}

}  // namespace

db::Lido<Linhas> buscaBaixasManuais(const FiltroDoPeriodo& f)
{
    const auto [sql, valores] = consultaDasBaixasManuais(f);
    return listas::consulta(sql, valores);
}

// Walks the same SQL the search runs and puts the next value in place of each question mark, as a
// quoted literal. Dates become dd.MM.yyyy and apostrophes are doubled, so D'AVILA is written as
// 'D''AVILA'. This relies on the SQL having no question mark other than its placeholders.
QString textoDaBuscaDeBaixasManuais(const FiltroDoPeriodo& f)
{
    const auto [sql, valores] = consultaDasBaixasManuais(f);
    QString texto;
    int i = 0;
    for (const QChar c : sql) {
        // Once the values run out, a remaining question mark is copied as it stands.
        if (c != QLatin1Char('?') || i >= valores.size()) {
            texto += c;
            continue;
        }
        const QVariant& v = valores.at(i++);
        const QString valor = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                                    : v.toString();
        texto += QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return texto;
}

CabecalhoDaRelacao cabecalhoDasBaixasManuais()
{
    CabecalhoDaRelacao c;
    c.titulo = {QStringLiteral("RELAÇÃO DE BAIXAS MANUAIS")};
    // The starts 2, 8, 29, 40 and 61 are the columns imprimeBaixasManuais() writes its fields at;
    // a change here must be made there too.
    c.colunas = {{2, QStringLiteral("RGM")},         {8, QStringLiteral("NOME RESP")},  {29, QStringLiteral("DATA VECTO")},
                 {40, QStringLiteral("DATA PAGTO")}, {51, QStringLiteral("VALOR TIT")}, {61, QStringLiteral("VALOR PAG")}};
    return c;
}

void imprimeBaixasManuais(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho)
{
    PaginaDaRelacao p(t, cabecalho);
    db::TotalImpresso totalTitulos, totalPago;
    // Tells "no group opened yet" apart from a real type, so an empty list prints neither a group
    // heading nor totals.
    bool haGrupo = false;
    QString tipoAnterior, rgmAnterior;
    auto fechaGrupo = [&]() {
        ++p.linha;
        t.impNegrito(p.linha, 2, QStringLiteral("Total Valor Título: ")
                                     + ui::formataMascara(totalTitulos, QStringLiteral("R$ ###,##0.00")));
        ++p.linha;
        t.impNegrito(p.linha, 2,
                     QStringLiteral("Total Valor Pago: ") + ui::formataMascara(totalPago, QStringLiteral("R$ ###,##0.00")));
        p.linha += 2;
    };
    for (const Linha& r : linhas) {
        QString tipo = listas::texto(r, "CARCHEQUE");
        // A blank type counts as "N", so blank and "N" rows that follow each other stay under one
        // heading.
        if (tipo.isEmpty())
            tipo = QStringLiteral("N");
        if (!haGrupo || tipo != tipoAnterior) {
            if (haGrupo)
                fechaGrupo();
            // A type other than "S" or "P" gets the Dinheiro heading, yet each different value
            // still opens a group of its own.
            t.imp(p.linha, 2, tipo == QLatin1String("S")   ? QStringLiteral("Tipo de Pagamento: Cheque")
                              : tipo == QLatin1String("P") ? QStringLiteral("Tipo de Pagamento: Cheque Predatado")
                                                           : QStringLiteral("Tipo de Pagamento: Dinheiro"));
            p.linha += 2;
            haGrupo = true;
            tipoAnterior = tipo;
        }
        const auto [valorTitulo, pago] = valoresDoTitulo(r);
        const QString rgm = listas::texto(r, "CARNUMMAT");
        // In a run of rows with the same RGM, the RGM and the payer are printed on the first one.
        // Cut to 20 characters, a name starting at column 8 ends at 27, clear of the due date at
        // 29.
        if (rgm != rgmAnterior) {
            t.imp(p.linha, 2, rgm);
            t.imp(p.linha, 8, listas::pagador(r, false).left(20));
        }
        t.imp(p.linha, 29, data(r, "CARDATVEN"));
        t.imp(p.linha, 40, data(r, "CARDATPAG"));
        // The title's value and its discount may take more than one line. The amount paid goes
        // beside the first of them, and the extra lines are added before avanca(): with 2 lines
        // starting at 20, p.linha becomes 21.
        const int linhas = imprimeValorDoTituloEDesconto(
            t, p.linha, ui::formataMascara(valorTitulo, QStringLiteral("#,##0.00")),
            db::Dinheiro::deReais(dinheiro(r, "CARPERDES").value_or(0)));
        t.imp(p.linha, 61, ui::formataMascara(pago, QStringLiteral("#,##0.00")));
        p.linha += linhas - 1;
        totalTitulos += valorTitulo;
        totalPago += pago;
        rgmAnterior = rgm;
        p.avanca();
    }
    // The loop closes a group when the next one begins, so the last group has to be closed here.
    if (haGrupo)
        fechaGrupo();
}

namespace {

// Takes paid titles as well as open ones, by due date with both ends included. Sorting by parcel
// before RGM means that a student's titles are neighbours only within the same parcel.
std::pair<QString, QVariantList> consultaDoNossoNumero(const FiltroDoPeriodo& f)
{
    return {kSelecao + QStringLiteral("AND (CARDATPAG IS NOT NULL OR CARDATVEN > ?) "
                                      "AND CARDATVEN BETWEEN ? AND ? ORDER BY CARNUMPAR, CARNUMMAT, "
                                      "CARTIPPAG, CARCODEVE"),
            {f.unidade, f.anoLetivo, QDate(1900, 1, 1), f.inicio, f.fim}};
}

// The list laid out a title at a time, in the order read; the total at the end.
class ListaDoNossoNumero {
public:
    // Keeps a reference to the job, which must outlive this object.
    ListaDoNossoNumero(matricial::Trabalho& t, const CabecalhoDaRelacao& cabecalho) : t_(t), p_(t, cabecalho) {}

    void linha(const Linha& r)
    {
        const QString rgm = listas::texto(r, "CARNUMMAT");
        // anterior_ starts empty, so the first title with an RGM prints its names; later ones do
        // so when the RGM changes.
        if (rgm != anterior_)
            imprimeRgmENomes(t_, p_.linha, r);
        t_.imp(p_.linha, 47, data(r, "CARDATVEN"));
        t_.imp(p_.linha, 59, r.value(QStringLiteral("CARNOSSO")).toString());
        // The amount paid is listed when it is above zero, otherwise CLAVALIND, or 0 when that has
        // no value either. With CARVALPAG 0 and CLAVALIND 350, the line shows 350,00 and 350 goes
        // into the total.
        const double pago = dinheiro(r, "CARVALPAG").value_or(0);
        const double valor = pago > 0 ? pago : dinheiro(r, "CLAVALIND").value_or(0);
        imprimeValorDaLinha(t_, p_.linha, ui::formataMascara(valor, QStringLiteral("#,##0.00")), 69);
        total_ += db::Dinheiro::deReais(valor);
        anterior_ = rgm;
        p_.avanca();
    }

    // To be called once, after the last title; imprimeNossoNumero() calls it for an empty list
    // too.
    void fecha()
    {
        ++p_.linha;
        imprimeTotalDaLista(t_, p_.linha, total_);
    }

private:
    matricial::Trabalho& t_;
    PaginaDaRelacao p_;
    db::TotalImpresso total_;
    QString anterior_;
};

}  // namespace

db::Lido<Linhas> buscaNossoNumero(const FiltroDoPeriodo& f)
{
    const auto [sql, valores] = consultaDoNossoNumero(f);
    return listas::consulta(sql, valores);
}

// Uses the same query as buscaNossoNumero() and the same layout as imprimeNossoNumero(), but holds
// one row at a time. If the read fails midway, the failure is returned and no total is written,
// though the job may already hold some titles.
db::Lido<qsizetype> listaNossoNumero(matricial::Trabalho& t, const FiltroDoPeriodo& f,
                                     const CabecalhoDaRelacao& cabecalho)
{
    const auto [sql, valores] = consultaDoNossoNumero(f);
    std::optional<ListaDoNossoNumero> lista;
    qsizetype titulos = 0;
    const db::Resultado r = listas::percorre(
        sql, valores,
        [&] {
            // Written so that it can run more than once: the layout of an earlier pass is dropped
            // before the job is reopened, and the count starts again with it.
            lista.reset();
            t.abre();
            lista.emplace(t, cabecalho);
            titulos = 0;
        },
        [&](const Linha& l) {
            lista->linha(l);
            ++titulos;
        });
    if (!r)
        return db::falhaDaLeitura(r);
    // Still empty if the opening callback never ran, in which case there is no list to close.
    if (lista)
        lista->fecha();
    return titulos;
}

CabecalhoDaRelacao cabecalhoDoNossoNumero()
{
    CabecalhoDaRelacao c;
    c.titulo = {QStringLiteral("RELAÇÃO DE NOSSO NÚMERO")};
    c.rotuloDoInicio = QStringLiteral("VENC INICIAL: ");
    c.rotuloDoFim = QStringLiteral("VENC FINAL: ");
    // The starts 2, 47 and 59 match the columns ListaDoNossoNumero::linha() writes at.
    c.colunas = {{2, QStringLiteral("RGM")},         {8, QStringLiteral("NOME RESP")},  {26, QStringLiteral("NOME ALUNO")},
                 {47, QStringLiteral("DATA VECTO")}, {59, QStringLiteral("NOSSO NUM")}, {72, QStringLiteral("VALOR")}};
    return c;
}

void imprimeNossoNumero(matricial::Trabalho& t, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho)
{
    ListaDoNossoNumero lista(t, cabecalho);
    for (const Linha& r : linhas)
        lista.linha(r);
    lista.fecha();
}

}  // namespace financeiro
