/*
 * Builds a titled grid of radio buttons whose group ids equal their list positions, so callers
 * read and set the choice by index.
 */
#include "masterdata/GrupoDeOpcoes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace masterdata {

GrupoDeOpcoes::GrupoDeOpcoes(const QString& titulo, const QStringList& itens, int colunas, QWidget* pai)
    : QGroupBox(titulo, pai), grupo_(new QButtonGroup(this))
{
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(4, 2, 4, 2);
    grade->setSpacing(2);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens.at(i), this);
        b->setObjectName(QStringLiteral("item%1").arg(i));
        grupo_->addButton(b, i);
        botoes_ << b;
        // Fills row by row, so colunas must be positive: with 3 columns, item 4 lands in row 1,
        // column 1.
        grade->addWidget(b, i / colunas, i % colunas);
    }
    connect(grupo_, &QButtonGroup::idClicked, this, &GrupoDeOpcoes::clicado);
}

int GrupoDeOpcoes::itemIndex() const { return grupo_->checkedId(); }

void GrupoDeOpcoes::setItemIndex(int indice)
{
    // An index out of range on either side, not just -1, clears the choice.
    if (indice >= 0 && indice < botoes_.size()) {
        botoes_.at(indice)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to clear it.
    grupo_->setExclusive(false);
    for (QRadioButton* b : botoes_)
        b->setChecked(false);
    grupo_->setExclusive(true);
}

}  // namespace masterdata
