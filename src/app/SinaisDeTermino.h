#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a session shutdown, Ctrl+C) reach the main loop as
// terminoPedido(). The embedded database engine installs its own handlers
// when it attaches, which ignore both, so instala() runs again after each
// connection. Only the signal handler's one write happens inside the signal;
// everything else runs in the main loop.
class SinaisDeTermino : public QObject {
    Q_OBJECT
public:
    explicit SinaisDeTermino(QObject* pai = nullptr);
    ~SinaisDeTermino() override;

    // (Re)installs the handlers; false when the system refused.
    bool instala();

signals:
    void terminoPedido();

private:
    void recebe();
    QSocketNotifier* aviso_ = nullptr;
};
