#include "app/Sessao.h"
#include "bank/TitulosDaRemessa.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/ManutencaoDeTitulos.h"
#include "events/BoletosDeEventos.h"
#include "events/GeracaoDeEventos.h"
#include "events/Refinanciamento.h"
#include "masterdata/Planos.h"
#include "printing/CarneBrix.h"
#include "printing/CarneDeEventos.h"
#include "printing/CarneIndividual.h"
#include "printing/CarneMatricial.h"
#include "printing/CarneQuelm.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// The student window files a family under unit 01 whatever unit its
// children study in: family F's F3 studies in unit 02. Every read that
// pairs a student with the family must find F3 in unit 02 (and F1 in 01)
// exactly once, also where the family's code has a row in each unit.
using escola_das_janelas::Escola;

namespace {

// The RGMs (one per row) a read gives for the unit; nullopt when it failed.
struct Leitura {
    const char* nome;
    std::optional<QStringList> (*le)(const Escola& e, const QString& unidade, const QString& rgm);
};
void PrintTo(const Leitura& l, std::ostream* os) { *os << l.nome; }

std::optional<QStringList> rgms(const std::optional<QList<QSqlRecord>>& linhas, const char* coluna)
{
    if (!linhas)
        return std::nullopt;
    QStringList r;
    for (const QSqlRecord& l : *linhas)
        r << l.value(QLatin1String(coluna)).toString();
    return r;
}
std::optional<QStringList> rgms(const db::Resultado& r, const char* coluna)
{
    if (!r)
        return std::nullopt;
    return rgms(std::optional<QList<QSqlRecord>>(r.linhas), coluna);
}

const Leitura kLeituras[] = {
    {"RemessaDoBanco",
     [](const Escola& e, const QString& u, const QString&) {
         bank::FiltroDeTitulos f;
         f.ano = e.ano;
         f.tipo = QStringLiteral("P");
         f.parcela = QStringLiteral("04");
         f.unidade = u;
         bool ok = false;
         QString erro;
         const QList<QSqlRecord> linhas = bank::leTitulosDaRemessa(f, &ok, &erro);
         return ok ? rgms(std::optional<QList<QSqlRecord>>(linhas), "CARNUMMAT") : std::nullopt;
     }},
    {"CarneIndividual",
     [](const Escola& e, const QString& u, const QString& rgm) {
         return rgms(carnes::titulosDoCarne({u, e.ano, rgm, QStringLiteral("P"), QStringLiteral("04"), QStringLiteral("04")}),
                     "CARNUMMAT");
     }},
    {"CarneEscolar",
     [](const Escola& e, const QString& u, const QString&) {
         carnes::SelecaoDoCarneEscolar s;
         s.unidade = u;
         s.ano = e.ano;
         s.tipo = QStringLiteral("P");
         s.parcela = QStringLiteral("04");
         return rgms(carnes::alunosDoCarneEscolar(s), "ALUNUMMAT");
     }},
    {"CarneQuelm",
     [](const Escola& e, const QString& u, const QString&) {
         carnes::PedidoDoCarneQuelm p;
         p.unidade = u;
         p.ano = e.ano;
         p.tipo = QStringLiteral("P");
         p.parcela = QStringLiteral("04");
         return rgms(carnes::alunosDoCarneQuelm(p), "HISNUMMAT");
     }},
    {"CarneDeEventos",
     [](const Escola& e, const QString& u, const QString&) {
         carnes::PedidoDoCarneDeEventos p;
         p.unidade = u;
         p.ano = e.ano;
         return rgms(carnes::alunosDoCarneDeEventos(p), "ALUNUMMAT");
     }},
    {"CarneMatricial",
     [](const Escola& e, const QString& u, const QString& rgm) {
         return rgms(carnes::alunosDoCarneMatricial({u, e.ano, QString(), rgm}), "HISNUMMAT");
     }},
    {"BoletosDeEventosDoMes",
     [](const Escola& e, const QString& u, const QString&) {
         eventos::PedidoDeGeracao p;
         p.unidade = u;
         p.ano = e.ano;
         p.mes = QStringLiteral("05");
         p.evento = e.evento + QStringLiteral(" - PASSEIO");
         return rgms(eventos::eventosDoMesParaBoletos(p), "HISNUMMAT");
     }},
    {"BoletosDeEventosComCarne",
     [](const Escola& e, const QString& u, const QString&) {
         eventos::PedidoDeGeracao p;
         p.unidade = u;
         p.ano = e.ano;
         p.tipo = QStringLiteral("P");
         p.parcela = QStringLiteral("04");
         return rgms(eventos::alunosParaCarnes(p), "HISNUMMAT");
     }},
    {"ManutencaoDeTitulos",
     [](const Escola& e, const QString& u, const QString& rgm) {
         return rgms(billing::alunoDaManutencao(u, e.ano, rgm), "ALUNUMMAT");
     }},
    {"Plano",
     [](const Escola& e, const QString& u, const QString& rgm) -> std::optional<QStringList> {
         const auto aluno = masterdata::alunoDoPlano(u, e.ano, rgm);
         if (!aluno)
             return std::nullopt;
         return aluno->isEmpty() ? QStringList() : QStringList{aluno->value(QStringLiteral("ALUNUMMAT")).toString()};
     }},
    {"Refinanciamento",
     [](const Escola&, const QString& u, const QString& rgm) -> std::optional<QStringList> {
         bool ok = false;
         const auto aluno = eventos::alunoPorRgm(u, rgm, &ok);
         const QList<eventos::AlunoDoPlano> porNome = eventos::buscaPorNome(u, QString(), &ok);
         if (!ok)
             return std::nullopt;
         QStringList r;
         for (const eventos::AlunoDoPlano& a : porNome)
             r << a.rgm;
         // The search by RGM must find the student too.
         if (!aluno)
             r.removeAll(rgm);
         return r;
     }},
};

// Run on the school as the windows made it, and with family F's row also
// filed under unit 02, as databases carried over from older versions hold.
class FamiliaDeOutraUnidade : public BancoDeTeste {
protected:
    void criaEscola(bool familiaNasDuasUnidades)
    {
        QString erro;
        escola = escola_das_janelas::criaEscola(&erro);
        ASSERT_TRUE(escola) << erro.toStdString();
        if (familiaNasDuasUnidades)
            executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, "
                                   "RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) SELECT '02', RESNUMCOD, RESNOMPAI, "
                                   "RESNOMMAE, RESNOMTER, RESNUMTEL, RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP "
                                   "FROM XOVDRES WHERE RESNUMCOD = ?"),
                    {escola->familia});
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }
    // Family F's child of each unit.
    QString filhoDe(const QString& unidade) const
    {
        return escola->rgm.value(unidade == QLatin1String("01") ? QStringLiteral("F1") : QStringLiteral("F3"));
    }
    // Each unit's parcel-04 fees, as the batch run makes them.
    void geraMensalidades()
    {
        for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
            sessao().UnidadeAtual = unidade;
            sessao().AnoLetivo = escola->ano;
            billing::PedidoDeCarnes p;
            p.unidade = unidade;
            p.ano = p.anoPrincipal = escola->ano;
            p.tipo = QStringLiteral("P");
            p.tipoDeMatricula = QStringLiteral("G");
            p.dia = 10;
            p.mes = 4;
            p.parcela = QStringLiteral("04");
            p.chaveConta = escola->chaveDaConta;
            p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("lote") + unidade + QStringLiteral(".rem"));
            p.hoje = QDate(escola->ano.toInt(), 2, 1);
            p.usuario = QStringLiteral("ADM");
            const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
            ASSERT_TRUE(r.certo) << r.erro.toStdString();
        }
    }
    int titulosDe(const QString& rgm, const QString& tipo, const QString& parcela)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                    "AND CARNUMPAR = ?"),
                     {escola->ano, rgm, tipo, parcela});
    }

    GravadorDeMensagens mensagens;
    std::optional<Escola> escola;
};

