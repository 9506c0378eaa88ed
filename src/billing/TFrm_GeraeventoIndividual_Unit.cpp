/*
 * Shows one student and generates a single title for an event of the unit. CarregaAluno reads the
 * unit's events first and the student only if there are some, filling cbeve from eventos_ and the
 * labels from alunos_. The generate button needs exactly one student row; GeraTituloEvento then
 * uses the combo's index to pick the event and passes the typed day, month and value on as text.
 * Loading happens on construction and again at every show.
 */
#include "billing/TFrm_GeraeventoIndividual_Unit.h"

#include "app/Sessao.h"
#include "billing/GradeDeTitulos.h"
#include "billing/JanelaDeTitulos.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using billing::GradeDeTitulos;

TFrm_GeraeventoIndividual_Unit::TFrm_GeraeventoIndividual_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_GeraeventoIndividual_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês - Individual"));

    auto* coluna = new QVBoxLayout(this);
    // Sets the header's member pointers, BTNPesquisar among them, so nothing may use them earlier.
    billing::poeCabecalhoComPesquisa(this, coluna, mkrgm, lnome, lser, lres, BTNPesquisar);
    BTNPesquisar->setVisible(false);

    auto* campos = new QFormLayout;
    cbeve = new QComboBox(this);
    cbeve->setObjectName(QStringLiteral("cbeve"));
    ed_DiaVenc = new QLineEdit(QStringLiteral("05"), this);
    ed_DiaVenc->setObjectName(QStringLiteral("ed_DiaVenc"));
    ed_DiaVenc->setMaxLength(2);
    Ed_mesi = new QLineEdit(this);
    Ed_mesi->setObjectName(QStringLiteral("Ed_mesi"));
    Ed_mesi->setMaxLength(2);
    Ed_VALOR = new QLineEdit(QStringLiteral("0"), this);
    Ed_VALOR->setObjectName(QStringLiteral("Ed_VALOR"));
    Ed_VALOR->setMaxLength(13);
    campos->addRow(QStringLiteral("Evento"), cbeve);
    campos->addRow(QStringLiteral("Dia/Venc"), ed_DiaVenc);
    campos->addRow(QStringLiteral("Mês "), Ed_mesi);
    campos->addRow(QStringLiteral("Valor"), Ed_VALOR);
    auto* meio = new QHBoxLayout;
    meio->addLayout(campos, 1);
    BTNGerarCarne1 = new QPushButton(QStringLiteral("Gerar Carnês"), this);
    BTNGerarCarne1->setObjectName(QStringLiteral("BTNGerarCarne1"));
    meio->addWidget(BTNGerarCarne1);
    coluna->addLayout(meio);

    grade = billing::gradeDosTitulosGerados(this);
    coluna->addWidget(grade, 1);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BTNFechar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(fechar);
    coluna->addLayout(rodape);
    // Keeps Enter in a field from pressing a button, which QDialog would otherwise allow.
    for (QPushButton* b : {BTNPesquisar, BTNGerarCarne1, fechar})
        b->setAutoDefault(false);

    connect(BTNPesquisar, &QPushButton::clicked, this, &TFrm_GeraeventoIndividual_Unit::BTNPesquisarClick);
    connect(BTNGerarCarne1, &QPushButton::clicked, this, &TFrm_GeraeventoIndividual_Unit::BTNGerarCarne1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);

    const billing::AlunoDaJanela aluno = billing::alunoDaJanelaDeAlunos(dono);
    // The RGM goes in first because both loads below read it from this field.
    mkrgm->setText(aluno.rgm);
    lnome->setText(aluno.nome);
    lser->setText(aluno.serie);
    lres->setText(aluno.pai);
    if (billing::numeroDoTexto(mkrgm->text()) > 0) {
        CarregaAluno();
        CarregaTitulos();
    }
    Ed_mesi->setText(QString::number(QDate::currentDate().month()));
}

// Each show reloads the events too, which puts the combo back on its first entry.
void TFrm_GeraeventoIndividual_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    BTNPesquisarClick();
}

