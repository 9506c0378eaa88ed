/*
 * Lists, searches, adds, changes and deletes bank accounts in a dialog of two stacked pages. The
 * accounts are held in contas_, and the grid mirrors that list row for row, so a grid row number
 * is also an index into contas_. Novo and Editar copy an account into the edit boxes and set
 * nova_; Gravar reads the boxes into a fresh account, stores it and reloads the list. Boxes are
 * found by name in caixas_ and by position in ordem_, both filled while the edit page is built, so
 * the pages must exist before an account is shown.
 */
#include "bank/TFrm_HEADER_Unit_qb.h"

#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QFormLayout>
#include <QGroupBox>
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

const QString kAtencao = QStringLiteral("Atenção");

// Push buttons in a QDialog are auto-default, so Enter in a text box could press one;
// setAutoDefault(false) stops that.
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFrm_HEADER_Unit_qb::TFrm_HEADER_Unit_qb(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_HEADER_Unit_qb"));
    setWindowTitle(QStringLiteral("Cadastro HEADER_qb"));
    paginas_ = new QStackedWidget(this);
    // The order of these two calls fixes the page numbers used elsewhere: 0 is the list, 1 the
    // edit form.
    paginas_->addWidget(montaLista());
    paginas_->addWidget(montaEdicao());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas_);
    ui::enterAvanca(this);
    ui::escFecha(this);
    // Comes last because it writes to grade_ and paginas_, which the lines above create.
    carregaLista();
}

QWidget* TFrm_HEADER_Unit_qb::montaLista()
{
    auto* pagina = new QWidget(this);
    busca_ = new QLineEdit(pagina);
    busca_->setObjectName(QStringLiteral("Busca"));
    grade_ = new QTableWidget(0, 9, pagina);
    grade_->setObjectName(QStringLiteral("grade"));
    // The nine labels must keep the order of the values that carregaLista puts in each row.
    grade_->setHorizontalHeaderLabels({QStringLiteral("Chave"), QStringLiteral("Banco"), QStringLiteral("Nome banco"),
                                       QStringLiteral("Agencia"), QStringLiteral("Conta corrente"), QStringLiteral("Carteira"),
                                       QStringLiteral("Nome Empresa"), QStringLiteral("Cnpj"), QStringLiteral("Conta/Rem")});
    // The grid is read-only because changes go through the edit page; single row selection makes
    // currentRow() stand for one account.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    // The double click has already made its row current, which is where editar() looks for the
    // account.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { editar(); });
    connect(busca_, &QLineEdit::textChanged, this, &TFrm_HEADER_Unit_qb::busca);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Busca"), pagina));
    topo->addWidget(busca_);
    auto* botoes = new QHBoxLayout;
    auto* novoB = botao(QStringLiteral("Novo"), QStringLiteral("btNovo"), pagina);
    auto* editarB = botao(QStringLiteral("Editar"), QStringLiteral("btEditar"), pagina);
    auto* excluirB = botao(QStringLiteral("Excluir"), QStringLiteral("btExcluir"), pagina);
    auto* fechaB = botao(QStringLiteral("Fecha"), QStringLiteral("btFecha"), pagina);
    connect(novoB, &QPushButton::clicked, this, &TFrm_HEADER_Unit_qb::novo);
    connect(editarB, &QPushButton::clicked, this, &TFrm_HEADER_Unit_qb::editar);
    connect(excluirB, &QPushButton::clicked, this, &TFrm_HEADER_Unit_qb::excluir);
    connect(fechaB, &QPushButton::clicked, this, &QDialog::reject);
    for (auto* b : {novoB, editarB, excluirB, fechaB})
        botoes->addWidget(b);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(grade_);
    layout->addLayout(botoes);
    return pagina;
}

// Creates an edit box and registers it under its name and in the arrow-key order. The name must be
// unique, since a second insert would replace the first in caixas_. With largura 0 Qt's own
// default length stays; otherwise the limit also cuts text set by code, so "1234" in a box of
// width 3 becomes "123".
QLineEdit* TFrm_HEADER_Unit_qb::novaCaixa(const QString& nome, int largura)
{
    auto* c = new QLineEdit(this);
    c->setObjectName(nome);
    if (largura > 0)
        c->setMaxLength(largura);
    c->installEventFilter(this);
    caixas_.insert(nome, c);
    ordem_.append(c);
    return c;
}

