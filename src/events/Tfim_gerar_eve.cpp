/*
 * Generates the titles of an event for a class and instalment, and can also print event slips and
 * monthly booklets. The handlers that generate or print first turn the controls into one request
 * with pedido() and pass that same request to the refusal checks, the queries and the work itself.
 * Generation goes through refusal checks, a test for titles already there, a confirmation and a
 * log line before anything is generated, and then either copies the previous instalment or creates
 * titles. The next number it returns goes into a hidden field, where the next run reads it.
 */
#include "events/Tfim_gerar_eve.h"
#include "app/CaixaDeSeries.h"

#include "app/RegistroDeAtividades.h"
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "billing/MesesDaMatricula.h"
#include "db/Banco.h"
#include "db/NossoNumero.h"
#include "events/BoletosDeEventos.h"
#include "events/Catalogo.h"
#include "events/TFrm_EVENTOS_2.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Formularios.h"
#include "events/Contexto.h"
#include "events/GeracaoDeEventos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QButtonGroup>
#include <QCheckBox>

#include <QComboBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

Tfim_gerar_eve::Tfim_gerar_eve(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("fim_gerar_eve"));
    setWindowTitle(QStringLiteral("Emissão de Carnes - Eventos"));
    // The first two characters of UniNumero are the unit, so "0150" would give "01". When they are
    // blank the unit comes from the window's context instead.
    unidade_ = sessao().UniNumero.left(2).trimmed().isEmpty() ? eventos::unidadeDaJanela() : sessao().UniNumero.left(2);
    ano_ = eventos::anoDaJanela();

    auto* g = new QGridLayout(this);
    cbSerie = new QComboBox;
    cbSerie->setObjectName(QStringLiteral("cbSerie"));
    preencheComSeries(cbSerie, {}, db::OrdemDasSeries::Cadastro);
    cbTurma = new QComboBox;
    cbTurma->setObjectName(QStringLiteral("cbTurma"));
    cbTurma->addItems({QString(), "A", "B", "C", "D", "E", "F"});
    cbEventos = new QComboBox;
    cbEventos->setObjectName(QStringLiteral("cbEventos"));
    edDia = new QLineEdit(QStringLiteral("00"));
    edDia->setObjectName(QStringLiteral("edDia"));
    edMes = new QLineEdit(QStringLiteral("00"));
    edMes->setObjectName(QStringLiteral("edMes"));
    for (QLineEdit* e : {edDia, edMes}) {
        e->setInputMask(QStringLiteral("99"));
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(ui::doisDigitos(e->text())); });
    }
    cbParcela = new QComboBox;
    cbParcela->setObjectName(QStringLiteral("cbParcela"));
    for (int i = 1; i <= 12; ++i)
        cbParcela->addItem(ui::doisDigitos(i));
    // Choosing an instalment proposes the same month, which can still be changed by hand.
    // Connecting after the list is filled matters: the first item becoming current would otherwise
    // replace the initial "00".
    connect(cbParcela, &QComboBox::currentTextChanged, this, [this](const QString& p) { edMes->setText(ui::doisDigitos(p)); });
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItem(QStringLiteral("E - Eventos"));
    // Matches rbEventos being checked at the start; escolheTipo() refills and enables this box for
    // the other kind.
    cbTipo->setEnabled(false);
    QString erro;
    const auto nosso = eventos::nossoNumeroDoAno(unidade_, ano_, &erro);
    if (!nosso)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o nosso número do ano.\n") + erro);
    // If the number could not be read the field is left empty, and recusaDoPedido() receives that
    // empty text.
    edNosso = new QLineEdit(nosso.value_or(QString()));
    edNosso->setObjectName(QStringLiteral("edNosso"));
    // Hidden but in use: it carries the next number between runs and into the refusal check and
    // the log lines.
    edNosso->hide();
    edRgm = new QLineEdit;
    edRgm->setObjectName(QStringLiteral("edRgm"));
    // Out of sight, yet pedido() still copies its text into the request.
    edRgm->hide();

    g->addWidget(new QLabel(QStringLiteral("Serie:")), 0, 0);
    g->addWidget(cbSerie, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Turma")), 0, 2);
    g->addWidget(cbTurma, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Eventos")), 1, 0);
    g->addWidget(cbEventos, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("DIA")), 2, 0);
    g->addWidget(edDia, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("MÊS")), 2, 2);
    g->addWidget(edMes, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("PARCELA:")), 3, 0);
    g->addWidget(cbParcela, 3, 1);
    auto* gerar = new QPushButton(QStringLiteral("Gerar Carnê"));
    gerar->setObjectName(QStringLiteral("SpeedButton2"));
    gerar->setAutoDefault(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("btFechar"));
    fechar->setAutoDefault(false);
    g->addWidget(gerar, 4, 0, 1, 2);
    g->addWidget(fechar, 4, 2, 1, 2);
    status = new QLabel;
    status->setObjectName(QStringLiteral("status"));
    g->addWidget(status, 5, 0, 1, 4);
    rbEventos = new QRadioButton(QStringLiteral("Eventos"));
    rbEventos->setObjectName(QStringLiteral("rbEventos"));
    // Checked before the toggled signal is connected further down, so escolheTipo() does not run
    // while the window is being built.
    rbEventos->setChecked(true);
    rbCarnes = new QRadioButton(QStringLiteral("Carnes"));
    rbCarnes->setObjectName(QStringLiteral("rbCarnes"));
    auto* escolha = new QButtonGroup(this);
    escolha->addButton(rbEventos);
    escolha->addButton(rbCarnes);
    ckCopia = new QCheckBox(QStringLiteral("Copiar parcela anterior"));
    ckCopia->setObjectName(QStringLiteral("ckCopia"));
    auto* imprimeEventos = new QPushButton(QStringLiteral("Imprime Eventos"));
    imprimeEventos->setObjectName(QStringLiteral("sbpri"));
    imprimeEventos->setAutoDefault(false);
    auto* imprimeMensalidade = new QPushButton(QStringLiteral("Imprime Mensalidade"));
    imprimeMensalidade->setObjectName(QStringLiteral("sbvisu"));
    imprimeMensalidade->setAutoDefault(false);
    auto* cadastro = new QPushButton(QStringLiteral("Cadastro Eventos"));
    cadastro->setObjectName(QStringLiteral("SpeedButton1"));
    cadastro->setAutoDefault(false);
    auto* rotuloGerar = new QLabel(QStringLiteral("Gerar "));
    g->addWidget(rotuloGerar, 6, 0);
    g->addWidget(rbEventos, 6, 1);
    g->addWidget(rbCarnes, 6, 2);
    g->addWidget(cbTipo, 6, 3);
    g->addWidget(ckCopia, 7, 0, 1, 2);
    g->addWidget(imprimeEventos, 7, 2);
    g->addWidget(cadastro, 7, 3);
    g->addWidget(imprimeMensalidade, 8, 2);
    g->addWidget(edNosso, 8, 1);
    g->addWidget(edRgm, 8, 3);
    // The window's road is "Gerar Carnê" alone: the kind, type, copy, slip and
    // catalogue controls stay out of the user's reach (their slips are laid
    // out for another school).
    for (QWidget* w : std::initializer_list<QWidget*>{rotuloGerar, rbEventos, rbCarnes, cbTipo, ckCopia, imprimeEventos,
                                                      cadastro, imprimeMensalidade})
        w->hide();
    // Hidden controls keep their state and are still read: with rbEventos checked and ckCopia
    // clear, "Gerar Carnê" asks for event titles and takes the path without a copy.
    connect(rbEventos, &QRadioButton::toggled, this, &Tfim_gerar_eve::escolheTipo);
    connect(imprimeEventos, &QPushButton::clicked, this, &Tfim_gerar_eve::sbpriClick);
    connect(imprimeMensalidade, &QPushButton::clicked, this, &Tfim_gerar_eve::sbvisuClick);
    connect(cadastro, &QPushButton::clicked, this, &Tfim_gerar_eve::SpeedButton1Click);
    connect(gerar, &QPushButton::clicked, this, &Tfim_gerar_eve::SpeedButton2Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    carregaEventos();
    ui::enterAvanca(this);
    ui::escFecha(this);
}

