/*
 * Builds the common skeleton of the list windows: a form of labelled filters on top and rows of
 * buttons below it. The factory methods create named controls owned by the dialog but do not place
 * them; the derived window does that through the row methods, and the order of those calls is the
 * order on screen.
 */
#include "reports/lists/JanelaDeLista.h"

#include "app/Sessao.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

JanelaDeLista::JanelaDeLista(const QString& classe, const QString& titulo, QWidget* dono, bool escFecha)
    : QDialog(dono), contexto_(contextoDaSessao())
{
    setObjectName(classe);
    setWindowTitle(titulo);
    corpo_ = new QVBoxLayout(this);
    campos_ = new QFormLayout;
    corpo_->addLayout(campos_);
    if (escFecha)
        ui::escFecha(this);
}

QPushButton* JanelaDeLista::botao(const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    // Push buttons in a QDialog are auto-default, so without this Enter in a filter box could
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

QComboBox* JanelaDeLista::combo(const QString& nome, const QStringList& itens, bool editavel)
{
    auto* c = new QComboBox(this);
    c->setObjectName(nome);
    c->setEditable(editavel);
    c->addItems(itens);
    // Adding items to an empty combo selects the first, which would act as a filter nobody chose,
    // so the box is left unselected and blank.
    c->setCurrentIndex(-1);
    if (editavel)
        c->setEditText(QString());
    return c;
}

QCheckBox* JanelaDeLista::marca(const QString& texto, const QString& nome, bool marcada)
{
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nome);
    c->setChecked(marcada);
    return c;
}

QRadioButton* JanelaDeLista::radio(const QString& texto, const QString& nome)
{
    // Radio buttons with the same parent exclude one another, so two independent choices need
    // separate parents or button groups.
    auto* r = new QRadioButton(texto, this);
    r->setObjectName(nome);
    return r;
}

QLineEdit* JanelaDeLista::caixa(const QString& nome, int maximo)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    // Zero means no limit of our own, and Qt's default length stays.
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

void JanelaDeLista::campo(const QString& rotulo, QWidget* controle) { campos_->addRow(rotulo, controle); }

void JanelaDeLista::linhaDeBotoes(const QList<QWidget*>& botoes)
{
    auto* linha = new QHBoxLayout;
    for (QWidget* b : botoes)
        linha->addWidget(b);
    // The stretch takes the spare width, so the buttons stay together at the start of the row.
    // Each call adds another row below the earlier ones.
    linha->addStretch();
    corpo_->addLayout(linha);
}
