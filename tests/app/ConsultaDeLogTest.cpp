/*
 * Runs the log query window against a test database and checks what it shows, prints and reports
 * as messages. The fixture seeds two units, three users and five log entries around today's date,
 * so that a query for one user picks some rows and leaves others out. The tests drive the window
 * by widget names or by calling its handlers, then compare the memo, the report lines and the
 * captured documents. Two tests need no fixture: one measures the wrapped report lines against the
 * page width, the other asks the form registry for two entries.
 */
#include "platform/report/Documento.h"
#include "app/FormRegistry.h"
#include "app/Registro.h"
#include "app/Sessao.h"
#include "app/ConsultaDeLog.h"
#include "app/Tfrm_cons_log.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

#include "support/ImpressaoQt.h"

namespace {

// Prepares the session and the log rows shared by the window tests. The session unit has to be set
// before a window is built, because the user drop-down is expected to list the users of that unit
// only.
class ConsultaDoLog : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared state that outlives the fixture, so its unit is kept here and put
        // back in TearDown.
        unidadeAnterior = sessao().UnidadeAtual;
        sessao().UnidadeAtual = QStringLiteral("01");
        executa(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUDESUSU) VALUES ('01', 'MARIA')"));
        executa(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUDESUSU) VALUES ('01', 'JOSE')"));
        // A user of unit 02, who must not appear in the drop-down while the session is in unit 01.
        executa(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUDESUSU) VALUES ('02', 'OUTRO')"));
        const QDate hoje = QDate::currentDate();
        // One entry with two lines of text: the report must split it at the line break and still
        // close it with a single row of dashes.
        log(QStringLiteral("01"), QStringLiteral("MARIA"), QDateTime(hoje, QTime(10, 0)),
            QStringLiteral("MARIA - INÍCIO\nMARIA - gerou carnês"));
        log(QStringLiteral("01"), QStringLiteral("MARIA"), QDateTime(hoje.addDays(-1), QTime(8, 0)),
            QStringLiteral("MARIA - ontem"));
        // Dated today but expected to be left out: the 10:00 entry is found and this one is not,
        // so on the last day the period ends before 23:59:30.
        log(QStringLiteral("01"), QStringLiteral("MARIA"), QDateTime(hoje, QTime(23, 59, 30)),
            QStringLiteral("MARIA - tarde demais"));
        // This entry and the next fall inside the period and differ from the wanted ones by user
        // or by unit alone, so a query that ignored either filter would show an extra entry.
        log(QStringLiteral("01"), QStringLiteral("JOSE"), QDateTime(hoje, QTime(9, 0)), QStringLiteral("JOSE - x"));
        log(QStringLiteral("02"), QStringLiteral("MARIA"), QDateTime(hoje, QTime(9, 0)),
            QStringLiteral("MARIA - outra unidade"));
    }
    void TearDown() override
    {
        sessao().UnidadeAtual = unidadeAnterior;
        BancoDeTeste::TearDown();
    }
    void log(const QString& unidade, const QString& usuario, const QDateTime& quando, const QString& texto)
    {
        executa(QStringLiteral("INSERT INTO XOVDLOG (LOGNUMUNI, LOGUSU, LOGDATA, LOGHIS) VALUES (?, ?, ?, ?)"),
                {unidade, usuario, quando, texto});
    }
    // Looks a widget up by its object name and type. The result is null when nothing matches, and
    // most callers use it without a check, so the name passed must exist in the window.
    template <typename T>
    T* controle(Tfrm_cons_log& janela, const char* nome)
    {
        return janela.findChild<T*>(QString::fromLatin1(nome));
    }
    QString unidadeAnterior;
};

// The row of 55 dashes that the report puts after each log entry.
const QString tracos(55, QLatin1Char('-'));

}  // namespace

