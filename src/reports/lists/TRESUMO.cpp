/*
 * Reads the enrolments of the current unit and year on request and turns them into a summary
 * report. The query handler in the constructor fills matriculas_ and reveals the output buttons;
 * saida() builds the report from those rows and hides the buttons again, so each query gives one
 * output.
 */
#include "reports/lists/TRESUMO.h"
#include "platform/ui/AvisoDeFalha.h"

#include "reports/lists/NovosEResumo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TRESUMO::TRESUMO(QWidget* dono) : JanelaDeLista(QStringLiteral("TRESUMO"), QStringLiteral("RESUMO"), dono)
{
    corpo()->insertWidget(0, new QLabel(QStringLiteral("Resumo de Alunos"), this));
    auto* consultar = botao(QStringLiteral("Consultar"), QStringLiteral("btConsultar"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("btVisualizar"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("btImprimir"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("btSair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({consultar, visualizar_, imprimir_, sair});
    connect(consultar, &QPushButton::clicked, this, [this] {
        const auto matriculas = novosEResumo::matriculasDoResumo(contexto_.unidadeAtual, contexto_.ano);
        // Set before the failure check below, so a failed read hides the buttons and the rows kept
        // from an earlier query cannot be output. A read that answers with no rows still shows
        // them.
        visualizar_->setVisible(bool(matriculas));
        imprimir_->setVisible(bool(matriculas));
        if (ui::mostraSeFalhou(matriculas))
            return;
        matriculas_ = *matriculas;
    });
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TRESUMO::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    relatorio::Relatorio r;
    novosEResumo::montaResumo(r, matriculas_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