// Refills the event box and leaves the blank entry selected, so an event chosen earlier has to be
// chosen again. After a failed read the blank entry is the sole one.
void Tfim_gerar_eve::carregaEventos()
{
    cbEventos->clear();
    cbEventos->addItem(QString());
    QString erro;
    const auto lista = eventos::eventosDaUnidade(unidade_, &erro);
    if (!lista) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos.\n") + erro);
        return;
    }
    // pedido() passes this whole text on as the event, so the code has to stay at the front,
    // before the separator.
    for (const eventos::Evento& e : *lista)
        cbEventos->addItem(e.codigo + QStringLiteral(" - ") + e.descricao);
}

// Copies the controls as they stand, without checking them; the refusal functions do that. Callers
// take one request and keep it, so the checks and the work see the same values.
eventos::PedidoDeGeracao Tfim_gerar_eve::pedido() const
{
    eventos::PedidoDeGeracao p;
    p.unidade = unidade_;
    p.ano = ano_;
    p.serie = cbSerie->currentText();
    p.turma = cbTurma->currentText();
    p.rgm = edRgm->text();
    p.tipo = cbTipo->currentText();
    p.evento = cbEventos->currentText();
    p.dia = edDia->text();
    p.mes = edMes->text();
    p.parcela = cbParcela->currentText();
    p.carnes = rbCarnes->isChecked();
    return p;
}

