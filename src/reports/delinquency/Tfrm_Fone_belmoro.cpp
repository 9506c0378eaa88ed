/*
 * Searches overdue titles of the kinds ticked and prints them in the parcel layout. filtro()
 * starts from the base window's boxes and adds the title kinds, busca() stores the rows in
 * linhas_, and imprime() prints those rows, then hides the buttons.
 */
#include "reports/delinquency/Tfrm_Fone_belmoro.h"

#include "platform/textprint/Trabalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>

using namespace inadimplencia;

Tfrm_Fone_belmoro::Tfrm_Fone_belmoro(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_Fone_belmoro"), QStringLiteral("INADIMPLÊNCIA - TELEFONES"))
{
    CBmat_ = new QCheckBox(QStringLiteral("Material"), this);
    CBmat_->setObjectName(QStringLiteral("CBmat"));
    CBres_ = new QCheckBox(QStringLiteral("Reserva"), this);
    CBres_->setObjectName(QStringLiteral("CBres"));
    extras()->addWidget(CBmat_);
    extras()->addWidget(CBres_);
    extras()->addStretch();
    esconderAoEntrarNasDatas_ = true;
}

FiltroDeAtrasados Tfrm_Fone_belmoro::filtro() const
{
    FiltroDeAtrasados f = filtroDasCaixas();
    // The two boxes add up: both ticked asks for M and R in one search.
    if (CBmat_->isChecked())
        f.tiposIguais << QStringLiteral("M");
    if (CBres_->isChecked())
        f.tiposIguais << QStringLiteral("R");
    // P is the fallback for when the list is still empty, so it is never added to M or R. This
    // test has to stay after both boxes.
    if (f.tiposIguais.isEmpty())
        f.tiposIguais << QStringLiteral("P");
    f.corte = Corte::Antes1900;
    f.anoLetivo = contexto_.ano;
    return f;
}

bool Tfrm_Fone_belmoro::busca()
{
    return procuraNoAno(linhas_, [this] { return filtro(); });
}

void Tfrm_Fone_belmoro::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    naMatricial(matricial::formato66x80(), QStringLiteral("Inadimplência - Telefones"), visualizar, [&](matricial::Trabalho& t) {
        imprimeLista(t, cabecalho(colunasDoLayout(LayoutDaLista::Parcelas)), LayoutDaLista::Parcelas, *linhas_);
    });
    escondeBotoes();
}
