/*
 * Searches students and titles for one of five selections, keeps the result, and prints booklets
 * from it. The radio buttons drive the form: modo enables the boxes that a selection needs, and
 * tipo refills the parcels that fit a title type. SpeedButton2Click checks the choices, runs both
 * queries and stores lists and choices together; monta then builds the report from that stored
 * state for the view, the print and the month range. A range of months is printed here as copies
 * of one report, not as a report per month.
 */
#include "printing/TREL_CARNE_brix.h"

#include "app/Sessao.h"
#include "db/Configuracao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"
#include "printing/CarneBrix.h"

#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Gives back the same pointer with its type intact, so naming fits inside the assignment that
// creates the widget.
template <typename T>
T* com(T* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Lists 1 to ate as two-digit text: parcelas(8) gives "01" to "08". A value below 1 gives an empty
// list.
QStringList parcelas(int ate)
{
    QStringList itens;
    for (int i = 1; i <= ate; ++i)
        itens << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return itens;
}

}  // namespace

TREL_CARNE_brix::TREL_CARNE_brix(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("REL_CARNE_brix"));
    setWindowTitle(QStringLiteral("Carne de cobrança"));
    unidade_ = sessao().UniNumero.left(2);
    ano_ = sessao().AnoLetivo;

    auto* g = new QGridLayout(this);
    ComboBox3 = com(new QComboBox(this), "ComboBox3");
    ComboBox3->addItem(ano_);
    g->addWidget(new QLabel(QStringLiteral("ANO:"), this), 0, 0);
    g->addWidget(ComboBox3, 0, 1);
    Rbger = com(new QRadioButton(QStringLiteral("GERAL:"), this), "Rbger");
    R1 = com(new QRadioButton(QStringLiteral("SÉRIE:"), this), "R1");
    r3 = com(new QRadioButton(QStringLiteral("TURMA"), this), "r3");
    r2 = com(new QRadioButton(QStringLiteral("RGM"), this), "r2");
    R4 = com(new QRadioButton(QStringLiteral("3 RGM"), this), "R4");
    int coluna = 0;
    for (QRadioButton* r : {Rbger, R1, r3, r2, R4}) {
        g->addWidget(r, 1, coluna++);
        // The lambda keeps its own copy of the pointer r, and modo tells the selections apart by
        // comparing it with the members.
        connect(r, &QRadioButton::clicked, this, [this, r] { modo(r); });
    }
    ComboBox1 = com(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({"M1", "P1", "P2", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "1C", "2C", "3C"});
    ComboBox2 = com(new QComboBox(this), "ComboBox2");
    ComboBox2->addItems({"A", "B", "C", "D", "E", "F", "G", "H"});
    MaskEdit1 = com(new QLineEdit(this), "MaskEdit1");
    // Up to five optional characters, a digit first and then digits or signs, so the text can
    // still be empty or not a number when the search reads it.
    MaskEdit1->setInputMask(QStringLiteral("0####;"));
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("SÉRIE:"), this), 2, 0);
    g->addWidget(ComboBox1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("TURMA:"), this), 2, 2);
    g->addWidget(ComboBox2, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("RGM:"), this), 3, 0);
    g->addWidget(MaskEdit1, 3, 1);
    painelRgm = new QWidget(this);
    auto* linhaRgm = new QHBoxLayout(painelRgm);
    mkr1 = com(new QLineEdit(QStringLiteral("0"), painelRgm), "mkr1");
    mkr2 = com(new QLineEdit(QStringLiteral("0"), painelRgm), "mkr2");
    mkr3 = com(new QLineEdit(QStringLiteral("0"), painelRgm), "mkr3");
    int n = 1;
    for (QLineEdit* caixa : {mkr1, mkr2, mkr3}) {
        caixa->setMaxLength(5);
        linhaRgm->addWidget(new QLabel(QStringLiteral("RGM%1:").arg(n++), painelRgm));
        linhaRgm->addWidget(caixa);
    }
    // Enter walks from the first RGM box to the second and on to the third. The search is not
    // started from here.
    connect(mkr1, &QLineEdit::returnPressed, mkr2, [this] { mkr2->setFocus(); });
    connect(mkr2, &QLineEdit::returnPressed, mkr3, [this] { mkr3->setFocus(); });
    painelRgm->hide();
    g->addWidget(painelRgm, 3, 2, 1, 3);

    RB1 = com(new QRadioButton(QStringLiteral("Mensal."), this), "RB1");
    RB2 = com(new QRadioButton(QStringLiteral("Eventos"), this), "RB2");
    RB3 = com(new QRadioButton(QStringLiteral("Matricula"), this), "RB3");
    RB1->setChecked(true);
    // The selection and the title type are two separate choices.
    for (const auto& grupo : {QList<QRadioButton*>{Rbger, R1, r3, r2, R4}, QList<QRadioButton*>{RB1, RB2, RB3}}) {
        // One group per set: buttons under the same parent would otherwise all exclude one
        // another, and picking a title type would undo the choice of students.
        auto* botoes = new QButtonGroup(this);
        for (QRadioButton* r : grupo)
            botoes->addButton(r);
    }
    g->addWidget(RB1, 4, 0);
    g->addWidget(RB2, 4, 1);
    g->addWidget(RB3, 4, 2);
    // The type decides how many parcels are offered: twelve for RB1 and RB2, eight for RB3.
    connect(RB1, &QRadioButton::clicked, this, [this] { tipo(12); });
    connect(RB2, &QRadioButton::clicked, this, [this] { tipo(12); });
    connect(RB3, &QRadioButton::clicked, this, [this] { tipo(8); });
    CBpar = com(new QComboBox(this), "CBpar");
    cbeve = com(new QComboBox(this), "cbeve");
    g->addWidget(new QLabel(QStringLiteral("Parcela ref.:"), this), 5, 0);
    g->addWidget(CBpar, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Evento:"), this), 5, 2);
    g->addWidget(cbeve, 5, 3, 1, 2);
    // Checking RB1 in code does not emit clicked, so the first list of parcels is filled by hand.
    // The call has to come after CBpar is created, because tipo writes to it.
    tipo(12);
    QString erro;
    // A failed read is reported, but the window still opens with an empty event list. Searches of
    // the other types keep working, and one for events stops at the check of the event code.
    if (const auto eventos = carnes::eventosDaUnidade(unidade_, &erro))
        cbeve->addItems(*eventos);
    else
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos.\n") + erro);

    g->addWidget(new QLabel(QStringLiteral("Instruções"), this), 6, 0);
    EdM_Instrucoes1 = com(new QLineEdit(QStringLiteral("Após o venc.: MULTA  2% nos primeiros 30 dias . Juros 1% correçao IGPM"), this),
                          "EdM_Instrucoes1");
    EdM_Instrucoes2 = com(new QLineEdit(this), "EdM_Instrucoes2");
    EdM_Instrucoes3 = com(new QLineEdit(this), "EdM_Instrucoes3");
    g->addWidget(EdM_Instrucoes1, 6, 1, 1, 4);
    g->addWidget(EdM_Instrucoes2, 7, 1, 1, 4);
    g->addWidget(EdM_Instrucoes3, 8, 1, 1, 4);
    CBlin = com(new QCheckBox(QStringLiteral("Linha de corte"), this), "CBlin");
    g->addWidget(CBlin, 9, 0, 1, 2);

    meses = new QWidget(this);
    auto* linhaMeses = new QHBoxLayout(meses);
    MI = com(new QSpinBox(meses), "MI");
    MF = com(new QSpinBox(meses), "MF");
    for (QSpinBox* s : {MI, MF})
        s->setRange(1, 12);
    // The button is a child of the month panel, so it appears and disappears with the panel.
    BEX = com(new QPushButton(QStringLiteral("EXECUTAR"), meses), "BEX");
    linhaMeses->addWidget(new QLabel(QStringLiteral("MÊS INICIAL"), meses));
    linhaMeses->addWidget(MI);
    linhaMeses->addWidget(new QLabel(QStringLiteral("MÊS FINAL:"), meses));
    linhaMeses->addWidget(MF);
    linhaMeses->addWidget(BEX);
    meses->hide();
    g->addWidget(meses, 10, 0, 1, 5);

    auto* buscar = com(new QPushButton(QStringLiteral("Buscar"), this), "SpeedButton2");
    sbvisu = com(new QPushButton(QStringLiteral("Visualizar"), this), "sbvisu");
    sbpri = com(new QPushButton(QStringLiteral("Imprimir"), this), "sbpri");
    auto* fechar = com(new QPushButton(QStringLiteral("Fechar"), this), "SpeedButton3");
    coluna = 0;
    for (QPushButton* b : {buscar, sbvisu, sbpri, fechar}) {
        b->setAutoDefault(false);
        g->addWidget(b, 11, coluna++);
    }
    BEX->setAutoDefault(false);
    sbvisu->hide();
    sbpri->hide();
    connect(buscar, &QPushButton::clicked, this, &TREL_CARNE_brix::SpeedButton2Click);
    connect(sbvisu, &QPushButton::clicked, this, &TREL_CARNE_brix::sbvisuClick);
    connect(sbpri, &QPushButton::clicked, this, &TREL_CARNE_brix::sbpriClick);
    connect(BEX, &QPushButton::clicked, this, &TREL_CARNE_brix::BEXClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}

void TREL_CARNE_brix::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The box is not editable and its one item is ano_, so this can only select that year.
    ComboBox3->setCurrentText(ano_);
}

