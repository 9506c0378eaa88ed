/*
 * Exercises the parameter window against the test database: listing, adding, editing, deleting,
 * cancelling and closing. Input goes largely through key and mouse events on controls found by
 * object name, and results are read from the XOVDPAR table, the recorded messages and the page
 * shown. Tests either build the window directly or, for the status text and the chosen year, open
 * it modally through the registry. The starting year follows the main window, or the session when
 * there is none, and a new row takes its unit from the session.
 */
#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Sessao.h"
#include "app/TFrm_PARAMETROS_Unit.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class Parametros : public ComPrincipal {
protected:
    void SetUp() override
    {
        ComPrincipal::SetUp();
        // Adds a 2025 row to the 2026 row of the base fixture, which is why the tests below count
        // two rows.
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARJURO01, PARJUROS, PARSITMAT) "
                               "VALUES ('02', '2025', 0.0333333, 2, 'N')"));
    }
    void TearDown() override
    {
        // The window is a Qt child of principal and is also held by a unique_ptr. It has to go
        // first: a parent deletes its children, and the pointer would then delete the window a
        // second time.
        janela.reset();
        ComPrincipal::TearDown();
    }
    void abre()
    {
        janela = std::make_unique<TFrm_PARAMETROS_Unit>(principal.get());
        janela->show();
    }
    // Opened as the menu opens it; the action runs on the shown window and closes it.
    void abrePeloMenu(const std::function<void(QWidget*)>& acao)
    {
        if (!registradas.contains(QStringLiteral("TFrm_PARAMETROS_Unit"))) {
            registradas << QStringLiteral("TFrm_PARAMETROS_Unit");
            FormRegistry::registraJanela(QStringLiteral("TFrm_PARAMETROS_Unit"),
                                         [](QWidget* dono) { return new TFrm_PARAMETROS_Unit(dono); });
        }
        bool aberta = false;
        // Set up before abreJanela, since acao has to run while the modal window is open.
        aoAbrirModal([&](QWidget* aberto) {
            aberta = true;
            acao(aberto);
        });
        principal->abreJanela(QStringLiteral("TFrm_PARAMETROS_Unit"), 34);
        // Without this, the checks inside acao would be skipped unnoticed if no window came up.
        EXPECT_TRUE(aberta);
    }
    template <typename T>
    T* controle(const char* nome)
    {
        T* c = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void clica(const char* botao) { QTest::mouseClick(controle<QPushButton>(botao), Qt::LeftButton); }
    void digita(const char* caixa, const QString& texto)
    {
        QLineEdit* c = controle<QLineEdit>(caixa);
        // Clearing first makes the typed text replace the old value; an empty texto just leaves
        // the box empty, as the case without a year needs.
        c->clear();
        QTest::keyClicks(c, texto);
    }
    int pagina() { return controle<QStackedWidget>("Notebook1")->currentIndex(); }
    QString anoDaLinhaAtual()
    {
        auto* grade = controle<QTableWidget>("DBGrid1");
        return grade->item(grade->currentRow(), 1)->text();
    }

    std::unique_ptr<TFrm_PARAMETROS_Unit> janela;
};

}  // namespace

TEST_F(Parametros, ListsEveryUnitAndStartsOnTheSelectedYear)
{
    abre();
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(controle<QTableWidget>("DBGrid1")->rowCount(), 2);
    EXPECT_EQ(controle<QLineEdit>("MKLOOK")->text(), QStringLiteral("2026"));
    EXPECT_EQ(anoDaLinhaAtual(), QStringLiteral("2026"));
    digita("MKLOOK", QStringLiteral("2025"));
    EXPECT_EQ(anoDaLinhaAtual(), QStringLiteral("2025"));
    digita("MKLOOK", QStringLiteral("1999"));  // no such year: stays
    EXPECT_EQ(anoDaLinhaAtual(), QStringLiteral("2025"));
}

TEST_F(Parametros, NewRowTakesTheLoginUnitAndIsStoredOnSave)
{
    // The unit box of a new row is filled from here and disabled, so the unit cannot be typed
    // over.
    sessao().UnidadeAtual = QStringLiteral("03");
    abre();
    clica("sbNovo");
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLabel>("LBSTATUS")->text(), QStringLiteral("Adicionar..."));
    EXPECT_EQ(controle<QLineEdit>("Ed_PARNUMUNI")->text(), QStringLiteral("03"));
    EXPECT_FALSE(controle<QLineEdit>("Ed_PARNUMUNI")->isEnabled());
    digita("Ed_PARDATLET", QStringLiteral("2027"));
    digita("Ed_PARNUMSEQ", QStringLiteral("15"));
    // The decimal comma is understood on saving: "2,5" is stored as 2.5.
    digita("Ed_PARJUROS", QStringLiteral("2,5"));
    controle<QComboBox>("Ed_PARSITMAT")->setCurrentText(QStringLiteral("N"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARNUMUNI = '03' AND PARDATLET = '2027' "
                                   "AND PARNUMSEQ = 15 AND PARJUROS = 2.5 AND PARSITMAT = 'N'")),
              1);
    EXPECT_EQ(anoDaLinhaAtual(), QStringLiteral("2027"));
}

