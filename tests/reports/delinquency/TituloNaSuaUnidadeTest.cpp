#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "billing/ManutencaoDeTitulos.h"
#include "billing/NotasFiscais.h"
#include "billing/TitulosIndividuais.h"
#include "db/Consulta.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/Inadimplencia.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/delinquency/PagamentosPorSerie.h"
#include "reports/delinquency/Tfrm_Fone_Ina.h"
#include "reports/delinquency/Tfrm_Fone_belmoro.h"
#include "reports/lists/Bolsa.h"
#include "reports/lists/Etiquetas.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/ListaDeClasse.h"
#include "reports/lists/Recibos.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <QDateEdit>
#include <QSqlRecord>
#include <gtest/gtest.h>

// Every list reads a title in the unit and school year that hold it,
// whatever the child's enrolment says now: after "Excluir Histórico" of his
// record of the year, with his RGM in two units, with his next year's record
// saying "T", and with a school year's title due in the next calendar year.
// On the school the clerks made (EscolaDasJanelas.h): F1 studies in unit
// 01's 1S A, owes his May event and paid his January fee at the counter.
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::pagaJaneiroDeF1;
using escola_das_janelas::salvaF1NaUnidade01;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01"), k02 = QStringLiteral("02");

class TituloNaSuaUnidade : public NaEscolaDasJanelas {
protected:
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
    int ano() const { return escola->ano.toInt(); }
    QDate dia(int mes, int d, int anos = 0) const { return QDate(ano() + anos, mes, d); }
    // His record of the year deleted in the student window, after his
    // January fee was paid.
    void excluiOHistoricoDeF1()
    {
        const QString falha = pagaJaneiroDeF1(*escola);
        ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
        sessao().UnidadeAtual = k01;
        mensagens.responde(ui::Resposta::Sim);
        ASSERT_TRUE(masterdata::excluiHistorico(k01, escola->ano, fichaDeF1(*escola, QStringLiteral("N")), true));
    }
    // The title's key of each row of the RGM: type, parcel and due date.
    static QStringList doRgm(const listas::Linhas& linhas, const QString& rgm, const char* colunaDoRgm = "CARNUMMAT")
    {
        QStringList r;
        for (const listas::Linha& l : linhas)
            if (listas::texto(l, colunaDoRgm) == rgm)
                r << listas::texto(l, "CARTIPPAG") + listas::texto(l, "CARNUMPAR") + QLatin1Char('/')
                         + ui::dataBR(l.value(QStringLiteral("CARDATVEN")).toDate());
        return r;
    }
    // The same keys from the titles table.
    QStringList doBanco(const QString& unidade, const QString& letivo, const QString& rgm, const QString& condicao) const
    {
        const db::Resultado r = db::executa(
            QStringLiteral("SELECT CARTIPPAG, CARNUMPAR, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                           "AND CARNUMMAT = ? AND ")
                + condicao + QStringLiteral(" ORDER BY CARNUMPAR"),
            {unidade, letivo, rgm});
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        QStringList chaves;
        for (const QSqlRecord& l : r.linhas)
            chaves << l.value(0).toString().trimmed() + l.value(1).toString().trimmed() + QLatin1Char('/')
                          + ui::dataBR(l.value(2).toDate());
        return chaves;
    }
    // A title of the RGM moved to the date in the title alteration window.
    void mudaVencimento(const QString& letivo, const QString& rgm, const QString& parcela, const QDate& data)
    {
        const auto titulos = billing::titulosDoAluno(k01, letivo, rgm, QStringLiteral("P"));
        ASSERT_TRUE(titulos);
        for (const QSqlRecord& r : *titulos) {
            const billing::TituloLido t{r};
            if (t.texto("CARNUMPAR") != parcela)
                continue;
            billing::CaixasDoTitulo caixas = billing::caixasDe(t);
            caixas.vencimento = ui::dataBR(data);
            ASSERT_EQ(billing::alteraTitulo(t, caixas), billing::Manutencao::Feito);
            return;
        }
        FAIL() << "parcela " << parcela.toStdString() << " não encontrada";
    }
};

// ---- (c) His record of the year deleted: his titles and payments are
// still read, with a blank series.

TEST_F(TituloNaSuaUnidade, SemOHistoricoDoAnoOsTitulosContinuamNasListas)
{
    // His February fee billed too, and left open.
    ASSERT_EQ(escola_das_janelas::geraParcelaEmLote(*escola, k01, 2, QLatin1Char('G')), QString());
    excluiOHistoricoDeF1();
    const QString rgm = f1();
    const QStringList abertos = doBanco(k01, escola->ano, rgm, QStringLiteral("CARDATPAG IS NULL AND CARTIPPAG <> 'D'"));
    ASSERT_FALSE(abertos.isEmpty());

    // The overdue lists' search over the whole year.
    inadimplencia::FiltroDeAtrasados f;
    f.unidade = k01;
    f.inicio = dia(1, 1);
    f.fim = dia(12, 31);
    f.anoLetivo = escola->ano;
    const auto atrasados = inadimplencia::buscaAtrasados(f);
    ASSERT_TRUE(atrasados);
    EXPECT_EQ(doRgm(*atrasados, rgm), abertos);

    // The delinquents by due-date range, of monthly fees: his open fees,
    // under a blank series.
    {
        inadimplencia::BuscaPorFaixa faixa;
        faixa.unidade = k01;
        faixa.anoLetivo = escola->ano;
        faixa.inicio = dia(1, 1);
        faixa.fim = dia(12, 31, 1);
        const auto alunos = inadimplencia::buscaAlunosDaFaixa(faixa);
        const auto titulos = inadimplencia::buscaTitulosDaFaixa(faixa);
        ASSERT_TRUE(alunos && titulos);
        const auto relatorio = inadimplencia::relatorioDaFaixa(*titulos, *alunos, {}, {});
        QStringList listados, series;
        for (const auto& l : relatorio->linhas())
            if (listas::texto(l, "HISNUMMAT") == rgm) {
                listados << QStringLiteral("P") + listas::texto(l, "CARNUMPAR") + QLatin1Char('/')
                                + ui::dataBR(l.value(QStringLiteral("CARDATVEN")).toDate());
                series << listas::texto(l, "HISNUMSER");
            }
        const QStringList mensalidades = doBanco(k01, escola->ano, rgm, QStringLiteral("CARDATPAG IS NULL AND CARTIPPAG = 'P'"));
        ASSERT_FALSE(mensalidades.isEmpty());
        EXPECT_EQ(listados, mensalidades);
        EXPECT_EQ(series, QStringList(mensalidades.size(), QString()));
    }

    // The payments by series: his January fee, paid.
    inadimplencia::FiltroPorSerie s;
    s.unidade = k01;
    s.inicio = dia(1, 1);
    s.fim = dia(12, 31);
    const auto pagos = inadimplencia::buscaPorSerie(s);
    ASSERT_TRUE(pagos);
    EXPECT_EQ(doRgm(*pagos, rgm), doBanco(k01, escola->ano, rgm, QStringLiteral("CARTIPPAG = 'P' AND CARDATPAG IS NOT NULL")));

    // The generic collection letter, by his RGM, every parcel.
    inadimplencia::BuscaDaCartaGenerica c;
    c.unidade = k01;
    c.anoLetivo = escola->ano;
    c.texto = rgm;
    c.porRgm = true;
    c.todasAsOcorrencias = false;
    c.parcela = 0;
    const auto carta = inadimplencia::buscaCartaGenerica(c);
    ASSERT_TRUE(carta);
    QStringList semTipo;  // the letter reads no type
    for (const QString& chave : abertos)
        semTipo << chave.mid(1);
    EXPECT_EQ(doRgm(*carta, rgm), semTipo);

    // The single-parcel receipt of his January fee.
    recibos::BuscaDeParcela p;
    p.texto = rgm;
    p.chave = recibos::Chave::RGM;
    p.todasAsOcorrencias = false;
    p.unidade = k01;
    p.ano = escola->ano;
    const auto recibo = recibos::buscaParcela(p);
    ASSERT_TRUE(recibo);
    EXPECT_EQ(doRgm(*recibo, rgm), doBanco(k01, escola->ano, rgm, QStringLiteral("CARNUMPAR = '01'")));

    // The dot-matrix receipt and collection letter.
    sessao().UnidadeAtual = k01;
    {
        matricial::CapturaDeImpressao captura;
        const auto falha = ImprimeReciboMatricial(escola->ano, rgm, 1, 0, dia(12, 31));
        EXPECT_FALSE(falha) << falha->texto.toStdString();
        EXPECT_EQ(captura.trabalhos.size(), 1);
    }
    {
        matricial::CapturaDeImpressao captura;
        const auto falha = ImprimeComunicado(escola->ano, rgm, dia(12, 31));
        ASSERT_FALSE(falha) << falha->texto.toStdString();
        ASSERT_EQ(captura.trabalhos.size(), 1);
        const QString pagina = captura.ultimo().linhasDaPagina(1).join(QLatin1Char('\n'));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Evento:"))) << pagina.toStdString();
    }

    // His invoice of January.
    const ResultadoNF nf = GeraDadosNF(k01, escola->ano, QStringLiteral("01"), rgm, dia(1, 31));
    EXPECT_TRUE(nf.erro.isEmpty()) << nf.erro.toStdString();
    EXPECT_EQ(nf.gravadas, 1);
}

// ---- (b) His RGM in two units: each unit's list names him once.

TEST_F(TituloNaSuaUnidade, ORgmNasDuasUnidadesSaiUmaVezEmCadaLista)
{
    ASSERT_EQ(transfereF1(*escola, dia(3, 1), true), f1());
    auto vezes = [&](const listas::Linhas& linhas, const char* coluna) {
        int n = 0;
        for (const listas::Linha& l : linhas)
            n += listas::texto(l, coluna) == f1();
        return n;
    };
    for (const QString& unidade : {k01, k02}) {
        listaDeClasse::Opcoes o;
        o.escopo = listaDeClasse::Escopo::Geral;
        o.ano = escola->ano;
        const auto classe = listaDeClasse::alunos(unidade, o);
        ASSERT_TRUE(classe);
        EXPECT_EQ(vezes(*classe, "HISNUMMAT"), 1) << "lista de classe da unidade " << unidade.toStdString();
    }
    // Family F has F3 in unit 02 too: siblings there.
    const auto irmaos = irmaos::listaPorIrmaos(k02, escola->ano);
    ASSERT_TRUE(irmaos);
    EXPECT_EQ(vezes(*irmaos, "ALUNUMMAT"), 1);
}

// ---- (a) His next year's record says "T": this year he studied, and the
// lists of this year read this year's type.

TEST_F(TituloNaSuaUnidade, OTransferidoDoAnoSeguinteContaNoAnoEmQueEstudou)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, QString::number(ano() + 1), fichaDeF1(*escola, QStringLiteral("T"))));
    const QString rgm = f1();

    const auto bolsa = bolsa::alunos(k01, escola->ano, rgm);
    ASSERT_TRUE(bolsa);
    EXPECT_EQ(bolsa->size(), 1) << "formulário de bolsa";

    const auto irmaos = irmaos::listaPorIrmaos(k01, escola->ano);
    ASSERT_TRUE(irmaos);
    QStringList classes;
    for (const listas::Linha& l : *irmaos)
        if (listas::texto(l, "ALUNUMMAT") == rgm)
            classes << listas::texto(l, "SERIECOL");
    ASSERT_EQ(classes.size(), 1);
    EXPECT_NE(classes.first(), QStringLiteral("Transferido"));

    inadimplencia::BuscaPorFaixa faixa;
    faixa.unidade = k01;
    faixa.anoLetivo = escola->ano;
    const auto alunos = inadimplencia::buscaAlunosDaFaixa(faixa);
    ASSERT_TRUE(alunos);
    EXPECT_TRUE(alunos->contains(escola->ano + QLatin1Char('|') + rgm)) << "inadimplentes por faixa";

    // The overdue list that leaves out the transferred keeps his debts.
    inadimplencia::FiltroDeAtrasados f;
    f.unidade = k01;
    f.inicio = dia(1, 1);
    f.fim = dia(12, 31);
    f.excluiTransferidos = true;
    const auto atrasados = inadimplencia::buscaAtrasados(f);
    ASSERT_TRUE(atrasados);
    EXPECT_EQ(doRgm(*atrasados, rgm), doBanco(k01, escola->ano, rgm, QStringLiteral("CARDATPAG IS NULL")));
}

