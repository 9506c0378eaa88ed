/*
 * Shows one student and generates a single monthly-fee, enrolment or reservation title for that
 * student. CarregaAluno queries by the RGM in mkrgm and keeps the rows in alunos_, which the
 * labels and the generation both read. BTNGerarCarne1Click lets GeraTitulo run only with exactly
 * one row; GeraTitulo packs the typed fields into a request, hands it over and refreshes the grid.
 * The student is loaded when the window is built and again each time it is shown.
 */
#include "billing/TFrm_GeraCarneIndividual_Unit.h"

#include "app/Sessao.h"
#include "billing/GradeDeTitulos.h"
#include "billing/JanelaDeTitulos.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using billing::GradeDeTitulos;

namespace {

// Indexed by the chosen entry of rgTipPag, so the order must match the captions given to it:
// monthly fee, enrolment, reservation.
const char* const kTipos[] = {"P", "M", "R"};

// Shows the hourglass while a query runs.
struct Ampulheta {
    // Override cursors stack, so each set needs one restore; tying the pair to a scope keeps them
    // matched on every way out.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TFrm_GeraCarneIndividual_Unit::TFrm_GeraCarneIndividual_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_GeraCarneIndividual_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês - Individual"));

    auto* coluna = new QVBoxLayout(this);
    // Sets the member pointers passed to it, so it has to run before any of them is used.
    billing::poeCabecalhoComPesquisa(this, coluna, mkrgm, lnome, lser, lres, BTNPesquisar);
    // The button stays hidden, but its handler still serves showEvent.
    BTNPesquisar->setVisible(false);

    auto* meio = new QHBoxLayout;
    rgTipPag = new masterdata::GrupoDeOpcoes(
        QStringLiteral("Tipo de Pagamento"),
        {QStringLiteral("Pagamento de Mensalidade"), QStringLiteral("Matrícula"), QStringLiteral("Reserva de Matrícula")},
        2, this);
    rgTipPag->setObjectName(QStringLiteral("rgTipPag"));
    meio->addWidget(rgTipPag, 1);
    auto* campos = new QFormLayout;
    ed_DiaVenc = new QLineEdit(this);
    ed_DiaVenc->setObjectName(QStringLiteral("ed_DiaVenc"));
    ed_DiaVenc->setMaxLength(2);
    Ed_mesi = new QLineEdit(this);
    Ed_mesi->setObjectName(QStringLiteral("Ed_mesi"));
    Ed_mesi->setMaxLength(2);
    ed_par = new QLineEdit(QStringLiteral("01"), this);
    ed_par->setObjectName(QStringLiteral("ed_par"));
    ed_par->setMaxLength(2);
    campos->addRow(QStringLiteral("Dia/Venc"), ed_DiaVenc);
    campos->addRow(QStringLiteral("Mês Inicial"), Ed_mesi);
    campos->addRow(QStringLiteral("Parcela"), ed_par);
    meio->addLayout(campos);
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
    // Buttons in a QDialog are auto-default, so Enter in a field could press one; this prevents a
    // title being generated that way.
    for (QPushButton* b : {BTNPesquisar, BTNGerarCarne1, fechar})
        b->setAutoDefault(false);

    connect(BTNPesquisar, &QPushButton::clicked, this, &TFrm_GeraCarneIndividual_Unit::BTNPesquisarClick);
    connect(BTNGerarCarne1, &QPushButton::clicked, this, &TFrm_GeraCarneIndividual_Unit::BTNGerarCarne1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);

    // The student on the student window that opens this one.
    const billing::AlunoDaJanela aluno = billing::alunoDaJanelaDeAlunos(dono);
    // Must precede CarregaAluno and CarregaTitulos, which both take the RGM from this field.
    mkrgm->setText(aluno.rgm);
    lnome->setText(aluno.nome);
    lser->setText(aluno.serie);
    lres->setText(aluno.pai);
    if (billing::numeroDoTexto(mkrgm->text()) > 0) {
        CarregaAluno();
        CarregaTitulos();
    }
    // Not padded: March gives "3".
    Ed_mesi->setText(QString::number(QDate::currentDate().month()));
}

void TFrm_GeraCarneIndividual_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    BTNPesquisarClick();
}

void TFrm_GeraCarneIndividual_Unit::BTNPesquisarClick()
{
    lnome->clear();
    lser->clear();
    lres->clear();
    // The session's student only decides whether to load; the query itself uses the RGM in mkrgm.
    if (billing::numeroDoTexto(sessao().AlunoSelecionado) > 0)
        CarregaAluno();
}

void TFrm_GeraCarneIndividual_Unit::CarregaAluno()
{
    // No value means the read failed, while an empty list means that no student matched. Only the
    // first raises the error message.
    std::optional<QList<billing::AlunoDaGeracao>> alunos;
    {
        // The inner block ends the hourglass before a message box can open.
        Ampulheta ampulheta;
        alunos = billing::alunosParaGeracao(billing::unidadeAtual(), billing::anoDaJanelaPrincipal(), mkrgm->text(), true);
    }
    // Replaced even after a failed read, so that no title can be generated for a previously loaded
    // student.
    alunos_ = alunos.value_or(QList<billing::AlunoDaGeracao>());
    if (!alunos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os dados do aluno."));
    if (alunos_.isEmpty()) {
        lnome->clear();
        lser->clear();
        lres->clear();
        return;
    }
    // The first row is shown even when there are several, but generation then stays blocked.
    const billing::AlunoDaGeracao& a = alunos_.first();
    mkrgm->setText(a.rgm);
    lnome->setText(a.nome);
    lser->setText(a.serie);
    lres->setText(a.pai);
}

// An empty tipo comes from CarregaTitulos; after a generation it is the type just requested.
void TFrm_GeraCarneIndividual_Unit::mostraTitulos(const QString& tipo)
{
    billing::mostraTitulosDoAluno(grade, billing::unidadeAtual(), billing::anoDaJanelaPrincipal(), mkrgm->text(), tipo);
}

void TFrm_GeraCarneIndividual_Unit::CarregaTitulos() { mostraTitulos(QString()); }

void TFrm_GeraCarneIndividual_Unit::BTNGerarCarne1Click()
{
    // This also guards GeraTitulo, which takes the first row without checking.
    if (alunos_.size() == 1)
        GeraTitulo();
}

void TFrm_GeraCarneIndividual_Unit::GeraTitulo()
{
    // Refers into alunos_, so the list must not be reloaded before the last use below.
    const billing::AlunoDaGeracao& aluno = alunos_.first();
    const int item = rgTipPag->itemIndex();
    billing::PedidoDeParcela pedido;
    pedido.unidade = billing::unidadeAtual();
    pedido.ano = billing::anoDaJanelaPrincipal();
    // With no entry chosen the index is -1 and the type stays empty. The request is still passed
    // on, but the grid is not refreshed.
    pedido.tipo = item >= 0 && item < 3 ? QString::fromLatin1(kTipos[item]) : QString();
    pedido.dia = ed_DiaVenc->text();
    pedido.mes = Ed_mesi->text();
    pedido.parcela = ed_par->text();
    billing::geraTituloDaParcela(aluno, pedido, QDate::currentDate());
    if (!pedido.tipo.isEmpty() && aluno.HIS_CARNE != QLatin1String("N"))
        mostraTitulos(pedido.tipo);
}
