#include "Semeadas.h"

#include "billing/ManutencaoDeTitulos.h"
#include "billing/TitulosIndividuais.h"
#include "events/Refinanciamento.h"
#include "events/RelatoriosDeDividas.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "reports/common/Listas.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/ListaDePagamentos.h"
#include "reports/finance/RelacaoPorVencimento.h"
#include "reports/lists/Descontos.h"
#include "settlement/Baixa.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// A school year 2027 that runs into 2028: a refinanced debt typed from
// 31/01/2028, a fee and a parcel paid, and a sale made, on 29/02/2028, a
// discounted fee moved to 29/02/2028. Every list of the school year finds
// them: the due-date list and the cash closing by month and day, the
// late-paid list of February, the payments lists over August to July and
// the discounts of January to July 2028; the payment control of
// "FEVEREIRO / 2027" counts the school year's fees of every February, the
// one moved to 29/02/2028 with those of February 2027.
namespace {

using namespace escolas;

const QDate k29DeFevereiro(2028, 2, 29);

Forma formaDoAnoQueCruza()
{
    Forma f = formaDeTresUnidades(3, 2027);
    f.unidades = f.unidades.mid(0, 1);
    f.series = f.series.mid(0, 1);
    Filho comDesconto = filhoDaPrimeiraSerie(0, QStringLiteral("ANA COM DESCONTO"));
    comDesconto.desconto = QStringLiteral("10");
    f.familias << Familia{{comDesconto}, {}} << Familia{{filhoDaPrimeiraSerie(0, QStringLiteral("BRUNO REFINANCIADO"))}, {}};
    f.parcelas.insert(QStringLiteral("LoteGeral"), 2);
    f.parcelas.insert(QStringLiteral("GeracaoERemessa"), 8);
    f.caixa = true;
    f.precosDosProdutos = {QStringLiteral("35,00")};
    f.itensDoCaixa = {ItemDoCaixa{0, QStringLiteral("2"), QString()}};
    f.dataDaVenda = k29DeFevereiro;
    f.eventosDoMes = f.boletos = false;
    return f;
}

QStringList chaves(const QList<QSqlRecord>& linhas, const char* data)
{
    QStringList r;
    for (const QSqlRecord& l : linhas)
        r << l.value(QStringLiteral("CARNUMMAT")).toString().trimmed() + QLatin1Char('/')
                 + l.value(QStringLiteral("CARTIPPAG")).toString().trimmed()
                 + l.value(QStringLiteral("CARNUMPAR")).toString().trimmed() + QLatin1Char('/')
                 + ui::dataBR(l.value(QString::fromLatin1(data)).toDate());
    return r;
}

QStringList chaves(const listas::Linhas& linhas, const char* data)
{
    QStringList r;
    for (const listas::Linha& l : linhas)
        r << listas::texto(l, "CARNUMMAT") + QLatin1Char('/') + l.value(QStringLiteral("CARTIPPAG")).toString().trimmed()
                 + listas::texto(l, "CARNUMPAR")
                 + QLatin1Char('/') + ui::dataBR(l.value(QString::fromLatin1(data)).toDate());
    return r;
}

// The clerk's steps on the school: the refinancing, the settlement at the
// counter and the alteration of a due date, each through its own save.
QString fazOsPassosDe2028(const Escola& e, const Aluno& ana, const Aluno& bruno)
{
    const NaUnidade login(e, ana.unidade);
    // Two parcels from 31/01/2028: the second falls on 29/02/2028; the first
    // is paid late, on 29/02/2028.
    eventos::Proposta p = eventos::propoePlano(eventos::Especie::Mensalidade, QStringLiteral("300,00"), QStringLiteral("2"),
                                               QStringLiteral("31/01/2028"), e.ano);
    if (!p.mensagem.isEmpty())
        return QStringLiteral("o plano não foi proposto: ") + p.mensagem;
    p.plano[0].pagamento = ui::dataBR(k29DeFevereiro);
    const auto plano = eventos::gravaPlano(bruno.unidade, e.ano, bruno.rgm, eventos::Especie::Mensalidade, p.plano);
    if (!plano.ok)
        return QStringLiteral("o refinanciamento não foi gravado: ") + plano.erro;
    // Ana's February fee paid at the counter on 29/02/2028.
    QString erro;
    QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(ana.unidade, e.ano, ana.rgm, e.forma.edicao, &erro);
    bool pagou = false;
    for (baixa::LinhaDeBaixa& l : linhas) {
        if (l.tipo != QLatin1String("P") || l.parcela != QLatin1String("02"))
            continue;
        l.dataPagto = k29DeFevereiro;
        l.flag = QStringLiteral("S");
        if (!baixa::recalculaLinha(l, e.forma.edicao, ana.serie, l.dataPagto, &erro) || !baixa::gravaLinha(l, &erro))
            return QStringLiteral("a baixa não foi gravada: ") + erro;
        pagou = true;
    }
    if (!pagou)
        return QStringLiteral("a mensalidade 02 de %1 não foi paga: %2").arg(ana.rgm, erro);
    // Ana's August fee moved to 29/02/2028 in the title alteration.
    const auto titulos = billing::titulosDoAluno(ana.unidade, e.ano, ana.rgm, QStringLiteral("P"));
    if (!titulos)
        return QStringLiteral("os títulos de %1 não foram lidos").arg(ana.rgm);
    for (const QSqlRecord& r : *titulos) {
        const billing::TituloLido t{r};
        if (t.texto("CARNUMPAR") != QLatin1String("08"))
            continue;
        billing::CaixasDoTitulo caixas = billing::caixasDe(t);
        caixas.vencimento = ui::dataBR(k29DeFevereiro);
        if (billing::alteraTitulo(t, caixas) != billing::Manutencao::Feito)
            return QStringLiteral("o vencimento da parcela 08 de %1 não foi alterado").arg(ana.rgm);
        return {};
    }
    return QStringLiteral("a parcela 08 de %1 não foi gerada").arg(ana.rgm);
}

QStringList confereOAnoQueCruza(const Escola& e, const QString&)
{
    QStringList achados;
    if (e.alunos.size() != 2 || e.vendas.size() != 1 || !e.vendas.first().falha.isEmpty())
        return achados << QStringLiteral("a escola não tem os dois alunos e a venda de 29/02/2028");
    const Aluno& ana = e.alunos.at(0);
    const Aluno& bruno = e.alunos.at(1);
    const QString passos = fazOsPassosDe2028(e, ana, bruno);
    if (!passos.isEmpty())
        return achados << passos;
    const NaUnidade login(e, ana.unidade);
    const QString u = ana.unidade;
    // A list that does not read the title's type names it by RGM, parcel
    // and date alone.
    auto espera = [&](const QString& lista, const QStringList& achou, const QString& chave) {
        const int tipo = chave.indexOf(QLatin1Char('/')) + 1;
        QString semTipo = chave;
        semTipo.remove(tipo, 1);
        if (!achou.contains(chave) && !achou.contains(semTipo))
            achados << QStringLiteral("%1 não lista %2 (lista: %3)").arg(lista, chave, achou.join(QStringLiteral(", ")));
    };
    const QString brunoD01 = bruno.rgm + QStringLiteral("/D01/");
    const QString brunoD02 = bruno.rgm + QStringLiteral("/D02/");

    // The refinancing keeps the year typed.
    const auto dividas = billing::titulosDoAluno(u, e.ano, bruno.rgm, QStringLiteral("D"));
    if (!dividas)
        return achados << QStringLiteral("as parcelas do refinanciamento não foram lidas");
    espera(QStringLiteral("o refinanciamento"), chaves(*dividas, "CARDATVEN"), brunoD01 + QStringLiteral("31/01/2028"));
    espera(QStringLiteral("o refinanciamento"), chaves(*dividas, "CARDATVEN"), brunoD02 + QStringLiteral("29/02/2028"));

    // Due-date list of February.
    const auto porVencimento = financeiro::buscaPorVencimento({u, e.ano, QStringLiteral("02"), {}, {}});
    if (!porVencimento)
        achados << QStringLiteral("a relação por vencimento de fevereiro falhou: ") + porVencimento.mensagem();
    else
        espera(QStringLiteral("a relação por vencimento de fevereiro"), chaves(*porVencimento, "CARDATVEN"),
               brunoD02 + QStringLiteral("29/02/2028"));

    // The closing of 29/02: the titles paid and the sale.
    const financeiro::FiltroDeFechamento dia29{u, e.ano, QStringLiteral("02"), QStringLiteral("29"), {}, {}};
    const auto pagos = financeiro::titulosPagos(dia29);
    if (!pagos)
        achados << QStringLiteral("o fechamento de 29/02 falhou: ") + pagos.mensagem();
    else {
        espera(QStringLiteral("o fechamento de 29/02"), chaves(*pagos, "CARDATPAG"), brunoD01 + QStringLiteral("29/02/2028"));
        espera(QStringLiteral("o fechamento de 29/02"), chaves(*pagos, "CARDATPAG"),
               ana.rgm + QStringLiteral("/P02/29/02/2028"));
    }
    const auto vendas = financeiro::vendasDoCaixa(dia29);
    if (!vendas || vendas->size() != 1)
        achados << QStringLiteral("o fechamento do caixa de 29/02 não lista a venda de 29/02/2028: ")
                       + (vendas ? QString::number(vendas->size()) + QStringLiteral(" venda(s)") : vendas.mensagem());

    // The late-paid instalments of February.
    const auto atrasados = inadimplencia::buscaPagosEmAtraso(u, e.ano, 2);
    if (!atrasados)
        achados << QStringLiteral("a relação de pagos em atraso falhou");
    else
        espera(QStringLiteral("a relação de pagos em atraso de fevereiro"), chaves(*atrasados, "CARDATPAG"),
               brunoD01 + QStringLiteral("29/02/2028"));

    const QDate agosto(2027, 8, 1), julho(2028, 7, 31);
    // The payments list over August to July.
    financeiro::FiltroDePagamentos f;
    f.unidade = u;
    f.anoLetivo = e.ano;
    f.inicio = agosto;
    f.fim = julho;
    const auto pagamentos = financeiro::buscaPagamentos(f);
    if (!pagamentos)
        achados << QStringLiteral("a relação de pagamentos falhou: ") + pagamentos.mensagem();
    else
        espera(QStringLiteral("a relação de pagamentos de agosto a julho"), chaves(*pagamentos, "CARDATPAG"),
               ana.rgm + QStringLiteral("/P02/29/02/2028"));

    // The refinancing lists over August to July: the payment with its
    // series, the open parcel.
    const eventos::FiltroDeDividas d{u, e.ano, agosto, julho, {}, false};
    const auto abertas = eventos::inadimplenciaDeDividas(d);
    if (!abertas)
        achados << QStringLiteral("a inadimplência de dívidas falhou");
    else
        espera(QStringLiteral("a inadimplência de dívidas de agosto a julho"), chaves(*abertas, "CARDATVEN"),
               brunoD02 + QStringLiteral("29/02/2028"));
    const auto pagasDividas = eventos::pagamentosDeDividas(d);
    const auto matriculas = eventos::matriculasDosPagamentos(d);
    if (!pagasDividas || !matriculas || pagasDividas->size() != 1)
        achados << QStringLiteral("os pagamentos de dívidas de agosto a julho não listam a parcela paga em 29/02/2028");
    else {
        matricial::Trabalho t;
        t.abre();
        eventos::imprimePagamentosDeDividas(t, *pagasDividas, *matriculas, d, {e.ano, QStringLiteral("ESCOLA"), {}});
        const QStringList pagina = t.linhasDaPagina(1);
        const QString linha = pagina.value(9);
        if (!linha.contains(bruno.rgm) || linha.mid(36, 2) != bruno.serie)
            achados << QStringLiteral("os pagamentos de dívidas não imprimem a série %1 da parcela de 2028: \"%2\"")
                           .arg(bruno.serie, linha);
    }

    // The discounts of January to July 2028, and of August to July (this
    // school keeps no fee table: the base is the class's monthly fee).
    for (const QDate& inicio : {QDate(2028, 1, 1), agosto}) {
        descontos::Busca b;
        b.unidade = u;
        b.anoLetivo = e.ano;
        b.inicial = inicio;
        b.final_ = julho;
        b.hoje = QDate(2028, 8, 1);
        const QString lista = QStringLiteral("os descontos de %1 a %2").arg(ui::dataBR(inicio), ui::dataBR(julho));
        const auto comDesconto = descontos::busca(b);
        if (!comDesconto)
            achados << lista + QStringLiteral(" falharam");
        else
            espera(lista, chaves(*comDesconto, "CARDATVEN"), ana.rgm + QStringLiteral("/P08/29/02/2028"));
    }

    // The payment control of month 02 of school year 2027: the two fees
    // due in February 2027 and the one moved to 29/02/2028.
    const auto controle = financeiro::buscaControle(u, e.ano, 2);
    if (!controle)
        achados << QStringLiteral("o controle de pagamentos falhou");
    else {
        const QStringList fevereiro = chaves(*controle, "CARDATVEN");
        for (const QString& c : fevereiro)
            if (!c.endsWith(QStringLiteral("/02/2027")) && !c.endsWith(QStringLiteral("/02/2028")))
                achados << QStringLiteral("o controle de FEVEREIRO / 2027 conta o título vencido em ") + c.right(10);
        // The control reads amounts and dates alone: Ana's fee moved to 29/02/2028 is the one of that day.
        if (!fevereiro.contains(QStringLiteral("//29/02/2028")))
            achados << QStringLiteral("o controle de FEVEREIRO / 2027 não lista a mensalidade movida para 29/02/2028 (lista: %1)")
                           .arg(fevereiro.join(QStringLiteral(", ")));
        if (fevereiro.size() != 3)
            achados << QStringLiteral("o controle de FEVEREIRO / 2027 conta %1 título(s), e os fevereiros do ano letivo têm 3")
                           .arg(fevereiro.size());
    }
    return achados;
}

TEST(AnoQueCruzaOCalendario, NenhumTituloPagamentoOuVendaFicaForaDasListasDoAnoLetivo)
{
    const QStringList achados = verificaNaForma(formaDoAnoQueCruza(), confereOAnoQueCruza);
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
