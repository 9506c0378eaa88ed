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
        escolaAberta = std::make_unique<todos::SessaoDaEscola>();
        QString erro;
        ASSERT_TRUE(escola::geraEscola({}, &erro)) << erro.toStdString();
        escolaAberta->abrePrincipal(escola::anoLetivo());
    }
    void TearDown() override
    {
        escolaAberta.reset();
        BancoDeTeste::TearDown();
    }
    std::unique_ptr<todos::SessaoDaEscola> escolaAberta;
    GravadorDeMensagens mensagens;
};

// Every report and letter on a school that fills several pages: each
// catalogue entry still finds its window and buttons, and no dot-matrix
// page loses a text past its last line or column.
TEST_F(TodosOsRelatorios, CadaRelatorioRodaENenhumTextoFicaForaDaPagina)
{
    for (const todos::Relatorio& r : todos::catalogo()) {
        const todos::Paginas p = todos::executa(r, mensagens);
        SCOPED_TRACE(r.nome.toStdString() + " (" + r.janela.toStdString() + ")");
        if (r.impedimento.isEmpty())
            EXPECT_TRUE(p.falha.isEmpty()) << p.falha.toStdString();
        for (const matricial::Trabalho& t : p.matriciais)
            EXPECT_TRUE(t.transbordos().isEmpty())
                << t.descricaoDosTransbordos().mid(0, 5).join(QLatin1Char('\n')).toStdString();
        std::printf("%-55s %3d páginas %s%s\n", qPrintable(r.nome), p.totalDePaginas(),
                    qPrintable(p.mensagens.join(QStringLiteral(" | ")).left(100)),
                    qPrintable(p.janelasInesperadas.join(QLatin1Char(' '))));
    }
}

// The two lists with addresses print 132 columns on wide paper at 10
// characters per inch, their narrow fields condensed.
TEST_F(TodosOsRelatorios, ListasComEnderecoEmPaisagemDe132Colunas)
{
    for (const QString& janela : {QStringLiteral("Tfrm_END_Ina2"), QStringLiteral("Tfrm_END_des1")}) {
        SCOPED_TRACE(janela.toStdString());
        todos::Relatorio relatorio;
        for (const todos::Relatorio& r : todos::catalogo())
            if (r.janela == janela)
                relatorio = r;
        const todos::Paginas p = todos::executa(relatorio, mensagens);
        ASSERT_FALSE(p.matriciais.isEmpty()) << p.mensagens.join(QLatin1Char(' ')).toStdString();
        const matricial::Formato f = p.matriciais.first().formato();
        EXPECT_EQ(f.linhas, 66);
        EXPECT_EQ(f.colunas, 132);
        EXPECT_EQ(f.caracteresPorPolegada, 10);
    }
}
