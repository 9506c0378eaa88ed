/*
 * Builds collection letters for a series or a single student from the titles due in a period.
 * checa() queries students and titles and keeps the year and end date it used; imprime() hands
 * these with both lists to cartasPorSerie() and makes the report from the letters it returns. The
 * buttons show only after a complete search and disappear with each print.
 */
#include "reports/delinquency/TRel_FINA4_Unit.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace inadimplencia;

TRel_FINA4_Unit::TRel_FINA4_Unit(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("TRel_FINA4_Unit"), QStringLiteral("Aviso de Cobrança"))
{
    ANOBOX_ = new QComboBox(this);
    ANOBOX_->setObjectName(QStringLiteral("ANOBOX"));
    ANOBOX_->setEditable(true);
    // The list offers 1995 to 2005, but the box is editable: any other year can be typed, and
    // setCurrentText() below can show a session year that is not listed.
    for (int ano = 1995; ano <= 2005; ++ano)
        ANOBOX_->addItem(QString::number(ano));
    ANOBOX_->setCurrentText(contexto_.ano);
    serbox_ = new QComboBox(this);
    serbox_->setObjectName(QStringLiteral("serbox"));
    serbox_->addItems({"", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C"});
    mkrgm_ = new QLineEdit(this);
    mkrgm_->setObjectName(QStringLiteral("mkrgm"));
    mkrgm_->setMaxLength(5);
    // Accepts up to five digits or spaces, including an empty box. The line edit is the
    // validator's parent and deletes it.
    mkrgm_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,5}")), mkrgm_));
    const QDate primeiro(contexto_.ano.toInt(), 1, 1);
    // A year of "2004" gives 1 January 2004. Text that is not a number converts to 0, which QDate
    // rejects as a year, so the start falls back to 1 January of the current year.
    DATAINICIAL_ = novaData(this, "DATAINICIAL", primeiro.isValid() ? primeiro : QDate(QDate::currentDate().year(), 1, 1));
    DATAFINAL_ = novaData(this, "DATAFINAL", QDate::currentDate());
    criaBotoes();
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
    poeBotoes(botoes);
    g->addLayout(botoes, 4, 0, 1, 4);
    ui::escFecha(this);
}

// The buttons go first, so after a failed query the older lists cannot be printed with the new
// year and end date stored just below.
void TRel_FINA4_Unit::checa()
{
    mostraBotoes(false);
    // Year and end date are stored so that the letters are worked out with the values the queries
    // used, even if the boxes change before printing. The start date only matters to the title
    // query and is not kept.
    anoDaBusca_ = ANOBOX_->currentText().trimmed();
    fimDaBusca_ = DATAFINAL_->date();
    const auto alunos = ui::lidoOuAvisa(buscaAlunosDaCartaPorSerie(contexto_.unidadeDoCaption, anoDaBusca_, serbox_->currentText(), mkrgm_->text()));
    if (!alunos)
        return;
    const auto titulos = ui::lidoOuAvisa(buscaTitulosDaCartaPorSerie(contexto_.unidadeDoCaption, anoDaBusca_, serbox_->currentText(),
                                                                     mkrgm_->text(), DATAINICIAL_->date(), fimDaBusca_));
    if (!titulos)
        return;
    alunos_ = *alunos;
    titulos_ = *titulos;
    mostraBotoes(true);
}

void TRel_FINA4_Unit::imprime(bool visualizar)
{
    mostraBotoes(false);
    const QList<CartaPorSerie> cartas = cartasPorSerie(alunos_, titulos_, anoDaBusca_, fimDaBusca_);
    mostraOuImprime(*relatorioCartasPorSerie(cartas, QDate::currentDate()), visualizar, this);
}
