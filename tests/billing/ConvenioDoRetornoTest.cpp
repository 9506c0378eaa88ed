#include "app/Sessao.h"
#include "../bank/ArquivoDeRetornoDeTeste.h"
#include "bank/BaixaPorRetorno.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

// A return file names the agreement of its slips: an Itaú line its
// account (agency and account), a Bradesco file the company in its header.
// A payment of another agreement never settles the title of this school's
// agreement that holds the same number.
using escola_das_janelas::Escola;

namespace {

class ConvenioDoRetorno : public BancoDeTeste {
protected:
    // The batch run of the parcel in unit 01 on the account, its remittance
    // file written into the test's folder.
    QString geraNaConta(const Escola& e, int parcela, int conta)
    {
        const QString pastaDasRemessas = pasta.arquivo(QStringLiteral("Remessa"));
        QDir().mkpath(pastaDasRemessas);
        return escola_das_janelas::geraLoteNaConta(e, QStringLiteral("01"), parcela, conta, pastaDasRemessas);
    }
    // The numbers unit 01's titles of the parcel hold, by RGM.
    QStringList numeros(const QString& parcela)
    {
        QStringList n;
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARNUMPAR = ? "
                                 "AND TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' ORDER BY CARNUMMAT"));
        q.addBindValue(parcela);
        q.exec();
        while (q.next())
            n << q.value(0).toString().trimmed();
        return n;
    }
    // Whether the title holding the number is settled, and for how much.
    QString pagoDe(const QString& nosso)
    {
        QString numero = nosso;
        while (numero.startsWith(QLatin1Char('0')))
            numero.remove(0, 1);
        const QVariant v = valor(QStringLiteral("SELECT CAST(CARVALPAG AS NUMERIC(18, 2)) FROM XOVDCAR "
                                                "WHERE TRIM(LEADING '0' FROM TRIM(CARNOSSO)) = ? AND CARDATPAG > '1950-01-01'"),
                                 {numero});
        return v.isNull() ? QStringLiteral("aberto") : v.toString();
    }
    ContextoDaSessao contexto(const Escola& e, int edicao) const
    {
        ContextoDaSessao c;
        c.unidadeDoCaption = QStringLiteral("01");
        c.ano = e.ano;
        c.tipoEscola = edicao;
        return c;
    }
};

}  // namespace

// Two Itaú accounts of one school, each numbering the slips of its own
// batch run: an Itaú return line settles a slip only for the account it
// names (agency 18-21, account 24-28), never the other account's title
// holding the number, nor for a line whose account is blank; the same slip
// paid under its own account afterwards settles it.
TEST_F(ConvenioDoRetorno, AnItauLineSettlesOnlyATitleOfTheAccountItNames)
{
    GravadorDeMensagens mensagens;
    QString erro;
    std::optional<Escola> e = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(e) << erro.toStdString();
    const auto outraConta = escola_das_janelas::cadastraConta({QStringLiteral("341"), QStringLiteral("ITAU"), QStringLiteral("0057"),
                                                               QStringLiteral("0"), QStringLiteral("67890"), QStringLiteral("3"),
                                                               QStringLiteral("109")},
                                                              &erro);
    ASSERT_TRUE(outraConta) << erro.toStdString();
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = e->ano;
    ASSERT_EQ(geraNaConta(*e, 4, e->chaveDaConta), QString());
    ASSERT_EQ(geraNaConta(*e, 5, *outraConta), QString());
    const QStringList daConta = numeros(QStringLiteral("04")), daOutra = numeros(QStringLiteral("05"));
    ASSERT_GE(daConta.size(), 2);
    ASSERT_GE(daOutra.size(), 1);

    const auto linha = [](const QString& nosso, const QString& conta, const char* valor) {
        DetalheDeTeste d{nosso.rightJustified(8, QLatin1Char('0'))};
        d.contaItau = conta;
        d.valor = QString::fromLatin1(valor);
        d.multa = QStringLiteral("0000000000000");
        return d;
    };
    const QString contaDaEscola = QStringLiteral("005700123456"), daOutraConta = QStringLiteral("005700678903");
    const QByteArray arquivo = ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                   .detalhe(linha(daConta[0], daOutraConta, "0000000010001"))  // another account's slip
                                   .detalhe(linha(daConta[1], QString(), "0000000010003"))  // no account named
                                   .detalhe(linha(daConta[1], contaDaEscola, "0000000010002"))
                                   .detalhe(linha(daOutra[0], daOutraConta, "0000000010004"))
                                   .conteudo();
    const auto r = bank::processaRetorno(arquivo, QStringLiteral("MEN01.RET"), cnab::BancoDoRetorno::Itau, contexto(*e, 9));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 2);
    EXPECT_EQ(r.desconhecidos, 2);
    EXPECT_EQ(pagoDe(daConta[0]), QStringLiteral("aberto"));
    EXPECT_EQ(pagoDe(daConta[1]), QStringLiteral("100.02"));
    EXPECT_EQ(pagoDe(daOutra[0]), QStringLiteral("100.04"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE TRIM(LEADING '0' FROM TRIM(BXERRNOSSO)) IN (?, ?)"),
                    {QString::number(daConta[0].toLongLong()), QString::number(daConta[1].toLongLong())}),
              2);
}

