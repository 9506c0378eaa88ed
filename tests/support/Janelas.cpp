#include "support/Janelas.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {
// Probes still waiting for a window: a test that ends before its window
// opened must not leave one behind to act on another test's window.
QList<QPointer<QTimer>>& sondas()
{
    static QList<QPointer<QTimer>> lista;
    return lista;
}
}  // namespace

void cancelaModaisPendentes()
{
    for (const QPointer<QTimer>& sonda : sondas())
        if (sonda) {
            sonda->stop();
            delete sonda.data();
        }
    sondas().clear();
}

void aoAbrirModal(std::function<void(QWidget*)> acao)
{
    auto* sonda = new QTimer;
    sondas().append(sonda);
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
