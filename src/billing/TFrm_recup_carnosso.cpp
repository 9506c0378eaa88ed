/*
 * A small modal form that gathers a file path, a year and an instalment and hands them to
 * billing::restauraNossoNumero, which does the work. The constructor builds the widgets and
 * connects Executar to BitBtn1Click and Fechar to reject. BitBtn1Click runs the whole restoration
 * before returning, shows the titles it brought back and then turns the outcome into one message.
 * The widgets are children of the dialog, so Qt deletes them with it.
 */
#include "billing/TFrm_recup_carnosso.h"

#include "app/Sessao.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "platform/ui/Grades.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}

TFrm_recup_carnosso::TFrm_recup_carnosso(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_recup_carnosso"));
    setWindowTitle(QStringLiteral("Restauração do nosso numero"));
    epath_ = new QLineEdit(QDir::toNativeSeparators(QDir::current().filePath(QStringLiteral("remessa.rem"))), this);
    epath_->setObjectName(QStringLiteral("epath"));
    epath_->setMaxLength(250);
    QString ano = sessao().anoOuAtual();
    // A session year of two digits gets the century here: "25" becomes "2025", which fits the
    // four-character field. A year of another length goes in as it is.
    if (ano.size() == 2)
        ano.prepend(QStringLiteral("20"));
    EANO_ = new QLineEdit(ano, this);
    EANO_->setObjectName(QStringLiteral("EANO"));
    // The year can't be typed, so the one used is the session's at the time the dialog was opened.
    EANO_->setReadOnly(true);
    EANO_->setMaxLength(4);
    CBPAR_ = new QComboBox(this);
    CBPAR_->setObjectName(QStringLiteral("CBPAR"));
    for (int i = 1; i <= 12; ++i)
        CBPAR_->addItem(QString::number(i).rightJustified(2, QLatin1Char('0')));
    CBPAR_->addItem(QStringLiteral("99"));
    // 99 was added after 01 to 12, so the last index makes it the initial choice.
    CBPAR_->setCurrentIndex(CBPAR_->count() - 1);
    auto* executar = new QPushButton(QStringLiteral("Executar"), this);
    executar->setObjectName(QStringLiteral("BitBtn1"));
    // Neither button is auto-default, so pressing Enter in the path field doesn't start a
    // restoration or close the dialog.
    executar->setAutoDefault(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    fechar->setAutoDefault(false);
    LSTatus_ = new QLabel(this);
    LSTatus_->setObjectName(QStringLiteral("LSTatus"));
    grade_ = new QTableWidget(this);
    grade_->setObjectName(QStringLiteral("grade"));
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Nome do Arq.:"), this), 0, 0);
    campos->addWidget(epath_, 0, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("ANO:"), this), 1, 0);
    campos->addWidget(EANO_, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("PARCELA:"), this), 1, 2);
    campos->addWidget(CBPAR_, 1, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(executar);
    botoes->addWidget(LSTatus_, 1);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(grade_, 1);

    connect(executar, &QPushButton::clicked, this, &TFrm_recup_carnosso::BitBtn1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

void TFrm_recup_carnosso::BitBtn1Click()
{
    using Situacao = billing::ResultadoDaRestauracao::Situacao;
    const auto r = billing::restauraNossoNumero(sessao().UnidadeAtual, epath_->text().trimmed(), EANO_->text().trimmed(), CBPAR_->currentText(),
                                                [this](int linha) {
                                                    LSTatus_->setText(QStringLiteral("Titulo: ") + QString::number(linha));
                                                    // The restoration runs inside the click, so the
                                                    // label repaints only if events are processed here.
                                                    // User input is left out, which keeps a second click
                                                    // on Executar, or a close, from arriving in the
                                                    // middle of the run.
                                                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                                });
    // Filled before the outcome is examined, so the grid reflects this run even when a case below
    // returns early.
    ui::preencheGrade(grade_, r.titulos);
    switch (r.situacao) {
    case Situacao::ErroNaConsulta:
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao ler os títulos.\n") + r.erro);
        return;
    case Situacao::CamposVazios:
        ui::avisa(kAtencao, QStringLiteral("Ano ou parcela não pode ser vazio"));
        return;
    case Situacao::ArquivoIncorreto:
        ui::avisa(kAtencao, QStringLiteral("arquivo incorreto"));
        return;
    case Situacao::ArquivoRecusado:
        ui::avisa(kAtencao, QStringLiteral("arquivo incorreto\n") + r.erro);
        return;
    case Situacao::Desfeita:
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Nenhum nosso número foi restaurado: o banco de dados não confirmou a "
                                                        "gravação.\n")
                                             + r.erro);
        return;
    case Situacao::Concluida:
        break;
    }
    const QString texto = billing::textoDoFimDaRestauracao(r, QDir::toNativeSeparators(epath_->text().trimmed()));
    // The plain information box needs all three conditions. Ten titles restored with one entry in
    // falhas still gives a warning, and so does a run that restored none.
    if (r.falhas.isEmpty() && r.naoAchouGravado && r.restaurados > 0)
        ui::informa(kAtencao, texto);
    else
        ui::avisa(kAtencao, texto);
}
