/*
 * Collects the choices for an Itaú remittance and has geraRemessaItau172 write the file. The
 * constructor builds the form, lists the XOVDHEAD accounts and proposes the remittance folder.
 * Generating takes the key of the chosen account from contas_, which runs parallel to the grid,
 * makes sure the folder exists and then runs the generator. At the end the user is told the file
 * path if it is not the usual one for the day.
 */
#include "bank/TFrm_REMESSA_itau_Unit.h"

#include "app/Sessao.h"
#include "bank/JanelasDeRemessa.h"
#include "bank/RemessaItau172.h"
#include "billing/CaminhoDeRemessa.h"
#include "db/Banco.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

TFrm_REMESSA_itau_Unit::TFrm_REMESSA_itau_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_REMESSA_itau_Unit"));
    setWindowTitle(QStringLiteral("Gera arquivo de REMESSA"));

    // Left empty here; BTNPathClick fills it at the end of the constructor.
    ed_PATH_ORIGEM = remessa::caixa(this, "ed_PATH_ORIGEM", QString());
    auto* BTNPath = remessa::botao(this, "BTNPath", QStringLiteral("Path - Local"));
    // Creation follows the order of the form rows, since Qt's default Tab order does.
    mkMes = remessa::lista(this, "mkMes", remessa::numeros(1, 12), QStringLiteral("01"));
    mkDia = remessa::lista(this, "mkDia", remessa::numeros(1, 31), QStringLiteral("01"));
    EdAnoLetivo = remessa::caixa(this, "EdAnoLetivo", remessa::anoDaJanelaPrincipal());
    EdAnoLetivo->setMaxLength(4);
    ED_RGM = remessa::caixa(this, "ED_RGM", QString());
    ED_RGM->setMaxLength(5);
    Ed_CARNUMPAR = remessa::caixa(this, "Ed_CARNUMPAR", QStringLiteral("15"));
    Ed_CARNUMPAR->setMaxLength(2);
    mktipo = remessa::lista(this, "mktipo", {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("T")},
                            QStringLiteral("P"));
    DBGrid1 = remessa::gradeDeContas(this, {QStringLiteral("Chave"), QStringLiteral("Banco"), QStringLiteral("Empresa"), QStringLiteral("Carteira")});
    auto* sbGERARCARNE = remessa::botaoDeGerar(this, "sbGERARCARNE", QStringLiteral("&Gerar Remessa"));
    auto* btFechar = remessa::botaoFechar(this);
    pStatus = remessa::painel(this);

    remessa::Formulario f(this, ed_PATH_ORIGEM, BTNPath);
    f.linha(QStringLiteral("Entre com o mês dos carnês a serem processados:"), mkMes);
    f.linha(QStringLiteral("Dia de Vencimento:"), mkDia);
    f.linha(QStringLiteral("Ano Letivo:"), EdAnoLetivo);
    f.linha(QStringLiteral("RGM"), ED_RGM);
    f.linha(QStringLiteral("Parcelas Número:"), Ed_CARNUMPAR);
    f.linha(QStringLiteral("Tipo:"), mktipo);
    // The legend sits to the right of the form, from grid row 2 over four rows.
    f.grade()->addWidget(remessa::legendaDosTipos(this), 2, 2, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(f.grade());
    layout->addWidget(new QLabel(QStringLiteral("Selecione o Banco/Conta"), this));
    layout->addWidget(DBGrid1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(sbGERARCARNE);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);
    layout->addWidget(pStatus);

    connect(BTNPath, &QPushButton::clicked, this, &TFrm_REMESSA_itau_Unit::BTNPathClick);
    connect(sbGERARCARNE, &QPushButton::clicked, this, &TFrm_REMESSA_itau_Unit::sbGERARCARNEClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    // Runs after the grid exists, as it writes straight into it.
    carregaContas();
    BTNPathClick();
}

// Fills the grid and contas_ together, one entry per row, so that a row number finds its key.
// Neither is cleared first, so it is meant to run once. A failed query is reported and leaves both
// empty.
void TFrm_REMESSA_itau_Unit::carregaContas()
{
    QSqlQuery q(db::ibdb());
    if (!q.exec(QStringLiteral("SELECT CHAVE_CTC, NOMBAN, NOMEMP, CARTEIRA FROM XOVDHEAD ORDER BY CHAVE_CTC"))) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler as contas (XOVDHEAD)."));
        return;
    }
    while (q.next()) {
        const int i = DBGrid1->rowCount();
        DBGrid1->insertRow(i);
        // The four columns of the SELECT match the four grid headings in number and order.
        for (int c = 0; c < 4; ++c)
            DBGrid1->setItem(i, c, new QTableWidgetItem(q.value(c).toString()));
        // Column 0 is kept as a number as well, because the request needs CHAVE_CTC and not the
        // text in the cell.
        contas_ << q.value(0).toInt();
    }
    if (!contas_.isEmpty())
        DBGrid1->selectRow(0);
}

void TFrm_REMESSA_itau_Unit::BTNPathClick()
{
    // Proposes a folder ending in a separator; the file name is not chosen here, as the generator
    // returns the path it wrote.
    ed_PATH_ORIGEM->setText(QDir::toNativeSeparators(billing::pastaDeRemessa()) + QDir::separator());
}

void TFrm_REMESSA_itau_Unit::sbGERARCARNEClick()
{
    pStatus->clear();
    // A negative row means there is no account to work with, and nothing is written.
    const int linha = remessa::contaEscolhida(DBGrid1, int(contas_.size()));
    if (linha < 0)
        return;
    bank::PedidoItau p;
    p.pasta = QDir::fromNativeSeparators(ed_PATH_ORIGEM->text().trimmed());
    p.chaveDaConta = contas_[linha];
    p.unidade = sessao().UnidadeAtual;
    p.ano = EdAnoLetivo->text().trimmed();
    p.tipo = mktipo->currentText();
    p.parcela = Ed_CARNUMPAR->text();
    p.rgm = ED_RGM->text();
    p.dia = mkDia->currentText();
    p.mes = mkMes->currentText();
    p.escola = bank::ContaItau::daConfiguracao();
    // A date set through defineHoje wins; the default QDate is invalid, so otherwise the system
    // date is used. It is read once, so the file written and the name compared below share one
    // date even if midnight passes.
    p.hoje = hoje_.isValid() ? hoje_ : QDate::currentDate();
    // mkpath creates missing parent folders too and also succeeds when the folder already exists,
    // so repeated runs pass.
    if (!QDir().mkpath(p.pasta)) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(p.pasta)));
        return;
    }
    const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
    // A result that fails the check ends here, without the completion message.
    if (!remessa::confereResultado(pStatus, r))
        return;
    pStatus->setText(r.pulados.isEmpty() ? QString() : QStringLiteral("Pulando registro..."));
    // A second run of the day writes its own file: the user is told which.
    const QString doDia = bank::arquivoItau(p.pasta, p.hoje);
    // When the path equals the usual one for the day, the plain message is enough; otherwise the
    // real path is added in native form.
    ui::informa(QStringLiteral("Atenção"), r.caminho == doDia ? QStringLiteral("PROCESSO CONCLUÍDO!")
                                                             : QStringLiteral("PROCESSO CONCLUÍDO!\n\nArquivo gravado: %1")
                                                                   .arg(QDir::toNativeSeparators(r.caminho)));
}

