/*
 * Finds another running copy by connecting to a named local socket; when nobody answers, this copy
 * listens on that name itself. The newcomer writes "ativar", the listener replies "tela " plus its
 * display and emits ativacaoPedida. The listener needs a running event loop to answer.
 */
#include "platform/ui/InstanciaUnica.h"

#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>

namespace ui {

InstanciaUnica::InstanciaUnica(const QString& nome, QObject* pai) : QObject(pai), nome_(nome) {}

InstanciaUnica::~InstanciaUnica() = default;

QString InstanciaUnica::telaDestaCopia()
{
    // Wayland comes first because such a session often sets DISPLAY as well, for X11 programs.
    for (const char* variavel : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const QString tela = qEnvironmentVariable(variavel).trimmed();
        if (!tela.isEmpty())
            return tela;
    }
    return QGuiApplication::platformName();
}

// Call once per process: after it starts listening, another call would connect to its own server.
bool InstanciaUnica::outraCopiaRodando(bool ativar)
{
    QLocalSocket sonda;
    sonda.connectToServer(nome_);
    if (sonda.waitForConnected(300)) {
        if (ativar) {
            sonda.write("ativar\n");
            sonda.waitForBytesWritten(300);
            // It answers with its display, so this copy can say where it is.
            if (sonda.waitForReadyRead(1000)) {
                // The prefix "tela " is five bytes, so "tela :0" leaves ":0".
                const QByteArray resposta = sonda.readLine(1024).trimmed();
                if (resposta.startsWith("tela "))
                    telaDaOutra_ = QString::fromUtf8(resposta.mid(5));
            }
        }
        sonda.disconnectFromServer();
        return true;
    }
    if (!servidor_) {
        servidor_ = new QLocalServer(this);
        servidor_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!servidor_->listen(nome_)) {
            // A socket left by a copy that crashed: nobody answered, so take it over.
            QLocalServer::removeServer(nome_);
            servidor_->listen(nome_);
        }
        connect(servidor_, &QLocalServer::newConnection, this, [this] {
            // One signal may stand for several waiting clients, so the queue is emptied.
            while (QLocalSocket* cliente = servidor_->nextPendingConnection()) {
                connect(cliente, &QLocalSocket::readyRead, this, [this, cliente] {
                    if (cliente->readAll().startsWith("ativar")) {
                        cliente->write("tela " + telaDestaCopia().toUtf8() + '\n');
                        cliente->flush();
                        emit ativacaoPedida();
                    }
                });
                // Client sockets belong to the server and would otherwise pile up until it ends.
                connect(cliente, &QLocalSocket::disconnected, cliente, &QObject::deleteLater);
            }
        });
    }
    return false;
}

}  // namespace ui
