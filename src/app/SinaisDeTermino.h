#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a session shutdown, Ctrl+C) reach the main loop as
// terminoPedido(). The embedded database engine installs its own handlers
// when it attaches, which ignore both, so instala() runs again after each
// connection. Only the signal handler's writes happen inside the signal;
// everything else runs in the main loop, but for the bound on the way out
// (db::limitaASaida), which a thread of its own arms at once once the
// program asks for it: the way out ends within it whatever the main thread
// is waiting on.
class SinaisDeTermino : public QObject {
    Q_OBJECT
public:
    explicit SinaisDeTermino(QObject* pai = nullptr);
    ~SinaisDeTermino() override;

    // (Re)installs the handlers; false when the system refused.
    bool instala();

    // From now on a signal arms db::limitaASaida at once, from a thread of
    // its own (the program does; a test of the windows does not).
    static void limitaASaidaAoPedido();

signals:
    void terminoPedido();

private:
    void recebe();
    QSocketNotifier* aviso_ = nullptr;
};
