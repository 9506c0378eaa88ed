#include "app/Catalogo.h"
#include "app/Sessao.h"
#include "billing/TitulosIndividuais.h"
#include "db/Demo.h"
#include "events/Refinanciamento.h"
#include "masterdata/CadastroDeAlunos.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <QDate>
#include <QMap>

// The finance summary of a school of two units that teach the same series
// under the same codes, made as its clerks make it: the classes through the
// class register, the students through the student window's save (a family
// with a child in each unit), the titles through the individual generation
// and the instalment plans. Its totals must be the titles' own sums.
namespace {

const QString kAno = QStringLiteral("2026");

// The sums straight from the titles: the amount, the amount paid (paid on
// 01/01/1950 or later) and the rest, in cents, by the grouping column.
QMap<QString, QList<qint64>> somas(const QString& unidade, const QString& ano, const QString& agrupamento)
{
    const auto r = db::executa(
        QStringLiteral("SELECT ") + agrupamento
            + QStringLiteral(", SUM(ROUND(C.CARVALPAG * 100, 0)), "
                             "SUM(IIF(C.CARDATPAG >= DATE '1950-01-01', ROUND(C.CARVALPAG * 100, 0), 0)) "
                             "FROM XOVDCAR C JOIN XOVDHIS H ON H.HISNUMUNI = C.CARNUMUNI "
                             "AND H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT "
                             "JOIN XOVDCLA K ON K.CLANUMUNI = H.HISNUMUNI AND K.CLACODSER = H.HISNUMSER "
                             "WHERE C.CARNUMUNI = ? AND C.CARANOLET = ? GROUP BY 1"),
        {unidade, ano});
    EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
    QMap<QString, QList<qint64>> s;
    for (const QSqlRecord& l : r.linhas) {
        const qint64 gerado = l.value(1).toLongLong(), pago = l.value(2).toLongLong();
        s.insert(l.value(0).toString().trimmed(), {gerado, pago, gerado - pago});
    }
    return s;
}

// "Resumo do Financeiro" of the unit and year under each filter: every
// group's amounts and the running totals are the titles' own sums.
void confereResumo(const QString& unidade, const QString& ano)
{
    using financeiro::FiltroDoResumo;
    const struct {
        FiltroDoResumo filtro;
        const char* agrupamento;
    } filtros[] = {{FiltroDoResumo::Parcela, "C.CARNUMPAR"}, {FiltroDoResumo::Serie, "H.HISNUMSER"},
                   {FiltroDoResumo::Curso, "K.CLACODGRA"}};
    for (const auto& f : filtros) {
        SCOPED_TRACE(unidade.toStdString() + " " + ano.toStdString() + " " + f.agrupamento);
        const auto linhas = financeiro::buscaResumoDoFinanceiro(unidade, ano, f.filtro);
        ASSERT_TRUE(linhas);
        const auto grupos = financeiro::gruposDoResumo(*linhas, f.filtro);
        const auto esperado = somas(unidade, ano, QString::fromLatin1(f.agrupamento));
        ASSERT_EQ(grupos.size(), esperado.size());
        QList<qint64> total{0, 0, 0};
        int i = 0;
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it, ++i) {
            const financeiro::GrupoDoResumo& g = grupos[i];
            EXPECT_EQ((QList<qint64>{g.gerado.arredondaParaCentavos(), g.pago.arredondaParaCentavos(),
                                     g.inadimplencia.arredondaParaCentavos()}),
                      it.value())
                << g.texto.toStdString();
            for (int k = 0; k < 3; ++k)
                total[k] += it.value()[k];
        }
        if (grupos.isEmpty())
            continue;
        const financeiro::GrupoDoResumo& ultimo = grupos.last();
        EXPECT_EQ((QList<qint64>{ultimo.totalGerado.arredondaParaCentavos(), ultimo.totalPago.arredondaParaCentavos(),
                                 ultimo.totalInadimplencia.arredondaParaCentavos()}),
                  total);
    }
}

// The payment control of each month of the unit and year: its total is the
// month's monthly fees, paid ones by the amount paid, open ones by the
// amount due.
void confereControle(const QString& unidade, const QString& ano)
{
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(unidade, ano).arg(mes).toStdString());
        const auto titulos = db::executa(
            QStringLiteral("SELECT SUM(ROUND(IIF(CARDATPAG > DATE '1900-01-01', CARVALPAG, CARVALCAR) * 100, 0)) "
                           "FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P' "
                           "AND EXTRACT(MONTH FROM CARDATVEN) = ?"),
            {unidade, ano, mes});
        ASSERT_TRUE(titulos.ok);
        const auto linhas = financeiro::buscaControle(unidade, ano, mes);
        ASSERT_TRUE(linhas);
        EXPECT_EQ(financeiro::acumulaControle(*linhas, false)[0].total.valor().arredondaParaCentavos(),
                  titulos.valor().toLongLong());
    }
}

