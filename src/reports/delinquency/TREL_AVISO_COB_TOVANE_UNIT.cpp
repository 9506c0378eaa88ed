/*
 * Offers one collection letter in two layouts. checa() loads the enrolments and then the titles
 * into the shared lists and reveals the print buttons; imprime() hides those buttons and builds
 * the letters from the lists, so a search has to come before each print. What the letters show
 * comes from contexto_ and from the choices held in escolhas_, not straight from the boxes.
 */
#include "reports/delinquency/TREL_AVISO_COB_TOVANE_UNIT.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace inadimplencia;

TREL_AVISO_COB_TOVANE_UNIT::TREL_AVISO_COB_TOVANE_UNIT(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("TREL_AVISO_COB_TOVANE_UNIT"), QStringLiteral("Aviso de Cobrança"))
{
    dtpEmissao_ = novaData(this, "dtpEmissao", QDate::currentDate());
    DTP1_ = novaData(this, "DTP1", QDate::currentDate());
    dtp_ = novaData(this, "dtp", QDate::currentDate());
    // Each set of radio buttons needs its own QButtonGroup. At this point they all share the
    // dialog as parent, and Qt would otherwise treat them as one exclusive set, so checking RB2_
    // below would clear RBP2_.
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
    criaBotoes();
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
    poeBotoes(botoes);
    g->addLayout(botoes, 4, 0, 1, 5);
    ui::escFecha(this);
}

// The member lists are replaced only after both queries succeed, so enrolments from one search are
// never paired with titles from another. A failed read closes the dialog through reject(); an
// empty result is not a failure and still shows the buttons.
void TREL_AVISO_COB_TOVANE_UNIT::checa()
{
    BuscaDaCartaDeMeses b;
    b.unidade = contexto_.unidadeDoCaption;
    b.anoLetivo = contexto_.ano;
    // The enrolment search is not narrowed by the radio buttons; the chosen type goes only to the
    // title query below.
    b.todosOsTipos = true;
    const auto matriculas = ui::lidoOuAvisa(buscaMatriculasDaCarta(b));
    if (!matriculas) {
        ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("Erro interno"));
        reject();
        return;
    }
    // Mensalidades is the fallback: with RBP2_ checked, both tests are false and the last branch
    // is taken.
    const auto titulos = ui::lidoOuAvisa(buscaTitulosDoModelo(b.unidade, contexto_.ano, RBP3_->isChecked() ? TitulosDoModelo::Reserva
                                                                   : rbp4_->isChecked() ? TitulosDoModelo::Geral
                                                                                        : TitulosDoModelo::Mensalidades));
    if (!titulos) {
        reject();
        return;
    }
    matriculas_ = *matriculas;
    titulos_ = *titulos;
    mostraBotoes(true);
}

void TREL_AVISO_COB_TOVANE_UNIT::imprime(bool visualizar)
{
    mostraBotoes(false);
    DadosDoModelo d;
    d.carta.legenda = contexto_.captionDaUnidade;
    d.carta.escola = contexto_.escolaDoCaption;
    d.carta.anoLetivo = contexto_.ano;
    d.carta.emissao = escolhas_.data(dtpEmissao_);
    d.carta.hoje = QDate::currentDate();
    d.inicio = escolhas_.data(DTP1_);
    d.fim = escolhas_.data(dtp_);
    d.logo = contexto_.logo;
    // Only model 1 below looks at visualizar. The lambda here holds d by reference, so it may run
    // only while this call is active.
    if (escolhas_.marcada(RB2_)) {
        // Both buttons open the preview of the text pages, from which the user prints.
        naMatricial(matricial::formato66x80(), QStringLiteral("Aviso de Cobrança"), true,
                    [&](matricial::Trabalho& t) { imprimeCartasModelo2(t, matriculas_, titulos_, d); });
        return;
    }
    mostraOuImprime(*relatorioCartasModelo1(matriculas_, titulos_, d), visualizar, this);
}
