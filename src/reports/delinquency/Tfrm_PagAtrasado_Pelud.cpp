/*
 * Lists the payments made late in one month picked by the user. busca() reads that month's rows
 * and imprime() lays them out on the dot-matrix job. The two share linhas_ and mesDaBusca_, so a
 * printout describes the last search and not a month picked in the combo afterwards. A search has
 * to come first, since without rows imprime() returns at once.
 */
#include "reports/delinquency/Tfrm_PagAtrasado_Pelud.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/OutrasListas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace inadimplencia;

Tfrm_PagAtrasado_Pelud::Tfrm_PagAtrasado_Pelud(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_PagAtrasado_Pelud"), QStringLiteral("RELAÇÃO DE MENSALIDADES ATRASADOS"))
{
    semFiltros();
    cbMes_ = new QComboBox(this);
    cbMes_->setObjectName(QStringLiteral("cbMes"));
    for (int mes = 1; mes <= 12; ++mes)
        cbMes_->addItem(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
    extras()->addWidget(new QLabel(QStringLiteral("Mês:"), this));
    extras()->addWidget(cbMes_);
    extras()->addStretch();
}

bool Tfrm_PagAtrasado_Pelud::busca()
{
    // Kept as the combo's two-digit text because the printed header takes it as it stands; the
    // query gets the number, so "03" is searched as 3.
    mesDaBusca_ = cbMes_->currentText();
    linhas_ = ui::lidoOuAvisa(buscaPagosEmAtraso(contexto_.unidadeDoCaption, contexto_.ano, mesDaBusca_.toInt()));
    // An empty optional is a failed read. A read that worked but found no rows goes on to the
    // "Nenhum pagamento" message below.
    if (!linhas_) {
        escondeBotoes();
        return false;
    }
    return mostraResultado(!linhas_->isEmpty(), QStringLiteral("Nenhum pagamento encontrado."));
}

void Tfrm_PagAtrasado_Pelud::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    naMatricial(matricial::formato66x80(), QStringLiteral("Relação de Mensalidades Atrasadas"), visualizar, [&](matricial::Trabalho& t) {
        imprimePagosEmAtraso(t, {contexto_.ano, sessao().UniNome, QDate::currentDate(), mesDaBusca_}, *linhas_);
    });
    escondeBotoes();
}
