#include "app/Sessao.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "billing/TFrm_recup_carnosso.h"
#include "cnab/layouts/Remessas.h"
#include "support/MemoriaApertada.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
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

// A title line as the Banco do Brasil remittance writes it (its layout),
// with the title's due date.
QByteArray linhaDaRemessa(const char* nosso, const char* digito, const char* rgm, const QDate& vencimento)
{
    cnab::Valores v;
    v.insert(QStringLiteral("nome do pagador"), QStringLiteral("MARIA DA SILVA"));
    v.insert(QStringLiteral("endereço"), QStringLiteral("RUA A 10"));
    v.insert(QStringLiteral("RESNUMCEP"), QStringLiteral("01310100"));
    v.insert(QStringLiteral("RESDESCID"), QStringLiteral("SAO PAULO"));
    v.insert(QStringLiteral("RESDESUFE"), QStringLiteral("SP"));
    v.insert(QStringLiteral("data da remessa"), QDate(2026, 3, 20));
    v.insert(QStringLiteral("CARDATVEN"), vencimento);
    v.insert(QStringLiteral("nosso número"), QString::fromLatin1(nosso));
    v.insert(QStringLiteral("dígito"), QString::fromLatin1(digito));
    v.insert(QStringLiteral("seu número"), QString::fromLatin1(rgm) + QStringLiteral("  26"));
    v.insert(QStringLiteral("CARVALPAG"), QStringLiteral("10000"));
    QString erro;
    const QString linha = cnab::monta(cnab::layouts::detalheBancoDoBrasil250(), v, &erro);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    return linha.toLatin1();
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

// A file with a line that is no line of the remittance (a title line whose
// number, digit, RGM or due date does not read, a line of another length)
// is refused whole: no title is given a number and no list is written.
TEST_F(Restauracao, AFileWithALineThatIsNotOfTheRemittanceIsRefusedWhole)
{
    const QByteArray boas = linhaDeTitulo("90000001234", '5', "00011") + "\r\n" + linhaDeTitulo("90000001515", '7', "00015") + "\r\n";
    QByteArray comNul = linhaDeTitulo("90000001616", '1', "00015");
    comNul[185] = '\0';
    struct Caso {
        const char* nome;
        QByteArray linha;
        const char* motivo;
    };
    const Caso casos[] = {
        {"blank number", linhaDeTitulo("           ", '1', "00015"), "tem o nosso número \"           \", que não é de 11 algarismos"},
        {"letters in the number", linhaDeTitulo("ABCDEFGHIJ0", 'X', "00015"), "tem o nosso número \"ABCDEFGHIJ0\""},
        {"NUL in the number", comNul, "tem o nosso número \"9000\\x00001616\""},
        {"a digit that is no digit", linhaDeTitulo("90000001616", 'Y', "00015"), "tem o dígito do nosso número \"Y\""},
        {"letters in the RGM", linhaDeTitulo("90000001616", '1', "0001A"), "tem o RGM \"0001A\", que não é de 5 algarismos"},
        {"short line", linhaDeTitulo("90000001616", '1', "00015").left(249), "tem 249 caracteres; cada linha da remessa"},
        {"long line", linhaDeTitulo("90000001616", '1', "00015") + "0", "tem 251 caracteres"},
        {"impossible due date", linhaDaRemessa("90000001616", "1", "00015", QDate(2026, 2, 28)).replace(172, 6, "300226"),
         "tem o vencimento \"300226\", que não é uma data"},
    };
    for (const Caso& c : casos) {
        pasta.escreve(QStringLiteral("remessa.rem"), boas + c.linha + "\r\n");
        QFile::remove(pasta.arquivo(QStringLiteral("naoachou.txt")));
        const ResultadoDaRestauracao r = restaura();
        EXPECT_EQ(r.situacao, Situacao::ArquivoRecusado) << c.nome;
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("A linha 3 do arquivo "))) << c.nome << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.motivo))) << c.nome << ": " << r.erro.toStdString();
        EXPECT_EQ(r.restaurados, 0) << c.nome;
        EXPECT_EQ(nosso("00011"), QStringLiteral("-")) << c.nome;
        EXPECT_EQ(nosso("00015"), QStringLiteral("-")) << c.nome;
        EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("naoachou.txt")))) << c.nome;
    }
}

