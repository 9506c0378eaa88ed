/*
 * Prints the debt letter for one student or for a wider selection, in two text models that share
 * the same data. The constructor loads the event descriptions once, checa() fills the enrolment
 * and title lists, and imprime() combines all three into text pages. The lists must come from a
 * search before anything is printed, and the print hides the buttons again.
 */
#include "reports/delinquency/TREL_AVISO_COB_osko_UNIT.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace inadimplencia;

TREL_AVISO_COB_osko_UNIT::TREL_AVISO_COB_osko_UNIT(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("TREL_AVISO_COB_osko_UNIT"), QStringLiteral("Aviso de Cobrança"))
{
    dtpEmissao_ = novaData(this, "dtpEmissao", QDate::currentDate());
    editRGM_ = new QLineEdit(this);
    editRGM_->setObjectName(QStringLiteral("editRGM"));
    editRGM_->setMaxLength(5);
    // The groups keep the title types and the letter models independent. All six buttons stay
    // children of the dialog, so without the groups choosing a model would clear the chosen type.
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
    criaBotoes();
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
    poeBotoes(botoes);
    g->addLayout(botoes, 4, 0, 1, 4);
    ui::escFecha(this);
    // A failed read is reported but does not stop the dialog from opening; eventos_ then stays
    // empty and is not read again until the dialog is created anew.
    const auto eventos = descricoesDosEventos();
    if (!ui::mostraSeFalhou(eventos))
        eventos_ = *eventos;
}

// Both queries work from the same b, so unit, year, RGM and title type agree between the
// enrolments and their titles.
void TREL_AVISO_COB_osko_UNIT::checa()
{
    BuscaDaCartaDeMeses b;
    b.unidade = contexto_.unidadeDoCaption;
    b.anoLetivo = contexto_.ano;
    b.porFamilia = true;
    // No value here ends the search before any query runs, which leaves the lists of the previous
    // search as they were.
    const auto rgm = rgmDaCaixa(editRGM_->text());
    if (!rgm)
        return;
    b.rgm = *rgm;
    // The radio group is exclusive, so the order of the tests does not matter; with rbp4_ checked
    // all three fail and Geral is used.
    b.titulos = RBP2_->isChecked()   ? TitulosDaCarta::Mensalidades
        : RBP3_->isChecked()         ? TitulosDaCarta::Matricula
        : RBP1_->isChecked()         ? TitulosDaCarta::Eventos
                                     : TitulosDaCarta::Geral;
    // The title query is passed as a callable and depends on the issue date in the box at search
    // time, so a change of that date needs a new search to reach the titles.
    buscaMatriculasETitulos(b, [&] { return buscaTitulosDaCartaDeDebitos(b, dtpEmissao_->date()); }, matriculas_, titulos_);
}

void TREL_AVISO_COB_osko_UNIT::imprime(bool visualizar)
{
    mostraBotoes(false);
    DadosDaCartaDeMeses dados;
    dados.legenda = contexto_.captionDaUnidade;
    dados.escola = contexto_.escolaDoCaption;
    dados.anoLetivo = contexto_.ano;
    dados.emissao = escolhas_.data(dtpEmissao_);
    dados.hoje = QDate::currentDate();
    naMatricial(matricial::formato66x80(), QStringLiteral("Aviso de Cobrança"), visualizar, [&](matricial::Trabalho& t) {
        imprimeCartasDeDebitos(t, matriculas_, titulos_, eventos_, dados, escolhas_.marcada(rbm2_) ? 2 : 1);
    });
}
