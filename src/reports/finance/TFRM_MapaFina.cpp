/*
 * Lets the user pick a series and class, reads the matching students, then prints or previews
 * their fee map on dot-matrix pages. The work is split in two: sbExecuteClick stores the students
 * and the filter they were read with, and imprime later reads their titles and writes the pages.
 * Both output buttons go through imprime and differ only in the preview flag. Printing depends on
 * the state left by a search, so the output buttons are offered only after one has found students.
 */
#include "reports/finance/TFRM_MapaFina.h"
#include "app/CaixaDeSeries.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"
#include "reports/finance/MapaMatricial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFRM_MapaFina::TFRM_MapaFina(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("FRM_MapaFina"));
    setWindowTitle(QStringLiteral("Mapa Financeiro"));
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    auto* grade = new QGridLayout(this);
    CBSer = new QComboBox(this);
    CBSer->setObjectName(QStringLiteral("CBSer"));
    preencheComSeries(CBSer, {}, db::OrdemDasSeries::Cadastro);
    CBTur = new QComboBox(this);
    CBTur->setObjectName(QStringLiteral("CBTur"));
    CBTur->setEditable(true);
    CBTur->addItems({QString(), "A", "B", "C", "D", "E", "F"});
    sbExecute = financeiro::botao(this, QStringLiteral("Executar"), "sbExecute");
    btvisu = financeiro::botao(this, QStringLiteral("Visualizar"), "btvisu");
    printa = financeiro::botao(this, QStringLiteral("Imprimir"), "printa");
    auto* fechar = financeiro::botao(this, QStringLiteral("Fechar"), "SpeedButton6");
    grade->addWidget(new QLabel(QStringLiteral("Série"), this), 0, 0);
    grade->addWidget(CBSer, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Turma"), this), 1, 0);
    grade->addWidget(CBTur, 1, 1);
    grade->addWidget(fechar, 0, 2);
    grade->addWidget(sbExecute, 2, 0);
    grade->addWidget(btvisu, 2, 1);
    grade->addWidget(printa, 2, 2);
    // No search has run yet, so there is nothing to output.
    financeiro::mostraSaidas(nullptr, btvisu, printa, false);
    connect(sbExecute, &QPushButton::clicked, this, &TFRM_MapaFina::sbExecuteClick);
    connect(btvisu, &QPushButton::clicked, this, &TFRM_MapaFina::btvisuClick);
    connect(printa, &QPushButton::clicked, this, &TFRM_MapaFina::PRINTAClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

TFRM_MapaFina::~TFRM_MapaFina() = default;

void TFRM_MapaFina::sbExecuteClick()
{
    if (CBSer->currentText().isEmpty() || CBTur->currentText().isEmpty()) {
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Os campos Série e Turma devem ser preenchidos."));
        return;
    }
    sbExecute->setEnabled(false);
    // The filter is kept beside the students because imprime needs the same values, whatever the
    // boxes show by then.
    serie_ = CBSer->currentText();
    turma_ = CBTur->currentText();
    const auto alunos = financeiro::alunosDoMapa({unidade_, ano_, serie_, turma_});
    if (!alunos) {
        sbExecute->setEnabled(true);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos.\n") + alunos.mensagem());
        return;
    }
    alunos_ = *alunos;
    // An empty result is not an error: the outputs stay withheld and the message below tells the
    // user.
    financeiro::mostraSaidas(sbExecute, btvisu, printa, !alunos_.isEmpty());
    if (alunos_.isEmpty())
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

// Returns the window to its search state before anything can fail, so each output, even one that
// ends in an error, is followed by a new Executar.
void TFRM_MapaFina::imprime(bool visualizar)
{
    sbExecute->setEnabled(true);
    btvisu->setVisible(false);
    printa->setVisible(false);
    const financeiro::FiltroDoMapa filtro{unidade_, ano_, serie_, turma_};
    QString erro;
    // Titles are read here, not during the search; a null result carries its reason in erro.
    const auto mapa = financeiro::titulosDoMapa(alunos_, filtro, &erro);
    if (!mapa) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos dos alunos.\n") + erro);
        return;
    }
    // The job is created only once the titles are in hand, so a failed read opens no print output.
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    financeiro::imprimeMapaMatricial(t, *mapa, filtro, financeiro::escolaDoCaption(), QDateTime::currentDateTime());
    t.fecha();
}

void TFRM_MapaFina::btvisuClick() { imprime(true); }

void TFRM_MapaFina::PRINTAClick() { imprime(false); }
