#include "platform/ui/Teclas.h"

#include <QAbstractButton>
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
        QWidget* foco = janela ? janela->focusWidget() : nullptr;
        if (!foco || qobject_cast<QAbstractButton*>(foco) || qobject_cast<QPlainTextEdit*>(foco)
            || qobject_cast<QTextEdit*>(foco))
            return false;
        Q_UNUSED(alvo);
        QWidget* proximo = foco->nextInFocusChain();
        while (proximo && proximo != foco && !(proximo->isEnabled() && proximo->isVisible() && (proximo->focusPolicy() & Qt::TabFocus)))
            proximo = proximo->nextInFocusChain();
        if (proximo)
            proximo->setFocus(Qt::TabFocusReason);
        return true;
    }
};

// Moves the focus exactly as the window's own Tab handling does.
struct FocoDaJanela : QWidget {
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

class FiltroDeRelatorio final : public QObject {
public:
    FiltroDeRelatorio(QWidget* janela, QAbstractButton* f5, QAbstractButton* f6, QAbstractButton* f7)
        : QObject(janela), f5_(f5), f6_(f6), f7_(f7)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        QAbstractButton* botao = nullptr;
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_F5: botao = f5_; break;
        case Qt::Key_F6: botao = f6_; break;
        case Qt::Key_F7: botao = f7_; break;
        default: return false;
        }
        if (botao && botao->isEnabled())
            botao->click();
        return botao != nullptr;
    }

private:
    QAbstractButton* f5_;
    QAbstractButton* f6_;
    QAbstractButton* f7_;
};

}  // namespace

void teclasDeRelatorio(QWidget* janela, QAbstractButton* buscar, QAbstractButton* visualizar, QAbstractButton* imprimir)
{
    instalaEmTodos(janela, new FiltroDeRelatorio(janela, buscar, visualizar, imprimir));
}

void enterAvanca(QWidget* janela) { instalaEmTodos(janela, new FiltroEnter(janela)); }

void escFecha(QWidget* janela) { instalaEmTodos(janela, new FiltroEsc(janela)); }

void maiusculas(QLineEdit* caixa)
{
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
    for (QWidget* filho : janela->findChildren<QWidget*>()) {
        if (filho != semSetas && !(semSetas && semSetas->isAncestorOf(filho)))
            filho->installEventFilter(filtro);
    }
}

}  // namespace ui
