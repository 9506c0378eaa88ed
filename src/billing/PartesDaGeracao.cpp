/*
 * Builds the input widgets for generating booklets and turns what the clerk chose into type
 * letters, a log line and the path of the bank file. camposDoCarne puts the smaller builders
 * together into one CamposDoCarne, whose pointers the caller keeps and linhaDoLogDaGeracao reads
 * later. The option groups answer with a position, not a letter, so the order of their items, the
 * two letter lists and the log's texts must change together. The widgets are children of the `pai`
 * they are given, which deletes them.
 */
#include "billing/PartesDaGeracao.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/CaminhoDeRemessa.h"
#include "billing/ContasDeRemessa.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace billing {

namespace {

// The letter at each position belongs to the item at that position in tipoDePagamentoDaGeracao: 0,
// Material, is "T", and 4, Matrícula, is "M".
const QStringList kTipos{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("M")};
// The same for tipoDeMatriculaDaGeracao, from 0, "N", to 5, "G".
const QStringList kMatriculas{QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("F"),
                              QStringLiteral("S"), QStringLiteral("G")};

}  // namespace

// Both ends are included and the numbers have two digits: 1 to 12 gives "01" to "12". The number
// at position i is `de` + i, and a `de` above `ate` leaves the list empty.
QComboBox* listaDeDoisDigitos(QWidget* pai, const QString& nome, int de, int ate)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    for (int i = de; i <= ate; ++i)
        c->addItem(QString::number(i).rightJustified(2, QLatin1Char('0')));
    return c;
}

QComboBox* anoLetivoDaGeracao(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("cbAnoLet"));
    // Set before the current text: an editable list takes a text that is not among its items, so
    // the session's year shows even when AnosLetivos lacks it, and the clerk can type another.
    c->setEditable(true);
    c->addItems(sessao().AnosLetivos);
    c->setCurrentText(sessao().AnoLetivo);
    return c;
}

QComboBox* seriesDaGeracao(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("SERBOX"));
    // The blank item comes first and so is the one selected at the start: no grade is chosen until
    // the clerk picks one.
    c->addItem(QString());
    c->addItems({"1C", "1S", "2C", "2S", "3C", "3S", "4S", "5S", "6S", "7S", "8S", "J1", "J2", "M1", "M2", "PP"});
    return c;
}

QComboBox* turmasDaGeracao(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("TURBOX"));
    c->addItem(QString());
    // Ten classes, A to J, after a blank that is selected at the start as in the grades.
    for (char l = 'A'; l <= 'J'; ++l)
        c->addItem(QString(QLatin1Char(l)));
    return c;
}

masterdata::GrupoDeOpcoes* tipoDePagamentoDaGeracao(QWidget* pai)
{
    auto* g = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Pagamento"),
                                            {QStringLiteral("Material"), QStringLiteral("Pagamento de Mensalidade"),
                                             QStringLiteral("Reserva de Matrícula"), QStringLiteral("Adiantamento da Mensalidade"),
                                             QStringLiteral("Matrícula")},
                                            1, pai);
    g->setObjectName(QStringLiteral("rgTipPag"));
    // Position 1 is the monthly payment, the same one the annual mode goes back to in
    // camposDoCarne.
    g->setItemIndex(1);
    return g;
}

masterdata::GrupoDeOpcoes* tipoDeMatriculaDaGeracao(QWidget* pai)
{
    auto* g = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Matricula"),
                                            {QStringLiteral("N - Normal"), QStringLiteral("B - Bolsista"), QStringLiteral("D - Desconto"),
                                             QStringLiteral("F - Filho de Professor"), QStringLiteral("S - Seguro Escola"),
                                             QStringLiteral("G - Geral ( Sem os transferidos)")},
                                            1, pai);
    g->setObjectName(QStringLiteral("RGTIPMAT"));
    // Position 5, "G - Geral", is the last item.
    g->setItemIndex(5);
    return g;
}

