/*
 * Issues slips for one parcel in the HSBC or the Unibanco layout and records their titles under
 * consecutive bank numbers. The search validates the request, refuses a first number already in
 * use and asks before an existing parcel is regenerated; only then does it keep a snapshot of the
 * boxes and show the layout buttons. A run rebuilds the request from that snapshot, logs it, reads
 * the students and generates. The next free number goes back into the box, ready for another
 * search.
 */
#include "printing/TREL_emi_CARNE_quelm.h"
#include "app/CaixaDeSeries.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "printing/CarneBrix.h"
#include "printing/CarneQuelm.h"
#include "printing/GravacaoDeCarnes.h"
#include "platform/ui/Formatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

// Names a widget and hands it back with its own type, so creating, naming and assigning fit in one
// expression.
template <typename T>
T* com(T* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

}  // namespace

TREL_emi_CARNE_quelm::TREL_emi_CARNE_quelm(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("REL_emi_CARNE_quelm"));
    setWindowTitle(QStringLiteral("Emissão de Carnes"));
    unidade_ = sessao().UniNumero.left(2);
    ano_ = sessao().AnoLetivo;

    auto* g = new QGridLayout(this);
    auto* abas = new QTabWidget(this);
    auto* alunos = new QWidget(abas);
    auto* ga = new QGridLayout(alunos);
    CBser = com(new QComboBox(alunos), "CBser");
    CBser->setEditable(true);
    preencheComSeries(CBser, {}, db::OrdemDasSeries::Cadastro, false);
    // Starts the series blank instead of on the first entry of the list.
    CBser->setCurrentIndex(-1);
    cbTurma = com(new QComboBox(alunos), "cbTurma");
    cbTurma->setEditable(true);
    cbTurma->addItems({"A", "B", "C", "D", "E", "F"});
    cbTurma->setCurrentIndex(-1);
    Mkrgm = com(new QLineEdit(alunos), "Mkrgm");
    ga->addWidget(new QLabel(QStringLiteral("Serie:"), alunos), 0, 0);
    ga->addWidget(CBser, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Turma"), alunos), 1, 0);
    ga->addWidget(cbTurma, 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("RGM:"), alunos), 2, 0);
    ga->addWidget(Mkrgm, 2, 1);
    abas->addTab(alunos, QStringLiteral("Alunos"));
    auto* periodo = new QWidget(abas);
    auto* gp = new QGridLayout(periodo);
    CBsel = com(new QCheckBox(QStringLiteral("Selecionar Periodo"), periodo), "CBsel");
    Mkrgm1 = com(new QLineEdit(periodo), "Mkrgm1");
    Mkrgm2 = com(new QLineEdit(periodo), "Mkrgm2");
    gp->addWidget(CBsel, 0, 0, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("RGM INICIAL:"), periodo), 1, 0);
    gp->addWidget(Mkrgm1, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("RGM FINAL:"), periodo), 2, 0);
    gp->addWidget(Mkrgm2, 2, 1);
    abas->addTab(periodo, QStringLiteral("Periodo"));
    g->addWidget(abas, 0, 0, 1, 4);

    edDIA = com(new QLineEdit(QStringLiteral("00"), this), "edDIA");
    edMES = com(new QLineEdit(QStringLiteral("00"), this), "edMES");
    CBtipo = com(new QComboBox(this), "CBtipo");
    CBtipo->setEditable(true);
    // Only the first letter reaches the request: "P - Mensalidade" gives P, and the blank last
    // entry gives an empty type.
    CBtipo->addItems({QStringLiteral("P - Mensalidade"), QStringLiteral("M - Matricula"), QString()});
    CBpar = com(new QComboBox(this), "CBpar");
    CBpar->setEditable(true);
    for (int i = 1; i <= 12; ++i)
        CBpar->addItem(ui::doisDigitos(i));
    CBpar->setCurrentIndex(-1);
    enosso = com(new QLineEdit(this), "enosso");
    enosso->setMaxLength(11);
    CBneg = com(new QCheckBox(QStringLiteral("Negrito"), this), "CBneg");
    g->addWidget(new QLabel(QStringLiteral("DIA"), this), 1, 0);
    g->addWidget(edDIA, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("MÊS"), this), 1, 2);
    g->addWidget(edMES, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("TIPO:"), this), 2, 0);
    g->addWidget(CBtipo, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("PARCELA:"), this), 2, 2);
    g->addWidget(CBpar, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Nosso nº inicial:"), this), 3, 0);
    g->addWidget(enosso, 3, 1);
    g->addWidget(CBneg, 3, 2);
    auto* buscar = com(new QPushButton(QStringLiteral("Buscar"), this), "SpeedButton2");
    sbvisu = com(new QPushButton(QStringLiteral("HSBC"), this), "sbvisu");
    sbpri = com(new QPushButton(QStringLiteral("Unibanco"), this), "sbpri");
    auto* fechar = com(new QPushButton(QStringLiteral("Fechar"), this), "SpeedButton3");
    int coluna = 0;
    for (QPushButton* b : {buscar, sbvisu, sbpri, fechar}) {
        b->setAutoDefault(false);
        g->addWidget(b, 4, coluna++);
    }
    mostraBotoes(false);

    // Both limits of the range go through the same formatting on leaving the box, so they reach
    // the request in one form.
    for (QLineEdit* rgm : {Mkrgm1, Mkrgm2})
        connect(rgm, &QLineEdit::editingFinished, this, [rgm] { rgm->setText(carnes::rgmComCincoDigitos(rgm->text())); });
    connect(edDIA, &QLineEdit::editingFinished, this, [this] { edDIA->setText(ui::doisDigitos(edDIA->text())); });
    connect(edMES, &QLineEdit::editingFinished, this, [this] { edMES->setText(ui::doisDigitos(edMES->text())); });
    // Leaving the parcel also overwrites the month: 3 becomes 03 in both boxes. A due month that
    // differs from the parcel must therefore be typed after it.
    connect(CBpar->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        CBpar->setEditText(ui::doisDigitos(CBpar->currentText()));
        edMES->setText(CBpar->currentText());
    });
    // Enter moves to the next field as Tab does; with auto-default off above, it does not also
    // press a button.
    for (QLineEdit* caixa : {Mkrgm1, Mkrgm2, edDIA, edMES, CBtipo->lineEdit(), CBpar->lineEdit(), enosso})
        connect(caixa, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(buscar, &QPushButton::clicked, this, &TREL_emi_CARNE_quelm::SpeedButton2Click);
    connect(sbvisu, &QPushButton::clicked, this, &TREL_emi_CARNE_quelm::sbvisuClick);
    connect(sbpri, &QPushButton::clicked, this, &TREL_emi_CARNE_quelm::sbpriClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);

    // The proposal is made for the same two codes, 409 and 399, that the search later checks for a
    // number in use. Keep the two lists equal.
    enosso->setText(carnes::nossoInicialProposto(unidade_, ano_, {QStringLiteral("409"), QStringLiteral("399")}));
}

