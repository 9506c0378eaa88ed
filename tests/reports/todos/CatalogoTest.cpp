#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/EscolaGerada.h"
#include "support/EscolaSemeada.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"
#include "support/TodosOsRelatorios.h"

#include "db/Banco.h"

#include <QComboBox>
#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QLabel>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <optional>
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

// The overlap check of the runs: a letter printed where another text already
// printed a different one, a condensed letter taking its narrower cell.
TEST(SobreposicoesDoTrabalho, AchaUmaLetraSobreOutraENaoUmaReimpressaoNemBrancos)
{
    struct Caso {
        const char* nome;
        QList<matricial::Texto> textos;
        int sobreposicoes;
    };
    const QList<Caso> casos{
        {"cabeçalho sobre cabeçalho", {{7, 47, "DATA VECTO"}, {7, 53, "DATA PAGTO"}}, 1},
        {"lado a lado", {{7, 47, "DATA VECTO"}, {7, 57, "DATA PAGTO"}}, 0},
        {"outra linha", {{7, 47, "DATA VECTO"}, {8, 53, "DATA PAGTO"}}, 0},
        {"condensado que entra na coluna seguinte", {{9, 70, "1.234.567,89", false, true}, {9, 77, "X"}}, 1},
        {"condensado que termina antes dela", {{9, 69, "1.234.567,89", false, true}, {9, 77, "X"}}, 0},
        {"a mesma letra de novo, em negrito", {{3, 2, "TOTAL"}, {3, 2, "TOTAL", true}}, 0},
        {"brancos sobre letras", {{3, 2, "A    B"}, {3, 3, "   "}}, 0},
        {"letra diferente na mesma casa", {{3, 2, "Banco"}, {3, 2, "Cheque"}}, 1},
    };
    for (const Caso& c : casos) {
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        for (const matricial::Texto& texto : c.textos)
            t.imprime(texto);
        EXPECT_EQ(largos::sobreposicoes(t).size(), c.sobreposicoes) << c.nome;
    }
}

