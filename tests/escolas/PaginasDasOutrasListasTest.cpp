#include "Impressos.h"
#include "Semeadas.h"
#include "SomasImpressas.h"

#include "db/Consulta.h"
#include "events/PagamentosDeMatriculas.h"
#include "events/RelacaoDeEventos.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/ListasDeAtrasados.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/delinquency/PagamentosPorSerie.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

// The pages of the lists of titles, payments and debts a clerk prints in a
// unit, after every month of a seeded school's history, read as printed:
// each total is the sum of the lines printed above it, and each line of a
// title prints what the school's ledger billed for it or received for it.
// Which titles each list holds is OutrasListasDaHistoria's check.
namespace {

using namespace escolas;

using DoLivro = QMap<QString, QList<LinhaDoLivro>>;

QString emData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Which ledger titles a page may print: of the unit, of its school year
// when one is given, of one of the types (any when none).
struct DaPagina {
    QString unidade, ano;
    QStringList tipos;
    bool toma(const TituloDoLivro& t) const
    {
        return t.unidade == unidade && (ano.isEmpty() || t.ano == ano) && (tipos.isEmpty() || tipos.contains(t.tipo));
    }
};

// The ledger's titles a page may print, under the name their line prints
// ("RGM chave"), each at the cents it bills.
DoLivro cobrados(const Livro& livro, const DaPagina& pagina, const std::function<QString(const TituloDoLivro&)>& nome)
{
    DoLivro r;
    for (const TituloDoLivro& t : livro.titulos())
        if (pagina.toma(t))
            r[nome(t)] << LinhaDoLivro{t.chave(), {t.centavos}, {t.empate}, t.talvez};
    return r;
}

// The overdue lists print a title the school billed at nothing at its
// class's monthly fee, as they print a title with no value: so a title the
// ledger bills at 0 (a refinancing plan of a cent over three parcels, seed
// 310) may print at the fee of the series his record of the year is in.
DoLivro cobradosNosAtrasados(const Livro& livro, const Escola& escola, const DaPagina& pagina,
                             const std::function<QString(const TituloDoLivro&)>& nome)
{
    DoLivro r = cobrados(livro, pagina, nome);
    for (const TituloDoLivro& t : livro.titulos())
        if (const MatriculaDoLivro* m = pagina.toma(t) && t.centavos == 0 ? livro.matricula(t.unidade, t.ano, t.rgm) : nullptr)
            if (const qint64 classe = escola.mensalidade.value(t.unidade + QLatin1Char('|') + m->serie); classe > 0)
                r[nome(t)] << LinhaDoLivro{t.chave(), {classe}, {false}, t.talvez};
    return r;
}

// The standing payments of those titles, each at the cents it received.
DoLivro recebidos(const Livro& livro, const DaPagina& pagina,
                  const std::function<QString(const TituloDoLivro&, const PagamentoDoLivro&)>& nome)
{
    DoLivro r;
    for (const TituloDoLivro& t : livro.titulos())
        if (const PagamentoDoLivro* p = pagina.toma(t) ? livro.pagamento(t.chave()) : nullptr)
            r[nome(t, *p)] << LinhaDoLivro{t.chave(), {p->centavos}, {p->empate}, false};
    return r;
}

QString porVencimento(const TituloDoLivro& t) { return t.rgm + QLatin1Char(' ') + emData(t.vencimento); }
QString porPagamento(const TituloDoLivro& t, const PagamentoDoLivro& p) { return t.rgm + QLatin1Char(' ') + emData(p.data); }

// The printed lines of each list, a line of a title named by its RGM and
// a date or parcel, as the list prints them.
// Delinquents by due-date range (dot-matrix): name, series, RGM, parcel,
// due date, value; "Total:".
const FormaDaLista& formaDaFaixa()
{
    static const FormaDaLista f{
        QRegularExpression(QStringLiteral("\\s(?<rgm>\\d+)\\s+\\d\\d\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+-?[0-9.]+,\\d\\d$")),
        {{QStringLiteral("Total:"), 1}}, 1};
    return f;
}
// Payments by series (graphic): RGM, name, our number, series, payer,
// parcel, credit date, value; "TOTAL GERAL:".
const FormaDaLista& formaDosPagamentosPorSerie()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^(?<rgm>\\d+)\\s.*\\s(?<chave>\\d\\d)\\s+(\\d\\d/\\d\\d/\\d{4}\\s+)?-?[0-9.]+,\\d\\d$")),
                                {{QStringLiteral("TOTAL GERAL:"), 1}}, 1};
    return f;
}
// Delinquents by series (graphic): RGM, name, parcel, due date, value.
const FormaDaLista& formaDosInadimplentesPorSerie()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^(?<rgm>\\d+)\\s.*\\s\\d\\d\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+-?[0-9.]+,\\d\\d$")),
                                {{QStringLiteral("TOTAL GERAL:"), 1}}, 1};
    return f;
}
// The overdue list by parcel (dot-matrix): the RGM on a student's first
// line only, then parcel, due date, value (and the phone); "Total:".
const FormaDaLista& formaDosAtrasados()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^((?<rgm>\\d+)\\s.*\\s)?\\d\\d\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+-?[0-9.]+,\\d\\d(\\s|$)")),
                                {{QStringLiteral("Total:"), 1}}, 1};
    return f;
}
// The event lists (dot-matrix): "vecto." or "pgto.", the date, the RGM,
// the name, the value; a "Subtotal" an event, "Total:" the list.
const FormaDaLista& formaDosEventos()
{
    static const FormaDaLista f{
        QRegularExpression(QStringLiteral("^(vecto|pgto)\\.\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+(?<rgm>\\d+)\\s")),
        {{QStringLiteral("Subtotal"), 1}, {QStringLiteral("Total:"), 2}}, 1};
    return f;
}
// Split-enrolment payments (dot-matrix): RGM, name, class, parcel, due
// date, payment date, value; "Total Geral:".
const FormaDaLista& formaDasMatriculas()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^(?<rgm>\\d+)\\s.*\\s\\d\\d\\s+\\d\\d/\\d\\d/\\d{4}\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s")),
                                {{QStringLiteral("Total Geral:"), 1}}, 1};
    return f;
}