// One connection is enough for both choices: the two buttons exclude each other, so rbEventos
// toggles whichever of them is clicked.
void Tfim_gerar_eve::escolheTipo()
{
    // The entries of the other kind must go first, since both branches add their own.
    cbTipo->clear();
    if (rbEventos->isChecked()) {
        cbTipo->addItem(QStringLiteral("E - Eventos"));
        cbTipo->setEnabled(false);
        cbEventos->setEnabled(true);
        cbEventos->setFocus();
    } else {
        cbTipo->addItems({QStringLiteral("P - Mensalidade"), QStringLiteral("M - Matricula")});
        cbTipo->setEnabled(true);
        // Going back to the blank entry keeps a previously chosen event out of a request for
        // monthly booklets.
        cbEventos->setCurrentIndex(0);
        cbEventos->setEnabled(false);
    }
}

void Tfim_gerar_eve::sbpriClick()
{
    const eventos::PedidoDeGeracao p = pedido();
    // An empty text means the request is accepted; otherwise it is the message for the user, and
    // no query is made.
    const QString recusa = eventos::recusaDosBoletos(p);
    if (!recusa.isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), recusa);
        return;
    }
    QString erro;
    const auto linhas = eventos::eventosDoMesParaBoletos(p, &erro);
    if (!linhas) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos dos alunos.\n") + erro);
        return;
    }
    // A month without events opens no print job, so no empty preview appears.
    if (linhas->isEmpty())
        return;
    // Title and preview mode are set before abre(), and the slips are written between abre() and
    // fecha().
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    t.setVisualizar(true);
    t.abre();
    eventos::imprimeBoletosDeEventos(t, *linhas, p, QDate::currentDate());
    t.fecha();
}

void Tfim_gerar_eve::sbvisuClick()
{
    const eventos::PedidoDeGeracao p = pedido();
    const QString recusa = eventos::recusaDosCarnes(p);
    if (!recusa.isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), recusa);
        return;
    }
    QString erro;
    const auto alunos = eventos::alunosParaCarnes(p, &erro);
    if (!alunos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos.\n") + erro);
        return;
    }
    // Logged once the students have been read and before printing starts, so a booklet run that
    // fails later still has its line.
    eventos::registraNoLog(eventos::linhaDeLogDosCarnes(p, edNosso->text(), sessao().UsuarioLogado, momentoDoLog()));
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    t.setVisualizar(true);
    t.abre();
    const bool ok = eventos::imprimeCarnesComEventos(t, *alunos, p, QDate::currentDate(), &erro);
    // A job whose first page has no text is not finished. The error below is tested separately, so
    // pages already filled can be delivered and the failure still reported.
    if (t.paginas() > 0 && !t.pagina(0).textos.isEmpty())
        t.fecha();
    if (!ok)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos dos alunos.\n") + erro);
}