// Builds the form and, through novaCaixa, the arrow-key order, which follows creation and not the
// position on screen. The account boxes come first, then the header ones, then the trailer, so
// Down goes from CTC_REMSEQ to codreg although the header group stands on the left.
QWidget* TFrm_HEADER_Unit_qb::montaEdicao()
{
    auto* pagina = new QWidget(this);
    status_ = new QLabel(QStringLiteral("Incluindo dados"), pagina);
    status_->setObjectName(QStringLiteral("status"));

    auto* conta = new QGroupBox(QStringLiteral("Conta Corrente"), pagina);
    auto* fc = new QFormLayout(conta);
    fc->addRow(QStringLiteral("Cod. Banco"), novaCaixa(QStringLiteral("CTC_BANCO"), 3));
    fc->addRow(QStringLiteral("Nome banco"), novaCaixa(QStringLiteral("CTC_BANDESCR"), 40));
    auto* agencia = new QHBoxLayout;
    agencia->addWidget(novaCaixa(QStringLiteral("CTC_AGCEDENTE"), 10));
    agencia->addWidget(novaCaixa(QStringLiteral("CTC_DACAGENCIA"), 1));
    fc->addRow(QStringLiteral("Agencia"), agencia);
    auto* contaCorrente = new QHBoxLayout;
    contaCorrente->addWidget(novaCaixa(QStringLiteral("CTC_CEDENTE"), 15));
    contaCorrente->addWidget(novaCaixa(QStringLiteral("CTC_CODCEDENTE"), 1));
    fc->addRow(QStringLiteral("Conta corrente"), contaCorrente);
    fc->addRow(QStringLiteral("Nome Cedente"), novaCaixa(QStringLiteral("CTC_nomec"), 60));
    fc->addRow(QStringLiteral("Cnpj"), novaCaixa(QStringLiteral("CTC_CPFCNPJ"), 20));
    auto* chave = novaCaixa(QStringLiteral("CTC_chave"));
    // The key is shown but not typed: leConta reads it back from this box to know which account is
    // being saved.
    chave->setReadOnly(true);
    fc->addRow(QStringLiteral("Chave"), chave);
    fc->addRow(QStringLiteral("Conta/Rem"), novaCaixa(QStringLiteral("CTC_REMSEQ"), 10));

    auto* header = new QGroupBox(QStringLiteral("Header"), pagina);
    auto* fh = new QFormLayout(header);
    fh->addRow(QStringLiteral("Tipo"), novaCaixa(QStringLiteral("codreg"), 1));
    fh->addRow(QStringLiteral("Operação"), novaCaixa(QStringLiteral("COdREm"), 1));
    fh->addRow(QStringLiteral("Literal REM"), novaCaixa(QStringLiteral("LItREm"), 7));
    fh->addRow(QStringLiteral("COD serviço"), novaCaixa(QStringLiteral("COdSEr"), 2));
    fh->addRow(QStringLiteral("literal Serviço"), novaCaixa(QStringLiteral("LItser"), 15));
    fh->addRow(QStringLiteral("Nome Empresa"), novaCaixa(QStringLiteral("nomemp"), 60));
    fh->addRow(QStringLiteral("Cod. Banco"), novaCaixa(QStringLiteral("CODBAN"), 3));
    fh->addRow(QStringLiteral("Nome Banco"), novaCaixa(QStringLiteral("NOMBAN"), 15));
    fh->addRow(QStringLiteral("Carteira"), novaCaixa(QStringLiteral("CARTEIRA"), 3));

    auto* trailler = new QGroupBox(QStringLiteral("Traller"), pagina);
    auto* ft = new QFormLayout(trailler);
    ft->addRow(QStringLiteral("Tipo"), novaCaixa(QStringLiteral("registro"), 1));

    auto* gravarB = botao(QStringLiteral("Gravar"), QStringLiteral("btGravar"), pagina);
    auto* cancelarB = botao(QStringLiteral("Cancelar"), QStringLiteral("btCancelar"), pagina);
    connect(gravarB, &QPushButton::clicked, this, &TFrm_HEADER_Unit_qb::gravar);
    connect(cancelarB, &QPushButton::clicked, this, &TFrm_HEADER_Unit_qb::cancelar);

    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(header);
    esquerda->addWidget(trailler);
    colunas->addLayout(esquerda);
    colunas->addWidget(conta);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gravarB);
    botoes->addWidget(cancelarB);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(status_);
    layout->addLayout(colunas);
    layout->addLayout(botoes);
    return pagina;
}

