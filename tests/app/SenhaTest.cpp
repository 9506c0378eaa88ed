/*
 * Drives the window that edits users and their rights through its own widgets and checks what
 * reaches the XOVDUSU table. The fixture stores two users; its tests pick one by grid row, and
 * those that save change fields on the second page and press btnAlterar. Results are read from the
 * stored row, the recorded messages and the fields left in the window, with autentica showing
 * which password counts. The last test converts rights strings to marks and back without a window.
 */
#include "ComPrincipal.h"

#include "app/Autenticacao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_SENHA_Unit.h"
#include "app/Usuarios.h"
#include "db/Senhas.h"
#include "support/MemoriaApertada.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class Senha : public ComPrincipal {
protected:
    void SetUp() override
    {
        ComPrincipal::SetUp();
        hashAntigo = db::hashDeSenha(QStringLiteral("ANA12"));
        // The blanks, small letters and x let a test tell an untouched rights string from a
        // rewritten one.
        executa(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUSENHA, USUDESUSU, USUPGMSFINA) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("01"), hashAntigo, QStringLiteral("ANA"), QStringLiteral("  SnsxN  ")});
        executa(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUSENHA, USUDESUSU, USUPGMSFINA) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("02"), db::hashDeSenha(QStringLiteral("BIA")), QStringLiteral("BIA"), QString(120, QLatin1Char('S'))});
        janela = std::make_unique<TFrm_SENHA_Unit>(principal.get());
        janela->show();
    }
    void TearDown() override
    {
        // The window was built on principal, so it goes before the base fixture is torn down.
        janela.reset();
        ComPrincipal::TearDown();
    }
    template <typename T>
    T* controle(const char* nome)
    {
        T* c = janela->findChild<T*>(QString::fromLatin1(nome));
        // This records a failure naming the control but does not end the test; the null pointer is
        // still returned.
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void escolhe(int linha)
    {
        // Returning to the first page makes the last step a real page change even when the second
        // page is already showing, as on a second call in one test.
        controle<QTabWidget>("PageControl1")->setCurrentIndex(0);
        controle<QTableWidget>("DBGrid1")->setCurrentCell(linha, 0);
        controle<QTabWidget>("PageControl1")->setCurrentIndex(1);
    }
    void grava() { QTest::mouseClick(controle<QPushButton>("btnAlterar"), Qt::LeftButton); }
    QString direitosDe(const QString& nome)
    {
        // Finds the row by name alone, which works because the two stored names differ.
        return valor(QStringLiteral("SELECT USUPGMSFINA FROM XOVDUSU WHERE USUDESUSU = ?"), {nome}).toString();
    }

    // The exact stored text of ANA's password, so that an unchanged column can be proved by plain
    // comparison.
    QString hashAntigo;
    std::unique_ptr<TFrm_SENHA_Unit> janela;
};

}  // namespace

TEST_F(Senha, RightsListHasOneBoxPerCharacterOfTheTrimmedString)
{
    escolhe(0);
    QListWidget* lista = controle<QListWidget>("CheckListBox1");
    ASSERT_EQ(lista->count(), 5);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("MORVA001"));
    EXPECT_EQ(lista->item(4)->text(), QStringLiteral("MORVA005"));
    // Trimmed, the string is SnsxN: S and s tick their boxes, while n, x and N leave theirs clear.
    const Qt::CheckState esperado[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Unchecked};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lista->item(i)->checkState(), esperado[i]) << i;
    EXPECT_TRUE(controle<QLineEdit>("Ed_USUSENHA")->text().isEmpty());  // never shown

    escolhe(1);
    ASSERT_EQ(lista->count(), 120);
    // Labels number the boxes from 1 in three digits, so index 119 reads 120.
    EXPECT_EQ(lista->item(119)->text(), QStringLiteral("MORVA120"));
}

TEST_F(Senha, SavingWithAnEmptyPasswordKeepsItAndNormalisesTheRights)
{
    escolhe(0);
    controle<QListWidget>("CheckListBox1")->item(1)->setCheckState(Qt::Checked);
    grava();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    // Ticking the second box turns SnsxN into S, S, S, N, N: the save writes capitals, turns x
    // into N and drops the blanks.
    EXPECT_EQ(direitosDe(QStringLiteral("ANA")), QStringLiteral("SSSNN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANA'")).toString(), hashAntigo);
    EXPECT_EQ(direitosDe(QStringLiteral("BIA")), QString(120, QLatin1Char('S')));
}

