/*
 * A dialog with two pages over one catalogue: page 0 lists the records in a grid, page 1 edits one
 * of them through boxes bound to columns. The catalogue object reads and writes the rows, while
 * the bindings carry values into the boxes and back. Novo and Editar set the mode, fill the boxes
 * and turn to page 1. Gravar reads the boxes, writes, reloads the list and places the grid on the
 * saved row. The mode decides what the boxes yield: an insertion takes them even when unchanged,
 * an edit only what differs from the loaded text. Hooks run before a deletion, before and after a
 * save, and when the row changes.
 */
#include "app/JanelaCatalogo.h"

#include "app/Sessao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

const QString JanelaCatalogo::kFalhaInclusao = QStringLiteral("Erro ao tentar adicionar registro, tente mais tarde.");
const QString JanelaCatalogo::kFalhaEdicao = QStringLiteral("Erro ao tentar editar registro, tente mais tarde.");
const QString JanelaCatalogo::kFalhaGravacao = QStringLiteral("Erro ao tentar gravar registro, tente mais tarde.");
const QString JanelaCatalogo::kPerguntaExclusao = QStringLiteral("Tem certeza que deseja excluir este registro ?");

namespace {

// A number as the boxes show it: decimal comma, no digits lost.
QString numeroNaCaixa(const QVariant& valor)
{
    // A null gives an empty box, so it stays distinct from a stored zero, which shows as "0".
    if (valor.isNull())
        return {};
    // Six fixed decimals, then the trailing zeros go: 12.5 becomes "12.500000", "12.5" and finally
    // "12,5". The point stops the loop, so 100 becomes "100." and then "100" without losing its
    // own zeros.
    QString texto = QString::number(valor.toDouble(), 'f', 6);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString textoNaGrade(const QVariant& valor, JanelaCatalogo::Tipo tipo)
{
    // Tested before the conversions, so that a null shows as an empty cell and not as a zero
    // amount.
    if (valor.isNull())
        return {};
    switch (tipo) {
    case JanelaCatalogo::Tipo::Dinheiro:
    case JanelaCatalogo::Tipo::PrecoUnitario: return ui::dinheiroBR(db::Dinheiro::deValor(valor));
    case JanelaCatalogo::Tipo::Numero: return numeroNaCaixa(valor);
    case JanelaCatalogo::Tipo::Data: return ui::dataBR(valor.toDate());
    default: return valor.toString();
    }
}

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog a push button is auto-default, and Enter typed in a box would press it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

JanelaCatalogo::JanelaCatalogo(const QString& titulo, DefinicaoDeCatalogo definicao, QWidget* dono)
    : QDialog(dono), catalogo_(std::move(definicao))
{
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    // The pages are addressed by the order in which they are added here: 0 is the list, 1 the edit
    // page.
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    raiz->addWidget(Notebook1);

    auto* pagina1 = new QWidget(Notebook1);
    pagina1->setObjectName(QStringLiteral("PAGINA1"));
    auto* linha1 = new QHBoxLayout(pagina1);
    auto* esquerda = esquerda_ = new QVBoxLayout;
    busca_ = new QHBoxLayout;
    rotuloLocalizar_ = new QLabel(QStringLiteral("LOCALIZAR :"), pagina1);
    busca_->addWidget(rotuloLocalizar_);
    esquerda->addLayout(busca_);
    DBGrid1 = new QTableWidget(pagina1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    esquerda->addWidget(DBGrid1, 1);
    linha1->addLayout(esquerda, 1);
    auto* direita = botoesDaLista_ = new QVBoxLayout;
    sbNovo = botao(QStringLiteral("Novo"), "sbNovo", pagina1);
    sbEditar = botao(QStringLiteral("Editar"), "sbEditar", pagina1);
    sbExcluir = botao(QStringLiteral("Excluir"), "sbExcluir", pagina1);
    sbFechar = botao(textos.fecha, "sbFechar", pagina1);
    for (QPushButton* b : {sbNovo, sbEditar, sbExcluir})
        direita->addWidget(b);
    direita->addStretch();
    direita->addWidget(sbFechar);
    linha1->addLayout(direita);
    Notebook1->addWidget(pagina1);

    auto* pagina2 = new QWidget(Notebook1);
    pagina2->setObjectName(QStringLiteral("PAGINA2"));
    auto* coluna2 = new QVBoxLayout(pagina2);
    dados_ = new QWidget(pagina2);
    coluna2->addWidget(dados_, 1);
    auto* rodape = new QHBoxLayout;
    LBSTATUS = new QLabel(pagina2);
    LBSTATUS->setObjectName(QStringLiteral("LBSTATUS"));
    SBGRAVA = botao(QStringLiteral("Gravar"), "SBGRAVA", pagina2);
    SBCANCELA = botao(QStringLiteral("Cancelar"), "SBCANCELA", pagina2);
    rodape->addWidget(LBSTATUS);
    rodape->addStretch();
    rodape->addWidget(SBGRAVA);
    rodape->addWidget(SBCANCELA);
    coluna2->addLayout(rodape);
    Notebook1->addWidget(pagina2);

    connect(sbNovo, &QPushButton::clicked, this, [this] { sbNovoClick(); });
    connect(sbEditar, &QPushButton::clicked, this, [this] { sbEditarClick(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { sbEditarClick(); });
    connect(sbExcluir, &QPushButton::clicked, this, [this] { sbExcluirClick(); });
    // The signal also carries the column and the previous cell; only the new row, its first
    // argument, is used.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha) { aoMudarDeLinha(linha); });
    connect(sbFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(SBGRAVA, &QPushButton::clicked, this, [this] { SBGRAVAClick(); });
    connect(SBCANCELA, &QPushButton::clicked, this, [this] { SBCANCELAClick(); });
    // With an empty column name the search box exists but localiza() returns at once, until a
    // column is defined.
    defineLocalizador(QString(), 2);
    Notebook1->setCurrentIndex(0);
}

// Index 0 is the search row, so the widget lands between it and the grid; a later one goes above
// those inserted earlier.
void JanelaCatalogo::insereAcimaDaGrade(QWidget* widget) { esquerda_->insertWidget(1, widget); }

void JanelaCatalogo::adicionaBotaoDaLista(QPushButton* botao)
{
    botao->setAutoDefault(false);
    // Position 3 follows Novo, Editar and Excluir and precedes the stretch that pushes Fechar
    // down. A later button lands above the ones added before it.
    botoesDaLista_->insertWidget(3, botao);
}

void JanelaCatalogo::defineColunasDaGrade(const QList<ColunaDaGrade>& colunas)
{
    // Stored before preencheGrade() runs, since that walks this list to fill the cells.
    colunasDaGrade_ = colunas;
    QStringList titulos;
    for (const ColunaDaGrade& c : colunas)
        titulos << c.titulo;
    DBGrid1->setColumnCount(colunas.size());
    DBGrid1->setHorizontalHeaderLabels(titulos);
    preencheGrade();
}

// Can be called again to change the search. Without a box it keeps the current one, or creates a
// text box the first time, and only the column and prefix length change; with a box, that one
// takes the place of the old.
void JanelaCatalogo::defineLocalizador(const QString& coluna, int caracteres, QWidget* caixa)
{
    colunaDeLocalizar_ = coluna;
    caracteresDeLocalizar_ = caracteres;
    if (!caixa) {
        if (localizador_)
            return;
        auto* linha = new QLineEdit(this);
        linha->setObjectName(QStringLiteral("MKLOOK"));
        caixa = linha;
    }
    // Passing the current box again must stop here, or the next step would delete the very box
    // being installed.
    if (localizador_ == caixa)
        return;
    // The dialog disposes of the replaced box, even one a caller supplied, so pointers to it must
    // not be kept. Deleting it also removes it from the layout and drops its connections.
    delete localizador_;
    localizador_ = caixa;
    busca_->addWidget(caixa, 1);
    if (auto* linha = qobject_cast<QLineEdit*>(caixa))
        connect(linha, &QLineEdit::textChanged, this, &JanelaCatalogo::localiza);
    else if (auto* combo = qobject_cast<QComboBox*>(caixa))
        connect(combo, &QComboBox::currentTextChanged, this, &JanelaCatalogo::localiza);
}

// Null when the search box is a combo or another kind of widget.
QLineEdit* JanelaCatalogo::caixaDeLocalizar() const { return qobject_cast<QLineEdit*>(localizador_); }

void JanelaCatalogo::vincula(const QString& coluna, QWidget* caixa, Tipo tipo)
{
    // The order of binding is the order in which boxes are loaded and read, so it also decides
    // which of several invalid boxes is reported first.
    vinculos_.append(Vinculo{coluna, caixa, tipo, false, {}, {}});
}

QComboBox* JanelaCatalogo::caixaDeOpcoes(const QString& coluna, const QStringList& entradas, bool primeiroCaractere)
{
    auto* combo = new QComboBox(dados_);
    combo->addItems(entradas);
    // Starts with nothing chosen; addItems() would otherwise leave the first entry selected.
    combo->setCurrentIndex(-1);
    // With primeiroCaractere only the first letter of the entry is stored, so an entry "A - Ativo"
    // is written as "A". Entries should then differ in that letter, because loading picks the
    // first match.
    vinculos_.append(Vinculo{coluna, combo, Tipo::Opcoes, primeiroCaractere, {}, {}});
    return combo;
}

void JanelaCatalogo::carregaLinhas()
{
    // A list that could not be read is said so, never shown as empty.
    if (!catalogo_.carrega())
        ui::erro(QStringLiteral("Erro"), catalogo_.erro());
    preencheGrade();
}

void JanelaCatalogo::preencheGrade()
{
    const auto& linhas = catalogo_.linhas();
    DBGrid1->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        for (int c = 0; c < colunasDaGrade_.size(); ++c) {
            const ColunaDaGrade& col = colunasDaGrade_[c];
            // The table owns its items and deletes the one a cell held before, so refilling needs
            // no clearing.
            auto* celula = new QTableWidgetItem(textoNaGrade(linhas[i].value(col.coluna), col.tipo));
            if (col.tipo == Tipo::Dinheiro || col.tipo == Tipo::PrecoUnitario || col.tipo == Tipo::Numero
                || col.tipo == Tipo::Inteiro)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(i, c, celula);
        }
    }
    if (!linhas.isEmpty())
        posicionaEm(0);
    // The rows were read again: the current one may have changed in place.
    aoMudarDeLinha(linhaAtual());
}

void JanelaCatalogo::posicionaEm(int linha)
{
    // Out-of-range rows, negative ones included, leave the selection as it is. Callers rely on
    // this to pass rowCount() - 1 for an empty grid, which is -1.
    if (linha < 0 || linha >= DBGrid1->rowCount())
        return;
    DBGrid1->setCurrentCell(linha, 0);
    DBGrid1->selectRow(linha);
}

int JanelaCatalogo::linhaAtual() const
{
    const int linha = DBGrid1->currentRow();
    // Checked against the records as well as the grid, because during a reload the catalogue
    // changes before the grid is refilled.
    return linha >= 0 && linha < catalogo_.linhas().size() ? linha : -1;
}

const QSqlRecord* JanelaCatalogo::registroAtual() const
{
    const int linha = linhaAtual();
    // Points into the catalogue's own list, so copy the record before anything that reloads the
    // rows.
    return linha < 0 ? nullptr : &catalogo_.linhas()[linha];
}

bool JanelaCatalogo::editando() const { return modo_ != Modo::Navegando; }

bool JanelaCatalogo::incluindo() const { return modo_ == Modo::Incluindo; }

void JanelaCatalogo::mostraPagina(int pagina) { Notebook1->setCurrentIndex(pagina); }

void JanelaCatalogo::localiza(const QString& texto)
{
    if (colunaDeLocalizar_.isEmpty())
        return;
    // With a limit of 2, typing "MAR" searches for "MA"; a limit of zero or less uses the whole
    // text.
    const QString prefixo = caracteresDeLocalizar_ > 0 ? texto.left(caracteresDeLocalizar_) : texto;
    posicionaEm(catalogo_.localiza(colunaDeLocalizar_, prefixo));
}

// Fills each bound box and remembers the text it was given, which leCampos() compares later to
// tell an edited box from an untouched one. A column absent from the map loads as null.
void JanelaCatalogo::carregaCampos(const QVariantMap& linha)
{
    for (Vinculo& v : vinculos_) {
        const QVariant valor = linha.value(v.coluna);
        v.valorCarregado = valor;
        if (auto* combo = qobject_cast<QComboBox*>(v.caixa)) {
            int indice = -1;
            const QString texto = valor.toString();
            for (int i = 0; i < combo->count() && !texto.isEmpty(); ++i) {
                const QString entrada = combo->itemText(i);
                // In first-letter mode the stored value must be exactly one character: "A" selects
                // "A - Ativo", but "AB" selects nothing. Otherwise the whole entry must match.
                if (v.primeiroCaractere ? entrada.left(1) == texto.left(1) && texto.size() == 1 : entrada == texto) {
                    indice = i;
                    break;
                }
            }
            combo->setCurrentIndex(indice);
            // A stored value matching no entry leaves the combo blank and a blank text remembered,
            // so an edit that does not touch the combo keeps that value in the record.
            v.textoCarregado = combo->currentText();
        } else if (auto* caixa = qobject_cast<QLineEdit*>(v.caixa)) {
            QString texto;
            switch (v.tipo) {
            case Tipo::Numero:
            case Tipo::Dinheiro:
            case Tipo::PrecoUnitario: texto = numeroNaCaixa(valor); break;
            case Tipo::Data: texto = valor.isNull() ? QString() : ui::dataBR(valor.toDate()); break;
            default: texto = valor.toString(); break;
            }
            caixa->setText(texto);
            v.textoCarregado = texto;
        }
    }
}

// Adds the values to write to the map and stops at the first box that does not convert, returning
// false. In an edit an unchanged box adds nothing, so an empty map means there is nothing to
// write.
bool JanelaCatalogo::leCampos(QVariantMap& valores)
{
    for (const Vinculo& v : vinculos_) {
        if (auto* combo = qobject_cast<QComboBox*>(v.caixa)) {
            const QString texto = combo->currentText();
            if (texto == v.textoCarregado && modo_ == Modo::Editando)
                continue;
            // A blank combo is written as null, not as an empty string.
            valores[v.coluna] = texto.isEmpty() ? QVariant() : QVariant(v.primeiroCaractere ? texto.left(1) : texto);
            continue;
        }
        auto* caixa = qobject_cast<QLineEdit*>(v.caixa);
        // A disabled text box adds nothing; in an insertion the column keeps whatever initial
        // value the map already holds.
        if (!caixa || !caixa->isEnabled())
            continue;
        const QString texto = caixa->text();
        // An untouched box keeps the stored value exactly.
        if (modo_ == Modo::Editando && texto == v.textoCarregado)
            continue;
        // Blank text means null for every type, so clearing a number or a date is accepted and not
        // treated as a failed conversion.
        if (texto.trimmed().isEmpty()) {
            valores[v.coluna] = QVariant();
            continue;
        }
        bool ok = true;
        switch (v.tipo) {
        case Tipo::Inteiro: valores[v.coluna] = texto.trimmed().toInt(&ok); break;
        case Tipo::Numero:
        case Tipo::PrecoUnitario: valores[v.coluna] = ui::leNumeroBR(texto.trimmed(), &ok); break;
        // An amount is stored as the cent the grid shows ("12,345" is 12,35).
        case Tipo::Dinheiro:
            valores[v.coluna] = db::Dinheiro::deReais(ui::leNumeroBR(texto.trimmed(), &ok)).comoImpresso().reais();
            break;
        case Tipo::Data: valores[v.coluna] = ui::leDataBR(texto.trimmed(), &ok); break;
        default: valores[v.coluna] = texto; break;
        }
        if (!ok)
            return recusaCampo(caixa);
    }
    return true;
}

bool JanelaCatalogo::recusaCampo(QWidget* caixa)
{
    // The remembered box is how SBGRAVAClick() tells a bad entry, which keeps the edit open, from
    // other refusals, which end it.
    campoRecusado_ = caixa;
    return false;
}

void JanelaCatalogo::sbNovoClick()
{
    LBSTATUS->setText(textos.statusAdicionar);
    novo_.clear();
    // Set before aoNovo(), which therefore receives the unit already filled in and can add to or
    // replace it.
    if (!colunaDaUnidade_.isEmpty())
        novo_[colunaDaUnidade_] = sessao().UnidadeAtual;
    aoNovo(novo_);
    modo_ = Modo::Incluindo;
    // The map outlives this call: SBGRAVAClick() starts from it, so initial values without a box
    // of their own are inserted too.
    carregaCampos(novo_);
    mostraPagina(1);
}

void JanelaCatalogo::sbEditarClick()
{
    const QSqlRecord* atual = registroAtual();
    if (!atual) {
        ui::erro(textos.legendaEdicao, kFalhaEdicao);
        return;
    }
    LBSTATUS->setText(textos.statusEditar);
    // A copy of the row as it was read. The update receives it along with the changes, and it
    // supplies the key columns that were not edited.
    original_ = *atual;
    QVariantMap linha;
    for (int i = 0; i < atual->count(); ++i)
        linha[atual->fieldName(i)] = atual->value(i);
    modo_ = Modo::Editando;
    carregaCampos(linha);
    mostraPagina(1);
}

void JanelaCatalogo::sbExcluirClick()
{
    const QSqlRecord* atual = registroAtual();
    if (!atual) {
        ui::erro(textos.legendaExclusao, kFalhaEdicao);
        mostraPagina(0);
        return;
    }
    // Copied because the pointer leads into the list that carregaLinhas() reads again below.
    const QSqlRecord linha = *atual;
    // podeExcluir() comes first, so the user is not asked about a record that may not be deleted.
    if (podeExcluir(linha) && ui::pergunta(textos.legendaPergunta, kPerguntaExclusao)) {
        const int posicao = linhaAtual();
        if (!catalogo_.exclui(linha))
            ui::erro(textos.legendaExclusao, kFalhaEdicao);
        carregaLinhas();
        // Stays at the same position, or on the new last row: deleting row 4 of five leaves four
        // rows and selects 3.
        posicionaEm(qMin(posicao, DBGrid1->rowCount() - 1));
    }
    modo_ = Modo::Navegando;
    mostraPagina(0);
}

// Ends in one of three ways: an invalid box keeps the edit page open, a refusal or failed write
// goes through falhaGravacao() back to the list, and success reloads the list and selects the
// saved record.
void JanelaCatalogo::SBGRAVAClick()
{
    if (modo_ == Modo::Navegando) {
        mostraPagina(0);
        return;
    }
    QVariantMap valores = modo_ == Modo::Incluindo ? novo_ : QVariantMap();
    // Cleared so that a box refused in an earlier attempt is not blamed for this one.
    campoRecusado_ = nullptr;
    const bool lidos = leCampos(valores);
    if (!lidos && campoRecusado_) {
        // A box that does not convert loses nothing: it is named and the
        // edit goes on with everything as typed (an imported picture too).
        QString nome = campoRecusado_->objectName();
        // The caption comes from the label whose buddy is the box, as poeNaGrade() sets it,
        // without its shortcut mark; failing that, the object name is shown.
        for (QLabel* rotulo : findChildren<QLabel*>()) {
            if (rotulo->buddy() == campoRecusado_) {
                nome = rotulo->text().remove(QLatin1Char('&')).trimmed();
                break;
            }
        }
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("O conteúdo do campo \"") + nome
                                                 + QStringLiteral("\" não é válido; corrija-o antes de gravar."));
        campoRecusado_->setFocus();
        return;
    }
    if (!lidos || !preparaGravacao(valores)) {
        falhaGravacao();
        return;
    }
    bool ok = true;
    if (modo_ == Modo::Incluindo)
        ok = insereLinha(valores);
    else if (!valores.isEmpty())
        ok = catalogo_.altera(original_, valores);
    if (!ok) {
        falhaGravacao();
        return;
    }
    // The key to look for after the reload. An edited key column uses its new value, the rest come
    // from the original row: if a two-column key changes only its second part from 5 to 7, the
    // first part is taken from original_.
    QVariantMap chave = valores;
    if (modo_ == Modo::Editando) {
        for (const QString& coluna : catalogo_.definicao().chave) {
            if (!chave.contains(coluna))
                chave[coluna] = original_.value(coluna);
        }
    }
    modo_ = Modo::Navegando;
    // Runs after the mode is reset, so editando() is already false in it, and before the reload,
    // so that whatever it stores is read into the list.
    aposGravar(valores);
    carregaLinhas();
    // Must follow the reload, because refilling the grid moves to the first row.
    posicionaEm(catalogo_.localizaChave(chave));
    mostraPagina(0);
}

// Leaves the edit and returns to the list; what was typed is not kept. A reason left in
// motivoDaRecusa_ replaces the general message and is cleared so that it cannot appear for a later
// failure.
void JanelaCatalogo::falhaGravacao()
{
    modo_ = Modo::Navegando;
    ui::erro(textos.legendaGravacao, motivoDaRecusa_.isEmpty() ? kFalhaGravacao : motivoDaRecusa_);
    motivoDaRecusa_.clear();
    // Taken before the reload, which would move the selection to the first row.
    const int posicao = linhaAtual();
    carregaLinhas();
    posicionaEm(posicao);
    mostraPagina(0);
}

void JanelaCatalogo::SBCANCELAClick()
{
    // Nothing is written and the boxes keep their text, since the next Novo or Editar loads them
    // afresh.
    modo_ = Modo::Navegando;
    mostraPagina(0);
}

QLineEdit* JanelaCatalogo::caixaDeTexto(const QString& coluna, int tamanho, Tipo tipo)
{
    auto* linha = new QLineEdit(paginaDeDados());
    // A size of zero or less keeps the default limit of QLineEdit.
    if (tamanho > 0)
        linha->setMaxLength(tamanho);
    vincula(coluna, linha, tipo);
    return linha;
}

// Places field n counting from 0, filling downwards, with two grid columns per block for caption
// and box. With porColuna 5, field 7 goes to row 2, its caption in column 2 and its box in column
// 3. porColuna must not be zero.
QLabel* JanelaCatalogo::poeNaGrade(QGridLayout* grade, int n, int porColuna, const char* rotulo,
                                   const QString& coluna, QWidget* caixa)
{
    caixa->setObjectName(QStringLiteral("Ed_") + coluna);
    auto* legenda = new QLabel(QString::fromUtf8(rotulo), paginaDeDados());
    legenda->setBuddy(caixa);
    grade->addWidget(legenda, n % porColuna, (n / porColuna) * 2);
    grade->addWidget(caixa, n % porColuna, (n / porColuna) * 2 + 1);
    return legenda;
}

void JanelaCatalogo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Set again at each showing, because textos may have changed since the constructor read it.
    sbFechar->setText(textos.fecha);
    // A dialog can be shown more than once; the key handling is installed only the first time.
    if (teclasInstaladas_)
        return;
    teclasInstaladas_ = true;
    // The window sees the keys before its boxes (the grid keeps its arrows).
    ui::setasNavegam(this, DBGrid1);
    ui::escFecha(this);
}

