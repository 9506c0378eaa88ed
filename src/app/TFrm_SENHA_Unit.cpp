/*
 * Lists the users and edits one at a time: unit, password, name and a check box for each access
 * right. carregaLista fills usuarios_ and the grid row for row, and CarregaUsuario copies the
 * selected user into the edit tab whenever the tab changes. btnAlterarClick gathers the boxes into
 * a new Usuario, hands it to gravaUsuario with the original, and then reloads both list and boxes.
 * Grid row i must stay usuarios_[i], so the grid cannot be sorted on its own.
 */
#include "app/TFrm_SENHA_Unit.h"

#include "platform/ui/Mensagens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog push buttons are auto-default, so Enter in a text box would press one of them,
    // perhaps closing the window or saving.
    b->setAutoDefault(false);
    return b;
}

void maiusculasAoSair(QLineEdit* caixa)
{
    // Converts when the box is left or Enter is pressed, not at each key, so the cursor does not
    // jump while typing. setText does not emit editingFinished, so the handler does not call
    // itself.
    QObject::connect(caixa, &QLineEdit::editingFinished, caixa, [caixa] { caixa->setText(caixa->text().toUpper()); });
}

}  // namespace

TFrm_SENHA_Unit::TFrm_SENHA_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_SENHA_Unit"));
    setWindowTitle(QStringLiteral("Senha"));
    auto* raiz = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("ADMINISTRAÇÃO DE SENHAS"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    auto* sair = botao(QStringLiteral("Sair"), "fbtn_sair", this);
    cabecalho->addWidget(titulo, 1);
    cabecalho->addWidget(sair);
    raiz->addLayout(cabecalho);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    auto* lista = new QWidget(PageControl1);
    auto* colunaLista = new QVBoxLayout(lista);
    DBGrid1 = new QTableWidget(0, 1, lista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Usuário")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setVisible(false);
    colunaLista->addWidget(DBGrid1);
    PageControl1->addTab(lista, QStringLiteral("Lista"));

    auto* edicao = new QWidget(PageControl1);
    auto* colunaEdicao = new QVBoxLayout(edicao);
    auto* campos = new QFormLayout;
    Ed_USUNUMUNI = new QLineEdit(edicao);
    Ed_USUNUMUNI->setObjectName(QStringLiteral("Ed_USUNUMUNI"));
    Ed_USUNUMUNI->setMaxLength(2);
    Ed_USUSENHA = new QLineEdit(edicao);
    Ed_USUSENHA->setObjectName(QStringLiteral("Ed_USUSENHA"));
    Ed_USUSENHA->setMaxLength(5);
    Ed_USUSENHA->setEchoMode(QLineEdit::Password);
    Ed_USUSENHA->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));  // '#'
    // The stored password is not loaded into the box; the placeholder tells the user that leaving
    // it blank keeps the present one.
    Ed_USUSENHA->setPlaceholderText(QStringLiteral("(mantida)"));
    Ed_USUDESUSU = new QLineEdit(edicao);
    Ed_USUDESUSU->setObjectName(QStringLiteral("Ed_USUDESUSU"));
    Ed_USUDESUSU->setMaxLength(30);
    maiusculasAoSair(Ed_USUSENHA);
    maiusculasAoSair(Ed_USUDESUSU);
    campos->addRow(QStringLiteral("Unidade:"), Ed_USUNUMUNI);
    campos->addRow(QStringLiteral("Senha:"), Ed_USUSENHA);
    campos->addRow(QStringLiteral("Usuário:"), Ed_USUDESUSU);
    colunaEdicao->addLayout(campos);
    CheckListBox1 = new QListWidget(edicao);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setFlow(QListView::LeftToRight);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setGridSize(QSize(140, 22));
    colunaEdicao->addWidget(CheckListBox1, 1);
    auto* botoes = new QHBoxLayout;
    btnAlterar = botao(QStringLiteral("Alterar/Gravar"), "btnAlterar", edicao);
    auto* fechar = botao(QStringLiteral("Fechar"), "fbtn_fechar", edicao);
    botoes->addStretch();
    botoes->addWidget(btnAlterar);
    botoes->addWidget(fechar);
    colunaEdicao->addLayout(botoes);
    PageControl1->addTab(edicao, QStringLiteral("Edição"));

    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnAlterar, &QPushButton::clicked, this, &TFrm_SENHA_Unit::btnAlterarClick);
    // Connected only after both tabs exist: adding the first tab already emits currentChanged, and
    // CarregaUsuario would then use boxes not yet created. As it runs on each change of tab, edits
    // not saved are replaced by the values in usuarios_.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrm_SENHA_Unit::CarregaUsuario);

    carregaLista(0);
    // Called directly because no tab changes at this point, so the signal would not fill the
    // boxes.
    CarregaUsuario();
}