// A Bradesco file whose header names another company (columns 27-46) than
// the code the school's remittances carry is another company's: nothing of
// it is written, and the school's title holding a number of its lines stays
// open. The school's own code, written with other leading zeros, is read.
TEST_F(ConvenioDoRetorno, ABradescoFileOfAnotherCompanyIsRefusedWhole)
{
    GravadorDeMensagens mensagens;
    QString erro;
    std::optional<Escola> e = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(e) << erro.toStdString();
    qputenv("MORVALINE_BRADESCO_CODIGO_EMPRESA", "00000000000001234567");
    qputenv("MORVALINE_BRADESCO_ENDERECO", "RUA DAS ESCOLAS 100 - CENTRO - SAO PAULO");
    qputenv("MORVALINE_BRADESCO_PREFIXO_CEP", "01234");
    const auto bradesco = escola_das_janelas::cadastraConta({QStringLiteral("237"), QStringLiteral("BRADESCO"), QStringLiteral("1234"),
                                                             QStringLiteral("5"), QStringLiteral("54321"), QStringLiteral("6"),
                                                             QStringLiteral("009")},
                                                            &erro);
    ASSERT_TRUE(bradesco) << erro.toStdString();
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = e->ano;
    ASSERT_EQ(geraNaConta(*e, 4, *bradesco), QString());
    const QStringList numerosDaConta = numeros(QStringLiteral("04"));
    ASSERT_GE(numerosDaConta.size(), 1);
    DetalheDeTeste d{numerosDaConta[0].rightJustified(11, QLatin1Char('0'))};
    d.empresa = QStringLiteral("00090123400543216");
    d.valor = QStringLiteral("0000000012345");
    d.multa = QStringLiteral("0000000000000");

    const auto outra = bank::processaRetorno(
        ArquivoDeRetornoDeTeste(QStringLiteral("237")).empresaDoHeader(QStringLiteral("00000000000000099999")).detalhe(d).conteudo(),
        QStringLiteral("CB01.RET"), cnab::BancoDoRetorno::Bradesco, contexto(*e, 9));
    EXPECT_FALSE(outra.gravado);
    EXPECT_TRUE(outra.erro.contains(QStringLiteral("00000000000000099999"))) << outra.erro.toStdString();
    EXPECT_EQ(pagoDe(numerosDaConta[0]), QStringLiteral("aberto"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 0);

    const auto daEscola = bank::processaRetorno(
        ArquivoDeRetornoDeTeste(QStringLiteral("237")).empresaDoHeader(QStringLiteral("0000000000001234567 ")).detalhe(d).conteudo(),
        QStringLiteral("CB02.RET"), cnab::BancoDoRetorno::Bradesco, contexto(*e, 9));
    for (const auto& var : {"BRADESCO_CODIGO_EMPRESA", "BRADESCO_ENDERECO", "BRADESCO_PREFIXO_CEP"})
        qunsetenv((QByteArray("MORVALINE_") + var).constData());
    ASSERT_TRUE(daEscola.gravado) << daEscola.erro.toStdString();
    EXPECT_EQ(daEscola.baixados, 1);
    EXPECT_EQ(pagoDe(numerosDaConta[0]), QStringLiteral("123.45"));
}
