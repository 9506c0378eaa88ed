#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Paginacao.h"
#include "platform/textprint/Trabalho.h"

#include <functional>
#include <gtest/gtest.h>

using matricial::Trabalho;

#include "support/ImpressaoQt.h"

namespace {

QStringList primeiras(const Trabalho& t, int pagina, int n) { return t.linhasDaPagina(pagina).mid(0, n); }

}  // namespace

TEST(PaginasDeTexto, TextosCaemNaLinhaENaColunaPedidas)
{
    Trabalho t;
    t.abre();
    t.imp(2, 2, QStringLiteral("ANO LETIVO:2026"));
    t.impNegrito(2, 25, QStringLiteral("ESCOLA MODELO"));
    t.imp(2, 72, QStringLiteral("PAG. 1"));
    t.linhaDupla(4, 2, 10);
    t.impValor(5, 10, 1234.5, QStringLiteral("#,##0.00"));
    t.impValor(6, 10, 5, QStringLiteral("#,##0.00"));
    t.impDireita(6, 30, QStringLiteral("1.234,56"));
    t.imp(7, 5, QStringLiteral("ABCDEF"));
    t.imp(7, 7, QStringLiteral("xy"));  // a later text overwrites the columns it covers
    const QStringList esperado{
        QString(),
        QStringLiteral(" ANO LETIVO:2026        ESCOLA MODELO                                  PAG. 1"),
        QString(),
        QStringLiteral(" ========="),
        QStringLiteral("         1.234,50"),
        QStringLiteral("             5,00     1.234,56"),  // ends at column 30
        QStringLiteral("    ABxyEF"),
        QString(),
    };
    EXPECT_EQ(primeiras(t, 1, 8), esperado);
    EXPECT_EQ(t.linhasDaPagina(1).size(), 66);
}

TEST(PaginasDeTexto, NovaPaginaComecaEmBrancoEAbreEsvaziaOTrabalho)
{
    Trabalho t(matricial::formato32x80());
    t.imp(1, 1, QStringLiteral("velho"));
    t.abre();
    t.imp(1, 1, QStringLiteral("um"));
    t.novaPagina();
    t.imp(3, 4, QStringLiteral("dois"));
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_EQ(t.linha(1, 1), QStringLiteral("um"));
    EXPECT_EQ(t.linha(2, 1), QString());
    EXPECT_EQ(t.linha(2, 3), QStringLiteral("   dois"));
    EXPECT_EQ(t.linhasDaPagina(2).size(), 32);
    EXPECT_EQ(t.linha(3, 1), QString());  // no such page
}

TEST(PaginasDeTexto, EstiloPadraoNegritoValeParaOsTextosSemEstiloProprio)
{
    Trabalho t;
    t.setNegritoPadrao(true);
    t.imp(1, 1, QStringLiteral("a"));
    t.impCondensado(2, 1, QStringLiteral("b"));
    t.setNegritoPadrao(false);
    t.imp(3, 1, QStringLiteral("c"));
    const auto& textos = t.pagina(0).textos;
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[0].negrito);
    EXPECT_TRUE(textos[1].negrito);
    EXPECT_TRUE(textos[1].condensado);
    EXPECT_FALSE(textos[2].negrito);
}

TEST(PaginasDeTexto, AcentosSaoTrocadosQuandoOTrabalhoPede)
{
    Trabalho t;
    t.imp(1, 1, QStringLiteral("AÇÃO Média 1º ano, 2ª série, pão è ñ"));
    EXPECT_EQ(t.linha(1, 1), QStringLiteral("ACAO Media 1o ano, 2a serie, pao e n"));
    t.setTiraAcentos(false);
    EXPECT_EQ(t.linha(1, 1), QStringLiteral("AÇÃO Média 1º ano, 2ª série, pão è ñ"));
}

