/*
 * Changes what Enter, the arrows, Esc and function keys do in a window, through event filters put
 * on the widgets it holds at that moment; two helpers work on typed text through signals. Call the
 * key functions after the window is built: a widget added later gets no filter of its own. A
 * filter that returns true consumes the key, and of several on one widget the last installed is
 * asked first. The filters are children of the window and go with it.
 */
#include "platform/ui/Teclas.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

class FiltroEnter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
            return false;
        auto* janela = qobject_cast<QWidget*>(parent());
        // The window's focus decides, not alvo: an unhandled key climbs to the parents, which
        // carry the filter too.
        QWidget* foco = janela ? janela->focusWidget() : nullptr;
        if (!foco || qobject_cast<QAbstractButton*>(foco) || qobject_cast<QPlainTextEdit*>(foco)
            || qobject_cast<QTextEdit*>(foco))
            return false;
        Q_UNUSED(alvo);
        QWidget* proximo = foco->nextInFocusChain();
        // The chain is a ring: with A focused, B disabled and C free, Enter in A goes to C; with
        // no other candidate the walk stops back at A.
        while (proximo && proximo != foco && !(proximo->isEnabled() && proximo->isVisible() && (proximo->focusPolicy() & Qt::TabFocus)))
            proximo = proximo->nextInFocusChain();
        if (proximo)
            proximo->setFocus(Qt::TabFocusReason);
        // Consumed even when the focus stays, so Enter does not press a dialog's default button.
        return true;
    }
};

// Moves the focus exactly as the window's own Tab handling does.
struct FocoDaJanela : QWidget {
    // focusNextPrevChild is protected; naming it through a derived type gives a member pointer
    // that works on any QWidget and still calls its override.
    static void avanca(QWidget* janela, bool paraFrente)
    {
        (janela->*(&FocoDaJanela::focusNextPrevChild))(paraFrente);
    }
};

class FiltroDeSetas final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* janela = qobject_cast<QWidget*>(parent());
        if (!janela)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Buttons keep Enter but not the arrows; a multi-line text keeps neither, so it must be
        // left out through semSetas to use them.
        if (enter && qobject_cast<QAbstractButton*>(alvo))
            return false;
        if (enter || tecla == Qt::Key_Down) {
            FocoDaJanela::avanca(janela, true);
            return true;
        }
        if (tecla == Qt::Key_Up) {
            FocoDaJanela::avanca(janela, false);
            return true;
        }
        return false;
    }
};

class FiltroEsc final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            if (auto* janela = qobject_cast<QWidget*>(parent())) {
                // close() lets the window refuse in its closeEvent; the key is consumed either
                // way.
                janela->close();
                return true;
            }
        }
        return false;
    }
};

// Keys reach the window's filter before its boxes: the filter sits on every
// child as it is added, so the window "sees keys first".
void instalaEmTodos(QWidget* janela, QObject* filtro)
{
    janela->installEventFilter(filtro);
    for (QWidget* filho : janela->findChildren<QWidget*>())
        filho->installEventFilter(filtro);
}

class FiltroDeFuncao final : public QObject {
public:
    FiltroDeFuncao(QWidget* janela, std::vector<std::pair<int, std::function<void()>>> acoes)
        : QObject(janela), janela_(janela), acoes_(std::move(acoes))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Modifiers are not looked at, so Shift+F5 counts as F5; for a repeated key the first
        // entry wins.
        for (const auto& [chave, acao] : acoes_) {
            if (chave != tecla)
                continue;
            // Done first so that the action reads the text still being typed in a cell.
            confirmaEdicaoAberta(janela_);
            acao();
            return true;
        }
        return false;
    }

private:
    QWidget* janela_;
    std::vector<std::pair<int, std::function<void()>>> acoes_;
};

}  // namespace

void confirmaEdicaoAberta(QWidget* janela)
{
    QWidget* foco = janela->focusWidget();
    for (QAbstractItemView* grade : janela->findChildren<QAbstractItemView*>()) {
        QWidget* area = grade->viewport();
        if (!foco || foco == area || !area->isAncestorOf(foco))
            continue;
        // The focus sits in an editor the grid opened over a cell: hand its
        // text to the grid and close it, as leaving the cell does.
        QWidget* editor = foco;
        // The focus may be on a part inside the editor; the editor is the ancestor placed directly
        // on the viewport.
        while (editor->parentWidget() != area)
            editor = editor->parentWidget();
        QAbstractItemDelegate* delegado = grade->itemDelegateForIndex(grade->currentIndex());
        if (!delegado)
            continue;
        // Commit before close: closing lets the view discard the editor and its text.
        emit delegado->commitData(editor);
        emit delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
}

void rgmDoNome(QComboBox* nome, QLineEdit* rgm, bool aoSair)
{
    auto copia = [nome, rgm] {
        // The last five characters are copied: "ANA 01234" gives "01234". A text of five or fewer
        // leaves rgm as it was.
        const QString texto = nome->currentText();
        if (texto.size() > 5)
            rgm->setText(texto.right(5));
    };
    QObject::connect(nome, &QComboBox::activated, rgm, copia);
    if (aoSair && nome->lineEdit())
        QObject::connect(nome->lineEdit(), &QLineEdit::editingFinished, rgm, copia);
}

void teclasDeFuncao(QWidget* janela, std::vector<std::pair<int, std::function<void()>>> acoes)
{
    instalaEmTodos(janela, new FiltroDeFuncao(janela, std::move(acoes)));
}

void teclasDeRelatorio(QWidget* janela, QAbstractButton* buscar, QAbstractButton* visualizar, QAbstractButton* imprimir)
{
    std::vector<std::pair<int, std::function<void()>>> acoes;
    for (auto [tecla, botao] : {std::pair{Qt::Key_F5, buscar}, std::pair{Qt::Key_F6, visualizar},
                                std::pair{Qt::Key_F7, imprimir}}) {
        if (botao)
            acoes.emplace_back(tecla, [botao] {
                // A disabled button is not clicked, yet its key is still consumed.
                if (botao->isEnabled())
                    botao->click();
            });
    }
    teclasDeFuncao(janela, std::move(acoes));
}

void enterAvanca(QWidget* janela) { instalaEmTodos(janela, new FiltroEnter(janela)); }

void escFecha(QWidget* janela) { instalaEmTodos(janela, new FiltroEsc(janela)); }

void maiusculas(QLineEdit* caixa)
{
    // textEdited comes from typing, not from setText, so this does not call itself; setText sends
    // the cursor to the end, hence the restore.
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa](const QString& texto) {
        const QString alto = texto.toUpper();
        if (alto != texto) {
            const int cursor = caixa->cursorPosition();
            caixa->setText(alto);
            caixa->setCursorPosition(cursor);
        }
    });
}

void setasNavegam(QWidget* janela, QWidget* semSetas)
{
    auto* filtro = new FiltroDeSetas(janela);
    // A null semSetas excludes nothing; otherwise it and all inside it are skipped. The window
    // itself gets no filter here.
    for (QWidget* filho : janela->findChildren<QWidget*>()) {
        if (filho != semSetas && !(semSetas && semSetas->isAncestorOf(filho)))
            filho->installEventFilter(filtro);
    }
}

}  // namespace ui
