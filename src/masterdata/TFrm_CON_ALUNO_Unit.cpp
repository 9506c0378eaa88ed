/*
 * Lets the user search students by name or RGM and leaves the choice in the session. Pesquisa
 * fills the grid, confirma or cancela sets confirmado_, and done turns that flag and the current
 * row into AlunoSelecionado. When a student window has lent its memo, showEvent restores the last
 * search from it and done writes the new outcome back. The event filter handles Enter and
 * type-to-find in the grid.
 */
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/TextoDigitado.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "masterdata/Pesquisas.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Mensagens.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kClasse = QStringLiteral("TFrm_CON_ALUNO_Unit");

// Returned by reference so that the functions at the end can replace the pointer. As a QPointer it
// turns null by itself if the memo is destroyed first.
QPointer<QPlainTextEdit>& buscasDoAluno()
{
    static QPointer<QPlainTextEdit> memo;
    return memo;
}
}  // namespace

TFrm_CON_ALUNO_Unit::TFrm_CON_ALUNO_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_CON_ALUNO_Unit"));
    setWindowTitle(QStringLiteral("Pesquisa de alunos"));
    resize(560, 420);

    EdLocalizar_ = new QLineEdit(this);
    EdLocalizar_->setObjectName(QStringLiteral("EdLocalizar"));
    EdLocalizar_->setMaxLength(masterdata::kLarguraDoNomeDoAluno);
    ui::maiusculas(EdLocalizar_);
    CheckBox1_ = new QCheckBox(QStringLiteral("Todas as ocorrências"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));
    BUTExecute_ = new QPushButton(QStringLiteral("Execute"), this);
    BUTExecute_->setObjectName(QStringLiteral("BUTExecute"));
    BTNConfirmar_ = new QPushButton(QStringLiteral("Confirmar"), this);
    BTNConfirmar_->setObjectName(QStringLiteral("BTNConfirmar"));
    BTNCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    BTNCancelar_->setObjectName(QStringLiteral("BTNCancelar"));
    // Enter presses the focused button; eventFilter relies on this when it moves the focus from
    // the text to BUTExecute_.
    for (QPushButton* b : {BUTExecute_, BTNConfirmar_, BTNCancelar_})
        b->setAutoDefault(true);
    DBGrid1_ = new QTableWidget(0, 2, this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1_->setHorizontalHeaderLabels({QStringLiteral("RGM"), QStringLiteral("Nome do Aluno")});
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->verticalHeader()->hide();
    DBGrid1_->horizontalHeader()->setStretchLastSection(true);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Texto à Pesquisar: NOME ou RGM"), this));
    topo->addWidget(EdLocalizar_, 1);
    topo->addWidget(BUTExecute_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CheckBox1_);
    botoes->addStretch();
    botoes->addWidget(BTNConfirmar_);
    botoes->addWidget(BTNCancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(botoes);
    layout->addWidget(DBGrid1_, 1);

    setTabOrder(EdLocalizar_, BUTExecute_);
    setTabOrder(BUTExecute_, BTNConfirmar_);
    setTabOrder(BTNConfirmar_, BTNCancelar_);
    setTabOrder(BTNCancelar_, CheckBox1_);
    setTabOrder(CheckBox1_, DBGrid1_);

    connect(BUTExecute_, &QPushButton::clicked, this, &TFrm_CON_ALUNO_Unit::Pesquisa);
    connect(BTNConfirmar_, &QPushButton::clicked, this, &TFrm_CON_ALUNO_Unit::confirma);
    connect(BTNCancelar_, &QPushButton::clicked, this, &TFrm_CON_ALUNO_Unit::cancela);
    connect(DBGrid1_, &QTableWidget::cellDoubleClicked, this, &TFrm_CON_ALUNO_Unit::confirma);
    EdLocalizar_->installEventFilter(this);
    CheckBox1_->installEventFilter(this);
    DBGrid1_->installEventFilter(this);
}

// Reads the text and the box, queries the logged unit and rebuilds the grid. showEvent calls it
// too, to repeat a remembered search.
void TFrm_CON_ALUNO_Unit::Pesquisa()
{
    QString erro;
    const auto achados =
        masterdata::pesquisaAlunos(sessao().UnidadeAtual, EdLocalizar_->text().trimmed(), CheckBox1_->isChecked(), &erro);
    DBGrid1_->setRowCount(0);
    // Tells a failed search from an empty one: after a failure rgmDaLinhaAtual and digitaNaLista
    // treat the list as closed.
    listaAberta_ = achados.has_value();
    if (!achados) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível pesquisar os alunos.\n") + erro);
        return;
    }
    DBGrid1_->setRowCount(static_cast<int>(achados->size()));
    for (int i = 0; i < achados->size(); ++i) {
        auto* rgm = new QTableWidgetItem(achados->at(i).rgm);
        rgm->setBackground(QColor(0xA6, 0xCA, 0xF0));
        DBGrid1_->setItem(i, 0, rgm);
        DBGrid1_->setItem(i, 1, new QTableWidgetItem(achados->at(i).nome));
    }
    // With nothing found the text is emptied for another try; otherwise the focus goes to the
    // grid, where Enter confirms the first row at once.
    if (achados->isEmpty()) {
        EdLocalizar_->clear();
        EdLocalizar_->setFocus();
    } else {
        DBGrid1_->selectRow(0);
        DBGrid1_->setFocus();
    }
}

