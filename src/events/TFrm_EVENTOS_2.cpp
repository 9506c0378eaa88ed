/*
 * Keeps the catalogue of events of one unit in a dialog with two stacked pages, a list and a form.
 * The list is loaded into eventos_ and copied to the grid in the same order, so a grid row number
 * is also an index into that list. Creating or editing fills editando_ and shows the form; saving
 * writes the form back into editando_, stores it and reloads. Saving past the number check,
 * cancelling and a confirmed deletion end in carrega(), which rereads the events and returns to
 * the list page.
 */
#include "events/TFrm_EVENTOS_2.h"

#include "app/Rotinas.h"
#include "app/Sessao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kErro = QStringLiteral("Erro");

// Auto-default is turned off because a QDialog would otherwise let Enter in a text field press one
// of these buttons. The button joins the layout here, so the order of the calls is the order on
// screen.
QPushButton* botao(const char* texto, const char* nome, QLayout* onde)
{
    auto* b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    onde->addWidget(b);
    return b;
}

}  // namespace

TFrm_EVENTOS_2::TFrm_EVENTOS_2(QWidget* dono) : QDialog(dono), unidade_(sessao().UnidadeAtual)
{
    setObjectName(QStringLiteral("TFrm_EVENTOS_2"));
    setWindowTitle(QStringLiteral("Cadastro de Eventos"));

    auto* lista = new QWidget;
    MKLOOK = new QLineEdit;
    MKLOOK->setObjectName(QStringLiteral("MKLOOK"));
    grade_ = new QTableWidget(0, 3);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("LOCALIZAR:")));
    busca->addWidget(MKLOOK);
    auto* botoesLista = new QHBoxLayout;
    connect(botao("Novo", "BTNNovo", botoesLista), &QPushButton::clicked, this, &TFrm_EVENTOS_2::novo);
    connect(botao("Editar", "BTNEditar", botoesLista), &QPushButton::clicked, this, &TFrm_EVENTOS_2::editar);
    connect(botao("Excluir", "BTNExcluir", botoesLista), &QPushButton::clicked, this, &TFrm_EVENTOS_2::excluir);
    connect(botao("Fecha", "BTNFecha", botoesLista), &QPushButton::clicked, this, &QDialog::accept);
    auto* l1 = new QVBoxLayout(lista);
    l1->addLayout(busca);
    l1->addWidget(grade_, 1);
    l1->addLayout(botoesLista);

    auto* ficha = new QWidget;
    LBSTATUS = new QLabel;
    LBSTATUS->setObjectName(QStringLiteral("LBSTATUS"));
    EVECODEVE = new QLineEdit;
    EVECODEVE->setObjectName(QStringLiteral("EVECODEVE"));
    // Display only: gravar() takes the code from editando_, not from this box.
    EVECODEVE->setEnabled(false);
    EVEDESEVE = new QLineEdit;
    EVEDESEVE->setObjectName(QStringLiteral("EVEDESEVE"));
    // The class planning window cuts descriptions to the same 30 characters.
    EVEDESEVE->setMaxLength(30);
    EVEVALEVE = new QLineEdit;
    EVEVALEVE->setObjectName(QStringLiteral("EVEVALEVE"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Código do Evento:"), EVECODEVE);
    form->addRow(QStringLiteral("Descrição:"), EVEDESEVE);
    form->addRow(QStringLiteral("Valor:"), EVEVALEVE);
    auto* botoesFicha = new QHBoxLayout;
    connect(botao("Gravar", "BTNGravar", botoesFicha), &QPushButton::clicked, this, &TFrm_EVENTOS_2::gravar);
    connect(botao("Cancelar", "BTNCancelar", botoesFicha), &QPushButton::clicked, this, &TFrm_EVENTOS_2::cancelar);
    auto* l2 = new QVBoxLayout(ficha);
    l2->addWidget(LBSTATUS);
    l2->addLayout(form);
    l2->addLayout(botoesFicha);
    l2->addStretch();

    paginas_ = new QStackedWidget;
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    paginas_->addWidget(lista);
    paginas_->addWidget(ficha);
    (new QVBoxLayout(this))->addWidget(paginas_);

    // The row and column sent by the signal are dropped; editar() works from the current row,
    // which the double click has already set.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, &TFrm_EVENTOS_2::editar);
    // The index found in eventos_ is used directly as a grid row, so sorting or filtering the grid
    // alone would select the wrong event. With no match the selection stays where it was.
    connect(MKLOOK, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const int i = eventos::localiza(eventos_, texto);
        if (i >= 0)
            grade_->setCurrentCell(i, 0);
    });
    // These two fields pass their keys through eventFilter(), which handles the decimal comma and
    // the arrow keys.
    for (QLineEdit* c : {EVEDESEVE, EVEVALEVE})
        c->installEventFilter(this);
    ui::enterAvanca(this);
    // Comes last because it fills the grid and switches the pages created above.
    carrega();
}

