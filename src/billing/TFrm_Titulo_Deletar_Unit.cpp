/*
 * Lets the user pick a student, lists that student's titles and deletes the current one.
 * CarregaAluno fills the header, whose student box CarregaTitulos then reads to reload the grid.
 * The decision to delete lies with excluiTitulo; this window only hands it the record and reloads
 * unless the answer is a refusal.
 */
#include "billing/TFrm_Titulo_Deletar_Unit.h"

#include "billing/GradeDeTitulos.h"
#include "billing/JanelaDeTitulos.h"
#include "billing/ManutencaoDeTitulos.h"
#include "billing/TitulosIndividuais.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Titulo_Deletar_Unit::TFrm_Titulo_Deletar_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_Titulo_Deletar_Unit"));
    setWindowTitle(QStringLiteral("Menutenção de Títulos - Deletar"));
    unidade_ = billing::unidadeAtual();
    ano_ = billing::anoDaJanelaPrincipal();

    auto* coluna = new QVBoxLayout(this);
    // Fills the header members, BTNPesquisar among them, which are null before this call and used
    // right after it.
    billing::poeCabecalhoComPesquisa(this, coluna, mkrgm, lnome, lser, lres, BTNPesquisar);

    grade = billing::gradeDaManutencao(this);
    coluna->addWidget(grade, 1);

    auto* botoes = new QHBoxLayout;
    sbDeletar = new QPushButton(QStringLiteral("Deletar"), this);
    sbDeletar->setObjectName(QStringLiteral("sbDeletar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BTNFechar"));
    botoes->addWidget(sbDeletar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    coluna->addLayout(botoes);
    // Without auto-default, Enter in the dialog cannot click the delete button by default.
    for (QPushButton* b : {BTNPesquisar, sbDeletar, fechar})
        b->setAutoDefault(false);

    connect(BTNPesquisar, &QPushButton::clicked, this, &TFrm_Titulo_Deletar_Unit::BTNPesquisarClick);
    connect(sbDeletar, &QPushButton::clicked, this, &TFrm_Titulo_Deletar_Unit::sbDeletarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::enterAvanca(this);
    billing::setasAvancam(this);
    ui::escFecha(this);

    // Runs last, once the grid and the student box it depends on exist.
    CarregaTitulos();
}

void TFrm_Titulo_Deletar_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Focus is set at each showing, so a reopened window starts at the search button again.
    BTNPesquisar->setFocus();
}

void TFrm_Titulo_Deletar_Unit::BTNPesquisarClick()
{
    const QString escolhido = abrePesquisaDeAlunos(this);
    // Only a text with a positive number changes the student; otherwise the current one stays and
    // the list is simply reloaded.
    if (billing::numeroDoTexto(escolhido) > 0)
        CarregaAluno(escolhido);
    CarregaTitulos();
}

void TFrm_Titulo_Deletar_Unit::CarregaAluno(const QString& rgm)
{
    billing::carregaAlunoDaManutencao({mkrgm, lnome, lser, lres, nullptr}, unidade_, ano_, rgm);
}

void TFrm_Titulo_Deletar_Unit::CarregaTitulos()
{
    billing::recarregaTitulosDoAluno(grade, unidade_, ano_, mkrgm->text());
}

void TFrm_Titulo_Deletar_Unit::sbDeletarClick()
{
    const QSqlRecord atual = grade->atual();
    // With no current title the record is empty and the click does nothing.
    if (atual.isEmpty())
        return;
    // A refused deletion leaves the grid untouched, and with it the row the user was on.
    if (billing::excluiTitulo({atual}) != billing::Manutencao::Recusado)
        CarregaTitulos();
}
