/*
 * Window for collection letters that name a student's open months, for one RGM or by kind of
 * title, printed either on the dot-matrix printer or as a graphic report. checa reads the choices
 * and fills matriculas_ and titulos_; imprime takes both from there, adds the dates and headings,
 * and picks the output.
 */
#include "reports/delinquency/TREL_AVISO_COB_PELUD_UNIT.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace inadimplencia;

TREL_AVISO_COB_PELUD_UNIT::TREL_AVISO_COB_PELUD_UNIT(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("TREL_AVISO_COB_PELUD_UNIT"), QStringLiteral("Aviso de Cobrança"))
{
    const int ano = contexto_.ano.toInt();
    dtpEmissao_ = novaData(this, "dtpEmissao", QDate::currentDate());
    dtp_ = novaData(this, "dtp", QDate::currentDate());
    // The range starts a year early: for 2027 it runs from 01/01/2026 to 01/12/2027.
    dtpIni_ = novaData(this, "dtpIni", QDate(ano - 1, 1, 1));
    dtpFin_ = novaData(this, "dtpFin", QDate(ano, 12, 1));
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
    // The three buttons share this window as parent, so Qt lets only one be checked at a time.
    RBP2_->setChecked(true);
    ckbMatricial_ = new QCheckBox(QStringLiteral("Imprime na Matricial"), this);
    ckbMatricial_->setObjectName(QStringLiteral("ckbMatricial"));
    ckbMatricial_->setChecked(true);
    criaBotoes();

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
    poeBotoes(botoes);
    g->addLayout(botoes, 6, 0, 1, 4);
    ui::escFecha(this);
}

void TREL_AVISO_COB_PELUD_UNIT::checa()
{
    BuscaDaCartaDeMeses b;
    b.unidade = contexto_.unidadeDoCaption;
    b.anoLetivo = contexto_.ano;
    // When rgmDaCaixa yields no value the search is dropped, and the lists from an earlier search
    // stay as they were.
    const auto rgm = rgmDaCaixa(editRGM_->text());
    if (!rgm)
        return;
    b.rgm = *rgm;
    // Mensalidades is the fallback when neither of the other two is checked.
    b.titulos = rbp4_->isChecked() ? TitulosDaCarta::Geral
        : RBP3_->isChecked()       ? TitulosDaCarta::Matricula
                                   : TitulosDaCarta::Mensalidades;
    b.inicio = dtpIni_->date();
    b.fim = dtpFin_->date();
    // The lambda holds b by reference, so b must be completely filled in before this call.
    buscaMatriculasETitulos(b, [&] { return buscaTitulosDaCarta(b); }, matriculas_, titulos_);
}

void TREL_AVISO_COB_PELUD_UNIT::imprime(bool visualizar)
{
    mostraBotoes(false);
    DadosDaCartaDeMeses dados;
    dados.legenda = contexto_.captionDaUnidade;
    dados.escola = contexto_.escolaDoCaption;
    dados.anoLetivo = contexto_.ano;
    // Both dates are taken through escolhas_, not straight from the boxes as in checa.
    dados.emissao = escolhas_.data(dtpEmissao_);
    dados.comparecimento = escolhas_.data(dtp_);
    dados.hoje = QDate::currentDate();
    if (escolhas_.marcada(ckbMatricial_)) {
        naMatricial(matricial::formato66x80(), QStringLiteral("Aviso de Cobrança"), visualizar,
                    [&](matricial::Trabalho& t) { imprimeCartasDeMeses(t, matriculas_, titulos_, dados); });
        // Leaves here so that the graphic report isn't produced as well. Both outputs take the
        // same lists and the same dados, so a new heading value belongs in dados above the branch.
        return;
    }
    mostraOuImprime(*relatorioCartasDeMeses(matriculas_, titulos_, dados), visualizar, this);
}
