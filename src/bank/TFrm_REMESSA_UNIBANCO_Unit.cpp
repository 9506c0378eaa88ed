/*
 * Collects the choices for a remittance file and passes them to one generator that serves both
 * Unibanco and Banco Real. The constructor builds the form, loads the accounts from HEADER into
 * the grid and proposes a file path. Each generate button calls gera with a flag for its bank;
 * gera turns the widgets into a PedidoUnibanco and shows the outcome in pStatus. The grid and
 * contas_ are filled together, so the chosen row number gives the AGEN of the account.
 */
#include "bank/TFrm_REMESSA_UNIBANCO_Unit.h"

#include "app/Sessao.h"
#include "bank/JanelasDeRemessa.h"
#include "bank/RemessaUnibanco.h"
#include "db/Banco.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Tab leaves the box instead of being typed into the message.
QPlainTextEdit* caixaDeMensagem(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QPlainTextEdit(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setTabChangesFocus(true);
    c->setMaximumHeight(70);
    return c;
}

// The lines of a message box, each cut to the 47 columns the box allows.
QStringList linhas(const QPlainTextEdit* caixa)
{
    // Blank lines inside the message are kept, those at its end are dropped: "A", "", "B", ""
    // gives "A", "", "B". An empty box splits into one empty string, which the loop below removes,
    // so the result is an empty list.
    QStringList r;
    for (const QString& l : caixa->toPlainText().split(QLatin1Char('\n')))
        r << l.left(47);
    while (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

}  // namespace

TFrm_REMESSA_UNIBANCO_Unit::TFrm_REMESSA_UNIBANCO_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_REMESSA_UNIBANCO_Unit"));
    setWindowTitle(QStringLiteral("Gera arquivo de REMESSA"));

    // This first text is replaced by BTNPathClick at the end of the constructor.
    ed_PATH_ORIGEM = remessa::caixa(this, "ed_PATH_ORIGEM", QDir::toNativeSeparators(QDir::currentPath()));
    auto* BTNPath = remessa::botao(this, "BTNPath", QStringLiteral("Path - Local"));
    // The boxes are created in the order of the form rows because Qt's default Tab order follows
    // creation.
    mkDia = remessa::lista(this, "mkDia", remessa::numeros(1, 31), QStringLiteral("01"));
    mkMes = remessa::lista(this, "mkMes", remessa::numeros(1, 12), QStringLiteral("01"));
    EdAnoLetivo = remessa::caixa(this, "EdAnoLetivo", remessa::anoDaJanelaPrincipal());
    EdAnoLetivo->setMaxLength(4);
    mktipo = remessa::lista(this, "mktipo", {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("T")},
                            QStringLiteral("P"));
    Ed_CARNUMPAR = remessa::caixa(this, "Ed_CARNUMPAR", QStringLiteral("15"));
    Ed_CARNUMPAR->setMaxLength(2);
    ED_RGM = remessa::caixa(this, "ED_RGM", QString());
    ED_RGM->setMaxLength(5);
    CheckBox1 = new QCheckBox(QStringLiteral("Adicionar Mensagem ?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    MSG1 = caixaDeMensagem(this, "MSG1", QStringLiteral("Apos Vencto cobrar multa de 2% e 0,33 ao dia."));
    msg2 = caixaDeMensagem(this, "msg2", QStringLiteral("Pagavel somente no Real."));
    DBGrid1 = remessa::gradeDeContas(this, {QStringLiteral("Banco"), QStringLiteral("Conta/Agência")});
    r1 = new QRadioButton(QStringLiteral("1 - Zor"), this);
    r1->setObjectName(QStringLiteral("r1"));
    // The three radio buttons share this dialog as parent, so Qt keeps them exclusive; checking r1
    // here gives gera a choice from the start.
    r1->setChecked(true);
    r2 = new QRadioButton(QStringLiteral("2 - Qy"), this);
    r2->setObjectName(QStringLiteral("r2"));
    R3 = new QRadioButton(QStringLiteral("3 - Belmoro"), this);
    R3->setObjectName(QStringLiteral("R3"));
    auto* sbGERARCARNE = remessa::botaoDeGerar(this, "sbGERARCARNE", QStringLiteral("Remessa Unibanco"));
    auto* SpeedButton2 = remessa::botaoDeGerar(this, "SpeedButton2", QStringLiteral("Remessa (REAL)"));
    auto* btFechar = remessa::botaoFechar(this);
    pStatus = remessa::painel(this);

    remessa::Formulario f(this, ed_PATH_ORIGEM, BTNPath);
    f.linha(QStringLiteral("Dia de Vencimento:"), mkDia);
    f.linha(QStringLiteral("Entre com o mês dos carnês a serem processados:"), mkMes);
    f.linha(QStringLiteral("Ano Letivo:"), EdAnoLetivo);
    f.linha(QStringLiteral("Tipo:"), mktipo);
    f.linha(QStringLiteral("Parcelas Número:"), Ed_CARNUMPAR);
    f.linha(QStringLiteral("RGM"), ED_RGM);
    QGridLayout* g = f.grade();
    // Placed beside the form rows, from grid row 2 over four rows, in the third column.
    g->addWidget(remessa::legendaDosTipos(this), 2, 2, 4, 1);
    g->addWidget(CheckBox1, f.proxima(), 0, 1, 3);
    f.pula();
    g->addWidget(new QLabel(QStringLiteral("Msg - Máximo 8 Linhas c/ 47 posições:"), this), f.proxima(), 0, 1, 3);
    f.pula();
    // Both message boxes go on the same grid row, MSG1 over two columns and msg2 in the third;
    // pula() is called after the pair.
    g->addWidget(MSG1, f.proxima(), 0, 1, 2);
    g->addWidget(msg2, f.proxima(), 2);
    f.pula();
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Selecione o Banco/Conta"), this));
    direita->addWidget(DBGrid1);
    direita->addWidget(r1);
    direita->addWidget(r2);
    direita->addWidget(R3);
    auto* topo = new QHBoxLayout;
    topo->addLayout(g, 3);
    topo->addLayout(direita, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(sbGERARCARNE);
    botoes->addWidget(SpeedButton2);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(botoes);
    layout->addWidget(pStatus);

    connect(BTNPath, &QPushButton::clicked, this, &TFrm_REMESSA_UNIBANCO_Unit::BTNPathClick);
    connect(sbGERARCARNE, &QPushButton::clicked, this, &TFrm_REMESSA_UNIBANCO_Unit::sbGERARCARNEClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrm_REMESSA_UNIBANCO_Unit::SpeedButton2Click);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    // Needs DBGrid1, so it runs once the widgets are in place.
    carregaContas();
    BTNPathClick();
}

// Fills the grid and contas_ side by side. It appends and clears neither, so a second call would
// repeat the rows. If the query fails the user is told and both stay empty.
void TFrm_REMESSA_UNIBANCO_Unit::carregaContas()
{
    QSqlQuery q(db::ibdb());
    // HEADER also holds the Banco do Brasil rows, which have HEACODI filled; this filter leaves
    // them out. AGEN must be present because it identifies the account in the request.
    if (!q.exec(QStringLiteral("SELECT HEA_BANCO, AGEN FROM HEADER WHERE HEACODI IS NULL AND AGEN IS NOT NULL ORDER BY AGEN"))) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler as contas (HEADER)."));
        return;
    }
    while (q.next()) {
        const int i = DBGrid1->rowCount();
        DBGrid1->insertRow(i);
        DBGrid1->setItem(i, 0, new QTableWidgetItem(q.value(0).toString()));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(q.value(1).toString()));
        contas_ << q.value(1).toString();
    }
    if (!contas_.isEmpty())
        DBGrid1->selectRow(0);
}

void TFrm_REMESSA_UNIBANCO_Unit::BTNPathClick()
{
    // Proposes a complete file name, not a folder, in the current directory.
    ed_PATH_ORIGEM->setText(QDir::toNativeSeparators(QDir::current().filePath(QStringLiteral("REMESSA.TXT"))));
}

void TFrm_REMESSA_UNIBANCO_Unit::sbGERARCARNEClick() { gera(false); }
void TFrm_REMESSA_UNIBANCO_Unit::SpeedButton2Click() { gera(true); }

// Builds the request from the form and runs the generator; real picks Banco Real instead of
// Unibanco. It stops early when no account is chosen or the result does not pass the check.
void TFrm_REMESSA_UNIBANCO_Unit::gera(bool real)
{
    // Removes the message of the previous run, which would otherwise stay if this one stops early.
    pStatus->clear();
    const int linha = remessa::contaEscolhida(DBGrid1, int(contas_.size()));
    if (linha < 0)
        return;
    bank::PedidoUnibanco p;
    p.banco = real ? bank::BancoDaRemessa::Real : bank::BancoDaRemessa::Unibanco;
    // The box shows native separators; the request gets Qt's forward slashes.
    p.caminho = QDir::fromNativeSeparators(ed_PATH_ORIGEM->text().trimmed());
    p.unidade = contextoDaSessao().unidadeDoCaption;
    p.agen = contas_[linha];
    p.ano = EdAnoLetivo->text().trimmed();
    p.tipo = mktipo->currentText();
    p.parcela = Ed_CARNUMPAR->text();
    p.rgm = ED_RGM->text();
    p.dia = mkDia->currentText();
    p.mes = mkMes->currentText();
    // The texts below are sent even when the box is unchecked; this flag travels beside them.
    p.mensagem = CheckBox1->isChecked();
    p.mensagem1 = linhas(MSG1);
    p.mensagem2 = linhas(msg2);
    // r2 gives 1, R3 gives 2 and r1, the remaining case, gives 0.
    p.firma = bank::firmaReal(r2->isChecked() ? 1 : R3->isChecked() ? 2 : 0);
    const bank::ResultadoDaRemessa r = bank::geraRemessaUnibanco(p);
    if (!remessa::confereResultado(pStatus, r))
        return;
    // An empty text means no record was skipped.
    pStatus->setText(r.pulados.isEmpty() ? QString() : QStringLiteral("Pulando registro..."));
}