void Tfim_gerar_eve::SpeedButton1Click()
{
    // The registry's slot is held by reference, so the assignment below registers the window.
    // QPointer turns null when the dialog is destroyed, which WA_DeleteOnClose brings about on
    // closing, and the slot is then free for the next click.
    QPointer<QDialog>& instancia = FormRegistry::slot(QStringLiteral("TFrm_EVENTOS_Unit"));
    if (instancia)
        return;
    auto* catalogo = new TFrm_EVENTOS_Unit(this);
    catalogo->setAttribute(Qt::WA_DeleteOnClose);
    instancia = catalogo;
    ui::mostraModal(catalogo);
    // Has to follow the modal call so that events added, renamed or removed in the catalogue
    // appear in the box.
    carregaEventos();
}

// The order matters here: refusals first, then the test for existing titles, the question, the log
// and finally the generation. Each early return up to the question leaves titles and log
// untouched.
void Tfim_gerar_eve::SpeedButton2Click()
{
    const eventos::PedidoDeGeracao p = pedido();
    const QString recusa = eventos::recusaDoPedido(p, edNosso->text());
    if (!recusa.isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), recusa);
        return;
    }
    const bool copia = ckCopia->isChecked();
    // A copy has conditions of its own, tested on top of the general ones.
    if (copia && !eventos::recusaDaCopia(p).isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), eventos::recusaDaCopia(p));
        return;
    }
    bool ok = false;
    QString erro;
    // Two answers come back: ok tells whether the check could be made, and existente means
    // something just when it is true. A failed check stops the run, as it must not pass for an
    // instalment that does not exist.
    const bool existente = eventos::parcelaJaGerada(p, &ok, &erro);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível verificar os títulos já gerados.\n") + erro);
        return;
    }
    if (existente
        && !ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Parcela já existe. Deseja regravar ?")))
        return;
    // Written before the titles, with existente telling whether this is a regeneration, so an
    // attempt that later fails is logged too.
    eventos::registraNoLog(
        eventos::linhaDeLogDaGeracao(p, existente, edNosso->text(), sessao().UsuarioLogado, momentoDoLog()));
    if (copia) {
        const eventos::ResultadoDaCopia c = eventos::copiaParcelaAnterior(p);
        if (!c.ok) {
            // Clears the summary of an earlier run, which would otherwise stand beside the error
            // as if it belonged to this one.
            status->setText(QString());
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Nenhum título foi gerado: a cópia foi desfeita.\n") + c.erro);
            return;
        }
        // Keeps the field in step with the numbers just used, so the next run in the same window
        // is checked and logged with the new value.
        edNosso->setText(QString::number(c.proximoNumero));
        status->setText(c.situacao);
        return;
    }
    const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
    if (!r.ok) {
        status->setText(QString());
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Nenhum título foi gerado: a geração foi desfeita.\n") + r.erro);
        return;
    }
    edNosso->setText(QString::number(r.proximoNumero));
    // Each arg() fills the lowest marker left, so the order must be inserted, rewritten, kept.
    // With 20, 3 and 2 the text reads "20 título(s) gerado(s), 3 regravado(s), 2 já pago(s)
    // mantido(s)."
    status->setText(QStringLiteral("%1 título(s) gerado(s), %2 regravado(s), %3 já pago(s) mantido(s).")
                        .arg(r.inseridos)
                        .arg(r.atualizados)
                        .arg(r.mantidos));
    // Refused titles do not make the run fail; r.ok is true here, and they are reported after the
    // summary.
    if (!r.recusados.isEmpty())
        ui::informa(QStringLiteral("Atenção"), db::mensagemDeTitulosRecusados(r.recusados));
    // Students left without a title for either reason share one message, which appears when at
    // least one of the two lists has entries.
    if (!r.foraDaMatricula.isEmpty() || !r.cobradosEmOutraUnidade.isEmpty())
        ui::informa(QStringLiteral("Atenção"),
                    QStringLiteral("%1 título(s) gerado(s).").arg(r.inseridos)
                        + billing::listaDeAlunosSemTitulo(billing::kSemCobrancaNestaUnidade, r.foraDaMatricula)
                        + billing::listaDeAlunosSemTitulo(billing::kCobradosEmOutraUnidade, r.cobradosEmOutraUnidade));
}

