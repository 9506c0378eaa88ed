#include "Totais.h"

#include "Cobranca.h"
#include "Impressos.h"
#include "SomasImpressas.h"

#include "db/Consulta.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/BaixasAutomaticas.h"
#include "reports/finance/Comum.h"
#include "reports/finance/Faturamento.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/ListaDePagamentos.h"
#include "reports/finance/PagamentosAoBanco.h"
#include "reports/finance/PosicaoDePagamentos.h"
#include "reports/finance/RelacaoPorVencimento.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace escolas {

namespace {

// The sums of an independent statement, one per column, in cents.
std::optional<QList<qint64>> somas(const QString& sql, const QVariantList& valores, QString* erro)
{
    const db::Resultado r = db::executa(sql, valores);
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    QList<qint64> s;
    if (!r.linhas.isEmpty())
        for (int i = 0; i < r.linhas.first().count(); ++i)
            s << r.linhas.first().value(i).toLongLong();
    return s;
}

QString emTexto(const QList<qint64>& v)
{
    QStringList l;
    for (qint64 c : v)
        l << emReais(c);
    return l.join(QStringLiteral(" / "));
}

// Compares a printed total with the independent sums; a report that prints
// no total must have nothing to total.
void compara(QStringList& achados, const QString& relatorio, const std::optional<QList<qint64>>& impresso,
             const QList<qint64>& esperado)
{
    bool vazio = true;
    for (qint64 c : esperado)
        vazio &= c == 0;
    if (!impresso) {
        if (!vazio)
            achados << relatorio + QStringLiteral(": nenhum total impresso, esperado ") + emTexto(esperado);
        return;
    }
    if (impresso->mid(0, esperado.size()) != esperado)
        achados << relatorio + QStringLiteral(": impresso ") + emTexto(*impresso) + QStringLiteral(", esperado ") + emTexto(esperado);
}

// What a report prints for one group (a parcel, a series): its amounts in
// cents and the students it lists, once each when it lists them.
struct Grupo {
    QList<qint64> valores;
    QStringList rgms;
};
using Grupos = QMap<QString, Grupo>;

void soma(QList<qint64>& em, const QList<qint64>& valores)
{
    for (int i = 0; i < valores.size(); ++i) {
        if (em.size() <= i)
            em << 0;
        em[i] += valores[i];
    }
}

// The groups of an independent statement whose rows give the group, the
// student (empty when the report names none) and the amounts in cents: the
// sums per group and the students of each group.
std::optional<Grupos> gruposDe(const QString& sql, const QVariantList& valores, QString* erro)
{
    const db::Resultado r = db::executa(sql, valores);
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    Grupos g;
    for (const QSqlRecord& linha : r.linhas) {
        Grupo& grupo = g[linha.value(0).toString().trimmed()];
        QList<qint64> v;
        for (int i = 2; i < linha.count(); ++i)
            v << linha.value(i).toLongLong();
        soma(grupo.valores, v);
        if (!linha.value(1).toString().trimmed().isEmpty())
            grupo.rgms << linha.value(1).toString().trimmed();
    }
    return g;
}

QList<qint64> totalDe(const Grupos& g)
{
    QList<qint64> t;
    for (const Grupo& x : g)
        soma(t, x.valores);
    return t;
}

// Compares group by group what was printed with the independent sums, and
// the students each group lists (each once) with those the sums cover.
void comparaGrupos(QStringList& achados, const QString& relatorio, const Grupos& impressos, const Grupos& esperados)
{
    QStringList chaves = impressos.keys() + esperados.keys();
    chaves.removeDuplicates();
    for (const QString& k : std::as_const(chaves)) {
        const QString nome = relatorio + QStringLiteral(", grupo \"%1\"").arg(k);
        if (!impressos.contains(k)) {
            achados << nome + QStringLiteral(": não impresso, esperado ") + emTexto(esperados[k].valores);
            continue;
        }
        if (!esperados.contains(k)) {
            // A report with nothing to list may still print its closing lines.
            if (impressos[k].rgms.isEmpty() && std::all_of(impressos[k].valores.cbegin(), impressos[k].valores.cend(),
                                                           [](qint64 v) { return v == 0; }))
                continue;
            achados << nome + QStringLiteral(": impresso ") + emTexto(impressos[k].valores) + QStringLiteral(", sem títulos");
            continue;
        }
        compara(achados, nome, impressos[k].valores, esperados[k].valores);
        QStringList a = impressos[k].rgms, b = esperados[k].rgms;
        a.sort();
        b.sort();
        if (a != b)
            achados << nome + QStringLiteral(": alunos impressos %1, esperados %2").arg(a.join(QLatin1Char(',')), b.join(QLatin1Char(',')));
    }
}

// The lists of a month read back: the due-date list (a line a title: due
// day and month, RGM, the amount to pay and the amount paid; a total a day
// and one for the month) and the cash closings (a line a payment or sale:
// payment date, RGM, the amount; likewise totalled).
const FormaDaLista& formaPorVencimento()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral("^(?<chave>\\d\\d/\\d\\d)\\s+(?<rgm>\\d+)\\s")),
                                {{QStringLiteral("Total por dia:"), 1}, {QStringLiteral("Total por mês:"), 2}},
                                2};
    return f;
}
const FormaDaLista& formaDoFechamento()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral("^(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+(?<rgm>\\d+)\\s")),
                                {{QStringLiteral("Total por dia:"), 1}, {QStringLiteral("Total por mês:"), 2}},
                                1};
    return f;
}

