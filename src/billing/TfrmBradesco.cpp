/*
 * Collects the filters and the account for a billing run and passes them as one request to
 * billing::GeracaoDeRemessa. Opening the dialog builds the widgets, suggests a path, fills the
 * grade and class lists, and loads the remittance headers with the account of the selected one.
 * Row i of the grid stands for headers_[i], and conta_ follows the selected row; btGerarClick
 * depends on both. It validates the fields, runs the generation in the same thread while the
 * progress bar is kept alive, and runs it again if the user agrees to replace an existing file.
 */
#include "billing/TfrmBradesco.h"
#include "app/CaixaDeSeries.h"

#include "app/Acesso.h"
#include "app/Sessao.h"
#include "billing/CaminhoDeRemessa.h"
#include "billing/GeracaoDeRemessa.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kErro = QStringLiteral("Erro");

// Fills an editable list with two-digit numbers, so 1 shows as "01", optionally followed by "99".
// Being editable, it also accepts text that isn't listed, so the limits hold only for the offered
// items and typed values still have to be validated.
QComboBox* caixaDeNumeros(const QString& nome, int de, int ate, bool com99, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(true);
    for (int i = de; i <= ate; ++i)
        c->addItem(QString::number(i).rightJustified(2, QLatin1Char('0')));
    if (com99)
        c->addItem(QStringLiteral("99"));
    c->setCurrentIndex(0);
    return c;
}

}  // namespace

TfrmBradesco::TfrmBradesco(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmBradesco"));
    setWindowTitle(QStringLiteral("frmBradesco"));
    // Unit and year are read once, when the dialog opens, and the class query and each later run
    // use these copies. The school type is read from the session again at each use.
    unidade_ = sessao().UnidadeAtual;
    ano_ = sessao().anoOuAtual();
    mostraNoStatus(QStringLiteral("Remessa / Retorno"));
    // The steps after this one write to widgets that are created here, so it has to run before
    // them.
    montaTela();
    caminhoPadrao();
    lAno_->setText(ano_);
    const bool edicao10 = sessao().TipoEscola == 10;
    lpf_->setVisible(edicao10);
    // When hidden, the final instalment box still exists with its first item, "00", and
    // btGerarClick passes that text on like the others.
    cbparfim_->setVisible(edicao10);
    if (edicao10)
        lpi_->setText(QStringLiteral("Parcela Inic."));
    CarregaSeriesTurmas();
    // The account is looked up from the current grid row, so it is tried only if there were
    // headers to list.
    if (AbreHeader())
        AbreConta();
    ui::escFecha(this);
}

