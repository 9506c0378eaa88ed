#include "billing/TfrmGeraCarne_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/ContasDeRemessa.h"
#include "billing/GeracaoDeCarnes.h"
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
    cbAnoLet_ = billing::anoLetivoDaGeracao(this);
    eRGM_ = new QLineEdit(this);
    eRGM_->setObjectName(QStringLiteral("eRGM"));
    eRGM_->setMaxLength(6);
    BTNPesquisarAluno_ = new QPushButton(QStringLiteral("Pesquisar"), this);
    BTNPesquisarAluno_->setObjectName(QStringLiteral("BTNPesquisarAluno"));
    SERBOX_ = billing::seriesDaGeracao(this);
    TURBOX_ = billing::turmasDaGeracao(this);
    rgTipPag_ = billing::tipoDePagamentoDaGeracao(this);
    RGTIPMAT_ = billing::tipoDeMatriculaDaGeracao(this);
    rbMen_ = new QRadioButton(QStringLiteral("Mensal"), this);
    rbMen_->setObjectName(QStringLiteral("rbMen"));
    rbAn_ = new QRadioButton(QStringLiteral("Anual"), this);
    rbAn_->setObjectName(QStringLiteral("rbAn"));
    cbDiaVenc_ = billing::listaDeDoisDigitos(this, QStringLiteral("cbDiaVenc"), 1, 31);
    cbMesVenc_ = billing::listaDeDoisDigitos(this, QStringLiteral("cbMesVenc"), 1, 12);
    cbNumPar_ = billing::listaDeDoisDigitos(this, QStringLiteral("cbNumPar"), 1, 13);
    ckbRemessa_ = new QCheckBox(QStringLiteral("Gerar Remessa para o Banco"), this);
    ckbRemessa_->setObjectName(QStringLiteral("ckbRemessa"));
    ckbRemessa_->setChecked(true);
    ckbVTot_ = new QCheckBox(QStringLiteral("Gerar Valor Total"), this);
    ckbVTot_->setObjectName(QStringLiteral("ckbVTot"));
    CheckBox1_ = new QCheckBox(QStringLiteral("Gerar remessa para Inadimplentes ?"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));
    dbgCtc_ = billing::gradeDeContas(this, {QStringLiteral("Bco"), QStringLiteral("Ag."), QStringLiteral("Cc")});
    BitBtn1_ = new QPushButton(QStringLiteral("Gerar Carnês"), this);
    BitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    auto* btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    for (auto* b : {BTNPesquisarAluno_, BitBtn1_, btFechar})
        b->setAutoDefault(false);
    Gauge1_ = new QProgressBar(this);
    Gauge1_->setObjectName(QStringLiteral("Gauge1"));
    Gauge1_->setMaximum(0);
    Gauge1_->setValue(0);
    auto* sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);
    registros_ = new QLabel(QStringLiteral(" Registros:"), sb);
    registros_->setObjectName(QStringLiteral("sbRegistros"));
    atual_ = new QLabel(QStringLiteral(" Atual:"), sb);
    atual_->setObjectName(QStringLiteral("sbAtual"));
    sb->addWidget(registros_);
    sb->addWidget(atual_, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ano Letivo"), cbAnoLet_);
    auto* linhaRgm = new QHBoxLayout;
    linhaRgm->addWidget(eRGM_);
    linhaRgm->addWidget(BTNPesquisarAluno_);
    form->addRow(QStringLiteral("RGM:"), linhaRgm);
    form->addRow(QStringLiteral("Série"), SERBOX_);
    form->addRow(QStringLiteral("Turma"), TURBOX_);
    auto* modo = new QHBoxLayout;
    modo->addWidget(rbMen_);
    modo->addWidget(rbAn_);
    form->addRow(modo);
    form->addRow(QStringLiteral("Dia do Vencimento: "), cbDiaVenc_);
    form->addRow(QStringLiteral("Mês do Vencimento:"), cbMesVenc_);
    form->addRow(QStringLiteral("Número da Parcela: "), cbNumPar_);
    form->addRow(ckbRemessa_);
    form->addRow(ckbVTot_);
    form->addRow(CheckBox1_);
    auto* grupos = new QVBoxLayout;
    grupos->addWidget(rgTipPag_);
    grupos->addWidget(RGTIPMAT_);
    auto* meio = new QHBoxLayout;
    meio->addLayout(form);
    meio->addLayout(grupos);
    meio->addWidget(dbgCtc_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Gauge1_, 1);
    botoes->addWidget(BitBtn1_);
    botoes->addWidget(btFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(meio);
    layout->addLayout(botoes);
    layout->addWidget(sb);

    connect(rbMen_, &QRadioButton::toggled, this, &TfrmGeraCarne_Unit::mudaModo);
    connect(rbAn_, &QRadioButton::toggled, this, &TfrmGeraCarne_Unit::mudaModo);
    connect(BTNPesquisarAluno_, &QPushButton::clicked, this, &TfrmGeraCarne_Unit::pesquisaAluno);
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
    contas.removeIf([](const billing::ContaDeRemessa& c) { return c.CTC_CHAVE <= 0; });
    chaves_ = billing::mostraContas(dbgCtc_, contas);
}

void TfrmGeraCarne_Unit::mudaModo()
{
    const bool anual = rbAn_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(cbMesVenc_), static_cast<QWidget*>(cbNumPar_), static_cast<QWidget*>(rgTipPag_)})
        w->setEnabled(!anual);
    if (anual)
        rgTipPag_->setItemIndex(1);
}