// The cash closing of a month (of a day of it, when dia is given) in the
// unit: the titles paid and the sales made on it, in any calendar year the
// school year's rows fall in. Each total is the sum of the lines printed
// above it; with a ledger, each payment it holds of its titles is printed
// at the cents it received (a fee halfway between two cents paid at
// either), the lines it does not hold told in fora.
QStringList fechamentos(const Escola& e, const Livro* livro, const QString& unidade, const QHash<int, QString>& eventos, int mes,
                        int dia, QStringList* fora)
{
    QStringList achados;
    QString erro;
    const QString quando = (dia ? ui::doisDigitos(dia) + QLatin1Char('/') : QString()) + ui::doisDigitos(mes);
    const auto doDia = [dia](const QString& coluna) {
        return dia ? QStringLiteral(" AND EXTRACT(DAY FROM %1) = ?").arg(coluna) : QString();
    };
    const QVariantList valores = dia ? QVariantList{unidade, e.ano, mes, dia} : QVariantList{unidade, e.ano, mes};
    const financeiro::FiltroDeFechamento f{unidade, e.ano, ui::doisDigitos(mes), dia ? ui::doisDigitos(dia) : QString(), {}, {}};
    // The cash closing: the titles paid.
    {
        const db::Resultado lidos = financeiro::titulosPagos(f);
        const QString nome = QStringLiteral("fechamento de caixa de %1/%2 na unidade %3").arg(quando, e.ano, unidade);
        if (!lidos.ok) {
            achados << nome + QStringLiteral(": não foi lido: ") + lidos.mensagem();
        } else {
            matricial::Trabalho t(matricial::formato66x80());
            financeiro::imprimeFechamento(t, financeiro::juntaPorData(financeiro::linhasDosTitulos(*lidos, eventos), {}),
                                          financeiro::TipoDeFechamento::Titulos, e.ano, QStringLiteral("ESCOLA"), true, {});
            const QStringList linhas = linhasDe(t);
            achados << somasImpressas(nome, linhas, formaDoFechamento());
            if (livro) {
                QMap<QString, QList<LinhaDoLivro>> doLivro;
                for (const PagamentoDoLivro& p : livro->pagamentos())
                    if (p.vale() && p.unidade == unidade && p.ano == e.ano && p.data.month() == mes && (!dia || p.data.day() == dia)
                        && livro->titulo(p.chave) && livro->pagamento(p.chave) == &p)
                        doLivro[p.chave.section(QLatin1Char('/'), 2, 2) + QLatin1Char(' ') + ui::dataBR(p.data)]
                            << LinhaDoLivro{p.chave, {p.centavos}, {p.empate}, false};
                achados << casaComOLivro(nome, itensImpressos(linhas, formaDoFechamento()), doLivro, fora);
            }
        }
    }
    // The cash-desk closing: the sales made (none of them in the ledger).
    {
        const db::Resultado lidas = financeiro::vendasDoCaixa(f);
        const auto produtos = financeiro::produtosDaUnidade(unidade, &erro);
        const auto esperado = somas(QStringLiteral("SELECT COALESCE(SUM(ROUND(PAGVALPAG * 100, 0)), 0) FROM XOVDPAG "
                                                   "WHERE PAGNUMUNI = ? AND PAGANOLET = ? AND PAGDATPAG > DATE '1900-01-01' "
                                                   "AND EXTRACT(MONTH FROM PAGDATPAG) = ?") + doDia(QStringLiteral("PAGDATPAG")),
                                    valores, &erro);
        const QString nome = QStringLiteral("fechamento do frente de caixa de %1/%2 na unidade %3").arg(quando, e.ano, unidade);
        if (!lidas.ok || !produtos || !esperado) {
            achados << nome + QStringLiteral(": não foi lido: ") + lidas.mensagem() + erro;
        } else {
            matricial::Trabalho t(matricial::formato66x80());
            financeiro::imprimeFechamento(t, financeiro::juntaPorData({}, financeiro::linhasDasVendas(lidas.linhas, *produtos)),
                                          financeiro::TipoDeFechamento::Caixa, e.ano, QStringLiteral("ESCOLA"), true, {});
            const QStringList linhas = linhasDe(t);
            achados << somasImpressas(nome, linhas, formaDoFechamento());
            compara(achados, nome, valoresDepoisDe(linhas, QStringLiteral("Total por mês:")), *esperado);
        }
    }
    return achados;
}

// The titles outside the ledger a school's lists printed: said once, and
// checked by the sum rule only; or each a finding.
QStringList foraDoLivro(const QString& listas, const QStringList& linhas, ForaDoLivro comoAchado)
{
    if (comoAchado == ForaDoLivro::Achado) {
        QStringList achados;
        for (const QString& l : linhas)
            achados << l + QStringLiteral(": título algum do livro vence nesse dia ou foi pago nele com esses valores");
        return achados;
    }
    if (!linhas.isEmpty())
        qInfo().noquote()
            << QStringLiteral("%1: %2 linha(s) de títulos fora do livro, conferidas só pela soma").arg(listas).arg(linhas.size());
    return {};
}

// What a check finds in each unit, given the unit's events.
QStringList emCadaUnidade(const Escola& e, const std::function<QStringList(const QString&, const QHash<int, QString>&)>& confere)
{
    QStringList achados;
    for (const QString& unidade : e.unidades) {
        const auto eventos = financeiro::eventosDaUnidade(unidade);
        if (!eventos)
            return achados << QStringLiteral("os eventos da unidade %1 não foram lidos").arg(unidade);
        achados << confere(unidade, *eventos);
    }
    return achados;
}

}  // namespace

