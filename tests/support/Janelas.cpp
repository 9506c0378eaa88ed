#include "support/Janelas.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

void aoAbrirModal(std::function<void(QWidget*)> acao)
{
    auto* sonda = new QTimer;
    QPointer<QWidget> anterior = QApplication::activeModalWidget();
    QObject::connect(sonda, &QTimer::timeout, sonda, [sonda, acao, anterior] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == anterior || !modal->isVisible())
            return;
        sonda->stop();
        sonda->deleteLater();
        acao(modal);
    });
    sonda->start(5);
}
