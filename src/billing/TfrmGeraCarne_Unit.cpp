#include "billing/TfrmGeraCarne_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "billing/CaminhoDeRemessa.h"
#include "billing/ContasDeRemessa.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/TFrm_PesqAluno_Unit.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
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

namespace {

const QStringList kTipos{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("M")};
const QStringList kMatriculas{QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("F"),
                              QStringLiteral("S"), QStringLiteral("G")};

QComboBox* lista(QWidget* pai, const QString& nome, int de, int ate)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    for (int i = de; i <= ate; ++i)
        c->addItem(QString::number(i).rightJustified(2, QLatin1Char('0')));
    return c;
}

}  // namespace

TfrmGeraCarne_Unit::TfrmGeraCarne_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmGeraCarne_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês"));
    cbAnoLet_ = new QComboBox(this);
    cbAnoLet_->setObjectName(QStringLiteral("cbAnoLet"));
    if (auto* principal = sessao().principal.data()) {
        for (int i = 0; i < principal->CBANO()->count(); ++i)
            cbAnoLet_->addItem(principal->CBANO()->itemText(i));
        cbAnoLet_->setCurrentText(principal->anoLetivo());
    }
    cbAnoLet_->setEditable(true);
    eRGM_ = new QLineEdit(this);
    eRGM_->setObjectName(QStringLiteral("eRGM"));
    eRGM_->setMaxLength(6);
    BTNPesquisarAluno_ = new QPushButton(QStringLiteral("Pesquisar"), this);
    BTNPesquisarAluno_->setObjectName(QStringLiteral("BTNPesquisarAluno"));
    SERBOX_ = new QComboBox(this);
    SERBOX_->setObjectName(QStringLiteral("SERBOX"));
    SERBOX_->addItem(QString());
    SERBOX_->addItems({"1C", "1S", "2C", "2S", "3C", "3S", "4S", "5S", "6S", "7S", "8S", "J1", "J2", "M1", "M2", "PP"});
    TURBOX_ = new QComboBox(this);
    TURBOX_->setObjectName(QStringLiteral("TURBOX"));
    TURBOX_->addItem(QString());
    for (char c = 'A'; c <= 'J'; ++c)
        TURBOX_->addItem(QString(QLatin1Char(c)));
    rgTipPag_ = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Pagamento"),
                                              {QStringLiteral("Material"), QStringLiteral("Pagamento de Mensalidade"),
                                               QStringLiteral("Reserva de Matrícula"), QStringLiteral("Adiantamento da Mensalidade"),
                                               QStringLiteral("Matrícula")},
                                              1, this);
    rgTipPag_->setObjectName(QStringLiteral("rgTipPag"));
    rgTipPag_->setItemIndex(1);
    RGTIPMAT_ = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Matricula"),
                                              {QStringLiteral("N - Normal"), QStringLiteral("B - Bolsista"), QStringLiteral("D - Desconto"),
                                               QStringLiteral("F - Filho de Professor"), QStringLiteral("S - Seguro Escola"),
                                               QStringLiteral("G - Geral ( Sem os transferidos)")},
                                              1, this);
    RGTIPMAT_->setObjectName(QStringLiteral("RGTIPMAT"));
    RGTIPMAT_->setItemIndex(5);
    rbMen_ = new QRadioButton(QStringLiteral("Mensal"), this);
    rbMen_->setObjectName(QStringLiteral("rbMen"));
    rbAn_ = new QRadioButton(QStringLiteral("Anual"), this);
    rbAn_->setObjectName(QStringLiteral("rbAn"));
    cbDiaVenc_ = lista(this, QStringLiteral("cbDiaVenc"), 1, 31);
    cbMesVenc_ = lista(this, QStringLiteral("cbMesVenc"), 1, 12);
    cbNumPar_ = lista(this, QStringLiteral("cbNumPar"), 1, 13);
    ckbRemessa_ = new QCheckBox(QStringLiteral("Gerar Remessa para o Banco"), this);
    ckbRemessa_->setObjectName(QStringLiteral("ckbRemessa"));
    ckbRemessa_->setChecked(true);
    ckbVTot_ = new QCheckBox(QStringLiteral("Gerar Valor Total"), this);
    ckbVTot_->setObjectName(QStringLiteral("ckbVTot"));
    CheckBox1_ = new QCheckBox(QStringLiteral("Gerar remessa para Inadimplentes ?"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));
    dbgCtc_ = new QTableWidget(0, 3, this);
    dbgCtc_->setObjectName(QStringLiteral("dbgCtc"));
    dbgCtc_->setHorizontalHeaderLabels({QStringLiteral("Bco"), QStringLiteral("Ag."), QStringLiteral("Cc")});
    dbgCtc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCtc_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCtc_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCtc_->verticalHeader()->hide();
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
        GravaLog(linhaDoLog(), arquivoDeLog(), sessao().principal ? sessao().principal->memolog() : nullptr);
        GeraCarnes();
    });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    carregaContas();
}

void TfrmGeraCarne_Unit::carregaContas()
{
    bool ok = false;
    const auto contas = billing::leContasDeRemessa(&ok);
    chaves_.clear();
    dbgCtc_->setRowCount(0);
    for (const auto& c : contas) {
        if (c.CTC_CHAVE <= 0)
            continue;
        const int linha = dbgCtc_->rowCount();
        dbgCtc_->insertRow(linha);
        dbgCtc_->setItem(linha, 0, new QTableWidgetItem(c.CTC_BANCO));
        dbgCtc_->setItem(linha, 1, new QTableWidgetItem(c.CTC_AGCEDENTE));
        dbgCtc_->setItem(linha, 2, new QTableWidgetItem(c.CTC_CEDENTE));
        chaves_ << c.CTC_CHAVE;
    }
    if (!chaves_.isEmpty())
        dbgCtc_->selectRow(0);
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
    p.anoPrincipal = sessao().principal ? sessao().principal->anoLetivo() : p.ano;
    p.serie = SERBOX_->currentText();
    p.turma = TURBOX_->currentText();
    p.rgm = eRGM_->text();
    p.tipo = kTipos.value(rgTipPag_->itemIndex(), QStringLiteral("P"));
    p.tipoDeMatricula = kMatriculas.value(RGTIPMAT_->itemIndex());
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
        QString erro;
        if (!billing::criaPastaDeRemessa(&erro)) {
            ui::erro(QStringLiteral("Erro"), erro);
            return;
        }
        p.arquivoDeRemessa = billing::CaminhoPadraoRemessa(sessao().TipoEscola, p.hoje);
        if (QFileInfo::exists(p.arquivoDeRemessa)
            && !ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Este arquivo de remessa já existe, deseja sobrescrever?")))
            return;
    }
    BitBtn1_->setEnabled(false);
    Gauge1_->setValue(0);
    const auto log = [](const QString& linha) {
        GravaLog(linha, arquivoDeLog(), sessao().principal ? sessao().principal->memolog() : nullptr);
    };
    const auto progresso = [this](int atual, const QString& nome) {
        atual_->setText(QStringLiteral(" Atual: ") + QString::number(atual) + QStringLiteral(" - ") + nome);
        Gauge1_->setMaximum(qMax(Gauge1_->maximum(), atual + 1));
        Gauge1_->setValue(atual + 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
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

void TfrmGeraCarne_Unit::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