// With nothing selected the index is outside the list and value() falls back to "P", so the caller
// gets a letter in any case.
QString tipoDePagamentoEscolhido(const masterdata::GrupoDeOpcoes* grupo)
{
    return kTipos.value(grupo->itemIndex(), QStringLiteral("P"));
}

// No fallback here, unlike the payment type: with nothing selected the text is empty, and the
// caller has to expect that.
QString tipoDeMatriculaEscolhido(const masterdata::GrupoDeOpcoes* grupo) { return kMatriculas.value(grupo->itemIndex()); }

// `cabecalhos` names the three columns in the order mostraContas fills them: CTC_BANCO,
// CTC_AGCEDENTE, CTC_CEDENTE.
QTableWidget* gradeDeContas(QWidget* pai, const QStringList& cabecalhos)
{
    auto* grade = new QTableWidget(0, 3, pai);
    grade->setObjectName(QStringLiteral("dbgCtc"));
    grade->setHorizontalHeaderLabels(cabecalhos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows, one at a time, so a selection stands for one account, whose key is at the same
    // position in the list mostraContas returns.
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    return grade;
}

// Returns the accounts' keys in row order: row 2 of the grid is the third key. The keys are not
// shown in the grid, so the caller must keep the list, and sorting the rows would break the match.
QList<int> mostraContas(QTableWidget* grade, const QList<ContaDeRemessa>& contas)
{
    QList<int> chaves;
    // Emptied first, so that rows of an earlier call do not push the new ones away from the
    // positions of their keys. The headings stay.
    grade->setRowCount(0);
    for (const auto& c : contas) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        grade->setItem(linha, 0, new QTableWidgetItem(c.CTC_BANCO));
        grade->setItem(linha, 1, new QTableWidgetItem(c.CTC_AGCEDENTE));
        grade->setItem(linha, 2, new QTableWidgetItem(c.CTC_CEDENTE));
        chaves << c.CTC_CHAVE;
    }
    // The first account starts selected; with no accounts nothing is, and the list returned is
    // empty.
    if (!chaves.isEmpty())
        grade->selectRow(0);
    return chaves;
}

