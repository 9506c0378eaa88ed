/*
 * Lets a test act on a window as a clerk would: find a widget by object name, then click, type or
 * read it. SetUp resets the shared session after the database, and abre() builds and shows the
 * window. Call abre() before the other window helpers, since they go through janela, which is
 * empty until then.
 */
#pragma once
#include "app/Sessao.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

// A register window of this library driven through its controls, over a
// clean database, with the messages recorded.
template <typename Janela>
class JanelaDeTeste : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().TipoEscola = 0;
        sessao().AlunoSelecionado.clear();
    }
    void TearDown() override
    {
        // The window goes first, so it never outlives the database it works on.
        janela.reset();
        BancoDeTeste::TearDown();
    }

    Janela& abre()
    {
        janela = std::make_unique<Janela>();
        janela->show();
        return *janela;
    }

    template <typename T>
    T* controle(const char* nome)
    {
        // The template keyword is required because the type of janela depends on the parameter
        // Janela.
        T* c = janela->template findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void clica(const char* botao) { QTest::mouseClick(controle<QPushButton>(botao), Qt::LeftButton); }
    void digita(const char* caixa, const QString& texto)
    {
        QLineEdit* c = controle<QLineEdit>(caixa);
        c->clear();
        // Real key events pass through the box's validator and key handlers, which setText would
        // skip.
        QTest::keyClicks(c, texto);
    }
    void escolhe(const char* caixa, const QString& entrada) { controle<QComboBox>(caixa)->setCurrentText(entrada); }
    int pagina() { return controle<QStackedWidget>("Notebook1")->currentIndex(); }
    QTableWidget* grade() { return controle<QTableWidget>("DBGrid1"); }
    QString celula(int coluna)
    {
        QTableWidget* g = grade();
        // No current row gives an empty string, not a read of a missing item.
        return g->currentRow() < 0 ? QString() : g->item(g->currentRow(), coluna)->text();
    }
    static QString ano() { return QString::number(QDate::currentDate().year()); }

    GravadorDeMensagens mensagens;
    std::unique_ptr<Janela> janela;
};