// Sets the form up for the selection button just clicked. The three RGM boxes go back to "0" on
// every click, even on R4 itself, so RGMs typed earlier have to be typed again.
void TREL_CARNE_brix::modo(QRadioButton* r)
{
    for (QLineEdit* caixa : {mkr1, mkr2, mkr3})
        caixa->setText(QStringLiteral("0"));
    const bool tres = r == R4;
    painelRgm->setVisible(tres);
    // These three selections have no month range. For r2 and R4 the panel is left as it is, and
    // the next successful search decides.
    if (r == Rbger || r == R1 || r == r3)
        mostraMeses(false);
    ComboBox3->setEnabled(!tres);
    ComboBox1->setEnabled(r == Rbger || r == R1 || r == r3);
    ComboBox2->setEnabled(r == r3);
    MaskEdit1->setEnabled(r == r2);
    // The focus is moved last, after the boxes are enabled and the panel is shown, because Qt
    // ignores setFocus on a disabled widget.
    if (r == R1 || r == Rbger)
        ComboBox1->setFocus();
    else if (r == r3)
        ComboBox2->setFocus();
    else if (r == r2)
        MaskEdit1->setFocus();
    else
        mkr1->setFocus();
}

// Rebuilds the parcel list and returns to "01", whatever was selected. With parcel 11 chosen, a
// click on RB3 leaves a list that ends at "08", where 11 no longer exists; a click on the type
// already chosen resets the parcel as well.
void TREL_CARNE_brix::tipo(int ate)
{
    CBpar->clear();
    CBpar->addItems(parcelas(ate));
    CBpar->setCurrentIndex(0);
}

