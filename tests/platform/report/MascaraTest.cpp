#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mascara.h"

#include <QDate>
#include <gtest/gtest.h>

#include "support/ImpressaoQt.h"

TEST(Mascaras, NumerosComoNoPapel)
{
    struct Caso {
        double valor;
        const char* mascara;
        const char* esperado;
    };
    const Caso casos[] = {
        {1234.5, "###,##0.00", "1.234,50"},
        {1234567.891, "#,###,##0.00", "1.234.567,89"},
        {0, "###,##0.00", "0,00"},
        {0.5, "#.00", ",50"},
        {10, "#.00", "10,00"},
        {3, "00", "03"},
        {150.5, "0.00", "150,50"},
        {2.675, "0.00", "2,68"},
        {-12.5, "#,##0.00", "-12,50"},
        {-0.001, "0.00", "0,00"},
        {1234.5, "R$ ###,##0.00", "R$ 1.234,50"},
        {12.3456, "##0.00%", "12,35%"},
        {5, "##,#00.00", "05,00"},
        {7, "##0", "7"},
        {7.25, "0.##", "7,25"},
        {7.2, "0.##", "7,2"},
        {7, "0.##", "7"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ui::formataMascara(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.mascara;
        // An exact amount of the same value is written the same way.
        EXPECT_EQ(ui::formataMascara(db::Dinheiro::deReais(c.valor), QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.esperado))
            << c.valor << " " << c.mascara;
    }
}

// Amounts whose floating-point sum lands just under a half cent: written
// exactly they round as on paper.
TEST(Mascaras, ValoresExatosArredondamComoNoPapel)
{
    struct Caso {
        qint64 unidades;  // 1/10,000 of a real
        const char* mascara;
        const char* esperado;
    };
    const Caso casos[] = {
        {148140000050, "###,###,##0.00", "14.814.000,01"},  // 120.000 x 123,45 + 0,0050
        {-50, "###,##0.00", "-0,01"},                         // 102,03 - 102,035
        {-49, "###,##0.00", "0,00"},
        {10050, "0.00", "1,01"},
        {1020337, "###,##0.00", "102,03"},
        {1020337, "0.0000", "102,0337"},
        {5, "0.00000", "0,00050"},
        {999999999999999, "#,##0.00", "100.000.000.000,00"},
        {-9223372036854775807LL - 1, "0", "-922337203685478"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ui::formataMascara(db::Dinheiro::deUnidades(c.unidades), QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.esperado))
            << c.unidades << " " << c.mascara;
}

TEST(Mascaras, ValoresDeLinhas)
{
    EXPECT_EQ(ui::formataValor(QDate(2026, 3, 5), QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2026"));
    EXPECT_EQ(ui::formataValor(QDate(2026, 3, 5), QString()), QStringLiteral("05/03/2026"));
    EXPECT_EQ(ui::formataValor(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QStringLiteral("dd/mm/yyyy hh:nn")),
              QStringLiteral("05/03/2026 14:07"));
    EXPECT_EQ(ui::formataValor(1234.5, QStringLiteral("###,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(ui::formataValor(150.5, QString()), QStringLiteral("150,5"));
    // A number under a date mask is written plain; the next number mask is its own.
    EXPECT_EQ(ui::formataValor(1234.5, QStringLiteral("dd/mm/yyyy")), QStringLiteral("1234,5"));
    EXPECT_EQ(ui::formataValor(1234.5, QStringLiteral("###,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(ui::formataValor(QStringLiteral("JOÃO"), QStringLiteral("0.00")), QStringLiteral("JOÃO"));
    EXPECT_EQ(ui::formataValor(QVariant(), QStringLiteral("0.00")), QString());
}

// Amounts held exactly are written in the Brazilian format without passing
// through a floating value, so a half cent is never lost on the way.
TEST(FormatosBR, DinheiroEscritoSemPassarPorDouble)
{
    struct Caso {
        qint64 unidades;  // 1/10,000 of a real
        int casas;
        const char* esperado;
    };
    const Caso casos[] = {
        {12345000, 2, "1.234,50"},
        {0, 2, "0,00"},
        {-125000, 2, "-12,50"},
        {-10, 2, "0,00"},
        {10050, 2, "1,01"},      // 1,005: as a double just under the half cent
        {1020350, 2, "102,04"},  // 102,035
        {1234567891, 2, "123.456,79"},
        {12345, 0, "1"},
        {12345, 4, "1,2345"},
    };
    for (const Caso& c : casos) {
        const db::Dinheiro d = db::Dinheiro::deUnidades(c.unidades);
        EXPECT_EQ(ui::numeroBR(d, c.casas), QString::fromUtf8(c.esperado)) << c.unidades << " " << c.casas;
        if (c.casas == 2)
            EXPECT_EQ(ui::dinheiroBR(d), QString::fromUtf8(c.esperado)) << c.unidades;
    }
    // Whole cents print as the floating format always printed them.
    for (double v : {0.1, 0.2, 1234.56, -7.3, 99999.99})
        EXPECT_EQ(ui::dinheiroBR(db::Dinheiro::deReais(v)), ui::dinheiroBR(v)) << v;
}

// Every money box reads the Brazilian way: "." groups thousands, "," is the
// decimal mark; a text that could be read two ways or is no number is refused.
TEST(FormatosBR, NumeroDigitadoComPontoDeMilharEVirgulaDecimal)
{
    struct Caso {
        const char* texto;
        bool aceito;
        double valor;
    };
    const Caso casos[] = {
        {"1.150", true, 1150},
        {"1.150,50", true, 1150.5},
        {"1.234.567,89", true, 1234567.89},
        {"150.000", true, 150000},
        {"1150", true, 1150},
        {"1150,5", true, 1150.5},
        {" 0,99 ", true, 0.99},
        {",50", true, 0.5},
        {"-12,5", true, -12.5},
        {"1,15", true, 1.15},
        {"1.15", false, 0},
        {"1150.50", false, 0},
        {"1.1500", false, 0},
        {"12.34,56", false, 0},
        {"1,150.00", false, 0},
        {"1.150,", false, 0},
        {"1,2,3", false, 0},
        {"R$ 10", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {",", false, 0},
        {"-", false, 0},
    };
    for (const Caso& c : casos) {
        bool ok = !c.aceito;
        const double v = ui::leNumeroBR(QString::fromUtf8(c.texto), &ok);
        EXPECT_EQ(ok, c.aceito) << c.texto;
        EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    }
    EXPECT_EQ(ui::numeroInvalido(QStringLiteral("Valor:"), QStringLiteral(" 1.15")),
              QStringLiteral("Valor: \"1.15\" não é um valor válido. Escreva os milhares com ponto e os centavos com "
                             "vírgula (1.150,00)."));
}

// Every day of four centuries, and the first and last years, read as a
// date format would write them.
TEST(FormatosBR, DataComoOFormatoDeDatasAEscreve)
{
    for (QDate d(1900, 1, 1); d <= QDate(2300, 12, 31); d = d.addDays(1))
        ASSERT_EQ(ui::dataBR(d), d.toString(QStringLiteral("dd/MM/yyyy")));
    for (const QDate& d : {QDate(1, 1, 1), QDate(9, 3, 4), QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1),
                           QDate(-5, 6, 7)})
        EXPECT_EQ(ui::dataBR(d), d.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(ui::dataBR(QDate()).isNull());
}

// The one rule for a parcel, day, month or event code written with two
// digits: a number wider than two keeps its digits, a negative its sign,
// and a typed text that is no number from 0 to 99 becomes "00".
TEST(FormatosBR, DoisDigitos)
{
    const std::pair<int, const char*> numeros[] = {{0, "00"}, {5, "05"}, {12, "12"}, {99, "99"}, {100, "100"}, {913, "913"},
                                                   {-5, "-5"}, {-12, "-12"}};
    for (const auto& [n, esperado] : numeros)
        EXPECT_EQ(ui::doisDigitos(n), QLatin1String(esperado)) << n;
    const std::pair<const char*, const char*> digitados[] = {{"5", "05"},  {" 7 ", "07"}, {"13", "13"}, {"00", "00"},
                                                             {"", "00"},   {"ab", "00"}, {"100", "00"}, {"-1", "00"},
                                                             {"1,5", "00"}, {"099", "99"}};
    for (const auto& [texto, esperado] : digitados)
        EXPECT_EQ(ui::doisDigitos(QString::fromLatin1(texto)), QLatin1String(esperado)) << texto;
}

// A locate box finds a name by its start as the clerk types it, without
// its accents or in any case; what was typed must be the name's start.
TEST(FormatosBR, OInicioDeUmNomeSemAcentosNemCaixa)
{
    const struct {
        const char* nome;
        const char* digitado;
        bool acha;
    } casos[] = {
        {"ÉRICO SOUZA", "ERICO", true}, {"ÉRICO SOUZA", "eri", true},    {"ÁGUA MINERAL", "agua", true},
        {"CONCEIÇÃO", "CONCEICAO", true}, {"ERICO", "ÉRI", true},        {"ZÉLIA", "ZE", true},
        {"ÉRICO", "RICO", false},       {"ÉRICO", "ERICOS", false},      {"ÉRICO", "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ui::comecaCom(QString::fromUtf8(c.nome), QString::fromUtf8(c.digitado)), c.acha) << c.nome << " / " << c.digitado;
}
