/*
 * Searches overdue titles by kind and prints them with corrected values, ordered by responsible or
 * by due date. filtro() sets the sort order of the rows, and imprime() must choose the layout that
 * fits that order. linhas_ carries the rows from one to the other.
 */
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
    // The parent must already have its layout, since the button is added through pai->layout().
    // Radio buttons exclude each other within one parent, so the two group boxes keep separate
    // choices.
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
    FiltroDeAtrasados f = filtroDasCaixas();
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
    // Comes before filtro(), which reads the boxes, so the search sees them after this adjustment.
    limpaTurmaSemSerie();
    return procura(linhas_, filtro());
}

void Tfrm_Fone_osko::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    // Uses the choice recorded in escolhas_ and not the live button. The rows are already sorted,
    // so a click made after the search must not pair date-ordered rows with the layout for
    // responsibles.
    const OrdemCorrigida ordem = escolhas_.marcada(rbVencimento_) ? OrdemCorrigida::Vencimento : OrdemCorrigida::Responsavel;
    naMatricial(matricial::formato66x80(), QStringLiteral("Inadimplência - Telefones"), visualizar, [&](matricial::Trabalho& t) {
        imprimeListaCorrigida(t, cabecalho(colunasCorrigidas(ordem)), ordem, *linhas_, QDate::currentDate());
    });
    escondeBotoes();
}
