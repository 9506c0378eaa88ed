/*
 * Keeps three program-wide tables keyed by name: window factories, direct actions and the window
 * now open for each class. Registration fills the first two; cria and executa look a name up and
 * call what they find, and criaNoSlot joins cria with the slot so that a class has one open window
 * at a time.
 */
#include "app/FormRegistry.h"

#include "app/Sessao.h"

#include <QDialog>
#include <QHash>

namespace FormRegistry {

namespace {

// A static inside the function is built at the first call, so registrations work however early
// they run.
QHash<QString, Fabrica>& janelas()
{
    static QHash<QString, Fabrica> mapa;
    return mapa;
}

QHash<QString, Acao>& acoes()
{
    static QHash<QString, Acao> mapa;
    return mapa;
}

QHash<QString, QPointer<QDialog>>& instancias()
{
    static QHash<QString, QPointer<QDialog>> mapa;
    return mapa;
}

}  // namespace

void registraJanela(const QString& classe, Fabrica fabrica) { janelas().insert(classe, std::move(fabrica)); }

void registraAcao(const QString& nome, Acao acao) { acoes().insert(nome, std::move(acao)); }

bool disponivel(const QString& nome) { return janelas().contains(nome) || acoes().contains(nome); }

QStringList janelasRegistradas()
{
    QStringList nomes = janelas().keys();
    nomes.sort();
    return nomes;
}

QStringList acoesRegistradas()
{
    QStringList nomes = acoes().keys();
    nomes.sort();
    return nomes;
}

QDialog* cria(const QString& classe, QWidget* dono)
{
    const auto it = janelas().constFind(classe);
    if (it == janelas().constEnd())
        return nullptr;
    QDialog* janela = (*it)(dono);
    if (janela) {
        // The slot empties itself when the window goes (QPointer); the class
        // name lets tests and openers find the window by the same name.
        janela->setProperty("morvalineClasse", classe);
    }
    return janela;
}

bool executa(const QString& nome)
{
    const auto it = acoes().constFind(nome);
    if (it == acoes().constEnd())
        return false;
    (*it)();
    return true;
}

QPointer<QDialog>& slot(const QString& classe) { return instancias()[classe]; }

QDialog* criaNoSlot(const QString& classe, int opcao, QWidget* dono)
{
    // Set before the window is created, so that the factory already finds the option in the
    // session.
    sessao().OpcaoAtual = opcao;
    QPointer<QDialog>& janela = slot(classe);
    if (janela)
        return nullptr;
    janela = cria(classe, dono);
    return janela;
}

// The slot is left alone: a window already open stays in it.
void remove(const QString& nome)
{
    janelas().remove(nome);
    acoes().remove(nome);
}

}  // namespace FormRegistry
