#include "app/Sessao.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "db/Consulta.h"
#include "masterdata/Planos.h"
#include "support/NaEscolaDasJanelas.h"
#include "support/PastaTemporaria.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <ostream>

// Runs that come after the batch run billed a child's parcel: the edition
// runs and the family booklets bill nothing of it again and name him.
//
// The edition runs bill parcel p in month p and know no plan. A child whose
// year the batch run billed otherwise (a plan row from August, or a year of
// 13 parcels whose parcel p falls in the month before) keeps his title as
// the batch run left it when the edition's run of the parcel comes after,
// and the run names him; the other children's open titles of the month are
// still rewritten by a run made again (a clerk correcting the due day).
using namespace billing;

namespace {

const QString k01 = QStringLiteral("01");

struct Caso {
    Edicao edicao;
    bool treze;          // a year of 13 parcels billed "Anual"; else a plan row in August
    bool peloBanco;      // named as numbered by another bank; else as due in another month
};
void PrintTo(const Caso& c, std::ostream* os) { *os << int(c.edicao) << (c.treze ? " treze" : " plano"); }

// Parcel 04 of the child's year in unit 01 billed by the batch run typed
// for his RGM: that parcel, or his whole year ("Anual"); why it failed.
QString cobraPeloLote(const escola_das_janelas::Escola& e, const QString& rgm, bool anual, const QString& arquivo)
{
    sessao().UnidadeAtual = k01;
    PedidoDeCarnes p;
    p.unidade = k01;
    p.ano = p.anoPrincipal = e.ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QStringLiteral("G");
    p.rgm = rgm;
    p.anual = anual;
    p.dia = 10;
    p.mes = 4;
    if (!anual)
        p.parcela = QStringLiteral("04");
    p.chaveConta = e.chaveDaConta;
    p.arquivoDeRemessa = arquivo;
    p.hoje = QDate(e.ano.toInt() - 1, 12, 1);
    p.usuario = QStringLiteral("ADM");
    const ResultadoDeCarnes r = geraCarnes(p, [](const QString&) {});
    return r.certo ? QString() : r.erro;
}

class EdicaoDepoisDoLote : public NaEscolaDasJanelas, public ::testing::WithParamInterface<Caso> {
protected:
    ResultadoDaEdicao edicao(int dia)
    {
        sessao().UnidadeAtual = k01;
        PedidoDaEdicao p;
        p.edicao = GetParam().edicao;
        p.unidade = k01;
        p.ano = escola->ano;
        p.tipo = QStringLiteral("P");
        p.parcela = QStringLiteral("04");
        p.mes = 4;
        p.dia = dia;
        return GeracaoDasEdicoes(p).gera();
    }
    // The parcel's title of the RGM, column by column.
    QString titulo(const QString& rgm)
    {
        const db::Resultado r = db::executa(
            QStringLiteral("SELECT CARDATVEN, CARVALCAR, CARVALPAG, CARPERDES, CARNUMBAN, CARNOSSO, CARNUMSEQ FROM XOVDCAR "
                           "WHERE CARNUMUNI = '01' AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = '04'"),
            {escola->ano, rgm});
        QStringList linhas;
        for (const QSqlRecord& l : r.linhas) {
            QStringList colunas;
            for (int i = 0; i < l.count(); ++i)
                colunas << l.value(i).toString().trimmed();
            linhas << colunas.join(QLatin1Char('|'));
        }
        return r.ok ? linhas.join(QLatin1Char('\n')) : r.mensagem();
    }
    PastaTemporaria pasta;
};

TEST_P(EdicaoDepoisDoLote, KeepsTheTitleTheBatchRunBilledInAnotherMonthAndNamesTheChild)
{
    const Caso& c = GetParam();
    const int ano = escola->ano.toInt();
    QString rgm = escola->rgm.value(QStringLiteral("F1"));
    QDate vence;
    if (c.treze) {
        masterdata::FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("TREZE PARCELAS"), QStringLiteral("1S"),
                                                              QStringLiteral("A"), QStringLiteral("20"), QStringLiteral("N"), {});
        f.qtdParcelas = QStringLiteral("13");
        const masterdata::ResultadoDaGravacao g =
            escola_das_janelas::salvaAluno(f, k01, escola->ano, {escola->anoAnterior, escola->ano}, masterdata::kModoInclusao);
        ASSERT_TRUE(g.gravado);
        rgm = g.rgm;
        ASSERT_EQ(cobraPeloLote(*escola, rgm, true, pasta.arquivo(QStringLiteral("lote.rem"))), QString());
        vence = QDate(ano, 3, 10);  // parcel 01 falls due in the December before
    } else {
        masterdata::LinhaDoPlano plano;
        plano.unidade = k01;
        plano.ano = escola->ano;
        plano.rgm = rgm;
        plano.parcela = QStringLiteral("04");
        plano.vencimento = vence = QDate(ano, 8, 20);
        QString erro;
        ASSERT_TRUE(masterdata::gravaPlano(nullptr, plano, &erro)) << erro.toStdString();
        ASSERT_EQ(cobraPeloLote(*escola, rgm, false, pasta.arquivo(QStringLiteral("lote.rem"))), QString());
    }
    const QString antes = titulo(rgm);
    ASSERT_TRUE(antes.startsWith(vence.toString(Qt::ISODate))) << antes.toStdString();

