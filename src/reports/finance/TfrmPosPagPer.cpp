/*
 * Shows one student's titles over a range of school years in a grid and as a report. The student
 * comes either from alunoDaJanelaTovane() while the dialog is built, or from the search button,
 * which loads the fields through CarregaAluno(). Both paths end in btPesqClick(), which turns the
 * two year fields into a range, queries posicaoPeriodica() and keeps the result in titulos_. The
 * grid and the report both read that list, so the report holds the rows of the last search.
 */
#include "reports/finance/TfrmPosPagPer.h"

#include "app/Sessao.h"
#include "masterdata/AlunoEmTela.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/PosicaoDePagamentos.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

QString anoSelecionado() { return sessao().AnoLetivo; }

// A null value becomes an empty cell, which keeps "no value" apart from a zero, since a zero still
// goes through the mask.
QString dinheiro(const QVariant& v)
{
    return v.isNull() ? QString() : ui::formataMascara(v.toDouble(), QStringLiteral("###,##0.00"));
}

}  // namespace

// The unit is copied from the session once, so an open dialog keeps querying the same unit even if
// the session's unit changes.
TfrmPosPagPer::TfrmPosPagPer(QWidget* dono) : QDialog(dono), unidade_(sessao().UnidadeAtual)
{
    setObjectName(QStringLiteral("frmPosPagPer"));
    setWindowTitle(QStringLiteral("Posição de Pagamentos Periódico"));
    auto* grade = new QGridLayout(this);
    mkrgm = new QLineEdit(this);
    mkrgm->setObjectName(QStringLiteral("mkrgm"));
    mkrgm->setReadOnly(true);
    MKNOM = new QLabel(this);
    MKNOM->setObjectName(QStringLiteral("MKNOM"));
    lser = new QLabel(this);
    lser->setObjectName(QStringLiteral("lser"));
    lres = new QLabel(this);
    lres->setObjectName(QStringLiteral("lres"));
    eAno1 = new QLineEdit(this);
    eAno1->setObjectName(QStringLiteral("eAno1"));
    eAno1->setMaxLength(4);
    eAno2 = new QLineEdit(this);
    eAno2->setObjectName(QStringLiteral("eAno2"));
    eAno2->setMaxLength(4);
    BTNPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    BTNPesquisar->setObjectName(QStringLiteral("BTNPesquisar"));
    auto* btPesq = new QPushButton(QStringLiteral("Executar"), this);
    btPesq->setObjectName(QStringLiteral("btPesq"));
    btImp = new QPushButton(QStringLiteral("Relatório"), this);
    btImp->setObjectName(QStringLiteral("btImp"));
    auto* btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // Push buttons in a QDialog are auto-default, so Enter in a year field would press one of
    // them; this turns that off.
    for (QPushButton* b : {BTNPesquisar, btPesq, btImp, btFechar})
        b->setAutoDefault(false);
    grade->addWidget(new QLabel(QStringLiteral("RGM:"), this), 0, 0);
    grade->addWidget(mkrgm, 0, 1);
    grade->addWidget(BTNPesquisar, 0, 2);
    grade->addWidget(MKNOM, 0, 3, 1, 3);
    grade->addWidget(lser, 1, 1);
    grade->addWidget(lres, 1, 3, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Ano:"), this), 2, 0);
    grade->addWidget(eAno1, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), this), 2, 2);
    grade->addWidget(eAno2, 2, 3);
    grade->addWidget(btPesq, 2, 4);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column count and the header order must match the list of cells built in btPesqClick().
    DBGrid1->setColumnCount(7);
    DBGrid1->setHorizontalHeaderLabels(
        {"Tipo", "Vencimento", "Pagamento", "Valor Carnê", "Multa", "Valor Receber", "Valor Pago"});
    DBGrid1->verticalHeader()->setVisible(false);
    grade->addWidget(DBGrid1, 3, 0, 1, 6);
    grade->addWidget(btImp, 4, 4);
    grade->addWidget(btFechar, 4, 5);
    connect(BTNPesquisar, &QPushButton::clicked, this, &TfrmPosPagPer::BTNPesquisarClick);
    connect(btPesq, &QPushButton::clicked, this, &TfrmPosPagPer::btPesqClick);
    connect(btImp, &QPushButton::clicked, this, &TfrmPosPagPer::btImpClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    eAno2->installEventFilter(this);
    ui::escFecha(this);

    // Hidden before the first search below, because btPesqClick() shows the button again once a
    // query ends without error.
    btImp->setVisible(false);
    // When this yields a student, the fields are filled from its records and the search button is
    // hidden, so the dialog stays on that student. Otherwise the fields start empty and the user
    // picks one.
    if (const auto tovane = masterdata::alunoDaJanelaTovane()) {
        BTNPesquisar->setVisible(false);
        mkrgm->setText(tovane->registro.aluno.value(QStringLiteral("ALUNUMMAT")).toString());
        MKNOM->setText(tovane->registro.aluno.value(QStringLiteral("ALUNOMALU")).toString());
        lser->setText(tovane->registro.historico.value(QStringLiteral("HISNUMSER")).toString());
        lres->setText(tovane->registro.responsavel.value(QStringLiteral("RESNOMPAI")).toString());
    }
    // Only the first year is filled in; btPesqClick() copies it to the empty second field, so
    // "2024" opens as 2024 to 2024.
    eAno1->setText(anoSelecionado());
    btPesqClick();
}