// The object names given here are more than labels: btGerarClick looks a widget up by name to
// focus the field that validation rejected, so renaming one can break that.
void TfrmBradesco::montaTela()
{
    eCmh_ = new QLineEdit(this);
    eCmh_->setObjectName(QStringLiteral("eCmh"));
    auto* btCmh = new QPushButton(QStringLiteral("Caminho Padrão"), this);
    btCmh->setObjectName(QStringLiteral("btCmh"));
    btCmh->setAutoDefault(false);
    auto* btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFechar->setToolTip(QStringLiteral("Fechar"));
    btFechar->setFlat(true);
    btFechar->setAutoDefault(false);
    lAno_ = new QLabel(this);
    lAno_->setObjectName(QStringLiteral("lAno"));
    cbDia_ = caixaDeNumeros(QStringLiteral("cbDia"), 1, 31, false, this);
    cbMes_ = caixaDeNumeros(QStringLiteral("cbMes"), 1, 12, false, this);
    cbParcela_ = caixaDeNumeros(QStringLiteral("cbParcela"), 1, 12, true, this);
    // This list starts at 0, unlike the first instalment's, so its initial value is "00" and not
    // "01".
    cbparfim_ = caixaDeNumeros(QStringLiteral("cbparfim"), 0, 12, true, this);
    lpi_ = new QLabel(QStringLiteral("Parcela:"), this);
    lpi_->setObjectName(QStringLiteral("lpi"));
    lpf_ = new QLabel(QStringLiteral("Parcela final:"), this);
    lpf_->setObjectName(QStringLiteral("lpf"));
    cbSer_ = new QComboBox(this);
    cbSer_->setObjectName(QStringLiteral("cbSer"));
    cbTur_ = new QComboBox(this);
    cbTur_->setObjectName(QStringLiteral("cbTur"));
    eRGM_ = new QLineEdit(this);
    eRGM_->setObjectName(QStringLiteral("eRGM"));
    cbTipPag_ = new QComboBox(this);
    cbTipPag_->setObjectName(QStringLiteral("cbTipPag"));
    // The order matters: btGerarClick turns the index into a type through its own array, P, M, R.
    // A new or moved item needs the same change there.
    cbTipPag_->addItems({QStringLiteral("Mensalidade"), QStringLiteral("Matrícula"), QStringLiteral("Reserva")});
    ckbRem_ = new QCheckBox(QStringLiteral("Gerar Remessa"), this);
    ckbRem_->setObjectName(QStringLiteral("ckbRem"));
    ckbRem_->setChecked(true);
    dbgHeader_ = new QTableWidget(0, 2, this);
    dbgHeader_->setObjectName(QStringLiteral("dbgHeader"));
    dbgHeader_->setToolTip(QStringLiteral("Selecione a conta/banco antes de gerar o arquivo de remessa."));
    dbgHeader_->setHorizontalHeaderLabels({QStringLiteral("Banco"), QStringLiteral("Conta/Agência")});
    dbgHeader_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgHeader_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, because the current row decides which header and account the run
    // uses.
    dbgHeader_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgHeader_->verticalHeader()->hide();
    dbgHeader_->horizontalHeader()->setStretchLastSection(true);
    btGerar_ = new QPushButton(QStringLiteral("&Gerar"), this);
    btGerar_->setObjectName(QStringLiteral("btGerar"));
    btGerar_->setToolTip(QStringLiteral("Gera a remessa."));
    btGerar_->setAutoDefault(false);
    brProgresso_ = new QProgressBar(this);
    brProgresso_->setObjectName(QStringLiteral("brProgresso"));
    brProgresso_->setValue(0);
    pStatus_ = new QLabel(this);
    pStatus_->setObjectName(QStringLiteral("pStatus"));
    pStatus_->setFrameShape(QFrame::StyledPanel);

    auto* caminho = new QHBoxLayout;
    caminho->addWidget(eCmh_, 1);
    caminho->addWidget(btCmh);
    caminho->addWidget(btFechar);
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Ano:"), this), 0, 0);
    campos->addWidget(lAno_, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Dia Padrão:"), this), 1, 0);
    campos->addWidget(cbDia_, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Mês:"), this), 1, 2);
    campos->addWidget(cbMes_, 1, 3);
    campos->addWidget(lpi_, 2, 0);
    campos->addWidget(cbParcela_, 2, 1);
    campos->addWidget(lpf_, 2, 2);
    campos->addWidget(cbparfim_, 2, 3);
    campos->addWidget(new QLabel(QStringLiteral("Série:"), this), 3, 0);
    campos->addWidget(cbSer_, 3, 1);
    campos->addWidget(new QLabel(QStringLiteral("Turma:"), this), 3, 2);
    campos->addWidget(cbTur_, 3, 3);
    campos->addWidget(new QLabel(QStringLiteral("RGM:"), this), 4, 0);
    campos->addWidget(eRGM_, 4, 1);
    campos->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 4, 2);
    campos->addWidget(cbTipPag_, 4, 3);
    campos->addWidget(ckbRem_, 5, 0, 1, 2);
    auto* meio = new QHBoxLayout;
    meio->addLayout(campos);
    meio->addWidget(dbgHeader_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("LOCAL ONDE SERÁ GRAVADO O ARQUIVO DE REMESSA"), this));
    layout->addLayout(caminho);
    layout->addLayout(meio, 1);
    layout->addWidget(btGerar_);
    layout->addWidget(brProgresso_);
    layout->addWidget(pStatus_);

    connect(btCmh, &QPushButton::clicked, this, &TfrmBradesco::caminhoPadrao);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbSer_, &QComboBox::currentTextChanged, this, &TfrmBradesco::cbSerChange);
    connect(btGerar_, &QPushButton::clicked, this, &TfrmBradesco::btGerarClick);
    connect(dbgHeader_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        // The signal also fires when only the column changes, and the row is -1 when no cell is
        // current. Both are skipped, so the account is read again only for a different, real row.
        if (linha != anterior && linha >= 0)
            AbreConta();
    });
}

