/*
 * Works out again, from what was typed for a school, the amounts and dates its sales, event titles
 * and slips should carry, and compares them with the database rows and the printed text. The three
 * checks expect a school whose sales, event generation and printing have already run; they share
 * no state and their own SQL only reads. Each returns its findings as sentences, and an empty list
 * means either that nothing differed or that the school's form leaves that part out. Money is
 * compared in whole cents: typed text becomes integers of 1/10,000, and stored doubles are
 * converted by a helper that refuses fractions of a cent.
 */
#include "EventosECaixa.h"
#include "Impressos.h"
#include "NotasECarnes.h"

#include "db/Banco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "reports/finance/Comum.h"
#include "reports/finance/FechamentoDeCaixa.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace escolas {

namespace {

// A typed amount ("59.999,994", "12,5") in 1/10,000, by its digits.
qint64 emDecimilesimos(const QString& texto)
{
    // The point is only a thousands separator here and the comma marks the decimals: "59.999,994"
    // becomes "59999,994".
    const QString t = QString(texto).remove(QLatin1Char('.')).trimmed();
    const QString inteiro = t.section(QLatin1Char(','), 0, 0);
    // The fraction is padded on the right to four digits, so "5" counts as 5000 and "994" as 9940;
    // digits past the fourth are cut, not rounded. "12,5" gives 120000 + 5000 = 125000, and an
    // empty text gives 0.
    const QString fracao = t.section(QLatin1Char(','), 1, 1).leftJustified(4, QLatin1Char('0')).left(4);
    return inteiro.toLongLong() * 10000 + fracao.toLongLong();
}

// n / d to the nearest whole, a half away from zero (n, d not negative).
qint64 arredonda(__int128 n, __int128 d) { return qint64((2 * n + d) / (2 * d)); }

// The cent a cash-desk line charges: quantity times price, less the
// percentage when one above 0 was typed (else less the amount typed).
qint64 centavosDaLinha(const QString& preco, const QString& quantidade, const QString& desconto)
{
    // The product is kept in 128 bits because the percentage step multiplies it by up to a
    // million: 59.999,994 times 20000 would already pass the range of qint64 there.
    const __int128 bruto = __int128(emDecimilesimos(preco)) * quantidade.trimmed().toLongLong();
    const qint64 d = emDecimilesimos(desconto);
    // The percentage is also in 1/10,000, so 100% is 1000000. Price "12,50", quantity 3 and
    // discount "10" give 375000 * 900000 / 100000000 = 3375 cents. Rounding happens once, at the
    // end; rounding the price or the discount first could move the result by a cent.
    if (d > 0)
        return arredonda(bruto * (1000000 - d), __int128(100) * 1000000);
    // One cent is 100 units of 1/10,000: a single item at "12,345" is 123450, which is 1234.5
    // cents and rounds to 1235.
    return arredonda(bruto, 100);
}

// A stored amount in cents when it is a whole number of them.
std::optional<qint64> centavosInteiros(double valor)
{
    const double c = valor * 100;
    // The tolerance absorbs only the binary error of a double: 0.29 * 100 comes out just under 29
    // and is still accepted, while 12.345 gives 1234.5 and is refused.
    if (std::abs(c - std::round(c)) > 1e-6)
        return std::nullopt;
    return qint64(std::llround(c));
}

// A day the month lacks falls back to its last one: day 31 in February 2023 becomes the 28th. The
// day must be at least 1, since only the upper end is limited.
QDate diaNoMes(int ano, int mes, int dia) { return QDate(ano, mes, std::min(dia, ultimoDiaDoMes(ano, mes))); }

}  // namespace

