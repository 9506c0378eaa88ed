#include "app/Sessao.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "billing/TFrm_recup_carnosso.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace billing;
using Situacao = ResultadoDaRestauracao::Situacao;

namespace {

// A title line of a Banco do Brasil remittance of 250 columns: record "10",
// the nosso número at 182, its digit at 193, the RGM at 194.
QByteArray linhaDeTitulo(const char* nosso, char digito, const char* rgm)
{
    QByteArray l(250, ' ');
    l.replace(0, 2, "10");
    l.replace(181, 11, nosso);
    l[192] = digito;
    l.replace(193, 5, rgm);
    return l;
}

class Restauracao : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        sessao().UsuarioLogado = QStringLiteral("ADMIN");
        sessao().UnidadeAtual = QStringLiteral("01");
        // 00011 lost its number; 00012 still has one; 00013 is of parcel 05; 00014 of unit 02.
        titulo("01", "00011", "04", nullptr);
        titulo("01", "00012", "04", "90000000012");
        titulo("01", "00013", "05", nullptr);
        titulo("02", "00014", "04", nullptr);
        titulo("01", "00015", "04", nullptr);
        QByteArray header(250, ' ');
        header.replace(0, 9, "0REMESSA1");
        header.replace(181, 11, "12345678901");  // not a title line
        QByteArray arquivo = header + "\r\n";
        for (const QByteArray& l : {linhaDeTitulo("90000001234", '5', "00011"), linhaDeTitulo("90000009999", 'X', "00012"),
                                    linhaDeTitulo("90000005555", '1', "00013"), linhaDeTitulo("90000004444", '2', "00014"),
                                    linhaDeTitulo("90000001515", '7', "00015")})
            arquivo += l + "\r\n";
        pasta.escreve(QStringLiteral("remessa.rem"), arquivo + QByteArray(250, '9').replace(181, 1, "8") + "\r\n");
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }
    void titulo(const char* unidade, const char* rgm, const char* parcela, const char* nosso)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARNOSSO) "
                               "VALUES (?, '2026', ?, 'P', ?, 100, ?)"),
                {unidade, rgm, parcela, nosso ? QVariant(nosso) : QVariant(QMetaType::fromType<QString>())});
    }
    QString nosso(const char* rgm)
    {
        return valor(QStringLiteral("SELECT COALESCE(CARNOSSO, '') || '-' || COALESCE(CARDIGITO, '') FROM XOVDCAR "
                                    "WHERE CARNUMMAT = ?"),
                     {rgm})
            .toString();
    }
    ResultadoDaRestauracao restaura()
    {
        return restauraNossoNumero(QStringLiteral("01"), pasta.arquivo(QStringLiteral("remessa.rem")), QStringLiteral("2026"), QStringLiteral("04"));
    }
    QByteArray naoAchou() { return pasta.le(QStringLiteral("naoachou.txt")); }

    GravadorDeMensagens mensagens;
};

const QByteArray kNaoAchados = "Nao achou RGM - 00013\r\nNao achou RGM - 00014\r\n";

}  // namespace

TEST_F(Restauracao, RestoresTheTitlesThatLostTheirNumberAndListsTheOthers)
{
    const ResultadoDaRestauracao r = restaura();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.restaurados, 2);
    EXPECT_EQ(nosso("00011"), QStringLiteral("90000001234-5"));
    EXPECT_EQ(nosso("00015"), QStringLiteral("90000001515-7"));
    EXPECT_EQ(nosso("00012"), QStringLiteral("90000000012-"));  // never overwritten
    EXPECT_EQ(nosso("00013"), QStringLiteral("-"));             // another parcel
    EXPECT_EQ(nosso("00014"), QStringLiteral("-"));             // another unit
    EXPECT_EQ(naoAchou(), kNaoAchados);
    const QString log = QString::fromLatin1(pasta.le(QStringLiteral("ADMINxov.log")));
    EXPECT_EQ(log.count(QStringLiteral("ADMIN restauração do nosso n.o   ")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" gravação Ano:2026")));

    // A second run restores nothing and lists the same RGMs.
    const ResultadoDaRestauracao segunda = restaura();
    EXPECT_EQ(segunda.restaurados, 0);
    EXPECT_EQ(naoAchou(), kNaoAchados);
}