class DuasUnidades : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped())
            return;
        sessao() = Sessao{};
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        // Each unit's fees; the series codes and their names are shared.
        classe("01", "1S", "1º ANO FUNDA", "1", 1, 1234.56);
        classe("01", "IN", "INFANTIL II ", "0", 0, 987.65);
        classe("02", "1S", "1º ANO FUNDA", "1", 1, 1111.11);
        classe("02", "IN", "INFANTIL II ", "0", 0, 876.54);

        const auto a = aluno("01", "1S", QString());
        const auto b = aluno("01", "IN", QString());
        const auto c = aluno("02", "1S", a.codigoFamilia);  // A's sister, in the other unit
        const auto d = aluno("02", "IN", QString());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(c.codigoFamilia, a.codigoFamilia);

        // The monthly fees of February to April of the first unit's students
        // (the individual generation finds a student through a family row of
        // the student's unit; the student window files families under "01").
        for (const auto& r : {a, b})
            for (int parcela = 1; parcela <= 3; ++parcela)
                mensalidade(r.rgm, parcela);
        // Every student's enrolment in two instalments, the first paid; the
        // second unit's students also refinance a debt in three, one paid.
        for (const auto& [unidade, r] : {std::pair{"01", a}, {"01", b}, {"02", c}, {"02", d}})
            plano(unidade, r.rgm, eventos::Especie::Matricula,
                  {{"450,00", "10/01/2026", "08/01/2026"}, {"450,00", "10/02/2026", ""}});
        for (const auto& r : {c, d})
            plano("02", r.rgm, eventos::Especie::Mensalidade,
                  {{"333,33", "15/03/2026", "15/03/2026"}, {"333,33", "15/04/2026", ""}, {"333,34", "15/05/2026", ""}});
    }

    void classe(const char* unidade, const char* serie, const char* descricao, const char* grau, int sequencia,
                double mensalidade)
    {
        // The class register's own catalogue and columns.
        Catalogo classes({QStringLiteral("XOVDCLA"), {QStringLiteral("CLANUMUNI"), QStringLiteral("CLACODSER")},
                          QStringLiteral("SELECT * FROM XOVDCLA"), {}});
        ASSERT_TRUE(classes.insere({{QStringLiteral("CLANUMUNI"), QString::fromLatin1(unidade)},
                                    {QStringLiteral("CLACODSER"), QString::fromLatin1(serie)},
                                    {QStringLiteral("CLADESSER"), QString::fromUtf8(descricao)},
                                    {QStringLiteral("CLACODGRA"), QString::fromLatin1(grau)},
                                    {QStringLiteral("CLANUMSEQ"), sequencia},
                                    {QStringLiteral("CLACODIND"), QStringLiteral("R$")},
                                    {QStringLiteral("CLAVALIND"), mensalidade},
                                    {QStringLiteral("CLAMAT"), 450.0}}))
            << classes.erro().toStdString();
    }

    masterdata::ResultadoDaGravacao aluno(const char* unidade, const char* serie, const QString& familia)
    {
        const int n = ++alunos_;
        sessao().UnidadeAtual = QString::fromLatin1(unidade);
        masterdata::FichaDoAluno f;
        f.nome = QStringLiteral("ALUNO %1 DA UNIDADE %2 COM O NOME MAIS LONGO DE TODOS").arg(n).arg(unidade).left(50);
        f.sexo = QStringLiteral("F");
        f.respFinanceiro = QStringLiteral("P");
        f.percDesconto = QStringLiteral("0");
        f.diaVencimento = QStringLiteral("10");
        f.qtdParcelas = QStringLiteral("12");
        f.serie = QString::fromLatin1(serie);
        f.turma = QStringLiteral("A");
        f.chamada = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        f.periodo = QStringLiteral("M");
        f.tipoMatricula = QStringLiteral("N");
        f.dataMatricula = QStringLiteral("05/12/2025");
        f.gerarCarne = true;
        f.arquivoRemessa = true;
        f.nomePai = QStringLiteral("PAI DA FAMILIA DO ALUNO %1 COM NOME LONGO").arg(n).left(40);
        f.nomeMae = QStringLiteral("MAE DA FAMILIA DO ALUNO %1 COM NOME LONGO").arg(n).left(40);
        f.endereco = QStringLiteral("RUA DAS ESCOLAS DE DUAS UNIDADES, %1").arg(n * 100);
        f.codigoFamilia = familia;
        f.familiaMostrada = familia;
        ContextoDaSessao ctx;
        ctx.unidadeAtual = QString::fromLatin1(unidade);
        ctx.ano = kAno;
        const auto r = masterdata::gravaCadastro(f, masterdata::Edicao::Generica,
                                                 QString::fromLatin1(masterdata::kModoInclusao), ctx);
        EXPECT_TRUE(r.gravado) << mensagens.ultimo().toStdString();
        return r;
    }

    void mensalidade(const QString& rgm, int parcela)
    {
        const auto alunos = billing::alunosParaGeracao(QStringLiteral("01"), kAno, rgm, true);
        ASSERT_TRUE(alunos && alunos->size() == 1);
        const billing::PedidoDeParcela pedido{QStringLiteral("01"), kAno, QStringLiteral("P"), QStringLiteral("10"),
                                              QString::number(parcela + 1), QString::number(parcela)};
        ASSERT_EQ(billing::geraTituloDaParcela(alunos->first(), pedido, QDate(2026, 1, 5)), billing::Geracao::Gravado)
            << mensagens.ultimo().toStdString();
    }

    struct Parcela {
        const char* valor;
        const char* vencimento;
        const char* pagamento;
    };
    void plano(const char* unidade, const QString& rgm, eventos::Especie especie, std::initializer_list<Parcela> parcelas)
    {
        eventos::Plano p(eventos::colunasDoPlano(especie));
        int i = 0;
        for (const Parcela& c : parcelas)
            p[i++] = {QString::fromLatin1(c.valor), QString::fromLatin1(c.vencimento), QString::fromLatin1(c.pagamento),
                      QStringLiteral("N"), {}};
        const auto r = eventos::gravaPlano(QString::fromLatin1(unidade), kAno, rgm, especie, p);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }

    int alunos_ = 0;
    GravadorDeMensagens mensagens;
};