void TFrm_GeraeventoIndividual_Unit::keyPressEvent(QKeyEvent* evento)
{
    // QDialog would reject the dialog on Esc. The key is accepted so that it does not go on to the
    // parent widget either.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFrm_GeraeventoIndividual_Unit::BTNPesquisarClick()
{
    lnome->clear();
    lser->clear();
    lres->clear();
    // The session's student only opens the way to the load; the query key is the text of mkrgm.
    if (billing::numeroDoTexto(sessao().AlunoSelecionado) > 0)
        CarregaAluno();
}

// Has three outcomes: without events nothing is loaded, with events but no student the combo is
// filled and the generation blocked, and with a student the labels are filled from the first row.
void TFrm_GeraeventoIndividual_Unit::CarregaAluno()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto eventos = billing::eventosDaUnidade(billing::unidadeAtual());
    std::optional<QList<billing::AlunoDaGeracao>> alunos;
    // The student query is skipped when the events are missing or unreadable, leaving alunos
    // without a value; the return below comes before that could be reported as a student error.
    if (eventos && !eventos->isEmpty())
        alunos = billing::alunosParaGeracao(billing::unidadeAtual(), billing::anoDaJanelaPrincipal(), mkrgm->text(), false);
    // Restored before any message box, so the hourglass does not stay over it.
    QApplication::restoreOverrideCursor();

    // Without the unit's events there is nothing to charge: the student is
    // not loaded and nothing can be generated.
    alunos_.clear();
    if (!eventos || eventos->isEmpty()) {
        // The constructor and showEvent both load, so without this flag the same message would
        // appear twice on opening. It is never reset, so a window warns once at most.
        if (!avisouSemEventos_)
            ui::erro(QStringLiteral("Erro"), eventos ? QStringLiteral("Não há eventos cadastrados nesta unidade.")
                                                     : QStringLiteral("Não foi possível ler os eventos da unidade."));
        avisouSemEventos_ = true;
        return;
    }
    // The combo is rebuilt from this list in the same order, so that an index in cbeve is also an
    // index in eventos_.
    eventos_ = *eventos;
    cbeve->clear();
    for (const billing::EventoDaUnidade& e : eventos_)
        cbeve->addItem(e.entrada());
    cbeve->setCurrentIndex(0);

    if (!alunos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os dados do aluno."));
    // A failed read gives an empty list, which blocks the generation just as an unknown student
    // does.
    alunos_ = alunos.value_or(QList<billing::AlunoDaGeracao>());
    if (alunos_.isEmpty()) {
        lser->clear();
        lres->clear();
        return;
    }
    const billing::AlunoDaGeracao& a = alunos_.first();
    mkrgm->setText(a.rgm);
    lnome->setText(a.nome);
    lser->setText(a.serie);
    lres->setText(a.pai);
}

void TFrm_GeraeventoIndividual_Unit::CarregaTitulos()
{
    // Limits the grid to titles of type E.
    billing::mostraTitulosDoAluno(grade, billing::unidadeAtual(), billing::anoDaJanelaPrincipal(), mkrgm->text(), QStringLiteral("E"));
}

void TFrm_GeraeventoIndividual_Unit::BTNGerarCarne1Click()
{
    // Exactly one row is required; GeraTituloEvento relies on it when it takes the first.
    if (alunos_.size() == 1)
        GeraTituloEvento();
}

void TFrm_GeraeventoIndividual_Unit::GeraTituloEvento()
{
    const int item = cbeve->currentIndex();
    // An empty combo has index -1, and nothing is requested then.
    if (item < 0 || item >= eventos_.size())
        return;
    // A reference into alunos_, still read after the generation, so the list must stay unchanged
    // until the end.
    const billing::AlunoDaGeracao& aluno = alunos_.first();
    billing::PedidoDeEvento pedido;
    pedido.unidade = billing::unidadeAtual();
    pedido.ano = billing::anoDaJanelaPrincipal();
    pedido.evento = eventos_.at(item);
    pedido.dia = ed_DiaVenc->text();
    pedido.mes = Ed_mesi->text();
    pedido.valor = Ed_VALOR->text();
    billing::geraTituloDeEvento(aluno, pedido, QDate::currentDate());
    // The grid is read again whatever the outcome of the call above, except for a student whose
    // HIS_CARNE is "N".
    if (aluno.HIS_CARNE != QLatin1String("N"))
        CarregaTitulos();
}
