#include "reports/delinquency/TREL_AVISO_COB_osko_UNIT.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace inadimplencia;

TREL_AVISO_COB_osko_UNIT::TREL_AVISO_COB_osko_UNIT(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TREL_AVISO_COB_osko_UNIT"));
    setWindowTitle(QStringLiteral("Aviso de Cobrança"));
    contexto_ = contextoAtual();
    dtpEmissao_ = new QDateEdit(QDate::currentDate(), this);
    dtpEmissao_->setObjectName(QStringLiteral("dtpEmissao"));
    dtpEmissao_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpEmissao_->setCalendarPopup(true);
    editRGM_ = new QLineEdit(this);
    editRGM_->setObjectName(QStringLiteral("editRGM"));
    editRGM_->setMaxLength(5);
    auto radio = [this](QButtonGroup* grupo, const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        grupo->addButton(r);
        return r;
    };
    auto* tipos = new QButtonGroup(this);
    rbp4_ = radio(tipos, QStringLiteral("GERAL"), "rbp4");
    RBP2_ = radio(tipos, QStringLiteral("MENSALIDADES"), "RBP2");
    RBP3_ = radio(tipos, QStringLiteral("MATRICULA"), "RBP3");
    RBP1_ = radio(tipos, QStringLiteral("Eventos"), "RBP1");
    rbp4_->setChecked(true);
    auto* modelos = new QButtonGroup(this);
    rbm1_ = radio(modelos, QStringLiteral("modelo1"), "rbm1");
    rbm2_ = radio(modelos, QStringLiteral("modelo 2"), "rbm2");
    rbm1_->setChecked(true);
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
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Data de emissão:"), this), 0, 0);
    g->addWidget(dtpEmissao_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("RGM:"), this), 1, 0);
    g->addWidget(editRGM_, 1, 1);
    int coluna = 0;
    for (QRadioButton* r : {rbp4_, RBP2_, RBP3_, RBP1_})
        g->addWidget(r, 2, coluna++);
    g->addWidget(rbm1_, 3, 0);
    g->addWidget(rbm2_, 3, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {checa, PRINT1_, PRINT2_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 4, 0, 1, 4);
    connect(checa, &QPushButton::clicked, this, &TREL_AVISO_COB_osko_UNIT::checa);
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    eventos_ = descricoesDosEventos().value_or(QHash<QString, QString>());
}

void TREL_AVISO_COB_osko_UNIT::checa()
{
    BuscaDaCartaDeMeses b;
    b.unidade = contexto_.unidade;
    b.anoLetivo = contexto_.anoLetivo;
    b.porFamilia = true;
    const QString rgm = editRGM_->text().trimmed();
    if (!rgm.isEmpty()) {
        if (!QRegularExpression(QStringLiteral("^[0-9]{1,5}$")).match(rgm).hasMatch()) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("'%1' não é um número inteiro válido.").arg(rgm));
            return;
        }
        b.rgm = QStringLiteral("%1").arg(rgm.toInt(), 5, 10, QLatin1Char('0'));
    }
    b.titulos = RBP2_->isChecked()   ? TitulosDaCarta::Mensalidades
        : RBP3_->isChecked()         ? TitulosDaCarta::Matricula
        : RBP1_->isChecked()         ? TitulosDaCarta::Eventos
                                     : TitulosDaCarta::Geral;
    matriculas_.clear();
    titulos_.clear();
    const auto matriculas = buscaMatriculasDaCarta(b);
    if (!matriculas) {
        ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("Erro interno"));
        return;
    }
    const auto titulos = buscaTitulosDaCartaDeDebitos(b, dtpEmissao_->date());
    if (!titulos)
        return;
    matriculas_ = *matriculas;
    titulos_ = *titulos;
    PRINT1_->show();
    PRINT2_->show();
}

void TREL_AVISO_COB_osko_UNIT::imprime(bool visualizar)
{
    PRINT1_->hide();
    PRINT2_->hide();
    DadosDaCartaDeMeses dados;
    dados.legenda = contexto_.legenda;
    dados.escola = contexto_.escola;
    dados.anoLetivo = contexto_.anoLetivo;
    dados.emissao = dtpEmissao_->date();
    dados.hoje = QDate::currentDate();
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(QStringLiteral("Aviso de Cobrança"));
    t.setVisualizar(visualizar);
    t.abre();
    imprimeCartasDeDebitos(t, matriculas_, titulos_, eventos_, dados, rbm2_->isChecked() ? 2 : 1);
    t.fecha();
}

void TREL_AVISO_COB_osko_UNIT::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
