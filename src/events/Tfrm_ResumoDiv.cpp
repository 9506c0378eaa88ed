/*
 * Searches the refinancing titles of one student, or of all of them when the box is blank, and
 * prints the summary. busca stores the rows in linhas_, and imprime prints them without a new
 * query. Editing the box calls invalida.
 */
#include "events/Tfrm_ResumoDiv.h"

#include "events/Contexto.h"
#include "events/RelatoriosDeDividas.h"
#include "platform/ui/Mensagens.h"
#include "db/Rgm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

Tfrm_ResumoDiv::Tfrm_ResumoDiv(QWidget* dono)
    : JanelaDeListagem(dono, QStringLiteral("frm_ResumoDiv"), QStringLiteral("Resumodo Refinanceamento"), Botoes{})
{
    auto* grupo = new QGroupBox(QStringLiteral("Busca por RGM"));
    auto* g = new QGridLayout(grupo);
    EDrgm = new QLineEdit;
    EDrgm->setObjectName(QStringLiteral("EDrgm"));
    connect(EDrgm, &QLineEdit::textEdited, this, &Tfrm_ResumoDiv::invalida);
    g->addWidget(new QLabel(QStringLiteral("RGM:")), 0, 0);
    g->addWidget(EDrgm, 0, 1);
    campos()->addWidget(grupo, 0, 0);
}

int Tfrm_ResumoDiv::busca()
{
    // A blank box searches every one.
    const QString digitado = EDrgm->text().trimmed();
    // Blank becomes an optional with an empty string and is accepted; an empty optional means that
    // the typed text was no usable RGM.
    const auto rgm = digitado.isEmpty() ? std::optional<QString>(QString()) : db::rgmComCincoDigitos(digitado);
    if (!rgm) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("RGM inválido: \"%1\".").arg(EDrgm->text()));
        return kRecusada;
    }
    EDrgm->setText(*rgm);
    const auto linhas = eventos::titulosDoResumo(unidade_, ano_, *rgm);
    if (!linhas)
        return falhou(linhas.mensagem());
    // Replaced only after a successful query, so a refused or failed search leaves the former rows
    // in place.
    linhas_ = *linhas;
    return int(linhas_.size());
}

void Tfrm_ResumoDiv::imprime(matricial::Trabalho& t)
{
    eventos::imprimeResumo(t, linhas_, {ano_, eventos::escolaDaJanela(), QDateTime::currentDateTime()});
}