class LeiturasDaFamilia : public FamiliaDeOutraUnidade,
                          public ::testing::WithParamInterface<std::tuple<Leitura, bool>> {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        criaEscola(std::get<1>(GetParam()));
        if (!HasFatalFailure())
            geraMensalidades();
    }
};

TEST_P(LeiturasDaFamilia, FindEachChildOnceInItsOwnUnit)
{
    const Leitura& l = std::get<0>(GetParam());
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        sessao().UnidadeAtual = unidade;
        const QString filho = filhoDe(unidade);
        const std::optional<QStringList> lidos = l.le(*escola, unidade, filho);
        ASSERT_TRUE(lidos) << unidade.toStdString();
        EXPECT_EQ(lidos->count(filho), 1) << "unidade " << unidade.toStdString() << ": "
                                          << lidos->join(QLatin1Char(' ')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Leituras, LeiturasDaFamilia,
                         ::testing::Combine(::testing::ValuesIn(kLeituras), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome)
                                    + (std::get<1>(info.param) ? "_FamiliaNasDuasUnidades" : "");
                         });

class GeradoresDaFamilia : public FamiliaDeOutraUnidade, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        criaEscola(GetParam());
    }
};

// The event generation, run for each unit's own event: every child of
// family F gets the event's one title.
TEST_P(GeradoresDaFamilia, EventGenerationChargesEachChildOnce)
{
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        sessao().UnidadeAtual = unidade;
        sessao().AnoLetivo = escola->ano;
        eventos::PedidoDeGeracao p;
        p.unidade = unidade;
        p.ano = escola->ano;
        p.tipo = QStringLiteral("E - Eventos");
        p.evento = escola->evento + QStringLiteral(" - PASSEIO");
        p.dia = QStringLiteral("10");
        p.mes = QStringLiteral("06");
        p.parcela = QStringLiteral("06");
        const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    for (const char* filho : {"F1", "F2", "F3"})
        EXPECT_EQ(titulosDe(escola->rgm.value(QLatin1String(filho)), QStringLiteral("E"), QStringLiteral("06")), 1) << filho;
}

INSTANTIATE_TEST_SUITE_P(Geradores, GeradoresDaFamilia, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("FamiliaNasDuasUnidades") : std::string("Janelas");
});

}  // namespace