// Every list of a unit and school year at a moment, against the ledger.
QStringList paginasDoAno(const Momento& m, const QString& unidade, const QString& ano)
{
    using namespace inadimplencia;
    const Livro& livro = m.h.escola.livro;
    QStringList achados;
    const QString onde = QStringLiteral(" da unidade %1, ano letivo %2").arg(unidade, ano);
    const auto falhou = [&](const char* lista, const QString& erro) {
        achados << QString::fromUtf8(lista) + onde + QStringLiteral(": não foi lida: ") + erro;
    };
    // Delinquents by due-date range, as the dot-matrix list prints them:
    // each title at the cents it bills.
    {
        BuscaPorFaixa b;
        b.unidade = unidade;
        b.anoLetivo = ano;
        b.inicio = m.desdeSempre();
        b.fim = m.paraSempre();
        const auto alunos = buscaAlunosDaFaixa(b);
        const auto titulos = buscaTitulosDaFaixa(b);
        if (!alunos || !titulos) {
            falhou("inadimplentes por faixa de vencimento (matricial)", db::primeiraFalha(alunos, titulos).texto);
        } else {
            matricial::Trabalho t(matricial::formato66x80());
            imprimeFaixa(t, {ano, QStringLiteral("ESCOLA"), m.hoje, {}}, *titulos, *alunos);
            achados << paginaDoLivro(QStringLiteral("inadimplentes por faixa de vencimento (matricial)") + onde, linhasDe(t),
                                     formaDaFaixa(), cobrados(livro, {unidade, {}, {QStringLiteral("P")}}, porVencimento));
        }
    }
    // Payments and delinquents of monthly fees by series, of the year: a
    // payment at the cents received, a debt at the cents billed.
    for (const bool inadimplentes : {false, true}) {
        const char* lista = inadimplentes ? "inadimplentes de mensalidades por série" : "pagamentos de mensalidades por série";
        FiltroPorSerie f;
        f.unidade = unidade;
        f.porPeriodo = false;
        f.ano = ano;
        f.inadimplentes = inadimplentes;
        f.hoje = m.hoje;
        const auto lidas = buscaPorSerie(f);
        if (!lidas) {
            falhou(lista, lidas.falha().texto);
            continue;
        }
        const CabecalhoPorSerie c{QStringLiteral("ESCOLA"), ano, {}, {}, m.hoje, {}};
        const DaPagina pagina{unidade, ano, {QStringLiteral("P")}};
        const QStringList linhas =
            linhasDe((inadimplentes ? relatorioDeInadimplentes(*lidas, c) : relatorioDePagamentos(*lidas, c))->monta());
        achados << (inadimplentes ? paginaDoLivro(QString::fromUtf8(lista) + onde, linhas, formaDosInadimplentesPorSerie(),
                                                  cobrados(livro, pagina, porVencimento))
                                  : paginaDoLivro(QString::fromUtf8(lista) + onde, linhas, formaDosPagamentosPorSerie(),
                                                  recebidos(livro, pagina, [](const TituloDoLivro& t, const PagamentoDoLivro&) {
                                                      return t.rgm + QLatin1Char(' ') + t.parcela;
                                                  })));
    }
    // The overdue list of the year by parcel: every kind but the
    // refinanced debt, each title at the cents it bills.
    {
        FiltroDeAtrasados f;
        f.unidade = unidade;
        f.inicio = m.desdeSempre();
        f.fim = m.paraSempre();
        f.tiposExcluidos = {QStringLiteral("D")};
        f.vencidoAntesDe = m.hoje;
        f.anoLetivo = ano;
        const auto lidas = buscaAtrasados(f);
        if (!lidas) {
            falhou("inadimplência por parcela", lidas.falha().texto);
        } else {
            CabecalhoDaLista c;
            c.escola = QStringLiteral("ESCOLA");
            c.inicio = f.inicio;
            c.fim = f.fim;
            c.colunas = colunasDoLayout(LayoutDaLista::Parcelas);
            matricial::Trabalho t(matricial::formato66x80());
            imprimeLista(t, c, LayoutDaLista::Parcelas, *lidas);
            achados << paginaDoLivro(QStringLiteral("inadimplência por parcela") + onde, linhasDe(t), formaDosAtrasados(),
                                     cobradosNosAtrasados(livro, m.h.escola, {unidade, ano, {}}, porVencimento));
        }
    }
    // The event lists of the year: the revenue forecast (each title at the
    // cents it bills) and the payments (at the cents received).
    for (const auto tipo : {eventos::TipoDeRelacao::Previsao, eventos::TipoDeRelacao::Pagamentos}) {
        const bool pagamentos = tipo == eventos::TipoDeRelacao::Pagamentos;
        const QString nome = (pagamentos ? QStringLiteral("pagamentos de eventos") : QStringLiteral("previsão de receita dos eventos")) + onde;
        const eventos::FiltroDeEventos f{unidade, ano, tipo, m.desdeSempre(), m.paraSempre(), 0};
        const db::Resultado lidos = eventos::titulosDeEventos(f);
        if (!lidos.ok) {
            achados << nome + QStringLiteral(": não foi lida: ") + lidos.mensagem();
            continue;
        }
        matricial::Trabalho t(matricial::formato66x80());
        eventos::imprimeRelacaoDeEventos(t, lidos.linhas, f, {}, QStringLiteral("ESCOLA"), QDateTime(m.hoje, QTime(8, 0)));
        // The list prints the RGM in five digits.
        const auto rgm = [](const TituloDoLivro& x) { return x.rgm.rightJustified(5, QLatin1Char('0')); };
        const DaPagina pagina{unidade, ano, {QStringLiteral("E")}};
        achados << paginaDoLivro(
            nome, linhasDe(t), formaDosEventos(),
            pagamentos ? recebidos(livro, pagina,
                                   [&](const TituloDoLivro& x, const PagamentoDoLivro& p) { return rgm(x) + QLatin1Char(' ') + emData(p.data); })
                       : cobrados(livro, pagina, [&](const TituloDoLivro& x) { return rgm(x) + QLatin1Char(' ') + emData(x.vencimento); }));
    }
    return achados;
}