TEST_F(Senha, ANewPasswordIsStoredHashedInCapitalsAndLogsIn)
{
    escolhe(0);
    QLineEdit* senha = controle<QLineEdit>("Ed_USUSENHA");
    QTest::keyClicks(senha, QStringLiteral("nova77"));
    EXPECT_EQ(senha->text(), QStringLiteral("nova7"));  // five characters at most
    grava();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    const QString armazenada = valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANA'")).toString();
    EXPECT_TRUE(db::ehHashDeSenha(armazenada));
    EXPECT_FALSE(armazenada.contains(QStringLiteral("NOVA7"), Qt::CaseInsensitive));
    // The password was typed as nova7, yet the login uses capitals: it was capitalised before
    // hashing.
    const ResultadoLogin login = autentica(QStringLiteral("01"), QStringLiteral("NOVA7"));
    EXPECT_TRUE(login.aceito);
    EXPECT_EQ(login.usuario, QStringLiteral("ANA"));
    EXPECT_FALSE(autentica(QStringLiteral("01"), QStringLiteral("ANA12")).aceito);
    EXPECT_TRUE(controle<QLineEdit>("Ed_USUSENHA")->text().isEmpty());
}

TEST_F(Senha, AFailedSaveShowsTheFixedTextAndChangesNothing)
{
    escolhe(0);
    // Unit 02 already has a user BIA: the key is refused.
    controle<QLineEdit>("Ed_USUNUMUNI")->setText(QStringLiteral("02"));
    controle<QLineEdit>("Ed_USUDESUSU")->setText(QStringLiteral("bia"));
    QTest::keyClicks(controle<QLineEdit>("Ed_USUSENHA"), QStringLiteral("XYZ"));
    grava();
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Operação cancelada, tente mais tarde."));
    EXPECT_EQ(valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANA'")).toString(), hashAntigo);
    // The blanks and small letters survive, so not even the normalising of the rights was written.
    EXPECT_EQ(direitosDe(QStringLiteral("ANA")), QStringLiteral("  SnsxN  "));
    EXPECT_EQ(controle<QLineEdit>("Ed_USUDESUSU")->text(), QStringLiteral("ANA"));  // reloaded
}

TEST_F(Senha, ANewPasswordWhoseHashCannotBeMadeLeavesTheStoredOne)
{
    escolhe(0);
    QTest::keyClicks(controle<QLineEdit>("Ed_USUSENHA"), QStringLiteral("XYZ"));
    QString erro;
    {
        // The shortage lasts only for this block, which holds both saves; the login further down
        // needs a working hash again.
        MemoriaApertada apertada;
        ASSERT_TRUE(apertada.ativo());
        // Called directly because erro names the password as the cause, while the window shows
        // only its fixed text.
        EXPECT_FALSE(gravaUsuario({QStringLiteral("01"), QStringLiteral("ANA"), QStringLiteral("S")},
                                  {QStringLiteral("01"), QStringLiteral("ANA"), QStringLiteral("S")}, QStringLiteral("XYZ"),
                                  &erro));
        grava();
    }
    EXPECT_TRUE(erro.contains(QStringLiteral("senha"))) << erro.toStdString();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Operação cancelada, tente mais tarde."));
    EXPECT_EQ(valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANA'")).toString(), hashAntigo);
    EXPECT_TRUE(autentica(QStringLiteral("01"), QStringLiteral("ANA12")).aceito);
}

TEST_F(Senha, AnEmptyNameIsRefused)
{
    escolhe(0);
    controle<QLineEdit>("Ed_USUDESUSU")->clear();
    grava();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Operação cancelada, tente mais tarde."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUSU WHERE USUDESUSU = 'ANA'")), 1);
}

TEST(Direitos, MarksAndStringsRoundTrip)
{
    // Trimmed to sSxN, the marks are on, on, off, off, which come back as SSNN.
    EXPECT_EQ(direitosDasMarcas(marcasDosDireitos(QStringLiteral(" sSxN "))), QStringLiteral("SSNN"));
    EXPECT_TRUE(marcasDosDireitos(QString()).isEmpty());
    EXPECT_EQ(direitosDasMarcas({}), QString());
}

