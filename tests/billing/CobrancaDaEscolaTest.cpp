#include "app/Sessao.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/GeracaoDeRemessa.h"
#include "billing/TitulosIndividuais.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// Every booklet generator, of every edition, run for the monthly fee of
// parcel 04 in each unit of the school the windows made: each student the
// fee bills gets exactly one title of the class fee of the student's own
// unit (the family run one title per family and unit, of the sum), and the
// transferred student and the full scholarship none.
using namespace billing;
using escola_das_janelas::Escola;

namespace {

struct Gerador {
    const char* nome;
    bool porFamilia;
    // Runs in the unit; the failure's text, empty when the run concluded.
    QString (*roda)(const Escola& e, const QString& unidade, const QString& pasta);
};
void PrintTo(const Gerador& g, std::ostream* os) { *os << g.nome; }

template <Edicao E>
QString daEdicao(const Escola& e, const QString& unidade, const QString&)
{
    PedidoDaEdicao p;
    p.edicao = E;
    p.unidade = unidade;
    p.ano = e.ano;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("04");
    p.mes = 4;
    p.dia = 10;
    const ResultadoDaEdicao r = GeracaoDasEdicoes(p).gera();
    return r.situacao == ResultadoDaEdicao::Situacao::Concluida ? QString() : QStringLiteral("falhou: ") + r.erro;
}

template <char Tipo>
QString emLote(const Escola& e, const QString& unidade, const QString& pasta)
{
    return escola_das_janelas::geraParcela04EmLote(e, unidade, pasta + QStringLiteral("/lote") + unidade + QStringLiteral(".rem"),
                                                   QLatin1Char(Tipo));
}

QString porFamilia(const Escola& e, const QString& unidade, const QString& pasta)
{
    PedidoPorFamilia p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.dia = 10;
    p.mes = 4;
    p.parcela = QStringLiteral("04");
    p.chaveConta = e.chaveDaConta;
    p.arquivoDeRemessa = pasta + QStringLiteral("/familia") + unidade + QStringLiteral(".rem");
    p.hoje = QDate(e.ano.toInt(), 2, 1);
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {}, {});
    return r.certo ? QString() : QStringLiteral("falhou: ") + r.erro;
}

QString comRemessa(const Escola& e, const QString& unidade, const QString& pasta)
{
    return escola_das_janelas::geraParcelaComRemessa(e, unidade, 4, pasta + QStringLiteral("/remessa") + unidade + QStringLiteral(".rem"));
}

// The clerk types each student of the unit into the individual generation.
QString umAUm(const Escola& e, const QString& unidade, const QString&)
{
    for (const QString& rgm : e.cobrados(unidade)) {
        const auto alunos = alunosParaGeracao(unidade, e.ano, rgm, true);
        if (!alunos || alunos->size() != 1)
            return QStringLiteral("o RGM ") + rgm + QStringLiteral(" não foi encontrado");
        const Geracao g = geraTituloDaParcela(alunos->first(), {unidade, e.ano, QStringLiteral("P"), QStringLiteral("10"),
                                                                QStringLiteral("4"), QStringLiteral("04")},
                                              QDate(e.ano.toInt(), 1, 5));
        if (g != Geracao::Gravado && g != Geracao::JaExiste)
            return QStringLiteral("o RGM ") + rgm + QStringLiteral(" não foi gerado");
    }
    return {};
}

const Gerador kGeradores[] = {
    {"BancoDoBrasil", false, daEdicao<Edicao::BancoDoBrasil>},
    {"Itau", false, daEdicao<Edicao::Itau>},
    {"Brix", false, daEdicao<Edicao::Brix>},
    {"Quelm", false, daEdicao<Edicao::Quelm>},
    {"Belmoro", false, daEdicao<Edicao::Belmoro>},
    {"LoteGeral", false, emLote<'G'>},
    {"LoteNormal", false, emLote<'N'>},
    {"GeracaoERemessa", false, comRemessa},
    {"Individual", false, umAUm},
    {"PorFamilia", true, porFamilia},
};

