#include "reports/delinquency/TREL_AVISO_COB_TOVANE_UNIT.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace inadimplencia;

TREL_AVISO_COB_TOVANE_UNIT::TREL_AVISO_COB_TOVANE_UNIT(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TREL_AVISO_COB_TOVANE_UNIT"));
    setWindowTitle(QStringLiteral("Aviso de Cobrança"));
    contexto_ = contextoAtual();
    auto data = [this](const char* nome) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    dtpEmissao_ = data("dtpEmissao");
    DTP1_ = data("DTP1");
    dtp_ = data("dtp");
    auto radio = [this](QButtonGroup* g, const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        g->addButton(r);
        return r;
    };
    auto* tipos = new QButtonGroup(this);
    RBP2_ = radio(tipos, QStringLiteral("MENSALIDADES"), "RBP2");
    RBP3_ = radio(tipos, QStringLiteral("RESERVA"), "RBP3");
    rbp4_ = radio(tipos, QStringLiteral("GERAL"), "rbp4");
    RBP2_->setChecked(true);
    auto* modelos = new QButtonGroup(this);
    RB1_ = radio(modelos, QStringLiteral("modelo 1"), "RB1");
    RB2_ = radio(modelos, QStringLiteral("modelo 2"), "RB2");
    RB2_->setChecked(true);
    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    auto* checa = botao(QStringLiteral("Buscar"), "CHECA");
    PRINT1_ = botao(QStringLiteral("Visualizar"), "PRINT1");
    PRINT2_ = botao(QStringLiteral("Imprimir"), "PRINT2");
    auto* fechar = botao(QStringLiteral("Fechar"), "btFechar");
    PRINT1_->hide();
    PRINT2_->hide();
    auto* cartas = new QGroupBox(QStringLiteral("Cartas"), this);
    auto* lc = new QHBoxLayout(cartas);
    lc->addWidget(RB1_);
    lc->addWidget(RB2_);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Data de emissão:"), this), 0, 0);
    g->addWidget(dtpEmissao_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data de comparecimento:"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Inicio:"), this), 1, 1);
    g->addWidget(DTP1_, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Final:"), this), 1, 3);
    g->addWidget(dtp_, 1, 4);
    g->addWidget(RBP2_, 2, 0);
    g->addWidget(RBP3_, 2, 1);
    g->addWidget(rbp4_, 2, 2);
    g->addWidget(cartas, 3, 0, 1, 3);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {checa, PRINT1_, PRINT2_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 4, 0, 1, 5);
    connect(checa, &QPushButton::clicked, this, &TREL_AVISO_COB_TOVANE_UNIT::checa);
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

void TREL_AVISO_COB_TOVANE_UNIT::checa()
{
    BuscaDaCartaDeMeses b;
    b.unidade = contexto_.unidade;
    b.anoLetivo = contexto_.anoLetivo;
    b.todosOsTipos = true;
    const auto matriculas = buscaMatriculasDaCarta(b);
    if (!matriculas) {
        ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("Erro interno"));
        reject();
        return;
    }
    const auto titulos = buscaTitulosDoModelo(contexto_.anoLetivo, RBP3_->isChecked() ? TitulosDoModelo::Reserva
                                                                   : rbp4_->isChecked() ? TitulosDoModelo::Geral
                                                                                        : TitulosDoModelo::Mensalidades);
    if (!titulos) {
        reject();
        return;
    }
    matriculas_ = *matriculas;
    titulos_ = *titulos;
    PRINT1_->show();
    PRINT2_->show();
}

void TREL_AVISO_COB_TOVANE_UNIT::imprime(bool visualizar)
{
    PRINT1_->hide();
    PRINT2_->hide();
    DadosDoModelo d;
    d.carta.legenda = contexto_.legenda;
    d.carta.escola = contexto_.escola;
    d.carta.anoLetivo = contexto_.anoLetivo;
    d.carta.emissao = dtpEmissao_->date();
    d.carta.hoje = QDate::currentDate();
    d.inicio = DTP1_->date();
    d.fim = dtp_->date();
    d.logo = contexto_.logo;
    if (RB2_->isChecked()) {
        // Both buttons open the preview of the text pages, from which the user prints.
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(QStringLiteral("Aviso de Cobrança"));
        t.setVisualizar(true);
        t.abre();
        imprimeCartasModelo2(t, matriculas_, titulos_, d);
        t.fecha();
        return;
    }
    auto r = relatorioCartasModelo1(matriculas_, titulos_, d);
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
}

void TREL_AVISO_COB_TOVANE_UNIT::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