QStringList confereTotais(const Escola& e, const QString& pasta)
{
    // The runs after the school's own make no payment: what was paid is
    // the ledger's.
    return rodaOsGeradores(e, pasta) << confereListasDoMes(e, &e.livro);
}

QStringList confereListasDoMes(const Escola& e, const Livro* livro, ForaDoLivro comoAchado)
{
    QStringList fora;
    const QStringList achados = emCadaUnidade(e, [&](const QString& unidade, const QHash<int, QString>& eventos) {
        QStringList achados;
        // A month of the school year is that month of every calendar year
        // the school year's rows fall in (a December enrolment of the next
        // year, a January parcel of this one).
        for (int mes = 1; mes <= 12; ++mes) {
            // The due-date list of the month: each total the sum of the
            // lines above it; with a ledger, each of its titles due in the
            // month printed at the cents it bills and the cents its
            // standing payment received (open: 0,00).
            const db::Resultado linhas = financeiro::buscaPorVencimento({unidade, e.ano, ui::doisDigitos(mes), {}, {}});
            const QString nome = QStringLiteral("relação por vencimento de %1/%2 na unidade %3").arg(ui::doisDigitos(mes), e.ano, unidade);
            if (!linhas.ok) {
                achados << nome + QStringLiteral(": não foi lida: ") + linhas.mensagem();
            } else {
                matricial::Trabalho t(matricial::formato66x80());
                financeiro::imprimePorVencimento(t, *linhas, e.ano, QStringLiteral("ESCOLA"), true, {});
                const QStringList impressas = linhasDe(t);
                achados << somasImpressas(nome, impressas, formaPorVencimento());
                if (livro) {
                    QMap<QString, QList<LinhaDoLivro>> doLivro;
                    for (const TituloDoLivro& titulo : livro->titulos())
                        if (titulo.unidade == unidade && titulo.ano == e.ano && titulo.vencimento.month() == mes) {
                            const PagamentoDoLivro* p = livro->pagamento(titulo.chave());
                            doLivro[titulo.rgm + QLatin1Char(' ') + titulo.vencimento.toString(QStringLiteral("dd/MM"))]
                                << LinhaDoLivro{titulo.chave(),
                                                {titulo.centavos, p ? p->centavos : 0},
                                                {titulo.empate, p && p->empate},
                                                titulo.talvez};
                        }
                    achados << casaComOLivro(nome, itensImpressos(impressas, formaPorVencimento()), doLivro, &fora);
                }
            }
            achados << fechamentos(e, livro, unidade, eventos, mes, 0, &fora);
        }
        return achados;
    });
    return achados + foraDoLivro(QStringLiteral("listas do mês de %1").arg(e.ano), fora, comoAchado);
}

