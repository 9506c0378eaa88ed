/*
 * Searches overdue titles once and offers the same rows in three forms: a phone list, address
 * labels and an exported file. busca() fills linhas_, and imprime() picks the forms from the two
 * check boxes as recorded in escolhas_.
 */
#include "reports/delinquency/Tfrm_Fone_Ina.h"

#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/RelatoriosDeAtrasados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace inadimplencia;

Tfrm_Fone_Ina::Tfrm_Fone_Ina(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_Fone_Ina"), QStringLiteral("INADIMPLÊNCIA - TELEFONES"))
{
    CBarq_ = new QCheckBox(QStringLiteral("arq. excel"), this);
    CBarq_->setObjectName(QStringLiteral("CBarq"));
    cbet1_ = new QCheckBox(QStringLiteral("Etiquetas "), this);
    cbet1_->setObjectName(QStringLiteral("cbet1"));
    llin_ = new QLabel(this);
    llin_->setObjectName(QStringLiteral("llin"));
    extras()->addWidget(CBarq_);
    extras()->addWidget(cbet1_);
    extras()->addWidget(llin_, 1);
}

FiltroDeAtrasados Tfrm_Fone_Ina::filtro(const QDate& hoje) const
{
    return filtroDosVencidos(hoje);
}

bool Tfrm_Fone_Ina::busca()
{
    return procuraNoAno(linhas_, [this] { return filtro(QDate::currentDate()); });
}

void Tfrm_Fone_Ina::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    const bool exporta = escolhas_.marcada(CBarq_);
    const bool etiquetas = escolhas_.marcada(cbet1_);
    // The list is left out when exporting, and also when previewing with labels on. Without
    // export, labels on means a preview shows labels alone, while a print produces the list and
    // then the labels.
    if (!exporta && (!visualizar || !etiquetas)) {
        naMatricial(matricial::formato66x80(), QStringLiteral("Inadimplência - Telefones"), visualizar, [&](matricial::Trabalho& t) {
            CabecalhoDaLista c = cabecalho(colunasDoLayout(LayoutDaLista::Telefones));
            c.anoPeloAluno = true;
            imprimeLista(t, c, LayoutDaLista::Telefones, *linhas_);
        });
    }
    // Labels do not depend on the export box, so both can come out of one call.
    if (etiquetas) {
        auto r = etiquetasDosResponsaveis(*linhas_);
        mostraOuImprime(*r, visualizar, this);
    }
    // An export that reports false returns before escondeBotoes().
    if (exporta && !exportaPlanilha(linhas_, llin_))
        return;
    escondeBotoes();
}
