#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "printing/CarneBelmoro.h"
#include "printing/CarneBrix.h"
#include "printing/CarneIndividual.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <gtest/gtest.h>

// The booklets printed for a child after he left the unit, on the school
// the windows make (EscolaDasJanelas.h): unit 01's batch runs bill F1 for
// January and February, then he leaves for unit 02 on 15/03. The titles of
// the months unit 01 billed him for are his booklet there.
using escola_das_janelas::geraParcelaEmLote;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01");

class CarnesDeQuemSaiu : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        sessao().UnidadeAtual = k01;
        ASSERT_EQ(geraParcelaEmLote(*escola, k01, 1, QLatin1Char('G')), QString());
        ASSERT_EQ(geraParcelaEmLote(*escola, k01, 2, QLatin1Char('G')), QString());
        mensagens.responde(ui::Resposta::Sim);
        ASSERT_EQ(transfereF1(*escola, QDate(ano(), 3, 15), true), f1());
        sessao().UnidadeAtual = k01;
    }
    int ano() const { return escola->ano.toInt(); }
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
    QString doc(int parcela) const
    {
        return f1() + QLatin1Char('.') + ui::doisDigitos(parcela) + QLatin1Char('.') + escola->ano.right(2) + QLatin1Char('P');
    }
    carnes::SelecaoDoCarneEscolar selecao(int parcela) const
    {
        return {k01, escola->ano, carnes::SelecaoDoCarneEscolar::Modo::Rgm, {}, {}, {f1()},
                QStringLiteral("P"), ui::doisDigitos(parcela), 0, true};
    }
};

QStringList textos(const relatorio::Documento& doc, const QString& elemento)
{
    QStringList t;
    for (const auto& pagina : doc.paginas)
        for (const auto& item : pagina.doElemento(elemento))
            t << item.texto;
    return t;
}

// "Impressão de carnês" of his record in unit 01: the two leaves of the
// months he studied there.
TEST_F(CarnesDeQuemSaiu, OCarneIndividualImprimeOsMesesDeAntesDaSaida)
{
    const carnes::FiltroDoCarne f{k01, escola->ano, f1(), QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("12"), 0};
    const auto titulos = carnes::titulosDoCarne(f);
    ASSERT_TRUE(titulos);
    carnes::DadosDoCarne d;
    d.anoDoAluno = escola->ano;
    d.rgm = f1();
    const relatorio::Documento documento = carnes::relatorioDoCarne(*titulos, d, QStringLiteral("P"))->monta();
    EXPECT_EQ(textos(documento, QStringLiteral("documento")), (QStringList{doc(1), doc(2)}));
}

// The school booklets of one parcel (Brix's leaves, Belmoro's pages): his
// February slip in the unit he left; none of March, the month he left.
TEST_F(CarnesDeQuemSaiu, OsCarnesEscolaresImprimemOMesDeAntesDaSaida)
{
    const carnes::SelecaoDoCarneEscolar s = selecao(2);
    const auto alunos = carnes::alunosDoCarneEscolar(s);
    const auto titulos = carnes::titulosDoCarneEscolar(s);
    ASSERT_TRUE(alunos.ok && titulos.ok);
    carnes::DadosDoCarneEscolar brix;
    brix.ano = s.ano;
    brix.tipo = s.tipo;
    brix.parcela = s.parcela;
    const auto folhas = carnes::relatorioDoCarneEscolar(alunos.linhas, titulos.linhas, brix);
    ASSERT_TRUE(folhas);
    EXPECT_EQ(textos(folhas->monta(), QStringLiteral("rgm")).value(0), f1());

    const carnes::DadosDoCarneBelmoro belmoro{{}, QStringLiteral("P"), QStringLiteral("02/") + escola->ano, QString()};
    const auto paginas = carnes::relatorioDoCarneBelmoro(alunos.linhas, titulos.linhas, belmoro);
    ASSERT_TRUE(paginas);
    EXPECT_EQ(paginas->monta().paginas.size(), 1);
}

}  // namespace
