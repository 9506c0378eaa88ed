/*
 * Keeps the cheques that pay one settlement line, in a dialog with two pages: the list and an
 * editor for a single cheque. linha_.cheques is the data; mostraLista redraws the list from it,
 * and novo or editar opens the editor with editando_ telling where the result belongs. gravar
 * checks the boxes, puts the cheque in that place and returns to the list, while cancelar returns
 * without touching it. editando_ is a valid index for a change, the size of the list for an
 * addition and -1 after either way back.
 */
#include "settlement/TFrm_CHEQUE_Unit.h"

#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Object names of the editor boxes, by which caixa() finds them. The position is also the index in
// campos_, used as a plain number throughout: 2 and 3 are the dates, 4 the S/N mark, 5 the amount.
// kRotulos must keep the same order.
const char* const kCampos[] = {"CHEQBANCO", "CHEQNUMCHE", "CHEQDATACHE", "CHEQDATAENT",
                               "CHEQCOMPENSADO", "CHEQVALOR", "CHEQMEMO"};
const char* const kRotulos[] = {"Banco", "Número do Cheque", "Data do Cheque", "Data de Entrada",
                                "Cheque Compensado S/N ?", "Valor Cheque", "Observações"};

// An amount that is not set gives a blank cell, to tell it from a real 0,00.
QString dinheiro(const std::optional<db::Dinheiro>& v)
{
    return v ? ui::formataMascara(*v, QStringLiteral("###,##0.00")) : QString();
}

// Cells cannot be edited in place, so a cheque changes through the editor and its checks.
// Selecting one whole row at a time gives editar and deletar a single row to act on.
QTableWidget* gradeSomenteLeitura(const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

}  // namespace

// Shows the line being paid above the cheques, then builds both pages before the first
// mostraLista, which needs lista_ and paginas_ to exist.
TFrm_CHEQUE_Unit::TFrm_CHEQUE_Unit(baixa::LinhaDeBaixa& linha, QWidget* dono) : QDialog(dono), linha_(linha)
{
    setObjectName(QStringLiteral("TFrm_CHEQUE_Unit"));
    setWindowTitle(linha.tituloEvento == QLatin1String("E") ? QStringLiteral("RELAÇÃO DE CHEQUE - BAIXA DE EVENTOS")
                                                            : QStringLiteral("RELAÇÃO DE CHEQUE - BAIXA DE TÍTULOS"));
    titulo_ = gradeSomenteLeitura({QStringLiteral("Parcela"), QStringLiteral("Descrição"), QStringLiteral("Tipo"),
                                   QStringLiteral("Vencto"), QStringLiteral("Valor Carnê"),
                                   QStringLiteral("Valor Multa"), QStringLiteral("Valor Receber"),
                                   QStringLiteral("Data Pagto"), QStringLiteral("Valor Pago")});
    titulo_->setRowCount(1);
    const QStringList textos{linha.parcela,           linha.descricao,           linha.tipo,
                             ui::dataBR(linha.vencimento), dinheiro(linha.valorCarne), dinheiro(linha.valorMulta),
                             dinheiro(linha.valorReceber), ui::dataBR(linha.dataPagto), dinheiro(linha.valorPago)};
    for (int c = 0; c < textos.size(); ++c)
        titulo_->setItem(0, c, new QTableWidgetItem(textos[c]));
    titulo_->setMaximumHeight(64);

    paginas_ = new QStackedWidget;
    // The order matters: page 0 is the list and page 1 the editor, and the other methods switch by
    // these numbers.
    paginas_->addWidget(montaLista());
    paginas_->addWidget(montaEditor());
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(titulo_);
    corpo->addWidget(paginas_, 1);

    // A line without cheques starts with a provisional one for the whole amount to receive, or
    // zero if that is not set, with XX for bank and number. It enters linha_.cheques at once, so
    // it stays there if the clerk closes without editing or deleting it.
    if (linha_.cheques.isEmpty()) {
        baixa::Cheque provisorio;
        provisorio.banco = QStringLiteral("XX");
        provisorio.numero = QStringLiteral("XX");
        provisorio.valor = linha.valorReceber.value_or(db::Dinheiro()).comoImpresso();
        linha_.cheques << provisorio;
    }
    mostraLista();
}