// Follows each sale from the typed items to the stored rows, then to the receipt and at last to
// the closing of its day, so that a difference is reported at the step where it appears.
QStringList confereCaixa(const Escola& e, const QString&)
{
    QStringList achados;
    const Forma& f = e.forma;
    if (!f.caixa)
        return achados;
    QSqlQuery todos(db::ibdb());
    // This first pass covers the whole table, not just the sales recorded in the school, and looks
    // only for fractions of a cent. Null amounts are left out here and read as zero in the
    // comparison per line below.
    if (!todos.exec(QStringLiteral("SELECT PAGNUMUNI, PAGNUMSEQ, PAGVALPAG FROM XOVDPAG WHERE PAGVALPAG IS NOT NULL")))
        return achados << todos.lastError().text();
    while (todos.next())
        if (!centavosInteiros(todos.value(2).toDouble()))
            achados << QStringLiteral("venda %1 da unidade %2: PAGVALPAG %3 não é um centavo inteiro")
                           .arg(todos.value(1).toString(), todos.value(0).toString())
                           .arg(todos.value(2).toDouble(), 0, 'f', 6);

    // The cents of the day in each unit, by the receipts.
    QMap<QString, qint64> doDia;
    for (const VendaFeita& v : e.vendas) {
        const QString quem = QStringLiteral("venda de %1 na unidade %2 em %3").arg(v.rgm, v.unidade, ui::dataBR(v.data));
        if (!v.falha.isEmpty()) {
            achados << quem + QStringLiteral(": ") + v.falha;
            continue;
        }
        // Every line of the sale is valid: one row each, in order.
        QMap<int, qint64> esperado;
        // Items and rows are paired by position from here on, so the counts must agree before
        // at(i) is used. A sale dropped here, like one that failed, adds nothing to its day's
        // total.
        if (v.autenticacoes.size() != f.itensDoCaixa.size()) {
            achados << quem + QStringLiteral(": %1 linhas gravadas de %2").arg(v.autenticacoes.size()).arg(f.itensDoCaixa.size());
            continue;
        }
        qint64 soma = 0;
        for (int i = 0; i < f.itensDoCaixa.size(); ++i) {
            const ItemDoCaixa& item = f.itensDoCaixa.at(i);
            const qint64 c = centavosDaLinha(f.precosDosProdutos.at(item.produto), item.quantidade, item.desconto);
            // The expected cents are stored before the row is read, so the receipt and the day's
            // total can still be checked when the row can't be found.
            esperado.insert(v.autenticacoes.at(i), c);
            soma += c;
            QSqlQuery q(db::ibdb());
            q.prepare(QStringLiteral("SELECT PAGVALPAG FROM XOVDPAG WHERE PAGNUMSEQ = ?"));
            q.addBindValue(v.autenticacoes.at(i));
            if (!q.exec() || !q.next()) {
                achados << quem + QStringLiteral(": a linha %1 não foi lida").arg(v.autenticacoes.at(i));
                continue;
            }
            const std::optional<qint64> gravado =
                q.value(0).isNull() ? std::optional<qint64>(0) : centavosInteiros(q.value(0).toDouble());
            // An empty optional differs from any number, so a stored fraction of a cent is
            // reported here too and never rounded into a match.
            if (gravado != c)
                achados << quem + QStringLiteral(": %1 x %2 - %3% gravado como %4, a linha cobra %5")
                                      .arg(item.quantidade, f.precosDosProdutos.at(item.produto), item.desconto,
                                           q.value(0).toString(), emReais(c));
        }
        // The receipt: both copies' lines are the rows' cents and add to
        // the total printed.
        int vias = 0;
        // The receipt is read as a small state machine: the "Autent." heading opens a copy's items
        // and clears its sums, the dashed line closes them, and the total comes after. The order
        // of the branches matters, because a total line met while the items are open would be
        // parsed as an item.
        bool nosItens = false;
        qint64 somaDaVia = 0;
        int itensDaVia = 0;
        for (const QString& l : v.recibo) {
            if (l.contains(QStringLiteral("Autent."))) {
                nosItens = true;
                somaDaVia = 0;
                itensDaVia = 0;
            } else if (l.trimmed() == QLatin1String("------------")) {
                nosItens = false;
            } else if (nosItens && !l.trimmed().isEmpty()) {
                // The columns are fixed: the row's number takes 11 characters from position 24,
                // and the amount charged is the last one printed from position 38 on. Moving a
                // column in the receipt's layout means changing both.
                const int autenticacao = l.mid(24, 11).trimmed().toInt();
                const QList<qint64> valores = valoresNoTexto(l.mid(38));
                // A line without an amount counts as -1, which no charge equals, so it can't pass
                // for an item of zero cents.
                const qint64 impresso = valores.isEmpty() ? -1 : valores.last();
                ++itensDaVia;
                somaDaVia += impresso;
                // The key is tested first because value() returns 0 for an unknown one, and a line
                // with a wrong number and a zero amount would otherwise match.
                if (!esperado.contains(autenticacao) || esperado.value(autenticacao) != impresso)
                    achados << quem + QStringLiteral(": o recibo imprime \"%1\", a linha %2 cobra %3")
                                          .arg(l.trimmed())
                                          .arg(autenticacao)
                                          .arg(emReais(esperado.value(autenticacao)));
            } else if (l.contains(QStringLiteral("Total R$"))) {
                ++vias;
                // The 8 skips the label "Total R$" itself, leaving just the text that holds the
                // amount.
                const QList<qint64> total = valoresNoTexto(l.mid(l.indexOf(QStringLiteral("Total R$")) + 8));
                // Three things must agree: the total with the lines printed in this copy, the
                // total with the sale worked out from the typed items, and the number of lines
                // with the rows. Comparing whole lists also demands exactly one amount after the
                // label.
                if (total != QList<qint64>{somaDaVia} || total != QList<qint64>{soma} || itensDaVia != esperado.size())
                    achados << quem + QStringLiteral(": a via %1 do recibo soma %2 em %3 linhas e imprime \"%4\"; a venda "
                                                     "cobra %5 em %6")
                                          .arg(vias)
                                          .arg(emReais(somaDaVia))
                                          .arg(itensDaVia)
                                          .arg(l.trimmed(), emReais(soma))
                                          .arg(esperado.size());
            }
        }
        if (vias != 2)
            achados << quem + QStringLiteral(": o recibo tem %1 vias").arg(vias);
        // The key joins unit and date, so several sales of one unit on one day add up to the
        // single figure the closing should print.
        doDia[v.unidade + QLatin1Char('|') + ui::dataBR(v.data)] += soma;
    }

    // The cash-desk closing of each sale's day.
    for (auto i = doDia.cbegin(); i != doDia.cend(); ++i) {
        const QString unidade = i.key().section(QLatin1Char('|'), 0, 0);
        const QDate dia = ui::leDataBR(i.key().section(QLatin1Char('|'), 1));
        financeiro::FiltroDeFechamento filtro;
        filtro.unidade = unidade;
        filtro.ano = e.ano;
        filtro.mes = ui::doisDigitos(dia.month());
        filtro.dia = ui::doisDigitos(dia.day());
        const QString nome = QStringLiteral("fechamento do frente de caixa de %1 na unidade %2").arg(ui::dataBR(dia), unidade);
        QString erro;
        const db::Resultado vendas = financeiro::vendasDoCaixa(filtro);
        const auto produtos = financeiro::produtosDaUnidade(unidade, &erro);
        // The two readings report failure in different ways, one in its own result and the other
        // through erro, so the message joins both.
        if (!vendas.ok || !produtos) {
            achados << nome + QStringLiteral(": não foi lido: ") + vendas.mensagem() + erro;
            continue;
        }
        // The closing is printed into memory and its text is read back. The empty first list
        // leaves only the cash-desk sales in the report, which is why its total can be compared
        // with the receipts alone.
        matricial::Trabalho t(matricial::formato66x80());
        financeiro::imprimeFechamento(t, financeiro::juntaPorData({}, financeiro::linhasDasVendas(vendas.linhas, *produtos)),
                                      financeiro::TipoDeFechamento::Caixa, e.ano, QStringLiteral("ESCOLA"), false, {});
        const auto total = valoresDepoisDe(linhasDe(t), QStringLiteral("Total por dia:"));
        // Exactly one total per day is accepted: a missing label, a second amount or a different
        // sum is a finding. Two sales of 33,75 and 12,35 on one day must print 46,10.
        if (!total || *total != QList<qint64>{i.value()})
            achados << nome + QStringLiteral(": imprime %1 por dia, os recibos do dia somam %2")
                                  .arg(total && !total->isEmpty() ? emReais(total->first()) : QStringLiteral("nada"),
                                       emReais(i.value()));
    }
    return achados;
}

