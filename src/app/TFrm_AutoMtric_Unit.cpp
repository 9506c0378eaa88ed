/*
 * Shows the dialog that enrols a unit's students into the following school year, and runs that
 * transfer. The constructor puts the session's year, and the year proximoAnoLetivo derives from
 * it, into two labels. The button leads to TransfereAlunos, which hands the unit and the first
 * label's text to the free function of the same name. Progress comes back through a callback, and
 * the outcome goes to the status bar or an error box.
 */
#include "app/TFrm_AutoMtric_Unit.h"

#include "app/MatriculaAutomatica.h"
#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFrm_AutoMtric_Unit::TFrm_AutoMtric_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_AutoMtric_Unit"));
    setWindowTitle(QStringLiteral("Gerador de Matrícula Automática"));
    auto* coluna = new QVBoxLayout(this);
    auto* cabecalho = new QLabel(QStringLiteral("MATRÍCULA AUTOMÁTICA "), this);
    cabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    cabecalho->setFont(fonte);
    cabecalho->setAlignment(Qt::AlignCenter);
    coluna->addWidget(cabecalho);

    // Read once, here: the transfer later takes the year from the label, so it runs for the year
    // on display even if the session's year has changed since.
    const QString ano = sessao().AnoLetivo;
    auto* anos = new QFormLayout;
    lblAnoAtual = new QLabel(ano, this);
    lblAnoAtual->setObjectName(QStringLiteral("lblAnoAtual"));
    lblProximoAno = new QLabel(proximoAnoLetivo(ano), this);
    lblProximoAno->setObjectName(QStringLiteral("lblProximoAno"));
    anos->addRow(QStringLiteral("ANO ATUAL"), lblAnoAtual);
    anos->addRow(QStringLiteral("PRÓXIMO ANO"), lblProximoAno);
    coluna->addLayout(anos);

    btnTransferir = new QPushButton(QStringLiteral("Transferir Alunos"), this);
    btnTransferir->setObjectName(QStringLiteral("btnTransferir"));
    coluna->addWidget(btnTransferir, 0, Qt::AlignCenter);
    coluna->addStretch();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    coluna->addWidget(StatusBar1);
    connect(btnTransferir, &QPushButton::clicked, this, &TFrm_AutoMtric_Unit::TransfereAlunos);
    ui::escFecha(this);
}

TFrm_AutoMtric_Unit::~TFrm_AutoMtric_Unit() = default;

void TFrm_AutoMtric_Unit::TransfereAlunos()
{
    btnTransferir->setEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Iniciando a transferência de alunos..."));
    // The leading :: is needed, as the member of the same name would otherwise hide the free
    // function. The unit, unlike the year, is read from the session at the click.
    const ResultadoDaMatriculaAutomatica resultado =
        ::TransfereAlunos(sessao().UnidadeAtual, lblAnoAtual->text(), [this](const QString& nome) {
            StatusBar1->showMessage(nome);
            // Lets the status bar repaint during the transfer while clicks and keys are held back,
            // so Esc cannot close the dialog halfway.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    btnTransferir->setEnabled(true);
    if (resultado.concluida) {
        StatusBar1->showMessage(QStringLiteral("Transferência realizada com sucesso..."));
        return;
    }
    StatusBar1->clearMessage();
    ui::erro(QStringLiteral("Erro"),
             QStringLiteral("A transferência de alunos não foi feita; nenhuma matrícula foi gravada.\n") + resultado.erro);
}
