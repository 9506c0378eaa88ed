/*
 * Finds unpaid titles by student or by date, lists the students they belong to and builds a letter
 * for the selected one or for all of them. pesquisa() stores the titles, derives the student list
 * from them and remembers whether the search went by date. imprime() picks students from that list
 * and passes them on with the titles. Printing, unlike previewing, also shrinks the stored list to
 * the printed student.
 */
#include "reports/delinquency/TRel_AvisoDeCobranca_Unit.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/JanelaDeCarta.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <functional>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace inadimplencia;

namespace {

// A mouse press anywhere on a date box (its text or its arrow) runs acao.
class CliqueNaData final : public QObject {
public:
    // The date box becomes the parent of the filter, so the filter is deleted with it and callers
    // can create it with new and drop the pointer.
    CliqueNaData(QDateEdit* data, std::function<void()> acao) : QObject(data), acao_(std::move(acao))
    {
        data->installEventFilter(this);
        // Qt delivers a press to the child widget under the mouse, so a filter on the date box
        // alone would miss clicks on its text field. Only children that exist at this moment are
        // covered.
        for (QWidget* parte : data->findChildren<QWidget*>())
            parte->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress)
            acao_();
        // Returning false lets the press carry on to the widget, so the date box still takes focus
        // and reacts as usual.
        return false;
    }

private:
    std::function<void()> acao_;
};

}  // namespace

