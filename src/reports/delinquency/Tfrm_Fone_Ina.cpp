#include "reports/delinquency/Tfrm_Fone_Ina.h"

#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "reports/delinquency/RelatoriosDeAtrasados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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

bool Tfrm_Fone_Ina::busca()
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

void Tfrm_Fone_Ina::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    const bool exporta = CBarq_->isChecked();
    const bool etiquetas = cbet1_->isChecked();
    if (!exporta && (!visualizar || !etiquetas)) {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(QStringLiteral("Inadimplência - Telefones"));
        t.setVisualizar(visualizar);
        t.abre();
        CabecalhoDaLista c = cabecalho(colunasDoLayout(LayoutDaLista::Telefones));
        c.anoPeloAluno = true;
        imprimeLista(t, c, LayoutDaLista::Telefones, *linhas_);
        t.fecha();
    }
    if (etiquetas) {
        auto r = etiquetasDosResponsaveis(*linhas_);
        if (visualizar)
            r->visualiza(this);
        else
            r->imprime();
    }
    if (exporta) {
        QString erro;
        const bool ok = gravaExportacao(QStringLiteral("relcarina.txt"), *linhas_, &erro, [this](const Linha& l) {
            llin_->setText(texto(l, "CARNUMMAT") + QStringLiteral("-") + texto(l, "ALUNOMALU"));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        if (!ok) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível gravar \"relcarina.txt\".\n") + erro);
            return;
        }
        ui::informa(QStringLiteral("Informação"), QStringLiteral("Exportação Finalizada"));
        linhas_.reset();
    }
    escondeBotoes();
}
