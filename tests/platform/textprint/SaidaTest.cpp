/*
 * Tests where a text-mode print job goes when it is closed: ESC/P bytes for a device or a queue,
 * plain text for a file, or the preview window and the capture. Most tests close the same two-page
 * job, after an environment variable has bound its LPT port to a destination inside a temporary
 * folder, and then read back what arrived there. Jobs with text outside the page form a second
 * group: nothing may be sent, and the user must be told which text was lost. The variables and the
 * recorders work by being alive, so they must be created before fecha is called.
 */
#include "platform/textprint/JanelaDeVisualizacao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "support/GravadorDeMensagens.h"
#include "support/PastaTemporaria.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace matricial;

namespace {

// Sets an environment variable for the length of a test.
class Ambiente {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the tests
    // pass literals. The old value is read before the new one overwrites it.
    Ambiente(const char* nome, const QByteArray& valor) : nome_(nome), tinha_(qEnvironmentVariableIsSet(nome))
    {
        anterior_ = qgetenv(nome);
        qputenv(nome, valor);
    }
    // Puts the variable back even when an assertion leaves the test early. Several of these in one
    // test are undone in reverse order.
    ~Ambiente()
    {
        if (tinha_)
            qputenv(nome_, anterior_);
        else
            qunsetenv(nome_);
    }

private:
    const char* nome_;
    // qgetenv returns an empty array both for an unset variable and for an empty one; this flag
    // lets the destructor tell them apart.
    bool tinha_;
    QByteArray anterior_;
};

// Two pages of 4 lines by 80 columns, small enough to write out the expected bytes by hand. It
// covers an accent, bold, condensed, a skipped line and the last column of a line.
Trabalho trabalhoPequeno()
{
    Trabalho t(Formato{4, 80, 6, 10});
    t.setTitulo(QStringLiteral("teste"));
    // With the preview off, fecha sends the job straight to its destination.
    t.setVisualizar(false);
    t.imp(1, 1, QStringLiteral("Ação"));
    t.impNegrito(1, 11, QStringLiteral("NEG"));
    t.impCondensado(3, 2, QStringLiteral("cond"));
    t.novaPagina();
    t.imp(2, 80, QStringLiteral("Z"));
    return t;
}

}  // namespace

TEST(SaidaEscP, CodigosDeNegritoCondensadoEPosicao)
{
    // The explicit lengths are needed because the position codes contain zero bytes, which would
    // end the string early. The literals are split where a following digit or letter would be read
    // as part of the hex escape. Positions are two bytes, low one first, in sixtieths of an inch:
    // column 80 at 10 per inch is 79 * 6 = 474 = 0xDA + 256.
    const QByteArray esperado = QByteArray("\x1B@" "\x1B" "2" "\x1B" "C\x04" "\x1BP", 9)
        // page 1, line 1: "Acao" at 0/60", bold "NEG" at 60/60"
        + QByteArray("\x1B$\x00\x00" "Acao", 8) + QByteArray("\x1B$\x3C\x00" "\x1B" "ENEG\x1B" "F", 11)
        // line 3: condensed "cond" at column 2 = 6/60"
        + QByteArray("\r\n\r\n") + QByteArray("\x1B$\x06\x00" "\x0F" "cond\x12", 10) + QByteArray("\r\n\x0C")
        // page 2, line 2, column 80 = 474/60"
        + QByteArray("\r\n") + QByteArray("\x1B$\xDA\x01" "Z", 5) + QByteArray("\r\n\x0C");
    // Compared as hex so that a mismatch in control bytes can be read in the failure message.
    EXPECT_EQ(bytesEscP(trabalhoPequeno()).toHex(' '), esperado.toHex(' '));
}

TEST(SaidaEscP, OitoLinhasPorPolegadaEBaseCondensadaDe132Colunas)
{
    // The page length goes out in lines, 0x20 = 32, after the code for eight lines per inch.
    Trabalho oito(formato32x80());
    EXPECT_TRUE(bytesEscP(oito).startsWith(QByteArray("\x1B@\x1B" "0\x1B" "C\x20\x1BP", 9)));
    // A 132-column job starts with the condensed code right after the page length (0x42 = 66) and
    // pitch, so it applies to the whole job.
    Trabalho largo(formato66x132());
    largo.impCondensado(1, 132, QStringLiteral("x"));
    const QByteArray bytes = bytesEscP(largo);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1B" "2\x1B" "C\x42\x1BP\x0F", 10)));
    // column 132 at 17 cpi: 131 * 60 / 17 = 462/60"; no second SI for a condensed text
    EXPECT_TRUE(bytes.contains(QByteArray("\x1B$\xCE\x01x\r\n", 7)));
}

