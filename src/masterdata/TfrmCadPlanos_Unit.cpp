/*
 * Lists the fee plan rows of one student in a grid and edits them, one at a time, in the box panel
 * below it. The student comes from the student window already open at construction or from the
 * search; carregaGrade then reads the rows into linhas_ and Navega sets the buttons from the
 * result. Adding and editing share the panel, and emEdicao_ tells them apart: it holds the stored
 * row being changed, or nothing for a new one. Saving and cancelling both leave through
 * emEdicao(false) and Navega, which return the dialog to browsing.
 */
#include "masterdata/TfrmCadPlanos_Unit.h"
#include "db/Dinheiro.h"

#include "app/Sessao.h"
#include "masterdata/AlunoEmTela.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Planos.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/TextoDigitado.h"
#include "db/Rgm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

const QString TfrmCadPlanos_Unit::kDataInvalida = QStringLiteral("A data não pode ser inválida ou nula.");
const QString TfrmCadPlanos_Unit::kFalhaGravacao = QStringLiteral("Houve um erro ao gravar. Tente novamente mais tarde.");
const QString TfrmCadPlanos_Unit::kPerguntaExclusao = QStringLiteral("Tem certeza que deseja excluir este registro?");

namespace {

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Qt makes the push buttons of a dialog auto-default, so Enter in a box would press one of
    // them; this turns that off.
    b->setAutoDefault(false);
    return b;
}

QLabel* valorDoCabecalho(const char* nome, QWidget* pai)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // Keeps the field's place in the header while no student is shown and the label is empty.
    l->setMinimumWidth(60);
    return l;
}

// A null column gives an empty cell, so it can be told from a stored zero. The value and the
// discount percentage both pass through here.
QString numeroNaGrade(const QVariant& v) { return v.isNull() ? QString() : ui::dinheiroBR(db::Dinheiro::deValor(v)); }