TEST_F(ConsultaDoLog, BuscaOsLogsDoUsuarioNoPeriodoEMostraORelatorio)
{
    Tfrm_cons_log janela;
    auto* usuarios = controle<QComboBox>(janela, "cbUsuario");
    ASSERT_NE(usuarios, nullptr);
    QStringList nomes;
    for (int i = 0; i < usuarios->count(); ++i)
        nomes.append(usuarios->itemText(i));
    // Sorted so that the check covers which users are listed, not their order in the drop-down.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("JOSE"), QStringLiteral("MARIA")}));
    EXPECT_FALSE(controle<QPushButton>(janela, "FlatButton2")->isEnabled());
    EXPECT_FALSE(controle<QPushButton>(janela, "PRINT2")->isEnabled());

    // The blanks around the name are deliberate: the query must still find MARIA's entries, and
    // the report heading must show the name without them.
    usuarios->setCurrentText(QStringLiteral(" MARIA "));
    // Only the start date is moved back, by one day; the end date stays as the window sets it.
    controle<QDateEdit>(janela, "dtInicial")->setDate(QDate::currentDate().addDays(-1));
    QTest::mouseClick(controle<QPushButton>(janela, "fbtn_consulta1"), Qt::LeftButton);
    // Oldest entry first: yesterday's single line and its dashes, then today's two lines and their
    // dashes, five lines in total.
    const QStringList esperado{QStringLiteral("MARIA - ontem"), tracos, QStringLiteral("MARIA - INÍCIO"),
                               QStringLiteral("MARIA - gerou carnês"), tracos};
    EXPECT_EQ(controle<QPlainTextEdit>(janela, "Mhis")->toPlainText(), esperado.join(QLatin1Char('\n')));
    EXPECT_EQ(janela.linhasDoRelatorio(), esperado);
    EXPECT_TRUE(controle<QPushButton>(janela, "FlatButton2")->isEnabled());
    EXPECT_TRUE(controle<QPushButton>(janela, "PRINT2")->isEnabled());

    // Must exist before the clicks so that both outputs land in it. FlatButton2 gives record 0 and
    // PRINT2 gives record 1, the one whose action is to print.
    relatorio::CapturaDeRelatorios captura;
    QTest::mouseClick(controle<QPushButton>(janela, "FlatButton2"), Qt::LeftButton);
    QTest::mouseClick(controle<QPushButton>(janela, "PRINT2"), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 2);
    EXPECT_EQ(captura.registros[1].acao, relatorio::CapturaDeRelatorios::Acao::Imprimir);
    const relatorio::Documento& d = captura.registros[0].documento;
    ASSERT_EQ(d.paginas.size(), 1);
    const QStringList textos = d.paginas[0].textos();
    EXPECT_EQ(textos.first(), QStringLiteral("Consulta do LOG"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Usuário:  MARIA  Data da Ocorrência:")
                                + ui::dataBR(QDate::currentDate().addDays(-1))));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ocorrências")));
    // The log lines close the page, so the last five texts are compared with the five expected
    // lines; the headings come before them.
    EXPECT_EQ(textos.mid(textos.size() - 5), esperado);
}

// The lines the program writes are long (a unit register names every field,
// a student save its whole record): each one prints whole, flowing over the
// lines it needs within the page, and nothing is left out (a line was one
// 190 mm field in Courier 8 and ran off the page).
TEST(RelatorioDoLog, CadaLinhaDoLogSaiInteiraDentroDaPagina)
{
    // Comes to 158 characters, with blanks where the line can be broken.
    const QString unidade = QStringLiteral("ADMIN Gravação Cad. Unidade  - 13/12/2026 14:00:00 unidade: 01 nome: ")
                            + QStringLiteral("COLÉGIO ").repeated(7) + QStringLiteral("ABCD endereço: RUA DAS FLORES 100");
    // Comes to 171 characters without a single blank, so it fits the page only if the wrapping can
    // also cut inside a word.
    const QString semBrancos = QStringLiteral("C:\\MORVALINE\\RETORNO\\") + QStringLiteral("PASTA").repeated(30);
    const QStringList linhas{QStringLiteral("ADMIN - INÍCIO"), unidade, semBrancos, QString(55, QLatin1Char('-'))};
    ASSERT_GT(unidade.size(), 150);
    relatorio::Relatorio r;
    consultaDeLog::montaRelatorio(r, linhas, QStringLiteral("ADMIN"), QDate(2026, 12, 13));
    const relatorio::Documento d = r.monta();
    // The one-pixel image is never drawn on; it only gives the font metrics a resolution. 600 dots
    // per inch divided by 0.0254 m is about 23622 dots per metre.
    QImage imagem(1, 1, QImage::Format_RGB32);
    imagem.setDotsPerMeterX(int(std::lround(600 / 0.0254)));
    QStringList impressas;
    for (const relatorio::PaginaDoDocumento& p : d.paginas)
        for (const relatorio::Item& i : p.doElemento(QStringLiteral("texto"))) {
            const QFont fonte = relatorio::fonteQt(i.fonte);
            // Dots become millimetres by way of inches: a text 4488 dots wide is 4488 / 600 *
            // 25.4, about 190 mm.
            const double largura = QFontMetricsF(fonte, &imagem).horizontalAdvance(i.texto) / 600.0 * 25.4;
            // The 10 mm before the text plus the 190 mm field end at 200 mm; the extra 0.01
            // absorbs rounding.
            EXPECT_LE(10 + largura, 200.01) << i.texto.toStdString();
            impressas << i.texto;
        }
    EXPECT_EQ(relatorio::descricaoDosNaoColocados(d.naoColocados), QStringList());
    // Wrapping may drop or move blanks at a break, so both sides are compared without them. What
    // remains must match character by character and in order, which shows that no piece was lost
    // or repeated.
    EXPECT_EQ(impressas.join(QLatin1Char(' ')).simplified().remove(QLatin1Char(' ')),
              linhas.join(QString()).remove(QLatin1Char(' ')));
    // More printed pieces than log lines shows that wrapping took place; otherwise the width check
    // would have tested only short lines.
    EXPECT_GT(impressas.size(), linhas.size());
}

