#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Windows and direct actions by name, filled at start-up by each library's
// registration function, so that menus and other windows open what a later
// library provides without depending on it. A name that nobody registered
// is simply not available: its menu item stays disabled.
namespace FormRegistry {

using Fabrica = std::function<QDialog*(QWidget* dono)>;
using Acao = std::function<void()>;

void registraJanela(const QString& classe, Fabrica fabrica);
void registraAcao(const QString& nome, Acao acao);
bool disponivel(const QString& nome);
// Every registered window class and every direct action, sorted.
QStringList janelasRegistradas();
QStringList acoesRegistradas();

// Creates a window of the class (nullptr when not registered).
QDialog* cria(const QString& classe, QWidget* dono);
// Runs a direct action; false when not registered.
bool executa(const QString& nome);

// The program-wide instance slot of a window class: openers do nothing
// while it holds a window; the window empties it when it goes.
QPointer<QDialog>& slot(const QString& classe);

// A new window of the class put in its slot, the program's option set to
// opcao; nullptr while a window of the class is still open or when the
// class is not registered.
QDialog* criaNoSlot(const QString& classe, int opcao, QWidget* dono);

// For tests: forget a registration.
void remove(const QString& nome);

}  // namespace FormRegistry