namespace {

// The payments list of each month in each unit, by parcel and by student:
// each parcel's total, the grand total and the students of each parcel
// (each once) are those of the monthly-fee titles of the school year paid
// in the month, each at the amount paid (the class fee when it paid
// nothing); the list by student names each student once; the differences
// list names each student whose title was paid otherwise than the cent it
// bills, once, and totals both. The whole year's
// list of each series and of each class (the box of the fees paid in the
// school year, any payment date) lists only its students.
QStringList listaDePagamentos(const Escola& e)
{
    QStringList achados;
    QSet<QString> rgms;
    for (const Aluno& a : e.alunos)
        rgms << a.rgm;
    // The rows of a list: each parcel's students and total, the grand total.
    const auto lePorParcela = [&](const QStringList& linhas, std::optional<QList<qint64>>* geral) {
        Grupos g;
        QString parcela;
        for (const QString& l : linhas) {
            const QString primeiro = l.section(QLatin1Char(' '), 0, 0);
            if (l.startsWith(QStringLiteral("Parcela: ")))
                parcela = l.mid(9).trimmed();
            else if (l.startsWith(QStringLiteral("Total Geral:")))
                *geral = valoresNoTexto(l);
            else if (l.startsWith(QStringLiteral("Total:")))
                g[parcela].valores = valoresNoTexto(l);
            else if (rgms.contains(primeiro))
                g[parcela].rgms << primeiro;
        }
        return g;
    };
    // The paid monthly-fee titles of the unit's year (then the period's or
    // the class's condition), and the class fee of a title's student.
    const QString pagos = QStringLiteral("FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P' "
                                         "AND CARDATPAG > DATE '1900-01-01' ");
    const QString mensalidade = QStringLiteral(
        "(SELECT CLAVALIND FROM XOVDHIS JOIN XOVDCLA ON CLANUMUNI = HISNUMUNI AND CLACODSER = HISNUMSER WHERE "
        "HISNUMUNI = CARNUMUNI AND HISANOLET = CARANOLET AND HISNUMMAT = CARNUMMAT)");
    const QString soPagos = QStringLiteral("SELECT CARNUMPAR, CARNUMMAT, IIF(CARVALPAG > 0, ROUND(CARVALPAG * 100, 0), "
                                           "ROUND(%1 * 100, 0)) ").arg(mensalidade) + pagos;
    const auto confere = [&](const financeiro::FiltroDePagamentos& f, const QString& nome, const QString& condicao,
                             const QVariantList& valores) {
        QString erro;
        const db::Resultado lidos = financeiro::buscaPagamentos(f);
        const auto esperados = gruposDe(soPagos + condicao, QVariantList{f.unidade, e.ano} + valores, &erro);
        if (!lidos.ok || !esperados) {
            achados << nome + QStringLiteral(": não foi lida: ") + lidos.mensagem() + erro;
            return;
        }
        const financeiro::CabecalhoDePagamentos c{QStringLiteral("ESCOLA"), f.inicio, f.fim, f.serie, f.turma, {}, 1};
        matricial::Trabalho porParcela(matricial::formato66x80());
        financeiro::imprimePagamentos(porParcela, *lidos, financeiro::LayoutDePagamentos::PorParcela, c, false);
        std::optional<QList<qint64>> geral;
        comparaGrupos(achados, nome, lePorParcela(linhasDe(porParcela), &geral), *esperados);
        compara(achados, nome, geral, totalDe(*esperados));
        // Ordered by student ("Organizar por RGM"): each student once, the
        // same total.
        financeiro::FiltroDePagamentos porRgm = f;
        porRgm.porParcela = false;
        const db::Resultado doAluno = financeiro::buscaPagamentos(porRgm);
        if (!doAluno.ok) {
            achados << nome + QStringLiteral(" por aluno: não foi lida: ") + doAluno.mensagem();
            return;
        }
        matricial::Trabalho porAluno(matricial::formato66x80());
        financeiro::imprimePagamentos(porAluno, *doAluno, financeiro::LayoutDePagamentos::PorAluno, c, false);
        QStringList impressos, esperadosPorAluno;
        for (const QString& l : linhasDe(porAluno))
            if (rgms.contains(l.section(QLatin1Char(' '), 0, 0)))
                impressos << l.section(QLatin1Char(' '), 0, 0);
        for (const Grupo& g : *esperados)
            esperadosPorAluno += g.rgms;
        esperadosPorAluno.removeDuplicates();
        impressos.sort();
        esperadosPorAluno.sort();
        if (impressos != esperadosPorAluno)
            achados << nome + QStringLiteral(" por aluno: alunos impressos %1, esperados %2")
                                  .arg(impressos.join(QLatin1Char(',')), esperadosPorAluno.join(QLatin1Char(',')));
        compara(achados, nome + QStringLiteral(" por aluno"), valoresDepoisDe(linhasDe(porAluno), QStringLiteral("Total:")),
                totalDe(*esperados));
        // The differences: the titles whose amount paid is not the cent
        // the title bills (its value, else the class fee times its
        // percentage), each student once, and both totals under them.
        const auto diferencas = gruposDe(
            QStringLiteral("SELECT '', CARNUMMAT, TITULO, PAGO FROM (SELECT CARNUMMAT, IIF(CARVALCAR > 0, ROUND(CARVALCAR * "
                           "100, 0), ROUND(%1 * COALESCE(CARPERDES, 0), 0)) AS TITULO, IIF(CARVALCAR IS NULL, 0, "
                           "ROUND(COALESCE(CARVALPAG, 0) * 100, 0)) AS PAGO ").arg(mensalidade) +
                pagos + condicao + QStringLiteral(") WHERE TITULO <> PAGO"),
            QVariantList{f.unidade, e.ano} + valores, &erro);
        if (!diferencas) {
            achados << nome + QStringLiteral(" (diferenças): não foi lida: ") + erro;
            return;
        }
        matricial::Trabalho soDiferencas(matricial::formato66x80());
        financeiro::imprimePagamentos(soDiferencas, *doAluno, financeiro::LayoutDePagamentos::Diferencas, c, false);
        Grupos impressas;
        const QStringList linhas = linhasDe(soDiferencas);
        impressas[QString()].valores = linhas.isEmpty() ? QList<qint64>() : valoresNoTexto(linhas.last());
        for (const QString& l : linhas)
            if (rgms.contains(l.section(QLatin1Char(' '), 0, 0)))
                impressas[QString()].rgms << l.section(QLatin1Char(' '), 0, 0);
        Grupos esperadas = *diferencas;
        esperadas[QString()].valores = totalDe(*diferencas);
        esperadas[QString()].valores.resize(2);
        esperadas[QString()].rgms.removeDuplicates();
        comparaGrupos(achados, nome + QStringLiteral(" (diferenças)"), impressas, esperadas);
    };
    for (const QString& unidade : e.unidades) {
        for (int mes = 1; mes <= 12; ++mes) {
            financeiro::FiltroDePagamentos f;
            f.unidade = unidade;
            f.anoLetivo = e.ano;
            f.inicio = QDate(e.forma.ano, mes, 1);
            f.fim = f.inicio.addMonths(1).addDays(-1);
            confere(f, QStringLiteral("lista de pagamentos de %1/%2 na unidade %3").arg(ui::doisDigitos(mes), e.ano, unidade),
                    QStringLiteral("AND CARDATPAG BETWEEN ? AND ?"), {f.inicio, f.fim});
        }
        // Each series, then each class of it.
        QStringList turmas;
        for (const Aluno& a : e.daUnidade(unidade))
            turmas << a.serie << a.serie + QLatin1Char(' ') + a.turma;
        turmas.removeDuplicates();
        for (const QString& turma : std::as_const(turmas)) {
            financeiro::FiltroDePagamentos f;
            f.unidade = unidade;
            f.anoLetivo = e.ano;
            f.inicio = QDate(e.forma.ano, 1, 1);
            f.fim = QDate(e.forma.ano, 12, 31);
            f.anoAnterior = true;
            f.serie = turma.section(QLatin1Char(' '), 0, 0);
            f.turma = turma.section(QLatin1Char(' '), 1, 1);
            confere(f, QStringLiteral("lista de pagamentos de %1 da turma \"%2\" na unidade %3").arg(e.ano, turma, unidade),
                    QStringLiteral("AND EXISTS (SELECT 1 FROM XOVDHIS WHERE HISNUMUNI = CARNUMUNI AND HISANOLET = "
                                   "CARANOLET AND HISNUMMAT = CARNUMMAT AND HISNUMSER = ? AND HISTIPTUR LIKE ?)"),
                    {f.serie, f.turma.isEmpty() ? QStringLiteral("%") : f.turma});
        }
    }
    return achados;
}

// The payments list of the editions, by due date, of each month in each
// unit: each due date's total, the grand total and the students of each
// due date (each once) are those of the unit's titles of any school year
// but the refinanced instalments ("D") paid in the month, each at the
// amount paid (the class fee when it paid nothing).
QStringList relacaoDePagamentos(const Escola& e)
{
    QStringList achados;
    QSet<QString> rgms;
    for (const Aluno& a : e.alunos)
        rgms << a.rgm;
    for (const QString& unidade : e.unidades) {
        const auto series = financeiro::SeriesDosAlunos::carrega(unidade, e.ano.toInt());
        if (!series)
            return achados << QStringLiteral("as séries da unidade %1 não foram lidas").arg(unidade);
        for (int mes = 1; mes <= 12; ++mes) {
            financeiro::FiltroDaRelacao f;
            f.unidade = unidade;
            f.inicio = QDate(e.forma.ano, mes, 1);
            f.fim = f.inicio.addMonths(1).addDays(-1);
            const QString nome = QStringLiteral("relação de pagamentos por vencimento de %1/%2 na unidade %3")
                                     .arg(ui::doisDigitos(mes), QString::number(e.forma.ano), unidade);
            QString erro;
            const auto lidos = financeiro::buscaRelacaoDePagamentos(f);
            const auto esperados = gruposDe(
                QStringLiteral("SELECT CARDATVEN, CARNUMMAT, IIF(CARVALPAG > 0, ROUND(CARVALPAG * 100, 0), (SELECT "
                               "ROUND(CLAVALIND * 100, 0) FROM XOVDHIS JOIN XOVDCLA ON CLANUMUNI = HISNUMUNI AND CLACODSER "
                               "= HISNUMSER WHERE HISNUMUNI = CARNUMUNI AND HISANOLET = CARANOLET AND HISNUMMAT = "
                               "CARNUMMAT)) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARTIPPAG <> 'D' AND CARDATPAG BETWEEN "
                               "? AND ?"),
                {unidade, f.inicio, f.fim}, &erro);
            if (!lidos || !esperados) {
                achados << nome + QStringLiteral(": não foi lida: ") + (lidos ? QString() : lidos.falha().texto) + erro;
                continue;
            }
            financeiro::CabecalhoDaRelacao c =
                financeiro::cabecalhoDaRelacao(financeiro::LayoutDaRelacao::PorVencimento, false, {});
            financeiro::preencheCabecalho(c, QStringLiteral("ESCOLA"), f);
            matricial::Trabalho t(matricial::formato66x80());
            financeiro::imprimeRelacaoDePagamentos(t, *lidos, financeiro::LayoutDaRelacao::PorVencimento, c, *series, false,
                                                   false);
            // Each due date's heading, its rows (the RGM first), then its
            // total (the year's total may follow on the same line).
            Grupos impressos;
            std::optional<QList<qint64>> geral;
            QString vencimento;
            for (const QString& l : linhasDe(t)) {
                const QString primeiro = l.section(QLatin1Char(' '), 0, 0);
                if (l.startsWith(QStringLiteral("Data de vencimento: ")))
                    vencimento = QDate::fromString(l.mid(20).trimmed(), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
                else if (l.startsWith(QStringLiteral("Total Geral:")))
                    geral = valoresNoTexto(l);
                else if (l.startsWith(QStringLiteral("Total:")))
                    impressos[vencimento].valores = valoresNoTexto(l).mid(0, 1);
                else if (rgms.contains(primeiro))
                    impressos[vencimento].rgms << primeiro;
            }
            comparaGrupos(achados, nome, impressos, *esperados);
            compara(achados, nome, geral, totalDe(*esperados));
        }
    }
    return achados;
}

// The financial summary of each unit's school year by parcel, by series and
// by school level: each group's generated, paid and default amounts and the
// grand totals are those of every title of the unit's year at the amount
// in its paid column, paid when its payment date is 01/01/1950 or later,
// in default otherwise.
QStringList resumoDoFinanceiro(const Escola& e)
{
    QStringList achados;
    // A group line: its text, the type, then the three amounts; the grand
    // totals follow "TOTAL GERAL:".
    const auto le = [](const QStringList& linhas) {
        Grupos g;
        for (const QString& l : linhas) {
            const QList<qint64> v = valoresNoTexto(l);
            if (v.size() != 3 || l.startsWith(QStringLiteral("TOTAL GERAL:")))
                continue;
            static const QRegularExpression valor(QStringLiteral("-?[0-9][0-9.]*,[0-9]{2}"));
            const QString antes = l.left(l.indexOf(valor)).trimmed();
            // The type always prints; a group without a text (a class without a level) prints none.
            const QString grupo = antes.contains(QLatin1Char(' ')) ? antes.left(antes.lastIndexOf(QLatin1Char(' '))).trimmed()
                                                                    : QString();
            if (g.contains(grupo))
                g[grupo].rgms << QStringLiteral("(impresso outra vez)");
            g[grupo].valores = v;
        }
        return g;
    };
    const QString valores = QStringLiteral(
        "ROUND(COALESCE(CARVALPAG, 0) * 100, 0), IIF(CARDATPAG >= DATE '1950-01-01', ROUND(COALESCE(CARVALPAG, 0) * 100, 0), 0), "
        "IIF(CARDATPAG >= DATE '1950-01-01', 0, ROUND(COALESCE(CARVALPAG, 0) * 100, 0)) ");
    const QString daSerie = QStringLiteral("(SELECT HISNUMSER FROM XOVDHIS WHERE HISNUMUNI = CARNUMUNI AND HISANOLET = "
                                           "CARANOLET AND HISNUMMAT = CARNUMMAT)");
    const struct {
        financeiro::FiltroDoResumo filtro;
        const char* nome;
        QString grupo;
    } filtros[] = {
        {financeiro::FiltroDoResumo::Parcela, "parcela", QStringLiteral("CARNUMPAR")},
        {financeiro::FiltroDoResumo::Serie, "série", daSerie},
        {financeiro::FiltroDoResumo::Curso, "curso",
         QStringLiteral("(SELECT CASE TRIM(CLACODGRA) WHEN '0' THEN 'Educação Infantil' WHEN '1' THEN 'Ensino "
                        "Fundamental' WHEN '2' THEN 'Ensino Médio' ELSE CAST(TRIM(CLACODGRA) AS VARCHAR(20)) END "
                        "FROM XOVDCLA WHERE CLANUMUNI = CARNUMUNI AND CLACODSER = ") +
             daSerie + QLatin1Char(')')},
    };
    for (const QString& unidade : e.unidades)
        for (const auto& x : filtros) {
            const QString nome = QStringLiteral("resumo do financeiro de %1 por %2 na unidade %3")
                                     .arg(e.ano, QString::fromUtf8(x.nome), unidade);
            QString erro;
            const db::Resultado lidos = financeiro::buscaResumoDoFinanceiro(unidade, e.ano, x.filtro);
            const auto esperados = gruposDe(QStringLiteral("SELECT ") + x.grupo + QStringLiteral(", '', ") + valores +
                                                QStringLiteral("FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ?"),
                                            {unidade, e.ano}, &erro);
            if (!lidos.ok || !esperados) {
                achados << nome + QStringLiteral(": não foi lido: ") + lidos.mensagem() + erro;
                continue;
            }
            const auto relatorio = financeiro::relatorioDoResumo(financeiro::gruposDoResumo(*lidos, x.filtro), x.filtro,
                                                                 {unidade + QStringLiteral(" - ESCOLA"), e.ano, {}, {}});
            const QStringList linhas = linhasDe(relatorio->monta());
            comparaGrupos(achados, nome, le(linhas), *esperados);
            compara(achados, nome, valoresDepoisDe(linhas, QStringLiteral("TOTAL GERAL:")), totalDe(*esperados));
        }
    return achados;
}

// The monthly billing of each parcel in each unit, as its list and as its
// one-line-per-class summary: each class (its series and letter) bills the
// class fee of every student of the year enrolled by the parcel's month's
// last day, but the withdrawn and the reserved ("A", "F"); one who left the
// unit (a transfer date) is billed for the months before the month he left,
// and a transferred one ("T") with no date for none; each class's total and
// count, the grand total and count, each student once in his class.
QStringList faturamento(const Escola& e)
{
    QStringList achados;
    // The list: a page's heading names its class ("Parcela:" and the parcel,
    // the series' name, the letter, the level); each row begins with the
    // RGM, a dash and the roll number; each class closes with its total
    // and its count of students.
    const auto leLista = [](const QStringList& linhas, const QString& parcela) {
        Grupos g;
        QString turma;
        static const QRegularExpression rgm(QStringLiteral("^([0-9]+)-[0-9]* "));
        for (const QString& l : linhas) {
            if (l.startsWith(QStringLiteral("Parcela:") + parcela)) {
                turma = l.mid(8 + parcela.size()).section(QStringLiteral("  -  "), 0, 0).simplified();
            } else if (l.startsWith(QStringLiteral("Total de alunos:"))) {
                soma(g[turma].valores, {0, l.mid(16).trimmed().toLongLong()});
            } else if (l.startsWith(QStringLiteral("Total:"))) {
                soma(g[turma].valores, {valoresNoTexto(l).value(0)});
            } else if (const auto m = rgm.match(l); m.hasMatch()) {
                g[turma].rgms << m.captured(1);
            }
        }
        return g;
    };
    // The summary: a line per class (the series' name, the letter, a dash
    // and the level, the count, the total), then the grand count and total.
    const auto leResumo = [](const QStringList& linhas, std::optional<QList<qint64>>* geral) {
        Grupos g;
        for (const QString& l : linhas) {
            const QList<qint64> v = valoresNoTexto(l);
            if (v.size() != 1)
                continue;
            static const QRegularExpression valor(QStringLiteral("(^| )([0-9]+) -?[0-9][0-9.]*,[0-9]{2}$"));
            const auto m = valor.match(l);
            if (!m.hasMatch())
                continue;
            const QList<qint64> lido{v.first(), m.captured(2).toLongLong()};
            if (!l.contains(QStringLiteral(" - ")))
                *geral = lido;
            else
                soma(g[l.section(QStringLiteral(" - "), 0, 0).simplified()].valores, lido);
        }
        return g;
    };
    for (const QString& unidade : e.unidades)
        for (int mes = 1; mes <= 12; ++mes) {
            const QString parcela = ui::doisDigitos(mes);
            const QString nome = QStringLiteral("faturamento da parcela %1/%2 na unidade %3").arg(parcela, e.ano, unidade);
            const QDate fimDoMes = QDate(e.forma.ano, mes, 1).addMonths(1).addDays(-1);
            QString erro;
            const auto lidos = financeiro::buscaFaturamento({unidade, e.ano, {}, {}, financeiro::ModoDoFaturamento::AnoAtual});
            const auto esperados = gruposDe(
                QStringLiteral("SELECT TRIM(CLADESSER) || ' ' || TRIM(HISTIPTUR), HISNUMMAT, ROUND(CLAVALIND * 100, 0), 1 "
                               "FROM XOVDHIS JOIN XOVDCLA ON CLANUMUNI = HISNUMUNI AND CLACODSER = HISNUMSER "
                               "WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISTIPMAT NOT IN ('A', 'F') "
                               "AND (HISDATMAT IS NULL OR HISDATMAT <= ?) "
                               "AND ((HISTRAN > DATE '1950-01-01' AND HISTRAN > ?) "
                               "OR (COALESCE(HISTRAN, DATE '1900-01-01') <= DATE '1950-01-01' AND HISTIPMAT <> 'T'))"),
                {unidade, e.ano, fimDoMes, fimDoMes}, &erro);
            if (!lidos || !esperados) {
                achados << nome + QStringLiteral(": não foi lido: ") + (lidos ? QString() : lidos.falha().texto) + erro;
                continue;
            }
            // The class names as the job prints them (it may strip accents).
            Grupos comoImpressos;
            for (auto i = esperados->cbegin(); i != esperados->cend(); ++i)
                comoImpressos.insert(matricial::transliteraParaImpressora(i.key()), i.value());
            financeiro::OpcoesDoFaturamento o;
            o.ano = e.ano;
            o.escola = QStringLiteral("ESCOLA");
            o.parcela = parcela;
            matricial::Trabalho lista(matricial::formato66x80());
            financeiro::imprimeFaturamento(lista, *lidos, o);
            comparaGrupos(achados, nome, leLista(linhasDe(lista), parcela), comoImpressos);
            matricial::Trabalho resumo(matricial::formato66x80());
            financeiro::imprimeResumoDoFaturamento(resumo, *lidos, o);
            std::optional<QList<qint64>> geral;
            Grupos porTurma = comoImpressos;
            for (Grupo& g : porTurma)
                g.rgms.clear();
            comparaGrupos(achados, nome + QStringLiteral(" (resumo)"), leResumo(linhasDe(resumo), &geral), porTurma);
            compara(achados, nome + QStringLiteral(" (resumo)"), geral, totalDe(*esperados));
        }
    return achados;
}

// The payment position of each student of the year, in his unit: the
// heading names him, and the totals are those of his titles of the year,
// every type: the title value, the fine, the amount to receive (value and
// fine, when both are filled) and the amount paid of the titles paid after
// 01/01/1900, each title to the cent its row prints.
QStringList posicaoDePagamentos(const Escola& e)
{
    QStringList achados;
    for (const Aluno& a : e.alunos) {
        const QString nome = QStringLiteral("posição de pagamentos de %1 na unidade %2").arg(a.rgm, a.unidade);
        QString erro;
        const auto aluno = financeiro::carregaAlunoDaPosicao(a.unidade, e.ano, a.rgm, &erro);
        const auto titulos = financeiro::carregaTitulosDaPosicao(a.unidade, e.ano, a.rgm, false, &erro);
        const auto esperado = somas(
            QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALCAR * 100, 0)), 0), COALESCE(SUM(ROUND(CARVALMUL * 100, 0)), 0), "
                           "COALESCE(SUM(ROUND((CARVALCAR + CARVALMUL) * 100, 0)), 0), COALESCE(SUM(IIF(CARDATPAG > "
                           "DATE '1900-01-01', ROUND(CARVALPAG * 100, 0), 0)), 0) FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                           "CARANOLET = ? AND CARNUMMAT = ?"),
            {a.unidade, e.ano, a.rgm}, &erro);
        if (!aluno || !titulos || !esperado) {
            achados << nome + QStringLiteral(": não foi lida: ") + erro;
            continue;
        }
        if (aluno->rgm.trimmed() != a.rgm)
            achados << nome + QStringLiteral(": o aluno não foi achado (RGM \"%1\")").arg(aluno->rgm);
        const QStringList linhas = linhasDe(financeiro::relatorioDaPosicao(*aluno, *titulos, false, QDate(2026, 1, 1))->monta());
        compara(achados, nome, valoresDepoisDe(linhas, QStringLiteral("Total:")), *esperado);
    }
    return achados;
}

