#include "app/Sessao.h"
#include "bank/TitulosDaRemessa.h"
#include "billing/ManutencaoDeTitulos.h"
#include "db/Banco.h"
#include "events/BoletosDeEventos.h"
#include "events/GeracaoDeEventos.h"
#include "events/Refinanciamento.h"
#include "masterdata/Pesquisas.h"
#include "masterdata/Tcadres_fina.h"
#include "masterdata/Planos.h"
#include "printing/CarneBrix.h"
#include "printing/CarneDeEventos.h"
#include "printing/CarneIndividual.h"
#include "printing/CarneMatricial.h"
#include "printing/CarneQuelm.h"
#include "reports/delinquency/CarneEmAtraso.h"
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/Inadimplencia.h"
#include "reports/finance/PosicaoDaFamilia.h"
#include "reports/finance/PosicaoDePagamentos.h"
#include "reports/lists/Bolsa.h"
#include "reports/lists/Etiquetas.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/ListaDeClasse.h"
#include "reports/lists/Recibos.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// The student window files a family under unit 01 whatever unit its
// children study in: family F's F3 studies in unit 02. Every read that
// pairs a student with the family must find F3 in unit 02 (and F1 in 01)
// exactly once, also where the family's code has a row in each unit; the
// searches by name find a student by the whole name the window stored.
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
// The student's name as the student window stored it (50 characters).
QString nomeDe(const QString& unidade, const QString& rgm)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"));
    q.addBindValue(unidade);
    q.addBindValue(rgm);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

std::optional<QStringList> rgms(const db::Lido<relatorio::Linhas>& lidas, const char* coluna)
{
    if (!lidas)
        return std::nullopt;
    QStringList r;
    for (const relatorio::Linha& l : *lidas)
        r << listas::texto(l, coluna);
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
    // The searches by the whole name, with every occurrence.
    {"PesquisaDeAlunos",
     [](const Escola&, const QString& u, const QString& rgm) -> std::optional<QStringList> {
         QString erro;
         const auto achados = masterdata::pesquisaAlunos(u, nomeDe(u, rgm), true, &erro);
         if (!achados)
             return std::nullopt;
         QStringList r;
         for (const masterdata::AlunoEncontrado& a : *achados)
             r << a.rgm;
         return r;
     }},
    {"RefinanciamentoPeloNome",
     [](const Escola&, const QString& u, const QString& rgm) -> std::optional<QStringList> {
         bool ok = false;
         QStringList r;
         for (const eventos::AlunoDoPlano& a : eventos::buscaPorNome(u, nomeDe(u, rgm), &ok))
             r << a.rgm;
         return ok ? std::optional<QStringList>(r) : std::nullopt;
     }},
    {"CartaGenericaPeloNome",
     [](const Escola& e, const QString& u, const QString& rgm) {
         inadimplencia::BuscaDaCartaGenerica b;
         b.unidade = u;
         b.anoLetivo = e.ano;
         b.texto = nomeDe(u, rgm);
         b.parcela = 4;
         return rgms(inadimplencia::buscaCartaGenerica(b), "ALUNUMMAT");
     }},
    // The lists and letters.
    {"Atrasados",
     [](const Escola& e, const QString& u, const QString&) {
         inadimplencia::FiltroDeAtrasados f;
         f.unidade = u;
         f.inicio = QDate(e.ano.toInt(), 4, 1);
         f.fim = QDate(e.ano.toInt(), 4, 30);
         return rgms(inadimplencia::buscaAtrasados(f), "CARNUMMAT");
     }},
    {"CarneEmAtraso",
     [](const Escola& e, const QString& u, const QString&) -> std::optional<QStringList> {
         const auto lidos = inadimplencia::buscaAlunosDoCarne(u, e.ano, QString(), QString());
         if (!lidos)
             return std::nullopt;
         QStringList r;
         for (const relatorio::Linha& l : *lidos)
             r << listas::texto(l, "ALUNUMMAT");
         return r;
     }},
    {"CartaPorSerie",
     [](const Escola& e, const QString& u, const QString& rgm) {
         return rgms(inadimplencia::buscaAlunosDaCartaPorSerie(u, e.ano, QString(), rgm), "ALUNUMMAT");
     }},
    {"CartaGenerica",
     [](const Escola& e, const QString& u, const QString& rgm) {
         inadimplencia::BuscaDaCartaGenerica b;
         b.unidade = u;
         b.anoLetivo = e.ano;
         b.texto = rgm;
         b.porRgm = true;
         b.parcela = 4;
         return rgms(inadimplencia::buscaCartaGenerica(b), "ALUNUMMAT");
     }},
    {"PosicaoDaFamilia",
     [](const Escola& e, const QString& u, const QString& rgm) -> std::optional<QStringList> {
         const auto aluno = financeiro::alunoDaFamilia(u, e.ano, rgm);
         if (!aluno)
             return std::nullopt;
         return *aluno ? QStringList{(*aluno)->rgm} : QStringList();
     }},
    {"PosicaoDePagamentos",
     [](const Escola& e, const QString& u, const QString& rgm) -> std::optional<QStringList> {
         QString erro;
         const auto aluno = financeiro::carregaAlunoDaPosicao(u, e.ano, rgm, &erro);
         if (!erro.isEmpty())
             return std::nullopt;
         return aluno ? QStringList{aluno->rgm} : QStringList();
     }},
    {"Bolsa",
     [](const Escola& e, const QString& u, const QString&) { return rgms(bolsa::alunos(u, e.ano, std::nullopt), "HISNUMMAT"); }},
    {"AlunosPorResponsavel",
     [](const Escola& e, const QString& u, const QString&) {
         return rgms(irmaos::alunosPorResponsavel({u, e.ano, QString(), QString()}, irmaos::Colunas::Base), "ALUNUMMAT");
     }},
    {"Vencimentos",
     [](const Escola& e, const QString& u, const QString&) {
         listaDeClasse::Vencimentos v;
         v.ano = e.ano;
         return rgms(listaDeClasse::alunosDosVencimentos(u, v), "ALUNUMMAT");
     }},
    {"ReciboDeVariasParcelas",
     [](const Escola& e, const QString&, const QString& rgm) {
         recibos::FiltroVariasParcelas f;
         f.ano = e.ano;
         f.rgm = rgm;
         return rgms(recibos::alunosDoRecibo(f), "ALUNUMMAT");
     }},
    {"ReciboDaParcela",
     [](const Escola& e, const QString& u, const QString& rgm) {
         recibos::BuscaDeParcela b;
         b.texto = rgm;
         b.chave = recibos::Chave::RGM;
         b.parcela = 4;
         b.unidade = u;
         b.ano = e.ano;
         return rgms(recibos::buscaParcela(b), "ALUNUMMAT");
     }},
};

