/*
 * Lists titles by due date on text pages, with a total per day and, when asked, one for the month.
 * consultaPorVencimento builds the statement for both ways in: buscaPorVencimento returns the rows
 * for imprimePorVencimento to print later, while listaPorVencimento prints each row as it is read.
 * Both printouts go through ListaPorVencimento, which holds the running totals and the page
 * position. It must get the rows in due date order, then one call to fecha.
 */
#include "reports/finance/RelacaoPorVencimento.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"
#include "db/ConsultaPorLinha.h"

#include <QSqlQuery>
#include <optional>

namespace financeiro {

namespace {

const QString kDia = QStringLiteral("#,###,##0.00");
const QString kLinha = QStringLiteral("#,##0.00");

// An amount to pay after "Total por dia:" or "Total por mês:", whose colon
// takes the first column of the amount's mask: a total that fills the mask
// prints condensed a blank after the colon, clear of the amount paid.
void totalAPagar(matricial::Trabalho& t, int linha, db::Dinheiro valor)
{
    // The mask has twelve characters, so a total from one million up fills it. From column 57 that
    // text would run to 68 and cover the colon that ends the label, which starts at 44 and is 14
    // long.
    const QString texto = ui::formataMascara(valor, kDia);
    if (texto.size() < kDia.size())
        t.impValor(linha, 57, valor, kDia);
    else
        t.impNaLargura(linha, 59, texto, 68);
}

int cabecalho(matricial::Trabalho& t, int l, int pagina, const QString& ano, const QString& escola,
              const QDateTime& agora)
{
    linhaDoAnoLetivo(t, l, ano, 23, escola, true, 72, pagina);
    t.impNegrito(l + 2, 27, QStringLiteral("RELAÇÃO POR VENCIMENTO"));
    t.imp(l + 2, 63, QStringLiteral("DATA DE EMISSÃO "));
    t.imp(l + 3, 63, agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    const std::pair<int, const char*> titulos[] = {{1, "VENC"},   {8, "RGM"},   {14, "NOME"},       {44, "SERIE"},
                                                   {50, "TURMA"}, {56, "TIPO"}, {61, "Vlr/PAGAR"}, {73, "Vlr/PAGO"}};
    for (const auto& [coluna, texto] : titulos)
        t.impNegrito(l + 5, coluna, QString::fromLatin1(texto));
    return l + 7;
}

}  // namespace

namespace {

// The statement of the filter's titles and its values; nullopt when the
// month does not form a period.
std::optional<std::pair<QString, QVariantList>> consultaPorVencimento(const FiltroPorVencimento& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT,CARVALCAR,CARVALPAG,CARDATVEN,CARDATPAG,"
        "CARNUMPAR,CARTIPBAI,CARCONCHE,CARCHEQUE,CARPERDES,ALUNOMALU,"
        "ALUNUMMAT,ALUPERDES,CLAVALIND,CARVALLIQ,HISTIPMAT,HISNUMSER,HISNUMUNI,HISTIPTUR ")
        + titulosComAMatricula()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATVEN IS NOT NULL AND CARDATVEN > ? ");
    // The values go in the order of the question marks, so each piece of SQL added below must
    // append its own value at the same step.
    QVariantList valores{f.unidade, f.ano, QDate(1900, 1, 1)};
    const auto datas = datasDoMes(f.mes);
    if (!datas)
        return std::nullopt;
    sql += datas->condicao(QStringLiteral("CARDATVEN"), valores) + QLatin1Char(' ');
    sql += daSerieETurma(f.serie, f.turma, valores);
    // The due date has to come first: the day's total is printed when the date differs from the
    // row before, and unordered rows would split a day into several totals.
    sql += QStringLiteral("ORDER BY CARDATVEN, HISNUMSER, HISTIPTUR");
    return std::pair{sql, valores};
}

// Where the columns a line prints sit in the rows read.
struct Colunas {
    int vencimento, pagamento, pagar, pago, rgm, nome, serie, turma, tipo;
    // Looks the names up once per result, so that each title is read by index. A column missing
    // from the SELECT gives -1.
    explicit Colunas(const QSqlRecord& r)
        : vencimento(r.indexOf(QStringLiteral("CARDATVEN"))), pagamento(r.indexOf(QStringLiteral("CARDATPAG"))),
          pagar(r.indexOf(QStringLiteral("CARVALCAR"))), pago(r.indexOf(QStringLiteral("CARVALPAG"))),
          rgm(r.indexOf(QStringLiteral("ALUNUMMAT"))), nome(r.indexOf(QStringLiteral("ALUNOMALU"))),
          serie(r.indexOf(QStringLiteral("HISNUMSER"))), turma(r.indexOf(QStringLiteral("HISTIPTUR"))),
          tipo(r.indexOf(QStringLiteral("HISTIPMAT")))
    {
    }
};

// The list laid out a title at a time, in the order read: the day's total
// when the due date changes, the month's at the end.
class ListaPorVencimento {
public:
    // The header function copies ano, escola and agora because p_ keeps it for later pages. The
    // job is held by reference and must outlive the list.
    ListaPorVencimento(matricial::Trabalho& t, const QString& ano, const QString& escola, bool totalDoMes,
                       const QDateTime& agora)
        : t_(t), totalDoMes_(totalDoMes),
          p_(t, [ano, escola, agora](matricial::Trabalho& tr, int l, int pagina) {
              return cabecalho(tr, l, pagina, ano, escola, agora);
          })
    {
    }