TRel_AvisoDeCobranca_Unit::TRel_AvisoDeCobranca_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TRel_AvisoDeCobranca_Unit"));
    setWindowTitle(QStringLiteral("Aviso de Cobrança"));
    contexto_ = contextoDaSessao();
    auto nome = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromLatin1(n));
        return w;
    };
    Ed_Pesq_ = new QLineEdit(this);
    nome(Ed_Pesq_, "Ed_Pesq");
    CheckBox1_ = new QCheckBox(QStringLiteral("Todas as ocorrências"), this);
    nome(CheckBox1_, "CheckBox1");
    CheckBox1_->setChecked(true);
    spParcela_ = new QSpinBox(this);
    nome(spParcela_, "spParcela");
    spParcela_->setRange(0, 99);
    spParcela_->setValue(1);
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    nome(pesquisar, "btnPesquisar");
    // In a QDialog, Enter in a text field clicks an auto-default button; switching this off here
    // and on the buttons below keeps Enter from searching, printing or closing.
    pesquisar->setAutoDefault(false);
    Ed_Chave_ = new QComboBox(this);
    nome(Ed_Chave_, "Ed_Chave");
    Ed_Chave_->addItems({QStringLiteral("RGM"), QStringLiteral("ALUNO")});
    // Index 1 is ALUNO, so searches go by name unless the user changes the key.
    Ed_Chave_->setCurrentIndex(1);
    chkPorData_ = new QCheckBox(QStringLiteral("Busca Por Data"), this);
    nome(chkPorData_, "chkPorData");
    auto data = [this](const char* n) {
        auto* d = novaData(this, n, QDate::currentDate());
        // Connected after novaData() has set today's date, so opening the dialog leaves the box
        // unticked. The signal needs a real change of date, which is why a click on an unchanged
        // date is caught separately below.
        connect(d, &QDateEdit::dateChanged, this, [this] { chkPorData_->setChecked(true); });
        new CliqueNaData(d, [this] { chkPorData_->setChecked(true); });  // clicking a date ticks it too
        return d;
    };
    dtpIni_ = data("dtpIni");
    dtpFin_ = data("dtpFin");
    DBGrid1_ = new QTableWidget(0, 2, this);
    nome(DBGrid1_, "DBGrid1");
    DBGrid1_->setHorizontalHeaderLabels({QStringLiteral("RGM"), QStringLiteral("Nome do Aluno")});
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->verticalHeader()->hide();
    DBGrid1_->horizontalHeader()->setStretchLastSection(true);
    PRINT1_ = new QPushButton(QStringLiteral("Visualizar"), this);
    nome(PRINT1_, "PRINT1");
    PRINT2_ = new QPushButton(QStringLiteral("Imprimir"), this);
    nome(PRINT2_, "PRINT2");
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    nome(sair, "btSair");
    for (QPushButton* b : {PRINT1_, PRINT2_, sair})
        b->setAutoDefault(false);
    PRINT1_->hide();
    PRINT2_->hide();

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Texto à Pesquisar ?"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Parcela"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Chave de Busca"), this), 0, 3);
    g->addWidget(Ed_Pesq_, 1, 0);
    g->addWidget(CheckBox1_, 1, 1);
    g->addWidget(spParcela_, 1, 2);
    g->addWidget(Ed_Chave_, 1, 3);
    g->addWidget(pesquisar, 1, 4);
    g->addWidget(chkPorData_, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Inicial:"), this), 2, 1);
    g->addWidget(dtpIni_, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Final:"), this), 2, 3);
    g->addWidget(dtpFin_, 2, 4);
    g->addWidget(DBGrid1_, 3, 0, 1, 5);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(PRINT1_);
    botoes->addWidget(PRINT2_);
    botoes->addStretch();
    botoes->addWidget(sair);
    g->addLayout(botoes, 4, 0, 1, 5);

    connect(pesquisar, &QPushButton::clicked, this, &TRel_AvisoDeCobranca_Unit::pesquisa);
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    Ed_Pesq_->setFocus();
}

// Old results and buttons are cleared before the query runs, so a failed or empty search leaves
// nothing from the previous one to print.
void TRel_AvisoDeCobranca_Unit::pesquisa()
{
    titulos_.clear();
    alunos_.clear();
    mostraAlunos({});
    PRINT1_->hide();
    PRINT2_->hide();
    BuscaDaCartaGenerica b;
    b.unidade = contexto_.unidadeDoCaption;
    b.anoLetivo = contexto_.ano;
    b.texto = Ed_Pesq_->text();
    // Compares the visible text of the combo, so the "RGM" entry added in the constructor and this
    // literal have to change together.
    b.porRgm = Ed_Chave_->currentText() == QLatin1String("RGM");
    b.todasAsOcorrencias = CheckBox1_->isChecked();
    b.parcela = spParcela_->value();
    b.porData = chkPorData_->isChecked();
    b.inicio = dtpIni_->date();
    b.fim = dtpFin_->date();
    const auto titulos = ui::lidoOuAvisa(buscaCartaGenerica(b));
    if (!titulos || titulos->isEmpty())
        return;
    titulos_ = *titulos;
    // The students are taken from the titles found, not from a query of their own.
    alunos_ = alunosDaBusca(titulos_);
    // Kept because the check box can be changed after the search, while imprime() has to know how
    // the current list was found.
    porDataNaBusca_ = b.porData;
    mostraAlunos(alunos_);
    PRINT1_->show();
    PRINT2_->show();
}

// Row i shows alunos[i]. An empty list sets the row count to zero, which also deletes the old
// items, and the table owns every item given to setItem().
void TRel_AvisoDeCobranca_Unit::mostraAlunos(const Linhas& alunos)
{
    DBGrid1_->setRowCount(int(alunos.size()));
    for (int i = 0; i < alunos.size(); ++i) {
        DBGrid1_->setItem(i, 0, new QTableWidgetItem(texto(alunos[i], "RGM")));
        DBGrid1_->setItem(i, 1, new QTableWidgetItem(texto(alunos[i], "ALUNO")));
    }
    // Selecting the first row lets the user print straight after a search without clicking the
    // table.
    if (!alunos.isEmpty())
        DBGrid1_->selectRow(0);
}

// The result is an empty string when no row is current, since currentRow() is then -1.
QString TRel_AvisoDeCobranca_Unit::rgmSelecionado() const
{
    const int linha = DBGrid1_->currentRow();
    return linha >= 0 && DBGrid1_->item(linha, 0) ? DBGrid1_->item(linha, 0)->text() : QString();
}

void TRel_AvisoDeCobranca_Unit::imprime(bool visualizar)
{
    Linhas alunos;
    // Only a preview after a search by date takes everyone. With three students found by date,
    // Visualizar builds letters for all three and Imprimir only for the selected one; after any
    // other search both use the selection.
    const bool todos = visualizar && porDataNaBusca_;
    const QString rgm = rgmSelecionado();
    for (const Linha& a : alunos_)
        if (todos || texto(a, "RGM") == rgm)
            alunos << a;
    if (alunos.isEmpty())
        return;
    DadosDaCarta dados;
    dados.escola = sessao().UniNome;
    dados.municipio = sessao().UniMunicipio;
    dados.anoLetivo = contexto_.ano;
    dados.logo = contexto_.logo;
    dados.hoje = QDate::currentDate();
    // The complete title list is passed even for a single student; the choice is carried by alunos
    // alone.
    auto r = cartaGenerica(alunos, titulos_, dados);
    if (visualizar) {
        r->visualiza(this);
    } else {
        // The list stays on the printed student until the next search.
        alunos_ = alunos;
        mostraAlunos(alunos_);
        r->imprime();
    }
}