// Goes student by student rather than title by title, so a student who got no title, or got one
// too many, is noticed as well as one whose title is wrong.
QStringList confereEventosDoMes(const Escola& e, const QString&)
{
    QStringList achados;
    const Forma& f = e.forma;
    if (!f.eventosDoMes)
        return achados;
    QMap<QString, EventoDoMes> daUnidade;
    for (const EventoDoMes& m : e.eventosDoMes) {
        // A failed generation is still entered in the map, so the titles of its unit are checked
        // too. The map holds one event per unit; a later one for the same unit would replace it.
        daUnidade.insert(m.unidade, m);
        if (!m.falha.isEmpty())
            achados << QStringLiteral("geração do evento %1 na unidade %2: %3").arg(m.codigo, m.unidade, m.falha);
    }
    // The typed value, to the cent it bills (the box keeps two decimals).
    const qint64 valor = arredonda(emDecimilesimos(f.valorDoEvento), 100);
    // The unit and the event are selected but not filtered on, so that a title made in another
    // unit or for another event shows up as a finding instead of staying out of sight.
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMUNI, CARCODEVE, CARDATVEN, CARVALCAR FROM XOVDCAR WHERE CARANOLET = ? AND "
                             "CARNUMMAT = ? AND CARTIPPAG = 'E' AND CARNUMPAR = '02'"));
    for (const Aluno& a : e.alunos) {
        if (!daUnidade.contains(a.unidade))
            continue;
        const EventoDoMes& m = daUnidade.value(a.unidade);
        // The query is prepared once and executed per student; exec() restarts the positions, so
        // the two values must be added in the order of the placeholders, year and then RGM.
        q.addBindValue(e.ano);
        q.addBindValue(a.rgm);
        if (!q.exec()) {
            achados << q.lastError().text();
            continue;
        }
        const QString quem = QStringLiteral("evento de fevereiro, RGM %1 (unidade %2, %3 %4, tipo %5%6)")
                                 .arg(a.rgm, a.unidade, a.serie, a.turma, a.tipo)
                                 .arg(a.dia ? QStringLiteral(", dia %1").arg(a.dia) : QString());
        const bool daTurma = a.serie == m.serie && a.turma == m.turma;
        // Who the run bills, on which day; the class's abandoned students
        // keep the title of the event's start. A transferred one left on
        // 30/06: February is a month he studied here, billed as the others.
        QDate vencimento;
        // The student's own day goes before the form's day: in 2023 a student of day 31 is due on
        // 28/02. A student of type "A" outside the class matches neither branch, and the date
        // stays invalid, which below means that no title is expected.
        if (a.tipo != QLatin1String("A"))
            vencimento = diaNoMes(f.ano, 2, a.dia > 0 ? a.dia : f.diaDosEventos);
        else if (a.tipo == QLatin1String("A") && daTurma)
            vencimento = m.inicio;
        int titulos = 0;
        while (q.next()) {
            ++titulos;
            const QString unidade = q.value(0).toString();
            const QDate data = q.value(2).toDate();
            const std::optional<qint64> centavos = centavosInteiros(q.value(3).toDouble());
            if (unidade != a.unidade || q.value(1).toInt() != m.codigo.toInt())
                achados << quem + QStringLiteral(": título do evento %1 na unidade %2").arg(q.value(1).toString(), unidade);
            // With an invalid expected date, any title found differs here, and the message then
            // says that the rule gives none.
            if (data != vencimento)
                achados << quem + QStringLiteral(": vence em %1, a regra dá %2")
                                      .arg(ui::dataBR(data), vencimento.isValid() ? ui::dataBR(vencimento) : QStringLiteral("nenhum título"));
            if (centavos != valor)
                achados << quem + QStringLiteral(": vale %1, o evento cobra %2").arg(q.value(3).toDouble(), 0, 'f', 6).arg(emReais(valor));
        }
        // The loop above never runs for a student without rows, so only this count finds a missing
        // title; it also catches a duplicate whose date and value are right.
        if (titulos != (vencimento.isValid() ? 1 : 0))
            achados << quem + QStringLiteral(": %1 títulos").arg(titulos);
    }
    return achados;
}

