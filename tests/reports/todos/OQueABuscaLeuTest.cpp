#include "app/Sessao.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaGerada.h"
#include "support/GravadorDeMensagens.h"
#include "support/TodosOsRelatorios.h"

#include <cstdio>
#include <memory>

namespace {

// The generated school, with the main window on its unit and school year.
class OQueABuscaLeu : public BancoDeTeste {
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

// Every report window that searches before it prints prints what its search
// read: each box the user can change, changed after the search (one at a
// time), leaves the pages as printing right after the search makes them
// (or the window takes its print back until the next search).
TEST_F(OQueABuscaLeu, UmaCaixaMudadaDepoisDaBuscaNaoMudaAsPaginas)
{
    QStringList diferentes;
    int comparadas = 0;
    for (const todos::Relatorio& r : todos::catalogo()) {
        const todos::Paginas direto = todos::executa(r, mensagens);
        if (!direto.buscou || !direto.falha.isEmpty())
            continue;
        const QStringList esperado = direto.textoDasPaginas();
        for (const QList<todos::Escolha>& mudanca : todos::mudancasDasCaixas(r)) {
            const todos::Paginas depois = todos::executa(r, mensagens, {}, mudanca);
            ++comparadas;
            const QStringList impresso = depois.textoDasPaginas();
            if (impresso == esperado)
                continue;
            // A window may also take its print back once a box changes (its
            // buttons hidden until a new search): then nothing prints.
            if (impresso.isEmpty() && depois.falha.startsWith(QStringLiteral("nenhum botão de visualizar")))
                continue;
            QString primeira;
            for (qsizetype i = 0; i < std::max(impresso.size(), esperado.size()); ++i)
                if (impresso.value(i) != esperado.value(i)) {
                    primeira = QStringLiteral("linha %1: \"%2\" em vez de \"%3\"")
                                   .arg(i + 1)
                                   .arg(impresso.value(i).trimmed(), esperado.value(i).trimmed());
                    break;
                }
            QStringList feita;
            for (const todos::Escolha& e : mudanca)
                feita << QString::fromLatin1(e.nome) + QLatin1Char('=') + e.valor.toString();
            diferentes << r.nome + QStringLiteral(" (") + r.janela + QStringLiteral(", ") + feita.join(QLatin1Char(' '))
                    + QStringLiteral("): ") + QString::number(impresso.size()) + QStringLiteral(" linhas em vez de ")
                    + QString::number(esperado.size()) + QStringLiteral("; ") + primeira
                    + (depois.mensagens.isEmpty() ? QString()
                                                  : QStringLiteral("; mensagens: ") + depois.mensagens.join(QStringLiteral(" | ")));
        }
    }
    std::printf("%d impressões comparadas\n", comparadas);
    EXPECT_GT(comparadas, 0);
    EXPECT_TRUE(diferentes.isEmpty()) << diferentes.size() << " impressões mudaram com uma caixa mudada depois da busca:\n"
                                      << diferentes.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
