#include "reports/finance/RelacaoPorVencimento.h"
#include "db/Dinheiro.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

namespace financeiro {

namespace {

const QString kDia = QStringLiteral("#,###,##0.00");
const QString kLinha = QStringLiteral("#,##0.00");

// An amount to pay after "Total por dia:" or "Total por mês:", whose colon
// takes the first column of the amount's mask: a total that fills the mask
// prints condensed a blank after the colon, clear of the amount paid.
void totalAPagar(matricial::Trabalho& t, int linha, db::Dinheiro valor)
{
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

db::Resultado buscaPorVencimento(const FiltroPorVencimento& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT,CARVALCAR,CARVALPAG,CARDATVEN,CARDATPAG,"
        "CARNUMPAR,CARTIPBAI,CARCONCHE,CARCHEQUE,CARPERDES,ALUNOMALU,"
        "ALUNUMMAT,ALUPERDES,CLAVALIND,CARVALLIQ,HISTIPMAT,HISNUMSER,HISNUMUNI,HISTIPTUR ")
        + titulosComAMatricula()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATVEN IS NOT NULL AND CARDATVEN > ? ");
    QVariantList valores{f.unidade, f.ano, QDate(1900, 1, 1)};
    const auto datas = datasDoMes(f.mes);
    if (!datas)
        return periodoRecusado();
    sql += datas->condicao(QStringLiteral("CARDATVEN"), valores) + QLatin1Char(' ');
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << f.serie;
    }
    if (!f.turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << f.turma;
    }
    sql += QStringLiteral("ORDER BY CARDATVEN, HISNUMSER, HISTIPTUR");
    return db::executa(sql, valores);
}

void imprimePorVencimento(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const QString& ano,
                          const QString& escola, bool totalDoMes, const QDateTime& agora)
{
    PaginasDeLista p(t, [&](matricial::Trabalho& tr, int l, int pagina) {
        return cabecalho(tr, l, pagina, ano, escola, agora);
    });
    db::Dinheiro diaPagar, diaPago, mesPagar, mesPago;
    auto totalDoDia = [&] {
        t.impNegrito(p.linha, 44, QStringLiteral("Total por dia:"));
        totalAPagar(t, p.linha, diaPagar);
        t.impValorNaLargura(p.linha, 69, diaPago, kDia);
    };
    QDate vencimento = linhas.isEmpty() ? QDate() : linhas.first().value(QStringLiteral("CARDATVEN")).toDate();
    for (const QSqlRecord& r : linhas) {
        const QDate venc = r.value(QStringLiteral("CARDATVEN")).toDate();
        if (venc != vencimento) {
            vencimento = venc;
            p.linhaDeTotal(1, totalDoDia);
            mesPagar += diaPagar;
            mesPago += diaPago;
            diaPagar = diaPago = db::Dinheiro();
            p.pulaEQuebra(3);
        }
        const double pagar = r.value(QStringLiteral("CARVALCAR")).toDouble();
        const double pago = pagoDepoisDe1900(r.value(QStringLiteral("CARDATPAG")).toDate())
                                ? r.value(QStringLiteral("CARVALPAG")).toDouble()
                                : 0.0;
        // The totals add the cents the lines print.
        const db::Dinheiro aPagar = db::Dinheiro::deReais(pagar).comoImpresso();
        const db::Dinheiro recebido = db::Dinheiro::deReais(pago).comoImpresso();
        diaPagar += aPagar;
        diaPago += recebido;
        t.imp(p.linha, 1, venc.toString(QStringLiteral("dd/MM")));
        t.imp(p.linha, 8, r.value(QStringLiteral("ALUNUMMAT")).toString());
        t.imp(p.linha, 14, r.value(QStringLiteral("ALUNOMALU")).toString().left(29));
        t.imp(p.linha, 45, r.value(QStringLiteral("HISNUMSER")).toString());
        t.imp(p.linha, 52, r.value(QStringLiteral("HISTIPTUR")).toString());
        t.imp(p.linha, 57, r.value(QStringLiteral("HISTIPMAT")).toString());
        t.impValorNaLargura(p.linha, 61, aPagar, kLinha, 72);
        t.impValorNaLargura(p.linha, 73, recebido, kLinha);
        p.avanca();
    }
    mesPagar += diaPagar;
    mesPago += diaPago;
    p.linhaDeTotal(1, totalDoDia);
    if (totalDoMes)
        p.linhaDeTotal(2, [&] {
            t.impNegrito(p.linha, 44, QStringLiteral("Total por mês:"));
            totalAPagar(t, p.linha, mesPagar);
            t.impValorNaLargura(p.linha, 69, mesPago, kDia);
        });
}

}  // namespace financeiro
