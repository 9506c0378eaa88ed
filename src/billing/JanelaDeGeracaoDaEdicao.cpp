/*
 * Builds the booklet generation dialog from a Forma, checks what is typed and runs the generation.
 * An event filter on the six input boxes turns Enter and the arrows into focus moves, and a box
 * losing the focus leads through saiDe to its check. The button does not take the focus, so
 * lePedido checks the boxes again before it hands over a request. The generation then runs to its
 * end inside the click handler, reporting through the status label.
 */
#include "billing/JanelaDeGeracaoDaEdicao.h"

#include "app/Sessao.h"
#include "billing/GeracaoDasEdicoes.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kErro = QStringLiteral("Erro");

// Base ten, so "08" gives 8. Empty text, letters and numbers too big for an int give no value.
std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The box is editable, so its text may be anything and not just one of the items; that is why its
// readers check it. With an empty list no item gets selected.
QComboBox* caixa(const char* nome, const QStringList& itens, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(true);
    c->addItems(itens);
    c->setCurrentIndex(0);
    return c;
}

}  // namespace

// For example 9 to 11 gives "09", "10", "11"; the list is empty when ate is below de.
QStringList numerosDeDoisDigitos(int de, int ate)
{
    QStringList l;
    for (int i = de; i <= ate; ++i)
        l.append(QString::number(i).rightJustified(2, QLatin1Char('0')));
    return l;
}

// montaTela must come first, as the next steps write into the boxes it creates. The year is set as
// edit text, so it may lie outside the years listed.
JanelaDeGeracaoDaEdicao::JanelaDeGeracaoDaEdicao(const Forma& forma, QWidget* dono) : QDialog(dono), forma_(forma)
{
    setObjectName(forma_.classe);
    setWindowTitle(forma_.titulo);
    unidade_ = sessao().UnidadeAtual;
    montaTela();
    PreencheDias();
    EdAnoLetivo_->setEditText(sessao().anoOuAtual());
    ui::escFecha(this);
}

