#include "reports/delinquency/Trel_fina2_Unit.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/OutrasListas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace inadimplencia;

Trel_fina2_Unit::Trel_fina2_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Trel_fina2_Unit"));
    setWindowTitle(QStringLiteral("Relatórios de Inadimplentes"));
    contexto_ = contextoAtual();
    SERBOX_ = new QComboBox(this);
    SERBOX_->setObjectName(QStringLiteral("SERBOX"));
    SERBOX_->setEditable(true);
    SERBOX_->addItem(QString());
    SERBOX_->addItems(seriesCadastradas().value_or(QStringList()));
    TURBOX_ = new QComboBox(this);
    TURBOX_->setObjectName(QStringLiteral("TURBOX"));
    TURBOX_->setEditable(true);
    TURBOX_->addItem(QString());
    TURBOX_->addItems(turmasCadastradas().value_or(QStringList()));
    auto* tipo = new QGroupBox(this);
    auto* lt = new QHBoxLayout(tipo);
    auto radio = [tipo, lt](const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, tipo);
        r->setObjectName(QString::fromLatin1(nome));
        lt->addWidget(r);
        return r;
    };
    material_ = radio(QStringLiteral("MATERIAL"), "rbMaterial");
    mensalidades_ = radio(QStringLiteral("MENSALIDADES"), "rbMensalidades");
    reserva_ = radio(QStringLiteral("RESERVA"), "rbReserva");
    mensalidades_->setChecked(true);
    auto data = [this](const char* nome, const QDate& valor) {
        auto* d = new QDateEdit(valor, this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    const QDate hoje = QDate::currentDate();
    QDate primeiro(contexto_.anoLetivo.toInt(), hoje.month(), 1);
    inicial_ = data("DATAINICIAL", primeiro.isValid() ? primeiro : QDate(hoje.year(), hoje.month(), 1));
    final_ = data("DATAFINAL", hoje);
    matricial_ = new QCheckBox(QStringLiteral("Imprime em matricial?"), this);
    matricial_->setObjectName(QStringLiteral("ckbMatricial"));
    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    auto* buscar = botao(QStringLiteral("Buscar"), "CHECA");
    visualizar_ = botao(QStringLiteral("Visualizar"), "PRINT1");
    imprimir_ = botao(QStringLiteral("Imprimir"), "PRINT2");
    auto* fechar = botao(QStringLiteral("Fechar"), "btFechar");
    visualizar_->hide();
    imprimir_->hide();
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("SÉRIE:"), this), 0, 0);
    g->addWidget(SERBOX_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("TURMA:"), this), 0, 2);
    g->addWidget(TURBOX_, 0, 3);
    g->addWidget(tipo, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Data inicial:"), this), 2, 0);
    g->addWidget(inicial_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 2, 2);
    g->addWidget(final_, 2, 3);
    g->addWidget(matricial_, 3, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {buscar, visualizar_, imprimir_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 4, 0, 1, 4);
    connect(buscar, &QPushButton::clicked, this, &Trel_fina2_Unit::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

void Trel_fina2_Unit::busca()
{
    visualizar_->hide();
    imprimir_->hide();
    BuscaPorFaixa b;
    b.unidade = contexto_.unidade;
    b.anoLetivo = contexto_.anoLetivo;
    b.serie = SERBOX_->currentText();
    b.turma = TURBOX_->currentText();
    b.tipo = material_->isChecked() ? TipoDaFaixa::Material
        : reserva_->isChecked()     ? TipoDaFaixa::Reserva
                                    : TipoDaFaixa::Mensalidades;
    b.inicio = inicial_->date();
    b.fim = final_->date();
    titulos_.reset();
    const auto alunos = buscaAlunosDaFaixa(b);
    if (!alunos)
        return;
    titulos_ = buscaTitulosDaFaixa(b);
    if (!titulos_)
        return;
    alunos_ = *alunos;
    visualizar_->show();
    imprimir_->show();
}

void Trel_fina2_Unit::imprime(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    if (!titulos_ || titulos_->isEmpty())
        return;
    const CabecalhoSimples c{contexto_.anoLetivo, sessao().UniNome, QDate::currentDate(), {}};
    if (matricial_->isChecked()) {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(QStringLiteral("Relatório de Inadimplentes"));
        t.setVisualizar(visualizar);
        t.abre();
        imprimeFaixa(t, c, *titulos_, alunos_);
        t.fecha();
        return;
    }
    auto r = relatorioDaFaixa(*titulos_, alunos_, c, contexto_.logo);
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
}

void Trel_fina2_Unit::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