void TfrmGeraCarne_Unit::pesquisaAluno()
{
    if (pesquisa_)
        return;
    auto* dialogo = new TFrm_PesqAluno_Unit(eRGM_, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa_ = dialogo;
    dialogo->exec();
}

QString TfrmGeraCarne_Unit::linhaDoLog() const
{
    static const QStringList tipos{QStringLiteral(" Tipo Pagot - T-Material"), QStringLiteral(" Tipo Pagot - P-Pagamento de Mensalidade"),
                                   QStringLiteral(" Tipo Pagot - R-Reserva de Matrícula"),
                                   QStringLiteral(" Tipo Pagot - A-Adiantamento de Mensalidade"), QStringLiteral(" Tipo Pagot - M-Matrícula")};
    static const QStringList matriculas{
        QStringLiteral(" TIPO DE MATRÍCULA - N-NORMAL"),  QStringLiteral(" TIPO DE MATRÍCULA - B-Bolcista"),
        QStringLiteral(" TIPO DE MATRÍCULA - D-Desconto"), QStringLiteral(" TIPO DE MATRÍCULA - F-Filho de Professor"),
        QStringLiteral(" TIPO DE MATRÍCULA - S-Seguro Escola"), QStringLiteral(" TIPO DE MATRÍCULA - G-Geral")};
    QString linha = sessao().UsuarioLogado + QStringLiteral(" : Geração de Carnês : ") + momentoDoLog() + QStringLiteral("Ano:")
                    + cbAnoLet_->currentText() + QStringLiteral(" Turma:") + TURBOX_->currentText() + QStringLiteral(" Série:")
                    + SERBOX_->currentText() + QStringLiteral(" RGM:") + eRGM_->text();
    if (rbMen_->isChecked())
        linha += QStringLiteral("Mensal");
    else if (rbAn_->isChecked())
        linha += QStringLiteral("Anual");
    linha += tipos.value(rgTipPag_->itemIndex());
    linha += RGTIPMAT_->itemIndex() >= 0 ? matriculas.value(RGTIPMAT_->itemIndex()) : QStringLiteral(" TIPO DE MATRÍCULA - T-GERAL");
    linha += QStringLiteral(" Dia do Vencimento: ") + cbDiaVenc_->currentText() + QStringLiteral(" Mês do Vencimento: ")
             + cbMesVenc_->currentText() + QStringLiteral(" Número da Parcela: ") + cbNumPar_->currentText();
    if (ckbRemessa_->isChecked())
        linha += QStringLiteral(" ckbRemessa: Gerar Remessa para o Banco");
    if (ckbVTot_->isChecked())
        linha += QStringLiteral(" ckbVTot: Gerar Valor Total");
    if (CheckBox1_->isChecked())
        linha += QStringLiteral(" CheckBox1:Gerar remessa para Inadimplentes ?");
    return linha;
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
    p.ano = cbAnoLet_->currentText().trimmed();
    p.anoPrincipal = sessao().AnoLetivo.isEmpty() ? p.ano : sessao().AnoLetivo;
    p.serie = SERBOX_->currentText();
    p.turma = TURBOX_->currentText();
    p.rgm = eRGM_->text();
    p.tipo = billing::tipoDePagamentoEscolhido(rgTipPag_);
    p.tipoDeMatricula = billing::tipoDeMatriculaEscolhido(RGTIPMAT_);
    p.anual = rbAn_->isChecked();
    p.dia = cbDiaVenc_->currentText().toInt();
    p.mes = cbMesVenc_->currentText().toInt();
    p.parcela = cbNumPar_->currentText();
    p.remessa = ckbRemessa_->isChecked();
    p.valorTotal = ckbVTot_->isChecked();
    p.soInadimplentes = CheckBox1_->isChecked();
    p.chaveConta = chaves_[linhaDaConta];
    p.usuario = sessao().UsuarioLogado;
    p.momento = momentoDoLog();
    bool anoValido = false;
    p.ano.toInt(&anoValido);
    if (!anoValido || p.ano.size() != 4) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Informe o ano letivo com quatro dígitos."));
        return;
    }
    if (p.remessa) {
        const auto arquivo = billing::arquivoDeRemessaDaGeracao(p.hoje);
        if (!arquivo)
            return;
        p.arquivoDeRemessa = *arquivo;
    }
    BitBtn1_->setEnabled(false);
    Gauge1_->setValue(0);
    const auto log = [](const QString& linha) {
        GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
    };
    const auto progresso = billing::progressoDaGeracao(atual_, Gauge1_);
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, log, progresso);
    BitBtn1_->setEnabled(true);
    registros_->setText(QStringLiteral(" Registros:") + QString::number(r.alunos));
    if (!r.certo) {
        atual_->setText(QStringLiteral(" Atual:"));
        if (r.semAlunos)
            ui::avisa(QStringLiteral("Atenção"), r.erro);
        else
            ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    atual_->setText(QStringLiteral(" Registros gravados com sucesso."));
    if (r.remessaGravada)
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Arquivo de Remessa gerado"));
}

