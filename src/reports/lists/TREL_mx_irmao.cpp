/*
 * Searches the families of the year and prints them as text pages, grouped by responsible or by
 * series. busca() takes a snapshot of the boxes in escolhas_ and keeps the families found in
 * relacao_; saida() prints that result with options rebuilt from the same snapshot. Changing a box
 * between the two therefore has no effect on the printout until the next search.
 */
#include "reports/lists/TREL_mx_irmao.h"
#include "platform/ui/AvisoDeFalha.h"

#include "reports/lists/Irmaos.h"
#include "platform/textprint/Trabalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TREL_mx_irmao::TREL_mx_irmao(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TREL_mx_irmao"), QStringLiteral("Relação de irmãos"), dono, false)
{
    porResponsavel_ = radio(QStringLiteral("Familias organizadas por Responsável"), QStringLiteral("rBres"));
    porSerie_ = radio(QStringLiteral("Familias organizadas por série"), QStringLiteral("RBser"));
    // One radio starts ticked, so a search without any click is ordered by responsible.
    porResponsavel_->setChecked(true);
    irmaos_ = marca(QStringLiteral("Familias com 2 ou mais irmãos"), QStringLiteral("cbirm"), true);
    totais_ = marca(QStringLiteral("Ver Totais das familias"), QStringLiteral("cbtot"));
    valor_ = marca(QStringLiteral("Exibir o valor"), QStringLiteral("CBvrl"));
    for (QWidget* w : QList<QWidget*>{porResponsavel_, porSerie_, irmaos_, totais_, valor_})
        corpo()->addWidget(w);
    serie_ = combo(QStringLiteral("serbox"), {"N1", "N2", "N3", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C",
                                              "2C", "3C", "3E", "4E"});
    turma_ = combo(QStringLiteral("turbox"), listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    campo(QStringLiteral("Série:"), serie_);
    campo(QStringLiteral("Turma:"), turma_);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTA"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("verpri"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("sbSaida"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({buscar, visualizar_, imprimir_, sair});
    connect(buscar, &QPushButton::clicked, this, &TREL_mx_irmao::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the options for both the search and the printout. The box values come from the snapshot
// passed in, not from the widgets, which serve only to look the values up. porResponsavel_ is not
// read: porSerie being false already stands for it.
irmaos::OpcoesDoRelatorio TREL_mx_irmao::opcoes(const ui::EscolhasDaBusca& e) const
{
    irmaos::OpcoesDoRelatorio o;
    o.unidade = contexto_.unidadeDoCaption;
    o.ano = contexto_.ano;
    o.escola = contexto_.nomeDaEscola;
    o.porSerie = e.marcada(porSerie_);
    o.soComIrmaos = e.marcada(irmaos_);
    o.totaisDasFamilias = e.marcada(totais_);
    o.exibeValor = e.marcada(valor_);
    o.serie = e.texto(serie_);
    o.turma = e.texto(turma_);
    return o;
}

// The families and children are read here, with the boxes as they stand;
// the printout lists what this search found, as its boxes said.
void TREL_mx_irmao::busca()
{
    // The snapshot must be taken before the read, which gets its options from it.
    escolhas_ = ui::EscolhasDaBusca(this);
    relacao_ = ui::lidoOuAvisa(irmaos::buscaRelacaoDeIrmaos(opcoes(escolhas_)));
    // Tests that there is a result, not that it holds any family.
    visualizar_->setVisible(relacao_.has_value());
    imprimir_->setVisible(relacao_.has_value());
}

void TREL_mx_irmao::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    // The optional is dereferenced below, which is undefined behaviour when it is empty.
    if (!relacao_)
        return;
    matricial::Trabalho t(matricial::formato66x80());
    // Title and preview mode are set before abre(), and the pages are written between abre() and
    // fecha().
    t.setTitulo(windowTitle());
    t.setVisualizar(visualizar);
    t.abre();
    irmaos::imprimeRelacaoDeIrmaos(t, *relacao_, opcoes(escolhas_));
    t.fecha();
}
