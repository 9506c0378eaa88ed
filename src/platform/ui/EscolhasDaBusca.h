#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QObject;
class QWidget;

namespace ui {

// What the boxes of a report window said when its search ran. The search
// takes them all (every check box, radio button, list, date and text box of
// the window) and the preview and the print read them from here, never from
// the boxes: a box changed after the search changes nothing printed until
// the next search, and the pages always say what the rows were searched
// with.
class EscolhasDaBusca {
public:
    EscolhasDaBusca() = default;
    // The boxes of the window as they are now.
    explicit EscolhasDaBusca(const QWidget* janela);

    // A box the window does not have (nullptr) is not ticked and empty.
    bool marcada(const QAbstractButton* caixa) const;
    QString texto(const QComboBox* caixa) const;
    int indice(const QComboBox* caixa) const;  // -1 for none
    QString texto(const QLineEdit* caixa) const;
    QDate data(const QDateEdit* caixa) const;

private:
    QVariant valor(const QObject* caixa) const;
    QHash<const QObject*, QVariant> valores_;
    QHash<const QObject*, int> indices_;
};

}  // namespace ui
