/*
 * Sums up how the fees due in a month were paid. buscaControle reads the titles, acumulaControle
 * adds them into five columns, quadrosDeControle turns the sums into text and imprimeControle sets
 * that text on the page, each step working on the result of the one before. Column 0 is the
 * general one and 1 to 4 are the course levels. Rows are matched to their labels by position
 * alone, so the order of the values and the order of the labels must change together.
 */
#include "reports/finance/ControleDePagamentos.h"
#include "db/AnoLetivo.h"
#include "db/Unidades.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

namespace financeiro {

namespace {

// An unpaid title counts by the amount charged and a paid one by the amount received, so the total
// is always paid plus unpaid: 500 charged and not paid with 480 received gives 980. Net amounts
// come from paid titles only.
void acumula(TPags& p, const listas::Linha& r, bool liquidos)
{
    const QDate limite(1900, 1, 1);
    const QDate nula(1899, 12, 31);
    QDate pagamento = r.value(QStringLiteral("CARDATPAG")).toDate();
    // A missing payment date becomes 31/12/1899, which is under the limit, so the title falls in
    // the unpaid branch below. A stored 01/01/1900 falls there too.
    if (!pagamento.isValid())
        pagamento = nula;
    QDate vencimento = r.value(QStringLiteral("CARDATVEN")).toDate();
    if (!vencimento.isValid())
        vencimento = nula;
    if (pagamento <= limite) {
        const db::Dinheiro valor = listas::dinheiro(r, "CARVALCAR");
        p.total += valor;
        p.naoPago += valor;
        return;
    }
    const db::Dinheiro pago = listas::dinheiro(r, "CARVALPAG");
    p.total += pago;
    p.pago += pago;
    // Payment on the due day itself is on time. Fines are added up for late titles only and stay
    // out of the total.
    if (pagamento > vencimento) {
        p.depois += pago;
        p.multas += listas::dinheiro(r, "CARVALMUL");
    } else {
        p.emDia += pago;
    }
    if (liquidos)
        p.liquidos += listas::dinheiro(r, "CARVALLIQ");
}

// Needs one gap fewer than there are cells. An empty cell still takes its full width, while a
// longer one is not cut and pushes the rest to the right.
QString linhaDeFiguras(const QStringList& celulas, int largura, const QList<int>& espacos)
{
    QString s;
    for (int i = 0; i < celulas.size(); ++i) {
        if (i > 0)
            s += QString(espacos.at(i - 1), QLatin1Char(' '));
        s += celulas.at(i).rightJustified(largura, QLatin1Char(' '));
    }
    return s;
}

}  // namespace

// The list order gives the category numbers 1 to 5. With 600 on time, 150 late and 250 unpaid of
// 1000, the results are 60, 15, 75 for paid and 25. The test on the total also keeps the division
// from a zero.
double TPags::percentual(int tipo) const
{
    const db::Dinheiro valores[] = {emDia, depois, pago, naoPago, multas};
    if (tipo < 1 || tipo > 5 || !total.valor().positivo() || !valores[tipo - 1].positivo())
        return 0;
    return valores[tipo - 1].reais() * 100.0 / total.valor().reais();
}

int colunaDoNivel(const QString& codigoDoNivel, const QString& serie)
{
    const QString nivel = codigoDoNivel.trimmed();
    if (nivel == QLatin1String("0") || nivel == QLatin1String("P"))
        return 1;
    if (nivel == QLatin1String("1")) {
        // Level 1 covers two columns, so the series decides: "3S" gives 2, "6S" gives 3, and
        // another series gives 0.
        if (QStringList{"1S", "2S", "3S", "4S"}.contains(serie))
            return 2;
        if (QStringList{"5S", "6S", "7S", "8S"}.contains(serie))
            return 3;
        return 0;
    }
    return nivel == QLatin1String("2") ? 4 : 0;
}

db::Lido<listas::Linhas> buscaControle(const QString& unidade, const QString& ano, int mes)
{
    // The month of the school year in every calendar year it reaches:
    // "FEVEREIRO / 2027" holds the fees of school year 2027 due in February
    // 2027 and in February 2028 (a year billed from August to July).
    const auto doMes = db::DatasDoAnoLetivo::doMes(QString::number(mes));
    // Text that is not a number reads as 0, so a blank year is refused here before any query runs.
    if (!doMes || ano.trimmed().toInt() <= 0)
        return db::Falhou{QStringLiteral("Busca"), QStringLiteral("Mês ou ano letivo inválido.")};
    QVariantList valores{unidade, ano};
    // Takes the bind list as well, so it runs after unit and year are in it, and its text goes
    // last in the statement to keep the order of the values.
    const QString condicao = doMes->condicao(QStringLiteral("CARDATVEN"), valores);
    return listas::consulta(
        QStringLiteral("SELECT CARVALPAG, CARVALCAR, CARVALMUL, CARDATVEN, CARDATPAG, HISNUMSER, CLACODGRA, CARVALLIQ ")
            + db::titulosComAMatricula()
            + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARANOLET = " LISTAS_TEXTO " AND CARTIPPAG = 'P'")
            + condicao,
        valores);
}

std::array<TPags, 5> acumulaControle(const listas::Linhas& titulos, bool liquidos)
{
    std::array<TPags, 5> colunas;
    for (const listas::Linha& r : titulos) {
        acumula(colunas[0], r, liquidos);
        const int nivel = colunaDoNivel(r.value(QStringLiteral("CLACODGRA")).toString(),
                                        r.value(QStringLiteral("HISNUMSER")).toString());
        // A title without a level is in the general column only, so the four levels may add up to
        // less than it.
        if (nivel > 0)
            acumula(colunas[nivel], r, liquidos);
    }
    return colunas;
}

QuadrosDeControle quadrosDeControle(const std::array<TPags, 5>& colunas, bool liquidos)
{
    QuadrosDeControle q;
    auto reais = [](db::Dinheiro v) { return ui::formataMascara(v, QStringLiteral("###,###,##0.00")); };
    for (int linha = 0; linha < 7; ++linha) {
        QStringList celulas;
        for (const TPags& p : colunas) {
            const db::Dinheiro valores[] = {p.total, p.emDia, p.depois, p.pago, p.naoPago, p.multas, p.liquidos};
            // The seventh row is kept with blank cells when net amounts are off, so the table has
            // seven rows either way.
            celulas << (linha < 6 || liquidos ? reais(valores[linha]) : QString());
        }
        q.reais << celulas;
    }
    for (int tipo = 1; tipo <= 5; ++tipo) {
        QStringList celulas;
        for (const TPags& p : colunas)
            celulas << ui::formataMascara(p.percentual(tipo), QStringLiteral("#0.00 %"));
        q.percentuais << celulas;
    }
    return q;
}

void imprimeControle(matricial::Trabalho& t, const QuadrosDeControle& q, const CabecalhoDoControle& c)
{
    // Centres the name on 80 columns: 20 characters start at column 30.
    t.imp(2, int((80 - c.escola.size()) / 2.0 + 0.5), c.escola);
    t.impNegrito(4, 2, QStringLiteral("CONTROLE DE PAGAMENTOS"));
    const QString emissao = QStringLiteral("Emissão: ") + c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    t.imp(4, 79 - int(emissao.size()), emissao);
    t.impNegrito(5, 2, QStringLiteral("PERÍODO: ") + ui::nomeDoMesMaiusculo(c.mes) + QStringLiteral(" / ") + c.ano);
    t.impNegrito(8, 20, QStringLiteral("QUADRO DE CONTROLE DE PAGAMENTOS (EM R$)"));
    t.impNegrito(10, 15, QStringLiteral("GERAL       ED. INFANTIL  E. FUND. I  E. FUND II  ENSINO MÉDIO"));
    const QStringList rotulosReais{QStringLiteral("TOTAL"), QStringLiteral("PAGO EM DIA"), QStringLiteral("PAGO DEPOIS"),
                                   QStringLiteral("PAGO"),  QStringLiteral("NÃO PAGO"),    QStringLiteral("MULTAS"),
                                   QStringLiteral("LÍQUIDOS")};
    const int linhasReais = c.liquidos ? 7 : 6;
    for (int i = 0; i < linhasReais; ++i) {
        t.impNegrito(11 + i, 2, rotulosReais.at(i));
        // Figures of millions make the row longer than the page: condensed.
        t.impNaLargura(11 + i, 15, linhaDeFiguras(q.reais.value(i), 10, {4, 2, 2, 4}));
    }
    const int base = c.liquidos ? 21 : 20;
    t.impNegrito(base, 21, QStringLiteral("QUADRO DE CONTROLE DE PAGAMENTOS (EM %)"));
    t.impNegrito(base + 2, 15, QStringLiteral("GERAL    ED. INFANTIL  E. FUND. I  E. FUND II  ENSINO MÉDIO"));
    for (int i = 0; i < 5; ++i) {
        // Skips the TOTAL label, as the percentages begin at the on-time row.
        t.impNegrito(base + 3 + i, 2, rotulosReais.at(i + 1));
        t.impNaLargura(base + 3 + i, 15, linhaDeFiguras(q.percentuais.value(i), 7, {7, 5, 5, 7}));
    }
}

}  // namespace financeiro
