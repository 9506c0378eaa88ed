/*
 * Collects the choices for a Banco do Brasil remittance and has bank::generation code write it.
 * The constructor builds the form with the shared remessa helpers and connects its buttons.
 * sbGERARCARNEClick copies the boxes into one request, logs the attempt, generates the file and
 * reports in pStatus. The proposed path and the request both use hoje_ when it holds a valid date,
 * and the current date otherwise.
 */
#include "bank/TFrm_RemessaBancoDoBrasil_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "bank/RemessaBancoDoBrasil.h"
#include "bank/JanelasDeRemessa.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_RemessaBancoDoBrasil_Unit::TFrm_RemessaBancoDoBrasil_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_RemessaBancoDoBrasil_Unit"));
    setWindowTitle(QStringLiteral("Gera arquivo de REMESSA"));

    // Starts as the folder with a trailing separator, so a file name can be typed straight after
    // it.
    ed_PATH_ORIGEM = remessa::caixa(this, "ed_PATH_ORIGEM", QDir::toNativeSeparators(bank::pastaRemessaBancoDoBrasil()) + QDir::separator());
    auto* BTNPath = remessa::botao(this, "BTNPath", QStringLiteral("Path - Local"));
    EdAnoLetivo = remessa::lista(this, "EdAnoLetivo", remessa::anosLetivos(), remessa::anoDaJanelaPrincipal());
    // Editable, so a year that is not in the list can be typed; the request takes the text, not
    // the index.
    EdAnoLetivo->setEditable(true);
    mktipo = remessa::lista(this, "mktipo", {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("T")},
                            QStringLiteral("P"));
    Ed_CARNUMPAR = remessa::caixa(this, "Ed_CARNUMPAR", QStringLiteral("01"));
    ED_RGM = remessa::caixa(this, "ED_RGM", QString());
    mkMes = remessa::lista(this, "mkMes", remessa::numeros(1, 12), QStringLiteral("01"));
    mkDia = remessa::lista(this, "mkDia", remessa::numeros(1, 31), QStringLiteral("01"));
    ed_TAXA = remessa::caixa(this, "ed_TAXA", QStringLiteral("2,80"));
    auto* sbGERARCARNE = remessa::botaoDeGerar(this, "sbGERARCARNE", QStringLiteral("&Gerar Remessa"));
    auto* btFechar = remessa::botaoFechar(this);
    pStatus = remessa::painel(this);

    remessa::Formulario f(this, ed_PATH_ORIGEM, BTNPath);
    f.linha(QStringLiteral("Ano Letivo:"), EdAnoLetivo);
    f.linha(QStringLiteral("Tipo:"), mktipo);
    // The legend starts at grid row 3, column 2, and spans four rows beside the fields.
    f.grade()->addWidget(remessa::legendaDosTipos(this), 3, 2, 4, 1);
    f.linha(QStringLiteral("Parcelas Número:"), Ed_CARNUMPAR);
    f.linha(QStringLiteral("RGM"), ED_RGM);
    f.linha(QStringLiteral("Entre com o mês dos carnês a serem processados:"), mkMes);
    f.linha(QStringLiteral("Dia de Vencimento:"), mkDia);
    f.linha(QStringLiteral("Valor da Taxa de Compensassão  R$"), ed_TAXA);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(sbGERARCARNE);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(f.grade());
    layout->addLayout(botoes);
    layout->addStretch();
    layout->addWidget(pStatus);

    connect(BTNPath, &QPushButton::clicked, this, &TFrm_RemessaBancoDoBrasil_Unit::BTNPathClick);
    connect(sbGERARCARNE, &QPushButton::clicked, this, &TFrm_RemessaBancoDoBrasil_Unit::sbGERARCARNEClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes when the box loses focus or Enter is pressed, so the fee is not
    // rewritten while it is being typed.
    connect(ed_TAXA, &QLineEdit::editingFinished, this, &TFrm_RemessaBancoDoBrasil_Unit::formataTaxa);
    ui::escFecha(this);
}

// Replaces the whole text of the path box, including anything typed there, with the path proposed
// for the run's date.
void TFrm_RemessaBancoDoBrasil_Unit::BTNPathClick()
{
    ed_PATH_ORIGEM->setText(QDir::toNativeSeparators(bank::caminhoProposto(hoje_.isValid() ? hoje_ : QDate::currentDate())));
}

// Reads the fee by Brazilian rules, where the comma is the decimal mark: "2,8" gives 2.8, which is
// then written with two decimals. Text that is not a number, an empty box included, leaves the box
// empty.
void TFrm_RemessaBancoDoBrasil_Unit::formataTaxa()
{
    const QString texto = ed_TAXA->text().trimmed();
    bool ok = false;
    const double valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
    ed_TAXA->setText(ok ? ui::formataMascara(valor, QStringLiteral("#####0.00")) : QString());
}

void TFrm_RemessaBancoDoBrasil_Unit::sbGERARCARNEClick()
{
    bank::PedidoBancoDoBrasil p;
    // The box shows native separators; the request carries Qt's forward slashes.
    p.caminho = QDir::fromNativeSeparators(ed_PATH_ORIGEM->text().trimmed());
    // The session's UniNumero comes first; UnidadeAtual stands in only when it is empty.
    p.unidade = sessao().UniNumero.isEmpty() ? sessao().UnidadeAtual : sessao().UniNumero;
    p.ano = EdAnoLetivo->currentText().trimmed();
    p.tipo = mktipo->currentText();
    p.parcela = Ed_CARNUMPAR->text().trimmed();
    p.rgm = ED_RGM->text().trimmed();
    p.dia = mkDia->currentText();
    p.mes = mkMes->currentText();
    p.taxa = bank::leTaxaDeCompensacao(ed_TAXA->text());
    p.hoje = hoje_.isValid() ? hoje_ : QDate::currentDate();

    // Logged before the generation, so an attempt that then fails leaves its entry too.
    GravaLog(sessao().UsuarioLogado + QStringLiteral(" Geração da remessa   ") + momentoDoLog() + QStringLiteral(" gravação")
                 + QStringLiteral(" Ano:") + p.ano + QStringLiteral(" parcela:") + p.parcela,
             arquivoDeLog(), sessao().PainelDeLog);
    pStatus->clear();
    const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(p);
    // confereResultado gets the status label and the result; the closing message is set only if it
    // returns true.
    if (!remessa::confereResultado(pStatus, r))
        return;
    pStatus->setText(QStringLiteral("Geração de remessa concluída."));
}

