#pragma once
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs the action on the next modal window that shows (for windows opened
// with exec() inside the code under test). The action must close it.
void aoAbrirModal(std::function<void(QWidget*)> acao);
// Drops the actions whose window never opened (run at the end of each test).
void cancelaModaisPendentes();

// Finds a child by objectName and type; fails the test when absent.
template <typename T>
T* filho(QWidget* janela, const QString& nome)
{
    T* filho = janela ? janela->findChild<T*>(nome) : nullptr;
    if (!filho)
        ADD_FAILURE() << "no control " << nome.toStdString() << " of the expected type in "
                      << (janela ? janela->objectName().toStdString() : std::string("a null window"));
    return filho;
}