TEST_F(ConsultaDoLog, LocalizaTextoExatoNoMemo)
{
    GravadorDeMensagens mensagens;
    Tfrm_cons_log janela;
    controle<QComboBox>(janela, "cbUsuario")->setCurrentText(QStringLiteral("MARIA"));
    janela.fbtn_consulta1Click();
    janela.localizaTexto(QStringLiteral("gerou"));
    // Same word in capitals: the search is case sensitive, so this one is not found.
    janela.localizaTexto(QStringLiteral("GEROU"));
    janela.localizaTexto(QStringLiteral("INÍCIO MARIA"));  // spans two lines: a line break lies between them
    // A search text of blanks alone gives no message, which is why four searches leave three
    // messages.
    janela.localizaTexto(QStringLiteral("   "));
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Texto Localizado."),
                                               QStringLiteral("Texto pesquisado não localizado."),
                                               QStringLiteral("Texto pesquisado não localizado.")}));
}

TEST_F(ConsultaDoLog, SemResultadoNadaParaVisualizarOuImprimir)
{
    GravadorDeMensagens mensagens;
    Tfrm_cons_log janela;
    controle<QComboBox>(janela, "cbUsuario")->setCurrentText(QStringLiteral("NINGUEM"));
    // Calls the handler itself instead of clicking the button.
    janela.fbtn_consulta1Click();
    EXPECT_TRUE(controle<QPlainTextEdit>(janela, "Mhis")->toPlainText().isEmpty());
    EXPECT_FALSE(controle<QPushButton>(janela, "FlatButton2")->isEnabled());
    // The button is disabled at this point and a click would not reach the handler, so the
    // handlers are called directly to check their own guard against an empty report.
    janela.FlatButton2Click();
    janela.PRINT2Click();
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Sem conteúdo para visualizar."),
                                               QStringLiteral("Sem conteúdo para imprimir.")}));
}

TEST_F(ConsultaDoLog, ConsultaQueFalhaMostraErroEEsvaziaOMemo)
{
    GravadorDeMensagens mensagens;
    Tfrm_cons_log janela;
    controle<QComboBox>(janela, "cbUsuario")->setCurrentText(QStringLiteral("MARIA"));
    // The first query has to succeed, so that the memo, the report lines and the buttons hold
    // something the failed query must then clear.
    janela.fbtn_consulta1Click();
    ASSERT_TRUE(controle<QPushButton>(janela, "PRINT2")->isEnabled());
    executa(QStringLiteral("DROP TABLE XOVDLOG"));
    janela.fbtn_consulta1Click();
    // The successful query shows nothing, so the only message comes from the second one.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].icone, ui::Icone::Erro);
    EXPECT_TRUE(mensagens.mostradas[0].texto.contains(QStringLiteral("Erro do banco de dados:")))
        << mensagens.mostradas[0].texto.toStdString();
    EXPECT_TRUE(controle<QPlainTextEdit>(janela, "Mhis")->toPlainText().isEmpty());
    EXPECT_FALSE(controle<QPushButton>(janela, "PRINT2")->isEnabled());
    EXPECT_TRUE(janela.linhasDoRelatorio().isEmpty());
}

TEST(RegistroDoShell, MenuDoLogFicaDisponivel)
{
    // The registry knows these names only after registration. The first one is a window; the
    // second is an action that runs without a window.
    registraJanelasApp();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Tfrm_cons_log")));
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("ImprimeTransferidos")));
}