TEST_F(DuasUnidades, RelatoriosDoFinanceiroSomamOsTitulosDeCadaUnidadeUmaVez)
{
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        ASSERT_FALSE(somas(unidade, kAno, QStringLiteral("H.HISNUMSER")).isEmpty());
        confereResumo(unidade, kAno);
        confereControle(unidade, kAno);
    }
}

// The shared school of the student window, the registers and the
// individual generation.
class EscolaDasJanelasNoFinanceiro : public BancoDeTeste {
protected:
    GravadorDeMensagens mensagens;
};

TEST_F(EscolaDasJanelasNoFinanceiro, RelatoriosDoFinanceiroSomamOsTitulosDeCadaUnidadeUmaVez)
{
    QString erro;
    const auto escola = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(escola) << erro.toStdString() << " / " << mensagens.ultimo().toStdString();
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")})
        for (const QString& ano : {escola->ano, escola->anoAnterior}) {
            confereResumo(unidade, ano);
            confereControle(unidade, ano);
        }
}

// The demo school, whose units share the series IN and 1S: the summary of
// each unit and year adds each title once, an open title by its amount due.
class ResumoDaDemonstracao : public BancoDeTeste {};

TEST_F(ResumoDaDemonstracao, TotaisSaoOsDosTitulos)
{
    const QDate hoje = QDate::currentDate();
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro, {3, hoje})) << erro.toStdString();
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")})
        for (const int ano : {hoje.year() - 1, hoje.year()}) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(unidade).arg(ano).toStdString());
            const auto titulos = db::executa(
                QStringLiteral("SELECT SUM(ROUND(IIF(CARDATPAG >= DATE '1950-01-01', CARVALPAG, 0) * 100, 0)), "
                               "SUM(ROUND(IIF(CARDATPAG >= DATE '1950-01-01', 0, CARVALCAR) * 100, 0)), COUNT(*) "
                               "FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ?"),
                {unidade, QString::number(ano)});
            ASSERT_TRUE(titulos.ok);
            const qint64 pago = titulos.valor().toLongLong();
            const qint64 emAberto = titulos.linhas.first().value(1).toLongLong();
            const auto linhas = financeiro::buscaResumoDoFinanceiro(unidade, QString::number(ano),
                                                                    financeiro::FiltroDoResumo::Serie);
            ASSERT_TRUE(linhas);
            const auto grupos = financeiro::gruposDoResumo(*linhas, financeiro::FiltroDoResumo::Serie);
            if (titulos.linhas.first().value(2).toInt() == 0) {
                EXPECT_TRUE(grupos.isEmpty());
                continue;
            }
            ASSERT_FALSE(grupos.isEmpty());
            EXPECT_EQ(grupos.last().totalPago.arredondaParaCentavos(), pago);
            EXPECT_EQ(grupos.last().totalInadimplencia.arredondaParaCentavos(), emAberto);
            EXPECT_EQ(grupos.last().totalGerado.arredondaParaCentavos(), pago + emAberto);
        }
}

}  // namespace
