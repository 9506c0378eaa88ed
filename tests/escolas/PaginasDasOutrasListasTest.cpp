#include "Impressos.h"
#include "ListasDoMomento.h"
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
#include <algorithm>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

// The pages of the lists of titles, payments and debts a clerk prints in a
// unit, after every month of a seeded school's history, read as printed:
// each total is the sum of the lines printed above it (the corrected-value
// list date by date adds what the titles bill, as its order does), and each
// line of a title prints what the school's ledger billed for it, received
// for it, or what it bills corrected to the day. Which titles each list
// holds is OutrasListasDaHistoria's check.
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

// A title of the ledger as the corrected-value list prints it on a day:
// at the value corrected from what it bills (a title halfway between two
// cents at the value of either), each with what it bills.
struct Corrigido {
    QString titulo;
    qint64 corrigido = 0, face = 0;
};
QMap<QString, QList<Corrigido>> corrigidos(const Livro& livro, const DaPagina& pagina, const QDate& hoje,
                                           const std::function<QString(const TituloDoLivro&)>& nome)
{
    QMap<QString, QList<Corrigido>> r;
    for (const TituloDoLivro& t : livro.titulos())
        if (pagina.toma(t))
            for (const qint64 face : t.empate ? QList<qint64>{t.centavos, t.centavos + 1} : QList<qint64>{t.centavos})
                if (face > 0)
                    r[nome(t)] << Corrigido{t.chave(), corrigido(face, t.vencimento, hoje), face};
    return r;
}
DoLivro comoCorrigidos(const QMap<QString, QList<Corrigido>>& corrigidos)
{
    DoLivro r;
    for (auto i = corrigidos.cbegin(); i != corrigidos.cend(); ++i)
        for (const Corrigido& c : i.value())
            r[i.key()] << LinhaDoLivro{c.titulo, {c.corrigido}, {false}, true};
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
// The same delinquents (graphic): RGM, series, name, parcel, due date,
// payment date as stored (blank when none), the amount to pay; "TOTAL
// GERAL:".
const FormaDaLista& formaDaFaixaGrafica()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral("^(?<rgm>\\d+)\\s.*\\s\\d\\d\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+"
                                                                  "(\\d\\d/\\d\\d/\\d{4}\\s+)?-?[0-9.]+,\\d\\d$")),
                                {{QStringLiteral("TOTAL GERAL:"), 1}}, 1};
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
// The overdue list with phones, with the student's phone, or with
// addresses (dot-matrix): the RGM on a student's first line only, then the
// class (of the title's year, "**" when none; blank for a record deleted),
// due date, value (and the phone or address); "Total:".
const FormaDaLista& formaDosAtrasadosPorClasse()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^((?<rgm>\\d+)\\s.*\\s)?(\\S+\\s+)?(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+-?[0-9.]+,\\d\\d(\\s|$)")),
                                {{QStringLiteral("Total:"), 1}}, 1};
    return f;
}
// The corrected-value list family by family (dot-matrix): the RGM on a
// student's first line only, then parcel, type (an event's with its code),
// due date, corrected value; "Qtd:" and "Total:".
const FormaDaLista& formaCorrigidaPorResponsavel()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^((?<rgm>\\d+)\\s.*\\s)?\\d\\d\\s+[A-Z]\\d*\\s+(?<chave>\\d\\d/\\d\\d/\\d{4})\\s+-?[0-9.]+,\\d\\d(\\s|$)")),
                                {{QStringLiteral("Total:"), 1}}, 1};
    return f;
}
// The same list date by date: the due date on its first line only, then
// names, parcel, type, RGM, corrected value. Its "Subtotal:" and "Total:"
// add the titles' own values (totaisDeFace), not the lines'.
const FormaDaLista& formaCorrigidaPorVencimento()
{
    static const FormaDaLista f{QRegularExpression(QStringLiteral(
                                    "^((?<chave>\\d\\d/\\d\\d/\\d{4})\\s)?(.*\\s)?\\d\\d\\s+[A-Z]\\s+(?<rgm>\\d+)\\s+-?[0-9.]+,\\d\\d(\\s|$)")),
                                {}, 1};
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


// In the date-by-date order the corrected-value list adds the titles' own
// values, not the corrected values its lines print: each "Subtotal:" (of a
// due date) and the "Total:" is the sum of what the ledger bills for the
// titles of the lines above it (a line's title known by its name and the
// corrected value it prints; a title halfway between two cents bills either).
QStringList totaisDeFace(const QString& nome, const QStringList& linhas, const FormaDaLista& forma,
                         const QMap<QString, QList<Corrigido>>& livro)
{
    QStringList achados;
    struct Soma {
        qint64 menor = 0, maior = 0;
        int itens = 0;
        bool incerta = false;  // a line no title of the ledger accounts for (told by paginaDoLivro)
    };
    Soma subtotal, total;
    const auto confere = [&](Soma& soma, const QString& rotulo, qsizetype n) {
        const QList<qint64> impresso = valoresNoTexto(linhas[n].mid(linhas[n].indexOf(rotulo) + rotulo.size()));
        if (!soma.incerta && (impresso.size() != 1 || impresso.first() < soma.menor || impresso.first() > soma.maior))
            achados << nome + QStringLiteral(": \"%1\" (linha %2) sob %3 linha(s) de títulos que o livro cobra por %4")
                                  .arg(linhas[n].simplified())
                                  .arg(n + 1)
                                  .arg(soma.itens)
                                  .arg(soma.menor == soma.maior ? emReais(soma.menor)
                                                                : emReais(soma.menor) + QStringLiteral(" a ") + emReais(soma.maior));
        soma = {};
    };
    const QList<ItemImpresso> itens = itensEmOrdem(linhas, forma);
    qsizetype proximo = 0;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        if (proximo < itens.size() && itens[proximo].linha == n) {
            const ItemImpresso& item = itens[proximo++];
            QList<qint64> faces;
            for (const Corrigido& c : livro.value(item.nome))
                if (QList<qint64>{c.corrigido} == item.valores)
                    faces << c.face;
            for (Soma* soma : {&subtotal, &total}) {
                ++soma->itens;
                if (faces.isEmpty()) {
                    soma->incerta = true;
                    continue;
                }
                soma->menor += *std::min_element(faces.cbegin(), faces.cend());
                soma->maior += *std::max_element(faces.cbegin(), faces.cend());
            }
        } else if (linhas[n].contains(QStringLiteral("Subtotal:"))) {
            confere(subtotal, QStringLiteral("Subtotal:"), n);
        } else if (linhas[n].contains(QStringLiteral("Total:"))) {
            confere(total, QStringLiteral("Total:"), n);
            total.itens = -1;  // the list's last line
        }
    }
    if (total.itens > 0)
        achados << nome + QStringLiteral(": %1 linha(s) sem o \"Total:\" depois delas").arg(total.itens);
    return achados;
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
    // Delinquents by due-date range: the dot-matrix list prints each title
    // at the cents it bills, the graphic report at the amount it is open
    // for, which is what it bills too.
    QString erro;
    if (const auto faixa = faixaDoAno(m, unidade, ano, &erro); !faixa) {
        falhou("inadimplentes por faixa de vencimento", erro);
    } else {
        const CabecalhoSimples c{ano, QStringLiteral("ESCOLA"), m.hoje, {}};
        matricial::Trabalho t(matricial::formato66x80());
        imprimeFaixa(t, c, faixa->titulos, faixa->alunos);
        achados << paginaDoLivro(QStringLiteral("inadimplentes por faixa de vencimento (matricial)") + onde, linhasDe(t),
                                 formaDaFaixa(), cobrados(livro, {unidade, {}, {QStringLiteral("P")}}, porVencimento));
        achados << paginaDoLivro(QStringLiteral("inadimplentes por faixa de vencimento (gráfico)") + onde,
                                 linhasDe(relatorioDaFaixa(faixa->titulos, faixa->alunos, c, {})->monta()), formaDaFaixaGrafica(),
                                 cobrados(livro, {unidade, ano, {QStringLiteral("P")}}, porVencimento));
    }
    // Payments and delinquents of monthly fees by series, of the year: a
    // payment at the cents received, a debt at the cents billed.
    for (const bool inadimplentes : {false, true}) {
        const char* lista = inadimplentes ? "inadimplentes de mensalidades por série" : "pagamentos de mensalidades por série";
        const auto lidas = buscaPorSerie(porSerieDoAno(m, unidade, ano, inadimplentes));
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
    // The overdue lists of the year (every kind but the refinanced debt),
    // by parcel, with phones, with the student's phone and class of the
    // title's year, with addresses: each title at the cents it bills.
    if (const auto lidas = buscaAtrasados(vencidosDoAno(m, unidade, ano)); !lidas) {
        falhou("inadimplência do ano letivo", lidas.falha().texto);
    } else if (const auto classes = classesDosUltimosAnos(unidade, ano.toInt()); !classes) {
        falhou("inadimplência - telefones do aluno", classes.falha().texto);
    } else {
        const DoLivro doLivro = cobradosNosAtrasados(livro, m.h.escola, {unidade, ano, {}}, porVencimento);
        const QList<std::tuple<const char*, LayoutDaLista, const FormaDaLista*>> layouts{
            {"inadimplência por parcela", LayoutDaLista::Parcelas, &formaDosAtrasados()},
            {"inadimplência - telefones", LayoutDaLista::Telefones, &formaDosAtrasadosPorClasse()},
            {"inadimplência - telefones do aluno", LayoutDaLista::TelefonesAluno, &formaDosAtrasadosPorClasse()},
            {"inadimplência - endereços", LayoutDaLista::Enderecos, &formaDosAtrasadosPorClasse()}};
        for (const auto& [lista, layout, forma] : layouts) {
            CabecalhoDaLista c;
            c.escola = QStringLiteral("ESCOLA");
            c.inicio = m.desdeSempre();
            c.fim = m.paraSempre();
            c.colunas = colunasDoLayout(layout);
            c.anoPeloAluno = layout == LayoutDaLista::Telefones;
            matricial::Trabalho t(layout == LayoutDaLista::Enderecos ? matricial::formato66x132Paisagem() : matricial::formato66x80());
            imprimeLista(t, c, layout, *lidas, [&](int doAno, const QString& rgm) {
                return classes->value(QStringLiteral("%1|%2").arg(doAno, 4, 10, QLatin1Char('0')).arg(rgm));
            });
            achados << paginaDoLivro(QString::fromUtf8(lista) + onde, linhasDe(t), *forma, doLivro);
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

// The corrected-value list of a unit's unpaid titles of every kind and
// year with a value, as its window searches them ("Todos"), printed on the
// moment's day family by family and date by date: each title at the value
// corrected from what the ledger bills; family by family the total is the
// sum of the lines, date by date the sums add what the titles bill.
QStringList listasCorrigidas(const Momento& m, const QString& unidade)
{
    using namespace inadimplencia;
    QStringList achados;
    const QMap<QString, QList<Corrigido>> doLivro = corrigidos(m.h.escola.livro, {unidade, {}, {}}, m.hoje, porVencimento);
    for (const OrdemCorrigida ordem : {OrdemCorrigida::Responsavel, OrdemCorrigida::Vencimento}) {
        const bool porData = ordem == OrdemCorrigida::Vencimento;
        const QString nome = QStringLiteral("inadimplência com valores corrigidos, por %1, da unidade %2")
                                 .arg(porData ? QStringLiteral("vencimento") : QStringLiteral("responsável"), unidade);
        FiltroDeAtrasados f;
        f.unidade = unidade;
        f.inicio = m.desdeSempre();
        f.fim = m.paraSempre();
        f.soValorPositivo = true;
        f.corte = Corte::Antes1900;
        f.ordem = porData ? Ordem::VencimentoFamiliaRgmParcela : Ordem::FamiliaRgmParcela;
        const auto lidas = buscaAtrasados(f);
        if (!lidas) {
            achados << nome + QStringLiteral(": não foi lida: ") + lidas.falha().texto;
            continue;
        }
        CabecalhoDaLista c;
        c.escola = QStringLiteral("ESCOLA");
        c.inicio = f.inicio;
        c.fim = f.fim;
        c.colunas = colunasCorrigidas(ordem);
        matricial::Trabalho t(matricial::formato66x80());
        imprimeListaCorrigida(t, c, ordem, *lidas, m.hoje);
        const QStringList linhas = linhasDe(t);
        const FormaDaLista& forma = porData ? formaCorrigidaPorVencimento() : formaCorrigidaPorResponsavel();
        achados << paginaDoLivro(nome, linhas, forma, comoCorrigidos(doLivro));
        if (porData)
            achados << totaisDeFace(nome, linhas, forma, doLivro);
    }
    return achados;
}

QStringList paginasDoMomento(const Momento& m)
{
    QStringList achados;
    for (const QString& unidade : m.h.escola.unidades) {
        for (const QString& ano : m.h.anos)
            achados << paginasDoAno(m, unidade, ano);
        achados << matriculasDivididas(m, unidade) << listasCorrigidas(m, unidade);
    }
    return achados;
}

// A history that fails shows its first findings: the looks stop past 40.
const OlharDaHistoria olhar("PaginasDasOutrasListas", [](const Momento& m) {
    return m.fimDoMes && m.h.achadosNosMomentos.size() <= 40 ? paginasDoMomento(m) : QStringList();
});

class PaginasDasOutrasListas : public ::testing::TestWithParam<quint64> {};

// After each month of the history, the lists of titles, payments and
// debts of each unit and school year (delinquents by due-date range, on the
// dot-matrix and graphic, by series; the overdue lists by parcel, with
// phones and with addresses, and with corrected values; payments by
// series, the event lists, the split-enrolment payments) print each total
// as the sum of the lines above it, and each title's line at what the
// ledger billed for it or received for it.
TEST_P(PaginasDasOutrasListas, CadaTotalSomaAsLinhasECadaLinhaTemOValorDoLivro)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

INSTANTIATE_TEST_SUITE_P(Sementes, PaginasDasOutrasListas, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
