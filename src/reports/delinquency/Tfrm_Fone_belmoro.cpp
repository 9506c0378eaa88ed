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
    FiltroDeAtrasados f;
    f.unidade = contexto_.unidade;
    f.inicio = dtpIni_->date();
    f.fim = dtpFin_->date();
    f.serie = cbSer_->currentText();
    f.turma = cbTur_->currentText();
    if (CBmat_->isChecked())
        f.tiposIguais << QStringLiteral("M");
    if (CBres_->isChecked())
        f.tiposIguais << QStringLiteral("R");
    if (f.tiposIguais.isEmpty())
        f.tiposIguais << QStringLiteral("P");
    f.corte = Corte::Antes1900;
    f.anoLetivo = CBres_->isChecked() ? contexto_.anoLetivo : QString::number(f.inicio.year());
    return f;
}

bool Tfrm_Fone_belmoro::busca()
{
    if (!mesmoAno())
        return false;
    limpaTurmaSemSerie();
    linhas_ = buscaAtrasados(filtro());
    if (!linhas_) {
        escondeBotoes();
        return false;
    }
    return mostraResultado(!linhas_->isEmpty());
}

void Tfrm_Fone_belmoro::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(QStringLiteral("Inadimplência - Telefones"));
    t.setVisualizar(visualizar);
    t.abre();
    imprimeLista(t, cabecalho(colunasDoLayout(LayoutDaLista::Parcelas)), LayoutDaLista::Parcelas, *linhas_);
    t.fecha();
    escondeBotoes();
}