void TREL_emi_CARNE_quelm::mostraBotoes(bool sim)
{
    sbvisu->setVisible(sim);
    sbpri->setVisible(sim);
}

// Builds the request from whichever snapshot it is given: the search passes the fresh one, the run
// the stored one. The values are matched to the fields by position, and most are strings, so two
// swapped entries would still compile.
carnes::PedidoDoCarneQuelm TREL_emi_CARNE_quelm::pedido(const ui::EscolhasDaBusca& e) const
{
    return {unidade_,        ano_,           e.texto(CBser),  e.texto(cbTurma), e.texto(Mkrgm),
            e.marcada(CBsel), e.texto(Mkrgm1), e.texto(Mkrgm2), e.texto(edDIA),   e.texto(edMES),
            e.texto(CBtipo).left(1), e.texto(CBpar), e.texto(enosso)};
}

void TREL_emi_CARNE_quelm::SpeedButton2Click()
{
    // Hidden before anything is checked, so a refused search cannot leave the buttons of an
    // earlier one on screen.
    mostraBotoes(false);
    const ui::EscolhasDaBusca e(this);
    const carnes::PedidoDoCarneQuelm p = pedido(e);
    if (const QString recusa = carnes::recusaDoPedidoQuelm(p); !recusa.isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), recusa);
        return;
    }
    const auto usado = carnes::nossoNumeroUsado({QStringLiteral("409"), QStringLiteral("399")}, p.nossoInicial.trimmed());
    // The parcel is looked up only when the number is free. If the number is taken, false stands
    // in for the lookup, so the test below does not report a read error and the flow reaches the
    // message about the used number.
    const auto existe = usado && !*usado ? carnes::parcelaQuelmExiste(p) : std::optional<bool>(false);
    if (!usado || !existe) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível consultar os títulos."));
        return;
    }
    if (*usado) {
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("Nosso numero inicial já existe"));
        return;
    }
    // Regenerating needs a yes; on a no, the buttons stay hidden and the stored choices are
    // untouched.
    if (*existe && !ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Parcela já existe. Deseja regravar ?")))
        return;
    // Stored last, so escolhas_ only ever holds boxes that passed the checks above.
    escolhas_ = e;
    mostraBotoes(true);
}

