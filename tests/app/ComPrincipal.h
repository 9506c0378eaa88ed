#pragma once
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TFrm_MORVALINE_Unit;

// A window opened by a test stand-in: what the opener passed to it.
struct JanelaAberta {
    QString classe;
    int opcao = 0;
    QString tituloPrincipal;  // the main window's caption while it showed
};

// A clean database with one school year, a main window over it, a user with
// every right and a message recorder. Stand-in windows registered through
// registraFalsa close themselves as soon as they show and note the opening.
class ComPrincipal : public BancoDeTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    void registraFalsa(const QString& classe);
    void novaPrincipal();

    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
    GravadorDeMensagens mensagens;
    QList<JanelaAberta> abertas;
    QStringList registradas;
};
