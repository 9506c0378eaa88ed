#include "reports/delinquency/TRel_FINA4_Unit.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace inadimplencia;

TRel_FINA4_Unit::TRel_FINA4_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TRel_FINA4_Unit"));
    setWindowTitle(QStringLiteral("Aviso de Cobrança"));
    contexto_ = contextoAtual();
    ANOBOX_ = new QComboBox(this);
    ANOBOX_->setObjectName(QStringLiteral("ANOBOX"));
    ANOBOX_->setEditable(true);
    for (int ano = 1995; ano <= 2005; ++ano)
        ANOBOX_->addItem(QString::number(ano));
    ANOBOX_->setCurrentText(contexto_.anoLetivo);
    serbox_ = new QComboBox(this);
    serbox_->setObjectName(QStringLiteral("serbox"));
    serbox_->addItems({"", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C"});
    mkrgm_ = new QLineEdit(this);
    mkrgm_->setObjectName(QStringLiteral("mkrgm"));
    mkrgm_->setMaxLength(5);
    mkrgm_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,5}")), mkrgm_));
    auto data = [this](const char* nome, const QDate& valor) {
        auto* d = new QDateEdit(valor, this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    const QDate primeiro(contexto_.anoLetivo.toInt(), 1, 1);
    DATAINICIAL_ = data("DATAINICIAL", primeiro.isValid() ? primeiro : QDate(QDate::currentDate().year(), 1, 1));
    DATAFINAL_ = data("DATAFINAL", QDate::currentDate());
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
    g->addWidget(new QLabel(QStringLiteral("ANO:"), this), 0, 0);
    g->addWidget(ANOBOX_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("SÉRIE:"), this), 0, 2);
    g->addWidget(serbox_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Rgm:"), this), 1, 0);
    g->addWidget(mkrgm_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Vencimento"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Data inicial:"), this), 3, 0);
    g->addWidget(DATAINICIAL_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 3, 2);
    g->addWidget(DATAFINAL_, 3, 3);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {checa, PRINT1_, PRINT2_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 4, 0, 1, 4);
    connect(checa, &QPushButton::clicked, this, &TRel_FINA4_Unit::checa);
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

void TRel_FINA4_Unit::checa()
{
    PRINT1_->hide();
    PRINT2_->hide();
    anoDaBusca_ = ANOBOX_->currentText().trimmed();
    fimDaBusca_ = DATAFINAL_->date();
    const auto alunos = buscaAlunosDaCartaPorSerie(contexto_.unidade, anoDaBusca_, serbox_->currentText(), mkrgm_->text());
    if (!alunos)
        return;
    const auto titulos = buscaTitulosDaCartaPorSerie(contexto_.unidade, DATAINICIAL_->date(), fimDaBusca_);
    if (!titulos)
        return;
    alunos_ = *alunos;
    titulos_ = *titulos;
    PRINT1_->show();
    PRINT2_->show();
}

void TRel_FINA4_Unit::imprime(bool visualizar)
{
    PRINT1_->hide();
    PRINT2_->hide();
    QList<CartaPorSerie> cartas;
    for (const Linha& a : alunos_)
        if (const auto c = cartaPorSerie(a, titulos_, anoDaBusca_, fimDaBusca_))
            cartas << *c;
    auto r = relatorioCartasPorSerie(cartas, QDate::currentDate());
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
}

void TRel_FINA4_Unit::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