TEST_F(Restauracao, AFailedUpdateIsReportedAndTheRunGoesOn)
{
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'recusado'"));
    executa(QStringLiteral("CREATE TRIGGER RECUSA_00011 FOR XOVDCAR BEFORE UPDATE AS BEGIN IF (NEW.CARNUMMAT = '00011') "
                           "THEN EXCEPTION RECUSA; END"));
    const ResultadoDaRestauracao r = restaura();
    ASSERT_EQ(r.situacao, Situacao::Concluida);
    EXPECT_EQ(r.restaurados, 1);
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("RGM 00011 (linha 2): "))) << r.falhas[0].toStdString();
    EXPECT_EQ(nosso("00011"), QStringLiteral("-"));
    EXPECT_EQ(nosso("00015"), QStringLiteral("90000001515-7"));
    EXPECT_EQ(naoAchou(), kNaoAchados);
}

// A number the file gives back that another title of the bank holds (a
// title of another unit or year, open or settled) is not given a second
// time: the title stays without it, the run names the number and its
// holder in the program's words, and the other titles are restored.
TEST_F(Restauracao, ANumberAnotherTitleOfTheBankHoldsIsNotGivenAgain)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '001'"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARNOSSO, "
                           "CARNUMBAN) VALUES ('03', '2026', '00016', 'P', '04', 100, '90000001234', '001')"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARNOSSO, "
                           "CARNUMBAN, CARDATPAG) VALUES ('01', '2019', '00017', 'P', '04', 100, '90000001515', '001', "
                           "DATE '2019-04-10')"));
    const ResultadoDaRestauracao r = restaura();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.restaurados, 0);
    ASSERT_EQ(r.falhas.size(), 2);
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("RGM 00011 (linha 2): O nosso número 90000001234 do banco 001 já é de outro título"))) << r.falhas[0].toStdString();
    EXPECT_TRUE(r.falhas[0].contains(QStringLiteral("00016"))) << r.falhas[0].toStdString();
    EXPECT_TRUE(r.falhas[1].contains(QStringLiteral("00017"))) << r.falhas[1].toStdString();
    for (const QString& f : r.falhas)
        EXPECT_FALSE(f.contains(QStringLiteral("UX_XOVDCAR"))) << f.toStdString();
    EXPECT_EQ(nosso("00011"), QStringLiteral("-"));
    EXPECT_EQ(nosso("00015"), QStringLiteral("-"));
    EXPECT_EQ(nosso("00016"), QStringLiteral("90000001234-"));
}

TEST_F(Restauracao, TheWindowReportsEmptyBoxesABadFileAndTheEnd)
{
    TFrm_recup_carnosso janela;
    auto* arquivo = janela.findChild<QLineEdit*>(QStringLiteral("epath"));
    EXPECT_EQ(janela.findChild<QComboBox*>(QStringLiteral("CBPAR"))->currentText(), QStringLiteral("99"));
    auto* executar = janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    arquivo->clear();
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Ano ou parcela não pode ser vazio"));
    arquivo->setText(pasta.arquivo(QStringLiteral("nao-existe.rem")));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("arquivo incorreto"));
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("naoachou.txt"))));

    // Parcel 99 of this year: no title, every title line goes to the list,
    // and the window says that nothing was restored.
    arquivo->setText(pasta.arquivo(QStringLiteral("remessa.rem")));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Nenhum nosso número foi restaurado.\nDas 5 linhas de título do "
                                                            "arquivo ")))
        << mensagens.ultimo().toStdString();
    EXPECT_EQ(mensagens.mostradas.last().icone, ui::Icone::Aviso);
    EXPECT_EQ(naoAchou().count("Nao achou RGM - "), 5);

    // Parcel 04: two restored, the end as information.
    janela.findChild<QComboBox*>(QStringLiteral("CBPAR"))->setCurrentText(QStringLiteral("04"));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("FIM\n\nTítulos restaurados: 2\nRGMs não encontrados: 2")))
        << mensagens.ultimo().toStdString();

    // A file with no title line (another bank's, or not a remittance) restores
    // nothing, and the window says which file and why.
    pasta.escreve(QStringLiteral("outro.rem"), QByteArray(250, '1').replace(181, 1, "9") + "\r\n");
    arquivo->setText(pasta.arquivo(QStringLiteral("outro.rem")));
    QTest::mouseClick(executar, Qt::LeftButton);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Nenhum nosso número foi restaurado.\nO arquivo ")))
        << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("não tem nenhuma linha de título (registro 10)")))
        << mensagens.ultimo().toStdString();
}