// The check that two fields of a line keep a blank between them: texts side
// by side with no blank, and amounts or dates run into their neighbour inside
// one text; a sentence that goes on with a comma, or a label before its
// field, is no glue.
TEST(CamposColadosDoTrabalho, AchaDoisCamposSemBrancoEntreElesENaoUmaFrase)
{
    struct Caso {
        const char* nome;
        QList<matricial::Texto> textos;
        int colados;
    };
    const QList<Caso> casos{
        {"valor encostado no seguinte", {{7, 40, "99.999,99"}, {7, 49, "99.999,99"}}, 1},
        {"um branco entre eles", {{7, 40, "99.999,99"}, {7, 50, "99.999,99"}}, 0},
        {"condensado que termina onde o seguinte começa", {{7, 8, "MARIA DA CONCEICA", false, true}, {7, 18, "A"}}, 1},
        {"condensado com um branco condensado antes do seguinte", {{7, 8, "MARIA DA CONCEI", false, true}, {7, 18, "A"}}, 0},
        {"a frase segue com vírgula", {{7, 2, "de seu filho ANA"}, {7, 18, ", matriculado"}}, 0},
        {"valores colados num texto só", {{7, 2, "ANA       99.999,9999.999,9901"}}, 1},
        {"data colada ao valor", {{7, 2, "30/04/202688.888,88"}}, 1},
        {"valor colado à palavra", {{7, 2, "R$ 99.999,99como"}}, 1},
        {"mês colado ao valor", {{7, 2, "0599.999,99"}}, 1},
        {"valor e data separados", {{7, 2, "R$ 99.999,99 em 30/04/2026, 1.234.567,89"}}, 0},
        {"a mesma letra de novo, em negrito", {{3, 2, "TOTAL"}, {3, 2, "TOTAL", true}}, 0},
    };
    for (const Caso& c : casos) {
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        for (const matricial::Texto& texto : c.textos)
            t.imprime(texto);
        EXPECT_EQ(todos::camposColados(t).size(), c.colados) << c.nome << ": "
                                                            << todos::camposColados(t).join(" | ").toStdString();
    }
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
// page loses a text past its last line or column, prints a text over
// another one or runs two fields together with no blank between them, and
// no graphic page leaves out a text it could not place.
TEST_F(TodosOsRelatorios, CadaRelatorioRodaENenhumTextoFicaForaDaPagina)
{
    for (const todos::Relatorio& r : todos::catalogo()) {
        const todos::Paginas p = todos::executa(r, mensagens);
        SCOPED_TRACE(r.nome.toStdString() + " (" + r.janela.toStdString() + ")");
        if (r.impedimento.isEmpty())
            EXPECT_TRUE(p.falha.isEmpty()) << p.falha.toStdString();
        for (const matricial::Trabalho& t : p.matriciais) {
            EXPECT_TRUE(t.transbordos().isEmpty())
                << t.descricaoDosTransbordos().mid(0, 5).join(QLatin1Char('\n')).toStdString();
            const QStringList sobre = largos::sobreposicoes(t);
            EXPECT_TRUE(sobre.isEmpty()) << sobre.mid(0, 5).join(QLatin1Char('\n')).toStdString();
            const QStringList colados = todos::camposColados(t);
            EXPECT_TRUE(colados.isEmpty()) << colados.mid(0, 5).join(QLatin1Char('\n')).toStdString();
        }
        for (const relatorio::Documento& d : p.graficos)
            EXPECT_TRUE(d.naoColocados.isEmpty())
                << relatorio::descricaoDosNaoColocados(d.naoColocados).mid(0, 5).join(QLatin1Char('\n')).toStdString();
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

// The widest school (every typed text at its declared width, fees in the
// millions, a student with 24 open titles, return files in a deep folder),
// with the main window on its unit of a 60-character name: grown from the
// generated school (whose rows fill every report), and from the two-unit
// school the windows make (units sharing series codes, a family in both).
class TodasAsEscolhasNaEscolaMaisLarga : public BancoDeTeste, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        escolaAberta = std::make_unique<todos::SessaoDaEscola>();
        QString erro;
        ASSERT_TRUE(GetParam() ? escola::geraEscolaDasJanelasMaisLarga(&erro) : escola::geraEscolaMaisLarga(&erro))
            << erro.toStdString();
        QSqlQuery q(db::ibdb());
        if (GetParam()) {
            // Settled titles of students of every number of decimals "% Desconto" takes.
            for (const double desconto : {33.33, 12.5, 33.333, 33.3333, 5.0, 0.0001}) {
                q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR, XOVDALU WHERE ALUNUMUNI = CARNUMUNI AND "
                                         "ALUNUMMAT = CARNUMMAT AND ALUPERDES = ? AND CARDATPAG IS NOT NULL"));
                q.addBindValue(desconto);
                ASSERT_TRUE(q.exec() && q.next());
                ASSERT_GT(q.value(0).toInt(), 0) << desconto;
            }
        }
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '01'")) && q.next());
        sessao().UniNome = q.value(0).toString();
        ASSERT_EQ(sessao().UniNome.size(), 60);
        escolaAberta->abrePrincipal(escola::anoLetivo());
        todos::definePastaDeRetorno(escola::pastaFundaDeRetorno());
    }
    void TearDown() override
    {
        todos::defineAluno(QStringLiteral("00001"));
        todos::definePastaDeRetorno(QStringLiteral("retorno"));
        escolaAberta.reset();
        BancoDeTeste::TearDown();
    }
    std::unique_ptr<todos::SessaoDaEscola> escolaAberta;
    GravadorDeMensagens mensagens;
};

// The label sheets (and the overdue list's labels) leave out text at the widest data (recorded by the layout
// as not placed): a line of a 62 mm label cannot take a 50-character name or
// a 200-character third payer even at 6 points, and its lines lie too close
// to flow onto the next. Every other graphic report must place its whole
// text.
const QStringList& graficosAindaPerdemTexto()
{
    static const QStringList janelas{"TRel_Etiq_Res1_Unit", "TRel_Etiq_Res3", "TRel_Etiq_Res4",
                                     "TRel_Etiq_irmao_Unit", "Tfrm_Fone_Ina" /* its labels option */};
    return janelas;
}

