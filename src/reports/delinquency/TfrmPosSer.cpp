/*
 * Lets the user search payments or delinquents by series and then preview or print the result.
 * busca() turns the widgets into a filter, keeps the rows in linhas_ and freezes the matching
 * header in cabecalho_. From then on, a change in a widget connected to cancela() throws the rows
 * away, so rows and header stay paired with the search that produced them. imprime() works only
 * while rows are held and drops them when it ends, so another report needs another search.
 */
#include "reports/delinquency/TfrmPosSer.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/JanelaDeCarta.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace inadimplencia;

TfrmPosSer::TfrmPosSer(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmPosSer"));
    setWindowTitle(QStringLiteral("Pagamentos / Inadimplentes"));
    contexto_ = contextoDaSessao();
    auto data = [this](const char* nome) { return novaData(this, nome, QDate::currentDate()); };
    auto caixa = [this](const QString& texto, const char* nome, bool marcada) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcada);
        return c;
    };
    auto combo = [this](const char* nome, const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    // The button starts as a child of the dialog, and adding it to the layout moves it into the
    // group box that owns the layout. The button group, not the parent, carries the exclusive
    // choice and the ids that filtro() reads.
    auto radio = [this](QButtonGroup* grupo, QLayout* layout, const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        if (grupo)
            grupo->addButton(r);
        layout->addWidget(r);
        return r;
    };
    dtpIni_ = data("dtpIni");
    dtpFin_ = data("dtpFin");
    ckPeriodo_ = caixa(QStringLiteral("Pesquisar por período"), "ckPeriodo", true);
    cbSerie_ = combo("cbSerie", {"1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C"});
    cbTurma_ = combo("cbTurma", {"", "A", "B", "C", "D", "E", "F", "G"});
    ckSerie_ = caixa(QStringLiteral("Pesquisar por Série"), "ckSerie", true);
    // With no school years in the session the list falls back to the context's year, so the combo,
    // and with it the filter and the header, still has a value.
    QStringList anos = sessao().AnosLetivos;
    if (anos.isEmpty())
        anos << contexto_.ano;
    cbAno_ = combo("cbAno", anos);
    // The combo is not editable, so a year missing from the list changes nothing and the first
    // entry stays selected.
    cbAno_->setCurrentText(contexto_.ano);

    auto* situacao = new QGroupBox(this);
    auto* ls = new QHBoxLayout(situacao);
    auto* grupoSituacao = new QButtonGroup(this);
    rbPagamentos_ = radio(grupoSituacao, ls, QStringLiteral("PAGAMENTOS"), "rbPagamentos");
    rbInadimplentes_ = radio(grupoSituacao, ls, QStringLiteral("INADIMPLENTES"), "rbInadimplentes");
    rbPagamentos_->setChecked(true);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Pagamento"), this);
    auto* ltp = new QVBoxLayout(tipo);
    tipos_ = new QButtonGroup(this);
    // The position in this array becomes the button id, which filtro() casts straight to
    // TipoDePagamento: "R-Reserva de Matrícula" is 1 and "T-Material" is 4. Reordering the labels
    // without the enumeration would search another kind.
    const char* rotulos[] = {"P-Pagamento de Mensalidade", "R-Reserva de Matrícula", "A-Adiantamento da Mensalidade",
                             "M-Matrícula", "T-Material"};
    for (int i = 0; i < 5; ++i)
        tipos_->setId(radio(tipos_, ltp, QString::fromUtf8(rotulos[i]), "rbTipo"), i);
    tipos_->button(0)->setChecked(true);
    ckCiclo_ = caixa(QStringLiteral("Cliclo"), "ckCiclo", false);
    auto* ciclo = new QGroupBox(this);
    auto* lc = new QVBoxLayout(ciclo);
    ciclos_ = new QButtonGroup(this);
    // Ids are the position plus one, so "Ensino Médio" at index 3 gets 4. No cycle is checked at
    // the start, which checkedId() reports as -1.
    const char* nomesCiclos[] = {"Ensino Funcamental I", "Ensino Funcamental II", "Ensino Funcamental Geral",
                                 "Ensino Médio"};
    for (int i = 0; i < 4; ++i)
        ciclos_->setId(radio(ciclos_, lc, QString::fromUtf8(nomesCiclos[i]), "rbCiclo"), i + 1);
    auto* ordem = new QGroupBox(QStringLiteral("Organizar por:"), this);
    auto* lo = new QHBoxLayout(ordem);
    auto* grupoOrdem = new QButtonGroup(this);
    rbRgm_ = radio(grupoOrdem, lo, QStringLiteral("RGM"), "rbRgm");
    rbVencimento_ = radio(grupoOrdem, lo, QStringLiteral("VENCIMENTO"), "rbVencimento");
    rbRgm_->setChecked(true);
    btBuscar_ = novoBotao(this, QStringLiteral("Buscar"), "btBuscar");
    btVisualizar_ = novoBotao(this, QStringLiteral("Visualizar"), "btVisualizar");
    btImprimir_ = novoBotao(this, QStringLiteral("Imprimir"), "btImprimir");
    btCancelar_ = novoBotao(this, QStringLiteral("Cancelar"), "btCancelar");
    auto* fechar = novoBotao(this, QStringLiteral("Fechar"), "btFechar");
    // These three have nothing to act on until busca() has rows; cancela() hides them again.
    for (QPushButton* b : {btVisualizar_, btImprimir_, btCancelar_})
        b->hide();

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Data inicial:"), this), 0, 0);
    g->addWidget(dtpIni_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 0, 2);
    g->addWidget(dtpFin_, 0, 3);
    g->addWidget(ckPeriodo_, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Série:"), this), 1, 0);
    g->addWidget(cbSerie_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Turma:"), this), 1, 2);
    g->addWidget(cbTurma_, 1, 3);
    g->addWidget(ckSerie_, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Ano:"), this), 2, 0);
    g->addWidget(cbAno_, 2, 1);
    g->addWidget(situacao, 2, 2, 1, 3);
    g->addWidget(tipo, 3, 0, 1, 2);
    g->addWidget(ckCiclo_, 3, 2);
    g->addWidget(ciclo, 3, 3, 1, 2);
    g->addWidget(ordem, 4, 0, 1, 3);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btBuscar_, btVisualizar_, btImprimir_, btCancelar_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 5, 0, 1, 5);
    // A changed filter asks for a new search: connected once every widget
    // cancela() touches exists, since filling the boxes above changes them.
    for (QDateEdit* d : {dtpIni_, dtpFin_})
        connect(d, &QDateEdit::dateChanged, this, &TfrmPosSer::cancela);
    for (QComboBox* c : {cbSerie_, cbTurma_, cbAno_})
        connect(c, &QComboBox::currentTextChanged, this, &TfrmPosSer::cancela);
    for (QCheckBox* c : {ckPeriodo_, ckSerie_})
        connect(c, &QCheckBox::toggled, this, &TfrmPosSer::cancela);
    // Switching a radio button toggles two buttons, the old and the new, so cancela() runs twice.
    // It must therefore stay repeatable.
    for (QButtonGroup* g : {grupoSituacao, tipos_, grupoOrdem})
        connect(g, &QButtonGroup::buttonToggled, this, &TfrmPosSer::cancela);
    connect(btBuscar_, &QPushButton::clicked, this, &TfrmPosSer::busca);
    connect(btCancelar_, &QPushButton::clicked, this, &TfrmPosSer::cancela);
    connect(btVisualizar_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(btImprimir_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

// Reads the widgets as they stand at the call, with today's date passed in by the caller. Dates,
// series and class are copied even when their check box is off; porPeriodo and porSerie carry the
// state of the boxes alongside them.
FiltroPorSerie TfrmPosSer::filtro(const QDate& hoje) const
{
    FiltroPorSerie f;
    f.unidade = sessao().UnidadeAtual;
    f.porPeriodo = ckPeriodo_->isChecked();
    f.inicio = dtpIni_->date();
    f.fim = dtpFin_->date();
    // checkedId() is -1 when nothing is checked, and max() turns that into 0, the first kind.
    f.tipo = TipoDePagamento(std::max(0, tipos_->checkedId()));
    f.inadimplentes = rbInadimplentes_->isChecked();
    f.hoje = hoje;
    f.ano = cbAno_->currentText();
    f.porSerie = ckSerie_->isChecked();
    f.serie = cbSerie_->currentText();
    f.turma = cbTurma_->currentText();
    // A cycle counts only when the box is ticked and a button is chosen. Ticked with no button
    // gives -1, hence Nenhum; ticked with the third button gives Ciclo(3); unticked gives Nenhum
    // even if a button is still selected.
    f.ciclo = ckCiclo_->isChecked() && ciclos_->checkedId() > 0 ? Ciclo(ciclos_->checkedId()) : Ciclo::Nenhum;
    f.porVencimento = rbVencimento_->isChecked();
    return f;
}

// On a failed read linhas_ is left empty and the method returns early, so the print buttons stay
// hidden and Buscar stays enabled for another try.
void TfrmPosSer::busca()
{
    linhas_ = ui::lidoOuAvisa(buscaPorSerie(filtro(QDate::currentDate())));
    if (!linhas_)
        return;
    // The header is filled now and not at print time, so that it describes the filter these rows
    // came from.
    cabecalho_.escola = sessao().UniNome;
    cabecalho_.ano = cbAno_->currentText();
    cabecalho_.periodo = ckPeriodo_->isChecked()
        ? ui::dataBR(dtpIni_->date()) + QStringLiteral(" - ") + ui::dataBR(dtpFin_->date())
        : QString();
    // Series 5S with class B gives "5S - B", with a blank class just "5S", and with the series box
    // off an empty text.
    cabecalho_.serie = !ckSerie_->isChecked() ? QString()
        : cbTurma_->currentText().trimmed().isEmpty()
        ? cbSerie_->currentText()
        : cbSerie_->currentText() + QStringLiteral(" - ") + cbTurma_->currentText();
    cabecalho_.hoje = QDate::currentDate();
    cabecalho_.logo = contexto_.logo;
    for (QPushButton* b : {btVisualizar_, btImprimir_, btCancelar_})
        b->show();
    // Buscar stays disabled while rows are held; cancela() is what enables it again.
    btBuscar_->setEnabled(false);
}

// Returns the dialog to its state before a search. It serves the filter signals, the Cancelar
// button and the end of imprime(), and calling it with no rows held does no harm.
void TfrmPosSer::cancela()
{
    btVisualizar_->hide();
    btImprimir_->hide();
    linhas_.reset();
    btBuscar_->setEnabled(true);
    btCancelar_->hide();
}

void TfrmPosSer::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    // The radio button can be read here rather than remembered, because toggling it after the
    // search would have emptied linhas_ through cancela().
    auto r = rbInadimplentes_->isChecked() ? relatorioDeInadimplentes(*linhas_, cabecalho_)
                                           : relatorioDePagamentos(*linhas_, cabecalho_);
    mostraOuImprime(*r, visualizar, this);
    // Runs after a preview as well as after a print, so printing what was just previewed takes a
    // new search.
    cancela();
}