// The automatic settlements list of the Itaú return the school read,
// printed in each unit: its totals of amounts paid and of title values and
// its count of records with a title are those of the titles the return
// settled, and no record goes without its title.
QStringList baixasAutomaticas(const Escola& e)
{
    QStringList achados;
    if (e.retornoLido.isEmpty())
        return achados;
    QString erro;
    const auto esperado = somas(QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALPAG * 100, 0)), 0), COALESCE(SUM(ROUND("
                                               "CARVALCAR * 100, 0)), 0), COUNT(*) FROM XOVDCAR WHERE CARTIPBAI = 'A'"),
                                {}, &erro);
    if (!esperado)
        return achados << QStringLiteral("os títulos baixados pelo retorno não foram lidos: ") + erro;
    // The count after a label on the last line holding it; -1 when none does.
    const auto contagem = [](const QStringList& linhas, const QString& rotulo) {
        const QString semAcentos = matricial::transliteraParaImpressora(rotulo);
        for (qsizetype i = linhas.size() - 1; i >= 0; --i)
            if (linhas[i].startsWith(rotulo) || linhas[i].startsWith(semAcentos))
                return linhas[i].mid(rotulo.size()).trimmed().toLongLong();
        return -1ll;
    };
    for (const QString& unidade : e.unidades) {
        const QString nome = QStringLiteral("baixas automáticas do retorno lido, na unidade %1").arg(unidade);
        matricial::Trabalho t(matricial::formato66x80());
        const auto falhou = financeiro::imprimeBaixasAutomaticas(
            t, {e.retornoLido}, {e.ano, QStringLiteral("ESCOLA"), unidade, QDate(2026, 1, 1), e.forma.edicao == 10});
        if (falhou) {
            achados << nome + QStringLiteral(": não foi lida: ") + falhou->texto;
            continue;
        }
        const QStringList linhas = linhasDe(t);
        compara(achados, nome, valoresDepoisDe(linhas, QStringLiteral("TOTAIS:")), esperado->mid(0, 2));
        const qint64 baixados = contagem(linhas, QStringLiteral("TOTAL DOS TÍTULOS BAIXADOS:"));
        const qint64 naoBaixados = contagem(linhas, QStringLiteral("TOTAL DOS TÍTULOS NÃO BAIXADOS:"));
        if (baixados != esperado->value(2) || naoBaixados != 0)
            achados << nome + QStringLiteral(": %1 registros com título e %2 sem, esperados %3 e 0")
                                  .arg(baixados)
                                  .arg(naoBaixados)
                                  .arg(esperado->value(2));
    }
    return achados;
}