// Reads the captured choices, so the letter on the pages is the one the titles were searched with.
// P is the answer when neither RB2 nor RB3 is marked.
QString TREL_CARNE_brix::tipoDoTitulo(const ui::EscolhasDaBusca& e) const
{
    return e.marcada(RB2) ? QStringLiteral("E") : e.marcada(RB3) ? QStringLiteral("M") : QStringLiteral("P");
}

void TREL_CARNE_brix::mostraMeses(bool sim) { meses->setVisible(sim); }

void TREL_CARNE_brix::SpeedButton2Click()
{
    using Modo = carnes::SelecaoDoCarneEscolar::Modo;
    // Captures the boxes once. The checks, the queries and the later pages all work from this
    // copy.
    const ui::EscolhasDaBusca e(this);
    carnes::SelecaoDoCarneEscolar s;
    s.unidade = unidade_;
    s.ano = ano_;
    s.tipo = tipoDoTitulo(e);
    s.parcela = e.texto(CBpar);
    // Series and class are filled in for every selection, even when their boxes are disabled; modo
    // says which selection was made.
    s.serie = e.texto(ComboBox1);
    s.turma = e.texto(ComboBox2);
    if (e.marcada(Rbger))
        s.modo = Modo::Geral;
    else if (e.marcada(R1))
        s.modo = Modo::Serie;
    else if (e.marcada(r3))
        s.modo = Modo::Turma;
    else if (e.marcada(r2)) {
        // Refuses an empty or non-numeric box before the RGM is formatted and any query runs.
        bool ok = false;
        e.texto(MaskEdit1).trimmed().toInt(&ok);
        if (!ok) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("RGM inválido."));
            return;
        }
        s.modo = Modo::Rgm;
        s.rgms << carnes::rgmComCincoDigitos(e.texto(MaskEdit1));
    } else if (e.marcada(R4)) {
        s.modo = Modo::TresRgm;
        for (QLineEdit* caixa : {mkr1, mkr2, mkr3})
            s.rgms << carnes::rgmComCincoDigitos(e.texto(caixa));
        // The comparison uses the RGMs as rgmComCincoDigitos returned them, not the text as typed,
        // so it sees the same values the queries get.
        if (carnes::rgmsRepetidos(s.rgms)) {
            ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("os três  rgms devem ser diferentes"));
            return;
        }
    } else {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Escolha a seleção dos alunos."));
        return;
    }
    if (s.tipo == QLatin1String("E")) {
        bool ok = false;
        // The first two characters of the item are read as the event code, so an item that starts
        // with "07" gives 7. With no item to choose, the text is empty, the conversion fails and
        // the search stops.
        s.codigoEvento = e.texto(cbeve).left(2).toInt(&ok);
        if (!ok) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Escolha o evento."));
            return;
        }
    }
    const auto alunos = carnes::alunosDoCarneEscolar(s);
    // A failed student read is passed on as the result for the titles, without a second query, so
    // one test and one message serve both.
    const auto titulos = alunos ? carnes::titulosDoCarneEscolar(s) : alunos;
    if (!titulos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos e os títulos.\n") + titulos.mensagem());
        return;
    }
    // Reached only when everything succeeded. Until then the lists and choices of the previous
    // search stay together, and its output buttons stay usable.
    escolhas_ = e;
    alunos_ = *alunos;
    titulos_ = *titulos;
    // Only searches by RGM, one or three, offer the month range.
    mostraMeses(s.modo == Modo::Rgm || s.modo == Modo::TresRgm);
    sbvisu->show();
    sbpri->show();
}

