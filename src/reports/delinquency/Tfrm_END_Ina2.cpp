#include "reports/delinquency/Tfrm_END_Ina2.h"

#include "platform/textprint/Trabalho.h"

#include <QComboBox>
#include <QDateEdit>

using namespace inadimplencia;

Tfrm_END_Ina2::Tfrm_END_Ina2(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_END_Ina2"), QStringLiteral("INADIMPLÊNCIA - ENDEREÇO"))
{
}

FiltroDeAtrasados Tfrm_END_Ina2::filtro(const QDate& hoje) const
{
    FiltroDeAtrasados f;
    f.unidade = contexto_.unidade;
    f.inicio = dtpIni_->date();
    f.fim = dtpFin_->date();
    f.serie = cbSer_->currentText();
    f.turma = cbTur_->currentText();
    f.tiposExcluidos = {QStringLiteral("D")};
    f.vencidoAntesDe = hoje;
    f.corte = Corte::Antes1950;
    f.anoLetivo = QString::number(f.inicio.year());
    return f;
}

bool Tfrm_END_Ina2::busca()
{
    if (!mesmoAno())
        return false;
    limpaTurmaSemSerie();
    linhas_ = buscaAtrasados(filtro(QDate::currentDate()));
    if (!linhas_) {
        escondeBotoes();
        return false;
    }
    return mostraResultado(!linhas_->isEmpty());
}

void Tfrm_END_Ina2::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    matricial::Trabalho t(matricial::formato66x132());
    t.setTitulo(QStringLiteral("Inadimplência - Endereço"));
    t.setVisualizar(visualizar);
    t.abre();
    imprimeLista(t, cabecalho(colunasDoLayout(LayoutDaLista::Enderecos)), LayoutDaLista::Enderecos, *linhas_);
    t.fecha();
    escondeBotoes();
}
