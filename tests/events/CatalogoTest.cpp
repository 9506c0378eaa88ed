/*
 * Checks the event catalogue against a test database, from the saving function up to the two
 * windows that edit it. The fixture puts unit 01 in the session; tests then either insert rows
 * directly, to fix which codes are taken, or save through gravaEvento, to see which code it hands
 * out. The window tests find widgets by object name, click them, and compare both the recorded
 * messages and the rows left in XOVDEVE. Titles in XOVDCAR matter here because an event they carry
 * cannot be deleted.
 */
#include "app/Sessao.h"
#include "db/Banco.h"
#include "events/Catalogo.h"
#include "events/TFrm_EVENTOS_2.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace eventos;

namespace {

class Catalogo : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The windows are built without a unit argument; the event that JanelaNovoEGravar saves
        // lands in the unit set here.
        sessao().UnidadeAtual = QStringLiteral("01");
    }

    // Inserts the row directly, bypassing gravaEvento, so a test can choose the code itself, such
    // as 99 or one already used in another unit. The value is fixed at 10, and the columns not
    // named are left to the table.
    void evento(const QString& unidade, const QString& codigo, const QString& descricao = QStringLiteral("EVENTO"))
    {
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES (?, ?, ?, 10)"),
                {unidade, codigo, descricao});
    }

    // Saves an event of 25,00 and returns it with the code that gravaEvento wrote into it. The
    // check is an EXPECT because GoogleTest's ASSERT macros need a void function; after a failed
    // save the event is still returned.
    Evento novo(const QString& unidade, Numeracao n)
    {
        Evento e;
        e.unidade = unidade;
        e.descricao = QStringLiteral("NOVO");
        e.valor = db::Dinheiro::deCentavos(2500);
        QString erro;
        EXPECT_TRUE(gravaEvento(e, n, &erro)) << erro.toStdString();
        return e;
    }

    // As a fixture member it exists before a test opens its window and is destroyed after that
    // window is gone.
    GravadorDeMensagens mensagens;
};

TEST_F(Catalogo, CodigosNovos)
{
    EXPECT_EQ(novo(QStringLiteral("01"), Numeracao::TodasAsUnidades).codigo, QStringLiteral("01"));
    evento(QStringLiteral("01"), QStringLiteral("09"));
    // The next code is the highest plus one, not the first gap: with 01 and 09 taken the result is
    // 10, not 02.
    EXPECT_EQ(novo(QStringLiteral("01"), Numeracao::TodasAsUnidades).codigo, QStringLiteral("10"));
    // The catalogue counts over every unit; the class window within the unit.
    evento(QStringLiteral("02"), QStringLiteral("15"));
    EXPECT_EQ(novo(QStringLiteral("01"), Numeracao::TodasAsUnidades).codigo, QStringLiteral("16"));
    // Unit 02 holds only 15, so its own count gives 16 too, although unit 01 has just received 16.
    // Codes need to differ only within a unit.
    EXPECT_EQ(novo(QStringLiteral("02"), Numeracao::DaUnidade).codigo, QStringLiteral("16"));
    EXPECT_EQ(novo(QStringLiteral("03"), Numeracao::DaUnidade).codigo, QStringLiteral("01"));
}

TEST_F(Catalogo, ChaveUnicaRecusaCodigoRepetidoNaUnidade)
{
    evento(QStringLiteral("01"), QStringLiteral("03"));
    evento(QStringLiteral("02"), QStringLiteral("03"));  // another unit may use the same code
    // Run directly on QSqlQuery so that the refusal comes back as false and can be checked.
    EXPECT_FALSE(QSqlQuery(db::ibdb()).exec(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE) VALUES ('01', '03')")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 2);
}

TEST_F(Catalogo, DepoisDo99NaoHaCodigo)
{
    evento(QStringLiteral("01"), QStringLiteral("99"));
    Evento e;
    e.unidade = QStringLiteral("01");
    QString erro;
    // Codes have two digits, so after 99 there is no next one. The save must fail with a message
    // and insert nothing, which the count of 1 below confirms.
    EXPECT_FALSE(gravaEvento(e, Numeracao::TodasAsUnidades, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 1);
}

TEST_F(Catalogo, EditarMantemOCodigo)
{
    Evento e = novo(QStringLiteral("01"), Numeracao::TodasAsUnidades);
    e.descricao = QStringLiteral("FESTA");
    e.valor = db::Dinheiro::deCentavos(4000);
    // The event still carries the code 01 from its first save, so this save must update that row:
    // a second row, or code 02, would mean it was taken for a new event. The error pointer may be
    // null.
    ASSERT_TRUE(gravaEvento(e, Numeracao::TodasAsUnidades, nullptr));
    const auto lista = eventosDaUnidade(QStringLiteral("01")).value();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].codigo, QStringLiteral("01"));
    EXPECT_EQ(lista[0].descricao, QStringLiteral("FESTA"));
    EXPECT_EQ(lista[0].valor, db::Dinheiro::deCentavos(4000));
}