// Run on the school as the windows made it, and with family F's row also
// filed under unit 02, as databases carried over from older versions hold
// a family (the only row here that no save routine of the program writes).
class CobrancaDaEscola : public BancoDeTeste, public ::testing::WithParamInterface<std::tuple<Gerador, bool>> {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString erro;
        escola = escola_das_janelas::criaEscolaDoCaso(std::get<1>(GetParam()), &erro);
        ASSERT_TRUE(escola) << erro.toStdString();
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    // "<names>: <titles> x <cents>" of the parcel-04 fee titles of the RGMs.
    QString titulos(const QStringList& rgms, const QString& nome)
    {
        QString lista = QStringLiteral("?");
        for (int i = 1; i < rgms.size(); ++i)
            lista += QStringLiteral(", ?");
        QVariantList valores{escola->ano};
        for (const QString& r : rgms)
            valores << r;
        const int n = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARANOLET = ? AND CARTIPPAG = 'P' "
                                           "AND CARNUMPAR = '04' AND CARNUMMAT IN (") + lista + QLatin1Char(')'),
                            valores);
        const qint64 centavos =
            valor(QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(CARVALCAR * 100, 0) AS BIGINT)), 0) FROM XOVDCAR "
                                 "WHERE CARANOLET = ? AND CARTIPPAG = 'P' AND CARNUMPAR = '04' AND CARNUMMAT IN (")
                      + lista + QLatin1Char(')'),
                  valores)
                .toLongLong();
        return nome + QStringLiteral(": %1 x %2").arg(n).arg(centavos);
    }

    GravadorDeMensagens mensagens;
    std::optional<Escola> escola;
};

TEST_P(CobrancaDaEscola, BillsEachStudentOnceAtTheFeeOfTheirOwnUnit)
{
    const Gerador& g = std::get<0>(GetParam());
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        sessao().UnidadeAtual = unidade;
        sessao().AnoLetivo = escola->ano;
        EXPECT_EQ(g.roda(*escola, unidade, pasta.caminho()), QString()) << unidade.toStdString();
    }

    QStringList obtido, esperado;
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        const QStringList cobrados = escola->cobrados(unidade);
        if (g.porFamilia) {
            // One title per family of the unit, of its students' fees.
            QMap<QString, QStringList> familias;
            for (const QString& rgm : cobrados)
                familias[escola->familiaDe.value(rgm)] << rgm;
            for (auto f = familias.cbegin(); f != familias.cend(); ++f) {
                qint64 soma = 0;
                for (const QString& rgm : f.value())
                    soma += escola->mensalidadeDe(rgm);
                const QString nome = unidade + QStringLiteral(" família ") + f.key();
                obtido << titulos(f.value(), nome);
                esperado << nome + QStringLiteral(": 1 x %1").arg(soma);
            }
        } else {
            for (const QString& rgm : cobrados) {
                const QString nome = unidade + QStringLiteral(" RGM ") + rgm;
                obtido << titulos({rgm}, nome);
                esperado << nome + QStringLiteral(": 1 x %1").arg(escola->mensalidadeDe(rgm));
            }
        }
    }
    for (const char* fora : {"TRANSFERIDO", "BOLSISTA"}) {
        obtido << titulos({escola->rgm.value(QLatin1String(fora))}, QLatin1String(fora));
        esperado << QLatin1String(fora) + QStringLiteral(": 0 x 0");
    }
    EXPECT_EQ(obtido, esperado) << mensagens.textos().join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TodosOsGeradores, CobrancaDaEscola,
                         ::testing::Combine(::testing::ValuesIn(kGeradores), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome)
                                    + (std::get<1>(info.param) ? "_FamiliaNasDuasUnidades" : "");
                         });

}  // namespace

namespace {

class SequenciaDaEscola : public CobrancaDaEscola {};

// The batch run takes one number of the year's sequence per student's
// parcel, whether the title is new or already there (MUITAS's is), also
// for a family filed in both units: three in unit 01.
TEST_P(SequenciaDaEscola, TheBatchRunTakesOneSequenceNumberPerStudent)
{
    const auto sequencia = [&] {
        return valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '01' AND PARDATLET = ?"), {escola->ano})
            .toInt();
    };
    const int antes = sequencia();
    sessao().UnidadeAtual = QStringLiteral("01");
    ASSERT_EQ(emLote<'G'>(*escola, QStringLiteral("01"), pasta.caminho()), QString());
    EXPECT_EQ(sequencia(), antes + 3);
}

INSTANTIATE_TEST_SUITE_P(LoteGeral, SequenciaDaEscola,
                         ::testing::Combine(::testing::Values(kGeradores[5]), ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<1>(info.param) ? std::string("FamiliaNasDuasUnidades") : std::string("Janelas");
                         });

}  // namespace
