/*
 * Common behaviour of the overdue-list dialogs: the period, class and button widgets are built
 * here, while a derived list supplies the search and the printing. The search click runs busca(),
 * which can go through procuraNoAno() and procura() to turn the boxes into a filter, run the query
 * and record the outcome in temResultado_; the boxes are then captured in escolhas_. Preview and
 * print clicks do nothing while temResultado_ is false. Page headers are filled from busca_, the
 * filter procura() last ran, so editing the boxes afterwards does not change what they say.
 */
#include "reports/delinquency/JanelaDeAtrasados.h"
#include "app/CaixaDeSeries.h"

#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/JanelaDeCarta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

JanelaDeAtrasados::JanelaDeAtrasados(QWidget* dono, const QString& classe, const QString& titulo) : QDialog(dono)
{
    setObjectName(classe);
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    contexto_ = contextoDaSessao();

    auto* cabecalho = new QLabel(titulo, this);
    cabecalho->setObjectName(QStringLiteral("lbTitulo"));
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    cabecalho->setFont(fonte);
    auto* fechar = new QPushButton(QStringLiteral("X"), this);
    fechar->setObjectName(QStringLiteral("BitBtn4"));
    // Push buttons in a QDialog are auto-default, so without this an Enter typed in a box could
    // press the close button.
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // Both dates start at today, a one-day period. The event filter is what lets eventFilter()
    // notice the focus entering either box.
    auto novaData = [this](const char* nome) {
        auto* d = inadimplencia::novaData(this, nome, QDate::currentDate());
        d->installEventFilter(this);
        return d;
    };
    dtpIni_ = novaData("dtpIni");
    dtpFin_ = novaData("dtpFin");
    auto* vencimento = new QGroupBox(QStringLiteral("Busca por Vencimento"), this);
    grupoVencimento_ = vencimento;
    auto* lv = new QHBoxLayout(vencimento);
    lv->addWidget(new QLabel(QStringLiteral("Inicial:"), vencimento));
    lv->addWidget(dtpIni_);
    lv->addWidget(new QLabel(QStringLiteral("Final:"), vencimento));
    lv->addWidget(dtpFin_);

    cbSer_ = new QComboBox(this);
    cbSer_->setObjectName(QStringLiteral("cbSer"));
    cbSer_->setEditable(true);
    preencheComSeries(cbSer_);
    cbSer_->setCurrentIndex(0);
    cbTur_ = new QComboBox(this);
    cbTur_->setObjectName(QStringLiteral("cbTur"));
    cbTur_->setEditable(true);
    // The blank first entry lets the user go back to no class.
    cbTur_->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                      QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")});
    auto* turma = new QGroupBox(QStringLiteral("Busca por Turma"), this);
    grupoTurma_ = turma;
    auto* lt = new QHBoxLayout(turma);
    lt->addWidget(new QLabel(QStringLiteral("Série:"), turma));
    lt->addWidget(cbSer_);
    lt->addWidget(new QLabel(QStringLiteral("Turma:"), turma));
    lt->addWidget(cbTur_);

    btBuscar_ = inadimplencia::novoBotao(this, QStringLiteral("Buscar (F5)"), "btBuscar");
    btVis_ = inadimplencia::novoBotao(this, QStringLiteral("Visualizar (F6)"), "btVis");
    btImp_ = inadimplencia::novoBotao(this, QStringLiteral("Imprimir (F7)"), "btImp");
    btVis_->hide();
    btImp_->hide();
    // The capture comes after busca() because the search may change the boxes itself, as
    // limpaTurmaSemSerie() does with the class; captured earlier, escolhas_ would hold a class the
    // search did not use.
    connect(btBuscar_, &QPushButton::clicked, this, [this] {
        busca();
        escolhas_ = ui::EscolhasDaBusca(this);
    });
    connect(btVis_, &QPushButton::clicked, this, [this] {
        if (temResultado_)
            imprime(true);
    });
    connect(btImp_, &QPushButton::clicked, this, [this] {
        if (temResultado_)
            imprime(false);
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(cabecalho, 1);
    topo->addWidget(fechar);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(vencimento);
    filtros->addWidget(turma);
    // Empty row between the filters and the buttons, which a derived list fills through extras().
    extras_ = new QHBoxLayout;
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btBuscar_);
    botoes->addWidget(btVis_);
    botoes->addWidget(btImp_);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(filtros);
    layout->addLayout(extras_);
    layout->addLayout(botoes);
    layout->addStretch();
    // Keys of a box a list adds later reach the window's own filter.
    ui::teclasDeRelatorio(this, btBuscar_, btVis_, btImp_);
}

// Compares calendar years only: 31/12/2023 to 01/01/2024 is refused although the days are
// adjacent.
bool JanelaDeAtrasados::mesmoAno()
{
    if (dtpIni_->date().year() != dtpFin_->date().year()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Selecione datas apenas entre o mesmo ano."));
        return false;
    }
    return true;
}

// Only hides the groups: the boxes inside keep their values, and filtroDasCaixas() still reads
// them.
void JanelaDeAtrasados::semFiltros()
{
    grupoVencimento_->hide();
    grupoTurma_->hide();
}

// The query ignores a class without a series, so with a blank series and class "B" the box would
// show a choice that had no effect.
void JanelaDeAtrasados::limpaTurmaSemSerie()
{
    if (cbSer_->currentText().trimmed().isEmpty() && !cbTur_->currentText().trimmed().isEmpty())
        cbTur_->setCurrentText(QString());
}

// Hands its argument back so that a search can end with this call as its own result.
bool JanelaDeAtrasados::mostraResultado(bool encontrou, const QString& mensagem)
{
    temResultado_ = encontrou;
    btVis_->setVisible(encontrou);
    btImp_->setVisible(encontrou);
    if (!encontrou)
        ui::informa(QStringLiteral("Busca"), mensagem);
    return encontrou;
}

// Leaves temResultado_ alone: hiding the buttons does not by itself discard the last result.
void JanelaDeAtrasados::escondeBotoes()
{
    btVis_->hide();
    btImp_->hide();
}

inadimplencia::CabecalhoDaLista JanelaDeAtrasados::cabecalho(const QList<QPair<int, QString>>& colunas) const
{
    inadimplencia::CabecalhoDaLista c;
    c.escola = contexto_.escolaDoCaption;
    c.emissao = QDateTime::currentDateTime();
    c.inicio = busca_.inicio;
    c.fim = busca_.fim;
    c.serie = busca_.serie.trimmed();
    // Follows the query's rule: a blank series with class "B" prints no class, since the rows were
    // not limited by it.
    c.turma = c.serie.isEmpty() ? QString() : busca_.turma.trimmed();
    c.colunas = colunas;
    return c;
}

// Fields not set here keep the struct's defaults, such as any school year and the Antes1950 cut.
// Series and class go in as typed, spaces included; cabecalho() trims its own copy.
inadimplencia::FiltroDeAtrasados JanelaDeAtrasados::filtroDasCaixas() const
{
    inadimplencia::FiltroDeAtrasados f;
    f.unidade = contexto_.unidadeDoCaption;
    f.inicio = dtpIni_->date();
    f.fim = dtpFin_->date();
    f.serie = cbSer_->currentText();
    f.turma = cbTur_->currentText();
    return f;
}

bool JanelaDeAtrasados::procura(std::optional<inadimplencia::Linhas>& linhas,
                                const inadimplencia::FiltroDeAtrasados& filtro)
{
    const auto lidas = inadimplencia::buscaAtrasados(filtro);
    busca_ = filtro;
    // A failed query returns before mostraResultado(), so the user sees the error and not the
    // message that nothing was found.
    if (!lidas) {
        linhas.reset();
        escondeBotoes();
        ui::erro(lidas.falha());
        return false;
    }
    // From here linhas holds a value even when no row came back: an empty list means a search
    // without results, no value means a failed one.
    linhas = *lidas;
    return mostraResultado(!linhas->isEmpty());
}

// The filter comes as a function because it must be built after the class box is cleared; a
// ready-made one would still carry the old class. When the years differ, linhas is left untouched.
bool JanelaDeAtrasados::procuraNoAno(std::optional<inadimplencia::Linhas>& linhas,
                                     const std::function<inadimplencia::FiltroDeAtrasados()>& filtro)
{
    if (!mesmoAno())
        return false;
    limpaTurmaSemSerie();
    return procura(linhas, filtro());
}

// The day hoje is itself excluded and the period still applies: 01/05 to 31/05 with hoje at 10/05
// gives titles due from 01/05 to 09/05. The school year is the session's, not one derived from the
// dates.
inadimplencia::FiltroDeAtrasados JanelaDeAtrasados::filtroDosVencidos(const QDate& hoje) const
{
    inadimplencia::FiltroDeAtrasados f = filtroDasCaixas();
    f.tiposExcluidos = {QStringLiteral("D")};
    f.vencidoAntesDe = hoje;
    f.corte = inadimplencia::Corte::Antes1950;
    f.anoLetivo = contexto_.ano;
    return f;
}

// linhas must hold a value on entry. A failed write keeps the rows, so the export can be tried
// again; success releases them.
bool JanelaDeAtrasados::exportaPlanilha(std::optional<inadimplencia::Linhas>& linhas, QLabel* progresso)
{
    using inadimplencia::texto;
    QString erro;
    const bool ok = inadimplencia::gravaExportacao(QStringLiteral("relcarina.txt"), *linhas, &erro,
                                                   [progresso](const inadimplencia::Linha& l) {
                                                       progresso->setText(texto(l, "CARNUMMAT") + QStringLiteral("-")
                                                                          + texto(l, "ALUNOMALU"));
                                                       // Lets the label repaint while the file is being
                                                       // written. User input is held back, otherwise a
                                                       // click could start another search or close the
                                                       // window while *linhas is still being read.
                                                       QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                                   });
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível gravar \"relcarina.txt\".\n") + erro);
        return false;
    }
    ui::informa(QStringLiteral("Informação"), QStringLiteral("Exportação Finalizada"));
    linhas.reset();
    return true;
}

// QDialog closes on Esc by itself, so the key is kept from it and closes the window only where
// escFecha_ is set.
void JanelaDeAtrasados::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(evento);
        return;
    }
    if (escFecha_)
        reject();
}

bool JanelaDeAtrasados::eventFilter(QObject* objeto, QEvent* evento)
{
    if (esconderAoEntrarNasDatas_ && evento->type() == QEvent::FocusIn && (objeto == dtpIni_ || objeto == dtpFin_))
        escondeBotoes();
    // The event is passed on, so the date box still receives the focus.
    return QDialog::eventFilter(objeto, evento);
}