// Reloads contas_, rebuilds the grid from it, selects the account with key chaveAtual and returns
// to the list page. The default of -1 is for callers with no account to go back to.
void TFrm_HEADER_Unit_qb::carregaLista(int chaveAtual)
{
    bool ok = false;
    QString erro;
    contas_ = bank::listaContas(&ok, &erro);
    // The method goes on after the message, so the grid still gets the same number of rows as
    // contas_.
    if (!ok)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao abrir as contas correntes.\n") + erro);
    grade_->setRowCount(int(contas_.size()));
    // An empty list gives -1 and nothing is selected; otherwise the first row is the fallback.
    // With keys 4, 7 and 9 and chaveAtual 7, linhaAtual goes from 0 to 1.
    int linhaAtual = contas_.isEmpty() ? -1 : 0;
    for (int i = 0; i < contas_.size(); ++i) {
        const auto& c = contas_[i];
        const QStringList valores{QString::number(c.CTC_CHAVE), c.CTC_BANCO, c.CTC_BANDESCR, c.CTC_AGCEDENTE,
                                  c.CTC_CEDENTE, c.CARTEIRA, c.NOMEMP, c.CTC_CPFCNPJ, c.CTC_REMSEQ.toString()};
        for (int col = 0; col < valores.size(); ++col)
            grade_->setItem(i, col, new QTableWidgetItem(valores[col]));
        if (c.CTC_CHAVE == chaveAtual)
            linhaAtual = i;
    }
    if (linhaAtual >= 0)
        grade_->selectRow(linhaAtual);
    paginas_->setCurrentIndex(0);
}

void TFrm_HEADER_Unit_qb::busca(const QString& texto)
{
    // Runs at each change of the search text; a negative result means no match and leaves the
    // selection where it was.
    const int linha = bank::localizaConta(contas_, texto);
    if (linha >= 0)
        grade_->selectRow(linha);
}

// Fills the edit boxes by name. The names must match those given to novaCaixa letter for letter,
// case included: value() returns a null pointer for an unknown name and the setText below would
// crash.
void TFrm_HEADER_Unit_qb::mostraConta(const bank::ContaCorrente& c)
{
    const QList<std::pair<const char*, QString>> valores{
        {"CTC_BANCO", c.CTC_BANCO},         {"CTC_BANDESCR", c.CTC_BANDESCR}, {"CTC_AGCEDENTE", c.CTC_AGCEDENTE},
        {"CTC_DACAGENCIA", c.CTC_DACAGENCIA}, {"CTC_CEDENTE", c.CTC_CEDENTE},   {"CTC_CODCEDENTE", c.CTC_CODCEDENTE},
        {"CTC_nomec", c.CTC_NOMEC},         {"CTC_CPFCNPJ", c.CTC_CPFCNPJ},   {"CTC_chave", QString::number(c.CTC_CHAVE)},
        {"CTC_REMSEQ", c.CTC_REMSEQ.toString()}, {"codreg", c.CODREG},        {"COdREm", c.CODREM},
        {"LItREm", c.LITREM},               {"COdSEr", c.CODSER},             {"LItser", c.LITSER},
        {"nomemp", c.NOMEMP},               {"CODBAN", c.CODBAN},             {"NOMBAN", c.NOMBAN},
        {"CARTEIRA", c.CARTEIRA},           {"registro", c.registro}};
    for (const auto& [nome, valor] : valores)
        caixas_.value(QString::fromLatin1(nome))->setText(valor);
}