    // A row of the search (a record or the query on it).
    template <class Linha>
    void linha(const Linha& r, const Colunas& c)
    {
        const QDate venc = r.value(c.vencimento).toDate();
        // primeira_ keeps a total from being printed before the first row, when vencimento_ is
        // still an invalid date.
        if (!primeira_ && venc != vencimento_) {
            p_.linhaDeTotal(1, [this] { totalDoDia(); });
            // The closed day moves into the month before it is zeroed; in the other order its
            // amounts would be lost to the month's total.
            mesPagar_ += diaPagar_;
            mesPago_ += diaPago_;
            diaPagar_ = diaPago_ = {};
            p_.pulaEQuebra(3);
        }
        primeira_ = false;
        vencimento_ = venc;
        const double pagar = r.value(c.pagar).toDouble();
        // An amount in CARVALPAG counts as paid only when the payment date passes the test;
        // otherwise the line shows zero and adds nothing to the day.
        const double pago = pagoDepoisDe1900(r.value(c.pagamento).toDate()) ? r.value(c.pago).toDouble() : 0.0;
        // The totals add the cents the lines print.
        const db::Dinheiro aPagar = db::Dinheiro::deReais(pagar).comoImpresso();
        // Two amounts of 10.004 print as 10.00 each and add up to 20.00, where the raw sum would
        // print as 20.01.
        const db::Dinheiro recebido = db::Dinheiro::deReais(pago).comoImpresso();
        diaPagar_ += aPagar;
        diaPago_ += recebido;
        t_.imp(p_.linha, 1, venc.toString(QStringLiteral("dd/MM")));
        t_.imp(p_.linha, 8, r.value(c.rgm).toString());
        // At most 29 characters, columns 14 to 42, which leaves the series at 45 clear.
        t_.imp(p_.linha, 14, r.value(c.nome).toString().left(29));
        t_.imp(p_.linha, 45, r.value(c.serie).toString());
        t_.imp(p_.linha, 52, r.value(c.turma).toString());
        t_.imp(p_.linha, 57, r.value(c.tipo).toString());
        t_.impValorNaLargura(p_.linha, 61, aPagar, kLinha, 72);
        t_.impValorNaLargura(p_.linha, 73, recebido, kLinha);
        p_.avanca();
    }

    // Call it once, after the last row: no date change follows the last day, so it is added to the
    // month here, and a second call would add it again. Without rows it prints zero totals.
    void fecha()
    {
        mesPagar_ += diaPagar_;
        mesPago_ += diaPago_;
        p_.linhaDeTotal(1, [this] { totalDoDia(); });
        if (totalDoMes_)
            p_.linhaDeTotal(2, [this] {
                t_.impNegrito(p_.linha, 44, QStringLiteral("Total por mês:"));
                totalAPagar(t_, p_.linha, mesPagar_);
                t_.impValorNaLargura(p_.linha, 69, mesPago_, kDia);
            });
    }

private:
    // Reads p_.linha when it runs, not when it is handed to linhaDeTotal, so it prints on the line
    // current at that moment.
    void totalDoDia()
    {
        t_.impNegrito(p_.linha, 44, QStringLiteral("Total por dia:"));
        totalAPagar(t_, p_.linha, diaPagar_);
        t_.impValorNaLargura(p_.linha, 69, diaPago_, kDia);
    }

    matricial::Trabalho& t_;
    bool totalDoMes_;
    PaginasDeLista p_;
    bool primeira_ = true;
    QDate vencimento_;
    db::TotalImpresso diaPagar_, diaPago_, mesPagar_, mesPago_;
};

}  // namespace

db::Resultado buscaPorVencimento(const FiltroPorVencimento& f)
{
    const auto consulta = consultaPorVencimento(f);
    return consulta ? db::executa(consulta->first, consulta->second) : periodoRecusado();
}

void imprimePorVencimento(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const QString& ano,
                          const QString& escola, bool totalDoMes, const QDateTime& agora)
{
    ListaPorVencimento lista(t, ano, escola, totalDoMes, agora);
    if (!linhas.isEmpty()) {
        // The first record's positions serve for all rows, so they must come from the same
        // statement.
        const Colunas c(linhas.first());
        for (const QSqlRecord& r : linhas)
            lista.linha(r, c);
    }
    lista.fecha();
}

// titulos must not be null, as it is written without a test. The job is opened here, by the
// callback that starts the list, not by the caller.
db::Resultado listaPorVencimento(matricial::Trabalho& t, const FiltroPorVencimento& f, const QString& escola,
                                 const QDateTime& agora, qsizetype* titulos)
{
    const auto consulta = consultaPorVencimento(f);
    if (!consulta)
        return periodoRecusado();
    // Both stay empty until the first callback has a record to take the columns from; the row
    // callback uses them without a test and relies on that order.
    std::optional<ListaPorVencimento> lista;
    std::optional<Colunas> colunas;
    *titulos = 0;
    db::Resultado r = db::percorre(
        consulta->first, consulta->second,
        [&](const QSqlRecord& record) {
            // Read again after a reconnection: the pages start over.
            lista.reset();
            t.abre();
            lista.emplace(t, f.ano, escola, !f.mes.isEmpty(), agora);
            colunas.emplace(record);
            *titulos = 0;
        },
        [&](const db::LinhaLida& q) {
            lista->linha(q, *colunas);
            ++*titulos;
        });
    // After a failed read no closing totals are printed, so an incomplete list does not end like a
    // finished one.
    if (r && lista)
        lista->fecha();
    return r;
}

}  // namespace financeiro