// Builds page 0 and sets lista_ and editar_.
QWidget* TFrm_CHEQUE_Unit::montaLista()
{
    auto* pagina = new QWidget;
    lista_ = gradeSomenteLeitura({QStringLiteral("Banco"), QStringLiteral("Nº Cheque"), QStringLiteral("Data/Cheque"),
                                  QStringLiteral("Data Bom Para"), QStringLiteral("Valor do Cheque"),
                                  QStringLiteral("Compensado ? S/N"), QStringLiteral("Memorando")});
    lista_->setObjectName(QStringLiteral("DBGrid1"));
    lista_->installEventFilter(this);
    connect(lista_, &QTableWidget::cellDoubleClicked, this, &TFrm_CHEQUE_Unit::editar);
    auto* botoes = new QHBoxLayout;
    // The action is a template parameter so that the same helper takes this class's own slots and
    // QDialog::accept.
    auto botao = [&](const char* texto, const char* nome, auto acao) {
        auto* b = new QPushButton(QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    botao("Novo", "BTNNovo", &TFrm_CHEQUE_Unit::novo);
    // The one button kept in a member, because showEvent gives it the focus.
    editar_ = botao("Editar", "BTNEditar", &TFrm_CHEQUE_Unit::editar);
    botao("Deletar", "BTNDeletar", &TFrm_CHEQUE_Unit::deletar);
    // Closing has nothing left to save: gravar and deletar have already changed linha_.cheques.
    botao("Fechar", "BTNFechar", &QDialog::accept);
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(lista_, 1);
    l->addLayout(botoes);
    return pagina;
}

// Builds page 1 and appends the seven boxes to campos_ in the order of kCampos. It must run once,
// since a second run would append seven more.
QWidget* TFrm_CHEQUE_Unit::montaEditor()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout;
    for (int i = 0; i < 7; ++i) {
        auto* c = new QLineEdit;
        c->setObjectName(QString::fromLatin1(kCampos[i]));
        form->addRow(QString::fromUtf8(kRotulos[i]), c);
        campos_ << c;
    }
    campos_[0]->setMaxLength(4);
    campos_[1]->setMaxLength(15);
    // Digits are required for day and month and optional for the year. With a mask the slashes
    // stay in text() even when nothing is typed, which is why gravar strips them before testing
    // for empty.
    campos_[2]->setInputMask(QStringLiteral("99/99/0000;_"));
    campos_[3]->setInputMask(QStringLiteral("99/99/0000;_"));
    campos_[4]->setMaxLength(1);
    ui::maiusculas(campos_[4]);
    campos_[6]->setMaxLength(200);
    status_ = new QLabel(QStringLiteral("Incluindo dados"));
    status_->setObjectName(QStringLiteral("LBSTATUS"));
    auto* gravar = new QPushButton(QStringLiteral("Gravar"));
    gravar->setObjectName(QStringLiteral("BTNGravar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("BTNCancelar"));
    gravar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    connect(gravar, &QPushButton::clicked, this, &TFrm_CHEQUE_Unit::gravar);
    connect(cancelar, &QPushButton::clicked, this, &TFrm_CHEQUE_Unit::cancelar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(status_);
    l->addLayout(form);
    l->addLayout(botoes);
    ui::setasNavegam(pagina, nullptr);
    return pagina;
}

// Searches the dialog's children by object name, such as CHEQVALOR, and gives null if no box has
// it.
QLineEdit* TFrm_CHEQUE_Unit::caixa(const QString& nome) const { return findChild<QLineEdit*>(nome); }

void TFrm_CHEQUE_Unit::mostraLista()
{
    // Read before the row count changes, because removing rows can move the current one.
    const int atual = lista_->currentRow();
    lista_->setRowCount(static_cast<int>(linha_.cheques.size()));
    for (int i = 0; i < linha_.cheques.size(); ++i) {
        const baixa::Cheque& c = linha_.cheques[i];
        const QStringList t{c.banco, c.numero, ui::dataBR(c.dataCheque), ui::dataBR(c.dataEntrada),
                            ui::formataMascara(c.valor, QStringLiteral("###,##0.00")), c.compensado, c.memo};
        for (int k = 0; k < t.size(); ++k)
            lista_->setItem(i, k, new QTableWidgetItem(t[k]));
    }
    // Keeps the row where it was, within the new size. After deleting the last of three cheques,
    // row 2 is bounded to 1; on the first call the row is -1 and becomes 0. An empty list gets no
    // current row.
    if (!linha_.cheques.isEmpty())
        lista_->setCurrentCell(qBound(0, atual, static_cast<int>(linha_.cheques.size()) - 1), 0);
    paginas_->setCurrentIndex(0);
}

void TFrm_CHEQUE_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    paginas_->setCurrentIndex(0);
    editar_->setFocus();
}

// Points editando_ one past the end, 2 when there are two cheques, which gravar takes as an
// addition. Nothing joins the list before that, so cancelling leaves no trace.
void TFrm_CHEQUE_Unit::novo()
{
    editando_ = static_cast<int>(linha_.cheques.size());
    for (QLineEdit* c : campos_)
        c->clear();
    status_->setText(QStringLiteral("Adicionar..."));
    paginas_->setCurrentIndex(1);
    campos_[0]->setFocus();
}

// Copies the current cheque into the boxes and remembers its index; without a current row it does
// nothing. The boxes hold copies, so the cheque itself is unchanged until gravar.
void TFrm_CHEQUE_Unit::editar()
{
    const int r = lista_->currentRow();
    if (r < 0 || r >= linha_.cheques.size())
        return;
    editando_ = r;
    const baixa::Cheque& c = linha_.cheques[r];
    campos_[0]->setText(c.banco);
    campos_[1]->setText(c.numero);
    campos_[2]->setText(ui::dataBR(c.dataCheque));
    campos_[3]->setText(ui::dataBR(c.dataEntrada));
    campos_[4]->setText(c.compensado);
    campos_[5]->setText(ui::numeroBR(c.valor, 2));
    campos_[6]->setText(c.memo);
    status_->setText(QStringLiteral("Editar..."));
    paginas_->setCurrentIndex(1);
    campos_[0]->setFocus();
}

// Collects the boxes into a separate cheque and stores it after the last check. Each refusal
// returns before linha_.cheques or editando_ is touched, so the clerk can correct the box and save
// again.
void TFrm_CHEQUE_Unit::gravar()
{
    baixa::Cheque c;
    c.banco = campos_[0]->text().trimmed();
    c.numero = campos_[1]->text().trimmed();
    // A box that does not read is named and the cheque stays in the editor,
    // as typed, to be corrected.
    const auto recusa = [](QLineEdit* campo, const QString& motivo) {
        ui::avisa(QStringLiteral("Atenção"), motivo);
        campo->setFocus();
    };
    for (int i : {2, 3}) {
        const QString t = campos_[i]->text();
        // An untouched date box reads "//"; without the slashes it is empty, and the date stays
        // null instead of being refused.
        if (QString(t).remove(QLatin1Char('/')).trimmed().isEmpty())
            continue;
        bool valida = false;
        const QDate d = ui::leDataBR(t, &valida);
        if (!valida) {
            recusa(campos_[i], ui::dataInvalida(QString::fromUtf8(kRotulos[i]), t));
            return;
        }
        (i == 2 ? c.dataCheque : c.dataEntrada) = d;
    }
    c.compensado = campos_[4]->text().trimmed().toUpper();
    // Blank is accepted as well as S and N; a small "s" has already become "S".
    if (!c.compensado.isEmpty() && c.compensado != QLatin1String("S") && c.compensado != QLatin1String("N")) {
        recusa(campos_[4],
               QStringLiteral("Cheque Compensado S/N ? \"%1\": escreva S (compensado) ou N.").arg(c.compensado));
        return;
    }
    // Starts as true because an empty amount skips the parsing and counts as zero.
    bool valorOk = true;
    const QString valor = campos_[5]->text().trimmed();
    // The cent the list shows ("10,005" is a cheque of 10,01).
    c.valor = valor.isEmpty() ? db::Dinheiro() : db::Dinheiro::deReais(ui::leNumeroBR(valor, &valorOk)).comoImpresso();
    c.memo = campos_[6]->text();
    if (!valorOk) {
        recusa(campos_[5], ui::numeroInvalido(QStringLiteral("Valor"), valor));
        return;
    }
    // The size itself is allowed, as it means an addition. A value outside 0 to size, such as the
    // -1 left after a save or a cancel, has no place in the list.
    if (editando_ < 0 || editando_ > linha_.cheques.size()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
        mostraLista();
        return;
    }
    if (editando_ == linha_.cheques.size())
        linha_.cheques << c;
    else
        linha_.cheques[editando_] = c;
    // Copied because editando_ is reset next. mostraLista goes back to the row that was current
    // before the editor opened, so the saved cheque is selected after it: adding a third one ends
    // on row 2.
    const int linha = editando_;
    editando_ = -1;
    mostraLista();
    lista_->setCurrentCell(linha, 0);
}

// Discards what was typed by forgetting the index; the boxes are refilled or cleared the next time
// the editor opens.
void TFrm_CHEQUE_Unit::cancelar()
{
    editando_ = -1;
    mostraLista();
}

// The table row serves as the index in linha_.cheques, as mostraLista writes them in the same
// order. Once confirmed, the removal takes effect at once and closing the dialog does not bring
// the cheque back.
void TFrm_CHEQUE_Unit::deletar()
{
    const int r = lista_->currentRow();
    if (r < 0 || r >= linha_.cheques.size())
        return;
    if (!ui::pergunta(QStringLiteral("Confirmação"), QStringLiteral("Você deseja excluir este registro ?")))
        return;
    linha_.cheques.removeAt(r);
    mostraLista();
}

// Enter on the list opens the current cheque, like a double click. The key is consumed so that
// neither the table nor the dialog acts on it too.
bool TFrm_CHEQUE_Unit::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            editar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
