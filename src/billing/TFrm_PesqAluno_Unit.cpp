/*
 * Searches students by name or number and returns the choice by writing into a line edit owned by
 * the caller. A search fills the grid, selects its first row and moves the focus there, so Enter
 * can confirm at once. Confirming copies the number from the first column of the current row,
 * while the cancel button empties the caller's box. The dialog result tells accept from reject,
 * but the chosen value travels only through that box.
 */
#include "billing/TFrm_PesqAluno_Unit.h"

#include "app/Sessao.h"
#include "masterdata/Pesquisas.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The target box is not owned and must outlive the dialog; a null one is allowed, since confirma
// and cancela both test it before writing.
TFrm_PesqAluno_Unit::TFrm_PesqAluno_Unit(QLineEdit* destino, QWidget* dono) : QDialog(dono), destino_(destino)
{
    setObjectName(QStringLiteral("TFrm_PesqAluno_Unit"));
    setWindowTitle(QStringLiteral("Presuisa de Alunos"));
    EdLocalizar_ = new QLineEdit(this);
    EdLocalizar_->setObjectName(QStringLiteral("EdLocalizar"));
    EdLocalizar_->setMaxLength(masterdata::kLarguraDoNomeDoAluno);
    ui::maiusculas(EdLocalizar_);
    CheckBox1_ = new QCheckBox(QStringLiteral("Todas as ocorrências"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));
    auto* executa = new QPushButton(QStringLiteral("Execute"), this);
    executa->setObjectName(QStringLiteral("BUTExecute"));
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("BTNConfirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BTNCancelar"));
    // Enter in the search box already runs Pesquisa through returnPressed; an auto-default button
    // would be clicked by the same key as well.
    for (auto* b : {executa, confirmar, cancelar})
        b->setAutoDefault(false);
    DBGrid1_ = new QTableWidget(0, 2, this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1_->setHorizontalHeaderLabels({QStringLiteral("ALUNUMMAT"), QStringLiteral("ALUNOMALU")});
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->horizontalHeader()->setStretchLastSection(true);
    // The grid handles its own key presses, so Enter is caught here before it gets them.
    DBGrid1_->installEventFilter(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Texto à Pesquisar: NOME ou RGM"), this));
    topo->addWidget(EdLocalizar_, 1);
    topo->addWidget(CheckBox1_);
    topo->addWidget(executa);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1_);
    layout->addLayout(botoes);

    connect(executa, &QPushButton::clicked, this, &TFrm_PesqAluno_Unit::Pesquisa);
    connect(EdLocalizar_, &QLineEdit::returnPressed, this, &TFrm_PesqAluno_Unit::Pesquisa);
    connect(confirmar, &QPushButton::clicked, this, &TFrm_PesqAluno_Unit::confirma);
    connect(cancelar, &QPushButton::clicked, this, &TFrm_PesqAluno_Unit::cancela);
    // The signal's row and column are dropped: confirma reads the current row, which the double
    // click has already set.
    connect(DBGrid1_, &QTableWidget::cellDoubleClicked, this, &TFrm_PesqAluno_Unit::confirma);
    ui::escFecha(this);
    resize(560, 380);
}

void TFrm_PesqAluno_Unit::Pesquisa()
{
    QString erro;
    // The result has two kinds of "nothing": no value means the search failed and erro says why,
    // while an empty list means that no student matched.
    const auto achados = masterdata::pesquisaAlunos(sessao().UnidadeAtual, EdLocalizar_->text().trimmed(),
                                                    CheckBox1_->isChecked(), &erro, sessao().AnoLetivo);
    // Cleared before the result is checked, so a failed search does not leave the previous
    // students on offer.
    DBGrid1_->setRowCount(0);
    if (!achados) {
        // What was typed stays, to search again.
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível pesquisar os alunos.\n") + erro);
        return;
    }
    for (const masterdata::AlunoEncontrado& a : *achados) {
        const int linha = DBGrid1_->rowCount();
        DBGrid1_->insertRow(linha);
        // Column 0 must hold the RGM, because confirma takes its answer from there.
        DBGrid1_->setItem(linha, 0, new QTableWidgetItem(a.rgm));
        DBGrid1_->setItem(linha, 1, new QTableWidgetItem(a.nome));
    }
    // With no match the text is cleared and the focus goes back to the box, ready for another
    // search; no message is shown.
    if (DBGrid1_->rowCount() == 0) {
        EdLocalizar_->clear();
        EdLocalizar_->setFocus();
        return;
    }
    // Selecting the row also makes it the current one, which is what confirma reads.
    DBGrid1_->selectRow(0);
    DBGrid1_->setFocus();
}

void TFrm_PesqAluno_Unit::confirma()
{
    // currentRow() is -1 when there is no current row, for example before the first search. The
    // target then receives an empty text, and the dialog is still accepted.
    const int linha = DBGrid1_->currentRow();
    if (destino_)
        destino_->setText(linha >= 0 && DBGrid1_->item(linha, 0) ? DBGrid1_->item(linha, 0)->text() : QString());
    accept();
}

void TFrm_PesqAluno_Unit::cancela()
{
    // Cancelling does not restore the earlier content: whatever the target held before the search
    // is lost.
    if (destino_)
        destino_->clear();
    reject();
}

bool TFrm_PesqAluno_Unit::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGrid1_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true consumes
        // the press, so the grid and the dialog do not act on it too.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            confirma();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
