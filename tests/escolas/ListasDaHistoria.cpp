#include "Semeadas.h"
#include "Cobranca.h"
#include "Impressos.h"

#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "bank/RetornoPeloBoleto.h"
#include "db/Consulta.h"
#include "events/RelatoriosDeDividas.h"
#include "platform/boleto/Retorno.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/finance/Descontos.h"
#include "reports/finance/MapaGrafico.h"
#include "reports/finance/MapaMatricial.h"
#include "reports/finance/PosicaoPeriodica.h"
#include "reports/finance/BaixasAutomaticas.h"
#include "reports/finance/BaixasENossoNumero.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/IntegracaoContabil.h"
#include "reports/finance/ListaDeCheques.h"
#include "reports/finance/ListaDePagamentos.h"
#include "reports/finance/ListaParaContabilidade.h"
#include "reports/finance/PagamentosAoBanco.h"
#include "reports/finance/PosicaoMatricial.h"
#include "reports/finance/PosicaoDaFamilia.h"
#include "reports/finance/PosicaoDePagamentos.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "reports/finance/RelacaoPorVencimento.h"
#include "reports/finance/RelacoesDasEdicoes.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

// The finance lists of titles and payments at every moment of a school's
// history (HistoriaSemeada.h): after each month's moves, deletions and year
// turn, and at each month's end, every list of a unit and a period, run
// through the search its window runs as a clerk fills the window, holds
// exactly the titles of that unit and period in the titles table, each
// once, with the series of its own year record (none when the record is
// gone). What a list must hold is worked out here from the titles table
// and the year records, never by the program's own queries or helpers.
namespace {

using namespace escolas;

// What a list's row says of a title: its RGM, parcel and due date (the
// key), and the series it shows when the list reads one.
struct Linha {
    QString chave;
    int forma = 0;
    std::optional<QString> serie;
};

QString dataBR(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A row of a list (a QSqlRecord or a report row): the columns it lacks
// count as empty.
// The key of a title as a list's row names it, by what the row reads: the
// RGM, parcel and due date; the RGM and due date; the due date and value;
// or the RGM and parcel.
// A debt of a collection letter names its due month and year and the
// title's kind; a line of the return report, the due month and year and
// the value.
constexpr int kFormas = 6;
QString chave(const QString& rgm, const QString& parcela, const QDate& vencimento, qint64 centavos, int forma,
              const QString& tipo = {}, const QString& evento = {})
{
    switch (forma) {
    case 0: return QStringLiteral("RGM %1, parcela %2, vencimento %3").arg(rgm, parcela, dataBR(vencimento));
    case 1: return QStringLiteral("RGM %1, vencimento %2").arg(rgm, dataBR(vencimento));
    case 3: return QStringLiteral("RGM %1, parcela %2").arg(rgm, parcela);
    case 4: {
        const QString rotulo = tipo == QLatin1String("M")   ? QStringLiteral("Matricula")
                               : tipo == QLatin1String("P") ? QStringLiteral("Mensalidade")
                               : tipo == QLatin1String("E") ? QStringLiteral("Evento:") + evento
                                                            : QString();
        return QStringLiteral("RGM %1, vencimento %2 %3").arg(rgm, vencimento.toString(QStringLiteral("MM/yyyy")), rotulo);
    }
    case 5: return QStringLiteral("RGM %1, vencimento %2, valor %3").arg(rgm, vencimento.toString(QStringLiteral("MM/yyyy"))).arg(centavos);
    default: return QStringLiteral("vencimento %1, valor %2").arg(dataBR(vencimento)).arg(centavos);
    }
}

// A row of a list (a QSqlRecord or a report row).
template <class Registro>
Linha linhaDe(const Registro& r)
{
    const auto texto = [&](const char* coluna) { return r.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    const bool parcela = r.contains(QStringLiteral("CARNUMPAR"));
    const int forma = !r.contains(QStringLiteral("CARNUMMAT"))   ? 2
                      : !r.contains(QStringLiteral("CARDATVEN")) ? 3
                      : parcela                                  ? 0
                                                                 : 1;
    Linha l;
    l.chave = chave(texto("CARNUMMAT"), texto("CARNUMPAR"), r.value(QStringLiteral("CARDATVEN")).toDate(),
                    std::llround(r.value(QStringLiteral("CARVALCAR")).toDouble() * 100), forma);
    l.forma = forma;
    if (r.contains(QStringLiteral("HISNUMSER")))
        l.serie = texto("HISNUMSER");
    return l;
}

template <class Registros>
QList<Linha> linhasDe(const Registros& registros)
{
    QList<Linha> l;
    for (const auto& r : registros)
        l << linhaDe(r);
    return l;
}

// What a list read: its rows, or why it read nothing.
struct Lido {
    std::optional<QList<Linha>> linhas;
    QString falha;
    QString foraDeOrdem;  // for a list read in a set order: the first two rows out of it
};

template <class T>
Lido lidoDe(const db::Lido<T>& r)
{
    if (!r)
        return {std::nullopt, r.falha().titulo + QStringLiteral(": ") + r.falha().texto};
    return {linhasDe(*r), {}};
}

Lido lidoDe(const db::Resultado& r)
{
    if (!r.ok)
        return {std::nullopt, r.mensagem()};
    return {linhasDe(r.linhas), {}};
}

// The first two records, one after the other, that break the order of
// the columns named (dates as dates, texts without their trailing blanks);
// empty when every record comes in that order.
QString foraDaOrdem(const QList<QSqlRecord>& registros, const QStringList& colunas)
{
    const auto chave = [&](const QSqlRecord& r) {
        QVariantList k;
        for (const QString& c : colunas) {
            const QVariant v = r.value(c);
            k << (v.metaType().id() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate))
                                                        : QVariant(v.toString().trimmed()));
        }
        return k;
    };
    const auto texto = [](const QVariantList& k) {
        QStringList t;
        for (const QVariant& v : k)
            t << v.toString();
        return t.join(QLatin1Char('/'));
    };
    for (qsizetype i = 1; i < registros.size(); ++i) {
        const QVariantList antes = chave(registros.at(i - 1)), depois = chave(registros.at(i));
        for (qsizetype c = 0; c < antes.size(); ++c) {
            const int comparacao = antes.at(c).toString().compare(depois.at(c).toString());
            if (comparacao < 0)
                break;
            if (comparacao > 0)
                return QStringLiteral("%1 vem antes de %2 (ordem %3)").arg(texto(antes), texto(depois), colunas.join(QLatin1Char(',')));
        }
    }
    return {};
}

// The box the window's search narrows the titles by.
enum class Caixa {
    Periodo,     // two dates, a calendar year at a time (each year the unit's titles reach)
    Mes,         // a month box: that month of any calendar year
    MesDoAno,    // a month box and the calendar year of the year box's number (payments made then, of any school year)
    MesDaTurma,  // a month box, any calendar year, and a class (series and letter) of the school year
    Ano,         // the whole school year
    Aluno,       // one RGM (each of a followed child's RGMs), the school year
    Familia,     // one family code (of a followed child's titles), the school year
    Turma,       // a class (series and letter) of the school year
    Parcela,     // a parcel of the school year's monthly fees
    DoisAnos,    // the school year and the one before it
    Carta,       // one RGM, due from 1 January of the year before the school year to the day
    Retorno,     // the numbers of the unit's titles, each held by one title of the unit
};

// What a run of a list is given: the unit, the school year of the window's
// year box, and the period or month typed.
struct Pedido {
    QString unidade, ano;
    QDate inicio, fim;
    int mes = 0;
    QString serie, turma;  // a list of one class
    QString rgm, familia;  // a list of one student, of one family
    QString parcela;       // a list of one parcel
    const Historia* historia = nullptr;  // the history so far (its schools, for a login)
};

// A list of the table: how its window runs it, and which titles of the
// unit it must hold (a condition over XOVDCAR as C, with the date column
// its box narrows).
struct ListaDaTabela {
    QString nome;
    Caixa caixa;
    QString data;        // CARDATVEN or CARDATPAG
    bool doAnoLetivo;    // the titles of the window's school year; else of every school year of the unit
    QString condicao;    // the list's own choice of titles
    std::function<Lido(const Pedido&)> roda;
};

// Paid: a payment date past 01/01/1900.
const QString kPago = QStringLiteral("C.CARDATPAG > DATE '1900-01-01'");
// Received before he left the unit, or in a unit he did not leave that year
// (the lists that leave the transferred out).
const QString kAntesDeSair = QStringLiteral(
    "NOT EXISTS (SELECT 1 FROM XOVDHIS H WHERE H.HISNUMUNI = C.CARNUMUNI AND H.HISANOLET = C.CARANOLET AND "
    "H.HISNUMMAT = C.CARNUMMAT AND H.HISTIPMAT = 'T' AND (H.HISTRAN IS NULL OR H.HISTRAN <= DATE '1950-01-01' OR "
    "C.CARDATPAG >= H.HISTRAN))");

// The filter of a list's window with the unit, the school year (where the
// window has one) and the period of the run.
template <class Filtro>
Filtro noPeriodo(const Pedido& p)
{
    Filtro f;
    f.unidade = p.unidade;
    if constexpr (requires { f.anoLetivo; })
        f.anoLetivo = p.ano;
    f.inicio = p.inicio;
    f.fim = p.fim;
    return f;
}

QList<ListaDaTabela> tabela()
{
    using namespace financeiro;
    QList<ListaDaTabela> t;
    // The payments list, model 1: the window's school year's monthly fees.
    t << ListaDaTabela{QStringLiteral("lista de pagamentos, modelo 1"), Caixa::Periodo, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARTIPPAG = 'P' AND ") + kPago, [](const Pedido& p) {
                           return lidoDe(buscaPagamentos(noPeriodo<FiltroDePagamentos>(p)));
                       }};
    // Model 2: every school year, every type but refinanced instalments.
    t << ListaDaTabela{QStringLiteral("lista de pagamentos, modelo 2"), Caixa::Periodo, QStringLiteral("CARDATPAG"), false,
                       QStringLiteral("C.CARTIPPAG <> 'D' AND ") + kPago, [](const Pedido& p) {
                           auto f = noPeriodo<FiltroDePagamentos>(p);
                           f.modelo = 2;
                           return lidoDe(buscaPagamentos(f));
                       }};
    // The editions' payments list: every school year, but refinanced
    // instalments.
    t << ListaDaTabela{QStringLiteral("relação de pagamentos"), Caixa::Periodo, QStringLiteral("CARDATPAG"), false,
                       QStringLiteral("C.CARTIPPAG <> 'D' AND ") + kPago, [](const Pedido& p) {
                           return lidoDe(buscaRelacaoDePagamentos(noPeriodo<FiltroDaRelacao>(p)));
                       }};
    // Settled by hand, and from a bank's return.
    for (const QString& baixa : {QStringLiteral("M"), QStringLiteral("A")})
        t << ListaDaTabela{QStringLiteral("relação de pagamentos de baixa \"%1\"").arg(baixa), Caixa::Periodo,
                           QStringLiteral("CARDATPAG"), false,
                           QStringLiteral("C.CARTIPPAG <> 'D' AND C.CARTIPBAI = '%1' AND ").arg(baixa) + kPago,
                           [baixa](const Pedido& p) {
                               auto f = noPeriodo<FiltroDeBaixas>(p);
                               f.tipoDeBaixa = baixa;
                               return lidoDe(buscaPagamentosPorBaixa(f));
                           }};
    // The payments by cheque, both windows: the window's school year.
    t << ListaDaTabela{QStringLiteral("pagamentos com cheque"), Caixa::Periodo, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARCHEQUE <> 'N' AND C.CARTIPPAG <> 'D' AND ") + kPago, [](const Pedido& p) {
                           return lidoDe(buscaPagamentosComCheque(noPeriodo<FiltroDeCheques>(p)));
                       }};
    t << ListaDaTabela{QStringLiteral("pagamentos com cheque (Belmoro)"), Caixa::Periodo, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARCHEQUE = 'S' AND ") + kPago, [](const Pedido& p) {
                           auto f = noPeriodo<FiltroDeCheques>(p);
                           f.belmoro = true;
                           return lidoDe(buscaPagamentosComCheque(f));
                       }};
    // The monthly fees settled by hand: the window's school year, the
    // payments received after he left the unit left out.
    t << ListaDaTabela{QStringLiteral("baixas manuais"), Caixa::Periodo, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARTIPPAG = 'P' AND C.CARTIPBAI = 'M' AND ") + kPago + QStringLiteral(" AND ") + kAntesDeSair,
                       [](const Pedido& p) {
                           return lidoDe(buscaBaixasManuais(noPeriodo<FiltroDoPeriodo>(p)));
                       }};
    // Every title due in the period with its nosso número.
    t << ListaDaTabela{QStringLiteral("relação de nosso número"), Caixa::Periodo, QStringLiteral("CARDATVEN"), true,
                       QStringLiteral("1 = 1"), [](const Pedido& p) {
                           return lidoDe(buscaNossoNumero(noPeriodo<FiltroDoPeriodo>(p)));
                       }};
    // Sent to the bank, and not sent: every school year.
    for (const bool enviados : {true, false})
        t << ListaDaTabela{enviados ? QStringLiteral("pagamentos ao banco, enviados") : QStringLiteral("pagamentos ao banco, não enviados"),
                           Caixa::Periodo, QStringLiteral("CARDATVEN"), false,
                           QStringLiteral("C.CARREMESSA = '%1'").arg(enviados ? QLatin1Char('S') : QLatin1Char('N')),
                           [enviados](const Pedido& p) {
                               // By due date, then by student and type (and parcel, which the list does not read).
                               const db::Resultado r = buscaPagamentosAoBanco(p.unidade, p.inicio, p.fim, enviados);
                               Lido l = lidoDe(r);
                               if (r.ok)
                                   l.foraDeOrdem = foraDaOrdem(r.linhas, {QStringLiteral("CARDATVEN"), QStringLiteral("CARNUMMAT"),
                                                                          QStringLiteral("CARTIPPAG")});
                               return l;
                           }};
    // The due-date list and the cash closing of a month.
    t << ListaDaTabela{QStringLiteral("relação por vencimento"), Caixa::Mes, QStringLiteral("CARDATVEN"), true,
                       QStringLiteral("C.CARDATVEN > DATE '1900-01-01'"), [](const Pedido& p) {
                           return lidoDe(buscaPorVencimento({p.unidade, p.ano, QStringLiteral("%1").arg(p.mes, 2, 10, QLatin1Char('0')), {}, {}}));
                       }};
    t << ListaDaTabela{QStringLiteral("fechamento de caixa"), Caixa::Mes, QStringLiteral("CARDATPAG"), true, kPago,
                       [](const Pedido& p) {
                           FiltroDeFechamento f;
                           f.unidade = p.unidade;
                           f.ano = p.ano;
                           f.mes = QStringLiteral("%1").arg(p.mes, 2, 10, QLatin1Char('0'));
                           return lidoDe(titulosPagos(f));
                       }};
    // The payment control of "MÊS / ano": the school year's monthly fees due
    // in that month of every calendar year the school year reaches.
    t << ListaDaTabela{QStringLiteral("controle de pagamentos"), Caixa::Mes, QStringLiteral("CARDATVEN"), true,
                       QStringLiteral("C.CARTIPPAG = 'P'"),
                       [](const Pedido& p) { return lidoDe(buscaControle(p.unidade, p.ano, p.mes)); }};
    // The editions' payments lists: Quelm's of the window's school year
    // (fees and events), Osko's of every year by family, and Osko's titles
    // due in the period.
    t << ListaDaTabela{QStringLiteral("relação de pagamentos da edição Quelm"), Caixa::Periodo, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARTIPPAG NOT IN ('M', 'R') AND ") + kPago, [](const Pedido& p) {
                           return lidoDe(buscaRelacaoDaEdicao(noPeriodo<FiltroDaEdicao>(p)));
                       }};
    t << ListaDaTabela{QStringLiteral("relação de pagamentos da edição Osko"), Caixa::Periodo, QStringLiteral("CARDATPAG"), false,
                       kPago, [](const Pedido& p) {
                           auto f = noPeriodo<FiltroDaEdicao>(p);
                           f.edicao = EdicaoDaRelacao::Osko;
                           return lidoDe(buscaRelacaoDaEdicao(f));
                       }};
    t << ListaDaTabela{QStringLiteral("pagamentos no vencimento da edição Osko"), Caixa::Periodo, QStringLiteral("CARDATVEN"), false,
                       QStringLiteral("1 = 1"), [](const Pedido& p) {
                           auto f = noPeriodo<FiltroDaEdicao>(p);
                           f.edicao = EdicaoDaRelacao::OskoVencto;
                           return lidoDe(buscaRelacaoDaEdicao(f));
                       }};
    // The accounting summary of a month: the Belmoro edition's of the
    // school year (that month of any calendar year), the others' of the
    // payments made in that month of the calendar year of the year box's
    // number, of any school year but refinanced instalments.
    t << ListaDaTabela{QStringLiteral("integração contábil (Belmoro)"), Caixa::Mes, QStringLiteral("CARDATPAG"), true, kPago,
                       [](const Pedido& p) {
                           FiltroDaIntegracao f;
                           f.unidade = p.unidade;
                           f.anoLetivo = p.ano;
                           f.mes = p.mes;
                           f.belmoro = true;
                           return lidoDe(buscaIntegracao(f));
                       }};
    t << ListaDaTabela{QStringLiteral("integração contábil"), Caixa::MesDoAno, QStringLiteral("CARDATPAG"), false,
                       QStringLiteral("C.CARTIPPAG <> 'D' AND ") + kPago, [](const Pedido& p) {
                           FiltroDaIntegracao f;
                           f.unidade = p.unidade;
                           f.anoLetivo = p.ano;
                           f.mes = p.mes;
                           return lidoDe(buscaIntegracao(f));
                       }};
    // The list for the accountant of a class and a month, by due month and
    // by payment month: the paid titles of the school year (but refinanced
    // instalments) whose record of their year is of that class.
    for (const bool porPagamento : {false, true})
        t << ListaDaTabela{porPagamento ? QStringLiteral("lista para contabilidade, mês do pagamento")
                                        : QStringLiteral("lista para contabilidade, mês do vencimento"),
                           Caixa::MesDaTurma, porPagamento ? QStringLiteral("CARDATPAG") : QStringLiteral("CARDATVEN"), true,
                           QStringLiteral("C.CARTIPPAG <> 'D' AND ") + kPago, [porPagamento](const Pedido& p) {
                               FiltroDaContabilidade f;
                               f.unidade = p.unidade;
                               f.anoLetivo = p.ano;
                               f.serie = p.serie;
                               f.turma = p.turma;
                               f.mes = p.mes;
                               f.porPagamento = porPagamento;
                               return lidoDe(buscaContabilidade(f));
                           }};
    // The financial summary of the year (each order).
    t << ListaDaTabela{QStringLiteral("resumo do financeiro"), Caixa::Ano, QString(), true, QStringLiteral("1 = 1"),
                       [](const Pedido& p) { return lidoDe(buscaResumoDoFinanceiro(p.unidade, p.ano, FiltroDoResumo::Serie)); }};
    // A student's positions and his family's.
    t << ListaDaTabela{QStringLiteral("posição matricial"), Caixa::Aluno, QString(), true, QStringLiteral("1 = 1"),
                       [](const Pedido& p) { return lidoDe(titulosDaPosicaoMatricial(p.unidade, p.ano, p.rgm.toInt())); }};
    t << ListaDaTabela{QStringLiteral("posição de pagamentos"), Caixa::Aluno, QString(), true, QStringLiteral("1 = 1"),
                       [](const Pedido& p) {
                           QString erro;
                           const auto linhas = carregaTitulosDaPosicao(p.unidade, p.ano, p.rgm, false, &erro);
                           if (!linhas)
                               return Lido{std::nullopt, erro};
                           Lido r{QList<Linha>{}, {}};
                           for (const LinhaDaPosicao& l : *linhas)
                               r.linhas->append(Linha{chave({}, {}, l.vencimento, std::llround(l.valorCarne.toDouble() * 100), 2), 2, {}});
                           return r;
                       }};
    t << ListaDaTabela{QStringLiteral("posição da família"), Caixa::Familia, QString(), true,
                       QStringLiteral("(C.CARNUMCOD = ? OR (COALESCE(TRIM(C.CARNUMCOD), '') = '' AND EXISTS (SELECT 1 FROM "
                                      "XOVDALU A WHERE A.ALUNUMUNI = C.CARNUMUNI AND A.ALUNUMMAT = C.CARNUMMAT AND "
                                      "A.ALUNUMCOD = ?)))"),
                       [](const Pedido& p) { return lidoDe(titulosDaFamilia(p.unidade, p.ano, p.familia)); }};
    // A student's titles over the school years, one year at a time (the
    // run also clears the placeholder payment dates, as the window does).
    t << ListaDaTabela{QStringLiteral("posição de pagamentos periódico"), Caixa::Aluno, QString(), true, QStringLiteral("1 = 1"),
                       [](const Pedido& p) {
                           const ResultadoPeriodico r = posicaoPeriodica(p.unidade, p.ano.toInt(), p.ano.toInt(), p.rgm);
                           if (!r.erro.isEmpty())
                               return Lido{std::nullopt, r.erro};
                           Lido lido{QList<Linha>{}, {}};
                           for (const TituloPeriodico& x : r.titulos)
                               lido.linhas->append(Linha{chave({}, {}, x.vencimento, std::llround(x.valorCarne.toDouble() * 100), 2), 2, {}});
                           return lido;
                       }};
    // The financial maps of a class: the parcels 1 to 12 (13 on the
    // dot-matrix map) of the monthly fees of the students listed; the
    // graphic maps leave out a student whose record of the year says he
    // left with no date of leaving (he studied no month there), model 1
    // marks only the paid fees.
    // The fees of the year's records but the transferred with no date, and
    // those whose record was deleted (mapped under a blank series).
    const QString kDoMapaGrafico = QStringLiteral(
        "C.CARTIPPAG = 'P' AND C.CARNUMPAR BETWEEN '01' AND '12' AND (EXISTS (SELECT 1 FROM XOVDHIS H WHERE H.HISNUMUNI = "
        "C.CARNUMUNI AND H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT AND (H.HISTIPMAT <> 'T' OR H.HISTRAN > "
        "DATE '1950-01-01')) OR NOT EXISTS (SELECT 1 FROM XOVDHIS H WHERE H.HISNUMUNI = C.CARNUMUNI "
        "AND H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT))");
    for (const int modelo : {1, 2})
        t << ListaDaTabela{QStringLiteral("mapa financeiro, modelo %1").arg(modelo), Caixa::Ano, QString(), true,
                           modelo == 1 ? kDoMapaGrafico + QStringLiteral(" AND C.CARDATPAG > DATE '1950-01-01'") : kDoMapaGrafico,
                           [modelo](const Pedido& p) {
                               FiltroDoMapaGrafico f;
                               f.modelo = modelo;
                               f.unidade = p.unidade;
                               f.ano = p.ano;
                               const db::Resultado alunos = alunosDoMapaGrafico(f);
                               if (!alunos.ok)
                                   return Lido{std::nullopt, alunos.mensagem()};
                               const db::Resultado titulos = titulosDoMapaGrafico(f);
                               if (!titulos.ok)
                                   return Lido{std::nullopt, titulos.mensagem()};
                               // Each student's row marks his titles of the unit and year.
                               const auto dono = [](const QSqlRecord& r, const char* u, const char* a, const char* m) {
                                   return r.value(QLatin1String(u)).toString().trimmed() + QLatin1Char('|')
                                          + r.value(QLatin1String(a)).toString().trimmed() + QLatin1Char('|')
                                          + r.value(QLatin1String(m)).toString().trimmed();
                               };
                               Lido lido{QList<Linha>{}, {}};
                               for (const QSqlRecord& a : alunos.linhas)
                                   for (const QSqlRecord& x : titulos.linhas) {
                                       const int parcela = x.value(QStringLiteral("CARNUMPAR")).toString().toInt();
                                       if (dono(x, "CARNUMUNI", "CARANOLET", "CARNUMMAT") == dono(a, "HISNUMUNI", "HISANOLET", "HISNUMMAT")
                                           && parcela >= 1 && parcela <= 12)
                                           lido.linhas->append(linhaDe(x));
                                   }
                               return lido;
                           }};
    t << ListaDaTabela{QStringLiteral("mapa financeiro matricial"), Caixa::Turma, QString(), true, QStringLiteral("C.CARTIPPAG = 'P'"),
                       [](const Pedido& p) {
                           const FiltroDoMapa f{p.unidade, p.ano, p.serie, p.turma};
                           const db::Resultado alunos = alunosDoMapa(f);
                           if (!alunos.ok)
                               return Lido{std::nullopt, alunos.mensagem()};
                           QString erro;
                           const auto mapa = titulosDoMapa(alunos.linhas, f, &erro);
                           if (!mapa)
                               return Lido{std::nullopt, erro};
                           Lido lido{QList<Linha>{}, {}};
                           for (const AlunoDoMapa& a : *mapa)
                               lido.linhas->append(linhasDe(a.titulos));
                           return lido;
                       }};
    // The individual discounts of a parcel: its discounted monthly fees.
    t << ListaDaTabela{QStringLiteral("relação de descontos individuais"), Caixa::Parcela, QString(), true,
                       QStringLiteral("C.CARTIPPAG = 'P' AND C.CARPERDES > 0"), [](const Pedido& p) {
                           FiltroDeDescontos f;
                           f.unidade = p.unidade;
                           f.ano = p.ano;
                           f.modo = ModoDeDescontos::Individuais;
                           f.parcela = p.parcela;
                           const db::Resultado r = titulosComDesconto(f);
                           if (!r.ok)
                               return Lido{std::nullopt, r.mensagem()};
                           Lido lido{QList<Linha>{}, {}};
                           for (const QSqlRecord& x : r.linhas)
                               lido.linhas->append(Linha{chave(x.value(QStringLiteral("CARNUMMAT")).toString().trimmed(), p.parcela, {}, 0, 3), 3,
                                                         x.value(QStringLiteral("HISNUMSER")).toString().trimmed()});
                           return lido;
                       }};
    // The refinancing lists: the map of each kind, the receipts of the
    // instalments, the payments and the defaulters of a period, and the
    // summary, which reads every title of the year and the one before.
    for (const auto especie : {eventos::Especie::Mensalidade, eventos::Especie::Matricula})
        t << ListaDaTabela{QStringLiteral("mapa do refinanciamento (%1)").arg(eventos::tipoDaEspecie(especie)), Caixa::Ano, QString(),
                           true, QStringLiteral("C.CARTIPPAG = '%1'").arg(eventos::tipoDaEspecie(especie)), [especie](const Pedido& p) {
                               return lidoDe(eventos::titulosDoMapa(p.unidade, p.ano, QString(), especie));
                           }};
    t << ListaDaTabela{QStringLiteral("recibos do refinanciamento"), Caixa::Aluno, QString(), true, QStringLiteral("C.CARTIPPAG = 'D'"),
                       [](const Pedido& p) {
                           Lido lido{QList<Linha>{}, {}};
                           for (int parcela = 1; parcela <= 13; ++parcela) {
                               const db::Resultado r = eventos::tituloDoRecibo(p.unidade, p.ano, p.rgm,
                                                                               QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')));
                               if (!r.ok)
                                   return Lido{std::nullopt, r.mensagem()};
                               if (!r.linhas.isEmpty())
                                   lido.linhas->append(linhaDe(r.linhas.first()));
                           }
                           return lido;
                       }};
    t << ListaDaTabela{QStringLiteral("pagamentos do refinanciamento"), Caixa::Periodo, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARTIPPAG = 'D' AND ") + kPago, [](const Pedido& p) {
                           return lidoDe(eventos::pagamentosDeDividas({p.unidade, p.ano, p.inicio, p.fim, {}, false}));
                       }};
    t << ListaDaTabela{QStringLiteral("inadimplência do refinanciamento"), Caixa::Periodo, QStringLiteral("CARDATVEN"), true,
                       QStringLiteral("C.CARTIPPAG = 'D' AND (C.CARDATPAG IS NULL OR C.CARDATPAG < DATE '1950-01-01')"),
                       [](const Pedido& p) {
                           return lidoDe(eventos::inadimplenciaDeDividas({p.unidade, p.ano, p.inicio, p.fim, {}, false}));
                       }};
    // The late-paid instalments of a payment month: the refinanced
    // instalments of the school year paid in that month of any calendar
    // year, though due in an earlier month (its year counted).
    t << ListaDaTabela{QStringLiteral("mensalidades atrasadas"), Caixa::Mes, QStringLiteral("CARDATPAG"), true,
                       QStringLiteral("C.CARTIPPAG = 'D' AND ") + kPago
                           + QStringLiteral(" AND EXTRACT(YEAR FROM C.CARDATVEN) * 12 + EXTRACT(MONTH FROM C.CARDATVEN) < "
                                            "EXTRACT(YEAR FROM C.CARDATPAG) * 12 + EXTRACT(MONTH FROM C.CARDATPAG)"),
                       [](const Pedido& p) { return lidoDe(inadimplencia::buscaPagosEmAtraso(p.unidade, p.ano, p.mes)); }};
    t << ListaDaTabela{QStringLiteral("resumo do refinanciamento"), Caixa::DoisAnos, QString(), false, QStringLiteral("C.CARVALCAR > 0"),
                       [](const Pedido& p) { return lidoDe(eventos::titulosDoResumo(p.unidade, p.ano, QString())); }};
    // The dot-matrix receipt of a monthly fee, each parcel the clerk may
    // type: printed for each fee of the student, refused for any other.
    t << ListaDaTabela{QStringLiteral("recibo matricial"), Caixa::Aluno, QString(), true, QStringLiteral("C.CARTIPPAG = 'P'"),
                       [](const Pedido& p) {
                           NaUnidade login(p.historia->doAno(p.ano), p.unidade);
                           Lido lido{QList<Linha>{}, {}};
                           for (int parcela = 1; parcela <= 13; ++parcela) {
                               matricial::CapturaDeImpressao captura;
                               const auto falha = ImprimeReciboMatricial(p.ano, p.rgm, parcela, p.historia->escola.forma.edicao,
                                                                         QDate(p.ano.toInt(), 12, 20));
                               if (!falha && captura.trabalhos.size() == 1)
                                   lido.linhas->append(Linha{chave(p.rgm, QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')), {}, 0, 3), 3, {}});
                               else if (!falha)
                                   return Lido{std::nullopt, QStringLiteral("%1 trabalhos impressos").arg(captura.trabalhos.size())};
                           }
                           return lido;
                       }};
    // The collection letter of a student on the day: his open titles of
    // the unit due from 1 January of the year before to the day, but
    // refinanced instalments, each "Mês ano" with its kind.
    t << ListaDaTabela{QStringLiteral("comunicado"), Caixa::Carta, QStringLiteral("CARDATVEN"), false,
                       QStringLiteral("C.CARTIPPAG <> 'D' AND C.CARDATPAG IS NULL AND C.CARVALCAR > 0"), [](const Pedido& p) {
                           NaUnidade login(p.historia->doAno(p.ano), p.unidade);
                           matricial::CapturaDeImpressao captura;
                           const auto falha = ImprimeComunicado(p.ano, p.rgm, p.fim);
                           Lido lido{QList<Linha>{}, {}};
                           if (falha)
                               return falha->texto.contains(QStringLiteral("não tem matrícula")) ? lido : Lido{std::nullopt, falha->texto};
                           if (captura.trabalhos.size() != 1)
                               return Lido{std::nullopt, QStringLiteral("%1 trabalhos impressos").arg(captura.trabalhos.size())};
                           static const QStringList meses{QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                                                          QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                                          QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                                                          QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
                           static const QRegularExpression debito(
                               QStringLiteral("(Jan|Fev|Mar|Abr|Mai|Jun|Jul|Ago|Set|Out|Nov|Dez) (\\d{4})(Matricula|Mensalidade|Evento:\\d*)?->"));
                           for (const QString& linha : escolas::linhasDe(captura.ultimo())) {
                               auto it = debito.globalMatch(linha);
                               while (it.hasNext()) {
                                   const QRegularExpressionMatch m = it.next();
                                   const QString rotulo = m.captured(3);
                                   const QString tipo = rotulo == QLatin1String("Matricula")     ? QStringLiteral("M")
                                                        : rotulo == QLatin1String("Mensalidade") ? QStringLiteral("P")
                                                        : rotulo.startsWith(QLatin1String("Evento:")) ? QStringLiteral("E")
                                                                                                  : QString();
                                   const QDate mes(m.captured(2).toInt(), int(meses.indexOf(m.captured(1))) + 1, 1);
                                   lido.linhas->append(Linha{chave(p.rgm, {}, mes, 0, 4, tipo, rotulo.mid(7)), 4, {}});
                               }
                           }
                           return lido;
                       }};
    // The return-file report of the boleto component: each number of the
    // unit's titles read back names its one title, with the series of the
    // title's own year record.
    t << ListaDaTabela{QStringLiteral("relatório de arquivo de retorno"), Caixa::Retorno, QString(), false,
                       QStringLiteral("TRIM(COALESCE(C.CARNOSSO, '')) <> '' AND (SELECT COUNT(*) FROM XOVDCAR D WHERE D.CARNUMUNI = "
                                      "C.CARNUMUNI AND D.CARNOSSO = C.CARNOSSO) = 1"),
                       [](const Pedido& p) {
                           QList<boleto::Ocorrencia> ocorrencias;
                           for (const QSqlRecord& r : db::executa(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                                                 "TRIM(COALESCE(CARNOSSO, '')) <> '' GROUP BY CARNOSSO "
                                                                                 "HAVING COUNT(*) = 1"),
                                                                  {p.unidade})
                                                          .linhas) {
                               boleto::Ocorrencia o;
                               o.linha = int(ocorrencias.size()) + 1;
                               o.nossoNumero = r.value(0).toString();
                               ocorrencias << o;
                           }
                           const auto linhas = bank::linhasDoRetorno(ocorrencias, p.unidade);
                           if (!linhas)
                               return Lido{std::nullopt, QStringLiteral("o retorno não foi lido")};
                           Lido lido{QList<Linha>{}, {}};
                           for (const bank::LinhaDoRetorno& l : *linhas)
                               lido.linhas->append(Linha{chave(l.RGM, {}, QDate::fromString(QStringLiteral("01/") + l.MESANO, QStringLiteral("dd/MM/yyyy")),
                                                               std::llround(l.VALOR_TITULO.toDouble() * 100), 5),
                                                         5, l.SERIE});
                           return lido;
                       }};
    return t;
}

// The keys a list's rows may name titles by (chave's forms), each with the
// series of the title's own year record (empty when it has none).
using Esperadas = std::array<QMap<QString, QStringList>, kFormas>;

// A title the list's own choice takes (its condition over XOVDCAR): its
// unit, school year, RGM, parcel, due date, value, the date its box narrows,
// the series of its own year record, its kind and event.
struct Escolhido {
    QString unidade, ano, rgm, parcela, serie, tipo, evento;
    QDate vencimento, data;
    qint64 centavos = 0;
};

// A title of the moment's titles table by what picks the runs of the
// lists: its unit, school year, RGM, family and dates.
struct Breve {
    QString unidade, ano, rgm, familia;
    QDate vencimento, pagamento;
    QDate data(const QString& coluna) const { return coluna == QLatin1String("CARDATPAG") ? pagamento : vencimento; }
};

// What the lists' runs of a moment read of its titles table: the titles in
// brief, and the titles each list's choice takes (by its condition and
// date column), read once for all the list's runs.
struct Escolhas {
    explicit Escolhas(const Momento& m)
    {
        const auto texto = [](const QVariantMap& t, const char* coluna) { return t.value(QString::fromLatin1(coluna)).toString().trimmed(); };
        for (const QVariantMap& t : m.titulos)
            breves << Breve{texto(t, "CARNUMUNI"), texto(t, "CARANOLET"), texto(t, "CARNUMMAT"), texto(t, "CARNUMCOD"),
                            t.value(QStringLiteral("CARDATVEN")).toDate(), t.value(QStringLiteral("CARDATPAG")).toDate()};
    }
    QList<Breve> breves;
    QHash<QString, QList<Escolhido>> porCondicao;
};

const QString kSerieDoAno = QStringLiteral(
    "(SELECT H.HISNUMSER FROM XOVDHIS H WHERE H.HISNUMUNI = C.CARNUMUNI AND H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT)");

void acrescenta(Esperadas& m, const QString& rgm, const QString& parcela, const QDate& vencimento, qint64 centavos, const QString& serie,
                const QString& tipo, const QString& evento)
{
    for (int forma = 0; forma < kFormas; ++forma)
        m[forma][chave(rgm, parcela, vencimento, centavos, forma, tipo, evento)] << serie;
}

// The rows the list must hold, each with the series of its own year record
// (empty when it has none): the titles its choice takes, of the unit, the
// school year when it lists one, and the period, month, class or student
// of the run.
std::optional<Esperadas> esperadas(const ListaDaTabela& l, const Pedido& p, const Momento& m, Escolhas& escolhas, QString* erro)
{
    Esperadas r;
    if (l.caixa == Caixa::Familia) {
        // The family's own choice is bound to the family of the run.
        QString sql = QStringLiteral("SELECT C.CARNUMMAT, C.CARNUMPAR, C.CARDATVEN, C.CARVALCAR, %1, C.CARTIPPAG, C.CARCODEVE FROM XOVDCAR C "
                                     "WHERE C.CARNUMUNI = ? AND ")
                          .arg(kSerieDoAno)
                      + l.condicao;
        QVariantList valores{p.unidade, p.familia, p.familia};
        if (l.doAnoLetivo) {
            sql += QStringLiteral(" AND C.CARANOLET = ?");
            valores << p.ano;
        }
        const db::Resultado q = db::executa(sql, valores);
        if (!q.ok) {
            *erro = q.mensagem();
            return std::nullopt;
        }
        for (const QSqlRecord& x : q.linhas)
            acrescenta(r, x.value(0).toString().trimmed(), x.value(1).toString().trimmed(), x.value(2).toDate(),
                       std::llround(x.value(3).toDouble() * 100), x.value(4).toString().trimmed(), x.value(5).toString().trimmed(),
                       x.value(6).toString().trimmed());
        return r;
    }
    const QString data = l.data.isEmpty() ? QStringLiteral("CARDATVEN") : l.data;
    const QString qual = data + QLatin1Char(' ') + l.condicao;
    if (!escolhas.porCondicao.contains(qual)) {
        const db::Resultado q = db::executa(
            QStringLiteral("SELECT C.CARNUMUNI, C.CARANOLET, C.CARNUMMAT, C.CARNUMPAR, C.CARDATVEN, C.CARVALCAR, %1, C.%2, C.CARTIPPAG, "
                           "C.CARCODEVE FROM XOVDCAR C WHERE ")
                .arg(kSerieDoAno, data)
            + l.condicao);
        if (!q.ok) {
            *erro = q.mensagem();
            return std::nullopt;
        }
        QList<Escolhido>& lista = escolhas.porCondicao[qual];
        for (const QSqlRecord& x : q.linhas)
            lista << Escolhido{x.value(0).toString().trimmed(), x.value(1).toString().trimmed(), x.value(2).toString().trimmed(),
                               x.value(3).toString().trimmed(),  x.value(6).toString().trimmed(),
                               x.value(8).toString().trimmed(),  x.value(9).toString().trimmed(),
                               x.value(4).toDate(),              x.value(7).toDate(),
                               std::llround(x.value(5).toDouble() * 100)};
    }
    for (const Escolhido& t : std::as_const(escolhas.porCondicao[qual])) {
        if (t.unidade != p.unidade || (l.doAnoLetivo && t.ano != p.ano))
            continue;
        switch (l.caixa) {
        case Caixa::Periodo:
        case Caixa::MesDoAno:
            if (!t.data.isValid() || t.data < p.inicio || t.data > p.fim)
                continue;
            break;
        case Caixa::Ano:
        case Caixa::Familia:
        case Caixa::Retorno:
            break;
        case Caixa::Aluno:
            if (t.rgm != p.rgm)
                continue;
            break;
        case Caixa::Carta:
            if (t.rgm != p.rgm || !t.data.isValid() || t.data < p.inicio || t.data > p.fim)
                continue;
            break;
        case Caixa::DoisAnos:
            if (t.ano != p.ano && t.ano != QString::number(p.ano.toInt() - 1))
                continue;
            break;
        case Caixa::Parcela:
            if (t.parcela != p.parcela)
                continue;
            break;
        case Caixa::Turma: {
            const RegistroNoMomento* h = m.registro(t.unidade, t.ano, t.rgm);
            if (!h || h->serie != p.serie || h->turma != p.turma)
                continue;
            break;
        }
        case Caixa::MesDaTurma: {
            const RegistroNoMomento* h = m.registro(t.unidade, t.ano, t.rgm);
            if (!h || h->serie != p.serie || h->turma != p.turma || !t.data.isValid() || t.data.month() != p.mes)
                continue;
            break;
        }
        case Caixa::Mes:
            if (!t.data.isValid() || t.data.month() != p.mes)
                continue;
            break;
        }
        acrescenta(r, t.rgm, t.parcela, t.vencimento, t.centavos, t.serie, t.tipo, t.evento);
    }
    return r;
}

// The calendar years (QDate::year) or the months of any calendar year
// (QDate::month) the unit's titles (of the school year, or all) reach in
// the date column, past 01/01/1900.
QList<int> datasDaUnidade(const Escolhas& e, const QString& unidade, const QString& ano, const QString& coluna, bool doAnoLetivo,
                          int (QDate::*parte)() const)
{
    QSet<int> achadas;
    for (const Breve& t : e.breves) {
        const QDate d = t.data(coluna);
        if (d.isValid() && d > QDate(1900, 1, 1) && t.unidade == unidade && (!doAnoLetivo || t.ano == ano))
            achadas << (d.*parte)();
    }
    QList<int> l(achadas.cbegin(), achadas.cend());
    std::sort(l.begin(), l.end());
    return l;
}

// The classes (series and letter) of the records of those RGMs in the
// unit's school year (the classes the followed children studied in).
QList<std::pair<QString, QString>> turmas(const Momento& m, const QString& unidade, const QString& ano, const QStringList& rgms)
{
    QList<std::pair<QString, QString>> l;
    for (const QString& rgm : rgms)
        if (const RegistroNoMomento* r = m.registro(unidade, ano, rgm); r && !l.contains(std::pair{r->serie, r->turma}))
            l << std::pair{r->serie, r->turma};
    return l;
}

// The first column of each row of a query, trimmed.
QStringList textosDe(const QString& sql, const QVariantList& valores)
{
    QStringList l;
    for (const QSqlRecord& r : db::executa(sql, valores).linhas)
        l << r.value(0).toString().trimmed();
    return l;
}

// Those of the RGMs with a title or a record in the unit, of any year.
QStringList daUnidade(const Momento& m, const Escolhas& e, const QString& unidade, const QStringList& rgms)
{
    QSet<QString> achados;
    for (const Breve& t : e.breves)
        if (t.unidade == unidade)
            achados << t.rgm;
    for (auto r = m.registros.cbegin(); r != m.registros.cend(); ++r)
        if (r.key().section(QLatin1Char('/'), 0, 0) == unidade)
            achados << r.key().section(QLatin1Char('/'), 2);
    QStringList l;
    for (const QString& rgm : rgms)
        if (achados.contains(rgm))
            l << rgm;
    return l;
}

// The families the titles of those RGMs in the unit's school year were
// billed to.
QStringList familias(const Escolhas& e, const QString& unidade, const QString& ano, const QStringList& rgms)
{
    QStringList l;
    for (const QString& rgm : rgms)
        for (const Breve& t : e.breves)
            if (!t.familia.isEmpty() && !l.contains(t.familia) && t.unidade == unidade && t.ano == ano && t.rgm == rgm)
                l << t.familia;
    return l;
}

// One run of a list against what it must hold.
void confere(QStringList& achados, const ListaDaTabela& l, const Pedido& p, const Momento& m, Escolhas& escolhas)
{
    QString quando;
    switch (l.caixa) {
    case Caixa::Periodo:
        quando = QStringLiteral("de %1 a %2").arg(p.inicio.toString(QStringLiteral("dd/MM/yyyy")), p.fim.toString(QStringLiteral("dd/MM/yyyy")));
        break;
    case Caixa::Mes: quando = QStringLiteral("do mês %1").arg(p.mes); break;
    case Caixa::MesDaTurma: quando = QStringLiteral("do mês %1, turma %2 %3").arg(p.mes).arg(p.serie, p.turma); break;
    case Caixa::Ano: quando = QStringLiteral("do ano"); break;
    case Caixa::Aluno: quando = QStringLiteral("do RGM %1").arg(p.rgm); break;
    case Caixa::Familia: quando = QStringLiteral("da família %1").arg(p.familia); break;
    case Caixa::MesDoAno: quando = QStringLiteral("de %1/%2").arg(p.mes).arg(p.inicio.year()); break;
    case Caixa::Turma: quando = QStringLiteral("da turma %1 %2").arg(p.serie, p.turma); break;
    case Caixa::Parcela: quando = QStringLiteral("da parcela %1").arg(p.parcela); break;
    case Caixa::DoisAnos: quando = QStringLiteral("do ano e do anterior"); break;
    case Caixa::Carta:
        quando = QStringLiteral("do RGM %1 em %2").arg(p.rgm, p.fim.toString(QStringLiteral("dd/MM/yyyy")));
        break;
    case Caixa::Retorno: quando = QStringLiteral("dos nossos números da unidade"); break;
    }
    const QString nome = QStringLiteral("%1 %2 na unidade %3, ano letivo %4").arg(l.nome, quando, p.unidade, p.ano);
    QString erro;
    const auto todas = esperadas(l, p, m, escolhas, &erro);
    if (!todas) {
        achados << nome + QStringLiteral(": a verdade não foi lida: ") + erro;
        return;
    }
    const Lido lido = l.roda(p);
    if (!lido.linhas) {
        achados << nome + QStringLiteral(": a busca falhou: ") + lido.falha;
        return;
    }
    if (!lido.foraDeOrdem.isEmpty())
        achados << nome + QStringLiteral(": fora de ordem: ") + lido.foraDeOrdem;
    QMap<QString, QList<Linha>> listadas;
    const int forma = lido.linhas->isEmpty() ? 0 : lido.linhas->first().forma;
    for (const Linha& x : *lido.linhas)
        listadas[x.chave] << x;
    const QMap<QString, QStringList>* devidas = &(*todas)[forma];
    QStringList faltam, sobram;
    for (auto d = devidas->cbegin(); d != devidas->cend(); ++d) {
        const QList<Linha> estas = listadas.value(d.key());
        if (estas.size() < d->size())
            faltam << QStringLiteral("%1 (%2 de %3 vezes)").arg(d.key()).arg(estas.size()).arg(d->size());
        else if (estas.size() > d->size())
            sobram << QStringLiteral("%1 (%2 vezes, deve %3)").arg(d.key()).arg(estas.size()).arg(d->size());
        for (const Linha& x : estas)
            if (x.serie && !d->contains(*x.serie))
                achados << nome + QStringLiteral(": %1 com a série \"%2\", a do seu ano é \"%3\"").arg(d.key(), *x.serie, d->join(QLatin1Char('/')));
    }
    for (auto x = listadas.cbegin(); x != listadas.cend(); ++x)
        if (!devidas->contains(x.key()))
            sobram << QStringLiteral("%1 (%2 vezes, não é do período)").arg(x.key()).arg(x->size());
    if (!faltam.isEmpty())
        achados << nome + QStringLiteral(": faltam %1 título(s): ").arg(faltam.size()) + faltam.mid(0, 4).join(QStringLiteral("; "));
    if (!sobram.isEmpty())
        achados << nome + QStringLiteral(": sobram %1 título(s): ").arg(sobram.size()) + sobram.mid(0, 4).join(QStringLiteral("; "));
}

// The parcels of the unit's monthly fees of the school year that carry a
// discount.
QStringList parcelasComDesconto(const QString& unidade, const QString& ano)
{
    return textosDe(QStringLiteral("SELECT DISTINCT CARNUMPAR FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND "
                                   "CARTIPPAG = 'P' AND CARPERDES > 0"),
                    {unidade, ano});
}

// The day of a moment of the history ("MM/AAAA, ..." or "fim de MM/AAAA"):
// the 20th of its month, the day the history prints on.
QDate diaDoMomento(const QString& momento)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d\\d)/(\\d{4})")).match(momento);
    return m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 20) : QDate();
}

