#include "reports/delinquency/TREL_AVISO_COB_PELUD_UNIT.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace inadimplencia;

TREL_AVISO_COB_PELUD_UNIT::TREL_AVISO_COB_PELUD_UNIT(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TREL_AVISO_COB_PELUD_UNIT"));
    setWindowTitle(QStringLiteral("Aviso de Cobrança"));
    contexto_ = contextoAtual();
    const int ano = contexto_.anoLetivo.toInt();
    auto data = [this](const char* nome, const QDate& valor) {
        auto* d = new QDateEdit(valor, this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    dtpEmissao_ = data("dtpEmissao", QDate::currentDate());
    dtp_ = data("dtp", QDate::currentDate());
    dtpIni_ = data("dtpIni", QDate(ano - 1, 1, 1));
    dtpFin_ = data("dtpFin", QDate(ano, 12, 1));
    editRGM_ = new QLineEdit(this);
    editRGM_->setObjectName(QStringLiteral("editRGM"));
    editRGM_->setMaxLength(5);
    auto radio = [this](const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    rbp4_ = radio(QStringLiteral("GERAL"), "rbp4");
    RBP2_ = radio(QStringLiteral("MENSALIDADES"), "RBP2");
    RBP3_ = radio(QStringLiteral("MATRICULA"), "RBP3");
    RBP2_->setChecked(true);
    ckbMatricial_ = new QCheckBox(QStringLiteral("Imprime na Matricial"), this);
    ckbMatricial_->setObjectName(QStringLiteral("ckbMatricial"));
    ckbMatricial_->setChecked(true);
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
    g->addWidget(new QLabel(QStringLiteral("Data de comparecimento:"), this), 0, 2);
    g->addWidget(dtp_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("RGM:"), this), 1, 0);
    g->addWidget(editRGM_, 1, 1);
    g->addWidget(rbp4_, 2, 0);
    g->addWidget(dtpIni_, 2, 1);
    g->addWidget(dtpFin_, 2, 2);
    g->addWidget(RBP2_, 3, 0);
    g->addWidget(RBP3_, 4, 0);
    g->addWidget(ckbMatricial_, 5, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {checa, PRINT1_, PRINT2_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 6, 0, 1, 4);
    connect(checa, &QPushButton::clicked, this, &TREL_AVISO_COB_PELUD_UNIT::checa);
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

void TREL_AVISO_COB_PELUD_UNIT::checa()
{
    BuscaDaCartaDeMeses b;
    b.unidade = contexto_.unidade;
    b.anoLetivo = contexto_.anoLetivo;
    const QString rgm = editRGM_->text().trimmed();
    if (!rgm.isEmpty()) {
        if (!QRegularExpression(QStringLiteral("^[0-9]{1,5}$")).match(rgm).hasMatch()) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("'%1' não é um número inteiro válido.").arg(rgm));
            return;
        }
        b.rgm = QStringLiteral("%1").arg(rgm.toInt(), 5, 10, QLatin1Char('0'));
    }
    b.titulos = rbp4_->isChecked() ? TitulosDaCarta::Geral
        : RBP3_->isChecked()       ? TitulosDaCarta::Matricula
                                   : TitulosDaCarta::Mensalidades;
    b.inicio = dtpIni_->date();
    b.fim = dtpFin_->date();
    matriculas_.clear();
    titulos_.clear();
    const auto matriculas = buscaMatriculasDaCarta(b);
    if (!matriculas) {
        ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("Erro interno"));
        return;
    }
    const auto titulos = buscaTitulosDaCarta(b);
    if (!titulos)
        return;
    matriculas_ = *matriculas;
    titulos_ = *titulos;
    PRINT1_->show();
    PRINT2_->show();
}

void TREL_AVISO_COB_PELUD_UNIT::imprime(bool visualizar)
{
    PRINT1_->hide();
    PRINT2_->hide();
    DadosDaCartaDeMeses dados;
    dados.legenda = contexto_.legenda;
    dados.escola = contexto_.escola;
    dados.anoLetivo = contexto_.anoLetivo;
    dados.emissao = dtpEmissao_->date();
    dados.comparecimento = dtp_->date();
    dados.hoje = QDate::currentDate();
    if (ckbMatricial_->isChecked()) {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(QStringLiteral("Aviso de Cobrança"));
        t.setVisualizar(visualizar);
        t.abre();
        imprimeCartasDeMeses(t, matriculas_, titulos_, dados);
        t.fecha();
        return;
    }
    auto r = relatorioCartasDeMeses(matriculas_, titulos_, dados);
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
}

void TREL_AVISO_COB_PELUD_UNIT::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