TEST(PaginasDeTexto, TextoForaDaPaginaEErroDoTrabalhoENaoEntraNaPagina)
{
    struct Caso {
        const char* oque;
        matricial::Formato formato;
        matricial::Texto texto;
        bool cabe;
    };
    const auto f80 = matricial::formato66x80();
    const auto f132 = matricial::formato66x132Paisagem();
    const QList<Caso> casos{
        {"última linha", f80, {66, 1, QStringLiteral("fim")}, true},
        {"abaixo da última linha", f80, {67, 1, QStringLiteral("perdido")}, false},
        {"linha 0", f80, {0, 1, QStringLiteral("acima")}, false},
        {"coluna 0", f80, {1, 0, QStringLiteral("esquerda")}, false},
        {"até a coluna 80", f80, {1, 75, QStringLiteral("123456")}, true},
        {"passa da coluna 80", f80, {1, 75, QStringLiteral("1234567")}, false},
        {"brancos finais não se perdem", f80, {1, 75, QStringLiteral("123456    ")}, true},
        {"134 condensados da coluna 2 cabem em 80", f80, {1, 2, QString(134, QLatin1Char('-')), false, true}, true},
        {"135 condensados da coluna 2 não cabem", f80, {1, 2, QString(135, QLatin1Char('-')), false, true}, false},
        {"132 colunas em paisagem", f132, {1, 1, QString(132, QLatin1Char('x'))}, true},
        {"133 colunas em paisagem", f132, {1, 1, QString(133, QLatin1Char('x'))}, false},
    };
    for (const Caso& c : casos) {
        Trabalho t(c.formato);
        t.novaPagina();
        t.imprime(c.texto);
        EXPECT_EQ(t.transbordos().isEmpty(), c.cabe) << c.oque;
        EXPECT_EQ(t.pagina(1).textos.size(), c.cabe ? 1 : 0) << c.oque;
        if (!c.cabe) {
            ASSERT_EQ(t.transbordos().size(), 1) << c.oque;
            EXPECT_EQ(t.transbordos().first(), (matricial::Transbordo{2, c.texto})) << c.oque;
        }
    }
    // The blanks past the edge are not sent (the printer would start a new line).
    Trabalho t;
    t.imp(1, 75, QStringLiteral("123456    "));
    t.imp(2, 1, QStringLiteral("ab  "));
    EXPECT_EQ(t.pagina(0).textos.at(0).texto, QStringLiteral("123456"));
    EXPECT_EQ(t.pagina(0).textos.at(1).texto, QStringLiteral("ab  "));
}

// A field of varying length at the right edge prints whole: normal while it
// fits, condensed when only that fits, a blank before the next field.
TEST(PaginasDeTexto, CampoNaLarguraCondensaQuandoNormalNaoCabe)
{
    struct Caso {
        int coluna;
        const char* texto;
        bool condensado;
        int colunaFinal = 0;  // the room ends before the page number
    };
    const QList<Caso> casos{
        {70, "5555-1000", false},
        {70, "(11) 5555-1000", true},
        {72, "(011) 5555-1000", true},
        {2, "(11) 5555-1000", false},
        {30, "01 - COLEGIO DE TAMANHO MEDIO LTDA", false, 69},
        {30, "01 - COLEGIO DE TAMANHO MEDIO LTDA ENSINO", true, 69},
        // The next field starts at 23: a text ending at 22 would touch it.
        {2, "Vr.prev. : 83.850,00", false, 22},
        {2, "Vr.prev. : 883.850,00", true, 22},
    };
    for (const Caso& c : casos) {
        Trabalho t;
        t.impNaLargura(10, c.coluna, QString::fromLatin1(c.texto), c.colunaFinal);
        EXPECT_TRUE(t.transbordos().isEmpty()) << c.texto;
        ASSERT_EQ(t.pagina(0).textos.size(), 1) << c.texto;
        EXPECT_EQ(t.pagina(0).textos.first(), (matricial::Texto{10, c.coluna, QString::fromLatin1(c.texto), false,
                                                                c.condensado}))
            << c.texto;
    }
}