// The lists that find a month of the school year in every calendar year its
// titles fall in: checked by a test of their own.
bool esperaOsMesesDoAnoLetivo(const ListaDaTabela& l) { return l.nome == QLatin1String("controle de pagamentos"); }

// The lists of the table (those quais takes) in each unit and school year
// of the history so far.
QStringList listasNoMomento(const Momento& m, bool (*quais)(const ListaDaTabela&))
{
    const Historia& h = m.h;
    const QDate hoje = diaDoMomento(m.nome);
    QStringList achados;
    Escolhas escolhas(m);
    static const QList<ListaDaTabela> listas = tabela();
    // Every RGM a followed child had.
    QStringList rgms;
    for (const Percurso& c : h.criancas)
        for (const QString& rgm : c.rgms)
            if (!rgms.contains(rgm))
                rgms << rgm;
    for (const QString& unidade : h.escola.unidades)
        for (const QString& ano : h.anos)
            for (const ListaDaTabela& l : listas) {
                if (!quais(l))
                    continue;
                // A run for each value of the box.
                const auto cadaUm = [&](Pedido& p, const QStringList& valores, QString Pedido::*caixa) {
                    for (const QString& v : valores) {
                        p.*caixa = v;
                        confere(achados, l, p, m, escolhas);
                    }
                };
                Pedido p;
                p.unidade = unidade;
                p.ano = ano;
                p.historia = &h;
                switch (l.caixa) {
                case Caixa::Periodo:
                    for (const int civil : datasDaUnidade(escolhas, unidade, ano, l.data, l.doAnoLetivo, &QDate::year)) {
                        p.inicio = QDate(civil, 1, 1);
                        p.fim = QDate(civil, 12, 31);
                        confere(achados, l, p, m, escolhas);
                    }
                    break;
                case Caixa::Mes:
                case Caixa::MesDoAno:
                    for (const int mes : datasDaUnidade(escolhas, unidade, ano, l.data, l.doAnoLetivo, &QDate::month)) {
                        p.mes = mes;
                        p.inicio = QDate(ano.toInt(), mes, 1);
                        p.fim = p.inicio.addMonths(1).addDays(-1);
                        confere(achados, l, p, m, escolhas);
                    }
                    break;
                case Caixa::Carta:
                    if (!hoje.isValid())
                        break;
                    p.inicio = QDate(ano.toInt() - 1, 1, 1);
                    p.fim = hoje;
                    [[fallthrough]];
                case Caixa::Aluno:
                    cadaUm(p, daUnidade(m, escolhas, unidade, rgms), &Pedido::rgm);
                    break;
                case Caixa::Familia:
                    cadaUm(p, familias(escolhas, unidade, ano, rgms), &Pedido::familia);
                    break;
                case Caixa::Retorno:
                    // Of every school year: read once.
                    if (ano == h.anos.first())
                        confere(achados, l, p, m, escolhas);
                    break;
                case Caixa::Ano:
                case Caixa::DoisAnos:
                    confere(achados, l, p, m, escolhas);
                    break;
                case Caixa::Parcela:
                    cadaUm(p, parcelasComDesconto(unidade, ano), &Pedido::parcela);
                    break;
                case Caixa::Turma:
                    for (const auto& [serie, turma] : turmas(m, unidade, ano, rgms)) {
                        p.serie = serie;
                        p.turma = turma;
                        confere(achados, l, p, m, escolhas);
                    }
                    break;
                case Caixa::MesDaTurma:
                    for (const auto& [serie, turma] : turmas(m, unidade, ano, rgms))
                        for (const int mes : datasDaUnidade(escolhas, unidade, ano, l.data, l.doAnoLetivo, &QDate::month)) {
                            p.mes = mes;
                            p.serie = serie;
                            p.turma = turma;
                            confere(achados, l, p, m, escolhas);
                        }
                    break;
                }
            }
    return achados;
}