void TFrm_SENHA_Unit::carregaLista(int linha)
{
    QString erro;
    // After a failed read the grid is still filled, from whatever usuarios_ then holds, so the two
    // keep matching.
    if (!carregaUsuarios(usuarios_, &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os usuários.\n") + erro);
    DBGrid1->setRowCount(usuarios_.size());
    for (int i = 0; i < usuarios_.size(); ++i)
        DBGrid1->setItem(i, 0, new QTableWidgetItem(usuarios_[i].nome));
    // The wanted row is kept within the list: row 7 with 6 users left becomes row 5. An empty list
    // must be skipped, since the upper bound would be -1, below the lower one.
    if (!usuarios_.isEmpty())
        DBGrid1->setCurrentCell(qBound(0, linha, int(usuarios_.size()) - 1), 0);
}

// Falls back to the first user when the grid has no usable current row, so -1 means only that
// there are no users.
int TFrm_SENHA_Unit::linhaAtual() const
{
    const int linha = DBGrid1->currentRow();
    if (linha >= 0 && linha < usuarios_.size())
        return linha;
    return usuarios_.isEmpty() ? -1 : 0;
}

void TFrm_SENHA_Unit::CarregaUsuario()
{
    // Hidden while it is refilled, which spares a repaint for each item added.
    CheckListBox1->setVisible(false);
    CheckListBox1->clear();
    // Cleared for each user shown, so a password typed for one is not saved to the next one
    // selected.
    Ed_USUSENHA->clear();
    const int linha = linhaAtual();
    if (linha >= 0) {
        const Usuario& u = usuarios_[linha];
        Ed_USUNUMUNI->setText(u.unidade);
        Ed_USUDESUSU->setText(u.nome);
        const QVector<bool> marcas = marcasDosDireitos(u.direitos);
        for (int n = 0; n < marcas.size(); ++n) {
            // Numbers start at 1 and are padded to three digits: n = 0 gives MORVA001 and n = 11
            // gives MORVA012. Passing the list as parent adds the item to it, in the order of
            // marcas.
            auto* item = new QListWidgetItem(QStringLiteral("MORVA%1").arg(n + 1, 3, 10, QLatin1Char('0')), CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(marcas[n] ? Qt::Checked : Qt::Unchecked);
        }
    } else {
        Ed_USUNUMUNI->clear();
        Ed_USUDESUSU->clear();
    }
    CheckListBox1->setVisible(true);
}

void TFrm_SENHA_Unit::btnAlterarClick()
{
    const int linha = linhaAtual();
    if (linha < 0) {
        ui::informa(QStringLiteral("Informação"), QStringLiteral("Operação cancelada, tente mais tarde."));
        return;
    }
    QVector<bool> marcas;
    // Read back by position, so item n must still stand for right n, as CarregaUsuario laid them
    // out.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        marcas.append(CheckListBox1->item(i)->checkState() == Qt::Checked);
    const Usuario original = usuarios_[linha];
    // The name is put in upper case again here, so the result does not depend on the box having
    // lost the focus first.
    const Usuario novo{Ed_USUNUMUNI->text(), Ed_USUDESUSU->text().toUpper(), direitosDasMarcas(marcas)};
    if (!gravaUsuario(original, novo, Ed_USUSENHA->text()))
        ui::informa(QStringLiteral("Informação"), QStringLiteral("Operação cancelada, tente mais tarde."));
    // Runs after a failure too: the boxes go back to what was read from the store, and the same
    // row stays selected.
    carregaLista(linha);
    CarregaUsuario();
}
