#include "billing/TfrmGeraCarFam.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "billing/CaminhoDeRemessa.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/ContasDeRemessa.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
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

namespace {

const QStringList kTipos{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("M")};

QComboBox* lista(QWidget* pai, const QString& nome, int de, int ate)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    for (int i = de; i <= ate; ++i)
        c->addItem(QString::number(i).rightJustified(2, QLatin1Char('0')));
    return c;
}

}  // namespace

TfrmGeraCarFam::TfrmGeraCarFam(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmGeraCarFam"));
    setWindowTitle(QStringLiteral("Carnês para Família"));
    painel_ = new QWidget(this);
    cbAnoLet_ = new QComboBox(painel_);
    cbAnoLet_->setObjectName(QStringLiteral("cbAnoLet"));
    cbAnoLet_->setEditable(true);
    if (auto* principal = sessao().principal.data()) {
        for (int i = 0; i < principal->CBANO()->count(); ++i)
            cbAnoLet_->addItem(principal->CBANO()->itemText(i));
        cbAnoLet_->setCurrentText(principal->anoLetivo());
    }
    eCodResp_ = new QLineEdit(painel_);
    eCodResp_->setObjectName(QStringLiteral("eCodResp"));
    eCodResp_->setMaxLength(6);
    rgTipPag_ = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Pagamento"),
                                              {QStringLiteral("Material"), QStringLiteral("Pagamento de Mensalidade"),
                                               QStringLiteral("Reserva de Matrícula"), QStringLiteral("Adiantamento da Mensalidade"),
                                               QStringLiteral("Matrícula")},
                                              1, painel_);
    rgTipPag_->setObjectName(QStringLiteral("rgTipPag"));
    rgTipPag_->setItemIndex(1);
    cbDiaVenc_ = lista(painel_, QStringLiteral("cbDiaVenc"), 1, 31);
    cbMesVenc_ = lista(painel_, QStringLiteral("cbMesVenc"), 1, 12);
    cbNumPar_ = lista(painel_, QStringLiteral("cbNumPar"), 1, 13);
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
        e->setInputMask(QStringLiteral("00/00/0000;_"));
        e->setEnabled(false);
    }
    auto* linhaIna = new QHBoxLayout;
    linhaIna->addWidget(eIna1_);
    linhaIna->addWidget(new QLabel(QStringLiteral("até"), inadimplentes));
    linhaIna->addWidget(eIna2_);
    auto* layoutIna = new QVBoxLayout(inadimplentes);
    layoutIna->addWidget(ckbIna_);
    layoutIna->addLayout(linhaIna);
    dbgCtc_ = new QTableWidget(0, 3, painel_);
    dbgCtc_->setObjectName(QStringLiteral("dbgCtc"));
    dbgCtc_->setHorizontalHeaderLabels({QStringLiteral("Bco"), QStringLiteral("Ag."), QStringLiteral("Cc")});
    dbgCtc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCtc_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCtc_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCtc_->verticalHeader()->hide();
    bool ok = false;
    for (const auto& c : billing::leContasDeRemessa(&ok)) {
        const int linha = dbgCtc_->rowCount();
        dbgCtc_->insertRow(linha);
        dbgCtc_->setItem(linha, 0, new QTableWidgetItem(c.CTC_BANCO));
        dbgCtc_->setItem(linha, 1, new QTableWidgetItem(c.CTC_AGCEDENTE));
        dbgCtc_->setItem(linha, 2, new QTableWidgetItem(c.CTC_CEDENTE));
        chaves_ << c.CTC_CHAVE;
    }
    if (!chaves_.isEmpty())
        dbgCtc_->selectRow(0);
    auto* btGera = new QPushButton(QStringLiteral("Gerar Carnês"), painel_);
    btGera->setObjectName(QStringLiteral("btGera"));
    auto* btFechar = new QPushButton(QStringLiteral("Fechar"), painel_);
    btFechar->setObjectName(QStringLiteral("btFechar"));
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

void TfrmGeraCarFam::GeraCarnesFamilia()
{
    billing::PedidoPorFamilia p;
    p.marcaInadimplentes = ckbIna_->isChecked();
    if (p.marcaInadimplentes) {
        p.inadimplentesDe = ui::leDataBR(eIna1_->text());
        p.inadimplentesAte = ui::leDataBR(eIna2_->text());
        if (!p.inadimplentesDe.isValid() || !p.inadimplentesAte.isValid())
            return;
    }
    const int linhaDaConta = dbgCtc_->currentRow();
    if (linhaDaConta < 0 || linhaDaConta >= chaves_.size()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    p.unidade = sessao().UnidadeAtual;
    p.ano = cbAnoLet_->currentText().trimmed();
    p.anoPrincipal = sessao().principal ? sessao().principal->anoLetivo() : p.ano;
    p.responsavel = eCodResp_->text().trimmed();
    p.tipo = kTipos.value(rgTipPag_->itemIndex(), QStringLiteral("P"));
    p.dia = cbDiaVenc_->currentText().toInt();
    p.mes = cbMesVenc_->currentText().toInt();
    p.parcela = cbNumPar_->currentText();
    p.remessa = ckbRemessa_->isChecked();
    p.chaveConta = chaves_[linhaDaConta];
    p.usuario = sessao().UsuarioLogado;
    p.momento = momentoDoLog();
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
    painel_->setEnabled(false);
    lAgua_->show();
    const auto log = [](const QString& linha) {
        GravaLog(linha, arquivoDeLog(), sessao().principal ? sessao().principal->memolog() : nullptr);
    };
    const auto progresso = [this](int atual, const QString& nome) {
        atual_->setText(QStringLiteral(" Atual: ") + QString::number(atual) + QStringLiteral(" - ") + nome);
        Gauge1_->setMaximum(qMax(Gauge1_->maximum(), atual + 1));
        Gauge1_->setValue(atual + 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const billing::ResultadoPorFamilia r = billing::geraCarnesPorFamilia(p, log, progresso);
    painel_->setEnabled(true);
    lAgua_->hide();
    registros_->setText(QStringLiteral(" Registros:") + QString::number(r.alunos));
    if (!r.certo) {
        atual_->setText(QStringLiteral(" Atual:"));
        ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    atual_->setText(QStringLiteral(" Registros gravados com sucesso."));
}

void TfrmGeraCarFam::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
