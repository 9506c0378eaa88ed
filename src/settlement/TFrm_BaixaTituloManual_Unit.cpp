/*
 * Runs a counter sale for one student, from the RGM to the receipt. The RGM has to be in EdRGM
 * before the dialog is shown, because showEvent reads it to load the student and the products of
 * the unit. The lines of the sale live as text in the cells of grade_; linhas() turns them into
 * caixa::LinhaDaVenda when gravar hands them to caixa::gravaVenda. The current cell of the grid is
 * mirrored in linha_ and coluna_, and the product picker writes into that line. A failed save
 * leaves the dialog open with the typed lines, while a stored one closes it.
 */
#include "settlement/TFrm_BaixaTituloManual_Unit.h"

#include "app/Sessao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "settlement/Baixa.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column numbers of grade_. The order has to match the header labels set in the constructor, and
// kColunas stays last because it serves as the column count, 7 here.
enum { Produto, DataPagto, Qtd, Desconto, Banco, Cheque, Situacao, kColunas };

// The label is created without a parent; it gets one when its layout is installed on the dialog or
// on the picker.
QLabel* rotulo(const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

}  // namespace

// Builds the widgets once and takes the school year from the session at that moment; ano_ is not
// read again, so a change of year needs a new dialog.
TFrm_BaixaTituloManual_Unit::TFrm_BaixaTituloManual_Unit(QWidget* dono)
    : QDialog(dono),
      ano_(sessao().anoOuAtual())
{
    setObjectName(QStringLiteral("TFrm_BaixaTituloManual_Unit"));
    setWindowTitle(QStringLiteral("Frente de Caixa"));
    EdRGM = new QLineEdit;
    EdRGM->setObjectName(QStringLiteral("EdRGM"));
    EdRGM->setMaxLength(5);
    // The clerk cannot type here: the RGM is set from code, through caixaRgm().
    EdRGM->setEnabled(false);
    LBLAnoLetivo = rotulo(ano_, "LBLAnoLetivo");
    LBLSerie = rotulo(QStringLiteral("-"), "LBLSerie");
    LBLTurma = rotulo(QStringLiteral("-"), "LBLTurma");
    LBLPeriodo = rotulo(QStringLiteral("-"), "LBLPeriodo");
    LBLAluno = rotulo(QStringLiteral("-"), "LBLAluno");
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("SBEsc"));
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* cabecalho = new QGridLayout;
    int c = 0;
    // Eleven widgets fill columns 0 to 10 of the first row, hence the span of 10 for the student's
    // name, which starts at column 1 of the second.
    for (QWidget* w : std::initializer_list<QWidget*>{rotulo(QStringLiteral("RGM:")), EdRGM, rotulo(QStringLiteral("Ano Letivo")),
                                                       LBLAnoLetivo, rotulo(QStringLiteral("Série")), LBLSerie,
                                                       rotulo(QStringLiteral("Turma")), LBLTurma,
                                                       rotulo(QStringLiteral("Período")), LBLPeriodo, fechar})
        cabecalho->addWidget(w, 0, c++);
    cabecalho->addWidget(rotulo(QStringLiteral("Nome do Aluno")), 1, 0);
    cabecalho->addWidget(LBLAluno, 1, 1, 1, 10);

    grade_ = new QTableWidget(kLinhas, kColunas);
    grade_->setObjectName(QStringLiteral("StringGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Dt pagto"), QStringLiteral("Qtd"),
                                       QStringLiteral("% Desconto"), QStringLiteral("Banco"), QStringLiteral("N.o cheque"),
                                       QStringLiteral("Cheque S/N/C ?")});
    grade_->horizontalHeader()->setSectionResizeMode(Produto, QHeaderView::Stretch);
    // Lets eventFilter see Enter before the table handles it.
    grade_->installEventFilter(this);
    // The signal passes the new cell first, and the old one is left out. The row is -1 when no
    // cell is current, so linha_ can hold -1 and escolheProduto has to test it.
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha, int coluna) {
        linha_ = linha;
        coluna_ = coluna;
        if (linha < 0)
            return;
        if (coluna == Situacao && grade_->item(linha, coluna))
            grade_->item(linha, coluna)->setText(grade_->item(linha, coluna)->text().toUpper());
        // A 0 in the product cell asks for the picker. It opens when the current cell moves within
        // or into that line, for instance when Enter goes from Produto to Dt pagto.
        if (grade_->item(linha, Produto) && grade_->item(linha, Produto)->text().trimmed() == QLatin1String("0"))
            abreSeletor();
    });
    // The first press of the double click has already made the cell current, so coluna_ is the
    // clicked column.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (coluna_ == Produto)
            abreSeletor();
    });

    seletor_ = new QFrame;
    seletor_->setObjectName(QStringLiteral("PanelProduto"));
    seletor_->setFrameShape(QFrame::Box);
    EdDescProduto = new QLineEdit;
    EdDescProduto->setObjectName(QStringLiteral("EdDescProduto"));
    ui::maiusculas(EdDescProduto);
    produtosGrade_ = new QTableWidget(0, 2);
    produtosGrade_->setObjectName(QStringLiteral("DBGridProduto"));
    produtosGrade_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    produtosGrade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    produtosGrade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    produtosGrade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("BTNOk"));
    auto* fechaSeletor = new QPushButton(QStringLiteral("Fechar"));
    fechaSeletor->setObjectName(QStringLiteral("BTNFechaProduto"));
    connect(ok, &QPushButton::clicked, this, &TFrm_BaixaTituloManual_Unit::escolheProduto);
    connect(produtosGrade_, &QTableWidget::cellDoubleClicked, this, &TFrm_BaixaTituloManual_Unit::escolheProduto);
    connect(fechaSeletor, &QPushButton::clicked, seletor_, &QWidget::hide);
    // The index found in produtos_ is used directly as a row of produtosGrade_, which carregaAluno
    // fills in the same order. A negative index means no match and leaves the current row where it
    // was.
    connect(EdDescProduto, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const int i = caixa::localizaProduto(produtos_, texto);
        if (i >= 0)
            produtosGrade_->setCurrentCell(i, 0);
    });
    auto* ls = new QVBoxLayout(seletor_);
    ls->addWidget(rotulo(QStringLiteral("Desc. do Produto")));
    ls->addWidget(EdDescProduto);
    ls->addWidget(produtosGrade_);
    auto* lsb = new QHBoxLayout;
    lsb->addWidget(ok);
    lsb->addWidget(fechaSeletor);
    ls->addLayout(lsb);
    seletor_->hide();

    sbGravar = new QPushButton(QStringLiteral("[F5]  Gravar   "));
    sbGravar->setObjectName(QStringLiteral("sbGravar"));
    sbCancelar = new QPushButton(QStringLiteral("[F6] Cancelar"));
    sbCancelar->setObjectName(QStringLiteral("sbCancelar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the search
    // box would then click one of them.
    for (QPushButton* b : {sbGravar, sbCancelar, ok, fechaSeletor})
        b->setAutoDefault(false);
    connect(sbGravar, &QPushButton::clicked, this, &TFrm_BaixaTituloManual_Unit::gravar);
    connect(sbCancelar, &QPushButton::clicked, this, &TFrm_BaixaTituloManual_Unit::cancelar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(sbGravar);
    botoes->addWidget(sbCancelar);
    botoes->addStretch();

    auto* meio = new QHBoxLayout;
    meio->addWidget(grade_, 1);
    meio->addWidget(seletor_);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(cabecalho);
    corpo->addLayout(meio, 1);
    corpo->addLayout(botoes);
    // Gives each cell an item, which escolheProduto relies on when it calls item() without a null
    // test.
    limpaGrade();
    ui::teclasDeFuncao(this, {{Qt::Key_F5, [this] { gravar(); }}, {Qt::Key_F6, [this] { cancelar(); }}});
}

// Puts a new "-" item in each cell; setItem deletes the item it replaces, so no item pointer may
// be kept across a call. The "-" does not read as a number, which is how escolheProduto recognises
// a quantity not yet typed.
void TFrm_BaixaTituloManual_Unit::limpaGrade()
{
    for (int l = 0; l < kLinhas; ++l)
        for (int c = 0; c < kColunas; ++c)
            grade_->setItem(l, c, new QTableWidgetItem(QStringLiteral("-")));
}

// Starts an empty sale, then decides from the RGM what can be used. "00012" reads as 12 and loads
// the student; an empty text, a non-number or 0 hides the grid, Gravar and Cancelar, leaving the
// header and Fechar.
void TFrm_BaixaTituloManual_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    limpaGrade();
    bool ok = false;
    const int rgm = EdRGM->text().trimmed().toInt(&ok);
    const bool comAluno = ok && rgm > 0;
    if (comAluno)
        carregaAluno();
    grade_->setVisible(comAluno);
    sbGravar->setVisible(comAluno);
    sbCancelar->setVisible(comAluno);
    if (comAluno) {
        grade_->setCurrentCell(0, Produto);
        grade_->setFocus();
    }
}

// Pads the RGM to five digits, "123" becoming "00123", and uses that form for the lookup, the box
// and the sale. aluno_ is emptied first, so if the student is not found it carries the RGM and
// nothing of an earlier student.
void TFrm_BaixaTituloManual_Unit::carregaAluno()
{
    aluno_ = caixa::Aluno{};
    aluno_.rgm = EdRGM->text().trimmed().rightJustified(5, QLatin1Char('0'));
    EdRGM->setText(aluno_.rgm);
    if (const auto a = baixa::carregaAluno(sessao().UnidadeAtual, ano_, aluno_.rgm)) {
        aluno_.nome = a->nome;
        aluno_.serie = a->serie;
        aluno_.turma = a->turma;
        aluno_.periodo = a->periodo;
        LBLSerie->setText(a->serie);
        LBLTurma->setText(a->turma);
        LBLPeriodo->setText(a->periodo);
        LBLAluno->setText(a->nome);
    }
    QString erro;
    produtos_ = caixa::produtosDaUnidade(sessao().UnidadeAtual, &erro);
    // A read error is reported but does not stop the dialog; the picker shows whatever list came
    // back.
    if (!erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Os produtos da unidade não puderam ser lidos.\n") + erro);
    produtosGrade_->setRowCount(static_cast<int>(produtos_.size()));
    // Row i must stay produtos_[i]: the search box and escolheProduto both use the row number as
    // an index into the list.
    for (int i = 0; i < produtos_.size(); ++i) {
        produtosGrade_->setItem(i, 0, new QTableWidgetItem(produtos_[i].codigo));
        produtosGrade_->setItem(i, 1, new QTableWidgetItem(produtos_[i].descricao));
    }
}

// Moving the focus out of the grid leaves its current cell alone, so linha_ still names the line
// to fill.
void TFrm_BaixaTituloManual_Unit::abreSeletor()
{
    seletor_->show();
    EdDescProduto->setFocus();
}

// Fills the line the grid was on with the product picked. The code goes first in the cell, as in
// "12-CANETA", because linhas() gets it back through codigoDaCelula to find the price. Date,
// discount and cheque mark are overwritten with today, 0 and N; bank and cheque number are left as
// typed.
void TFrm_BaixaTituloManual_Unit::escolheProduto()
{
    const int p = produtosGrade_->currentRow();
    if (p < 0 || p >= produtos_.size() || linha_ < 0 || linha_ >= kLinhas)
        return;
    const caixa::Produto& produto = produtos_[p];
    grade_->item(linha_, Produto)->setText(produto.codigo + QStringLiteral("-") + produto.descricao);
    grade_->item(linha_, DataPagto)->setText(ui::dataBR(QDate::currentDate()));
    bool ok = false;
    const int qtd = grade_->item(linha_, Qtd)->text().trimmed().toInt(&ok);
    // A quantity typed beforehand is kept: 3 stays 3, while "-" or 0 becomes 1.
    if (!ok || qtd == 0)
        grade_->item(linha_, Qtd)->setText(QStringLiteral("1"));
    grade_->item(linha_, Desconto)->setText(QStringLiteral("0"));
    grade_->item(linha_, Situacao)->setText(QStringLiteral("N"));
    seletor_->hide();
    grade_->setFocus();
}

// Returns 14 entries whatever was typed; an untouched line comes through with "-" in its fields.
// The values are given by position, so their order must follow the fields of caixa::LinhaDaVenda.
QList<caixa::LinhaDaVenda> TFrm_BaixaTituloManual_Unit::linhas() const
{
    QList<caixa::LinhaDaVenda> linhas;
    for (int l = 0; l < kLinhas; ++l) {
        auto t = [this, l](int c) { return grade_->item(l, c) ? grade_->item(l, c)->text() : QString(); };
        // The price of the product the line names, picked or typed.
        linhas << caixa::LinhaDaVenda{t(Produto), t(DataPagto), t(Qtd), t(Desconto), t(Banco), t(Cheque), t(Situacao),
                                      caixa::precoDoProduto(produtos_, caixa::codigoDaCelula(t(Produto)))};
    }
    return linhas;
}

void TFrm_BaixaTituloManual_Unit::gravar()
{
    // Grid and buttons are out of reach during the save, so the failure branch has to show all
    // three again.
    grade_->hide();
    sbGravar->hide();
    sbCancelar->hide();
    QString erro;
    QList<int> autenticacoes;
    if (!caixa::gravaVenda(ano_, aluno_, linhas(), &erro, &autenticacoes)) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Impossível criar Generator") + QStringLiteral("\n\n") + erro);
        // Nothing was stored: the sale stays on the screen as typed, to be
        // put right and saved again (or cancelled).
        grade_->show();
        sbGravar->show();
        sbCancelar->show();
        grade_->setFocus();
        return;
    }
    // The sale is already stored here: answering no skips the receipt and nothing else. The
    // numbers in autenticacoes, handed over by gravaVenda, tell imprimeRecibo what to print.
    if (ui::pergunta(QStringLiteral("Recibo"), QStringLiteral("Deseja imprimir recibo ?")))
        caixa::imprimeRecibo(sessao().UnidadeAtual, ano_, aluno_, autenticacoes);
    accept();
}

// Drops the typed lines and closes as rejected, without calling gravaVenda.
void TFrm_BaixaTituloManual_Unit::cancelar()
{
    limpaGrade();
    reject();
}

// Enter walks the grid like a form: right through the columns, then to the first column of the
// next line. From column 6, proxima is 7, equal to kColunas, so the row advances. On the last cell
// of the last line it stays put, and the key is still consumed.
bool TFrm_BaixaTituloManual_Unit::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == grade_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            const int proxima = grade_->currentColumn() + 1;
            if (proxima < kColunas)
                grade_->setCurrentCell(grade_->currentRow(), proxima);
            else if (grade_->currentRow() + 1 < kLinhas)
                grade_->setCurrentCell(grade_->currentRow() + 1, 0);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