// Every report and letter, with every choice its window offers (each
// model, order and option, the dot-matrix tick), for the student with the
// most open titles and for every student: no dot-matrix page loses a text
// past its last line or column, prints a text over another one or runs two
// fields together, and no graphic page leaves out a text it could not place (but the label sheets
// above).
TEST_P(TodasAsEscolhasNaEscolaMaisLarga, NenhumTextoFicaForaDaPaginaNemSobreOutro)
{
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CARNUMMAT, COUNT(*) FROM XOVDCAR WHERE CARDATPAG IS NULL "
                                      "AND CARDATVEN <= CURRENT_DATE GROUP BY CARNUMMAT ORDER BY 2 DESC ROWS 1"))
                && q.next());
    const QString maisAbertos = q.value(0).toString();
    ASSERT_GE(q.value(1).toInt(), 24);
    QStringList perdas;
    QStringList semPaginas;
    int execucoes = 0;
    for (const todos::Relatorio& r : todos::catalogo()) {
        int paginas = 0;
        QList<QList<todos::Escolha>> escolhas{{}};
        escolhas += todos::variacoes(r);
        for (const QString& aluno : {maisAbertos, QString()}) {
            todos::defineAluno(aluno);
            for (const QList<todos::Escolha>& variacao : escolhas) {
                const todos::Paginas p = todos::executa(r, mensagens, variacao);
                ++execucoes;
                paginas += p.totalDePaginas();
                QStringList feitas;
                for (const todos::Escolha& e : variacao)
                    feitas << QString::fromLatin1(e.nome) + QLatin1Char('=') + e.valor.toString();
                const QString execucao = r.nome + QStringLiteral(" (") + r.janela + QStringLiteral(", aluno ")
                    + (aluno.isEmpty() ? QStringLiteral("todos") : aluno) + QStringLiteral(", ")
                    + feitas.join(QLatin1Char(' ')) + QStringLiteral("): ");
                perdas << todos::perdasDosMatriciais(p, execucao);
                for (const relatorio::Documento& d : p.graficos)
                    if (!d.naoColocados.isEmpty() && !graficosAindaPerdemTexto().contains(r.janela))
                        perdas << execucao + relatorio::descricaoDosNaoColocados(d.naoColocados).mid(0, 2).join(QStringLiteral(" | "));
            }
        }
        if (paginas == 0)
            semPaginas << r.janela;
    }
    std::printf("%d execuções; sem páginas: %s\n", execucoes, qPrintable(semPaginas.join(QStringLiteral(", "))));
    EXPECT_TRUE(perdas.isEmpty()) << perdas.size() << " execuções perderam texto:\n"
                                  << perdas.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Escolas, TodasAsEscolhasNaEscolaMaisLarga, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("FeitaPelasJanelas") : std::string("Gerada");
                         });

// A seeded school of four units, every name at its column's width (units
// 60, students 50, a third payer 200), its school year this one (the year
// the catalogue's choices ask for), made through the program's saves.
class RelatoriosEmCadaUnidade : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        escolas::Forma forma = escolas::sorteia(3);
        forma.ano = QDate::currentDate().year();
        for (QString& u : forma.unidades)
            u = escola_das_janelas::textoCheio(u, 60);
        for (escolas::Familia& f : forma.familias)
            for (escolas::Filho& c : f.filhos)
                c.nome = escola_das_janelas::textoCheio(c.nome, 50);
        forma.familias.first().terceiro = escola_das_janelas::textoCheio(QStringLiteral("FUNDAÇÃO D'ÁVILA SANT'ANNA"), 200);
        escolaAberta = std::make_unique<todos::SessaoDaEscola>(forma.edicao);
        QString erro;
        escola = escolas::cria(forma, pasta.arquivo(QStringLiteral("arquivos")), &erro);
        ASSERT_TRUE(escola) << erro.toStdString() << "\n" << forma.descreve().toStdString();
        ASSERT_EQ(escola->unidades.size(), 4);
        escolaAberta->abrePrincipal(escola->ano);
    }
    void TearDown() override
    {
        todos::defineAluno(QStringLiteral("00001"));
        escolaAberta.reset();
        BancoDeTeste::TearDown();
    }
    // The names of the school (students, parents, third payers): the only
    // texts a label may cut.
    QStringList nomes()
    {
        QStringList lista;
        QSqlQuery q(db::ibdb());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU UNION SELECT RESNOMPAI FROM XOVDRES UNION "
                                          "SELECT RESNOMMAE FROM XOVDRES UNION SELECT RESNOMTER FROM XOVDRES")));
        while (q.next())
            if (!q.value(0).toString().trimmed().isEmpty())
                lista << q.value(0).toString().trimmed();
        return lista;
    }
    std::unique_ptr<todos::SessaoDaEscola> escolaAberta;
    std::optional<escolas::Escola> escola;
    GravadorDeMensagens mensagens;
};

