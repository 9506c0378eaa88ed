/*
 * Records the titles of one event and parcel for the chosen students, numbered from a given first
 * number; it sends nothing to a printer. One button leads through the whole path: the request is
 * validated, the first number and the parcel are looked up, a confirmation is asked if the parcel
 * exists, and gera then logs and records. Both steps read the boxes directly, with no stored
 * snapshot. The event list is reloaded after the registration form closes, and the number box
 * moves on after each successful run.
 */
#include "printing/TREL_emi_CARNE_vope.h"
#include "app/CaixaDeSeries.h"

#include "app/FormRegistry.h"
#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/MesesDaMatricula.h"
#include "db/Banco.h"
#include "platform/ui/Mensagens.h"
#include "printing/CarneBrix.h"
#include "printing/CarneDeEventos.h"
#include "printing/GravacaoDeCarnes.h"
#include "platform/ui/Formatos.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Returns the same pointer with its concrete type, so a widget can be named in the expression that
// creates it.
template <typename T>
T* com(T* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

}  // namespace

TREL_emi_CARNE_vope::TREL_emi_CARNE_vope(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("REL_emi_CARNE_vope"));
    setWindowTitle(QStringLiteral("Emissão de Carnes"));
    unidade_ = sessao().UniNumero.left(2);
    ano_ = sessao().AnoLetivo;

    auto* g = new QGridLayout(this);
    CBser = com(new QComboBox(this), "CBser");
    CBser->setEditable(true);
    preencheComSeries(CBser, {}, db::OrdemDasSeries::Cadastro, false);
    CBser->setCurrentIndex(-1);
    cbTurma = com(new QComboBox(this), "cbTurma");
    cbTurma->setEditable(true);
    cbTurma->addItems({"A", "B", "C", "D", "E", "F"});
    cbTurma->setCurrentIndex(-1);
    Mkrgm = com(new QLineEdit(this), "Mkrgm");
    CBeve = com(new QComboBox(this), "CBeve");
    auto* cadastro = com(new QPushButton(QStringLiteral("Cadastro Eventos"), this), "SpeedButton1");
    // The button works only where the registry can supply the event form.
    cadastro->setEnabled(FormRegistry::disponivel(QStringLiteral("TFrm_EVENTOS_Unit")));
    g->addWidget(new QLabel(QStringLiteral("Serie:"), this), 0, 0);
    g->addWidget(CBser, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Turma"), this), 0, 2);
    g->addWidget(cbTurma, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("RGM:"), this), 1, 0);
    g->addWidget(Mkrgm, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Eventos"), this), 2, 0);
    g->addWidget(CBeve, 2, 1, 1, 2);
    g->addWidget(cadastro, 2, 3);

    // Never shown or placed in the grid: its single entry, current by default, only supplies the
    // type text of the log line.
    CBtipo = com(new QComboBox(this), "CBtipo");
    CBtipo->addItem(QStringLiteral("E - Eventos"));
    CBtipo->hide();
    edDIA = com(new QLineEdit(QStringLiteral("00"), this), "edDIA");
    edMES = com(new QLineEdit(QStringLiteral("00"), this), "edMES");
    CBpar = com(new QComboBox(this), "CBpar");
    CBpar->setEditable(true);
    for (int i = 1; i <= 12; ++i)
        CBpar->addItem(ui::doisDigitos(i));
    CBpar->setCurrentIndex(-1);
    enosso = com(new QLineEdit(this), "enosso");
    enosso->setMaxLength(11);
    // font() gives a read-only reference, so the bold flag is set on a copy and the copy put back.
    QFont negrito = enosso->font();
    negrito.setBold(true);
    enosso->setFont(negrito);
    g->addWidget(new QLabel(QStringLiteral("DIA"), this), 3, 0);
    g->addWidget(edDIA, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("MÊS"), this), 3, 2);
    g->addWidget(edMES, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("PARCELA:"), this), 4, 0);
    g->addWidget(CBpar, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Nosso nº inicial:"), this), 4, 2);
    g->addWidget(enosso, 4, 3);
    auto* gerar = com(new QPushButton(QStringLiteral("Gerar Carnê"), this), "SpeedButton2");
    auto* fechar = com(new QPushButton(QStringLiteral("Fechar"), this), "SpeedButton3");
    for (QPushButton* b : {cadastro, gerar, fechar})
        b->setAutoDefault(false);
    lstatus = com(new QLabel(this), "lstatus");
    g->addWidget(gerar, 5, 0);
    g->addWidget(fechar, 5, 1);
    g->addWidget(lstatus, 6, 0, 1, 4);

    // Leaving the day, month or parcel writes two digits; the parcel sets the month.
    connect(edDIA, &QLineEdit::editingFinished, this, [this] { edDIA->setText(ui::doisDigitos(edDIA->text())); });
    connect(edMES, &QLineEdit::editingFinished, this, [this] { edMES->setText(ui::doisDigitos(edMES->text())); });
    // Because this replaces the month, a due month other than the parcel has to be entered after
    // leaving this box.
    connect(CBpar->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        CBpar->setEditText(ui::doisDigitos(CBpar->currentText()));
        edMES->setText(CBpar->currentText());
    });
    // CBeve is not editable as built here, so its entry is null and the test skips it; the other
    // boxes pass the focus on at Enter.
    for (QLineEdit* caixa : {CBeve->isEditable() ? CBeve->lineEdit() : nullptr, edDIA, edMES, CBpar->lineEdit(), enosso})
        if (caixa)
            connect(caixa, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(cadastro, &QPushButton::clicked, this, &TREL_emi_CARNE_vope::SpeedButton1Click);
    connect(gerar, &QPushButton::clicked, this, &TREL_emi_CARNE_vope::SpeedButton2Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    // Both calls write into widgets created above, so they come last.
    enchEventos();
    mostraSequencia();
}

// Clears before loading, so a reload cannot list an event twice. It also drops the current
// selection, and after a failed read the list stays empty.
void TREL_emi_CARNE_vope::enchEventos()
{
    CBeve->clear();
    QString erro;
    if (const auto eventos = carnes::eventosDaUnidade(unidade_, &erro))
        CBeve->addItems(*eventos);
    else
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos.\n") + erro);
}

// Replaces whatever the box holds with a proposal for code 001, the same code that
// SpeedButton2Click checks for a number in use.
void TREL_emi_CARNE_vope::mostraSequencia()
{
    enosso->setText(carnes::nossoInicialProposto(unidade_, ano_, {QStringLiteral("001")}));
}

// exec blocks until the form closes, so the reload after it picks up events registered there. The
// form is deleted on closing and must not be used after exec. If the registry returns null, only
// the reload happens.
void TREL_emi_CARNE_vope::SpeedButton1Click()
{
    if (QDialog* janela = FormRegistry::cria(QStringLiteral("TFrm_EVENTOS_Unit"), this)) {
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->exec();
    }
    enchEventos();
}

// Runs the checks in order and calls gera only when all of them pass. Each early return leaves
// titles and boxes as they were.
void TREL_emi_CARNE_vope::SpeedButton2Click()
{
    carnes::PedidoDoCarneDeEventos p{unidade_, ano_, CBser->currentText(), cbTurma->currentText(), Mkrgm->text(),
                                     CBeve->currentText(), edDIA->text(), edMES->text(), CBpar->currentText(),
                                     enosso->text()};
    if (const QString recusa = carnes::recusaDoPedido(p); !recusa.isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), recusa);
        return;
    }
    const auto usado = carnes::nossoNumeroUsado({QStringLiteral("001")}, enosso->text().trimmed());
    // A used number skips this lookup and gets false in its place. With usado true, existe is
    // false but present, so the error branch is passed over and the user sees that the number is
    // taken. Only a lookup that failed leaves either one without a value.
    const auto existe = usado && !*usado ? carnes::parcelaDeEventoExiste(p) : std::optional<bool>(false);
    if (!usado || !existe) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível consultar os títulos."));
        return;
    }
    if (*usado) {
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("Nosso numero inicial já existe"));
        return;
    }
    // A new parcel goes ahead without a question. The marker differs from the one used for a
    // confirmed rewrite, so the log tells the two cases apart.
    if (!*existe) {
        gera(QStringLiteral(" HISTÓPRICO Ocr:/gerar carne: - "));
        return;
    }
    if (ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Parcela já existe. Deseja regravar ?")))
        gera(QStringLiteral(" HISTÓPRICO Ocr:/gerar carne existente: - "));
}

