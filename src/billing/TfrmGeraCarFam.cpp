/*
 * Collects the options for a batch of family billing titles and runs it in one pass. The
 * constructor builds the form and fills the account grid, keeping the account keys in chaves_ in
 * step with the grid rows. GeraCarnesFamilia turns the widgets and the session into a
 * PedidoPorFamilia, has a remittance file chosen when one is wanted, and hands the request to
 * billing::geraCarnesPorFamilia. Log lines and progress come back through two callbacks during the
 * run, and the result ends up in the status labels and in billing::mostraOResultado.
 */
#include "billing/TfrmGeraCarFam.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/MesesDaMatricula.h"
#include "billing/ContasDeRemessa.h"
#include "billing/PartesDaGeracao.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmGeraCarFam::TfrmGeraCarFam(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmGeraCarFam"));
    setWindowTitle(QStringLiteral("Carnês para Família"));
    // The inputs and both buttons live in painel_, so disabling this one widget locks them
    // together during a run. The waiting label, the progress bar and the status bar are children
    // of the dialog itself and stay active.
    painel_ = new QWidget(this);
    cbAnoLet_ = billing::anoLetivoDaGeracao(painel_);
    eCodResp_ = new QLineEdit(painel_);
    eCodResp_->setObjectName(QStringLiteral("eCodResp"));
    eCodResp_->setMaxLength(6);
    rgTipPag_ = billing::tipoDePagamentoDaGeracao(painel_);
    cbDiaVenc_ = billing::listaDeDoisDigitos(painel_, QStringLiteral("cbDiaVenc"), 1, 31);
    cbMesVenc_ = billing::listaDeDoisDigitos(painel_, QStringLiteral("cbMesVenc"), 1, 12);
    cbNumPar_ = billing::listaDeDoisDigitos(painel_, QStringLiteral("cbNumPar"), 1, 13);
    ckbRemessa_ = new QCheckBox(QStringLiteral("Gerar Remessa para o Banco"), painel_);
    ckbRemessa_->setObjectName(QStringLiteral("ckbRemessa"));
    ckbRemessa_->setChecked(true);
    auto* inadimplentes = new QGroupBox(QStringLiteral("Inadimplentes"), painel_);
    ckbIna_ = new QCheckBox(QStringLiteral("Não gerar carnês para inadimplentes no período à seguir"), inadimplentes);
    ckbIna_->setObjectName(QStringLiteral("ckbIna"));
    eIna1_ = new QLineEdit(inadimplentes);
    eIna1_->setObjectName(QStringLiteral("eIna1"));
    eIna2_ = new QLineEdit(inadimplentes);
    eIna2_->setObjectName(QStringLiteral("eIna2"));
    for (auto* e : {eIna1_, eIna2_}) {
        // In this mask a 0 allows a digit but does not require one, so a date can be left
        // incomplete. That is why GeraCarnesFamilia tests both dates again before using them.
        e->setInputMask(QStringLiteral("00/00/0000;_"));
        // Both fields start disabled to match the unticked check box; the toggled handler below
        // switches them together with it.
        e->setEnabled(false);
    }
    auto* linhaIna = new QHBoxLayout;
    linhaIna->addWidget(eIna1_);
    linhaIna->addWidget(new QLabel(QStringLiteral("até"), inadimplentes));
    linhaIna->addWidget(eIna2_);
    auto* layoutIna = new QVBoxLayout(inadimplentes);
    layoutIna->addWidget(ckbIna_);
    layoutIna->addLayout(linhaIna);
    dbgCtc_ = billing::gradeDeContas(painel_, {QStringLiteral("Bco"), QStringLiteral("Ag."), QStringLiteral("Cc")});
    bool ok = false;
    // mostraContas fills the grid and returns the keys, which GeraCarnesFamilia indexes by the
    // current row. Sorting or filtering the grid without chaves_ would bill through another
    // account.
    chaves_ = billing::mostraContas(dbgCtc_, billing::leContasDeRemessa(&ok));
    auto* btGera = new QPushButton(QStringLiteral("Gerar Carnês"), painel_);
    btGera->setObjectName(QStringLiteral("btGera"));
    auto* btFechar = new QPushButton(QStringLiteral("Fechar"), painel_);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
    // press one of them and start a run or close the window.
    for (auto* b : {btGera, btFechar})
        b->setAutoDefault(false);
    lAgua_ = new QLabel(QStringLiteral("Por favor, aguarde..."), this);
    lAgua_->setObjectName(QStringLiteral("lAgua"));
    lAgua_->hide();
    Gauge1_ = new QProgressBar(this);
    Gauge1_->setObjectName(QStringLiteral("Gauge1"));
    auto* sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);
    registros_ = new QLabel(QStringLiteral(" Registros:"), sb);
    atual_ = new QLabel(QStringLiteral(" Atual:"), sb);
    atual_->setObjectName(QStringLiteral("sbAtual"));
    sb->addWidget(registros_);
    sb->addWidget(atual_, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ano Letivo:"), cbAnoLet_);
    form->addRow(QStringLiteral("Responsável:"), eCodResp_);
    form->addRow(QStringLiteral("Dia do Vencimento:"), cbDiaVenc_);
    form->addRow(QStringLiteral("Mês do Vencimento:"), cbMesVenc_);
    form->addRow(QStringLiteral("Número da Parcela:"), cbNumPar_);
    form->addRow(ckbRemessa_);
    auto* meio = new QHBoxLayout;
    meio->addLayout(form);
    meio->addWidget(rgTipPag_);
    meio->addWidget(dbgCtc_);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btGera);
    botoes->addWidget(btFechar);
    auto* layoutPainel = new QVBoxLayout(painel_);
    layoutPainel->addLayout(meio);
    layoutPainel->addWidget(inadimplentes);
    layoutPainel->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel_);
    layout->addWidget(lAgua_);
    layout->addWidget(Gauge1_);
    layout->addWidget(sb);

    // Unticking clears both dates, so a period typed earlier does not come back when the box is
    // ticked again.
    connect(ckbIna_, &QCheckBox::toggled, this, [this](bool marcado) {
        eIna1_->setEnabled(marcado);
        eIna2_->setEnabled(marcado);
        if (marcado)
            eIna1_->setFocus();
        else {
            eIna1_->clear();
            eIna2_->clear();
        }
    });
    connect(btGera, &QPushButton::clicked, this, &TfrmGeraCarFam::GeraCarnesFamilia);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

