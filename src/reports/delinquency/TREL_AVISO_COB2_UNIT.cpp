#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/Banco.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

using namespace inadimplencia;

namespace {

std::optional<Linhas> carrega(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    return executa(q);
}

}  // namespace

TREL_AVISO_COB2_UNIT::TREL_AVISO_COB2_UNIT(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TREL_AVISO_COB2_UNIT"));
    setWindowTitle(QStringLiteral("AVISO  DE COBRANÇA"));
    contexto_ = contextoAtual();
    EdAnoLetivo_ = new QComboBox(this);
    EdAnoLetivo_->setObjectName(QStringLiteral("EdAnoLetivo"));
    EdAnoLetivo_->setEditable(true);
    for (int ano = 1996; ano <= 2004; ++ano)
        EdAnoLetivo_->addItem(QString::number(ano));
    EdAnoLetivo_->setCurrentText(contexto_.anoLetivo);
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
    auto* l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Ano Letivo:"), this));
    l->addWidget(EdAnoLetivo_);
    l->addWidget(checa);
    l->addWidget(PRINT1_);
    l->addWidget(PRINT2_);
    l->addStretch();
    l->addWidget(fechar);
    connect(checa, &QPushButton::clicked, this, &TREL_AVISO_COB2_UNIT::checa);
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);

    alunos_ = carrega(QStringLiteral("SELECT * FROM XOVDALU")).value_or(Linhas());
    classes_ = carrega(QStringLiteral("SELECT * FROM XOVDCLA")).value_or(Linhas());
}

void TREL_AVISO_COB2_UNIT::checa()
{
    anoDaBusca_ = EdAnoLetivo_->currentText().trimmed();
    const auto matriculas = carrega(
        QStringLiteral("SELECT * FROM XOVDHIS WHERE HISANOLET = ? ORDER BY HISTIPTUR, HISNUMSER, HISNUMCHA"),
        {anoDaBusca_});
    const auto titulos = matriculas ? carrega(QStringLiteral("SELECT * FROM XOVDCAR WHERE CARANOLET = ? "
                                                             "ORDER BY CARNUMMAT, CARDATVEN"),
                                              {anoDaBusca_})
                                    : std::nullopt;
    matriculas_ = matriculas.value_or(Linhas());
    titulos_ = titulos.value_or(Linhas());
    PRINT1_->setVisible(bool(titulos));
    PRINT2_->setVisible(bool(titulos));
}

void TREL_AVISO_COB2_UNIT::imprime(bool visualizar)
{
    PRINT1_->hide();
    PRINT2_->hide();
    DadosDasCartasPorAno dados;
    dados.legenda = contexto_.legenda;
    dados.anoLetivo = anoDaBusca_;
    dados.logo = contexto_.logo;
    auto r = relatorioCartasPorAno(cartasPorAno(anoDaBusca_, alunos_, classes_, matriculas_, titulos_), dados);
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
}

void TREL_AVISO_COB2_UNIT::done(int resultado)
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}
