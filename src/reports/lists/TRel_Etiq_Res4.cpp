/*
 * Adapts the label window to transferred students: it changes the year label, disables the RGM box
 * and adds a checkbox that seleciona() passes along with the filters.
 */
#include "reports/lists/TRel_Etiq_Res4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TRel_Etiq_Res4::TRel_Etiq_Res4(QWidget* dono)
    : JanelaDeEtiquetas(QStringLiteral("TRel_Etiq_Res4"), QStringLiteral("IMPRESSÃO DE ETIQUETAS DO RESPONSÁVEL"),
                        etiquetas::Folha::Transferido, dono)
{
    auto* titulo = new QLabel(QStringLiteral("IMPRESSÃO DE ETIQUETAS DE ALUNOS TRANSFERIDOS"), this);
    corpo()->insertWidget(0, titulo);
    ano_->setEditText(QStringLiteral("2000"));
    // No pointer to the label is at hand here, so it is found as the buddy of the year box.
    for (QLabel* rotulo : findChildren<QLabel*>())
        if (rotulo->buddy() == ano_)
            rotulo->setText(QStringLiteral("SELECIONAR ANO LETIVO:"));
    rgm_->setEnabled(false);
    ativos_ = marca(QStringLiteral("Aluno ativos"), QStringLiteral("CBat"));
    // Position 2 counts the title already inserted at 0.
    corpo()->insertWidget(2, ativos_);
}

void TRel_Etiq_Res4::showEvent(QShowEvent* evento)
{
    // Reloads the series on each show, with those of all units.
    carregaSeries(listas::seriesDeTodasAsUnidades());
    JanelaDeEtiquetas::showEvent(evento);
}

db::Lido<QList<etiquetas::Etiqueta>> TRel_Etiq_Res4::seleciona(const etiquetas::Filtros& filtros)
{
    return etiquetas::etiquetasDeTransferidos(filtros, ativos_->isChecked());
}
