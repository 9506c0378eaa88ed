/*
 * Drives the batch generation of a school year's titles from one dialog. The input fields come
 * ready made in campos_, a shared set of widgets and layouts, and this class adds the account grid
 * and the buttons. A click on the generate button first logs the chosen options and then calls
 * GeraCarnes, which validates, fills a PedidoDeCarnes and passes it to billing::geraCarnes. The
 * outcome goes to the labels in campos_ and to billing::mostraOResultado.
 */
#include "billing/TfrmGeraCarne_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/ContasDeRemessa.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/MesesDaMatricula.h"
#include "billing/PartesDaGeracao.h"
#include "billing/TFrm_PesqAluno_Unit.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmGeraCarne_Unit::TfrmGeraCarne_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmGeraCarne_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês"));
    campos_ = billing::camposDoCarne(this, QStringLiteral("BTNPesquisarAluno"));
    campos_.progresso->setMaximum(0);
    campos_.progresso->setValue(0);
    dbgCtc_ = billing::gradeDeContas(this, {QStringLiteral("Bco"), QStringLiteral("Ag."), QStringLiteral("Cc")});
    BitBtn1_ = new QPushButton(QStringLiteral("Gerar Carnês"), this);
    BitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    auto* btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    for (auto* b : {BitBtn1_, btFechar})
        b->setAutoDefault(false);

    campos_.meio->addWidget(dbgCtc_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(campos_.progresso, 1);
    botoes->addWidget(BitBtn1_);
    botoes->addWidget(btFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos_.meio);
    layout->addLayout(botoes);
    layout->addWidget(campos_.barra);

    connect(campos_.pesquisar, &QPushButton::clicked, this, &TfrmGeraCarne_Unit::pesquisaAluno);
    // The options are logged before GeraCarnes checks them, so an attempt that is refused leaves
    // its line too. Calling GeraCarnes directly skips this line.
    connect(BitBtn1_, &QPushButton::clicked, this, [this] {
        GravaLog(linhaDoLog(), arquivoDeLog(), sessao().PainelDeLog);
        GeraCarnes();
    });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    carregaContas();
}

void TfrmGeraCarne_Unit::carregaContas()
{
    bool ok = false;
    QList<billing::ContaDeRemessa> contas = billing::leContasDeRemessa(&ok);
    // Accounts without a positive key are dropped before the grid is filled. Removing them later
    // would shift the rows against chaves_.
    contas.removeIf([](const billing::ContaDeRemessa& c) { return c.CTC_CHAVE <= 0; });
    chaves_ = billing::mostraContas(dbgCtc_, contas);
}

void TfrmGeraCarne_Unit::pesquisaAluno()
{
    // exec runs its own event loop, so this slot could be entered again while the search is open.
    // The QPointer turns null by itself once the dialog is deleted, which allows the next search.
    if (pesquisa_)
        return;
    auto* dialogo = new TFrm_PesqAluno_Unit(campos_.rgm, this);
    // The dialog deletes itself on closing, so dialogo must not be used after exec returns.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa_ = dialogo;
    dialogo->exec();
}

QString TfrmGeraCarne_Unit::linhaDoLog() const
{
    return billing::linhaDoLogDaGeracao(campos_, QString(), QStringLiteral(" TIPO DE MATRÍCULA - T-GERAL"));
}

void TfrmGeraCarne_Unit::GeraCarnes()
{
    const int linhaDaConta = dbgCtc_->currentRow();
    if (linhaDaConta < 0 || linhaDaConta >= chaves_.size()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    billing::PedidoDeCarnes p;
    p.unidade = sessao().UnidadeAtual;
    // leCampos has to run before the lines below, which read p.ano and p.remessa.
    billing::leCampos(campos_, p);
    p.anoPrincipal = sessao().AnoLetivo.isEmpty() ? p.ano : sessao().AnoLetivo;
    p.chaveConta = chaves_[linhaDaConta];
    p.usuario = sessao().UsuarioLogado;
    p.momento = momentoDoLog();
    bool anoValido = false;
    p.ano.toInt(&anoValido);
    // The year must be a number and exactly four characters long: 2008 passes, while 208 and 20a8
    // are refused.
    if (!anoValido || p.ano.size() != 4) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Informe o ano letivo com quatro dígitos."));
        return;
    }
    // The file is asked for last, after the account and the year have passed, and having none ends
    // the method without a run.
    if (p.remessa) {
        const auto arquivo = billing::arquivoDeRemessaDaGeracao(p.hoje);
        if (!arquivo)
            return;
        p.arquivoDeRemessa = *arquivo;
    }
    // The button stays off during the run, so a click handled meanwhile cannot start a second one.
    // All early returns are above this line and leave it enabled.
    BitBtn1_->setEnabled(false);
    campos_.progresso->setValue(0);
    const auto log = [](const QString& linha) {
        GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
    };
    const auto progresso = billing::progressoDaGeracao(campos_.atual, campos_.progresso);
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, log, progresso);
    BitBtn1_->setEnabled(true);
    // The count shown here is of students, while the status text below depends on the number of
    // titles.
    campos_.registros->setText(QStringLiteral(" Registros:") + QString::number(r.alunos));
    // The status line tells how the run ended; the messages, what it did.
    campos_.atual->setText(!r.certo       ? QStringLiteral(" Atual:")
                           : r.semAlunos ? QStringLiteral(" Nenhum título gerado.")
                                         : r.titulos > 0 ? QStringLiteral(" Registros gravados com sucesso.")
                                                        : QStringLiteral(" Nenhum título gerado."));
    billing::mostraOResultado(r);
}

