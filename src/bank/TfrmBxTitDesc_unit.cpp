/*
 * Lists unknown titles, pending or settled, and settles the selected one. pesquisar stores the
 * search terms in fields and calls carrega, which reads the records into linhas_ and shows a
 * shortened copy in the grid. baixar takes the record at the grid's current row, settles it and
 * calls carrega again. The grid and linhas_ must therefore keep the same order.
 */
#include "bank/TfrmBxTitDesc_unit.h"

#include "app/Sessao.h"
#include "bank/TitulosDesconhecidos.h"
#include "platform/ui/Grades.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without this, Enter in the dialog could press a button, since QDialog makes push buttons
    // auto-default.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TfrmBxTitDesc_unit::TfrmBxTitDesc_unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmBxTitDesc_unit"));
    setWindowTitle(QStringLiteral("Relação de Títulos não Desconhecidos"));

    pendentes_ = new QRadioButton(QStringLiteral("Títulos pendentes"), this);
    pendentes_->setObjectName(QStringLiteral("rbPendentes"));
    pendentes_->setChecked(true);
    baixados_ = new QRadioButton(QStringLiteral("Títulos baixados"), this);
    baixados_->setObjectName(QStringLiteral("rbBaixados"));
    auto* pesquisar = botao(QStringLiteral("Pesquisar"), QStringLiteral("btPesquisar"), this);
    baixar_ = botao(QStringLiteral("Baixar"), QStringLiteral("btBaixar"), this);
    baixar_->setEnabled(false);
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("btFechar"), this);
    auto* painel = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{pendentes_, baixados_, pesquisar, baixar_, fechar})
        painel->addWidget(w);
    painel->addStretch();

    auto* grupo = new QGroupBox(QStringLiteral("Para baixar um título, selecione o mesmo e clique em baixar"), this);
    grade_ = new QTableWidget(grupo);
    grade_->setObjectName(QStringLiteral("grade"));
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    (new QVBoxLayout(grupo))->addWidget(grade_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(painel);
    layout->addWidget(grupo, 1);

    connect(pesquisar, &QPushButton::clicked, this, &TfrmBxTitDesc_unit::pesquisar);
    connect(baixar_, &QPushButton::clicked, this, &TfrmBxTitDesc_unit::baixar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

// Unit, year and list kind are copied here, so the reload after a settlement repeats this search
// even if the radio buttons have changed since.
void TfrmBxTitDesc_unit::pesquisar()
{
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    listaBaixados_ = baixados_->isChecked();
    carrega();
    if (!listaBaixados_ && !linhas_.isEmpty())
        baixar_->setEnabled(true);
}

void TfrmBxTitDesc_unit::carrega()
{
    bool ok = false;
    linhas_ = bank::listaDesconhecidos(unidade_, ano_, listaBaixados_, &ok);
    // The file and line that tell two payments apart stay off the grid.
    QList<QSqlRecord> vistas = linhas_;
    // Trims the copy only; linhas_ keeps the full records that baixaDesconhecido receives. Fields
    // go from the end: with 7 fields and a limit of 5, index 6 is removed, then index 5.
    for (QSqlRecord& r : vistas)
        while (r.count() > bank::kColunasDaLista)
            r.remove(r.count() - 1);
    // The grid is refilled before ok is checked, so it matches linhas_ after a failed read as
    // well.
    ui::preencheGrade(grade_, vistas);
    if (!ok)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos desconhecidos."));
    else if (!linhas_.isEmpty())
        grade_->selectRow(0);
}

void TfrmBxTitDesc_unit::baixar()
{
    const int linha = grade_->currentRow();
    // currentRow is -1 when no row is current; the upper bound guards the index into linhas_.
    if (linha < 0 || linha >= linhas_.size())
        return;
    if (!ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Tem ceretza que deseja baixar este título?")))
        return;
    QString erro;
    if (!bank::baixaDesconhecido(linhas_[linha], &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao baixar título"));
    // Reloads after success and failure alike, so the grid shows what the database now holds.
    carrega();
}

