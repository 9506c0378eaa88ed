/*
 * Copies the state of a window's boxes when constructed and answers later questions from that
 * copy. The box pointers serve only as lookup keys, so the getters read nothing from the widgets
 * themselves.
 */
#include "platform/ui/EscolhasDaBusca.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace ui {

EscolhasDaBusca::EscolhasDaBusca(const QWidget* janela)
{
    for (const QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            valores_.insert(b, b->isChecked());
    // An entry's text and its position are both kept, in separate tables, since valores_ holds one
    // value per box.
    for (const QComboBox* c : janela->findChildren<QComboBox*>()) {
        valores_.insert(c, c->currentText());
        indices_.insert(c, c->currentIndex());
    }
    for (const QDateEdit* d : janela->findChildren<QDateEdit*>())
        valores_.insert(d, d->date());
    for (const QLineEdit* l : janela->findChildren<QLineEdit*>())
        valores_.insert(l, l->text());
}

// A box that was not recorded gives an empty QVariant, which the getters turn into false, an empty
// text or a null date.
QVariant EscolhasDaBusca::valor(const QObject* caixa) const { return caixa ? valores_.value(caixa) : QVariant(); }

bool EscolhasDaBusca::marcada(const QAbstractButton* caixa) const { return valor(caixa).toBool(); }

QString EscolhasDaBusca::texto(const QComboBox* caixa) const { return valor(caixa).toString(); }

int EscolhasDaBusca::indice(const QComboBox* caixa) const { return indices_.value(caixa, -1); }

QString EscolhasDaBusca::texto(const QLineEdit* caixa) const { return valor(caixa).toString(); }

QDate EscolhasDaBusca::data(const QDateEdit* caixa) const { return valor(caixa).toDate(); }

}  // namespace ui
