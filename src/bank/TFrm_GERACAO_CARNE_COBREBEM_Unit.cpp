#include "bank/TFrm_GERACAO_CARNE_COBREBEM_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "bank/RetornoPeloBoleto.h"
#include "billing/PartesDaGeracao.h"
#include "db/Banco.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/boleto/Retorno.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção");

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFrm_GERACAO_CARNE_COBREBEM_Unit::TFrm_GERACAO_CARNE_COBREBEM_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_GERACAO_CARNE_COBREBEM_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês"));
    cbAnoLet_ = billing::anoLetivoDaGeracao(this);
    eRGM_ = new QLineEdit(this);
    eRGM_->setObjectName(QStringLiteral("eRGM"));
    eRGM_->setMaxLength(6);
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
    SERBOX_ = billing::seriesDaGeracao(this);
    TURBOX_ = billing::turmasDaGeracao(this);
    ed_Demonstrativo_ = new QPlainTextEdit(QStringLiteral("RECEBER EM QUALQUER AGENCIA DO BANCO\nDO BRASIL APOS O VENCIMENTO"), this);
    ed_Demonstrativo_->setObjectName(QStringLiteral("ed_Demonstrativo"));
    ed_InstrucoesCaixa_ = new QPlainTextEdit(QStringLiteral("APOS VCTO QQ AG. DO BB, E 2% DE MULTA + COM. PERMANENCIA"), this);
    ed_InstrucoesCaixa_->setObjectName(QStringLiteral("ed_InstrucoesCaixa"));
    for (auto* memo : {ed_Demonstrativo_, ed_InstrucoesCaixa_}) {
        memo->setMaximumHeight(60);
        connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            if (memo->toPlainText().size() > 250) {
                memo->setPlainText(memo->toPlainText().left(250));
                memo->moveCursor(QTextCursor::End);
            }
        });
    }
    dbgCtc_ = new QTableWidget(0, 3, this);
    dbgCtc_->setObjectName(QStringLiteral("dbgCtc"));
    dbgCtc_->setHorizontalHeaderLabels({QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Banco")});
    dbgCtc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCtc_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCtc_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCtc_->verticalHeader()->hide();
    QSqlQuery q(db::ibdb());
    if (q.exec(QStringLiteral("SELECT CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, BANCO FROM CONTASCORRENTES "
                              "WHERE CHAVECONTACORRENTE > 0 ORDER BY CHAVECONTACORRENTE")))
        while (q.next()) {
            const int linha = dbgCtc_->rowCount();
            dbgCtc_->insertRow(linha);
            for (int c = 0; c < 3; ++c)
                dbgCtc_->setItem(linha, c, new QTableWidgetItem(q.value(c + 1).toString().trimmed()));
            chaves_ << q.value(0).toInt();
            bancos_ << q.value(3).toString().trimmed();
        }
    if (!chaves_.isEmpty())
        dbgCtc_->selectRow(0);
    btGerar_ = botao(this, QStringLiteral("btGerar"), QStringLiteral("Gerar"));
    btRemessa_ = botao(this, QStringLiteral("btRemessa"), QStringLiteral("Remessa"));
    btBoleto_ = botao(this, QStringLiteral("btBoleto"), QStringLiteral("Boleto"));
    auto* btRetorno = botao(this, QStringLiteral("btRetorno"), QStringLiteral("RETORNO - Baixa Automática"));
    auto* btPesquisar = botao(this, QStringLiteral("btPesquisar"), QStringLiteral("Pesquisar"));
    auto* btFechar = botao(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    Gauge1_ = new QProgressBar(this);
    Gauge1_->setObjectName(QStringLiteral("Gauge1"));
    auto* sb = new QStatusBar(this);
    sb->setSizeGripEnabled(false);
    registros_ = new QLabel(QStringLiteral(" Registros:"), sb);
    atual_ = new QLabel(QStringLiteral(" Atual:"), sb);
    atual_->setObjectName(QStringLiteral("sbAtual"));
    sb->addWidget(registros_);
    sb->addWidget(atual_, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ano Letivo"), cbAnoLet_);
    auto* linhaRgm = new QHBoxLayout;
    linhaRgm->addWidget(eRGM_);
    linhaRgm->addWidget(btPesquisar);
    form->addRow(QStringLiteral("RGM:"), linhaRgm);
    form->addRow(QStringLiteral("Série"), SERBOX_);
    form->addRow(QStringLiteral("Turma"), TURBOX_);
    auto* modo = new QHBoxLayout;
    modo->addWidget(rbMen_);
    modo->addWidget(rbAn_);
    form->addRow(modo);
    form->addRow(QStringLiteral("Dia do Vencimento:"), cbDiaVenc_);
    form->addRow(QStringLiteral("Mês do Vencimento:"), cbMesVenc_);
    form->addRow(QStringLiteral("Número da Parcela:"), cbNumPar_);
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
    auto* memos = new QFormLayout;
    memos->addRow(QStringLiteral("Demonstrativo:"), ed_Demonstrativo_);
    memos->addRow(QStringLiteral("Instruções ao Caixa:"), ed_InstrucoesCaixa_);
    auto* linhaBotoes = new QHBoxLayout;
    for (auto* b : {btGerar_, btRemessa_, btBoleto_, btRetorno})
        linhaBotoes->addWidget(b);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(btFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(meio);
    layout->addLayout(memos);
    layout->addWidget(Gauge1_);
    layout->addLayout(linhaBotoes);
    layout->addWidget(sb);

    const auto modoMudou = [this] {
        const bool anual = rbAn_->isChecked();
        cbMesVenc_->setEnabled(!anual);
        cbNumPar_->setEnabled(!anual);
        rgTipPag_->setEnabled(!anual);
        if (anual)
            rgTipPag_->setItemIndex(1);
    };
    connect(rbMen_, &QRadioButton::toggled, this, modoMudou);
    connect(rbAn_, &QRadioButton::toggled, this, modoMudou);
    connect(btPesquisar, &QPushButton::clicked, this, [this] {
        const QString rgm = abrePesquisaDeAlunos(this);
        if (!rgm.isEmpty())
            eRGM_->setText(rgm);
    });
    connect(btGerar_, &QPushButton::clicked, this, [this] {
        GravaLog(linhaDoLog(), arquivoDeLog(), sessao().PainelDeLog);
        Gerar();
    });
    connect(btRemessa_, &QPushButton::clicked, this, &TFrm_GERACAO_CARNE_COBREBEM_Unit::Remessa);
    connect(btBoleto_, &QPushButton::clicked, this, &TFrm_GERACAO_CARNE_COBREBEM_Unit::Boleto);
    connect(btRetorno, &QPushButton::clicked, this, [this] {
        const QString arquivo =
            QFileDialog::getOpenFileName(this, windowTitle(), QDir::currentPath(), QStringLiteral("Arquivos Retornos (*.ret)"));
        if (!arquivo.isEmpty())
            Retorno(arquivo);
    });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    botoes();
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::botoes()
{
    const bool comDocumentos = !documentos_.isEmpty();
    btGerar_->setEnabled(!comDocumentos);
    btRemessa_->setEnabled(comDocumentos);
    btBoleto_->setEnabled(comDocumentos);
}

int TFrm_GERACAO_CARNE_COBREBEM_Unit::chaveDaConta() const
{
    const int linha = dbgCtc_->currentRow();
    return linha >= 0 && linha < chaves_.size() ? chaves_[linha] : 0;
}

QString TFrm_GERACAO_CARNE_COBREBEM_Unit::linhaDoLog() const
{
    static const QStringList tipos{QStringLiteral(" Tipo Pagot - T-Material"), QStringLiteral(" Tipo Pagot - P-Pagamento de Mensalidade"),
                                   QStringLiteral(" Tipo Pagot - R-Reserva de Matrícula"),
                                   QStringLiteral(" Tipo Pagot - A-Adiantamento de Mensalidade"), QStringLiteral(" Tipo Pagot - M-Matrícula")};
    static const QStringList matriculas{
        QStringLiteral(" TIPO DE MATRÍCULA - N-NORMAL"),  QStringLiteral(" TIPO DE MATRÍCULA - B-Bolcista"),
        QStringLiteral(" TIPO DE MATRÍCULA - D-Desconto"), QStringLiteral(" TIPO DE MATRÍCULA - F-Filho de Professor"),
        QStringLiteral(" TIPO DE MATRÍCULA - S-Seguro Escola"), QStringLiteral(" TIPO DE MATRÍCULA - G-Geral")};
    QString linha = sessao().UsuarioLogado + QStringLiteral(" : Geração de Carnês : ") + momentoDoLog() + QStringLiteral(" Ano:")
                    + cbAnoLet_->currentText() + QStringLiteral(" Turma:") + TURBOX_->currentText() + QStringLiteral(" Série:")
                    + SERBOX_->currentText() + QStringLiteral(" RGM:") + eRGM_->text();
    if (rbMen_->isChecked())
        linha += QStringLiteral("Mensal");
    else if (rbAn_->isChecked())
        linha += QStringLiteral("Anual");
    linha += tipos.value(rgTipPag_->itemIndex()) + matriculas.value(RGTIPMAT_->itemIndex());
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

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Gerar()
{
    if (chaveDaConta() <= 0) {
        ui::avisa(kAtencao, QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    bank::PedidoCobreBem p;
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
    p.demonstrativo = ed_Demonstrativo_->toPlainText();
    p.instrucoes = ed_InstrucoesCaixa_->toPlainText();
    p.chaveConta = chaveDaConta();
    p.banco = bancos_.value(dbgCtc_->currentRow());
    const auto progresso = billing::progressoDaGeracao(atual_, Gauge1_);
    const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p, progresso);
    registros_->setText(QStringLiteral(" Registros:") + QString::number(r.alunos));
    if (!r.certo) {
        ui::avisa(kAtencao, r.erro);
        return;
    }
    documentos_ = r.documentos;
    atual_->setText(QStringLiteral("Registros gravados com sucesso."));
    botoes();
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Remessa()
{
    if (documentos_.isEmpty()) {
        botoes();
        return;
    }
    const auto arquivo = billing::arquivoDeRemessaDaGeracao(QDate::currentDate());
    if (!arquivo)
        return;
    QString erro;
    if (!bank::emiteDocumentos(chaveDaConta(), documentos_, *arquivo, QDate::currentDate(), nullptr, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    ui::informa(kAtencao, QStringLiteral("ARQUIVO DE REMESSA GERADO !!!"));
    documentos_.clear();
    botoes();
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Boleto()
{
    if (documentos_.isEmpty()) {
        botoes();
        return;
    }
    boleto::TContaCorrente conta;
    QString erro;
    if (!bank::emiteDocumentos(chaveDaConta(), documentos_, QString(), QDate::currentDate(), &conta, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    if (!conta.imprime(&erro) && !erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), erro);
    documentos_.clear();
    botoes();
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Retorno(const QString& arquivo)
{
    const auto conta = boleto::leContaDeBoletos(chaveDaConta());
    if (!conta) {
        ui::avisa(kAtencao, QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    const boleto::LeituraDeRetorno lido = boleto::leRetorno(*conta, arquivo);
    if (!lido.certo) {
        ui::erro(QStringLiteral("Erro"), lido.erro);
        return;
    }
    const bank::ResultadoDaBaixa r = bank::baixaPeloRetorno(lido.ocorrencias, sessao().UnidadeAtual, QString(), arquivo);
    if (!r.certo) {
        ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    ui::informa(kAtencao, QStringLiteral("Pagamentos Carregados"));
}