// A value typed past the cent is stored at the cent the box shows and each
// title bills, new or edited.
TEST_F(Catalogo, ValorGuardadoNoCentavo)
{
    // Half a cent goes up and less is dropped: 12.345 becomes 1235 cents and 0.005 becomes 1,
    // while 1234.5649 stays at 123456 and 0.0049 falls to 0.
    const struct {
        double digitado;
        qint64 centavos;
    } casos[] = {{12.345, 1235}, {0.005, 1}, {1234.5649, 123456}, {0.0049, 0}, {99999.99, 9999999}};
    for (const auto& c : casos) {
        Evento e = novo(QStringLiteral("01"), Numeracao::DaUnidade);
        e.valor = db::Dinheiro::deReais(c.digitado);
        ASSERT_TRUE(gravaEvento(e, Numeracao::DaUnidade, nullptr));
        EXPECT_EQ(e.valor, db::Dinheiro::deCentavos(c.centavos)) << c.digitado;
        // The event above takes the value in an edit; this one takes it in its first save, so both
        // ways into the table are covered.
        Evento outro;
        outro.unidade = QStringLiteral("02");
        outro.valor = db::Dinheiro::deReais(c.digitado);
        ASSERT_TRUE(gravaEvento(outro, Numeracao::DaUnidade, nullptr));
        // Each pass adds one event to unit 01 and one to unit 02, both numbered within their unit,
        // so the two codes advance together and e.codigo finds both rows. A count of 2 therefore
        // means that the edited and the new event hold the same rounded value.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE WHERE EVECODEVE = '%1' AND EVEVALEVE = %2")
                            .arg(e.codigo)
                            .arg(double(c.centavos) / 100, 0, 'f', 2)),
                  2)
            << c.digitado;
    }
}

TEST_F(Catalogo, LocalizaPelosDoisPrimeirosCaracteres)
{
    QList<Evento> lista;
    for (const char* nome : {"PASSEIO", "FESTA", "FORMATURA"}) {
        Evento e;
        e.descricao = QString::fromLatin1(nome);
        lista << e;
    }
    // The search ignores case and returns the position in the list: FESTA at 1 shares only the F,
    // so the answer is 2.
    EXPECT_EQ(localiza(lista, QStringLiteral("fo")), 2);
    EXPECT_EQ(localiza(lista, QStringLiteral("FEIRA")), 1);  // only "FE" counts
    EXPECT_EQ(localiza(lista, QStringLiteral("XY")), -1);
}

TEST_F(Catalogo, JanelaRecusaExcluirEventoComTitulos)
{
    evento(QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("FESTA"));
    // The title holds the event code as the number 3 while the catalogue holds the text 03; the
    // check before deleting has to match the two.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE) "
                           "VALUES ('01', '2026', '00001', 'E', '06', 3)"));
    TFrm_EVENTOS_2 janela;
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grade->rowCount(), 1);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNExcluir")), Qt::LeftButton);
    ASSERT_EQ(mensagens.mostradas.size(), 1);  // refused before the question
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro ao tentar excluir registro, tente existem carnes com este código."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 1);

    executa(QStringLiteral("DELETE FROM XOVDCAR"));
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    mensagens.responde(ui::Resposta::Sim);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNExcluir")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Tem certeza deseja excluir este registro ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 0);
    EXPECT_EQ(grade->rowCount(), 0);
}

// The catalogue of the booklet window and the event generator refuses an
// event its titles carry, as the register does: the booklets that join the
// catalogue would leave those titles out. A free event goes after the question.
TEST_F(Catalogo, JanelaDoCarneRecusaEventoComTitulosEExcluiOLivreDepoisDaPergunta)
{
    evento(QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("FESTA"));
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE) "
                           "VALUES ('01', '2026', '00001', 'E', '06', 3)"));
    TFrm_EVENTOS_Unit janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Eventos"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNExcluir")), Qt::LeftButton);
    // Comparing the whole list of messages also proves that no question followed the refusal.
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Erro ao tentar excluir registro, tente existem carnes com este código.")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 1);

    executa(QStringLiteral("DELETE FROM XOVDCAR"));
    mensagens.responde(ui::Resposta::Nao);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNExcluir")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Tem certeza deseja excluir este registro ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 1);
    // No answer is set for this click: the Nao above served one question, and this time the
    // deletion goes through.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNExcluir")), Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE")), 0);
}

TEST_F(Catalogo, JanelaNovoEGravar)
{
    // Code 04 belongs to another unit, yet the new event of unit 01 must get 05, since this window
    // numbers over all units.
    evento(QStringLiteral("02"), QStringLiteral("04"));
    TFrm_EVENTOS_2 janela;
    janela.show();
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNNovo")), Qt::LeftButton);
    auto* descricao = janela.findChild<QLineEdit*>(QStringLiteral("EVEDESEVE"));
    QTest::keyClicks(descricao, QStringLiteral("PASSEIO"));
    auto* valor = janela.findChild<QLineEdit*>(QStringLiteral("EVEVALEVE"));
    QTest::keyClicks(valor, QStringLiteral("35.5"));
    EXPECT_EQ(valor->text(), QStringLiteral("35,5"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
    // The local pointer named valor hides the fixture's query method, hence the explicit this.
    EXPECT_EQ(this->valor(QStringLiteral("SELECT EVECODEVE FROM XOVDEVE WHERE EVENUMUNI = '01'")).toString(), QStringLiteral("05"));
    EXPECT_DOUBLE_EQ(this->valor(QStringLiteral("SELECT EVEVALEVE FROM XOVDEVE WHERE EVENUMUNI = '01'")).toDouble(), 35.5);
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->item(0, 1)->text(), QStringLiteral("PASSEIO"));
}

}  // namespace
