#pragma once
#include "platform/ui/Mensagens.h"

#include <QList>
#include <QString>

// Stands in for the message boxes during a test: keeps what was shown and
// answers questions from a script (Yes when the script is empty).
class GravadorDeMensagens final : public ui::Mensagens {
public:
    struct Mensagem {
        QString titulo;
        QString texto;
        ui::Icone icone;
        // A unit of work held the connection's transaction while it was shown.
        bool comTransacaoAberta = false;
    };

    GravadorDeMensagens();
    ~GravadorDeMensagens() override;

    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes) override;

    void responde(ui::Resposta resposta) { respostas.append(resposta); }
    QStringList textos() const;
    QString ultimo() const { return mostradas.isEmpty() ? QString() : mostradas.last().texto; }

    QList<Mensagem> mostradas;
    QList<ui::Resposta> respostas;
};