// Every report and letter with every choice its window offers, run logged
// in each unit of the school for its first student and for every one: no
// dot-matrix page loses a text past its last line or column, prints a text
// over another one or runs two fields together; no graphic page leaves out a text it could not
// place, but a label sheet's name cut at the label's edge, which the
// layout records (and the preview tells); and no report shows a name cut
// without that record.
TEST_F(RelatoriosEmCadaUnidade, NenhumTextoFicaForaDaPaginaNemSobreOutroEmNenhumaUnidade)
{
    const QStringList nomesDaEscola = nomes();
    // Each name by its starts of 8 characters or more (but the whole name).
    QHash<QString, QStringList> comecos;
    for (const QString& nome : nomesDaEscola)
        for (qsizetype n = 8; n < nome.size(); ++n)
            comecos[nome.left(n).trimmed()] << nome;
    QStringList perdas;
    QMap<QString, int> cortesAvisados;
    int execucoes = 0;
    for (const QString& unidade : escola->unidades) {
        escolaAberta->entraNaUnidade(unidade);
        const QList<escolas::Aluno> daUnidade = escola->daUnidade(unidade);
        for (const todos::Relatorio& r : todos::catalogo()) {
            const bool etiquetas = graficosAindaPerdemTexto().contains(r.janela);
            QList<QList<todos::Escolha>> escolhas{{}};
            escolhas += todos::variacoes(r);
            for (const QString& aluno : {daUnidade.isEmpty() ? QString() : daUnidade.first().rgm, QString()}) {
                todos::defineAluno(aluno);
                for (const QList<todos::Escolha>& variacao : escolhas) {
                    const todos::Paginas p = todos::executa(r, mensagens, variacao);
                    ++execucoes;
                    QStringList feitas;
                    for (const todos::Escolha& e : variacao)
                        feitas << QString::fromLatin1(e.nome) + QLatin1Char('=') + e.valor.toString();
                    const QString execucao = QStringLiteral("unidade %1: %2 (%3, aluno %4, %5): ")
                                                 .arg(unidade, r.nome, r.janela, aluno.isEmpty() ? QStringLiteral("todos") : aluno,
                                                      feitas.join(QLatin1Char(' ')));
                    perdas << todos::perdasDosMatriciais(p, execucao);
                    for (const relatorio::Documento& d : p.graficos) {
                        for (const relatorio::NaoColocado& n : d.naoColocados) {
                            if (etiquetas && nomesDaEscola.contains(n.texto.trimmed()))
                                ++cortesAvisados[r.janela];
                            else
                                perdas << execucao + relatorio::descricaoDosNaoColocados({n}).join(QString());
                        }
                        // A name shown cut, on any report, is one the layout
                        // recorded: a name that flows over the next lines of
                        // its box is whole in its element's lines.
                        for (const relatorio::PaginaDoDocumento& pagina : d.paginas) {
                            QHash<QString, QString> doElemento;
                            for (const relatorio::Item& item : pagina.itens)
                                if (item.tipo == relatorio::Item::Tipo::Texto)
                                    doElemento[item.nome] += QLatin1Char(' ') + item.texto.simplified();
                            for (const relatorio::Item& item : pagina.itens) {
                                const QString texto = item.texto.trimmed();
                                if (item.tipo != relatorio::Item::Tipo::Texto || texto.size() < 8)
                                    continue;
                                for (const QString& nome : comecos.value(texto))
                                    if (!doElemento.value(item.nome).contains(nome.simplified())
                                        && std::none_of(d.naoColocados.begin(), d.naoColocados.end(),
                                                        [&](const relatorio::NaoColocado& n) { return n.texto.trimmed() == nome; }))
                                        perdas << execucao + QStringLiteral("\"%1\" cortado sem aviso").arg(texto);
                            }
                        }
                    }
                }
            }
        }
    }
    QStringList avisados;
    for (auto i = cortesAvisados.cbegin(); i != cortesAvisados.cend(); ++i)
        avisados << QStringLiteral("%1: %2").arg(i.key()).arg(i.value());
    std::printf("%d execuções em %lld unidades; nomes cortados em etiquetas, avisados: %s\n", execucoes,
                static_cast<long long>(escola->unidades.size()), qPrintable(avisados.join(QStringLiteral(", "))));
    perdas.removeDuplicates();
    EXPECT_TRUE(perdas.isEmpty()) << perdas.size() << " execuções perderam texto:\n"
                                  << perdas.mid(0, 60).join(QLatin1Char('\n')).toStdString();
}
