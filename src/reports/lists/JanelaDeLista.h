#pragma once
#include "reports/common/Listas.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QFormLayout;
class QHBoxLayout;
class QVBoxLayout;

// The frame the report windows of this folder share: the class name as
// objectName, the caption, Esc closes (unless told otherwise), the context
// taken at creation, and on closing the main window's status label goes
// back to "Menu Principal".
class JanelaDeLista : public QDialog {
    Q_OBJECT
public:
    JanelaDeLista(const QString& classe, const QString& titulo, QWidget* dono, bool escFecha = true);

protected:
    QPushButton* botao(const QString& texto, const QString& nome);
    QComboBox* combo(const QString& nome, const QStringList& itens, bool editavel = true);
    QCheckBox* marca(const QString& texto, const QString& nome, bool marcada = false);
    QRadioButton* radio(const QString& texto, const QString& nome);
    QLineEdit* caixa(const QString& nome, int maximo = 0);
    // A labelled row in the window's filter area.
    void campo(const QString& rotulo, QWidget* controle);
    void linhaDeBotoes(const QList<QWidget*>& botoes);
    QVBoxLayout* corpo() const { return corpo_; }

    listas::Contexto contexto_;

private:
    QVBoxLayout* corpo_ = nullptr;
    QFormLayout* campos_ = nullptr;
};