// The object names do not tell the layouts apart: sbvisu runs HSBC, which roda also previews, and
// sbpri runs Unibanco without preview.
void TREL_emi_CARNE_quelm::sbvisuClick() { roda(carnes::LeiauteQuelm::Hsbc); }

void TREL_emi_CARNE_quelm::sbpriClick() { roda(carnes::LeiauteQuelm::Unibanco); }

// Logs, generates and reports one run. It repeats none of the search's checks and relies on the
// buttons being visible only after they passed.
void TREL_emi_CARNE_quelm::roda(carnes::LeiauteQuelm leiaute)
{
    // Hiding the buttons first means the same first number cannot be run twice without a new
    // search, which would find it in use.
    mostraBotoes(false);
    const bool hsbc = leiaute == carnes::LeiauteQuelm::Hsbc;
    const carnes::PedidoDoCarneQuelm p = pedido(escolhas_);
    QString linha = sessao().UsuarioLogado +
                    (hsbc ? QStringLiteral("Ocr:/imprime-grava: - ") : QStringLiteral(" HISTÓPRICO Ocr:/imprimepr-grava: - ")) +
                    momentoDoLog() + QStringLiteral(" Boleto bancario.") + QStringLiteral(" Ano:") + ano_ +
                    QStringLiteral(" serie:") + p.serie + QStringLiteral(" tipo:") + escolhas_.texto(CBtipo) +
                    QStringLiteral(" parcela:") + p.parcela + QStringLiteral(" nosso n.o inicial:") + p.nossoInicial +
                    QStringLiteral(" dia:") + p.dia + QStringLiteral(" Mes:") + p.mes + QStringLiteral(" rgm:") + p.rgm;
    if (hsbc)
        linha += QStringLiteral(" rgm1:") + p.rgmInicial + QStringLiteral(" rgm2:") + p.rgmFinal;
    // Logged before the students are read, so a run that fails later still leaves its line.
    GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
    // No title has been touched yet at this point, which is what lets the message say that nothing
    // was recorded.
    const auto alunos = carnes::alunosDoCarneQuelm(p);
    if (!alunos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos. Nada foi gravado."));
        return;
    }
    matricial::Trabalho t(matricial::formato32x80());
    t.setTitulo(QStringLiteral("BOLETO_BANCARIO"));
    t.setNegritoPadrao(escolhas_.marcada(CBneg));
    t.setVisualizar(hsbc);
    t.abre();
    // Slips go into the open job while the titles are recorded. When gravado is false, erro
    // carries the text to show and the number box keeps its value.
    const carnes::ResultadoDoCarneQuelm r = carnes::geraCarneQuelm(leiaute, p, *alunos, t, QDate::currentDate());
    if (!r.gravado) {
        ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    enosso->setText(QString::number(r.proximo));
    // The job is closed only when it holds a slip. A run that met nothing but paid titles skips
    // this and still lists them below.
    if (r.boletos > 0)
        t.fecha();
    if (!r.quitados.isEmpty())
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("Títulos já pagos, sem boleto:\n") +
                                                     r.quitados.join(QLatin1Char('\n')));
}
