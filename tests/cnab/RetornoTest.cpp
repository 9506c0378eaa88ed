#include "cnab/Retorno.h"
#include "cnab/layouts/Retornos.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char* nome)
{
    QFile f(QStringLiteral(MORVALINE_SHARED_FIXTURES "/bank-returns/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

QByteArray soLf(QByteArray conteudo) { return conteudo.replace("\r\n", "\n"); }

}  // namespace

TEST(RetornoItau, ReadsTheSampleFileWithCrLfAndWithLf)
{
    const QByteArray crlf = fixture("itau-sample.ret");
    ASSERT_TRUE(crlf.contains("\r\n"));
    for (const QByteArray& conteudo : {crlf, soLf(crlf)}) {
        const auto r = cnab::leRetorno(conteudo, cnab::BancoDoRetorno::Itau);
        EXPECT_TRUE(r.temHeader);
        EXPECT_EQ(r.bancoDoHeader, QStringLiteral("341"));
        ASSERT_EQ(r.detalhes.size(), 4);
        const auto& d = r.detalhes[0];
        EXPECT_EQ(d.linha, 2);
        EXPECT_EQ(d.nossoNumero, QStringLiteral("00231327"));
        EXPECT_EQ(d.ocorrencia, QStringLiteral("06"));
        EXPECT_EQ(d.dataPagamento, QDate(2013, 6, 20));
        EXPECT_EQ(d.valorPago, 20997);
        EXPECT_EQ(r.detalhes[1].ocorrencia, QStringLiteral("25"));
        EXPECT_EQ(r.detalhes[2].valorPago, 39209);
        EXPECT_EQ(r.detalhes[3].valorPago, 34067);
        EXPECT_EQ(r.detalhes[3].nossoNumero, QStringLiteral("00237636"));
    }
}

TEST(RetornoBradesco, ReadsTheSampleFileWithCrLfAndWithLf)
{
    const QByteArray crlf = fixture("bradesco-sample.ret");
    for (const QByteArray& conteudo : {crlf, soLf(crlf)}) {
        const auto r = cnab::leRetorno(conteudo, cnab::BancoDoRetorno::Bradesco);
        EXPECT_EQ(r.bancoDoHeader, QStringLiteral("237"));
        ASSERT_EQ(r.detalhes.size(), 6);
        const auto& d = r.detalhes[0];
        EXPECT_EQ(d.nossoNumero, QStringLiteral("00000000030"));
        EXPECT_EQ(d.ocorrencia, QStringLiteral("02"));
        EXPECT_EQ(d.dataPagamento, QDate(2015, 5, 15));
        EXPECT_EQ(d.valorPago, 145000);
        EXPECT_EQ(d.dataCredito, QDate(2015, 5, 15));
        EXPECT_EQ(r.detalhes[1].nossoNumero, QStringLiteral("51350000004"));  // its digit "P" is column 82
        EXPECT_FALSE(r.detalhes[1].dataCredito.isValid());                    // blank credit date
        EXPECT_EQ(r.detalhes[5].ocorrencia, QStringLiteral("10"));
    }
}

TEST(Retorno, AHeaderOfAnotherBankStopsTheReading)
{
    const auto r = cnab::leRetorno(fixture("bradesco-sample.ret"), cnab::BancoDoRetorno::Itau);
    EXPECT_EQ(r.bancoDoHeader, QStringLiteral("237"));
    EXPECT_TRUE(r.detalhes.isEmpty());
}

TEST(Retorno, ShortBlankAndUnreadableLinesDoNotCrash)
{
    const QByteArray conteudo = QByteArray("0") + QByteArray(75, ' ') + "341\n\n" + "1" + QByteArray(20, 'x') + "\n";
    const auto r = cnab::leRetorno(conteudo, cnab::BancoDoRetorno::Itau);
    ASSERT_EQ(r.detalhes.size(), 1);
    EXPECT_EQ(r.detalhes[0].valorPago, 0);
    EXPECT_FALSE(r.detalhes[0].dataPagamento.isValid());
}

TEST(RemessaBancoDoBrasil, TheTitleColumnsOfALineReadBack)
{
    const QString linha = QString(181, QLatin1Char('x')) + QStringLiteral("91234567890") + QStringLiteral("X") +
                          QStringLiteral("12345") + QString(52, QLatin1Char(' '));
    ASSERT_EQ(linha.size(), 250);
    const auto c = cnab::le(cnab::layouts::detalheRemessaBancoDoBrasil250(), linha);
    EXPECT_EQ(c.value(QStringLiteral("marca")), QStringLiteral("9"));
    EXPECT_EQ(c.value(QStringLiteral("nosso número")), QStringLiteral("91234567890"));
    EXPECT_EQ(c.value(QStringLiteral("dígito")), QStringLiteral("X"));
    EXPECT_EQ(c.value(QStringLiteral("RGM")), QStringLiteral("12345"));
}