// Checks the printed dates first, then the slips according to their kind: those of "mensalidade"
// against the titles and enrolments, and those of "matricial " plus a series against the fee and
// due day of each student. Any other kind gets only the date and refusal checks.
QStringList confereBoletosDoMes(const Escola& e, const QString&)
{
    QStringList achados;
    const Forma& f = e.forma;
    // Every date printed is one of the calendar.
    static const QRegularExpression data(QStringLiteral("(?<![0-9])([0-9]{2})/([0-9]{2})/([0-9]{4}|[0-9]{2})(?![0-9])"));
    // Text that merely looks like a date is tested against the month's real length, so 30/02/2024
    // is reported. A year of two digits is read as 20yy, which decides whether 29/02 exists:
    // 29/02/24 passes and 29/02/23 does not.
    const auto datas = [&](const QString& onde, const QStringList& linhas) {
        for (const QString& l : linhas)
            for (auto it = data.globalMatch(l); it.hasNext();) {
                const auto m = it.next();
                const int dia = m.captured(1).toInt(), mes = m.captured(2).toInt();
                const int ano = m.captured(3).size() == 2 ? 2000 + m.captured(3).toInt() : m.captured(3).toInt();
                if (mes < 1 || mes > 12 || dia < 1 || dia > ultimoDiaDoMes(ano, mes))
                    achados << onde + QStringLiteral(": imprime a data %1, que o calendário não tem").arg(m.captured(0));
            }
    };
    // The receipts are checked before the return below, so a school that prints no slips still has
    // its receipt dates verified.
    for (const VendaFeita& v : e.vendas)
        datas(QStringLiteral("recibo de %1 na unidade %2").arg(v.rgm, v.unidade), v.recibo);
    if (!f.boletos)
        return achados;

    QSqlQuery carne(db::ibdb());
    carne.prepare(QStringLiteral("SELECT HIS_CARNE FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
    QSqlQuery daParcela(db::ibdb());
    daParcela.prepare(QStringLiteral("SELECT CARTIPPAG, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND "
                                     "CARNUMMAT = ? AND CARNUMPAR = '02' AND CARTIPPAG IN ('P', 'E')"));
    for (const BoletosImpressos& b : e.boletos) {
        const QString nome = QStringLiteral("%1 de fevereiro na unidade %2").arg(b.qual, b.unidade);
        if (!b.recusa.isEmpty()) {
            achados << nome + QStringLiteral(": recusou \"%1\"").arg(b.recusa);
            continue;
        }
        QStringList todas;
        for (const QStringList& p : b.paginas)
            todas << p;
        datas(nome, todas);
        if (b.qual == QLatin1String("mensalidade")) {
            // Who gets a slip: the enrolments with the parcel's fee title or
            // its event titles (a transferred one left on 30/06, after
            // February).
            QMap<QString, int> paginas;
            for (const QStringList& p : b.paginas) {
                QString rgm;
                QList<qint64> mensalidades, totais;
                for (const QString& l : p) {
                    // Only the first RGM on the page counts, five characters long. A page without
                    // one keeps an empty RGM and is reported below as belonging to no student.
                    if (rgm.isEmpty() && l.contains(QStringLiteral("Rgm: ")))
                        rgm = l.mid(l.indexOf(QStringLiteral("Rgm: ")) + 5, 5);
                    // The amount is taken after the last " - ", so figures earlier in the line are
                    // not mistaken for it; -1 marks a line without an amount.
                    if (l.contains(QStringLiteral("Mensalidade ")))
                        mensalidades << valoresNoTexto(l.mid(l.lastIndexOf(QStringLiteral(" - ")))).value(0, -1);
                    if (l.contains(QStringLiteral("Valor Total: ")))
                        totais << valoresNoTexto(l.mid(l.indexOf(QStringLiteral("Valor Total: ")))).value(0, -1);
                }
                // Pages are counted before any check can skip them, because the second loop needs
                // the full count to find missing and repeated slips.
                ++paginas[rgm];
                const Aluno* a = e.aluno(rgm);
                if (!a || a->unidade != b.unidade) {
                    achados << nome + QStringLiteral(": boleto do RGM \"%1\", que não é aluno da unidade").arg(rgm);
                    continue;
                }
                carne.addBindValue(b.unidade);
                carne.addBindValue(e.ano);
                carne.addBindValue(rgm);
                daParcela.addBindValue(b.unidade);
                daParcela.addBindValue(e.ano);
                daParcela.addBindValue(rgm);
                if (!carne.exec() || !carne.next() || !daParcela.exec()) {
                    achados << nome + QStringLiteral(": o aluno %1 não foi lido").arg(rgm);
                    continue;
                }
                // This mark on the enrolment decides whether the fee is printed at all; the events
                // of the parcel are added either way.
                const bool noCarne = carne.value(0).toString().trimmed() == QLatin1String("S");
                qint64 eventos = 0;
                while (daParcela.next())
                    if (daParcela.value(0).toString() == QLatin1String("E"))
                        eventos += std::llround(daParcela.value(1).toDouble() * 100);
                // The larger of the class's fee and the one typed at enrolment is expected here,
                // so a typed fee of 0 leaves the class's.
                const qint64 mensalidade =
                    std::max(e.mensalidade.value(a->unidade + QLatin1Char('|') + a->serie), a->mensalidadeDigitada);
                // Both copies are on one page, hence two equal entries. With a fee of 500,00 and
                // an event of 45,50, the page must show 500,00 twice and 545,50 twice; without the
                // mark, no fee line and 45,50 twice.
                const QList<qint64> esperadas = noCarne ? QList<qint64>{mensalidade, mensalidade} : QList<qint64>{};
                const qint64 total = (noCarne ? mensalidade : 0) + eventos;
                if (mensalidades != esperadas || totais != QList<qint64>{total, total}) {
                    QStringList m, t;
                    for (qint64 c : mensalidades)
                        m << emReais(c);
                    for (qint64 c : totais)
                        t << emReais(c);
                    achados << nome + QStringLiteral(": o boleto de %1 (%2, carnê \"%3\") imprime a mensalidade [%4] e o total "
                                                     "[%5]; a turma ou a matrícula dá %6 e os eventos da parcela %7")
                                          .arg(rgm, a->tipo, carne.value(0).toString(), m.join(QStringLiteral(", ")),
                                               t.join(QStringLiteral(", ")), emReais(mensalidade), emReais(eventos));
                }
            }
            // The loop above sees only slips that were printed; this one starts from the unit's
            // students, so it finds those who should have had one and those who got one without a
            // title.
            for (const Aluno& a : e.daUnidade(b.unidade)) {
                daParcela.addBindValue(b.unidade);
                daParcela.addBindValue(e.ano);
                daParcela.addBindValue(a.rgm);
                if (!daParcela.exec()) {
                    achados << daParcela.lastError().text();
                    continue;
                }
                bool temCarne = false;
                qint64 eventos = 0;
                while (daParcela.next()) {
                    temCarne |= daParcela.value(0).toString() == QLatin1String("P");
                    if (daParcela.value(0).toString() == QLatin1String("E"))
                        eventos += std::llround(daParcela.value(1).toDouble() * 100);
                }
                // Here the fee title itself counts, not the enrolment's mark. A fee title and two
                // events still make one slip, and events that add up to zero call for none by
                // themselves.
                const int esperadas = temCarne || eventos != 0 ? 1 : 0;
                if (paginas.value(a.rgm) != esperadas)
                    achados << nome + QStringLiteral(": %1 boletos do RGM %2 (tipo %3, %4título da parcela, eventos %5)")
                                          .arg(paginas.value(a.rgm))
                                          .arg(a.rgm, a.tipo, temCarne ? QString() : QStringLiteral("sem "), emReais(eventos));
            }
        } else if (b.qual.startsWith(QStringLiteral("matricial "))) {
            // One slip per enrolment of the series: the due date of the
            // student's own day, else the typed one; the enrolment's fee,
            // else the class's.
            const QString serie = b.qual.mid(10);
            // The series is what follows the ten characters of "matricial ". Students are counted
            // whatever their type or titles, unlike for the other slips.
            int esperadas = 0;
            for (const Aluno& a : e.daUnidade(b.unidade))
                esperadas += a.serie == serie ? 1 : 0;
            if (b.paginas.size() != esperadas)
                achados << nome + QStringLiteral(": %1 páginas para %2 alunos da série").arg(b.paginas.size()).arg(esperadas);
            for (const QStringList& p : b.paginas) {
                // The page is read by fixed position, with the RGM in its seventh line. value()
                // gives an empty text when the page is too short, so a cut page becomes a finding
                // instead of an access past the end.
                const QString rgm = p.value(6).mid(13, 5);
                const Aluno* a = e.aluno(rgm);
                if (!a) {
                    achados << nome + QStringLiteral(": página do RGM \"%1\"").arg(rgm);
                    continue;
                }
                const QDate vence = diaNoMes(f.ano, 2, a->dia > 0 ? a->dia : f.diaDoCarneMatricial);
                // The form of the date depends on where the day came from: in 2023, a student's
                // own day 31 must print "28/02/23", while a typed day 10 must print "10/02/2023".
                const QString vencimento =
                    vence.toString(a->dia > 0 ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy"));
                // Here a typed fee replaces the class's even when it is lower, unlike in the other
                // slips: with 500,00 for the class and 450,00 typed, this one expects 450,00 and
                // the other 500,00.
                const qint64 valor = a->mensalidadeDigitada > 0 ? a->mensalidadeDigitada
                                                                : e.mensalidade.value(a->unidade + QLatin1Char('|') + a->serie);
                // The date is compared as text, so a right day in the wrong form also fails, and
                // the ninth line must hold the fee as its only amount.
                if (p.value(1).mid(49).trimmed() != vencimento || valoresNoTexto(p.value(8)) != QList<qint64>{valor})
                    achados << nome + QStringLiteral(": o carnê de %1 (dia %2) imprime \"%3\" e \"%4\"; a regra dá %5 e %6")
                                          .arg(rgm)
                                          .arg(a->dia)
                                          .arg(p.value(1).mid(49).trimmed(), p.value(8).trimmed(), vencimento, emReais(valor));
            }
        }
    }
    return achados;
}

}  // namespace escolas
