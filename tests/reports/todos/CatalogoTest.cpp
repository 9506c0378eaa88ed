#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaGerada.h"
#include "support/GravadorDeMensagens.h"
#include "support/TodosOsRelatorios.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <cstdio>
#include <memory>

TEST(CatalogoDeRelatorios, CadaJanelaDoRegistroEstaNoCatalogoOuEntreAsQueNaoImprimem)
{
    todos::registraTodasAsJanelas();
    const QStringList registrados = FormRegistry::janelasRegistradas() + FormRegistry::acoesRegistradas();
    QSet<QString> noCatalogo;
    for (const todos::Relatorio& r : todos::catalogo()) {
        noCatalogo.insert(r.janela);
        EXPECT_TRUE(registrados.contains(r.janela)) << "não registrada: " << r.janela.toStdString();
        EXPECT_FALSE(todos::janelasSemRelatorio().contains(r.janela)) << "nas duas listas: " << r.janela.toStdString();
    }
    for (const QString& nome : registrados)
        EXPECT_TRUE(noCatalogo.contains(nome) || todos::janelasSemRelatorio().contains(nome))
            << "janela nova fora do catálogo de relatórios: " << nome.toStdString();
}

// The generated school, with the main window on its unit and school year.
class TodosOsRelatorios : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        todos::registraTodasAsJanelas();
        anterior = sessao();
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().UniNumero = QStringLiteral("01");
        sessao().UniNome = QStringLiteral("COLÉGIO MORVALINE DEMONSTRAÇÃO");
        sessao().UniMunicipio = QStringLiteral("SÃO PAULO");
        QString erro;
        ASSERT_TRUE(escola::geraEscola({}, &erro)) << erro.toStdString();
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        principal->CBANO()->clear();
        principal->CBANO()->addItem(escola::anoLetivo());
        principal->LUNI()->setText(QStringLiteral("01 - COLÉGIO MORVALINE DEMONSTRAÇÃO"));
    }
    void TearDown() override
    {
        principal.reset();
        sessao() = anterior;
        BancoDeTeste::TearDown();
    }
    Sessao anterior;
    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
    GravadorDeMensagens mensagens;
};

// Every report and letter on a school that fills several pages: each
// catalogue entry still finds its window and buttons.
TEST_F(TodosOsRelatorios, CadaRelatorioRodaComAsPrimeirasEscolhas)
{
    for (const todos::Relatorio& r : todos::catalogo()) {
        const todos::Paginas p = todos::executa(r, mensagens);
        SCOPED_TRACE(r.nome.toStdString() + " (" + r.janela.toStdString() + ")");
        EXPECT_TRUE(p.falha.isEmpty()) << p.falha.toStdString();
        std::printf("%-55s %3d páginas %s%s\n", qPrintable(r.nome), p.totalDePaginas(),
                    qPrintable(p.mensagens.join(QStringLiteral(" | ")).left(100)),
                    qPrintable(p.janelasInesperadas.join(QLatin1Char(' '))));
    }
}