// An amount through a mask prints as impValor while it ends within its room,
// condensed when a total in the millions would pass it.
TEST(PaginasDeTexto, ValorNaLarguraCondensaSoOQueNaoCabe)
{
    struct Caso {
        int coluna;
        double valor;
        int colunaFinal;
        const char* texto;
        bool condensado;
    };
    const QList<Caso> casos{
        {71, 1234.5, 0, "1.234,50", false},
        {71, 3510000, 0, "3.510.000,00", true},
        {60, 123456.78, 72, "123.456,78", false},
        {60, 1275000, 68, "1.275.000,00", true},
        // Ending at 72 it would touch the next field at 73.
        {61, 1250000, 72, "1.250.000,00", true},
        {61, 125000, 72, "125.000,00", false},
    };
    for (const Caso& c : casos) {
        Trabalho t;
        t.impValorNaLargura(10, c.coluna, c.valor, QStringLiteral("#,##0.00"), c.colunaFinal, true);
        t.impValorNaLargura(11, c.coluna, db::Dinheiro::deReais(c.valor), QStringLiteral("#,##0.00"), c.colunaFinal);
        EXPECT_TRUE(t.transbordos().isEmpty()) << c.texto;
        ASSERT_EQ(t.pagina(0).textos.size(), 2) << c.texto;
        const QString texto = QString::fromLatin1(c.texto).rightJustified(8);
        EXPECT_EQ(t.pagina(0).textos.at(0), (matricial::Texto{10, c.coluna, texto, true, c.condensado})) << c.texto;
        EXPECT_EQ(t.pagina(0).textos.at(1), (matricial::Texto{11, c.coluna, texto, false, c.condensado})) << c.texto;
    }
}

// A value in its room between two columns: as it stands while it fits, else
// condensed and ending at the room's last column (at 17 characters per inch
// condensing cannot narrow it: it ends there all the same).
TEST(PaginasDeTexto, TextoNoEspacoCondensaSoOQueNaoCabeETerminaNoFimDoEspaco)
{
    struct Caso {
        matricial::Formato formato;
        int coluna, colunaFinal;
        const char* texto;
        bool aDireita;
        int colunaImpressa;
        bool condensado;
    };
    const QList<Caso> casos{
        {matricial::formato66x80(), 70, 77, "9.999,99", true, 70, false},
        {matricial::formato66x80(), 70, 77, "10.000,00", true, 72, true},
        {matricial::formato66x80(), 61, 70, "123.456,78", false, 61, false},
        {matricial::formato66x80(), 61, 70, "1.234.567,89", false, 63, true},
        {matricial::formato66x132(), 70, 77, "1.234.567,89", true, 66, true},
    };
    for (const Caso& c : casos) {
        Trabalho t(c.formato);
        matricial::impNoEspaco(t, 10, c.coluna, c.colunaFinal, QString::fromLatin1(c.texto), c.aDireita);
        ASSERT_EQ(t.pagina(0).textos.size(), 1) << c.texto;
        EXPECT_EQ(t.pagina(0).textos.first(),
                  (matricial::Texto{10, c.colunaImpressa, QString::fromLatin1(c.texto), false, c.condensado}))
            << c.texto;
    }
}

// A condensed total moves left only when it would pass the next column; the
// column after a condensed text is the first its letters leave clear; a
// condensed name too long for its room flows over the next line.
TEST(PaginasDeTexto, CondensadoAteUmaColunaEDepoisDeleEEmLinhas)
{
    Trabalho t;
    matricial::impCondensadoAte(t, 30, 40, QStringLiteral("9.999,99"), 44);
    matricial::impCondensadoAte(t, 31, 40, QStringLiteral("33.150.850,00"), 44);
    EXPECT_EQ(t.pagina(0).textos.at(0).coluna, 40);
    EXPECT_EQ(t.pagina(0).textos.at(1).coluna, 37);
    EXPECT_TRUE(t.pagina(0).textos.at(1).condensado);
    EXPECT_EQ(matricial::colunaAposCondensado(t, 88, QStringLiteral("(11) 90005-77777")), 98);
    EXPECT_EQ(matricial::colunaAposCondensado(t, 88, QString()), 88);
    const QString nome = QStringLiteral("ANA CAROLINA DE ASSUNCAO ANA CAROLINA DE ASSUNCAO");
    EXPECT_EQ(matricial::impCondensadoEmLinhas(t, 40, 15, 39, nome), 2);
    EXPECT_EQ(t.linha(1, 40), QString(14, QLatin1Char(' ')) + QStringLiteral("ANA CAROLINA DE ASSUNCAO ANA CAROLINA DE"));
    EXPECT_EQ(t.linha(1, 41), QString(14, QLatin1Char(' ')) + QStringLiteral("ASSUNCAO"));
    EXPECT_EQ(matricial::impCondensadoEmLinhas(t, 43, 15, 39, QStringLiteral("ANA SOUZA")), 1);
}

