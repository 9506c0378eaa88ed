/*
 * Searches the students and titles of a school year and hands both lists to a graphic report,
 * shown on screen or sent to the printer. The model number given to the constructor goes unchanged
 * into the query filter and the report, so both follow the same rules. The search stores the year
 * beside the lists, and the two output methods use nothing from the form. Starting an output hides
 * both output buttons until the next search.
 */
#include "reports/finance/Tlista_map_fina.h"
#include "app/CaixaDeSeries.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"
#include "reports/finance/MapaGrafico.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Builds the form for either model; the number changes the object name here and otherwise just
// gets stored for the search and the report.
Tlista_map_fina::Tlista_map_fina(QWidget* dono, int modelo) : QDialog(dono), modelo_(modelo)
{
    setObjectName(modelo == 2 ? QStringLiteral("lista_map_fina2") : QStringLiteral("lista_map_fina"));
    setWindowTitle(QStringLiteral("Mapa Financeiro"));
    auto* grade = new QGridLayout(this);
    // All three boxes are editable, so the search may receive text that isn't in their lists.
    auto caixa = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        return c;
    };
    ANOBOX = caixa("ANOBOX");
    ANOBOX->addItems(sessao().AnosLetivos);
    ANOBOX->setCurrentText(sessao().AnoLetivo);
    SERBOX = caixa("SERBOX");
    preencheComSeries(SERBOX);
    SERBOX->setCurrentIndex(0);
    TURBOX = caixa("TURBOX");
    // The blank first entry makes an empty class the starting choice.
    TURBOX->addItem(QString());
    TURBOX->addItems(financeiro::turmasDescritas());
    auto* pesquisar = financeiro::botao(this, QStringLiteral("Pesquisar"), "sbPesquisar1");
    sbPrinter1 = financeiro::botao(this, QStringLiteral("Visualizar"), "sbPrinter1");
    sbPrinter2 = financeiro::botao(this, QStringLiteral("Imprimir"), "sbPrinter2");
    auto* fechar = financeiro::botao(this, QStringLiteral("Fechar"), "sbFechar1");
    auto* fecharTopo = financeiro::botao(this, QStringLiteral("X"), "SpeedButton6");
    grade->addWidget(fecharTopo, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Ano"), this), 1, 0);
    grade->addWidget(ANOBOX, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Série"), this), 2, 0);
    grade->addWidget(SERBOX, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Turma"), this), 3, 0);
    grade->addWidget(TURBOX, 3, 1);
    grade->addWidget(pesquisar, 4, 0);
    grade->addWidget(sbPrinter1, 4, 1);
    grade->addWidget(sbPrinter2, 4, 2);
    grade->addWidget(fechar, 4, 3);
    // Has to come after the two output buttons are created, as it passes their pointers on.
    escondeSaidas();
    connect(pesquisar, &QPushButton::clicked, this, &Tlista_map_fina::sbPesquisar1Click);
    connect(sbPrinter1, &QPushButton::clicked, this, &Tlista_map_fina::sbPrinter1Click);
    connect(sbPrinter2, &QPushButton::clicked, this, &Tlista_map_fina::sbPrinter2Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(fecharTopo, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

Tlista_map_fina::~Tlista_map_fina() = default;

// The same helper shows the buttons in the search; the null first argument stands where this
// dialog has no widget to give.
void Tlista_map_fina::escondeSaidas() { financeiro::mostraSaidas(nullptr, sbPrinter1, sbPrinter2, false); }

void Tlista_map_fina::sbPesquisar1Click()
{
    // The year is kept apart from the box because it is editable: the report must name the year
    // that was searched, even if the box has changed since.
    ano_ = ANOBOX->currentText();
    const financeiro::FiltroDoMapaGrafico filtro{modelo_, sessao().UnidadeAtual, ano_, SERBOX->currentText(),
                                                 TURBOX->currentText()};
    // Emptying both lists first means that a failed search can't leave the previous students or
    // titles behind.
    alunos_.clear();
    titulos_.clear();
    const auto titulos = financeiro::titulosDoMapaGrafico(filtro);
    // A failed read of the titles is passed on as the result for the students, without a second
    // query. One test of alunos below then covers both reads, and its message belongs to the one
    // that failed.
    const auto alunos = titulos ? financeiro::alunosDoMapaGrafico(filtro) : titulos;
    financeiro::mostraSaidas(nullptr, sbPrinter1, sbPrinter2, true);
    const bool achou = alunos && !alunos->isEmpty();
    // After a search the buttons are visible in any case, but enabled just when there are
    // students. No students is thus shown by greyed buttons instead of a message.
    sbPrinter1->setEnabled(achou);
    sbPrinter2->setEnabled(achou);
    if (!alunos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos e os títulos.\n") + alunos.mensagem());
        return;
    }
    // Reaching this line means both reads succeeded, because alunos can't hold a value unless
    // titulos does, so both dereferences are valid.
    alunos_ = *alunos;
    titulos_ = *titulos;
}

void Tlista_map_fina::sbPrinter1Click()
{
    // The buttons go first, so the same result isn't output twice by a second click.
    escondeSaidas();
    const QImage logo = sessao().Logotipo;
    financeiro::relatorioDoMapa(alunos_, titulos_, modelo_, ano_, logo)->visualiza(this);
}

void Tlista_map_fina::sbPrinter2Click()
{
    escondeSaidas();
    const QImage logo = sessao().Logotipo;
    financeiro::relatorioDoMapa(alunos_, titulos_, modelo_, ano_, logo)->imprime();
}