// A file far larger than the memory left, one line without end after the
// first, is refused in a fixed amount of memory, naming that line.
TEST_F(Restauracao, AHugeLineIsRefusedInBoundedMemory)
{
    constexpr qint64 kTamanho = qint64(64) << 20;
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhaDeTitulo("90000001234", '5', "00011") + "\r\n");
        ASSERT_TRUE(f.resize(kTamanho));  // the rest, NUL bytes without a line end
    }
    ResultadoDaRestauracao r;
    bool semMemoria = false;
    {
        MemoriaApertada apertada(32L << 20);
        ASSERT_TRUE(apertada.ativo());
        try {
            r = restaura();
        } catch (const std::bad_alloc&) {
            semMemoria = true;
        }
    }
    ASSERT_FALSE(semMemoria) << "the file was held whole";
    EXPECT_EQ(r.situacao, Situacao::ArquivoRecusado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("A linha 2 do arquivo %1 tem %2 caracteres")
                                    .arg(QDir::toNativeSeparators(caminho))
                                    .arg(kTamanho - 252)))
        << r.erro.toStdString();
    EXPECT_EQ(nosso("00011"), QStringLiteral("-"));
}

// A Banco do Brasil number goes back to the title the line was written
// for: the RGM's title of bank 001 (or of no bank yet) due on the line's
// date, of whatever type; a title of another bank never takes it, and the
// title restored is the bank's again.
TEST_F(Restauracao, TheNumberGoesToTheBanksTitleDueOnTheLinesDate)
{
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARDATVEN) "
                           "VALUES ('01', '2026', '00021', 'M', '04', 100, DATE '2026-04-05')"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARDATVEN) "
                           "VALUES ('01', '2026', '00021', 'P', '04', 100, DATE '2026-04-10')"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARDATVEN, "
                           "CARNUMBAN) VALUES ('01', '2026', '00022', 'P', '04', 100, DATE '2026-04-10', '237')"));
    pasta.escreve(QStringLiteral("remessa.rem"), linhaDaRemessa("90000002121", "3", "00021", QDate(2026, 4, 10)) + "\r\n"
                                                    + linhaDaRemessa("90000002222", "4", "00022", QDate(2026, 4, 10)) + "\r\n");
    const ResultadoDaRestauracao r = restaura();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.restaurados, 1);
    const auto doTitulo = [&](const char* rgm, const char* tipo) {
        return valor(QStringLiteral("SELECT COALESCE(CARNOSSO, '') || '-' || COALESCE(CARDIGITO, '') || '-' || "
                                    "COALESCE(CARNUMBAN, '') FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = ?"),
                     {rgm, tipo})
            .toString();
    };
    EXPECT_EQ(doTitulo("00021", "P"), QStringLiteral("90000002121-3-001"));
    EXPECT_EQ(doTitulo("00021", "M"), QStringLiteral("--"));
    EXPECT_EQ(doTitulo("00022", "P"), QStringLiteral("--237"));
    EXPECT_EQ(naoAchou(), QByteArray("Nao achou RGM - 00022\r\n"));
}

// A remittance rewritten while it is read back (after the check, as the
// numbers are being given): nothing is restored, not the numbers given
// before the change nor the line that changed.
TEST_F(Restauracao, AFileThatChangesWhileItIsAppliedRestoresNothing)
{
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    QByteArray arquivo = QByteArray(250, ' ').replace(0, 9, "0REMESSA1") + "\r\n";
    arquivo += linhaDeTitulo("90000001234", '5', "00011") + "\r\n";
    // Enough lines of RGMs the unit lacks for the file to be read in more than one piece.
    for (int i = 0; i < 400; ++i)
        arquivo += linhaDeTitulo("90000002000", '0', "00099") + "\r\n";
    const QByteArray ultima = linhaDeTitulo("90000001515", '7', "00015") + "\r\n";
    arquivo += ultima + QByteArray(250, '9') + "\r\n";
    pasta.escreve(QStringLiteral("remessa.rem"), arquivo);
    bool reescrito = false;
    const ResultadoDaRestauracao r = restauraNossoNumero(
        QStringLiteral("01"), caminho, QStringLiteral("2026"), QStringLiteral("04"), [&](int) {
            if (reescrito)
                return;
            // Another program writes over the file: the last title line names another number.
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(arquivo.indexOf(ultima)));
            f.write(linhaDeTitulo("90000007777", '3', "00015"));
            reescrito = true;
        });
    ASSERT_TRUE(reescrito);
    EXPECT_EQ(r.situacao, Situacao::ArquivoIncorreto);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("mudou enquanto era lido"))) << r.erro.toStdString();
    EXPECT_EQ(r.restaurados, 0);
    EXPECT_EQ(nosso("00011"), QStringLiteral("-"));
    EXPECT_EQ(nosso("00015"), QStringLiteral("-"));
}