TEST(SaidaEscP, SemTransliteracaoOsAcentosSaemEmLatin1)
{
    Trabalho t;
    // With transliteration off, "ç" and "ã" must leave as the single Latin-1 bytes E7 and E3.
    t.setTiraAcentos(false);
    t.imp(1, 1, QStringLiteral("Ação"));
    EXPECT_TRUE(bytesEscP(t).contains(QByteArray("A\xE7\xE3o")));
}

TEST(SaidaDeImpressao, ArquivoDeTextoComAsPaginasSeparadasPorSaltoDePagina)
{
    PastaTemporaria pasta;
    Ambiente a("MORVALINE_IMPRESSORA_LPT1", "arquivo:" + pasta.arquivo(QStringLiteral("saida.txt")).toUtf8());
    ASSERT_TRUE(trabalhoPequeno().fecha());
    // Plain text replaces positions with blanks: "NEG" at column 11 follows "Acao" and 6 blanks,
    // and "Z" at column 80 follows 79. Bold and condensed leave no trace, the empty fourth line is
    // not written, and a form feed ends each page, the last included.
    EXPECT_EQ(pasta.le(QStringLiteral("saida.txt")),
              QByteArray("Acao      NEG\n\n cond\n\f\n") + QByteArray(79, ' ') + "Z\n\f");
}

TEST(SaidaDeImpressao, DispositivoRecebeOsCodigosEscP)
{
    PastaTemporaria pasta;
    Ambiente a("MORVALINE_IMPRESSORA_LPT2", "dispositivo:" + pasta.arquivo(QStringLiteral("lp0")).toUtf8());
    Trabalho t = trabalhoPequeno();
    // The port name picks the variable to read; without this call the job would go to LPT1.
    t.setPorta(QStringLiteral("LPT2"));
    ASSERT_TRUE(t.fecha());
    EXPECT_EQ(pasta.le(QStringLiteral("lp0")), bytesEscP(t));
}