// Each check that can stop the run comes before painel_ is disabled, so an early return leaves the
// form usable. The run itself is a plain call: the lines after it wait until geraCarnesPorFamilia
// returns.
void TfrmGeraCarFam::GeraCarnesFamilia()
{
    billing::PedidoPorFamilia p;
    p.marcaInadimplentes = ckbIna_->isChecked();
    if (p.marcaInadimplentes) {
        p.inadimplentesDe = ui::leDataBR(eIna1_->text());
        p.inadimplentesAte = ui::leDataBR(eIna2_->text());
        // With the box ticked both ends of the period must be real dates; one bad or incomplete
        // date ends the method here, before any title is asked for.
        if (!p.inadimplentesDe.isValid() || !p.inadimplentesAte.isValid())
            return;
    }
    const int linhaDaConta = dbgCtc_->currentRow();
    // currentRow is -1 when no row is current. The upper bound also protects the chaves_ lookup
    // below.
    if (linhaDaConta < 0 || linhaDaConta >= chaves_.size()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    p.unidade = sessao().UnidadeAtual;
    p.ano = cbAnoLet_->currentText().trimmed();
    // The year being billed and the session's year are kept apart: with 2008 in the session and
    // 2007 picked here, ano is 2007 and anoPrincipal is 2008. An empty session year falls back to
    // the picked one.
    p.anoPrincipal = sessao().AnoLetivo.isEmpty() ? p.ano : sessao().AnoLetivo;
    p.responsavel = eCodResp_->text().trimmed();
    p.tipo = billing::tipoDePagamentoEscolhido(rgTipPag_);
    p.dia = cbDiaVenc_->currentText().toInt();
    p.mes = cbMesVenc_->currentText().toInt();
    // The parcel stays as the text of the list, while day and month are turned into numbers.
    p.parcela = cbNumPar_->currentText();
    p.remessa = ckbRemessa_->isChecked();
    p.chaveConta = chaves_[linhaDaConta];
    p.usuario = sessao().UsuarioLogado;
    p.momento = momentoDoLog();
    if (p.remessa) {
        const auto arquivo = billing::arquivoDeRemessaDaGeracao(p.hoje);
        // No file means no run: the method leaves before anything has been generated.
        if (!arquivo)
            return;
        p.arquivoDeRemessa = *arquivo;
    }
    painel_->setEnabled(false);
    lAgua_->show();
    // The session is read again for each line, so the callback captures nothing and can be called
    // at any point of the run.
    const auto log = [](const QString& linha) {
        GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
    };
    const auto progresso = billing::progressoDaGeracao(atual_, Gauge1_);
    const billing::ResultadoPorFamilia r = billing::geraCarnesPorFamilia(p, log, progresso);
    // The panel comes back before the result is shown, so the form is already usable when
    // mostraOResultado runs.
    painel_->setEnabled(true);
    lAgua_->hide();
    registros_->setText(QStringLiteral(" Registros:") + QString::number(r.alunos));
    // The status line tells how the run ended; the messages, what it did.
    atual_->setText(!r.certo       ? QStringLiteral(" Atual:")
                    : r.semAlunos ? QStringLiteral(" Nenhum título gerado.")
                                  : r.titulos > 0 ? QStringLiteral(" Registros gravados com sucesso.")
                                                 : QStringLiteral(" Nenhum título gerado."));
    billing::mostraOResultado(r);
}