void JanelaDeGeracaoDaEdicao::montaTela()
{
    auto* SpeedButton6 = new QPushButton(QStringLiteral("Fechar"), this);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setFlat(true);
    SpeedButton6->setFocusPolicy(Qt::NoFocus);
    QStringList anos;
    for (int a = 2001; a <= 2010; ++a)
        anos.append(QString::number(a));
    EdAnoLetivo_ = caixa("EdAnoLetivo", anos, this);
    mkmes_ = caixa("mkmes", forma_.meses, this);
    ed_CARNUMPAR_ = caixa("ed_CARNUMPAR", forma_.parcelas, this);
    mktipo_ = caixa("mktipo", billing::tiposDaEdicao(forma_.edicao), this);
    mkdia_ = caixa("mkdia", {}, this);
    ED_RGM_ = new QLineEdit(this);
    ED_RGM_->setObjectName(QStringLiteral("ED_RGM"));
    ED_RGM_->setMaxLength(5);
    // Hidden, but still read by lePedido, which takes its number as numeroInicial; it starts at 0.
    ed_numini_ = new QLineEdit(QStringLiteral("0"), this);
    ed_numini_->setObjectName(QStringLiteral("ed_numini"));
    ed_numini_->setMaxLength(11);
    ed_numini_->setVisible(false);
    cBox1_ = new QCheckBox(QStringLiteral("Gerar com vencimento no Ano Anterior ?"), this);
    cBox1_->setObjectName(QStringLiteral("cBox1"));
    CheckBox1_ = new QCheckBox(QStringLiteral("Descontar Valor de Reservas Pagas ???"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));
    cbk_ALUPERDES_ = new QCheckBox(QStringLiteral("Não usar descontos especiais."), this);
    cbk_ALUPERDES_->setObjectName(QStringLiteral("cbk_ALUPERDES"));
    cbk_ALUPERDES_->setToolTip(QStringLiteral("Se marcado, usa o desconto do cadastro de alunos."));
    for (QCheckBox* c : {cBox1_, CheckBox1_, cbk_ALUPERDES_})
        c->setVisible(forma_.opcoesVisiveis);
    sbGERARCARNE_ = new QPushButton(QStringLiteral("&Gerar Carnes"), this);
    sbGERARCARNE_->setObjectName(QStringLiteral("sbGERARCARNE"));
    sbGERARCARNE_->setFlat(true);
    sbGERARCARNE_->setFocusPolicy(Qt::NoFocus);  // leaves the box in focus unchecked, as a speed button does
    // Keeps the dialog from making this its default button, which Enter would press.
    sbGERARCARNE_->setAutoDefault(false);
    pStatus_ = new QLabel(QStringLiteral("-"), this);
    pStatus_->setObjectName(QStringLiteral("pStatus"));
    pStatus_->setFrameShape(QFrame::StyledPanel);

    auto* rotuloDoAno = new QLabel(QStringLiteral("Ano Letivo"), this);
    rotuloDoAno->setVisible(forma_.anoVisivel);
    EdAnoLetivo_->setVisible(forma_.anoVisivel);
    rotuloDoMes_ = new QLabel(forma_.rotuloDoMes, this);
    rotuloDoDia_ = new QLabel(QStringLiteral("Dia de vencimento"), this);
    auto* campos = new QGridLayout;
    // The row number advances with the last widget of each row, so a label and its box share one;
    // the type box also shares its row with the type captions in column 2.
    int linha = 0;
    campos->addWidget(rotuloDoAno, linha, 0);
    campos->addWidget(EdAnoLetivo_, linha++, 1);
    campos->addWidget(rotuloDoMes_, linha, 0);
    campos->addWidget(mkmes_, linha++, 1);
    campos->addWidget(new QLabel(QStringLiteral("Nº Parcela"), this), linha, 0);
    campos->addWidget(ed_CARNUMPAR_, linha++, 1);
    campos->addWidget(mktipo_, linha, 1);
    campos->addWidget(new QLabel(forma_.rotulosDosTipos.join(QLatin1Char('\n')), this), linha++, 2);
    campos->addWidget(rotuloDoDia_, linha, 0);
    campos->addWidget(mkdia_, linha++, 1);
    campos->addWidget(new QLabel(QStringLiteral("RGM"), this), linha, 0);
    campos->addWidget(ED_RGM_, linha++, 1);
    campos->addWidget(ed_numini_, linha++, 1);
    auto* topo = new QHBoxLayout;
    topo->addStretch(1);
    topo->addWidget(SpeedButton6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(campos);
    for (QCheckBox* c : {cBox1_, CheckBox1_, cbk_ALUPERDES_})
        layout->addWidget(c);
    layout->addWidget(sbGERARCARNE_);
    layout->addWidget(pStatus_);

    // An editable combo box holds the focus on behalf of its inner line edit, so the filter on the
    // combo itself sees both the keys and the focus changes.
    for (QWidget* w : {static_cast<QWidget*>(EdAnoLetivo_), static_cast<QWidget*>(mkmes_),
                       static_cast<QWidget*>(ed_CARNUMPAR_), static_cast<QWidget*>(mktipo_),
                       static_cast<QWidget*>(mkdia_), static_cast<QWidget*>(ED_RGM_)})
        w->installEventFilter(this);
    connect(SpeedButton6, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbGERARCARNE_, &QPushButton::clicked, this, &JanelaDeGeracaoDaEdicao::sbGERARCARNEClick);
    // Connected after the box got its items, so filling it does not call tipoEscolhido; the first
    // call comes with a change of type.
    connect(mktipo_, &QComboBox::currentTextChanged, this, &JanelaDeGeracaoDaEdicao::tipoEscolhido);
}

void JanelaDeGeracaoDaEdicao::PreencheDias()
{
    mkdia_->clear();
    mkdia_->addItems(numerosDeDoisDigitos(1, 31));
    mkdia_->setCurrentIndex(0);
}

bool JanelaDeGeracaoDaEdicao::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // Another application or the box's own list taking the focus is no exit.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // The check runs before the box handles its own FocusOut. Returning false afterwards lets
        // the box finish the event.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            saiDe(alvo);
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Enter follows its own route here: from the month it skips the parcel and goes to the type,
    // then to the day. These focus moves raise FocusOut, so the box being left still gets its
    // check.
    if (enter && (alvo == mkmes_ || alvo == ed_CARNUMPAR_)) {
        mktipo_->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && alvo == mktipo_) {
        mkdia_->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Enter and Down go forward, Up goes back. As the event stops here, the arrows do not change a
    // combo box's choice.
    if (enter || tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
        focusNextPrevChild(tecla != Qt::Key_Up);
        return true;
    }
    return false;
}

void JanelaDeGeracaoDaEdicao::saiDe(QObject* caixa)
{
    // A refusal moves the focus back, which takes it from the box that had just received it and
    // raises that box's FocusOut. Without this flag a second check would start inside the first.
    // The year box has no exit check; lePedido alone tests it.
    if (verificando_)
        return;
    verificando_ = true;
    if (caixa == mkmes_ || caixa == ed_CARNUMPAR_)
        mkmesExit();
    else if (caixa == mktipo_)
        mktipoExit();
    else if (caixa == mkdia_)
        mkdiaExit();
    else if (caixa == ED_RGM_)
        ED_RGMExit();
    verificando_ = false;
}

// Returns false in every case, so lePedido can refuse and leave in one statement.
bool JanelaDeGeracaoDaEdicao::recusa(QWidget* caixa, const QString& texto)
{
    ui::erro(kErro, texto);
    caixa->setFocus(Qt::OtherFocusReason);
    return false;
}

// Runs on leaving the month or the parcel box. Text that is no number counts as out of range: "13"
// and "" both become "01", and the focus returns to the month.
void JanelaDeGeracaoDaEdicao::mkmesExit()
{
    const auto mes = inteiro(mkmes_->currentText());
    if (!mes || *mes < 1 || *mes > 12) {
        mkmes_->setEditText(QStringLiteral("01"));
        recusa(mkmes_, QStringLiteral("Erro: Mês fora da faixa."));
    }
}

// Called on leaving the type box, but the box it tests and corrects is the day's.
void JanelaDeGeracaoDaEdicao::mktipoExit()
{
    const auto dia = inteiro(mkdia_->currentText());
    if (!dia || *dia < 1 || *dia > 31) {
        mkdia_->setEditText(QStringLiteral("01"));
        recusa(mkdia_, QStringLiteral("Erro: Dia fora da faixa."));
    }
}

// Called on leaving the day box, but it tests the type, against a list separate from the
// tiposDaEdicao that lePedido uses. A refused type becomes "P".
void JanelaDeGeracaoDaEdicao::mkdiaExit()
{
    if (!billing::tiposAceitosNaSaidaDoDia(forma_.edicao).contains(mktipo_->currentText().trimmed())) {
        mktipo_->setEditText(QStringLiteral("P"));
        recusa(mktipo_, QStringLiteral("Erro: Tipo de matrícula inválido."));
    }
}

// "123" becomes "00123". Text that is no number, or a negative one, is cleared without a message.
void JanelaDeGeracaoDaEdicao::ED_RGMExit()
{
    const auto rgm = inteiro(ED_RGM_->text());
    ED_RGM_->setText(rgm && *rgm >= 0 ? QString::number(*rgm).rightJustified(5, QLatin1Char('0')) : QString());
}

void JanelaDeGeracaoDaEdicao::tipoEscolhido()
{
    if (forma_.edicao != billing::Edicao::Brix)
        return;
    const QString tipo = mktipo_->currentText().trimmed();
    const bool eventos = tipo == QLatin1String("E");
    // Type "E" hides the month and day, but the boxes keep their text, and lePedido goes on
    // checking and copying it.
    for (QWidget* w : {static_cast<QWidget*>(mkmes_), static_cast<QWidget*>(mkdia_), static_cast<QWidget*>(rotuloDoMes_),
                       static_cast<QWidget*>(rotuloDoDia_)})
        w->setVisible(!eventos);
    // The parcel list offers the type's own numbers.
    const QString parcela = ed_CARNUMPAR_->currentText();
    // Starts from the edition's own list each time, so the numbers of a type chosen earlier do not
    // pile up: "M" adds 91 to 98, "R" adds 71 to 74.
    QStringList itens = forma_.parcelas;
    if (tipo == QLatin1String("M"))
        itens += numerosDeDoisDigitos(91, 98);
    else if (tipo == QLatin1String("R"))
        itens += numerosDeDoisDigitos(71, 74);
    // Emptying and refilling the box changes its text, so the parcel read before is put back at
    // the end, even if the new list lacks it.
    ed_CARNUMPAR_->clear();
    ed_CARNUMPAR_->addItems(itens);
    ed_CARNUMPAR_->setEditText(parcela);
}

// Stops at the first refused box, with the message shown and the focus there. The request is then
// only partly filled, so use p only when this returns true.
bool JanelaDeGeracaoDaEdicao::lePedido(billing::PedidoDaEdicao& p)
{
    p.edicao = forma_.edicao;
    p.unidade = unidade_;
    p.ano = EdAnoLetivo_->currentText().trimmed();
    const auto ano = inteiro(p.ano);
    if (p.ano.size() != 4 || !ano)
        return recusa(EdAnoLetivo_, QStringLiteral("Erro: Ano Letivo inválido."));
    const auto mes = inteiro(mkmes_->currentText());
    if (!mes || *mes < 1 || *mes > 12)
        return recusa(mkmes_, QStringLiteral("Erro: Mês fora da faixa."));
    const auto dia = inteiro(mkdia_->currentText());
    if (!dia || *dia < 1 || *dia > 31)
        return recusa(mkdia_, QStringLiteral("Erro: Dia fora da faixa."));
    p.tipo = mktipo_->currentText().trimmed();
    if (!billing::tiposDaEdicao(forma_.edicao).contains(p.tipo))
        return recusa(mktipo_, QStringLiteral("Erro: Tipo de matrícula inválido."));
    p.parcela = ed_CARNUMPAR_->currentText().trimmed();
    // Just the length and a negative number are refused: "-1" fails, while an empty parcel or one
    // of two letters goes on to the run as typed.
    const auto parcela = inteiro(p.parcela);
    if (p.parcela.size() > 2 || (parcela && *parcela < 0))
        return recusa(ed_CARNUMPAR_, QStringLiteral("Erro: Nº Parcela inválido."));
    const QString rgm = ED_RGM_->text().trimmed();
    const auto numero = inteiro(rgm);
    if (!rgm.isEmpty() && (!numero || *numero < 0))
        return recusa(ED_RGM_, QStringLiteral("Erro: RGM inválido."));
    // The number is read only for a non-empty RGM, which the check above has shown to be valid;
    // "7" becomes "00007". An empty RGM stays empty in the request.
    p.rgm = rgm.isEmpty() ? QString() : QString::number(*numero).rightJustified(5, QLatin1Char('0'));
    const auto inicial = inteiro(ed_numini_->text());
    if (!inicial || *inicial < 0)
        return recusa(ed_numini_, QStringLiteral("Erro: Numero inicial inválido."));
    p.numeroInicial = *inicial;
    p.mes = *mes;
    p.dia = *dia;
    // An option counts only where the edition shows the check boxes.
    p.vencimentoNoAnoAnterior = forma_.opcoesVisiveis && cBox1_->isChecked();
    p.descontarReservasPagas = forma_.opcoesVisiveis && CheckBox1_->isChecked();
    p.semDescontos = forma_.opcoesVisiveis && cbk_ALUPERDES_->isChecked();
    return true;
}

void JanelaDeGeracaoDaEdicao::sbGERARCARNEClick()
{
    pStatus_->clear();
    billing::PedidoDaEdicao pedido;
    if (!lePedido(pedido))
        return;
    // Disabled only after lePedido accepts, so a refusal leaves the button usable.
    sbGERARCARNE_->setEnabled(false);
    billing::GeracaoDasEdicoes geracao(pedido);
    // Must be set before gera. repaint draws the text at once, as the event loop does not get its
    // turn while this handler is running.
    geracao.status = [this](const QString& texto) {
        pStatus_->setText(texto);
        pStatus_->repaint();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const billing::ResultadoDaEdicao resultado = geracao.gera();
    // The normal cursor comes back before the result is shown, so a message does not appear under
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    billing::GeracaoDasEdicoes::mostra(resultado);
    sbGERARCARNE_->setEnabled(true);
    pStatus_->clear();
}