void TfrmBradesco::caminhoPadrao()
{
    QString erro;
    // A folder that can't be created gives a warning, but the suggested path is still filled in
    // and the user can edit it. Used from the button, this replaces whatever was typed.
    if (!billing::criaPastaDeRemessa(&erro))
        ui::avisa(QStringLiteral("Atenção"), erro);
    eCmh_->setText(billing::CaminhoPadraoRemessa(sessao().TipoEscola, QDate::currentDate()));
}

void TfrmBradesco::CarregaSeriesTurmas()
{
    cbSer_->addItem(QString());
    // findText skips a grade that is already in the list, so repeated names appear once.
    for (const QString& serie : seriesParaJanela())
        if (cbSer_->findText(serie) < 0)
            cbSer_->addItem(serie);
    // The blank entry has to stay at index 0: btGerarClick selects that index when validation
    // returns an empty class.
    cbTur_->addItem(QString());
    db::ConsultaPreparada turmas(db::ibdb());
    turmas.prepare(QStringLiteral("SELECT DISTINCT(GRDTIPTUR) FROM XOVDGRD,XOVDCLA "
                                  "WHERE GRDNUMUNI = :GRDNUMUNI AND GRDANOLET = :GRDANOLET "
                                  "AND GRDNUMUNI = CLANUMUNI AND GRDNUMSER = CLACODSER"));
    turmas.bindValue(QStringLiteral(":GRDNUMUNI"), unidade_);
    turmas.bindValue(QStringLiteral(":GRDANOLET"), ano_);
    // If the query fails, the list keeps just its blank entry and the dialog remains usable.
    if (turmas.exec())
        while (turmas.next())
            cbTur_->addItem(turmas.value(0).toString());
}

bool TfrmBradesco::AbreHeader()
{
    bool ok = false;
    headers_ = billing::leHeadersDeRemessa(&ok);
    // ok separates a failed read from a table without rows, so the user gets a different message
    // for each. The grid is left untouched in both cases.
    if (!ok || headers_.isEmpty()) {
        ui::erro(kErro, ok ? QStringLiteral("Nenhum HEADER encontrado.") : QStringLiteral("Erro ao abrir HEADER"));
        return false;
    }
    // Selecting the first row would otherwise fire the handler set in montaTela and read the
    // account there, and the constructor would then read it a second time, with any error shown
    // twice.
    dbgHeader_->blockSignals(true);
    dbgHeader_->setRowCount(int(headers_.size()));
    for (int i = 0; i < headers_.size(); ++i) {
        dbgHeader_->setItem(i, 0, new QTableWidgetItem(headers_[i].NOMBAN));
        dbgHeader_->setItem(i, 1, new QTableWidgetItem(headers_[i].CODEMP));
    }
    dbgHeader_->setCurrentCell(0, 0);
    dbgHeader_->blockSignals(false);
    return true;
}

bool TfrmBradesco::AbreConta()
{
    const int linha = dbgHeader_->currentRow();
    if (linha < 0 || linha >= headers_.size())
        return false;
    bool ok = false;
    // conta_ is assigned even when nothing is found, so a failed lookup leaves it empty and
    // doesn't keep the account of the row selected before.
    conta_ = billing::leContaDeRemessa(headers_[linha].CHAVE_CTC, &ok);
    if (!conta_) {
        ui::erro(kErro, ok ? QStringLiteral("Nenhuma CTC encontrada.") : QStringLiteral("Erro ao abrir CTC"));
        return false;
    }
    return true;
}

// Starts from the text now in the field, so a path the user has edited is adjusted and not
// replaced by the default one.
void TfrmBradesco::cbSerChange() { eCmh_->setText(billing::caminhoComSerie(eCmh_->text(), cbSer_->currentText())); }

