#include "app/Sessao.h"
#include "db/Banco.h"
#include "events/Refinanciamento.h"
#include "platform/report/Documento.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/ListasDeAtrasados.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/delinquency/PagamentosPorSerie.h"
#include "reports/delinquency/RelatoriosDeAtrasados.h"
#include "reports/delinquency/Tfrm_END_Ina2.h"
#include "reports/delinquency/Tfrm_Fone_Ina.h"
#include "reports/delinquency/Tfrm_Fone_belmoro.h"
#include "reports/delinquency/Tfrm_Fone_osko.h"
#include "reports/delinquency/Tfrm_Fone_vope.h"
#include "reports/delinquency/Tfrm_Ina_qb.h"
#include "reports/lists/Bolsistas.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/ListaDeClasse.h"
#include "reports/lists/NovosEResumo.h"
#include "reports/lists/Recibos.h"
#include "app/TFrm_PARAMETROS_Unit.h"
#include "masterdata/TFrm_Cadastro_Mens_Unit.h"
#include "reports/lists/Descontos.h"
#include "reports/finance/Descontos.h"
#include "settlement/Baixa.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// The totals and counts the delinquency reports and the lists print, on the
// school its clerks made (two units sharing series and family codes,
// fees above 1.000,00), against a sum of what each report says it lists,
// taken straight from the tables: each title once, each unit its own titles,
// each student counted once.
using escola_das_janelas::Escola;