// He left in the middle of the year: the list that leaves out the
// transferred leaves out his months after the move, not his debts before.
TEST_F(TituloNaSuaUnidade, AListaSemTransferidosGuardaOsDebitosDeAntesDaMudanca)
{
    ASSERT_FALSE(transfereF1(*escola, dia(6, 1), false).isEmpty());
    inadimplencia::FiltroDeAtrasados f;
    f.unidade = k01;
    f.inicio = dia(1, 1);
    f.fim = dia(12, 31);
    f.excluiTransferidos = true;
    const auto atrasados = inadimplencia::buscaAtrasados(f);
    ASSERT_TRUE(atrasados);
    // His May event, due before he left in June.
    EXPECT_EQ(doRgm(*atrasados, f1()),
              doBanco(k01, escola->ano, f1(), QStringLiteral("CARDATPAG IS NULL AND CARDATVEN < DATE '") + escola->ano
                                                  + QStringLiteral("-06-01'")));
}

// ---- (d) A school year's title due in the next calendar year: last year's
// March fee of MUITAS moved to March of this year.

TEST_F(TituloNaSuaUnidade, OTituloDoAnoVencidoNoAnoSeguinteEstaNasJanelasDoAnoLetivo)
{
    const QString muitas = escola->rgm.value(QStringLiteral("MUITAS"));
    mudaVencimento(escola->anoAnterior, muitas, QStringLiteral("03"), dia(3, 20));
    const QString chave = QStringLiteral("P03/") + ui::dataBR(dia(3, 20));

    // The overdue windows of last school year, over March of this calendar year.
    sessao().UnidadeAtual = k01;
    sessao().AnoLetivo = escola->anoAnterior;
    Tfrm_Fone_Ina ina;
    ina.findChild<QDateEdit*>(QStringLiteral("dtpIni"))->setDate(dia(3, 1));
    ina.findChild<QDateEdit*>(QStringLiteral("dtpFin"))->setDate(dia(3, 31));
    const auto atrasados = inadimplencia::buscaAtrasados(ina.filtro(dia(12, 31)));
    ASSERT_TRUE(atrasados);
    EXPECT_TRUE(doRgm(*atrasados, muitas).contains(chave)) << doRgm(*atrasados, muitas).join(' ').toStdString();
    Tfrm_Fone_belmoro belmoro;
    belmoro.findChild<QDateEdit*>(QStringLiteral("dtpIni"))->setDate(dia(3, 1));
    belmoro.findChild<QDateEdit*>(QStringLiteral("dtpFin"))->setDate(dia(3, 31));
    const auto porParcela = inadimplencia::buscaAtrasados(belmoro.filtro());
    ASSERT_TRUE(porParcela);
    EXPECT_TRUE(doRgm(*porParcela, muitas).contains(chave)) << doRgm(*porParcela, muitas).join(' ').toStdString();

    // Last school year's invoices of March.
    const ResultadoNF nf = GeraDadosNF(k01, escola->anoAnterior, QStringLiteral("03"), muitas, dia(3, 31));
    EXPECT_TRUE(nf.erro.isEmpty()) << nf.erro.toStdString();
    EXPECT_EQ(nf.gravadas, 1);
}

// He left on a date of the next calendar year: his record of the year is a
// transfer of that school year, and gets its label.
TEST_F(TituloNaSuaUnidade, ATransferenciaDoAnoNoAnoSeguinteDoCalendarioTemEtiqueta)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, fichaDeF1(*escola, QStringLiteral("T"), dia(1, 15, 1))));
    etiquetas::Filtros f;
    f.unidade = k01;
    f.ano = escola->ano;
    const auto transferidos = etiquetas::etiquetasDeTransferidos(f, false);
    ASSERT_TRUE(transferidos);
    int n = 0;
    for (const etiquetas::Etiqueta& e : *transferidos)
        n += e.value(1).startsWith(QStringLiteral("ANA CAROLINA"));
    EXPECT_EQ(n, 1);
}

}  // namespace