// Expects the caller's checks to have passed and repeats none of them. The request is filled by
// position exactly as in SpeedButton2Click, so a change to its fields has to be made in both
// places.
void TREL_emi_CARNE_vope::gera(const QString& marcador)
{
    carnes::PedidoDoCarneDeEventos p{unidade_, ano_, CBser->currentText(), cbTurma->currentText(), Mkrgm->text(),
                                     CBeve->currentText(), edDIA->text(), edMES->text(), CBpar->currentText(),
                                     enosso->text()};
    // Written ahead of the work, so an attempt that fails below is logged too.
    GravaLog(sessao().UsuarioLogado + marcador + momentoDoLog() + QStringLiteral(" Boleto bancario.") +
                 QStringLiteral(" Ano:") + ano_ + QStringLiteral(" serie:") + p.serie + QStringLiteral(" tipo:") +
                 CBtipo->currentText() + QStringLiteral(" parcela:") + p.parcela + QStringLiteral(" nosso n.o inicial:") +
                 p.nossoInicial + QStringLiteral(" dia:") + p.dia + QStringLiteral(" Mes:") + p.mes +
                 QStringLiteral(" rgm:") + p.rgm,
             arquivoDeLog(), sessao().PainelDeLog);
    const auto alunos = carnes::alunosDoCarneDeEventos(p);
    if (!alunos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos. Nada foi gravado."));
        return;
    }
    lstatus->setText(QStringLiteral("Gravando..."));
    const carnes::ResultadoDoCarneDeEventos r = carnes::geraCarneDeEventos(p, *alunos);
    // Cleared before the result is tested, so a failure does not leave the progress text standing.
    lstatus->clear();
    if (!r.gravado) {
        ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    // Reached only on success; after a failure the typed number stays for another try.
    enosso->setText(QString::number(r.proximo));
    // The three lists are reported independently, so one run can show several messages in turn,
    // and an empty list shows none.
    if (!r.regravados.isEmpty())
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("regravou\n") + r.regravados.join(QLatin1Char('\n')));
    if (!r.quitados.isEmpty())
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("Títulos já pagos, mantidos como estavam:\n") +
                                                     r.quitados.join(QLatin1Char('\n')));
    // The count is filled in before the student list is appended, so a percent sign in the list
    // cannot be taken for a placeholder. With 12 new titles the text opens with "12 título(s)
    // gerado(s).".
    if (!r.foraDaMatricula.isEmpty())
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("%1 título(s) gerado(s).").arg(r.novos)
                                                     + billing::listaDeAlunosSemTitulo(billing::kSemCobrancaNestaUnidade,
                                                                                       r.foraDaMatricula));
}