namespace {

// The unit, school year and due-date period of a run, and today.
struct Corrida {
    QString unidade, ano;
    QDate inicio, fim, hoje;
};

// "1.234,56" (or "1234,56", "12") to cents or units; nullopt when it is no number.
std::optional<qint64> numeroImpresso(QString texto)
{
    texto = texto.trimmed().remove(QLatin1Char('.'));
    const int virgula = texto.indexOf(QLatin1Char(','));
    bool ok = false;
    if (virgula < 0) {
        const qint64 n = texto.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    const qint64 inteiro = texto.left(virgula).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const qint64 centavos = texto.mid(virgula + 1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong(&ok);
    return ok ? std::optional<qint64>(inteiro * 100 + centavos) : std::nullopt;
}

// The figure after the last "rotulo" printed on the job's pages.
std::optional<qint64> aposORotulo(const matricial::Trabalho& t, const QString& rotulo)
{
    const QRegularExpression padrao(QRegularExpression::escape(rotulo) + QStringLiteral("\\s*([0-9.,]+)"));
    std::optional<qint64> achado;
    for (int p = 1; p <= t.paginas(); ++p)
        for (const QString& linha : t.linhasDaPagina(p)) {
            const auto m = padrao.match(linha);
            if (m.hasMatch())
                achado = numeroImpresso(m.captured(1));
        }
    return achado;
}

// The sum of the figures after every "rotulo" printed on the job's pages.
std::optional<qint64> somaAposORotulo(const matricial::Trabalho& t, const QString& rotulo)
{
    const QRegularExpression padrao(QRegularExpression::escape(rotulo) + QStringLiteral("\\s*([0-9.,]+)"));
    std::optional<qint64> soma;
    for (int p = 1; p <= t.paginas(); ++p)
        for (const QString& linha : t.linhasDaPagina(p))
            for (auto it = padrao.globalMatch(linha); it.hasNext();)
                soma = soma.value_or(0) + numeroImpresso(it.next().captured(1)).value_or(-1000000);
    return soma;
}

// The sum of the figures an element of a laid-out report prints (a group
// footer's, over every group); nullopt when the element prints nothing.
std::optional<qint64> somaDoElemento(relatorio::Relatorio& r, const QString& nome)
{
    const relatorio::Documento d = r.monta();
    std::optional<qint64> soma;
    for (const relatorio::PaginaDoDocumento& p : d.paginas)
        for (const relatorio::Item& item : p.doElemento(nome)) {
            const auto n = numeroImpresso(item.texto);
            if (!n)
                return std::nullopt;
            soma = soma.value_or(0) + *n;
        }
    return soma;
}

std::optional<qint64> totalDaMatricial(const std::function<void(matricial::Trabalho&)>& imprime, const QString& rotulo,
                                       const matricial::Formato& formato = matricial::formato66x80())
{
    matricial::Trabalho t(formato);
    t.abre();
    imprime(t);
    return aposORotulo(t, rotulo);
}

// An overdue-list window with its period typed.
template <typename Janela>
std::unique_ptr<Janela> janelaNoPeriodo(const Corrida& c)
{
    auto j = std::make_unique<Janela>();
    j->template findChild<QDateEdit*>(QStringLiteral("dtpIni"))->setDate(c.inicio);
    j->template findChild<QDateEdit*>(QStringLiteral("dtpFin"))->setDate(c.fim);
    return j;
}

std::optional<qint64> listaDeAtrasados(const inadimplencia::FiltroDeAtrasados& f, inadimplencia::LayoutDaLista layout,
                                       const matricial::Formato& formato = matricial::formato66x80())
{
    const auto linhas = inadimplencia::buscaAtrasados(f);
    if (!linhas)
        return std::nullopt;
    return totalDaMatricial(
        [&](matricial::Trabalho& t) {
            inadimplencia::imprimeLista(t, {}, layout, *linhas, [](int, const QString&) { return QString(); });
        },
        QStringLiteral("Total:"), formato);
}

std::optional<qint64> listaCorrigida(const Corrida& c, bool porVencimento, const QString& rotulo)
{
    auto j = janelaNoPeriodo<Tfrm_Fone_osko>(c);
    if (porVencimento)
        j->findChild<QRadioButton*>(QStringLiteral("rbVencimento"))->setChecked(true);
    const auto linhas = inadimplencia::buscaAtrasados(j->filtro());
    if (!linhas)
        return std::nullopt;
    const auto ordem = porVencimento ? inadimplencia::OrdemCorrigida::Vencimento : inadimplencia::OrdemCorrigida::Responsavel;
    return totalDaMatricial(
        [&](matricial::Trabalho& t) { inadimplencia::imprimeListaCorrigida(t, {}, ordem, *linhas, c.hoje); }, rotulo);
}

// The debts letters of the unit's families (model 1): the totals of all.
std::optional<qint64> cartasDeDebitos(const Corrida& c)
{
    inadimplencia::BuscaDaCartaDeMeses b;
    b.unidade = c.unidade;
    b.anoLetivo = c.ano;
    b.porFamilia = true;
    const auto matriculas = inadimplencia::buscaMatriculasDaCarta(b);
    const auto titulos = inadimplencia::buscaTitulosDaCartaDeDebitos(b, c.hoje);
    const auto eventos = inadimplencia::descricoesDosEventos();
    if (!matriculas || !titulos || !eventos)
        return std::nullopt;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    inadimplencia::imprimeCartasDeDebitos(t, *matriculas, *titulos, *eventos,
                                          {QStringLiteral("01 - ESCOLA"), QStringLiteral("ESCOLA"), c.ano, c.hoje, c.hoje, c.hoje}, 1);
    return somaAposORotulo(t, QStringLiteral("Total:"));
}

std::optional<qint64> faixa(const Corrida& c, bool grafica)
{
    inadimplencia::BuscaPorFaixa b;
    b.unidade = c.unidade;
    b.anoLetivo = c.ano;
    b.inicio = c.inicio;
    b.fim = c.fim;
    const auto alunos = inadimplencia::buscaAlunosDaFaixa(b);
    const auto titulos = inadimplencia::buscaTitulosDaFaixa(b);
    if (!alunos || !titulos)
        return std::nullopt;
    const inadimplencia::CabecalhoSimples cabecalho{c.ano, QStringLiteral("ESCOLA"), c.hoje, {}};
    if (grafica)
        return somaDoElemento(*inadimplencia::relatorioDaFaixa(*titulos, *alunos, cabecalho, {}), QStringLiteral("QRSoma"));
    return totalDaMatricial([&](matricial::Trabalho& t) { inadimplencia::imprimeFaixa(t, cabecalho, *titulos, *alunos); },
                            QStringLiteral("Total:"));
}

std::optional<qint64> porSerie(const Corrida& c, bool inadimplentes)
{
    inadimplencia::FiltroPorSerie f;
    f.unidade = c.unidade;
    f.inicio = c.inicio;
    f.fim = c.fim;
    f.inadimplentes = inadimplentes;
    f.hoje = c.hoje;
    f.ano = c.ano;
    const auto linhas = inadimplencia::buscaPorSerie(f);
    if (!linhas)
        return std::nullopt;
    const inadimplencia::CabecalhoPorSerie cabecalho{QStringLiteral("ESCOLA"), c.ano, {}, {}, c.hoje, {}};
    auto r = inadimplentes ? inadimplencia::relatorioDeInadimplentes(*linhas, cabecalho)
                           : inadimplencia::relatorioDePagamentos(*linhas, cabecalho);
    return somaDoElemento(*r, QStringLiteral("QRSoma"));
}

std::optional<qint64> maioresDevedores(const Corrida& c, bool grafico)
{
    const auto ranking = inadimplencia::buscaMaioresDevedores(c.unidade, c.ano, c.inicio, c.fim);
    const auto nomes = inadimplencia::nomesDoAno(c.unidade, c.ano);
    if (!ranking || !nomes)
        return std::nullopt;
    if (grafico)
        return inadimplencia::figurasDoGrafico(*ranking).total.arredondaParaCentavos();
    return somaDoElemento(*inadimplencia::listaDosMaioresDevedores(*ranking, *nomes, c.inicio, c.fim), QStringLiteral("QRSoma"));
}

std::optional<qint64> bolsistasPorPercentual(const Corrida& c)
{
    const auto linhas = bolsistas::listaDeBolsistas({c.unidade, c.ano, {}, {}, {}});
    if (!linhas)
        return std::nullopt;
    return totalDaMatricial(
        [&](matricial::Trabalho& t) { bolsistas::imprimeListaDeBolsistas(t, *linhas, c.ano, QStringLiteral("01 - ESCOLA"), c.hoje); },
        QStringLiteral("Total Geral:"));
}

std::optional<qint64> relacaoDeDescontos(const Corrida& c, const QString& rotulo)
{
    descontos::Busca b;
    b.unidade = c.unidade;
    b.anoLetivo = c.ano;
    b.inicial = c.inicio;
    b.final_ = c.fim;
    b.hoje = c.hoje;
    const auto titulos = descontos::busca(b);
    if (!titulos)
        return std::nullopt;
    return totalDaMatricial(
        [&](matricial::Trabalho& t) {
            descontos::imprimeDescontos(t, *titulos, b, QStringLiteral("ESCOLA"), QDateTime(c.hoje, QTime(8, 0)));
        },
        rotulo, matricial::formato66x132Paisagem());
}

// The multi-parcel receipts of the year's monthly fees (the form has no
// unit: every student of the year, of both units): the totals of all.
std::optional<qint64> recibosDoAno(const Corrida& c)
{
    recibos::FiltroVariasParcelas f;
    f.ano = c.ano;
    f.tipo = QStringLiteral("P");
    const auto alunos = recibos::alunosDoRecibo(f);
    const auto turmas = recibos::descricoesDeTurma();
    if (!alunos || !turmas)
        return std::nullopt;
    const auto paginas = recibos::paginasVariasParcelas(*alunos, f, *turmas, QStringLiteral("ESCOLA"), QStringLiteral("RUA"));
    if (!paginas)
        return std::nullopt;
    qint64 soma = 0;
    for (const relatorio::Linha& p : *paginas)
        if (!listas::texto(p, "TOTAL").isEmpty())
            soma += numeroImpresso(listas::texto(p, "TOTAL")).value_or(-1000000);
    return soma;
}

std::optional<qint64> bolsistasPorTipo(const Corrida& c)
{
    const auto alunos = bolsistas::alunosPorTipo(c.unidade, c.ano, {}, {});
    if (!alunos)
        return std::nullopt;
    return totalDaMatricial(
        [&](matricial::Trabalho& t) {
            bolsistas::imprimeBolsistasPorTipo(t, *alunos, {QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("D")}, c.ano,
                                               QStringLiteral("ESCOLA"), QDateTime(c.hoje, QTime(8, 0)));
        },
        QStringLiteral("Total:"));
}

// The finance office's dot-matrix discount list of the unit's students.
std::optional<qint64> descontosMatricial(const Corrida& c)
{
    financeiro::FiltroDeDescontos f;
    f.unidade = c.unidade;
    f.ano = c.ano;
    f.modo = financeiro::ModoDeDescontos::Matricial;
    const db::Resultado alunos = financeiro::alunosComDesconto(f);
    if (!alunos)
        return std::nullopt;
    return totalDaMatricial(
        [&](matricial::Trabalho& t) {
            financeiro::imprimeDescontos(t, alunos.linhas, f.modo, c.ano, QStringLiteral("ESCOLA"),
                                         QDateTime(c.hoje, QTime(8, 0)));
        },
        QStringLiteral("Total:"));
}

// The same list as a graphic report, its group totals of the fees after
// discount (types "D", "B" and "F" count in them).
std::optional<qint64> descontosGrafico(const Corrida& c)
{
    financeiro::FiltroDeDescontos f;
    f.unidade = c.unidade;
    f.ano = c.ano;
    const db::Resultado alunos = financeiro::alunosComDesconto(f);
    if (!alunos)
        return std::nullopt;
    const auto r = financeiro::relatorioDeDescontos(financeiro::linhasDeDesconto(alunos.linhas, f),
                                                    QStringLiteral("ESCOLA"), {}, QDateTime(c.hoje, QTime(8, 0)));
    return somaDoElemento(*r, QStringLiteral("GRUPOLIQUIDO")).value_or(0);
}

std::optional<qint64> relacaoDeIrmaos(const Corrida& c, const QString& rotulo)
{
    irmaos::OpcoesDoRelatorio o;
    o.unidade = c.unidade;
    o.ano = c.ano;
    o.escola = QStringLiteral("ESCOLA");
    o.soComIrmaos = false;
    o.totaisDasFamilias = true;
    bool ok = true;
    const auto total = totalDaMatricial(
        [&](matricial::Trabalho& t) { ok = irmaos::imprimeRelacaoDeIrmaos(t, o, QDateTime(c.hoje, QTime(8, 0))); }, rotulo);
    return ok ? total : std::nullopt;
}

std::optional<qint64> resumoDeMatriculas(const Corrida& c)
{
    const auto matriculas = novosEResumo::matriculasDoResumo(c.unidade, c.ano);
    if (!matriculas)
        return std::nullopt;
    relatorio::Relatorio r;
    novosEResumo::montaResumo(r, *matriculas);
    return somaDoElemento(r, QStringLiteral("totalGeral"));
}

std::optional<qint64> vencimentos(const Corrida& c)
{
    listaDeClasse::Vencimentos v;
    v.ano = c.ano;
    const auto alunos = listaDeClasse::alunosDosVencimentos(c.unidade, v);
    if (!alunos)
        return std::nullopt;
    relatorio::Relatorio r;
    listaDeClasse::montaVencimentos(r, listaDeClasse::linhasDosVencimentos(*alunos), contextoDaSessao());
    return somaDoElemento(r, QStringLiteral("total"));
}

std::optional<qint64> listaDeClasse(const Corrida& c, bool receitas, const char* elemento)
{
    listaDeClasse::Opcoes o;
    o.escopo = listaDeClasse::Escopo::Geral;
    o.ano = c.ano;
    o.receitas = receitas;
    const auto alunos = listaDeClasse::alunos(c.unidade, o);
    if (!alunos)
        return std::nullopt;
    relatorio::Relatorio r;
    listaDeClasse::monta(r, listaDeClasse::linhas(*alunos, o), o, contextoDaSessao(), QSizeF(215.9, 279.4));
    return somaDoElemento(r, QLatin1String(elemento)).value_or(0);
}

// One report: what it prints, and the sum straight from the tables. The sum
// reads the run from P: P.U the unit, P.A the school year, P.I and P.F the
// due-date period, P.H today.
struct Total {
    const char* nome;
    std::optional<qint64> (*impresso)(const Corrida& c);
    const char* esperado;
};
void PrintTo(const Total& t, std::ostream* os) { *os << t.nome; }

// Sums in cents, and the conditions the titles of a report meet.
#define CENTAVOS(valor) "CAST(COALESCE(SUM(ROUND(" valor " * 100, 0)), 0) AS BIGINT)"
// The exact sum of amounts no line prints, to the cent.
#define CENTAVOS_DA_SOMA(valor) "CAST(ROUND(COALESCE(SUM(CAST(" valor " AS NUMERIC(18, 4))), 0) * 100, 0) AS BIGINT)"
// An amount of up to 1/10,000 of a real to the cent a page prints, summed.
#define CENTAVOS_IMPRESSOS(valor) "CAST(COALESCE(SUM(ROUND(CAST(" valor " AS NUMERIC(18, 4)) * 100, 0)), 0) AS BIGINT)"
#define EM_ABERTO_1950 " AND (C.CARDATPAG IS NULL OR C.CARDATPAG < DATE '1950-01-01')"
#define EM_ABERTO_1900 " AND (C.CARDATPAG IS NULL OR C.CARDATPAG < DATE '1900-01-01')"
#define NO_PERIODO " AND C.CARDATVEN BETWEEN P.I AND P.F"
#define MATRICULADO                                                                                                    \
    " AND EXISTS (SELECT 1 FROM XOVDHIS H WHERE H.HISNUMUNI = C.CARNUMUNI AND H.HISANOLET = C.CARANOLET"          \
    " AND H.HISNUMMAT = C.CARNUMMAT)"
// The student of the title's year in the unit, not transferred.
#define MATRICULADO_ATIVO                                                                                              \
    " AND EXISTS (SELECT 1 FROM XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT" \
    " WHERE H.HISNUMUNI = C.CARNUMUNI AND H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT"                  \
    " AND (A.ALUTIPMAT IS NULL OR A.ALUTIPMAT <> 'T'))"

const Total kTotais[] = {
    // The overdue lists: titles due in the period and before today, unpaid.
    {"AtrasadosComTelefones",
     [](const Corrida& c) {
         return listaDeAtrasados(janelaNoPeriodo<Tfrm_Fone_Ina>(c)->filtro(c.hoje), inadimplencia::LayoutDaLista::Telefones);
     },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG <> 'D'"
     " AND C.CARANOLET = P.A AND C.CARDATVEN < P.H" NO_PERIODO EM_ABERTO_1950 MATRICULADO},
    {"AtrasadosComEnderecos",
     [](const Corrida& c) {
         return listaDeAtrasados(janelaNoPeriodo<Tfrm_END_Ina2>(c)->filtro(c.hoje), inadimplencia::LayoutDaLista::Enderecos,
                                 matricial::formato66x132Paisagem());
     },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG <> 'D'"
     " AND C.CARANOLET = P.A AND C.CARDATVEN < P.H" NO_PERIODO EM_ABERTO_1950 MATRICULADO},
    {"AtrasadosDoBancoItau",
     [](const Corrida& c) {
         return listaDeAtrasados(janelaNoPeriodo<Tfrm_Ina_qb>(c)->filtro(c.hoje), inadimplencia::LayoutDaLista::TelefonesAluno);
     },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG <> 'D'"
     " AND C.CARNUMBAN = '341' AND C.CARANOLET = P.A AND C.CARDATVEN < P.H" NO_PERIODO
         EM_ABERTO_1950 MATRICULADO},
    {"AtrasadosMensalidadesPorParcela",
     [](const Corrida& c) {
         return listaDeAtrasados(janelaNoPeriodo<Tfrm_Fone_belmoro>(c)->filtro(), inadimplencia::LayoutDaLista::Parcelas);
     },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG = 'P'"
     " AND C.CARANOLET = P.A" NO_PERIODO EM_ABERTO_1900 MATRICULADO},
    {"AtrasadosPorParcelaTodos",
     [](const Corrida& c) {
         return listaDeAtrasados(janelaNoPeriodo<Tfrm_Fone_vope>(c)->filtro(), inadimplencia::LayoutDaLista::Parcelas);
     },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG <> 'D'" NO_PERIODO
         EM_ABERTO_1900 MATRICULADO_ATIVO},
    // Date by date the list adds the titles' face values, which it does not print.
    {"AtrasadosCorrigidosPorVencimento", [](const Corrida& c) { return listaCorrigida(c, true, QStringLiteral("Total:")); },
     "SELECT " CENTAVOS_DA_SOMA("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARVALCAR > 0" NO_PERIODO
         EM_ABERTO_1900 MATRICULADO},
    {"AtrasadosCorrigidosQuantidade", [](const Corrida& c) { return listaCorrigida(c, false, QStringLiteral("Qtd:")); },
     "SELECT COUNT(*) FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARVALCAR > 0" NO_PERIODO EM_ABERTO_1900
         MATRICULADO},
    // Family by family the list adds the corrected values it prints: each
    // title's value with 2 % and 0.1 % a day since its due date, to the cent.
    {"AtrasadosCorrigidosPorResponsavel", [](const Corrida& c) { return listaCorrigida(c, false, QStringLiteral("Total:")); },
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(C.CARVALCAR AS NUMERIC(18, 4)) * (1020 + IIF(C.CARDATVEN < P.H, "
     "DATEDIFF(DAY FROM C.CARDATVEN TO P.H), 0)) / 10, 0)), 0) AS BIGINT) FROM P, XOVDCAR C"
     " WHERE C.CARNUMUNI = P.U AND C.CARVALCAR > 0" NO_PERIODO EM_ABERTO_1900 MATRICULADO},
    // The debts letters: each enrolled student's (not transferred nor
    // abandoned) unpaid monthly fees due since January of the year before,
    // corrected to the cent each entry prints.
    {"CartasDeDebitos", cartasDeDebitos,
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(C.CARVALCAR AS NUMERIC(18, 4)) * (1020 + "
     "DATEDIFF(DAY FROM C.CARDATVEN TO P.H)) / 10, 0)), 0) AS BIGINT) FROM P, XOVDCAR C"
     " WHERE C.CARTIPPAG = 'P' AND C.CARVALCAR > 0 AND C.CARDATPAG IS NULL AND C.CARDATVEN < P.H"
     " AND C.CARDATVEN >= CAST(CAST(CAST(P.A AS INTEGER) - 1 AS VARCHAR(4)) || '-01-01' AS DATE)"
     " AND EXISTS (SELECT 1 FROM XOVDHIS H WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A"
     " AND H.HISNUMMAT = C.CARNUMMAT AND H.HISTIPMAT NOT IN ('T', 'A'))"},
    // The largest debtors: every unpaid title of the school year due in the period.
    {"MaioresDevedoresGrafico", [](const Corrida& c) { return maioresDevedores(c, true); },
     "SELECT CAST(ROUND(COALESCE(SUM(CAST(C.CARVALCAR AS NUMERIC(18, 4))), 0) * 100, 0) AS BIGINT) FROM P, XOVDCAR C"
     " WHERE C.CARNUMUNI = P.U AND C.CARANOLET = P.A" NO_PERIODO EM_ABERTO_1900},
    // The list adds each student's sum to the cent its line prints.
    {"MaioresDevedoresLista", [](const Corrida& c) { return maioresDevedores(c, false); },
     "SELECT CAST(COALESCE(SUM(S), 0) AS BIGINT) FROM (SELECT ROUND(SUM(CAST(C.CARVALCAR AS NUMERIC(18, 4))) * 100, 0) S"
     " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARANOLET = P.A" NO_PERIODO EM_ABERTO_1900 " GROUP BY C.CARNUMMAT)"},
    // Refinanced instalments of the year paid in May, due in an earlier month.
    {"PagosEmAtraso",
     [](const Corrida& c) -> std::optional<qint64> {
         const auto linhas = inadimplencia::buscaPagosEmAtraso(c.unidade, c.ano, 5);
         if (!linhas)
             return std::nullopt;
         return totalDaMatricial(
             [&](matricial::Trabalho& t) { inadimplencia::imprimePagosEmAtraso(t, {c.ano, {}, c.hoje, {}}, *linhas); },
             QStringLiteral("Total:"));
     },
     "SELECT " CENTAVOS("C.CARVALPAG") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARANOLET = P.A"
     " AND C.CARTIPPAG = 'D' AND EXTRACT(MONTH FROM C.CARDATPAG) = 5 AND EXTRACT(YEAR FROM C.CARDATPAG) = "
     "EXTRACT(YEAR FROM P.I) AND EXTRACT(MONTH FROM C.CARDATVEN) < 5"},
    // Delinquents by due-date range: the unpaid monthly fees of the year's
    // students (not transferred) due in the range.
    {"InadimplentesPorFaixaMatricial", [](const Corrida& c) { return faixa(c, false); },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARANOLET = P.A"
     " AND C.CARTIPPAG = 'P'" NO_PERIODO EM_ABERTO_1950 MATRICULADO_ATIVO},
    {"InadimplentesPorFaixaGrafico", [](const Corrida& c) { return faixa(c, true); },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALPAG") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARANOLET = P.A"
     " AND C.CARTIPPAG = 'P'" NO_PERIODO EM_ABERTO_1950 MATRICULADO_ATIVO},
    // Payments and delinquents of the monthly fees by period.
    {"InadimplentesPorSerie", [](const Corrida& c) { return porSerie(c, true); },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG = 'P'"
     " AND C.CARDATVEN < P.H" NO_PERIODO EM_ABERTO_1950 MATRICULADO},
    // The amounts paid with a fine and interest, to the cent each line prints.
    {"PagamentosPorSerie", [](const Corrida& c) { return porSerie(c, false); },
     "SELECT " CENTAVOS_IMPRESSOS("IIF(C.CARVALPAG > 0, C.CARVALPAG, C.CARVALCAR)") " FROM P, XOVDCAR C"
     " WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG = 'P' AND C.CARDATPAG > DATE '1950-01-01'" NO_PERIODO MATRICULADO},
    // The class list: each enrolment of the year in the unit not transferred
    // or abandoned, once, with its class fee or its fee after discount to the
    // cent each line prints.
    {"ListaDeClasseAlunos", [](const Corrida& c) { return listaDeClasse(c, true, "totalAlunos"); },
     "SELECT COUNT(*) FROM P, XOVDHIS H WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A"
     " AND H.HISTIPMAT NOT IN ('T', 'A')"},
    {"ListaDeClasseReceitas", [](const Corrida& c) { return listaDeClasse(c, true, "totalValor"); },
     "SELECT " CENTAVOS("K.CLAVALIND") " FROM P, XOVDHIS H JOIN XOVDCLA K ON K.CLANUMUNI = H.HISNUMUNI"
     " AND K.CLACODSER = H.HISNUMSER WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND H.HISTIPMAT NOT IN ('T', 'A')"},
    {"ListaDeClasseDescontos", [](const Corrida& c) { return listaDeClasse(c, false, "totalValor"); },
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(IIF(H.HISVALOR > 0, H.HISVALOR, K.CLAVALIND) AS NUMERIC(18, 2))"
     " * (100 - CAST(IIF(A.ALUPERDES > 0, A.ALUPERDES, 0) AS NUMERIC(9, 4))), 0)), 0) AS BIGINT)"
     " FROM P, XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT"
     " JOIN XOVDCLA K ON K.CLANUMUNI = H.HISNUMUNI AND K.CLACODSER = H.HISNUMSER"
     " WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND H.HISTIPMAT NOT IN ('T', 'A')"},
    // The receipts: each paid monthly fee of the year's students of both
    // units, to the cent each receipt prints it.
    {"RecibosDeVariasParcelas", recibosDoAno,
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALPAG") " FROM P, XOVDCAR C WHERE C.CARANOLET = P.A AND C.CARTIPPAG = 'P'"
     " AND C.CARDATPAG IS NOT NULL" MATRICULADO},
    // The scholarship lists: the fee of each student with a discount (the
    // school has no plan with a discount); by type, the fee after discount of
    // the "N", "B" and "D" students, to the cent each line prints.
    {"BolsistasPorPercentual", bolsistasPorPercentual,
     "SELECT " CENTAVOS("IIF(H.HISVALOR > 0, H.HISVALOR, K.CLAVALIND)") " FROM P, XOVDHIS H JOIN XOVDALU A"
     " ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT JOIN XOVDCLA K ON K.CLANUMUNI = H.HISNUMUNI"
     " AND K.CLACODSER = H.HISNUMSER WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND A.ALUPERDES > 0"},
    {"BolsistasPorTipo", bolsistasPorTipo,
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(K.CLAVALIND AS NUMERIC(18, 2))"
     " * (100 - CAST(COALESCE(A.ALUPERDES, 0) AS NUMERIC(9, 4))), 0)), 0) AS BIGINT) FROM P, XOVDHIS H"
     " JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT JOIN XOVDCLA K"
     " ON K.CLANUMUNI = H.HISNUMUNI AND K.CLACODSER = H.HISNUMSER WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A"
     " AND H.HISTIPMAT IN ('N', 'B', 'D')"},
    // The finance office's discount list: each discounted student of the
    // unit's year, not transferred or abandoned, once, with the fee after
    // discount to the cent each line prints (a full scholarship pays 0).
    {"DescontosDoFinanceiro", descontosMatricial,
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(IIF(H.HISVALOR > 0, H.HISVALOR, K.CLAVALIND) AS NUMERIC(18, 2))"
     " * (100 - CAST(A.ALUPERDES AS NUMERIC(9, 4))), 0)), 0) AS BIGINT)"
     " FROM P, XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT"
     " JOIN XOVDCLA K ON K.CLANUMUNI = H.HISNUMUNI AND K.CLACODSER = H.HISNUMSER"
     " WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND A.ALUPERDES > 0 AND H.HISTIPMAT NOT IN ('T', 'A', 'F')"},
    {"DescontosDoFinanceiroGrafico", descontosGrafico,
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(K.CLAVALIND AS NUMERIC(18, 2))"
     " * (100 - CAST(A.ALUPERDES AS NUMERIC(9, 4))), 0)), 0) AS BIGINT)"
     " FROM P, XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT"
     " JOIN XOVDCLA K ON K.CLANUMUNI = H.HISNUMUNI AND K.CLACODSER = H.HISNUMSER"
     " WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND A.ALUPERDES > 0 AND H.HISTIPMAT IN ('D', 'B', 'F')"},
    // The enrolment summary: each active enrolment with a series, once.
    {"ResumoDeMatriculas", resumoDeMatriculas,
     "SELECT COUNT(*) FROM P, XOVDHIS H WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A"
     " AND H.HISTIPMAT NOT IN ('T', 'A') AND H.HISNUMSER <> ''"},
    // The discounts with addresses: the discounted monthly fees of the
    // period's year due before today, each discount what a title of the
    // series' January fee takes off it (the fee less the fee after discount,
    // rounded once to the cent), and the titles' values.
    {"DescontosComEnderecos", [](const Corrida& c) { return relacaoDeDescontos(c, QStringLiteral("Total DESCONTOS :")); },
     "SELECT CAST(COALESCE(SUM(ROUND(CAST(M.MENVALIND AS NUMERIC(18, 2)) * 100, 0)"
     " - ROUND(CAST(M.MENVALIND AS NUMERIC(18, 2)) * (100 - CAST(C.CARPERDES AS NUMERIC(9, 4))), 0)), 0)"
     " AS BIGINT) FROM P, XOVDCAR C JOIN XOVDHIS H ON H.HISNUMUNI = C.CARNUMUNI AND H.HISANOLET = C.CARANOLET"
     " AND H.HISNUMMAT = C.CARNUMMAT JOIN XOVDMEN M ON M.MENNUMUNI = H.HISNUMUNI AND M.MENANOLET = H.HISANOLET"
     " AND M.MENNUMSER = H.HISNUMSER AND M.MENMESMEN = '01' WHERE C.CARNUMUNI = P.U AND C.CARTIPPAG = 'P'"
     " AND C.CARPERDES > 0 AND C.CARANOLET = EXTRACT(YEAR FROM P.I) AND C.CARDATVEN < P.H" NO_PERIODO},
    {"DescontosComEnderecosTitulos", [](const Corrida& c) { return relacaoDeDescontos(c, QStringLiteral("Total TITULOS :")); },
     "SELECT " CENTAVOS_IMPRESSOS("C.CARVALCAR") " FROM P, XOVDCAR C JOIN XOVDHIS H ON H.HISNUMUNI = C.CARNUMUNI"
     " AND H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT JOIN XOVDMEN M ON M.MENNUMUNI = H.HISNUMUNI"
     " AND M.MENANOLET = H.HISANOLET AND M.MENNUMSER = H.HISNUMSER AND M.MENMESMEN = '01' WHERE C.CARNUMUNI = P.U"
     " AND C.CARTIPPAG = 'P' AND C.CARPERDES > 0 AND C.CARANOLET = EXTRACT(YEAR FROM P.I) AND C.CARDATVEN < P.H"
         NO_PERIODO},
    // The new students: the unit's enrolments of the year whose student had
    // none in the unit the year before.
    {"AlunosNovos",
     [](const Corrida& c) -> std::optional<qint64> {
         const auto novos = novosEResumo::alunosNovos(c.unidade, c.ano.toInt());
         if (!novos)
             return std::nullopt;
         return totalDaMatricial(
             [&](matricial::Trabalho& t) {
                 novosEResumo::imprimeAlunosNovos(t, *novos, c.ano.toInt(), QStringLiteral("ESCOLA"), QDateTime(c.hoje, QTime(8, 0)));
             },
             QStringLiteral("TOTAL DE ALUNOS:"));
     },
     "SELECT COUNT(*) FROM P, XOVDHIS H WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND NOT EXISTS (SELECT 1 "
     "FROM XOVDHIS V WHERE V.HISNUMUNI = H.HISNUMUNI AND V.HISNUMMAT = H.HISNUMMAT"
     " AND V.HISANOLET = CAST(CAST(P.A AS INTEGER) - 1 AS VARCHAR(4)))"},
    // The due-day list: every student of the year but the transferred and
    // the normal ones without a due day of their own.
    {"Vencimentos", vencimentos,
     "SELECT COUNT(*) FROM P, XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT"
     " WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND A.ALUTIPMAT <> 'T'"
     " AND NOT (A.ALUTIPMAT = 'N' AND COALESCE(A.ALUDATVEN, 0) IN (0, 4))"},
    // The siblings report: the families of the unit's enrolments of the year
    // (not transferred) with two children or more, and with one.
    {"IrmaosGrupos", [](const Corrida& c) { return relacaoDeIrmaos(c, QStringLiteral("Total de Grupos :")); },
     "SELECT COUNT(*) FROM (SELECT A.ALUNUMCOD FROM P, XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI"
     " AND A.ALUNUMMAT = H.HISNUMMAT WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND H.HISNUMSER <> ''"
     " AND H.HISTIPMAT <> 'T' GROUP BY A.ALUNUMCOD HAVING COUNT(*) > 1)"},
    {"IrmaosUnicos", [](const Corrida& c) { return relacaoDeIrmaos(c, QStringLiteral("Total de Unicos :")); },
     "SELECT COUNT(*) FROM (SELECT A.ALUNUMCOD FROM P, XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI"
     " AND A.ALUNUMMAT = H.HISNUMMAT WHERE H.HISNUMUNI = P.U AND H.HISANOLET = P.A AND H.HISNUMSER <> ''"
     " AND H.HISTIPMAT <> 'T' GROUP BY A.ALUNUMCOD HAVING COUNT(*) = 1)"},
};

#undef CENTAVOS
#undef CENTAVOS_IMPRESSOS
#undef CENTAVOS_DA_SOMA
#undef EM_ABERTO_1950
#undef EM_ABERTO_1900
#undef NO_PERIODO
#undef MATRICULADO
#undef MATRICULADO_ATIVO

// The school of the windows with this year's parcel 04 billed in both units,
// some titles paid at the settlement window, and a debt refinanced in each
// unit with instalments paid late, on time and not yet; with family F's row
// also filed under unit 02 as the second case.
class TotaisDaEscola : public BancoDeTeste, public ::testing::WithParamInterface<std::tuple<Total, bool>> {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString erro;
        escola = escola_das_janelas::criaEscolaDoCaso(std::get<1>(GetParam()), &erro);
        ASSERT_TRUE(escola) << erro.toStdString() << " / " << mensagens.ultimo().toStdString();
        ano = escola->ano.toInt();
        // Two students of unit 02's 2S (1.590,50) with a 15 % discount: a fee
        // after discount of 1.351,925 each.
        for (const char* nome : {"DÉBORA COM DESCONTO", "DANIEL COM DESCONTO"})
            ASSERT_EQ(escola_das_janelas::matriculaComDesconto(*escola, QStringLiteral("02"), QString::fromUtf8(nome)),
                      QString())
                << mensagens.ultimo().toStdString();
        mensalidadeDeJaneiro();
        ASSERT_EQ(escola_das_janelas::geraParcela04NasDuasUnidades(*escola, pasta.caminho()), QString());
        // Unit 02's parcel 05 through the generation with remittance, which
        // bills the discounted fee's half cent as a cent (1.351,93).
        sessao().UnidadeAtual = QStringLiteral("02");
        ASSERT_EQ(escola_das_janelas::geraParcelaComRemessa(*escola, QStringLiteral("02"), 5, pasta.arquivo(QStringLiteral("remessa02.rem"))),
                  QString());
        // Late payments with the fine and the daily interest of the
        // parameter register: amounts paid with fractions of a cent.
        for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")})
            multaEJuros(unidade);
        paga("01", "MUITAS", "02", QDate(ano, 2, 15));
        paga("01", "MUITAS", "03", QDate(ano, 3, 15));
        paga("01", "F1", "04", QDate(ano, 4, 16));
        paga("02", "F3", "04", QDate(ano, 4, 20));
        refinancia("01", "F2");
        refinancia("02", "OUTRO");
        refinancia("02", "F3");
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    // The unit's parameters of the year in their register: a fine of 2 % and
    // a daily interest of 0,15 % in February and March, 0,1 % in April.
    void multaEJuros(const QString& unidade)
    {
        sessao().UnidadeAtual = unidade;
        sessao().AnoLetivo = escola->ano;
        TFrm_PARAMETROS_Unit janela;
        janela.show();
        auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        for (int i = 0; i < grade->rowCount(); ++i)
            if (grade->item(i, 0)->text() == unidade && grade->item(i, 1)->text() == escola->ano)
                grade->setCurrentCell(i, 0);
        janela.sbEditarClick();
        for (const auto& [caixa, texto] : {std::pair{"Ed_PARJUROS", "2"}, std::pair{"Ed_PARJURO02", "0,15"},
                                           std::pair{"Ed_PARJURO03", "0,15"}, std::pair{"Ed_PARJURO04", "0,1"}})
            janela.findChild<QLineEdit*>(QLatin1String(caixa))->setText(QLatin1String(texto));
        janela.SBGRAVAClick();
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ? AND PARJUROS = 2"),
                        {unidade, escola->ano}),
                  1)
            << mensagens.textos().join(QLatin1Char(' ')).toStdString();
    }

    // Unit 02's January fee of 2S in the monthly-fee register, typed as a
    // clerk types it.
    void mensalidadeDeJaneiro()
    {
        sessao().UnidadeAtual = QStringLiteral("02");
        sessao().AnoLetivo = escola->ano;
        TFrm_Cadastro_Mens_Unit janela;
        janela.show();
        janela.sbNovoClick();
        janela.findChild<QComboBox*>(QStringLiteral("DBCBSER"))->setCurrentText(QStringLiteral("2S"));
        janela.findChild<QComboBox*>(QStringLiteral("Ed_MENMESMEN"))->setCurrentText(QStringLiteral("01"));
        janela.findChild<QLineEdit*>(QStringLiteral("Ed_MENVALIND"))->setText(QStringLiteral("1.590,50"));
        janela.SBGRAVAClick();
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDMEN WHERE MENNUMUNI = '02' AND MENNUMSER = '2S'")), 1)
            << mensagens.textos().join(QLatin1Char(' ')).toStdString();
    }

    // The title paid at the settlement window on the day.
    void paga(const char* unidade, const char* aluno, const char* parcela, const QDate& dia)
    {
        const QString rgm = escola->rgm.value(QLatin1String(aluno));
        QString erro;
        for (baixa::LinhaDeBaixa l : baixa::carregaTitulos(QLatin1String(unidade), escola->ano, rgm, 0, &erro)) {
            if (l.tipo != QLatin1String("P") || l.parcela != QLatin1String(parcela))
                continue;
            l.dataPagto = dia;
            l.flag = QStringLiteral("S");
            ASSERT_TRUE(baixa::recalculaLinha(l, 0, escola->serieDe.value(rgm), dia, &erro)) << erro.toStdString();
            ASSERT_TRUE(baixa::gravaLinha(l, &erro, nullptr, dia)) << erro.toStdString();
            return;
        }
        FAIL() << "no title " << parcela << " of " << aluno << ": " << erro.toStdString();
    }

    // A debt of 3.703,68 in three instalments: due in March and paid in May,
    // due in May and paid in May, due in June and open.
    void refinancia(const char* unidade, const char* aluno)
    {
        const auto data = [&](int mes, int dia) { return QDate(ano, mes, dia).toString(QStringLiteral("dd/MM/yyyy")); };
        eventos::Plano p(eventos::colunasDoPlano(eventos::Especie::Mensalidade));
        p[0] = {QStringLiteral("1.234,56"), data(3, 10), data(5, 5), QStringLiteral("N"), {}};
        p[1] = {QStringLiteral("1.234,56"), data(5, 10), data(5, 8), QStringLiteral("N"), {}};
        p[2] = {QStringLiteral("1.234,56"), data(6, 10), QString(), QStringLiteral("N"), {}};
        const auto r = eventos::gravaPlano(QLatin1String(unidade), escola->ano, escola->rgm.value(QLatin1String(aluno)),
                                           eventos::Especie::Mensalidade, p);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }

    qint64 esperado(const Total& t, const Corrida& c)
    {
        const auto r = db::executa(QStringLiteral("WITH P AS (SELECT CAST(? AS VARCHAR(2)) U, CAST(? AS VARCHAR(4)) A, "
                                                  "CAST(? AS DATE) I, CAST(? AS DATE) F, CAST(? AS DATE) H "
                                                  "FROM RDB$DATABASE) ")
                                       + QLatin1String(t.esperado),
                                   {c.unidade, c.ano, c.inicio, c.fim, c.hoje});
        EXPECT_TRUE(r.ok) << t.esperado << ": " << r.mensagem().toStdString();
        return r.valor().toLongLong();
    }

    GravadorDeMensagens mensagens;
    std::optional<Escola> escola;
    int ano = 0;
};

TEST_P(TotaisDaEscola, PrintTheSumOfWhatTheyListForEachUnit)
{
    const Total& t = std::get<0>(GetParam());
    const QDate hoje = QDate::currentDate();
    bool algumValor = false;
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        sessao().UnidadeAtual = unidade;
        sessao().AnoLetivo = escola->ano;
        // The whole year, the first half, and the last year.
        for (const Corrida& c : {Corrida{unidade, escola->ano, QDate(ano, 1, 1), QDate(ano, 12, 31), hoje},
                                 Corrida{unidade, escola->ano, QDate(ano, 1, 1), QDate(ano, 6, 30), hoje},
                                 Corrida{unidade, escola->anoAnterior, QDate(ano - 1, 1, 1), QDate(ano - 1, 12, 31), hoje}}) {
            SCOPED_TRACE(QStringLiteral("unidade %1, %2 a %3")
                             .arg(unidade, c.inicio.toString(Qt::ISODate), c.fim.toString(Qt::ISODate))
                             .toStdString());
            // The school year the main window shows: the windows read it.
            sessao().AnoLetivo = c.ano;
            const std::optional<qint64> impresso = t.impresso(c);
            const qint64 soma = esperado(t, c);
            algumValor = algumValor || soma > 0;
            EXPECT_EQ(impresso.value_or(soma == 0 ? 0 : -1), soma)
                << mensagens.textos().join(QLatin1Char(' ')).toStdString();
        }
    }
    // The school gives every report something to add.
    EXPECT_TRUE(algumValor);
}

// The overdue lists read a student's family once, whatever the number of
// his titles they list: a year of a large school lists a dozen titles a
// student, and each title used to look its family up again.
class FamiliasDaLista : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString erro;
        // Family F's row also under unit 02: the read must still pick one.
        escola = escola_das_janelas::criaEscolaDoCaso(true, &erro);
        ASSERT_TRUE(escola) << erro.toStdString() << " / " << mensagens.ultimo().toStdString();
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    GravadorDeMensagens mensagens;
    std::optional<Escola> escola;
};

TEST_F(FamiliasDaLista, AreReadOnceAStudentNotOnceATitle)
{
    const int ano = escola->ano.toInt();
    inadimplencia::FiltroDeAtrasados f;
    f.unidade = QStringLiteral("01");
    f.anoLetivo = escola->ano;
    f.tiposExcluidos = {QStringLiteral("D")};
    // The family rows read for the titles due in the period, and how many it listed.
    auto familiasLidas = [&](const QDate& fim, qsizetype* titulos) {
        f.inicio = QDate(ano, 1, 1);
        f.fim = fim;
        const long long antes = registrosLidos("XOVDRES");
        const auto linhas = inadimplencia::buscaAtrasados(f);
        EXPECT_TRUE(linhas) << linhas.falha().texto.toStdString();
        *titulos = linhas ? linhas->size() : 0;
        return registrosLidos("XOVDRES") - antes;
    };
    qsizetype deJaneiro = 0, doAno = 0;
    const long long lidasEmJaneiro = familiasLidas(QDate(ano, 1, 31), &deJaneiro);
    const long long lidasNoAno = familiasLidas(QDate(ano, 12, 31), &doAno);
    // MUITAS's twelve parcels of the year against one of January.
    ASSERT_GE(deJaneiro, 1);
    ASSERT_GE(doAno, deJaneiro + 11);
    EXPECT_EQ(lidasNoAno, lidasEmJaneiro);
}

INSTANTIATE_TEST_SUITE_P(Relatorios, TotaisDaEscola, ::testing::Combine(::testing::ValuesIn(kTotais), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome)
                                    + (std::get<1>(info.param) ? "_FamiliaNasDuasUnidades" : "");
                         });

}  // namespace
