/*
 * Records each message box and answers it from a queue, serving as the installed handler from
 * construction to destruction.
 */
#include "support/GravadorDeMensagens.h"
#include "support/ImpressaoQt.h"

#include "db/UnidadeDeTrabalho.h"

#include <QStringList>

GravadorDeMensagens::GravadorDeMensagens() { ui::instalaMensagens(this); }

// Passes null, not an earlier handler: a nested recorder does not put the outer one back.
GravadorDeMensagens::~GravadorDeMensagens() { ui::instalaMensagens(nullptr); }

ui::Resposta GravadorDeMensagens::mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes)
{
    mostradas.append({titulo, texto, icone, db::unidadeDeTrabalhoAberta()});
    // Scripted answers go out in order, whichever buttons the box offers.
    if (!respostas.isEmpty())
        return respostas.takeFirst();
    return botoes == ui::Botoes::Ok ? ui::Resposta::Ok : ui::Resposta::Sim;
}

QStringList GravadorDeMensagens::textos() const
{
    QStringList lista;
    for (const auto& m : mostradas)
        lista << m.texto;
    return lista;
}

void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
