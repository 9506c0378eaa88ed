/*
 * Lets the user pick a student, lists that student's titles in a grid and edits the current one in
 * six boxes. The student box is the key to the flow: CarregaAluno fills it, CarregaTitulos reads
 * it to reload the grid, and mostraTituloAtual copies the current row into the boxes. Moving in
 * the grid refills the boxes, so edits not yet saved are dropped. Saving sends the grid's record
 * together with the box texts to alteraTitulo and reloads unless the change was refused.
 */
#include "billing/TFrm_TituloAlterar_Unit.h"

#include "app/Sessao.h"
#include "billing/GradeDeTitulos.h"
#include "billing/JanelaDeTitulos.h"
#include "billing/ManutencaoDeTitulos.h"
#include "billing/TitulosIndividuais.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_TituloAlterar_Unit::TFrm_TituloAlterar_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_TituloAlterar_Unit"));
    setWindowTitle(QStringLiteral("Menutenção de Títulos - Alterar"));
    unidade_ = billing::unidadeAtual();
    ano_ = billing::anoDaJanelaPrincipal();

    auto* coluna = new QVBoxLayout(this);
    // The header widgets are null until this call fills the members, so it must come before
    // BTNPesquisar is connected below.
    billing::poeCabecalhoComPesquisa(this, coluna, mkrgm, lnome, lser, lres, BTNPesquisar);

    grade = billing::gradeDaManutencao(this);
    coluna->addWidget(grade, 1);

    auto* caixas = new QGridLayout;
    // Each logical column takes two grid columns, the label at col * 2 and the box at col * 2 + 1;
    // column 2 therefore uses 4 and 5.
    const auto caixa = [&](const char* nome, const char* rotulo, int linha, int col, bool data) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        // With this mask an untouched box reads as "//" and not as an empty text, so code that
        // reads a date box must expect that.
        if (data)
            c->setInputMask(QStringLiteral("99/99/9999"));
        caixas->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, col * 2);
        caixas->addWidget(c, linha, col * 2 + 1);
        // Needed for eventFilter to reformat the box when the focus leaves it.
        c->installEventFilter(this);
        return c;
    };
    ed_CARDATVEN = caixa("ed_CARDATVEN", "Vencimento", 0, 0, true);
    ed_CARDATPAG = caixa("ed_CARDATPAG", "Pagamento", 1, 0, true);
    ed_CARVALCAR = caixa("ed_CARVALCAR", "Valor do Título", 0, 1, false);
    ed_CARVALMUL = caixa("ed_CARVALMUL", "Valor da Multa", 1, 1, false);
    ed_carperdes = caixa("ed_carperdes", "Desconto tit.", 0, 2, false);
    ed_CARVALPAG = caixa("ed_CARVALPAG", "Valor Pago", 1, 2, false);
    coluna->addLayout(caixas);

    auto* botoes = new QHBoxLayout;
    sbGravar = new QPushButton(QStringLiteral("Gravar   "), this);
    sbGravar->setObjectName(QStringLiteral("sbGravar"));
    BitBtn1 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BTNFechar"));
    botoes->addWidget(sbGravar);
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(fechar);
    coluna->addLayout(botoes);
    for (QPushButton* b : {BTNPesquisar, sbGravar, BitBtn1, fechar})
        b->setAutoDefault(false);

    connect(BTNPesquisar, &QPushButton::clicked, this, &TFrm_TituloAlterar_Unit::BTNPesquisarClick);
    connect(sbGravar, &QPushButton::clicked, this, &TFrm_TituloAlterar_Unit::sbGravarClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrm_TituloAlterar_Unit::BitBtn1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    // The lambda drops the four cell arguments, since the record is taken from the grid itself.
    connect(grade, &QTableWidget::currentCellChanged, this, [this] { mostraTituloAtual(); });
    ui::enterAvanca(this);
    billing::setasAvancam(this);
    ui::escFecha(this);

    // Comes last because it writes to the grid and the six boxes, which must exist by now.
    CarregaTitulos();
}

void TFrm_TituloAlterar_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    BTNPesquisar->setFocus();
}