// The automatic settlements list of every Itaú return file the history
// read, as processed ("BKP..."), at the history's end: each line names the
// one title of the bank holding its number (HistoriaTest checks that each
// names one), with that title's RGM and value, and says what the reading
// did: "OK" for the line that settled its title (open before the reading,
// settled by it), "NAO" for one that settled nothing (its title was
// settled before, or by an earlier line of the file).
QStringList baixasAutomaticas(const Historia& h)
{
    QStringList achados;
    for (const RetornoLido& r : h.retornos) {
        if (r.banco != QLatin1String("341"))
            continue;
        const QFileInfo lido(r.arquivo);
        const QString processado = lido.path() + QStringLiteral("/BKP") + lido.fileName().mid(3);
        const QString nome = QStringLiteral("relação de baixas automáticas de %1 na unidade %2").arg(QFileInfo(processado).fileName(), r.unidade);
        // The title of each number, and its value, from the titles table.
        QMap<QString, std::pair<QString, qint64>> dono;
        const db::Resultado titulos = db::executa(QStringLiteral(
            "SELECT TRIM(LEADING '0' FROM TRIM(CARNOSSO)), CARNUMMAT, ROUND(CARVALCAR * 100, 0) FROM XOVDCAR WHERE "
            "TRIM(COALESCE(CARNUMBAN, '')) = '341' AND TRIM(COALESCE(CARNOSSO, '')) <> ''"));
        if (!titulos.ok)
            return achados << nome + QStringLiteral(": os títulos não foram lidos: ") + titulos.mensagem();
        for (const QSqlRecord& t : titulos.linhas)
            dono.insert(t.value(0).toString(), {t.value(1).toString().trimmed(), t.value(2).toLongLong()});
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        financeiro::CabecalhoDasBaixasAutomaticas c;
        c.ano = r.pagamento.toString(QStringLiteral("yyyy"));
        c.escola = QStringLiteral("ESCOLA");
        c.unidade = r.unidade;
        c.emissao = r.pagamento;
        c.edicao10 = h.escola.forma.edicao == 10;
        if (const auto falha = financeiro::imprimeBaixasAutomaticas(t, {processado}, c)) {
            achados << nome + QStringLiteral(": ") + falha->texto;
            continue;
        }
        {
            // The job is kept, not shown: a preview would wait for a clerk.
            matricial::CapturaDeImpressao captura;
            t.fecha();
        }
        QStringList linhas;
        for (int p = 1; p <= t.paginas(); ++p)
            for (const QString& l : t.linhasDaPagina(p))
                if (l.trimmed().endsWith(QStringLiteral(" OK")) || l.trimmed().endsWith(QStringLiteral(" NAO")))
                    linhas << l.trimmed();
        if (linhas.size() != r.linhas.size()) {
            achados << nome + QStringLiteral(": %1 linhas de pagamento, o arquivo tem %2").arg(linhas.size()).arg(r.linhas.size());
            continue;
        }
        QSet<QString> baixados;
        for (int i = 0; i < linhas.size(); ++i) {
            const auto& [nosso, centavos] = r.linhas.at(i);
            const auto d = dono.constFind(nosso);
            if (d == dono.cend())
                continue;
            QString chave;
            for (auto t = r.antes.cbegin(); t != r.antes.cend() && chave.isEmpty(); ++t)
                if (t->banco == QLatin1String("341") && t->nosso == nosso)
                    chave = t.key();
            const bool baixou = !chave.isEmpty() && r.antes.value(chave).aberto
                                && quitadoPeloRetorno(r.depois.value(chave), r.pagamento, centavos) && !baixados.contains(chave);
            if (baixou)
                baixados.insert(chave);
            const QList<qint64> valores = valoresNoTexto(linhas.at(i));
            if (!linhas.at(i).endsWith(baixou ? QStringLiteral(" OK") : QStringLiteral(" NAO")) || !linhas.at(i).startsWith(d->first)
                || valores.size() < 2 || valores.at(1) != d->second)
                achados << nome + QStringLiteral(": o nosso número %1, do título do RGM %2 de %3, listado \"%4\"")
                                      .arg(nosso, d->first, emReais(d->second), linhas.at(i).simplified());
        }
    }
    return achados;
}