// A number as its box shows it, every digit kept ("12,5").
QString numeroNaCaixa(const QVariant& v)
{
    if (v.isNull())
        return {};
    // Six fixed decimals, then the trailing zeros and a bare point are cut: 12.5 goes "12.500000",
    // "12.5", "12,5", and 100 goes "100.000000", "100.", "100". The point always written here
    // stops the loop before it eats the zeros of the whole part.
    QString texto = QString::number(v.toDouble(), 'f', 6);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

TfrmCadPlanos_Unit::TfrmCadPlanos_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frmCadPlanos_Unit"));
    setWindowTitle(QStringLiteral("Cadastro de Planos"));
    // Unit and year are taken once, so every read and write of this dialog keeps to them even if
    // the session changes while it is open.
    unidade_ = sessao().UnidadeAtual;
    ano_ = sessao().anoOuAtual();

    auto* raiz = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    lRGM = valorDoCabecalho("lRGM", this);
    lAlu = valorDoCabecalho("lAlu", this);
    lSer = valorDoCabecalho("lSer", this);
    lTur = valorDoCabecalho("lTur", this);
    const std::pair<const char*, QLabel*> campos[] = {
        {"RGM:", lRGM}, {"ALUNO:", lAlu}, {"SÉRIE:", lSer}, {"TURMA:", lTur}};
    for (const auto& [rotulo, valor] : campos) {
        cabecalho->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        cabecalho->addWidget(valor, valor == lAlu ? 1 : 0);
    }
    BTNPesquisar = botao(QStringLiteral("Pesquisar"), "BTNPesquisar", this);
    auto* fechar = botao(QStringLiteral("Fechar"), "btFechar", this);
    fechar->setToolTip(QStringLiteral("Fechar"));
    cabecalho->addWidget(BTNPesquisar);
    cabecalho->addWidget(fechar);
    raiz->addLayout(cabecalho);

    auto* barra = new QHBoxLayout;
    btIns = botao(QStringLiteral("Adicionar"), "btIns", this);
    btAlt = botao(QStringLiteral("Editar"), "btAlt", this);
    btExc = botao(QStringLiteral("Excluir"), "btExc", this);
    btGra = botao(QStringLiteral("Gravar"), "btGra", this);
    btCan = botao(QStringLiteral("Cancelar"), "btCan", this);
    for (QPushButton* b : {btIns, btAlt, btExc, btGra, btCan})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);

    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Nº da Parcela"), QStringLiteral("Vencimento"),
                                        QStringLiteral("Valor"), QStringLiteral("Percentual de Desconto"),
                                        QStringLiteral("Tipo de Pagamento")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    raiz->addWidget(DBGrid1, 1);

    pDados = new QGroupBox(QStringLiteral("Dados do Plano"), this);
    pDados->setObjectName(QStringLiteral("pDados"));
    auto* dados = new QGridLayout(pDados);
    parcela_ = new QComboBox(pDados);
    parcela_->setObjectName(QStringLiteral("Ed_PLANNUMPAR"));
    // The items run from "01" to "13". mostraCampos looks a stored parcel up by this exact text,
    // so the two-digit form must match what PLANNUMPAR holds.
    for (int p = 1; p <= 13; ++p)
        parcela_->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
    vencimento_ = new QLineEdit(pDados);
    vencimento_->setObjectName(QStringLiteral("Ed_PLANDATVEN"));
    // The 0 places accept a digit but do not demand one, so an empty or half-typed date can leave
    // the box; btGraClick is where it is checked.
    vencimento_->setInputMask(QStringLiteral("00/00/0000;_"));
    valor_ = new QLineEdit(pDados);
    valor_->setObjectName(QStringLiteral("Ed_PLANVALCAR"));
    percentual_ = new QLineEdit(pDados);
    percentual_->setObjectName(QStringLiteral("Ed_PLANPERDES"));
    const std::pair<const char*, QWidget*> caixas[] = {{"Número da Parcela:", parcela_},
                                                       {"Data do Vencimento:", vencimento_},
                                                       {"Valor do Título:", valor_},
                                                       {"Percentual de Desconto:", percentual_}};
    int n = 0;
    for (const auto& [rotulo, caixa] : caixas) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), pDados);
        r->setBuddy(caixa);
        // Two label and box pairs per row: the third pair (n = 2) lands in row 1, columns 0 and 1,
        // the fourth (n = 3) in row 1, columns 2 and 3.
        dados->addWidget(r, n / 2, (n % 2) * 2);
        dados->addWidget(caixa, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    raiz->addWidget(pDados);

    auto* status = new QStatusBar(this);
    painel0_ = new QLabel(status);
    painel0_->setObjectName(QStringLiteral("painel0"));
    painel1_ = new QLabel(status);
    painel1_->setObjectName(QStringLiteral("painel1"));
    status->addWidget(painel0_, 1);
    status->addWidget(painel1_, 1);
    status->setSizeGripEnabled(false);
    raiz->addWidget(status);

    connect(BTNPesquisar, &QPushButton::clicked, this, &TfrmCadPlanos_Unit::BTNPesquisarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(btIns, &QPushButton::clicked, this, &TfrmCadPlanos_Unit::btInsClick);
    connect(btAlt, &QPushButton::clicked, this, &TfrmCadPlanos_Unit::btAltClick);
    connect(btExc, &QPushButton::clicked, this, &TfrmCadPlanos_Unit::btExcClick);
    connect(btGra, &QPushButton::clicked, this, &TfrmCadPlanos_Unit::btGraClick);
    connect(btCan, &QPushButton::clicked, this, &TfrmCadPlanos_Unit::btCanClick);

    // Without a student only the search and closing are offered: the panel is off, the boxes are
    // blank and all five row buttons are disabled.
    pDados->setEnabled(false);
    mostraCampos(nullptr);
    SetaBts1(false, false, false);
    SetaBts2(false, false);
    // Opened while the Tovane student window shows a student: that student.
    if (const auto tela = masterdata::alunoDaJanelaTovane(); tela && tela->registro.encontrado()) {
        // rgm_ must be set before carregaGrade, which reads by it, and the header before Navega,
        // which looks at lRGM to decide whether rows may be added.
        rgm_ = tela->rgm;
        lRGM->setText(masterdata::textoDe(tela->registro.aluno, "ALUNUMMAT"));
        lAlu->setText(masterdata::textoDe(tela->registro.aluno, "ALUNOMALU"));
        lSer->setText(masterdata::textoDe(tela->registro.historico, "HISNUMSER"));
        lTur->setText(masterdata::textoDe(tela->registro.historico, "HISTIPTUR"));
        carregaGrade();
        Navega();
    }
}

// The flags stand for add, edit and delete, in that order.
void TfrmCadPlanos_Unit::SetaBts1(bool a, bool b, bool c)
{
    btIns->setEnabled(a);
    btAlt->setEnabled(b);
    btExc->setEnabled(c);
}

// The flags stand for save and cancel, in that order.
void TfrmCadPlanos_Unit::SetaBts2(bool a, bool b)
{
    btGra->setEnabled(a);
    btCan->setEnabled(b);
}

// Puts buttons and status texts back to browsing, judged from linhas_ and the header, so it has to
// run after both are up to date. Editing and deleting need at least one row.
void TfrmCadPlanos_Unit::Navega()
{
    const bool temLinhas = !linhas_.isEmpty();
    // Rows are added only under a student shown in the header.
    SetaBts1(!lRGM->text().isEmpty(), temLinhas, temLinhas);
    painel0_->setText(QStringLiteral(" Registro(s): ") + QString::number(linhas_.size()));
    painel1_->setText(QStringLiteral(" Lendo Registro(s)..."));
}

void TfrmCadPlanos_Unit::carregaGrade()
{
    QString erro;
    const auto lidas = masterdata::linhasDoPlano(unidade_, ano_, rgm_, &erro);
    // A failed read becomes an empty list, so the grid is emptied instead of keeping the rows of
    // the student shown before.
    linhas_ = lidas.value_or(QList<QSqlRecord>());
    if (!lidas)
        ui::erro(QStringLiteral("Erro"), erro);
    // Grid row i shows linhas_[i]. linhaAtual and its callers index the list by the grid's row, so
    // sorting or filtering the grid alone would make them act on another record.
    DBGrid1->setRowCount(linhas_.size());
    for (int i = 0; i < linhas_.size(); ++i) {
        const QSqlRecord& r = linhas_[i];
        const QVariant data = r.value(QStringLiteral("PLANDATVEN"));
        const QString textos[] = {r.value(QStringLiteral("PLANNUMPAR")).toString(),
                                  data.isNull() ? QString() : ui::dataBR(data.toDate()),
                                  numeroNaGrade(r.value(QStringLiteral("PLANVALCAR"))),
                                  numeroNaGrade(r.value(QStringLiteral("PLANPERDES"))),
                                  r.value(QStringLiteral("PLANTIPPAG")).toString()};
        for (int c = 0; c < 5; ++c) {
            auto* celula = new QTableWidgetItem(textos[c]);
            if (c == 2 || c == 3)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the cell and deletes the one it replaces, so reloading needs no
            // clean-up.
            DBGrid1->setItem(i, c, celula);
        }
    }
    // Selects the first row so that editing and deleting have a target right after a load.
    if (!linhas_.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
}

// Gives the index into linhas_ of the selected row, or -1 when nothing is selected; callers must
// test for -1 before indexing.
int TfrmCadPlanos_Unit::linhaAtual() const
{
    const int linha = DBGrid1->currentRow();
    return linha >= 0 && linha < linhas_.size() ? linha : -1;
}

void TfrmCadPlanos_Unit::limpaCabecalho()
{
    for (QLabel* l : {lRGM, lAlu, lSer, lTur})
        l->clear();
}

void TfrmCadPlanos_Unit::CarregaAluno()
{
    // Cleared before the read: if it fails or finds nobody the header stays blank, and Navega then
    // keeps "Adicionar" disabled.
    limpaCabecalho();
    // The selection is used in its five-digit form, or just as it stands when no such form can be
    // made of it.
    const QString rgm = db::rgmComCincoDigitos(sessao().AlunoSelecionado).value_or(sessao().AlunoSelecionado);
    QString erro;
    const auto aluno = masterdata::alunoDoPlano(unidade_, ano_, rgm, &erro);
    if (!aluno)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o aluno.\n") + erro);
    if (aluno && !aluno->isEmpty()) {
        lRGM->setText(masterdata::textoDe(*aluno, "ALUNUMMAT"));
        lAlu->setText(masterdata::textoDe(*aluno, "ALUNOMALU"));
        lSer->setText(masterdata::textoDe(*aluno, "HISNUMSER"));
        lTur->setText(masterdata::textoDe(*aluno, "HISTIPTUR"));
    }
    // Taken even when no student was found, so the grid follows the new selection and not the
    // former student.
    rgm_ = rgm;
    carregaGrade();
    Navega();
}

void TfrmCadPlanos_Unit::BTNPesquisarClick()
{
    const QString escolhido = abrePesquisaDeAlunos(this);
    // The returned text only tells whether a student was chosen; CarregaAluno takes the number
    // from the session. Anything that is not above zero leaves the current student on screen.
    if (masterdata::numeroDe(escolhido) > 0)
        CarregaAluno();
}

// Fills the boxes from a row, or blanks them all when given nullptr.
void TfrmCadPlanos_Unit::mostraCampos(const QSqlRecord* linha)
{
    // Index -1 leaves the combo blank. findText also gives -1 for a parcel that is not in the
    // list, and btGraClick refuses to save while the parcel is blank.
    parcela_->setCurrentIndex(linha ? parcela_->findText(linha->value(QStringLiteral("PLANNUMPAR")).toString()) : -1);
    const QVariant data = linha ? linha->value(QStringLiteral("PLANDATVEN")) : QVariant();
    vencimento_->setText(data.isNull() ? QString() : ui::dataBR(data.toDate()));
    // The boxes are read back on saving, so they get the number with its decimals and not the
    // grid's money format.
    valor_->setText(linha ? numeroNaCaixa(linha->value(QStringLiteral("PLANVALCAR"))) : QString());
    percentual_->setText(linha ? numeroNaCaixa(linha->value(QStringLiteral("PLANPERDES"))) : QString());
}

void TfrmCadPlanos_Unit::btInsClick()
{
    painel1_->setText(QStringLiteral(" Inserindo Registro..."));
    // With no stored row kept, btGraClick passes a null original to gravaPlano, which marks the
    // row as new.
    emEdicao_.reset();
    mostraCampos(nullptr);
    emEdicao(true);
    SetaBts1(false, false, false);
    SetaBts2(true, true);
    parcela_->setFocus();
}

void TfrmCadPlanos_Unit::btAltClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    painel1_->setText(QStringLiteral(" Alterando Registro..."));
    // A copy of the record, so it does not depend on linhas_, which carregaGrade replaces. It is
    // set before emEdicao(true), which leaves it untouched.
    emEdicao_ = linhas_[linha];
    mostraCampos(&*emEdicao_);
    emEdicao(true);
    SetaBts1(false, false, false);
    SetaBts2(true, true);
    parcela_->setFocus();
}

void TfrmCadPlanos_Unit::btExcClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    if (!ui::pergunta(QStringLiteral("Atenção"), kPerguntaExclusao))
        return;
    QString erro;
    if (!masterdata::excluiPlano(linhas_[linha], &erro))
        ui::erro(QStringLiteral("Erro"), erro);
    // Reloads after a failed deletion too, so the grid shows what is stored.
    carregaGrade();
    // Keeps the selection near the deleted row: after removing the last of five (linha = 4) four
    // remain and qMin(4, 3) selects row 3. With none left it gives -1, no selection.
    DBGrid1->setCurrentCell(qMin(linha, DBGrid1->rowCount() - 1), 0);
    Navega();
}

