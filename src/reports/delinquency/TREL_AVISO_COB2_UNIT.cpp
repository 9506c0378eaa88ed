/*
 * Searches the open months of a school year and prints them as collection letters. checa keeps the
 * letters and the year they belong to; imprime works from those two and never queries again, so it
 * needs a successful checa first.
 */
#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"

#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace inadimplencia;

TREL_AVISO_COB2_UNIT::TREL_AVISO_COB2_UNIT(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("TREL_AVISO_COB2_UNIT"), QStringLiteral("AVISO  DE COBRANÇA"))
{
    EdAnoLetivo_ = new QComboBox(this);
    EdAnoLetivo_->setObjectName(QStringLiteral("EdAnoLetivo"));
    // Editable, so that years outside the list can be typed and the context's year is shown even
    // when it isn't an item.
    EdAnoLetivo_->setEditable(true);
    for (int ano = 1996; ano <= 2004; ++ano)
        EdAnoLetivo_->addItem(QString::number(ano));
    EdAnoLetivo_->setCurrentText(contexto_.ano);
    criaBotoes();
    auto* l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Ano Letivo:"), this));
    l->addWidget(EdAnoLetivo_);
    poeBotoes(l);
    ui::escFecha(this);
}

void TREL_AVISO_COB2_UNIT::checa()
{
    // Kept apart from the box, whose text may change before printing.
    anoDaBusca_ = EdAnoLetivo_->currentText().trimmed();
    mostraBotoes(false);
    const auto cartas = buscaCartasPorAno(contexto_.unidadeDoCaption, anoDaBusca_);
    if (ui::mostraSeFalhou(cartas))
        return;
    cartas_ = *cartas;
    mostraBotoes(true);
}

void TREL_AVISO_COB2_UNIT::imprime(bool visualizar)
{
    mostraBotoes(false);
    DadosDasCartasPorAno dados;
    dados.legenda = contexto_.captionDaUnidade;
    dados.anoLetivo = anoDaBusca_;
    dados.logo = contexto_.logo;
    auto r = relatorioCartasPorAno(cartas_, dados);
    mostraOuImprime(*r, visualizar, this);
}