// Builds a fresh report from the stored search each time and hands it to the caller, who owns it.
// When there is no page to make, the clerk is told here and null comes back, so callers only have
// to skip their output.
std::unique_ptr<relatorio::Relatorio> TREL_CARNE_brix::monta(int copias) const
{
    carnes::DadosDoCarneEscolar d;
    d.escola = contextoDaSessao().escolaDoCaption.left(15);
    d.logo = sessao().Logotipo;
    d.escolaDe6a9 = db::configuracao(QStringLiteral("CARNE_CEDENTE_6A9"), QString());
    d.cnpj = sessao().UniCnpj;
    d.ano = ano_;
    d.tipo = tipoDoTitulo(escolhas_);
    // Taken from the captured choices because each click on a type refills CBpar: the live box
    // could name a parcel other than the one searched.
    d.parcela = escolhas_.texto(CBpar);
    // The instructions and the cutting line also come from the search, so text edited afterwards
    // appears only once the search is run again.
    d.instrucoes = {escolhas_.texto(EdM_Instrucoes1), escolhas_.texto(EdM_Instrucoes2), escolhas_.texto(EdM_Instrucoes3)};
    d.linhaDeCorte = escolhas_.marcada(CBlin);
    auto r = carnes::relatorioDoCarneEscolar(alunos_, titulos_, d);
    if (!r) {
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
        return r;
    }
    r->setCopias(copias);
    return r;
}

void TREL_CARNE_brix::sbvisuClick()
{
    // Hidden before the report is built, so they stay hidden even when there is nothing to show; a
    // new search brings them back.
    sbvisu->hide();
    sbpri->hide();
    if (auto r = monta(1))
        r->visualiza(this);
}

void TREL_CARNE_brix::sbpriClick()
{
    sbvisu->hide();
    sbpri->hide();
    if (auto r = monta(1))
        r->imprime();
}

void TREL_CARNE_brix::BEXClick()
{
    mostraMeses(false);
    // A reversed range would give zero or a negative number of copies: from 5 to 3 the sum below
    // is -1. It ends here without a message, with the month panel already hidden.
    if (MF->value() < MI->value())
        return;
    // Both ends count, hence the +1: months 3 to 5 give 3 copies, and equal months give 1. Only
    // the number of months is used; which months they are does not reach the report.
    if (auto r = monta(MF->value() - MI->value() + 1))
        r->imprime();
}