// Run on the school as the windows made it, and with family F's row also
// filed under unit 02, as databases carried over from older versions hold.
class FamiliaDeOutraUnidade : public BancoDeTeste {
protected:
    void criaEscola(bool familiaNasDuasUnidades)
    {
        QString erro;
        escola = escola_das_janelas::criaEscolaDoCaso(familiaNasDuasUnidades, &erro);
        ASSERT_TRUE(escola) << erro.toStdString();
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
        ASSERT_EQ(escola_das_janelas::geraParcela04NasDuasUnidades(*escola, pasta.caminho()), QString());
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
        ASSERT_TRUE(lidos) << unidade.toStdString() << ": " << mensagens.textos().join(QLatin1Char(' ')).toStdString();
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

class EscolaDaFamilia : public FamiliaDeOutraUnidade, public ::testing::WithParamInterface<bool> {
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
TEST_P(EscolaDaFamilia, EventGenerationChargesEachChildOnce)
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

// One family label per family with a child of the year in the unit: in
// unit 02 family F (filed under 01) and OUTRO's; in unit 01 family F,
// MUITAS's and BOLSISTA's (TRANSFERIDO's left out).
TEST_P(EscolaDaFamilia, FamilyLabelsOfAUnitHoldEachFamilyWithAChildThere)
{
    for (const auto& [unidade, familias] : {std::pair{QStringLiteral("01"), 3}, std::pair{QStringLiteral("02"), 2}}) {
        const auto etiquetas = etiquetas::etiquetasPorFamilia(unidade, escola->ano);
        ASSERT_TRUE(etiquetas);
        EXPECT_EQ(etiquetas->size(), familias) << unidade.toStdString();
    }
}

// A family's label is addressed from the family row its children pair with:
// the row of the child's own unit, else the unit-01 row the student window
// filed; a code filed twice in one unit gives its first row, once. Both
// legacy rows are written by SQL: no save routine writes them.
TEST_F(FamiliaDeOutraUnidade, LabelsTakeTheRowOfTheChildsOwnUnitAndTheFirstOfADuplicate)
{
    criaEscola(false);
    const auto arquiva = [&](const char* unidade, const char* pai) {
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESDESEND, RESDESCID, "
                                 "RESNUMCEP) SELECT ?, RESNUMCOD, ?, RESNOMMAE, RESDESEND, RESDESCID, RESNUMCEP "
                                 "FROM XOVDRES WHERE RESNUMCOD = ? AND RESNUMUNI = '01' ROWS 1"));
        q.addBindValue(QLatin1String(unidade));
        q.addBindValue(QLatin1String(pai));
        q.addBindValue(escola->familia);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    };
    arquiva("02", "PAI DA UNIDADE 02");
    arquiva("01", "PAI REPETIDO NA UNIDADE 01");
    // The first line of each label: the father's name (every payer is "P").
    const auto pais = [](const db::Lido<QList<etiquetas::Etiqueta>>& lidas) {
        QStringList r;
        if (lidas)
            for (const etiquetas::Etiqueta& e : *lidas)
                r << e.first();
        return r;
    };
    const QStringList daFamilia01 = pais(etiquetas::etiquetasPorFamilia(QStringLiteral("01"), escola->ano));
    const QStringList daFamilia02 = pais(etiquetas::etiquetasPorFamilia(QStringLiteral("02"), escola->ano));
    // F3, the family's child in unit 02, pairs with the unit-02 row; F1 and
    // F2 with the first unit-01 row.
    EXPECT_EQ(daFamilia01.size(), 3);
    EXPECT_EQ(daFamilia01.count(QStringLiteral("PAI REPETIDO NA UNIDADE 01")), 0);
    EXPECT_EQ(daFamilia01.count(QStringLiteral("PAI DA UNIDADE 02")), 0);
    EXPECT_EQ(daFamilia02.size(), 2);
    EXPECT_EQ(daFamilia02.count(QStringLiteral("PAI DA UNIDADE 02")), 1);
    // The responsible's label of unit 02 is addressed through F2, the
    // family's child in the highest series, who studies in unit 01.
    const QStringList responsaveis02 = pais(etiquetas::etiquetasDeResponsaveis(
        {QStringLiteral("02"), escola->ano, QString(), QString(), std::nullopt}, 1));
    EXPECT_EQ(responsaveis02.size(), 2);
    EXPECT_EQ(responsaveis02.count(QStringLiteral("PAI REPETIDO NA UNIDADE 01")), 0);
    EXPECT_EQ(responsaveis02.count(QStringLiteral("PAI DA UNIDADE 02")), 0);
}

// The responsible register of a unit finds the family its children pair
// with: family F, filed under 01 by the student window, from unit 02 too
// (and its own row there where it has one), once; the children listed are
// the unit's, once each; the save corrects the row the register showed.
TEST_P(EscolaDaFamilia, ResponsibleRegisterOfAUnitFindsTheFamilyOfItsChildrenOnce)
{
    QSqlQuery paiDaFamilia(db::ibdb());
    paiDaFamilia.prepare(QStringLiteral("SELECT RESNOMPAI FROM XOVDRES WHERE RESNUMCOD = ? AND RESNUMUNI = '01'"));
    paiDaFamilia.addBindValue(escola->familia);
    ASSERT_TRUE(paiDaFamilia.exec() && paiDaFamilia.next());
    const QString prefixo = paiDaFamilia.value(0).toString().left(12);
    ASSERT_FALSE(prefixo.trimmed().isEmpty());
    for (const auto& [unidade, filhos] : {std::pair{QStringLiteral("01"), 2}, std::pair{QStringLiteral("02"), 1}}) {
        sessao().UnidadeAtual = unidade;
        Tcadres_fina janela;
        janela.show();
        QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("MKLOOK")), prefixo);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BtLocalizar")), Qt::LeftButton);
        auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        int linha = -1, vezes = 0;
        for (int i = 0; i < grade->rowCount(); ++i)
            if (grade->item(i, 0)->text() == escola->familia) {
                linha = i;
                ++vezes;
            }
        ASSERT_EQ(vezes, 1) << "unidade " << unidade.toStdString();
        grade->selectRow(linha);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("bteditar")), Qt::LeftButton);
        const QString mae = QStringLiteral("MAE CORRIGIDA NA UNIDADE ") + unidade;
        janela.findChild<QLineEdit*>(QStringLiteral("RESNOMMAE"))->setText(mae);
        int listados = -1;
        aoAbrirModal([&](QWidget* modal) {
            listados = modal->findChild<QTableWidget*>()->rowCount();
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        EXPECT_EQ(listados, filhos) << "unidade " << unidade.toStdString();
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btgravar")), Qt::LeftButton);
        // The row the unit's child pairs with: its unit's own where the
        // family has one, else the one filed under 01.
        const QString linhaDaUnidade = GetParam() ? unidade : QStringLiteral("01");
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMCOD = ? AND RESNUMUNI = ? AND RESNOMMAE = ?"),
                        {escola->familia, linhaDaUnidade, mae}),
                  1)
            << "unidade " << unidade.toStdString();
    }
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Escola, EscolaDaFamilia, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("FamiliaNasDuasUnidades") : std::string("Janelas");
});

}  // namespace