// Creates and arranges the fields but does not place them on the window: the caller puts `meio` in
// its own layout, and the progress bar and the status bar too, which are in none of the layouts
// made here.
CamposDoCarne camposDoCarne(QWidget* pai, const QString& nomeDoPesquisar)
{
    CamposDoCarne c;
    c.ano = anoLetivoDaGeracao(pai);
    c.rgm = new QLineEdit(pai);
    c.rgm->setObjectName(QStringLiteral("eRGM"));
    c.rgm->setMaxLength(6);
    c.pesquisar = new QPushButton(QStringLiteral("Pesquisar"), pai);
    c.pesquisar->setObjectName(nomeDoPesquisar);
    // Otherwise, in a dialog, Enter typed in a field could press this button.
    c.pesquisar->setAutoDefault(false);
    c.serie = seriesDaGeracao(pai);
    c.turma = turmasDaGeracao(pai);
    c.tipoDePagamento = tipoDePagamentoDaGeracao(pai);
    c.tipoDeMatricula = tipoDeMatriculaDaGeracao(pai);
    const auto radio = [pai](const QString& texto, const QString& nome) {
        auto* r = new QRadioButton(texto, pai);
        r->setObjectName(nome);
        return r;
    };
    // Neither mode is checked here, so until the caller or the clerk picks one both are off, a
    // case linhaDoLogDaGeracao allows for.
    c.mensal = radio(QStringLiteral("Mensal"), QStringLiteral("rbMen"));
    c.anual = radio(QStringLiteral("Anual"), QStringLiteral("rbAn"));
    c.dia = listaDeDoisDigitos(pai, QStringLiteral("cbDiaVenc"), 1, 31);
    c.mes = listaDeDoisDigitos(pai, QStringLiteral("cbMesVenc"), 1, 12);
    // Goes to 13, one more than the months, because a school year can have a 13th parcel.
    c.parcela = listaDeDoisDigitos(pai, QStringLiteral("cbNumPar"), 1, 13);
    const auto escolha = [pai](const QString& texto, const QString& nome) {
        auto* b = new QCheckBox(texto, pai);
        b->setObjectName(nome);
        return b;
    };
    c.remessa = escolha(QStringLiteral("Gerar Remessa para o Banco"), QStringLiteral("ckbRemessa"));
    // The bank file is the one option that starts ticked.
    c.remessa->setChecked(true);
    c.valorTotal = escolha(QStringLiteral("Gerar Valor Total"), QStringLiteral("ckbVTot"));
    c.inadimplentes = escolha(QStringLiteral("Gerar remessa para Inadimplentes ?"), QStringLiteral("CheckBox1"));
    c.progresso = new QProgressBar(pai);
    c.progresso->setObjectName(QStringLiteral("Gauge1"));
    c.barra = new QStatusBar(pai);
    c.barra->setObjectName(QStringLiteral("sb"));
    c.barra->setSizeGripEnabled(false);
    c.registros = new QLabel(QStringLiteral(" Registros:"), c.barra);
    c.registros->setObjectName(QStringLiteral("sbRegistros"));
    c.atual = new QLabel(QStringLiteral(" Atual:"), c.barra);
    c.atual->setObjectName(QStringLiteral("sbAtual"));
    c.barra->addWidget(c.registros);
    // Takes the width left over, as the text progressoDaGeracao writes there grows with the name.
    c.barra->addWidget(c.atual, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ano Letivo"), c.ano);
    auto* linhaRgm = new QHBoxLayout;
    linhaRgm->addWidget(c.rgm);
    linhaRgm->addWidget(c.pesquisar);
    form->addRow(QStringLiteral("RGM:"), linhaRgm);
    form->addRow(QStringLiteral("Série"), c.serie);
    form->addRow(QStringLiteral("Turma"), c.turma);
    auto* modo = new QHBoxLayout;
    modo->addWidget(c.mensal);
    modo->addWidget(c.anual);
    form->addRow(modo);
    form->addRow(QStringLiteral("Dia do Vencimento:"), c.dia);
    form->addRow(QStringLiteral("Mês do Vencimento:"), c.mes);
    form->addRow(QStringLiteral("Número da Parcela:"), c.parcela);
    form->addRow(c.remessa);
    form->addRow(c.valorTotal);
    form->addRow(c.inadimplentes);
    auto* grupos = new QVBoxLayout;
    grupos->addWidget(c.tipoDePagamento);
    grupos->addWidget(c.tipoDeMatricula);
    c.meio = new QHBoxLayout;
    c.meio->addLayout(form);
    c.meio->addLayout(grupos);

    // Holds a copy of `c`, since the local one is gone when the signals arrive. The copy is made
    // here, so the fields it uses must be created above this line.
    const auto modoMudou = [c] {
        const bool anual = c.anual->isChecked();
        c.mes->setEnabled(!anual);
        c.parcela->setEnabled(!anual);
        c.tipoDePagamento->setEnabled(!anual);
        // The annual mode bills monthly payments, so the type is set as well as locked. Going back
        // to the monthly mode unlocks it but does not bring back the earlier choice.
        if (anual)
            c.tipoDePagamento->setItemIndex(1);
    };
    // A change of mode toggles both buttons and runs this twice; it reads the state of `anual`
    // each time, so the second run changes nothing. With `pai` as context the connections end with
    // it.
    QObject::connect(c.mensal, &QRadioButton::toggled, pai, modoMudou);
    QObject::connect(c.anual, &QRadioButton::toggled, pai, modoMudou);
    return c;
}

// The caller supplies two pieces of the line: `antesDoAno`, written right after the time, and
// `semTipoDeMatricula`, written when no enrolment type is selected.
QString linhaDoLogDaGeracao(const CamposDoCarne& c, const QString& antesDoAno, const QString& semTipoDeMatricula)
{
    // In the order of kTipos, and the list below in that of kMatriculas: both are read by the
    // groups' positions.
    static const QStringList tipos{QStringLiteral(" Tipo Pagot - T-Material"), QStringLiteral(" Tipo Pagot - P-Pagamento de Mensalidade"),
                                   QStringLiteral(" Tipo Pagot - R-Reserva de Matrícula"),
                                   QStringLiteral(" Tipo Pagot - A-Adiantamento de Mensalidade"), QStringLiteral(" Tipo Pagot - M-Matrícula")};
    static const QStringList matriculas{
        QStringLiteral(" TIPO DE MATRÍCULA - N-NORMAL"),  QStringLiteral(" TIPO DE MATRÍCULA - B-Bolcista"),
        QStringLiteral(" TIPO DE MATRÍCULA - D-Desconto"), QStringLiteral(" TIPO DE MATRÍCULA - F-Filho de Professor"),
        QStringLiteral(" TIPO DE MATRÍCULA - S-Seguro Escola"), QStringLiteral(" TIPO DE MATRÍCULA - G-Geral")};
    QString linha = sessao().UsuarioLogado + QStringLiteral(" : Geração de Carnês : ") + momentoDoLog() + antesDoAno
                    + QStringLiteral("Ano:") + c.ano->currentText() + QStringLiteral(" Turma:") + c.turma->currentText()
                    + QStringLiteral(" Série:") + c.serie->currentText() + QStringLiteral(" RGM:") + c.rgm->text();
    if (c.mensal->isChecked())
        linha += QStringLiteral("Mensal");
    else if (c.anual->isChecked())
        linha += QStringLiteral("Anual");
    // With no payment type selected value() gives an empty text and the line goes on without it.
    linha += tipos.value(c.tipoDePagamento->itemIndex());
    linha += c.tipoDeMatricula->itemIndex() >= 0 ? matriculas.value(c.tipoDeMatricula->itemIndex()) : semTipoDeMatricula;
    linha += QStringLiteral(" Dia do Vencimento: ") + c.dia->currentText() + QStringLiteral(" Mês do Vencimento: ")
             + c.mes->currentText() + QStringLiteral(" Número da Parcela: ") + c.parcela->currentText();
    // The three options are written only when ticked, so one missing from the line was off.
    if (c.remessa->isChecked())
        linha += QStringLiteral(" ckbRemessa: Gerar Remessa para o Banco");
    if (c.valorTotal->isChecked())
        linha += QStringLiteral(" ckbVTot: Gerar Valor Total");
    if (c.inadimplentes->isChecked())
        linha += QStringLiteral(" CheckBox1:Gerar remessa para Inadimplentes ?");
    return linha;
}

// An empty result means the run must not go on: the folder could not be made, which the clerk has
// been told, or he chose not to overwrite. The file itself is not touched here.
std::optional<QString> arquivoDeRemessaDaGeracao(const QDate& hoje)
{
    QString erro;
    if (!criaPastaDeRemessa(&erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return std::nullopt;
    }
    const QString arquivo = CaminhoPadraoRemessa(sessao().TipoEscola, hoje);
    // Asked only when the file exists; a new path is returned without a question.
    if (QFileInfo::exists(arquivo)
        && !ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Este arquivo de remessa já existe, deseja sobrescrever?")))
        return std::nullopt;
    return arquivo;
}

// The function returned keeps plain pointers to the two widgets, so it must not be called after
// they are deleted.
std::function<void(int, const QString&)> progressoDaGeracao(QLabel* atual, QProgressBar* barra)
{
    return [atual, barra](int n, const QString& nome) {
        atual->setText(QStringLiteral(" Atual: ") + QString::number(n) + QStringLiteral(" - ") + nome);
        // Raised before the value is set, because QProgressBar ignores a value above its maximum:
        // with a maximum of 100, n = 100 makes it 101 and then fills it.
        barra->setMaximum(qMax(barra->maximum(), n + 1));
        barra->setValue(n + 1);
        // Lets the window repaint during a long run. User input is left waiting, so a click cannot
        // start something else in the middle of it.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

}  // namespace billing