    const QString f2 = escola->rgm.value(QStringLiteral("F2"));
    for (const int dia : {10, 15}) {
        const ResultadoDaEdicao r = edicao(dia);
        ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
        EXPECT_EQ(titulo(rgm), antes);
        // The run made again rewrites F2's open title of the month.
        EXPECT_TRUE(titulo(f2).startsWith(QDate(ano, 4, dia).toString(Qt::ISODate))) << titulo(f2).toStdString();
        const QString conclusao = GeracaoDasEdicoes::mensagemDeConclusao(r);
        const QString deOutroBanco = QStringLiteral("unidade 01, ano %1, RGM %2, tipo P, parcela 04: já tem o nosso número ")
                                         .arg(escola->ano, rgm);
        const QString deOutroMes = QStringLiteral(" - parcela 04: vence em ") + vence.toString(QStringLiteral("dd/MM/yyyy"));
        bool nomeado = false;
        for (const QString& t : r.deOutroBanco)
            nomeado = nomeado || (c.peloBanco && t.startsWith(deOutroBanco));
        for (const AlunoSemTitulo& a : r.deOutroMes)
            nomeado = nomeado || (!c.peloBanco && a.rgm == rgm);
        EXPECT_TRUE(nomeado) << conclusao.toStdString();
        EXPECT_TRUE(conclusao.contains(c.peloBanco ? deOutroBanco : deOutroMes)) << conclusao.toStdString();
    }
}

// The batch run numbers the titles of a student marked for the remittance
// file in the Itaú account: no edition rewrites such a title (its slip is
// out); the Itaú edition names it as due in another month, the others as
// numbered by another bank.
INSTANTIATE_TEST_SUITE_P(Edicoes, EdicaoDepoisDoLote,
                         ::testing::Values(Caso{Edicao::Itau, false, false}, Caso{Edicao::Itau, true, false},
                                           Caso{Edicao::BancoDoBrasil, false, true}, Caso{Edicao::Quelm, true, true},
                                           Caso{Edicao::Belmoro, false, true}));

// Family F's F2 (2S) is its first child in unit 01; F1 (1S) was billed
// his parcel 04 by the batch run typed for his RGM, as a newcomer's year is
// billed "Anual": the family's title of parcel 04 bills F2 alone.
TEST_F(NaEscolaDasJanelas, AFamilyTitleLeavesOutTheChildWhoHoldsHisOwnTitleOfTheParcel)
{
    PastaTemporaria pasta;
    const QString f1 = escola->rgm.value(QStringLiteral("F1")), f2 = escola->rgm.value(QStringLiteral("F2"));
    ASSERT_EQ(cobraPeloLote(*escola, f1, false, pasta.arquivo(QStringLiteral("lote.rem"))), QString());

    PedidoPorFamilia p;
    p.unidade = k01;
    p.ano = p.anoPrincipal = escola->ano;
    p.dia = 10;
    p.mes = 4;
    p.parcela = QStringLiteral("04");
    p.chaveConta = escola->chaveDaConta;
    p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("familia.rem"));
    p.hoje = QDate(escola->ano.toInt(), 2, 1);
    for (int vez = 0; vez < 2; ++vez) {
        const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {}, {});
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        const db::Resultado t = db::executa(
            QStringLiteral("SELECT CARNUMMAT, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = ? "
                           "AND CARTIPPAG = 'P' AND CARNUMPAR = '04' AND CARNUMMAT IN (?, ?) ORDER BY CARNUMMAT"),
            {escola->ano, f1, f2});
        ASSERT_TRUE(t.ok);
        QStringList titulos;
        for (const QSqlRecord& l : t.linhas)
            titulos << l.value(0).toString().trimmed() + QLatin1Char('|') + QString::number(qRound64(l.value(1).toDouble() * 100));
        EXPECT_EQ(titulos, (QStringList{f1 + QLatin1Char('|') + QString::number(escola->mensalidadeDe(f1)),
                                        f2 + QLatin1Char('|') + QString::number(escola->mensalidadeDe(f2))}));
        if (vez == 0)
            EXPECT_TRUE(mensagemDeConclusao(r).contains(
                QStringLiteral("JÁ TÊM O TÍTULO DA PARCELA, FORA DO TÍTULO DA FAMÍLIA:\nRGM: %1 - ").arg(f1)))
                << mensagemDeConclusao(r).toStdString();
    }
}

}  // namespace