bool TFrm_TituloAlterar_Unit::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut)
        if (auto* caixa = qobject_cast<QLineEdit*>(alvo))
            formataCaixa(caixa);
    return QDialog::eventFilter(alvo, evento);
}

// A box left: rewritten as a date, an amount with two decimals or the
// discount with its own; a text that cannot be read stays as typed, and
// "Gravar" names it.
void TFrm_TituloAlterar_Unit::formataCaixa(QLineEdit* caixa)
{
    // The box itself decides the format: the two dates, then the discount as a percentage, and the
    // other three as amounts.
    const bool data = caixa == ed_CARDATVEN || caixa == ed_CARDATPAG;
    const auto texto = data                   ? billing::dataFormatada(caixa->text())
                       : caixa == ed_carperdes ? billing::percentualFormatado(caixa->text())
                                               : billing::numeroFormatado(caixa->text());
    // Writing only a changed text matters because setText moves the cursor to the end and clears
    // the undo history.
    if (texto && *texto != caixa->text())
        caixa->setText(*texto);
}

void TFrm_TituloAlterar_Unit::FormataCampos()
{
    // The due date is not in this list; it is reformatted when the focus leaves its box.
    for (QLineEdit* c : {ed_CARDATPAG, ed_CARVALCAR, ed_CARVALMUL, ed_carperdes, ed_CARVALPAG})
        formataCaixa(c);
}

void TFrm_TituloAlterar_Unit::BTNPesquisarClick()
{
    if (windowTitle() == QLatin1String("Alterar"))
        return;
    const QString escolhido = abrePesquisaDeAlunos(this);
    // An answer without a positive number keeps the student already shown; the titles are reloaded
    // either way.
    if (billing::numeroDoTexto(escolhido) > 0)
        CarregaAluno(escolhido);
    CarregaTitulos();
}

void TFrm_TituloAlterar_Unit::CarregaAluno(const QString& rgm)
{
    // Unit and year come from the members stored at construction, not from the session at the time
    // of the search.
    billing::carregaAlunoDaManutencao({mkrgm, lnome, lser, lres, nullptr}, unidade_, ano_, rgm);
}

void TFrm_TituloAlterar_Unit::CarregaTitulos()
{
    // The student is taken from the header box, so CarregaAluno has to run first when the student
    // changes.
    billing::recarregaTitulosDoAluno(grade, unidade_, ano_, mkrgm->text());
    // currentCellChanged fires only when the current cell moves. The direct call also refreshes
    // the boxes when the reload leaves it where it was.
    mostraTituloAtual();
}

void TFrm_TituloAlterar_Unit::mostraTituloAtual()
{
    const billing::CaixasDoTitulo c = billing::caixasDe({grade->atual()});
    ed_CARDATVEN->setText(c.vencimento);
    ed_CARDATPAG->setText(c.pagamento);
    ed_CARVALCAR->setText(c.valor);
    ed_CARVALMUL->setText(c.multa);
    ed_carperdes->setText(c.desconto);
    ed_CARVALPAG->setText(c.pago);
    FormataCampos();
}

// Cancelling only copies the grid's row back over the boxes; it neither reads the titles again nor
// closes the window.
void TFrm_TituloAlterar_Unit::BitBtn1Click() { mostraTituloAtual(); }

void TFrm_TituloAlterar_Unit::sbGravarClick()
{
    const QSqlRecord atual = grade->atual();
    // An empty record means that no title is current, so there is nothing to save.
    if (atual.isEmpty())
        return;
    // The fields are filled by position: due date, payment, value, fine, discount, paid. Swapping
    // two texts would still compile and save them in the wrong place.
    const billing::CaixasDoTitulo caixas{ed_CARDATVEN->text(), ed_CARDATPAG->text(), ed_CARVALCAR->text(),
                                         ed_CARVALMUL->text(), ed_carperdes->text(), ed_CARVALPAG->text()};
    const billing::Manutencao resultado = billing::alteraTitulo({atual}, caixas);
    // After a refusal the boxes keep what was typed, so it can be corrected; reloading would
    // overwrite it.
    if (resultado != billing::Manutencao::Recusado)
        CarregaTitulos();
}