TEST(SaidaDeImpressao, FilaRecebeOsDadosCrusPeloLpSemShell)
{
    PastaTemporaria pasta;
    // A stand-in lp that records its arguments and what it reads.
    pasta.escreve(QStringLiteral("lp"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\ncat > \"$(dirname "
                                        "\"$0\")/dados\"\n");
    // The script has to be executable, or it could not be started as lp.
    QFile::setPermissions(pasta.arquivo(QStringLiteral("lp")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Its folder goes first in PATH so that this lp is found before the system's; the rest of PATH
    // stays because the script itself calls dirname and cat.
    Ambiente caminho("PATH", pasta.caminho().toUtf8() + ":" + qgetenv("PATH"));
    // A shell would split this name at the blank and run what follows the semicolon.
    Ambiente destino("MORVALINE_IMPRESSORA_LPT1", "fila:EPSON LX; rm -rf x");
    Trabalho t = trabalhoPequeno();
    ASSERT_TRUE(t.fecha());
    // The script prints one argument per line, so the queue name on a single line shows that it
    // arrived as one argument. The option raw asks lp to pass the bytes on unfiltered.
    EXPECT_EQ(pasta.le(QStringLiteral("args")), QByteArray("-d\nEPSON LX; rm -rf x\n-o\nraw\n-t\nteste\n"));
    EXPECT_EQ(pasta.le(QStringLiteral("dados")), bytesEscP(t));
}

TEST(SaidaDeImpressao, FalhaDaSaidaEAvisadaENaoPareceSucesso)
{
    // Records the message instead of leaving a box open that would wait for a click.
    GravadorDeMensagens mensagens;
    PastaTemporaria pasta;
    Ambiente a("MORVALINE_IMPRESSORA_LPT1",
               "arquivo:" + pasta.arquivo(QStringLiteral("nao/existe/saida.txt")).toUtf8());
    EXPECT_FALSE(trabalhoPequeno().fecha());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("saida.txt")));
}

TEST(SaidaDeImpressao, DestinosLidosDaConfiguracao)
{
    EXPECT_EQ(leDestino(QStringLiteral("fila:")).tipo, Destino::Tipo::Fila);
    EXPECT_EQ(leDestino(QStringLiteral("fila:")).nome, QString());
    EXPECT_EQ(leDestino(QStringLiteral("dispositivo:/dev/usb/lp0")).nome, QStringLiteral("/dev/usb/lp0"));
    // A file destination without a name falls back to a default one, whereas a queue without a
    // name keeps it empty.
    EXPECT_EQ(leDestino(QStringLiteral("arquivo:")).nome, QStringLiteral("impressao.txt"));
    EXPECT_EQ(leDestino(QStringLiteral("grafica:HP")).tipo, Destino::Tipo::Grafica);
    Ambiente a("MORVALINE_IMPRESSORA_LPT1", "arquivo:x.txt");
    // A job with no port set is treated as LPT1.
    EXPECT_EQ(destinoDaPorta(QString()).nome, QStringLiteral("x.txt"));
}

TEST(CapturaDeImpressao, GuardaOTrabalhoEmVezDeMostrarAJanela)
{
    CapturaDeImpressao captura;
    Trabalho t;
    t.setVisualizar(true);
    t.imp(5, 3, QStringLiteral("oi"));
    EXPECT_TRUE(t.fecha());
    ASSERT_EQ(captura.trabalhos.size(), 1);
    // Page and line count from 1 here; column 3 leaves two blanks before the text.
    EXPECT_EQ(captura.ultimo().linha(1, 5), QStringLiteral("  oi"));
}

TEST(JanelaDeVisualizacaoMatricial, PaginaEImprimeParaASaida)
{
    PastaTemporaria pasta;
    Ambiente a("MORVALINE_IMPRESSORA_LPT1", "arquivo:" + pasta.arquivo(QStringLiteral("p.txt")).toUtf8());
    const Trabalho t = trabalhoPequeno();
    JanelaDeVisualizacao janela(t);
    auto* numero = janela.findChild<QLabel*>(QStringLiteral("numeroDaPagina"));
    ASSERT_NE(numero, nullptr);
    EXPECT_EQ(numero->text(), QStringLiteral("Página 1 de 2"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btProxima")), Qt::LeftButton);
    EXPECT_EQ(numero->text(), QStringLiteral("Página 2 de 2"));
    // A second click on the last page must change nothing: the index, counted from 0, stays at 1.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btProxima")), Qt::LeftButton);
    EXPECT_EQ(janela.paginaAtual(), 1);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btImprimir")), Qt::LeftButton);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // Printing from the window must write the same text that the job itself yields for a file.
    EXPECT_EQ(pasta.le(QStringLiteral("p.txt")), textoSimples(t));
}

namespace {

// A job whose total fell below the last line of its page.
Trabalho trabalhoQueTransborda()
{
    Trabalho t = trabalhoPequeno();
    t.imp(5, 2, QStringLiteral("Total Geral: 10,00"));
    return t;
}

}  // namespace

TEST(SaidaDeImpressao, TrabalhoComTextoForaDaPaginaNaoVaiParaAImpressoraEDizOQueFicouDeFora)
{
    GravadorDeMensagens mensagens;
    PastaTemporaria pasta;
    Ambiente a("MORVALINE_IMPRESSORA_LPT1", "arquivo:" + pasta.arquivo(QStringLiteral("saida.txt")).toUtf8());
    EXPECT_FALSE(trabalhoQueTransborda().fecha());
    // The refusal comes before the destination is opened, so not even an empty file appears.
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("saida.txt"))));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O relatório \"teste\" escreveu fora da página; estes textos não cabem "
                                                 "nela:\nPágina 2, linha 5, coluna 2: \"Total Geral: 10,00\"\n"
                                                 "Nada foi enviado à impressora."));
}

TEST(CapturaDeImpressao, GuardaOTrabalhoQueTransbordaComSeusTransbordos)
{
    CapturaDeImpressao captura;
    // The capture does not hide the problem: fecha still returns false, but the job is kept so
    // that its overflows can be examined.
    EXPECT_FALSE(trabalhoQueTransborda().fecha());
    ASSERT_EQ(captura.trabalhos.size(), 1);
    ASSERT_EQ(captura.ultimo().transbordos().size(), 1);
    EXPECT_EQ(captura.ultimo().transbordos().first().texto.linha, 5);
}

TEST(JanelaDeVisualizacaoMatricial, MostraOQueFicouForaDaPaginaENaoImprime)
{
    const Trabalho t = trabalhoQueTransborda();
    JanelaDeVisualizacao janela(t);
    auto* aviso = janela.findChild<QLabel*>(QStringLiteral("transbordo"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->text().contains(QStringLiteral("Página 2, linha 5, coluna 2: \"Total Geral: 10,00\"")));
    // The preview still opens to show the pages, but a job that lost text cannot be printed from
    // it.
    EXPECT_FALSE(janela.findChild<QPushButton*>(QStringLiteral("btImprimir"))->isEnabled());

    // The same job without the stray total: no warning label exists and printing is enabled.
    const Trabalho certo = trabalhoPequeno();
    JanelaDeVisualizacao semAviso(certo);
    EXPECT_EQ(semAviso.findChild<QLabel*>(QStringLiteral("transbordo")), nullptr);
    EXPECT_TRUE(semAviso.findChild<QPushButton*>(QStringLiteral("btImprimir"))->isEnabled());
}