// Rereads the events, selects the one with the given code and shows the list page. After a failed
// read the list is left empty, so atual() answers -1 and the actions on a row find nothing to work
// on.
void TFrm_EVENTOS_2::carrega(const QString& codigoAtual)
{
    QString erro;
    const auto lidos = eventos::eventosDaUnidade(unidade_, &erro);
    if (!lidos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos.\n") + erro);
    eventos_ = lidos.value_or(QList<eventos::Evento>{});
    // The rows must exist before setItem() is called, since a table ignores items placed outside
    // its size.
    grade_->setRowCount(static_cast<int>(eventos_.size()));
    // Row 0 is the fallback when no event has the requested code, as when carrega() is called
    // without one.
    int linha = 0;
    for (int i = 0; i < eventos_.size(); ++i) {
        const eventos::Evento& e = eventos_[i];
        grade_->setItem(i, 0, new QTableWidgetItem(e.codigo));
        grade_->setItem(i, 1, new QTableWidgetItem(e.descricao));
        auto* valor = new QTableWidgetItem(ui::formataMascara(e.valor, QStringLiteral("###,##0.00")));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade_->setItem(i, 2, valor);
        if (e.codigo == codigoAtual)
            linha = i;
    }
    if (!eventos_.isEmpty())
        grade_->setCurrentCell(linha, 0);
    paginas_->setCurrentIndex(0);
}

// Gives an index that can be used on eventos_, or -1 when the grid has no current row or the row
// lies outside the list.
int TFrm_EVENTOS_2::atual() const
{
    const int r = grade_->currentRow();
    return (r >= 0 && r < eventos_.size()) ? r : -1;
}

void TFrm_EVENTOS_2::novo()
{
    // Starting from a blank event drops whatever the last edit left, above all its code, so the
    // new event does not go out under an old one.
    editando_ = eventos::Evento{};
    editando_.unidade = unidade_;
    LBSTATUS->setText(QStringLiteral("Adicionar..."));
    EVECODEVE->clear();
    EVEDESEVE->clear();
    EVEVALEVE->clear();
    paginas_->setCurrentIndex(1);
    EVEDESEVE->setFocus();
}

void TFrm_EVENTOS_2::editar()
{
    const int i = atual();
    if (i < 0) {
        ui::erro(kErro, QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
        return;
    }
    // The whole event is copied, so the fields this form does not show, such as the late
    // percentage and the dates, go back unchanged when it is saved.
    editando_ = eventos_[i];
    LBSTATUS->setText(QStringLiteral("Editar..."));
    EVECODEVE->setText(editando_.codigo);
    EVEDESEVE->setText(editando_.descricao);
    EVEVALEVE->setText(ui::numeroBR(editando_.valor, 2));
    paginas_->setCurrentIndex(1);
    EVEDESEVE->setFocus();
}

void TFrm_EVENTOS_2::gravar()
{
    // Starts true because an empty value box skips the number reader altogether and is stored as a
    // default amount.
    bool ok = true;
    const QString texto = EVEVALEVE->text().trimmed();
    const db::Dinheiro valor = texto.isEmpty() ? db::Dinheiro() : db::Dinheiro::deReais(ui::leNumeroBR(texto, &ok));
    // Leaves before editando_ is touched and without reloading, so the form stays open with what
    // was typed.
    if (!ok) {  // named, and kept in the box to be corrected
        ui::avisa(QStringLiteral("Atenção"), ui::numeroInvalido(QStringLiteral("Valor"), texto));
        EVEVALEVE->setFocus();
        return;
    }
    QString motivo;
    if (ok) {
        editando_.descricao = EVEDESEVE->text().trimmed();
        editando_.valor = valor;
        // Passes Numeracao::TodasAsUnidades, whereas the class planning window passes DaUnidade.
        ok = eventos::gravaEvento(editando_, eventos::Numeracao::TodasAsUnidades, &motivo);
    }
    if (!ok)
        ui::erro(kErro, QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
    carrega(editando_.codigo);
}

// The conditional makes a copy of the code. carrega() replaces eventos_ before it compares codes,
// so a reference into the old list would no longer be valid by then.
void TFrm_EVENTOS_2::cancelar() { carrega(atual() >= 0 ? eventos_[atual()].codigo : QString()); }

void TFrm_EVENTOS_2::excluir()
{
    const int i = atual();
    if (i < 0)
        return;
    const QString codigo = eventos_[i].codigo;
    // The result has three outcomes: no answer, in use, or free. Without an answer the deletion
    // stops, so a check that could not be made does not count as free. The check comes before the
    // question, and the user is not asked to confirm something that would be refused.
    const auto emUso = EventoEmUso(codigo, unidade_);
    if (!emUso)
        return;
    if (*emUso) {
        ui::erro(kErro, QStringLiteral("Erro ao tentar excluir registro, tente existem carnes com este código."));
        return;
    }
    if (!ui::pergunta(QStringLiteral("Exclusão"), QStringLiteral("Tem certeza deseja excluir este registro ?")))
        return;
    if (!eventos::excluiEvento(unidade_, codigo, nullptr))
        ui::erro(kErro, QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
    carrega();
}

// Returning true consumes the key, so the field does not handle it as well; other events go on to
// QDialog.
bool TFrm_EVENTOS_2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // A typed point becomes the decimal comma, so the keys 1 2 . 5 leave 12,5 in the box.
        // insert() works at the cursor and replaces selected text, as ordinary typing does.
        if (objeto == EVEVALEVE && tecla->text() == QLatin1String(".")) {
            EVEVALEVE->insert(QStringLiteral(","));
            return true;
        }
        if (tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Up) {
            // Down moves to the next field and Up to the previous one, like Tab and Shift+Tab.
            focusNextPrevChild(tecla->key() == Qt::Key_Down);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Differs from the base dialog in its object name, which is set after the base constructor and so
// replaces the one given there.
TFrm_EVENTOS_Unit::TFrm_EVENTOS_Unit(QWidget* dono) : TFrm_EVENTOS_2(dono)
{
    setObjectName(QStringLiteral("TFrm_EVENTOS_Unit"));
}
