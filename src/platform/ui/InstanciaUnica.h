#pragma once
#include <QObject>

class QLocalServer;

namespace ui {

// Guards against a second running copy of the program on this workstation.
// The first copy listens on a local socket named after the application; a
// second copy that finds it asks it to come to the front and then ends.
class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& nome, QObject* pai = nullptr);
    ~InstanciaUnica() override;

    // True when another copy is running; with ativar, that copy is asked to
    // come to the front. Otherwise this copy starts listening.
    bool outraCopiaRodando(bool ativar);

    // The display the other copy runs on, as it answered the request to
    // come to the front (empty when it did not say).
    QString telaDaOutraCopia() const { return telaDaOutra_; }

    // This process's display, as the copies tell each other.
    static QString telaDestaCopia();

signals:
    void ativacaoPedida();

private:
    QString nome_;
    QString telaDaOutra_;
    QLocalServer* servidor_ = nullptr;
};

}  // namespace ui