QString TFrm_CON_ALUNO_Unit::rgmDaLinhaAtual() const
{
    if (!listaAberta_ || DBGrid1_->rowCount() == 0)
        return {};
    // currentRow is -1 when no cell is current; the first row is then taken.
    const int linha = qMax(0, DBGrid1_->currentRow());
    const QTableWidgetItem* item = DBGrid1_->item(linha, 0);
    return item ? item->text() : QString();
}

void TFrm_CON_ALUNO_Unit::confirma()
{
    // Must be set before accept, which calls done, where the flag is read.
    confirmado_ = true;
    accept();
}

void TFrm_CON_ALUNO_Unit::cancela()
{
    confirmado_ = false;
    QDialog::reject();
}

// The memo holds three lines: the box, the text and the RGM, such as "TRUE", "MARIA", "00123".
// That ticks the box, searches for MARIA and selects the row of 00123, or the first row if it is
// no longer listed. Missing lines read as empty text.
void TFrm_CON_ALUNO_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    TextoDigitado_.clear();
    QPlainTextEdit* memo = buscasDoAluno();
    if (!memo)
        return;
    const QStringList linhas = memo->toPlainText().split(QLatin1Char('\n'));
    if (memo->toPlainText().isEmpty())
        return;
    CheckBox1_->setChecked(linhas.value(0) == QLatin1String("TRUE"));
    EdLocalizar_->setText(linhas.value(1));
    if (!linhas.value(1).trimmed().isEmpty()) {
        Pesquisa();
        int alvo = 0;
        for (int i = 0; i < DBGrid1_->rowCount(); ++i) {
            if (DBGrid1_->item(i, 0)->text() == linhas.value(2))
                alvo = i;
        }
        if (DBGrid1_->rowCount() > 0)
            DBGrid1_->selectRow(alvo);
    }
    // Emptied so that a cancel, which appends, leaves "00000" as the sole line. The next opening
    // then finds no "TRUE" and no second line: the box is unticked and no search runs.
    memo->clear();
}

// accept and reject both end here, so the session is updated however the dialog is closed. After a
// cancel, AlunoSelecionado is empty when a memo is lent and "0" when none is; callers have to
// expect both.
void TFrm_CON_ALUNO_Unit::done(int resultado)
{
    sessao().AlunoSelecionado.clear();
    if (QPlainTextEdit* memo = buscasDoAluno()) {
        if (confirmado_) {
            const QString rgm = rgmDaLinhaAtual();
            memo->setPlainText((CheckBox1_->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                               + QLatin1Char('\n') + EdLocalizar_->text() + QLatin1Char('\n') + rgm);
            sessao().AlunoSelecionado = rgm;
        } else {
            memo->appendPlainText(QStringLiteral("00000"));
        }
    } else {
        sessao().AlunoSelecionado = confirmado_ ? rgmDaLinhaAtual() : QStringLiteral("0");
    }
    QDialog::done(resultado);
}

// Collects typed letters and selects the first row whose name starts with them: "M" then "A" looks
// for "MA". A character outside the code range A to z, such as a space, a digit or an accented
// letter, starts over. Without a match the selection stays and the text is kept.
void TFrm_CON_ALUNO_Unit::digitaNaLista(const QString& texto)
{
    for (const QChar c : texto) {
        if (c < QLatin1Char('A') || c > QLatin1Char('z')) {
            TextoDigitado_.clear();
            continue;
        }
        if (!listaAberta_ || DBGrid1_->rowCount() == 0)
            continue;
        TextoDigitado_ += c;
        for (int i = 0; i < DBGrid1_->rowCount(); ++i) {
            if (ui::comecaCom(DBGrid1_->item(i, 1)->text(), TextoDigitado_)) {
                DBGrid1_->selectRow(i);
                break;
            }
        }
    }
}

// Returning true swallows the key. In the grid, Enter confirms, Backspace forgets the typed
// letters and printable keys go to digitaNaLista instead of the table's own keyboard search; other
// keys, such as the arrows, pass through.
bool TFrm_CON_ALUNO_Unit::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (alvo == DBGrid1_) {
        if (enter) {
            confirma();
            return true;
        }
        if (tecla->key() == Qt::Key_Backspace) {
            TextoDigitado_.clear();
            return true;
        }
        if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            digitaNaLista(tecla->text());
            return true;
        }
        return false;
    }
    // Enter goes from the text to the search button and from the box to the grid. It is swallowed
    // so that the dialog does not also press a default button.
    if (enter && (alvo == EdLocalizar_ || alvo == CheckBox1_)) {
        (alvo == EdLocalizar_ ? static_cast<QWidget*>(BUTExecute_) : DBGrid1_)->setFocus();
        return true;
    }
    return QDialog::eventFilter(alvo, evento);
}

// Blocks until the dialog closes. A call made while one is open returns the session's present
// value without opening a second. Deleting the dialog empties the slot, since it is a QPointer.
QString abrePesquisaDeAlunos(QWidget* dono)
{
    QPointer<QDialog>& slot = FormRegistry::slot(kClasse);
    if (slot)
        return sessao().AlunoSelecionado;
    auto* dialogo = new TFrm_CON_ALUNO_Unit(dono);
    slot = dialogo;
    dialogo->exec();
    delete dialogo;
    return sessao().AlunoSelecionado;
}

void guardaBuscasDoAlunoEm(QPlainTextEdit* memo) { buscasDoAluno() = memo; }

void esqueceBuscasDoAlunoEm(QPlainTextEdit* memo)
{
    // A window that closes late must not detach the memo that another has lent since.
    if (buscasDoAluno() == memo)
        buscasDoAluno() = nullptr;
}