void TfrmCadPlanos_Unit::btGraClick()
{
    // An enabled panel is the sign that a row is being added or edited; otherwise there is nothing
    // to store.
    if (!pDados->isEnabled())
        return;
    bool dataValida = false;
    const QDate vencimento = ui::leDataBR(vencimento_->text(), &dataValida);
    // The checks on date, numbers and discount return with the panel still open, so the user can
    // correct the box that gets the focus without retyping the rest.
    if (!dataValida) {
        ui::avisa(QStringLiteral("Atenção"), kDataInvalida);
        vencimento_->setFocus();
        return;
    }
    masterdata::LinhaDoPlano linha;
    linha.unidade = unidade_;
    linha.ano = ano_;
    linha.rgm = lRGM->text();
    linha.parcela = parcela_->currentText();
    linha.vencimento = vencimento;
    const std::pair<QLineEdit*, QVariant*> numeros[] = {{valor_, &linha.valor}, {percentual_, &linha.percentual}};
    for (const auto& [caixa, destino] : numeros) {
        // An empty box is no error: its field keeps the state it has in a new LinhaDoPlano.
        if (caixa->text().trimmed().isEmpty())
            continue;
        bool ok = false;
        const double v = ui::leNumeroBR(caixa->text().trimmed(), &ok);
        if (!ok) {
            ui::avisa(QStringLiteral("Atenção"), QStringLiteral("\"") + caixa->text()
                                                     + QStringLiteral("\" não é um número válido."));
            caixa->setFocus();
            return;
        }
        // Only the percentage has this further check; an empty text from descontoRecusado means it
        // is accepted.
        if (caixa == percentual_)
            if (const QString recusa = ui::descontoRecusado(QStringLiteral("Percentual de Desconto"), caixa->text());
                !recusa.isEmpty()) {
                ui::avisa(QStringLiteral("Atenção"), recusa);
                caixa->setFocus();
                return;
            }
        // The title's value is the cent its box shows ("12,345" bills 12,35).
        *destino = caixa == valor_ ? db::Dinheiro::deReais(v).comoImpresso().reais() : v;
    }
    // Points into emEdicao_, so gravaPlano has to run before emEdicao(false) resets it.
    const QSqlRecord* original = emEdicao_ ? &*emEdicao_ : nullptr;
    if (original) {
        // Payment type and event have no box in the panel, so an edited row carries them over from
        // the stored one.
        linha.tipo = original->value(QStringLiteral("PLANTIPPAG")).toString();
        linha.evento = original->value(QStringLiteral("PLANCODEVE"));
    }
    QString erro;
    // A blank parcel or RGM ends the test before gravaPlano is called; erro is then empty and the
    // general message is shown alone.
    if (linha.parcela.isEmpty() || linha.rgm.isEmpty() || !masterdata::gravaPlano(original, linha, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro.isEmpty() ? kFalhaGravacao : kFalhaGravacao + QLatin1Char('\n') + erro);
        // Unlike the checks above, a failure here drops what was typed and goes back to browsing.
        btCanClick();
        return;
    }
    emEdicao(false);
    SetaBts2(false, false);
    // Reads the rows again so the stored change appears; the selection returns to the first row.
    carregaGrade();
    Navega();
}

// While a row is added or edited the grid and the search stay still, so the
// row "Gravar" stores is the one the user began on, under the same student.
void TfrmCadPlanos_Unit::emEdicao(bool sim)
{
    pDados->setEnabled(sim);
    DBGrid1->setEnabled(!sim);
    BTNPesquisar->setEnabled(!sim);
    // The kept row is dropped only on leaving the edit, since btAltClick has already filled it
    // when it calls with true.
    if (!sim)
        emEdicao_.reset();
}

// Nothing is read again: the rows stay as last loaded, and Navega enables the buttons from them.
// btGraClick also ends here when the save fails.
void TfrmCadPlanos_Unit::btCanClick()
{
    mostraCampos(nullptr);
    SetaBts2(false, false);
    emEdicao(false);
    Navega();
}

void TfrmCadPlanos_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A dialog gets this event each time it is shown again, so the flag limits the key set-up to
    // the first time.
    if (teclas_)
        return;
    teclas_ = true;
    ui::setasNavegam(this, DBGrid1);
    ui::escFecha(this);
}
