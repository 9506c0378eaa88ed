/*
 * Builds a small dialog that runs one batch cancellation for the unit and year of the window
 * context and writes the outcome into a read-only memo. Both values are read once, while the
 * dialog is built. The button leads to executar, which hands them to
 * eventos::cancelaMatriculasParceladas and only presents the result it gets back.
 */
#include "events/TfrmLimpaCAR.h"

#include "events/Cancelamentos.h"
#include "events/Contexto.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmLimpaCAR::TfrmLimpaCAR(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frmLimpaCAR"));
    setWindowTitle(QStringLiteral("Limpa Dados"));
    unidade_ = eventos::unidadeDaJanela();
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Cancelamento de matriculas cujo valor total foi parcelado.")), 0, 0, 1, 3);
    editAno = new QLineEdit(eventos::anoDaJanela());
    editAno->setObjectName(QStringLiteral("editAno"));
    editAno->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Ano:")), 1, 0);
    g->addWidget(editAno, 1, 1);
    auto* executar = new QPushButton(QStringLiteral("Executar"));
    executar->setObjectName(QStringLiteral("BitBtn5"));
    // Qt makes the buttons of a dialog auto-default; turning that off keeps Enter from starting
    // the cancellation.
    executar->setAutoDefault(false);
    auto* sair = new QPushButton(QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("SpeedButton6"));
    sair->setAutoDefault(false);
    g->addWidget(executar, 1, 2);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    g->addWidget(Memo1, 2, 0, 1, 3);
    g->addWidget(sair, 3, 2);
    connect(executar, &QPushButton::clicked, this, &TfrmLimpaCAR::executar);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

// Empties the memo first, so lines of an earlier run cannot be taken for this one's. A failed run
// shows only the error and leaves the memo empty; the closing message appears only after the lines
// are listed.
void TfrmLimpaCAR::executar()
{
    Memo1->clear();
    const eventos::Limpeza r = eventos::cancelaMatriculasParceladas(unidade_, editAno->text());
    if (!r.ok) {
        ui::erro(QStringLiteral("Erro"),
                 QStringLiteral("Nenhuma matrícula foi cancelada: a operação foi desfeita.\n") + r.erro);
        return;
    }
    for (const QString& l : r.linhas)
        Memo1->appendPlainText(l);
    ui::informa(QStringLiteral("Atenção"), QStringLiteral("fim"));
}