// The bank payments list of each month in each unit, of the titles sent to
// the bank in a remittance and of those not sent: its total is that of the
// title values of the unit's titles due in the month with that mark, every
// type, each title to the cent its row prints.
QStringList pagamentosAoBanco(const Escola& e)
{
    QStringList achados;
    for (const QString& unidade : e.unidades)
        for (int mes = 1; mes <= 12; ++mes)
            for (const bool enviados : {true, false}) {
                const QDate inicio(e.forma.ano, mes, 1);
                const QDate fim = inicio.addMonths(1).addDays(-1);
                const QString nome = QStringLiteral("pagamentos ao banco (%1) de %2/%3 na unidade %4")
                                         .arg(enviados ? QStringLiteral("enviados") : QStringLiteral("não enviados"),
                                              ui::doisDigitos(mes), QString::number(e.forma.ano), unidade);
                QString erro;
                const db::Resultado lidos = financeiro::buscaPagamentosAoBanco(unidade, inicio, fim, enviados);
                const auto esperado = somas(QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALCAR * 100, 0)), 0) FROM XOVDCAR "
                                                           "WHERE CARNUMUNI = ? AND CARDATVEN BETWEEN ? AND ? AND CARREMESSA = ?"),
                                            {unidade, inicio, fim, enviados ? QStringLiteral("S") : QStringLiteral("N")}, &erro);
                if (!lidos.ok || !esperado) {
                    achados << nome + QStringLiteral(": não foi lida: ") + lidos.mensagem() + erro;
                    continue;
                }
                const auto relatorio =
                    financeiro::relatorioDePagamentosAoBanco(*lidos, enviados, QStringLiteral("ESCOLA"), {}, QDate(2026, 1, 1));
                compara(achados, nome, valoresDepoisDe(linhasDe(relatorio->monta()), QStringLiteral("TOTAL:")), *esperado);
            }
    return achados;
}

}  // namespace