// Reads the boxes back into *c, the reverse of mostraConta. On false the user has been warned, and
// *c is already partly filled, so the caller must drop it.
bool TFrm_HEADER_Unit_qb::leConta(bank::ContaCorrente* c)
{
    auto t = [this](const char* nome) { return caixas_.value(QString::fromLatin1(nome))->text(); };
    c->CTC_CHAVE = t("CTC_chave").toInt();
    c->CTC_BANCO = t("CTC_BANCO");
    c->CTC_BANDESCR = t("CTC_BANDESCR");
    c->CTC_AGCEDENTE = t("CTC_AGCEDENTE");
    c->CTC_DACAGENCIA = t("CTC_DACAGENCIA");
    c->CTC_CEDENTE = t("CTC_CEDENTE");
    c->CTC_CODCEDENTE = t("CTC_CODCEDENTE");
    c->CTC_NOMEC = t("CTC_nomec");
    c->CTC_CPFCNPJ = t("CTC_CPFCNPJ");
    c->CODREG = t("codreg");
    c->CODREM = t("COdREm");
    c->LITREM = t("LItREm");
    c->CODSER = t("COdSEr");
    c->LITSER = t("LItser");
    c->NOMEMP = t("nomemp");
    c->CODBAN = t("CODBAN");
    c->NOMBAN = t("NOMBAN");
    c->CARTEIRA = t("CARTEIRA");
    c->registro = t("registro");
    const QString remseq = t("CTC_REMSEQ").trimmed();
    // An empty box is kept as a null QVariant, which is not the same as a stored 0.
    c->CTC_REMSEQ = QVariant();
    if (!remseq.isEmpty()) {
        bool ok = false;
        const int n = remseq.toInt(&ok);
        // Rejects "12a" and "-1", and also "9999999999", which fits the ten characters of the box
        // but not an int. "0" is accepted.
        if (!ok || n < 0) {
            ui::avisa(kAtencao, QStringLiteral("Conta/Rem deve ser um número inteiro."));
            caixas_.value(QStringLiteral("CTC_REMSEQ"))->setFocus();
            return false;
        }
        c->CTC_REMSEQ = n;
    }
    return true;
}

// Takes the next key first, so a failure leaves the user on the list with the form untouched.
void TFrm_HEADER_Unit_qb::novo()
{
    bool ok = false;
    QString erro;
    const int chave = bank::proximaChave(&ok, &erro);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar adicionar registro, tente mais tarde.\n") + erro);
        return;
    }
    // Showing a new account overwrites whatever the previous edit left in the boxes.
    bank::ContaCorrente c;
    c.CTC_CHAVE = chave;
    mostraConta(c);
    // Passed on by gravar to gravaConta; novo and editar each set it on the way into the form, so
    // cancelar need not reset it.
    nova_ = true;
    status_->setText(QStringLiteral("Adicionar..."));
    paginas_->setCurrentIndex(1);
    caixas_.value(QStringLiteral("CTC_BANCO"))->setFocus();
}

void TFrm_HEADER_Unit_qb::editar()
{
    const int linha = grade_->currentRow();
    // currentRow() is -1 when no row is current, as with an empty list, and would be a bad index
    // into contas_.
    if (linha < 0 || linha >= contas_.size()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
        return;
    }
    mostraConta(contas_[linha]);
    nova_ = false;
    status_->setText(QStringLiteral("Editar..."));
    paginas_->setCurrentIndex(1);
    caixas_.value(QStringLiteral("CTC_BANCO"))->setFocus();
}

void TFrm_HEADER_Unit_qb::excluir()
{
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= contas_.size())
        return;
    if (!ui::pergunta(kAtencao, QStringLiteral("Você deseja excluir este registro ?")))
        return;
    QString erro;
    if (!bank::excluiConta(contas_[linha].CTC_CHAVE, &erro))
        ui::erro(QStringLiteral("Erro"), erro);
    // Reloads whether or not the deletion worked, so the grid shows what is stored; with no key
    // passed, the first row is selected.
    carregaLista();
}

// Stores the form. When reading or writing fails it returns early, so the edit page stays open
// with the typed text.
void TFrm_HEADER_Unit_qb::gravar()
{
    bank::ContaCorrente c;
    if (!leConta(&c))
        return;
    QString erro;
    if (!bank::gravaConta(c, nova_, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    nova_ = false;
    // Selects the saved account again, wherever it now stands in the list, and leaves the edit
    // page.
    carregaLista(c.CTC_CHAVE);
}

// Changes the page without a reload: the boxes are separate from contas_, so typed text is simply
// left behind.
void TFrm_HEADER_Unit_qb::cancelar() { paginas_->setCurrentIndex(0); }

// Makes Up and Down move between the edit boxes in ordem_ order.
bool TFrm_HEADER_Unit_qb::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // The cast gives null for an object that is not a line edit, and indexOf then returns -1
        // because ordem_ holds no null.
        const auto i = ordem_.indexOf(qobject_cast<QLineEdit*>(objeto));
        if (i >= 0 && (tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
            // With 20 boxes, Down on the last one (19) gives 20 and Up on the first gives -1; both
            // fail the range check, so focus stays.
            const auto proxima = tecla == Qt::Key_Down ? i + 1 : i - 1;
            if (proxima >= 0 && proxima < ordem_.size())
                ordem_[proxima]->setFocus();
            // The key is consumed even when the focus does not move, so it goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