TEST_F(Parametros, EditChangesOnlyWhatWasTypedAndKeepsOtherValuesExactly)
{
    abre();
    digita("MKLOOK", QStringLiteral("2025"));
    auto* grade = controle<QTableWidget>("DBGrid1");
    // visualItemRect is in viewport coordinates, so the clicks go to the viewport. The single
    // click comes first because an item view reports a double click only on an item that was
    // pressed before.
    const QPoint ponto = grade->visualItemRect(grade->item(grade->currentRow(), 0)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLabel>("LBSTATUS")->text(), QStringLiteral("Editar..."));
    // 0.0333333 is shown with six decimals. Writing the shown text back would store 0.033333, so
    // the last check proves that an untouched box does not overwrite its column.
    EXPECT_EQ(controle<QLineEdit>("Ed_PARJURO01")->text(), QStringLiteral("0,033333"));
    digita("Ed_PARJUROS", QStringLiteral("3"));
    controle<QComboBox>("Ed_PARSITMAT")->setCurrentText(QStringLiteral("S"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT PARJUROS FROM XOVDPAR WHERE PARDATLET = '2025'")).toDouble(), 3.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARSITMAT FROM XOVDPAR WHERE PARDATLET = '2025'")).toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PARJURO01 FROM XOVDPAR WHERE PARDATLET = '2025'")).toDouble(), 0.0333333);
}

TEST_F(Parametros, FailedSaveShowsTheFixedTextAndLeavesTheStoredRows)
{
    // A refused save shows the fixed text and leaves the edit; a box that is
    // not a number is named and the edit stays with what was typed.
    const struct {
        const char* caixa;
        const char* texto;
        const char* titulo;
        const char* mensagem;
        int pagina;
    } casos[] = {
        {"Ed_PARDATLET", "2026", "Erro", "Erro ao tentar gravar registro, tente mais tarde.", 0},  // an existing key
        {"Ed_PARNUMSEQ", "doze", "Atenção",
         "O conteúdo do campo \"Ordem Ger. Carnê :\" não é válido; corrija-o antes de gravar.", 1},
        {"Ed_PARDATLET", "", "Erro", "Erro ao tentar gravar registro, tente mais tarde.", 0},  // no year
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caixa);
        mensagens.mostradas.clear();
        abre();
        clica("sbNovo");
        // An unused year goes in first, so that in the "doze" case only the number is wrong; the
        // year cases then replace it.
        digita("Ed_PARDATLET", QStringLiteral("2030"));
        digita(caso.caixa, QString::fromUtf8(caso.texto));
        clica("SBGRAVA");
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.mostradas[0].titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(mensagens.mostradas[0].texto, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(pagina(), caso.pagina);
        if (caso.pagina == 1)
            EXPECT_EQ(controle<QLineEdit>(caso.caixa)->text(), QString::fromUtf8(caso.texto));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR")), 2);
        EXPECT_EQ(controle<QTableWidget>("DBGrid1")->rowCount(), 2);
    }
}

TEST_F(Parametros, CancelDiscardsAndDeleteAsksFirst)
{
    abre();
    clica("sbNovo");
    digita("Ed_PARDATLET", QStringLiteral("2031"));
    clica("SBCANCELA");
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR")), 2);

    digita("MKLOOK", QStringLiteral("2025"));
    // The answer is set before the click, because the question is asked and answered within it. No
    // keeps both rows; Yes removes the 2025 row that MKLOOK selected and leaves 2026.
    mensagens.responde(ui::Resposta::Nao);
    clica("sbExcluir");
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Tem certeza que deseja excluir este registro ?"));
    EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR")), 2);
    mensagens.responde(ui::Resposta::Sim);
    clica("sbExcluir");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARDATLET = '2025'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARDATLET = '2026'")), 1);
}

TEST_F(Parametros, EditOrDeleteOnAnEmptyListShowsTheFixedText)
{
    executa(QStringLiteral("DELETE FROM XOVDPAR"));
    abre();
    clica("sbEditar");
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
    EXPECT_EQ(pagina(), 0);
    // With no current row, deleting shows the same text about editing and does not get as far as
    // the confirmation.
    clica("sbExcluir");
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
    EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Erro"));
}

TEST_F(Parametros, ClosingPutsTheMainStatusBack)
{
    // The label is changed while the window is open, so the final text must have been set after
    // that; Escape in the search box is what closes the window.
    abrePeloMenu([&](QWidget* aberto) {
        principal->Lmem()->setText(QStringLiteral("Parâmetros"));
        QTest::keyClick(filho<QLineEdit>(aberto, QStringLiteral("MKLOOK")), Qt::Key_Escape);
    });
    EXPECT_EQ(principal->Lmem()->text(), QStringLiteral("Menu Principal"));
}

TEST_F(Parametros, OpensOnTheYearLastChosenInTheMainWindow)
{
    // setCurrentText on a combo box that is not editable selects existing entries only, so 2025
    // has to be in the list.
    principal->CBANO()->addItem(QStringLiteral("2025"));
    // Returning to 2025 shows that the window follows the latest choice and not the one of an
    // earlier opening.
    for (const char* ano : {"2025", "2026", "2025"}) {
        principal->CBANO()->setCurrentText(QString::fromLatin1(ano));
        QString mostrado;
        abrePeloMenu([&](QWidget* aberto) {
            mostrado = filho<QLineEdit>(aberto, QStringLiteral("MKLOOK"))->text();
            aberto->close();
        });
        EXPECT_EQ(mostrado, QString::fromLatin1(ano));
    }
}

TEST_F(Parametros, WorksFromTheSessionWithoutAMainWindow)
{
    // Reset before abre, so that principal.get() is null and the window has neither a parent nor a
    // main window to ask; the year then comes from the session.
    principal.reset();
    sessao().AnoLetivo = QStringLiteral("2025");
    abre();
    EXPECT_EQ(controle<QLineEdit>("MKLOOK")->text(), QStringLiteral("2025"));
    EXPECT_EQ(anoDaLinhaAtual(), QStringLiteral("2025"));
    QTest::keyClick(controle<QLineEdit>("MKLOOK"), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    sessao().AnoLetivo.clear();
}