QStringList confereFechamentosDoDia(const Escola& e, const Livro* livro, ForaDoLivro comoAchado)
{
    QStringList fora;
    const QStringList achados = emCadaUnidade(e, [&](const QString& unidade, const QHash<int, QString>& eventos) {
        QStringList achados;
        // Every day a title was paid or a sale made in the school year.
        const db::Resultado dias = db::executa(
            QStringLiteral("SELECT DISTINCT EXTRACT(MONTH FROM D), EXTRACT(DAY FROM D) FROM (SELECT CARDATPAG AS D FROM XOVDCAR "
                           "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATPAG >= DATE '1950-01-01' UNION ALL SELECT PAGDATPAG "
                           "FROM XOVDPAG WHERE PAGNUMUNI = ? AND PAGANOLET = ? AND PAGDATPAG > DATE '1900-01-01')"),
            {unidade, e.ano, unidade, e.ano});
        if (!dias.ok)
            return achados << dias.mensagem();
        for (const QSqlRecord& d : dias.linhas)
            achados << fechamentos(e, livro, unidade, eventos, d.value(0).toInt(), d.value(1).toInt(), &fora);
        return achados;
    });
    return achados + foraDoLivro(QStringLiteral("fechamentos do dia de %1").arg(e.ano), fora, comoAchado);
}

QStringList confereRelatoriosFinanceiros(const Escola& e, const QString& pasta)
{
    return rodaOsGeradores(e, pasta) + listaDePagamentos(e) + relacaoDePagamentos(e) + resumoDoFinanceiro(e) + faturamento(e) +
           posicaoDePagamentos(e) + pagamentosAoBanco(e) + baixasAutomaticas(e);
}

}  // namespace escolas