// Leaving the second year field runs the search. The event is still passed on to the base class,
// so the field handles its own loss of focus as usual.
bool TfrmPosPagPer::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == eAno2 && evento->type() == QEvent::FocusOut)
        btPesqClick();
    return QDialog::eventFilter(alvo, evento);
}

void TfrmPosPagPer::btPesqClick()
{
    // The old rows go first, so a bad year or a failed query leaves an empty grid and nothing to
    // print.
    titulos_.clear();
    DBGrid1->setRowCount(0);
    bool ok = false;
    const int primeiro = eAno1->text().trimmed().toInt(&ok);
    // toInt() fails on empty text as well as on letters, so both cases end here with the same
    // message.
    if (!ok) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("O primeiro ano não pode ser nulo !!"));
        return;
    }
    // An empty or non-numeric second year means a single-year search: with "2023" and "" the range
    // is 2023 to 2023, and the field is updated to show it.
    int segundo = eAno2->text().trimmed().toInt(&ok);
    if (!ok) {
        segundo = primeiro;
        eAno2->setText(eAno1->text().trimmed());
    }
    const financeiro::ResultadoPeriodico resultado = financeiro::posicaoPeriodica(unidade_, primeiro, segundo, mkrgm->text());
    if (!resultado.erro.isEmpty()) {
        ui::erro(QStringLiteral("Erro"), resultado.erro);
        return;
    }
    titulos_ = resultado.titulos;
    // The rows must exist before the loop, because setItem() ignores a cell outside the table. The
    // table takes ownership of the items.
    DBGrid1->setRowCount(static_cast<int>(titulos_.size()));
    for (int i = 0; i < titulos_.size(); ++i) {
        const financeiro::TituloPeriodico& t = titulos_[i];
        const QStringList celulas = {t.tipo,           ui::dataBR(t.vencimento), ui::dataBR(t.pagamento),
                                     dinheiro(t.valorCarne), dinheiro(t.multa), dinheiro(t.receber),
                                     dinheiro(t.pago)};
        for (int c = 0; c < celulas.size(); ++c)
            DBGrid1->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    btImp->setVisible(true);
}

// Fills the student fields from the student selected in the session. They are cleared first, so a
// failed read doesn't leave the previous student's data on screen.
void TfrmPosPagPer::CarregaAluno()
{
    mkrgm->clear();
    MKNOM->clear();
    lser->clear();
    lres->clear();
    QString erro;
    const auto aluno = financeiro::carregaAlunoDaPosicao(unidade_, anoSelecionado(), sessao().AlunoSelecionado, &erro);
    if (!aluno) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o aluno.\n") + erro);
        return;
    }
    mkrgm->setText(aluno->rgm);
    MKNOM->setText(aluno->nome);
    lser->setText(aluno->serie);
    lres->setText(aluno->pai);
}

void TfrmPosPagPer::BTNPesquisarClick()
{
    // Text that isn't a positive number converts to zero or less, and the current student and rows
    // then stay as they are.
    if (abrePesquisaDeAlunos(this).trimmed().toInt() > 0) {
        CarregaAluno();
        btPesqClick();
    }
}

void TfrmPosPagPer::btImpClick()
{
    // The button can stay visible from an earlier search while the list is empty, so the list
    // itself is checked.
    if (!titulos_.isEmpty())
        financeiro::relatorioPeriodico(mkrgm->text(), MKNOM->text(), titulos_)->visualiza(this);
}
