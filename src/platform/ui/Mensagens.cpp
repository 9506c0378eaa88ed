/*
 * Sends informa, avisa, erro and pergunta through one replaceable service, by default a real
 * QMessageBox, and tells whether there is a screen to show one on. The installed service and the
 * screen override are globals without a lock, so they belong to the GUI thread.
 */
#include "platform/ui/Mensagens.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

class CaixasDeMensagem final : public Mensagens {
public:
    Resposta mostra(const QString& titulo, const QString& texto, Icone icone, Botoes botoes) override
    {
        // The active window as parent keeps the box above it; with none active the parent is null
        // and the box stands alone.
        QMessageBox caixa(QApplication::activeWindow());
        caixa.setWindowTitle(titulo);
        caixa.setText(texto);
        switch (icone) {
        case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
        case Icone::Aviso: caixa.setIcon(QMessageBox::Warning); break;
        case Icone::Erro: caixa.setIcon(QMessageBox::Critical); break;
        case Icone::Pergunta: caixa.setIcon(QMessageBox::Question); break;
        case Icone::Nenhum: break;
        }
        switch (botoes) {
        case Botoes::Ok: caixa.setStandardButtons(QMessageBox::Ok); break;
        case Botoes::SimNao: caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Botoes::SimNaoCancelar:
            caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Botoes::OkCancelar: caixa.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        }
        // button() gives null for a button outside the chosen set, so one block of labels serves
        // all the sets.
        if (auto* sim = caixa.button(QMessageBox::Yes))
            sim->setText(QStringLiteral("Sim"));
        if (auto* nao = caixa.button(QMessageBox::No))
            nao->setText(QStringLiteral("Não"));
        if (auto* cancelar = caixa.button(QMessageBox::Cancel))
            cancelar->setText(QStringLiteral("Cancelar"));
        // Esc or closing the box counts as Cancel where there is one, and as No for a Yes/No pair.
        switch (caixa.exec()) {
        case QMessageBox::Yes: return Resposta::Sim;
        case QMessageBox::No: return Resposta::Nao;
        case QMessageBox::Cancel: return Resposta::Cancelar;
        default: return Resposta::Ok;
        }
    }
};

// Not owned: whoever installs a service keeps it alive until it is replaced.
Mensagens* instalado = nullptr;

}  // namespace

Mensagens& mensagens()
{
    static CaixasDeMensagem padrao;
    return instalado ? *instalado : padrao;
}

void instalaMensagens(Mensagens* servico) { instalado = servico; }

namespace {
// While unset, temTela() works the answer out anew at each call.
std::optional<bool> telaDefinida;
}  // namespace

bool temTela()
{
    if (telaDefinida)
        return *telaDefinida;
    const QString plataforma = QGuiApplication::platformName();
    // Without a GUI application, as in a console program, the cast fails and screens() is not
    // asked. The offscreen and minimal platforms show nothing to a user.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && plataforma != QLatin1String("offscreen")
           && plataforma != QLatin1String("minimal") && !QGuiApplication::screens().isEmpty();
}

void defineTela(std::optional<bool> tela) { telaDefinida = tela; }

void informa(const QString& titulo, const QString& texto)
{
    mensagens().mostra(titulo, texto, Icone::Informacao, Botoes::Ok);
}

void avisa(const QString& titulo, const QString& texto)
{
    mensagens().mostra(titulo, texto, Icone::Aviso, Botoes::Ok);
}

void erro(const QString& titulo, const QString& texto)
{
    mensagens().mostra(titulo, texto, Icone::Erro, Botoes::Ok);
}

bool pergunta(const QString& titulo, const QString& texto)
{
    return mensagens().mostra(titulo, texto, Icone::Pergunta, Botoes::SimNao) == Resposta::Sim;
}

}  // namespace ui
