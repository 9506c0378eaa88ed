/*
 * A search dialog feeds one dot-matrix page of accounting totals. A search stores the rows, the
 * filter that found them and the state of the check boxes together. Preview and printing share one
 * routine that works from those stored copies, so moving the controls afterwards cannot make the
 * header disagree with the rows. The output buttons appear after a search that found rows and are
 * hidden once the page is out; another search brings them back.
 */
#include "reports/finance/Trel_Integracao_Pelud_unit.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/IntegracaoContabil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

Trel_Integracao_Pelud_unit::Trel_Integracao_Pelud_unit(QWidget* dono, bool belmoro)
    : QDialog(dono), belmoro_(belmoro), contexto_(contextoDaSessao())
{
    setObjectName(belmoro ? QStringLiteral("rel_Integracao_belmoro") : QStringLiteral("rel_Integracao_Pelud"));
    setWindowTitle(QStringLiteral("Integração Contábil"));
    auto* grade = new QGridLayout(this);
    auto* fechar = financeiro::botao(this, "", "BitBtn4");
    fechar->setToolTip(QStringLiteral("Fechar"));
    grade->addWidget(new QLabel(QStringLiteral("INTEGRAÇÃO CONTÁBIL"), this), 0, 0, 1, 2);
    grade->addWidget(fechar, 0, 2);
    cbMes = new QComboBox(this);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    // The items must stay in order from 01 to 12 with nothing above them: the search takes the
    // month as index + 1 and the header goes back with month - 1, so index 2 is month 3 both ways.
    for (int m = 1; m <= 12; ++m)
        cbMes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    grade->addWidget(new QLabel(QStringLiteral("Mês:"), this), 1, 0);
    grade->addWidget(cbMes, 1, 1);
    CBanual = new QCheckBox(QStringLiteral("Anual"), this);
    CBanual->setObjectName(QStringLiteral("CBanual"));
    CBliq = new QCheckBox(QStringLiteral("Líquidos"), this);
    CBliq->setObjectName(QStringLiteral("CBliq"));
    grade->addWidget(CBanual, 2, 0);
    grade->addWidget(CBliq, 2, 1);
    // Only the enabled state changes. The box keeps its index, so an annual search still fills the
    // filter with a month from 1 to 12.
    connect(CBanual, &QCheckBox::toggled, cbMes, [this](bool anual) { cbMes->setEnabled(!anual); });
    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    grade->addWidget(btBuscar, 3, 0);
    grade->addWidget(btVis, 3, 1);
    grade->addWidget(btImp, 3, 2);
    btVis->setVisible(false);
    btImp->setVisible(false);
    connect(btBuscar, &QPushButton::clicked, this, &Trel_Integracao_Pelud_unit::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Trel_Integracao_Pelud_unit::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Trel_Integracao_Pelud_unit::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

void Trel_Integracao_Pelud_unit::btBuscarClick()
{
    financeiro::FiltroDaIntegracao f;
    f.unidade = contexto_.unidadeDoCaption;
    f.anoLetivo = contexto_.ano;
    f.mes = cbMes->currentIndex() + 1;
    f.anual = CBanual->isChecked();
    f.belmoro = belmoro_;
    linhas_ = ui::lidoOuAvisa(financeiro::buscaIntegracao(f));
    busca_ = f;
    escolhas_ = ui::EscolhasDaBusca(this);
    // An absent list means the read failed, an empty one that nothing matched. Both hide the
    // outputs, but only the empty one gets the message below.
    const bool achou = linhas_ && !linhas_->isEmpty();
    btVis->setVisible(achou);
    btImp->setVisible(achou);
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum pagamento encontrado."));
}

void Trel_Integracao_Pelud_unit::imprime(bool visualizar)
{
    // Everything below dereferences linhas_, which holds nothing before the first search or after
    // a failed one.
    if (!linhas_ || linhas_->isEmpty())
        return;
    financeiro::CabecalhoDaIntegracao c;
    c.anoLetivo = contexto_.ano;
    c.escola = contexto_.escolaDoCaption;
    c.mes = cbMes->itemText(busca_.mes - 1);
    c.emissao = QDateTime::currentDateTime();
    c.anual = busca_.anual;
    c.liquidos = escolhas_.marcada(CBliq);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    // The net choice is not part of the search filter; it acts here, when the stored rows are
    // totalled.
    financeiro::imprimeIntegracao(t, financeiro::acumulaIntegracao(*linhas_, belmoro_, c.liquidos), c);
    t.fecha();
    btVis->setVisible(false);
    btImp->setVisible(false);
}

void Trel_Integracao_Pelud_unit::btVisClick() { imprime(true); }

void Trel_Integracao_Pelud_unit::btImpClick() { imprime(false); }
