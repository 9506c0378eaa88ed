#include "reports/delinquency/Tfrm_Fone_osko.h"

#include "platform/textprint/Trabalho.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

using namespace inadimplencia;

Tfrm_Fone_osko::Tfrm_Fone_osko(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_Fone_osko"), QStringLiteral("INADIMPLÊNCIA - TELEFONES"))
{
    auto radio = [](QWidget* pai, const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, pai);
        r->setObjectName(QString::fromLatin1(nome));
        pai->layout()->addWidget(r);
        return r;
    };
    auto* tipos = new QGroupBox(this);
    tipos->setLayout(new QHBoxLayout);
    rbTodos_ = radio(tipos, QStringLiteral("Todos"), "rbTodos");
    rbMensalidade_ = radio(tipos, QStringLiteral("Mensalidade"), "rbMensalidade");
    rbMatricula_ = radio(tipos, QStringLiteral("Matrícula"), "rbMatricula");
    rbEventos_ = radio(tipos, QStringLiteral("Eventos"), "rbEventos");
    rbTodos_->setChecked(true);
    auto* ordem = new QGroupBox(QStringLiteral("Classificar"), this);
    ordem->setLayout(new QHBoxLayout);
    rbResponsavel_ = radio(ordem, QStringLiteral("Responsavel"), "rbResponsavel");
    rbVencimento_ = radio(ordem, QStringLiteral("Vencimento"), "rbVencimento");
    rbResponsavel_->setChecked(true);
    extras()->addWidget(tipos);
    extras()->addWidget(ordem);
    esconderAoEntrarNasDatas_ = true;
}

FiltroDeAtrasados Tfrm_Fone_osko::filtro() const
{
    FiltroDeAtrasados f;
    f.unidade = contexto_.unidade;
    f.inicio = dtpIni_->date();
    f.fim = dtpFin_->date();
    f.serie = cbSer_->currentText();
    f.turma = cbTur_->currentText();
    if (rbMatricula_->isChecked())
        f.tiposIguais << QStringLiteral("M");
    else if (rbMensalidade_->isChecked())
        f.tiposIguais << QStringLiteral("P");
    else if (rbEventos_->isChecked())
        f.tiposIguais << QStringLiteral("E");
    f.soValorPositivo = true;
    f.corte = Corte::Antes1900;
    f.ordem = rbVencimento_->isChecked() ? Ordem::VencimentoFamiliaRgmParcela : Ordem::FamiliaRgmParcela;
    return f;
}

bool Tfrm_Fone_osko::busca()
{
    limpaTurmaSemSerie();
    linhas_ = buscaAtrasados(filtro());
    if (!linhas_) {
        escondeBotoes();
        return false;
    }
    return mostraResultado(!linhas_->isEmpty());
}

void Tfrm_Fone_osko::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    const OrdemCorrigida ordem = rbVencimento_->isChecked() ? OrdemCorrigida::Vencimento : OrdemCorrigida::Responsavel;
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(QStringLiteral("Inadimplência - Telefones"));
    t.setVisualizar(visualizar);
    t.abre();
    imprimeListaCorrigida(t, cabecalho(colunasCorrigidas(ordem)), ordem, *linhas_, QDate::currentDate());
    t.fecha();
    escondeBotoes();
}
