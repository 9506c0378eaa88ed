/*
 * Searches the scholarship list by series, class and enrolment type and outputs it as a graphic
 * report or as text pages. executa() snapshots the boxes in escolhas_, reads the rows into linhas_
 * and refills the series box; saida() takes both the rows and the choice of format from that
 * search. The output buttons are disabled, not hidden, until a search answers.
 */
#include "reports/lists/TRel_ListaDeBolsista_Unit.h"
#include "platform/ui/AvisoDeFalha.h"
#include "app/CaixaDeSeries.h"

#include "reports/lists/Bolsistas.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The first letter is the type code, used for the checkbox name and for the filter. executa() goes
// from a box to its entry by index, so tipos_ must follow this order.
const QStringList kTipos{QStringLiteral("N - Normal"), QStringLiteral("B - Bolsista"), QStringLiteral("D - Desconto"),
                         QStringLiteral("F - Filho de Professor"), QStringLiteral("S - Seguro Escola"),
                         QStringLiteral("T - Transferido"), QStringLiteral("I - Inativo ( Desistente)")};
}

TRel_ListaDeBolsista_Unit::TRel_ListaDeBolsista_Unit(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TRel_ListaDeBolsista_Unit"), QStringLiteral("Lista de Bolsistas"), dono)
{
    serie_ = combo(QStringLiteral("cbSerie"), listas::seriesDaUnidade(contexto_.unidadeDoCaption));
    turma_ = combo(QStringLiteral("cbTurma"), listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    campo(QStringLiteral("Série"), serie_);
    campo(QStringLiteral("Turma"), turma_);
    for (const QString& t : kTipos) {
        tipos_.append(marca(t, QStringLiteral("CB_") + t.left(1)));
        corpo()->addWidget(tipos_.last());
    }
    matricial_ = marca(QStringLiteral("Imprime em matricial"), QStringLiteral("cbMatricial"));
    corpo()->addWidget(matricial_);
    auto* executar = botao(QStringLiteral("Execute"), QStringLiteral("sbExecute"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("sbVisualizar"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("sbImprimir"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("SpeedButton6"));
    // There are no rows yet, so both outputs wait for the first search.
    visualizar_->setEnabled(false);
    imprimir_->setEnabled(false);
    linhaDeBotoes({executar, visualizar_, imprimir_, sair});
    connect(executar, &QPushButton::clicked, this, &TRel_ListaDeBolsista_Unit::executa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TRel_ListaDeBolsista_Unit::executa()
{
    // Taken before the series list is read again: the header names the
    // series and class the rows were searched with.
    escolhas_ = ui::EscolhasDaBusca(this);
    bolsistas::Filtro f{contexto_.unidadeDoCaption, contexto_.ano, escolhas_.texto(serie_), escolhas_.texto(turma_), {}};
    // The filter holds a single type, so each ticked box replaces the one before: with B and D
    // ticked, D remains. With none ticked, tipo keeps its initial value.
    for (int i = 0; i < tipos_.size(); ++i)
        if (escolhas_.marcada(tipos_[i]))
            f.tipo = kTipos[i].left(1);
    const auto linhas = bolsistas::listaDeBolsistas(f);
    // A failed read leaves an empty list rather than the rows of the search before.
    linhas_ = linhas ? *linhas : listas::Linhas{};
    ui::mostraSeFalhou(linhas);
    // The series list is read again in code order, which leaves the box empty.
    serie_->clear();
    for (const QString& serie : seriesParaJanela(contexto_.unidadeDoCaption, db::OrdemDasSeries::Codigo))
        serie_->addItem(serie.trimmed());
    // Qt selects the first item added to an empty box, so the selection is cleared again after the
    // refill.
    serie_->setCurrentIndex(-1);
    serie_->setEditText(QString());
    if (!linhas)
        return;
    // Reached by any read that answered, even with no rows; saida() deals with the empty list.
    visualizar_->setEnabled(true);
    imprimir_->setEnabled(true);
}

void TRel_ListaDeBolsista_Unit::saida(bool visualizar)
{
    // Disabled before anything is output, so each search serves one output.
    visualizar_->setEnabled(false);
    imprimir_->setEnabled(false);
    // The format is the one ticked when the search ran; ticking the box later counts from the next
    // search.
    if (escolhas_.marcada(matricial_)) {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(windowTitle());
        t.setVisualizar(true);
        t.abre();
        bolsistas::imprimeListaDeBolsistas(t, linhas_, contexto_.ano, contexto_.captionDaUnidade);
        t.fecha();
        return;
    }
    // Without rows no graphic report is built, and the buttons stay disabled until the next
    // search.
    if (linhas_.isEmpty())
        return;
    relatorio::Relatorio r;
    // Series and class come from the snapshot because executa() has emptied the series box by now.
    bolsistas::montaListaDeBolsistas(r, linhas_, contexto_.ano, contexto_, escolhas_.texto(serie_),
                                    escolhas_.texto(turma_));
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