void TfrmBradesco::btGerarClick()
{
    const QString tipos[] = {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("R")};
    billing::CamposDaGeracao campos{cbDia_->currentText(), cbMes_->currentText(), cbParcela_->currentText(),
                                    cbparfim_->currentText(), eRGM_->text(), cbSer_->currentText(), cbTur_->currentText(),
                                    tipos[qBound(0, cbTipPag_->currentIndex(), 2)], ano_.toInt(), sessao().TipoEscola};
    const billing::ResultadoDaValidacao validacao = billing::ValidaCampos(campos);
    if (!validacao.ok) {
        ui::avisa(QStringLiteral("Atenção"), validacao.mensagem);
        // foco holds an object name, such as one of those set in montaTela. If no widget has that
        // name, the message alone is shown and the focus stays where it was.
        if (!validacao.foco.isEmpty())
            if (auto* foco = findChild<QWidget*>(validacao.foco))
                foco->setFocus();
        return;
    }
    // campos is passed to the validation as a modifiable object, so its texts are put back on
    // screen to show the values the run will really use.
    cbDia_->setEditText(campos.dia);
    cbParcela_->setEditText(campos.parcela);
    eRGM_->setText(campos.rgm);
    if (campos.turma.isEmpty())
        cbTur_->setCurrentIndex(0);
    const int linha = dbgHeader_->currentRow();
    // AbreHeader may have failed when the dialog opened, which leaves the grid empty and the
    // current row at -1. Without this test headers_[linha] would be read out of range.
    if (linha < 0 || linha >= headers_.size()) {
        ui::erro(kErro, QStringLiteral("Nenhum HEADER encontrado."));
        return;
    }

    // Day, month, instalments and filters come from the validated campos and not from the widgets
    // again. The path, the checkbox, the header and the account don't pass through campos and are
    // added here.
    billing::PedidoDeGeracao pedido;
    pedido.unidade = unidade_;
    pedido.ano = ano_;
    pedido.tipoEscola = sessao().TipoEscola;
    pedido.dia = campos.dia.toInt();
    pedido.mes = campos.mes.toInt();
    pedido.parcela = campos.parcela;
    pedido.parcelaFinal = campos.parcelaFinal;
    pedido.tipo = campos.tipo;
    pedido.serie = campos.serie;
    pedido.turma = campos.turma;
    pedido.rgm = campos.rgm;
    pedido.gerarRemessa = ckbRem_->isChecked();
    pedido.caminho = eCmh_->text().trimmed();
    pedido.header = headers_[linha];
    pedido.conta = conta_;

    const auto progresso = [this](int feitos, int total, const QString& status) {
        // With 50 titles the screen is refreshed at 0, 1, 21, 41 and 50. The first and last steps
        // always pass, so the bar also reaches its end when the total isn't a multiple of 20.
        if (feitos % 20 != 1 && feitos != total && feitos != 0)  // the screen follows without slowing the run
            return;
        btGerar_->setEnabled(false);
        brProgresso_->setMaximum(total);
        brProgresso_->setValue(feitos);
        pStatus_->setText(status);
        // Lets the bar and the label repaint during the run. Clicks and keys are left out, so the
        // fields can't be changed or the dialog closed while the run is on the stack.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Each call builds a new GeracaoDeRemessa, so a second run carries nothing over from the
    // first. pedido is captured by reference, which is how the sobrescrever set below reaches it.
    const auto executa = [&] {
        billing::GeracaoDeRemessa geracao(pedido);
        geracao.progresso = progresso;
        return geracao.executa();
    };
    billing::ResultadoDaGeracao r = executa();
    // An existing file: the run stopped before its unit of work began; asked
    // here, with no transaction waiting on the answer.
    if (r.arquivoExistente
        && ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Este arquivo de remessa já existe, deseja sobrescrever?"))) {
        pedido.sobrescrever = true;
        r = executa();
    }
    // Keeps the account as the run returned it, so that another run from this dialog starts from
    // that one and not from the copy read when the row was selected. A run that didn't start, or
    // made no remittance, leaves conta_ alone.
    if (r.situacao != billing::ResultadoDaGeracao::Situacao::NaoIniciada && pedido.gerarRemessa && r.conta)
        conta_ = r.conta;
    // The button is disabled only from within progresso, possibly in both runs, and this one place
    // enables it again after the last of them.
    btGerar_->setEnabled(true);
    pStatus_->clear();
}

