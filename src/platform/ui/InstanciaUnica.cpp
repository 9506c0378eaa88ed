#include "platform/ui/InstanciaUnica.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace ui {

InstanciaUnica::InstanciaUnica(const QString& nome, QObject* pai) : QObject(pai), nome_(nome) {}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::outraCopiaRodando(bool ativar)
{
    QLocalSocket sonda;
    sonda.connectToServer(nome_);
    if (sonda.waitForConnected(300)) {
        if (ativar) {
            sonda.write("ativar\n");
            sonda.waitForBytesWritten(300);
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
            while (QLocalSocket* cliente = servidor_->nextPendingConnection()) {
                connect(cliente, &QLocalSocket::readyRead, this, [this, cliente] {
                    if (cliente->readAll().startsWith("ativar"))
                        emit ativacaoPedida();
                });
                connect(cliente, &QLocalSocket::disconnected, cliente, &QObject::deleteLater);
            }
        });
    }
    return false;
}

}  // namespace ui