TEST(PaginasDeTexto, PalavrasEmLinhasQuebramSoNosBrancosEGuardamAsPalavrasInteiras)
{
    EXPECT_EQ(matricial::emLinhas(matricial::palavras(QStringLiteral("um  dois tres")), 8),
              (QStringList{QStringLiteral("um dois"), QStringLiteral("tres")}));
    EXPECT_EQ(matricial::emLinhas({QStringLiteral("ligue"), QStringLiteral("(11) 5555-1000"), QStringLiteral("hoje")}, 12),
              (QStringList{QStringLiteral("ligue"), QStringLiteral("(11) 5555-1000"), QStringLiteral("hoje")}));
    EXPECT_EQ(matricial::emLinhas({QStringLiteral("ligue"), QStringLiteral("(11) 5555-1000")}, 20),
              (QStringList{QStringLiteral("ligue (11) 5555-1000")}));
    EXPECT_TRUE(matricial::emLinhas({}, 10).isEmpty());
}

// A text longer than its line keeps every character: as it stands when it
// fits, else flowed at its blanks with its indent on the first line, a word
// longer than a line (a path) cut at the width.
TEST(PaginasDeTexto, TextoEmLinhasGuardaORecuoECortaOQueNaoTemBrancos)
{
    struct Caso {
        const char* texto;
        int largura;
        QStringList linhas;
    };
    const QList<Caso> casos{
        {"   de R$ 10,00  ", 14, {"   de R$ 10,00  "}},
        {"   Recebemos de ANA MARIA", 12, {"   Recebemos", "de ANA MARIA"}},
        {"Arquivo: /srv/retorno/2011/CB0101.RET", 12, {"Arquivo:", "/srv/retorno", "/2011/CB0101", ".RET"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(matricial::linhasDoTexto(QString::fromLatin1(c.texto), c.largura), c.linhas) << c.texto;

    Trabalho t;
    EXPECT_EQ(t.impEmLinhas(5, 71, QStringLiteral("ANA MARIA DA SILVA")), 2);
    EXPECT_EQ(t.linha(1, 5), QString(70, ' ') + "ANA MARIA");
    EXPECT_EQ(t.linha(1, 6), QString(70, ' ') + "DA SILVA");
    EXPECT_TRUE(t.transbordos().isEmpty());
}

// The pieces of a sentence stay at their columns while each ends before the
// next; a long field makes the sentence flow from the first column instead of
// printing over the words after it.
TEST(PaginasDeTexto, PartesDeUmaFraseFicamNasColunasOuCorremJuntas)
{
    const auto partes = [](const QString& nome) {
        return QList<std::pair<int, QString>>{{2, "menor"}, {8, nome}, {50, ", regularmente  matriculado"}};
    };
    Trabalho curto;
    EXPECT_EQ(curto.impPartes(3, partes("ANA")), 1);
    EXPECT_EQ(curto.linha(1, 3), " menor ANA" + QString(39, ' ') + ", regularmente  matriculado");

    Trabalho longo;
    const QString nome = "JOSE " + QString(45, 'X');
    EXPECT_EQ(longo.impPartes(3, partes(nome)), 2);
    EXPECT_EQ(longo.linha(1, 3), " menor JOSE " + QString(45, 'X') + ", regularmente");
    EXPECT_EQ(longo.linha(1, 4), " matriculado");
    EXPECT_TRUE(longo.transbordos().isEmpty());
}

TEST(PaginasDeTexto, TransbordosDizemPaginaLinhaColunaETexto)
{
    Trabalho t;
    t.imp(58, 2, QStringLiteral("cabe"));
    t.novaPagina();
    t.impNegrito(67, 50, QStringLiteral("Total Geral: 1.234,00"));
    t.imp(3, 79, QStringLiteral("PAG.: 2"));
    EXPECT_EQ(t.descricaoDosTransbordos(),
              QStringList({QStringLiteral("Página 2, linha 67, coluna 50: \"Total Geral: 1.234,00\""),
                           QStringLiteral("Página 2, linha 3, coluna 79: \"PAG.: 2\"")}));
    t.abre();
    EXPECT_TRUE(t.transbordos().isEmpty());
}


namespace {

// Rows of a list under a one-line header on 10-line pages whose body ends at
// line 7 (limit 8); returns each page's lines 1 to 10 joined by "|".
QStringList paginasDaLista(matricial::Paginacao::Inicio inicio,
                           const std::function<void(Trabalho&, matricial::Paginacao&)>& corpo)
{
    Trabalho t(matricial::Formato{10, 80, 6, 10});
    matricial::Paginacao p(
        t,
        [&t](int pagina) {
            t.imp(1, 1, QStringLiteral("CAB %1").arg(pagina));
            return 3;
        },
        8, inicio);
    corpo(t, p);
    QStringList paginas;
    for (int i = 1; i <= t.paginas(); ++i)
        paginas << t.linhasDaPagina(i).join(QLatin1Char('|'));
    EXPECT_TRUE(t.transbordos().isEmpty());
    return paginas;
}

}  // namespace

TEST(PaginacaoDeLista, LinhasAteOLimiteDepoisCabecalhoNaPaginaSeguinte)
{
    const auto seis = [](Trabalho& t, matricial::Paginacao& p) {
        for (int i = 1; i <= 6; ++i) {
            t.imp(p.linha, 2, QString::number(i));
            p.avanca();
        }
    };
    EXPECT_EQ(paginasDaLista(matricial::Paginacao::Inicio::Agora, seis),
              (QStringList{"CAB 1|| 1| 2| 3| 4| 5|||", "CAB 2|| 6|||||||"}));
    // Five rows end the page: the list that stops there leaves no page of
    // only its header when the header waits for a row.
    const auto cinco = [](Trabalho& t, matricial::Paginacao& p) {
        for (int i = 1; i <= 5; ++i) {
            t.imp(p.linha, 2, QString::number(i));
            p.avanca();
        }
    };
    EXPECT_EQ(paginasDaLista(matricial::Paginacao::Inicio::Agora, cinco).size(), 2);
    EXPECT_EQ(paginasDaLista(matricial::Paginacao::Inicio::AoEscrever,
                             [&](Trabalho& t, matricial::Paginacao& p) {
                                 p.comecaSePendente();
                                 cinco(t, p);
                             }),
              (QStringList{"CAB 1|| 1| 2| 3| 4| 5|||"}));
}

TEST(PaginacaoDeLista, BlocoQueNaoCabeAntesDoLimiteComecaAPaginaSeguinte)
{
    const auto grupos = [](int linhasDoBloco) {
        return [linhasDoBloco](Trabalho& t, matricial::Paginacao& p) {
            for (int i = 1; i <= 3; ++i) {
                t.imp(p.linha, 2, QString::number(i));
                p.avanca();
            }
            p.reserva(linhasDoBloco);
            t.imp(p.linha, 2, QStringLiteral("Total"));
            p.pula(1);
            t.imp(p.linha, 2, QStringLiteral("Geral"));
        };
    };
    // Lines 6 and 7 still belong to the body: a block of two stays.
    EXPECT_EQ(paginasDaLista(matricial::Paginacao::Inicio::Agora, grupos(2)),
              (QStringList{"CAB 1|| 1| 2| 3| Total| Geral|||"}));
    EXPECT_EQ(paginasDaLista(matricial::Paginacao::Inicio::Agora, grupos(3)),
              (QStringList{"CAB 1|| 1| 2| 3|||||", "CAB 2|| Total| Geral||||||"}));
}