// The split-enrolment payments of a unit, every school year.
QStringList matriculasDivididas(const Momento& m, const QString& unidade)
{
    const QString nome = QStringLiteral("pagamentos de matrículas divididas da unidade %1").arg(unidade);
    eventos::FiltroDeMatriculas f;
    f.unidade = unidade;
    f.inicio = m.desdeSempre();
    f.fim = m.paraSempre();
    const db::Resultado lidos = eventos::pagamentosDeMatriculas(f);
    if (!lidos.ok)
        return {nome + QStringLiteral(": não foi lida: ") + lidos.mensagem()};
    matricial::Trabalho t(matricial::formato66x80());
    eventos::imprimePagamentosDeMatriculas(t, lidos.linhas, f, QStringLiteral("ESCOLA"), QDateTime(m.hoje, QTime(8, 0)));
    return paginaDoLivro(nome, linhasDe(t), formaDasMatriculas(),
                         recebidos(m.h.escola.livro, {unidade, {}, {QStringLiteral("F")}}, porPagamento));
}

QStringList paginasDoMomento(const Momento& m)
{
    QStringList achados;
    for (const QString& unidade : m.h.escola.unidades) {
        for (const QString& ano : m.h.anos)
            achados << paginasDoAno(m, unidade, ano);
        achados << matriculasDivididas(m, unidade);
    }
    return achados;
}

// A history that fails shows its first findings: the looks stop past 40.
const OlharDaHistoria olhar("PaginasDasOutrasListas", [](const Momento& m) {
    return m.fimDoMes && m.h.achadosNosMomentos.size() <= 40 ? paginasDoMomento(m) : QStringList();
});

class PaginasDasOutrasListas : public ::testing::TestWithParam<quint64> {};

// After each month of the history, the lists of titles, payments and
// debts of each unit and school year (delinquents by due-date range, by
// series and by parcel, payments by series, the event lists, the
// split-enrolment payments) print each total as the sum of the lines
// above it, and each title's line at what the ledger billed for it or
// received for it.
TEST_P(PaginasDasOutrasListas, CadaTotalSomaAsLinhasECadaLinhaTemOValorDoLivro)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

INSTANTIATE_TEST_SUITE_P(Sementes, PaginasDasOutrasListas, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