class ListasDaHistoria : public ::testing::TestWithParam<quint64> {};



// Every finance list of a unit and a period at every moment of the
// history; at its end, the automatic settlements list of each return read.
const OlharDaHistoria olhar("ListasDaHistoria", [](const Momento& m) {
    return listasNoMomento(m, [](const ListaDaTabela& l) { return !esperaOsMesesDoAnoLetivo(l); });
});

TEST_P(ListasDaHistoria, CadaListaTemOsTitulosDaUnidadeEDoPeriodo)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        return umaVezCada(h.achadosNosMomentos) + baixasAutomaticas(h);
    });
}

// The payment control of a month holds the school year's titles due in
// that month of every calendar year (a December enrolment of the year
// before, a thirteenth parcel, January to July of an August-July year).
const OlharDaHistoria olharDoControle("ListasDaHistoria.OControleDePagamentosTemOsTitulosDoMesEmCadaAnoCivil",
                                      [](const Momento& m) { return listasNoMomento(m, esperaOsMesesDoAnoLetivo); });

TEST_P(ListasDaHistoria, OControleDePagamentosTemOsTitulosDoMesEmCadaAnoCivil)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        return umaVezCada(h.achadosNosMomentos);
    });
}

INSTANTIATE_TEST_SUITE_P(Sementes, ListasDaHistoria, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
