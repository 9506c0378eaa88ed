/*
 * Edits a unit's events in an upper grid and, for the selected event, the month marks of a class
 * of students in a lower grid. Event rows are tracked in alteradas_ when a cell changes and saved
 * when the cursor leaves the row or on request, after which the grid is reloaded. Loading a class
 * locks the event grid, fills turma_ and shows one row per student; saving or deleting then works
 * on that event and ends by closing the class. Grid rows match the positions in eventos_ and
 * turma_, so neither grid may be sorted on its own. The flag preenchendo_ keeps the program's own
 * changes to the event grid from being taken for the user's.
 */
#include "events/TFrm_EntraEvento3_Unit.h"

#include "app/Sessao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column positions of the event grid. They must follow the order of its header labels, and
// novoEvento() relies on Descricao to DataFinal being consecutive.
enum ColunaEvento { Codigo, Descricao, Valor, Multa, DataInicial, DataFinal };

// Work grid columns; the marks start at column kPrimeiroMes.
const QStringList kColunasDaTurma{
    QStringLiteral("UNIDADE"), QStringLiteral("EVECODEVE"), QStringLiteral("ANO"),      QStringLiteral("SERIE"),
    QStringLiteral("TURMA"),   QStringLiteral("RGM"),       QStringLiteral("CHAMADA"),  QStringLiteral("NOME"),
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Marco"),    QStringLiteral("Abril"),
    QStringLiteral("Maio"),    QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"),  QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
    QStringLiteral("MATRICULA"), QStringLiteral("RESERVA")};
// Eight identifying columns, 0 to 7, come first. January is therefore column 8 and December 8 + 11
// = 19, followed by the two extra marks at 20 and 21. A column added to the list above shifts
// these three constants.
constexpr int kPrimeiroMes = 8;
constexpr int kMatricula = 20;
constexpr int kReserva = 21;

// Items are editable by default in Qt, so a read-only cell needs the flag removed.
QTableWidgetItem* item(const QString& texto, bool editavel)
{
    auto* i = new QTableWidgetItem(texto);
    if (!editavel)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

QPushButton* botao(const char* texto, const char* nome, QBoxLayout* onde)
{
    auto* b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(QString::fromLatin1(nome));
    // Without this, Enter inside the dialog could press one of the buttons.
    b->setAutoDefault(false);
    onde->addWidget(b);
    return b;
}

const QString kErroGravar = QStringLiteral("Erro ao tentar gravar registro, tente mais tarde.");

}  // namespace

TFrm_EntraEvento3_Unit::TFrm_EntraEvento3_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_EntraEvento3_Unit"));
    setWindowTitle(QStringLiteral("Eventos por Turma"));
    unidade_ = sessao().unidadeDaLegenda();
    // A blank unit in the session's caption falls back to the current unit, because the event and
    // class queries below depend on it.
    if (unidade_.trimmed().isEmpty())
        unidade_ = sessao().UnidadeAtual;
    ano_ = sessao().anoOuAtual();

    auto* titulo = new QLabel(QStringLiteral("CADASTRO DE EVENTOS"));
    grdEventos = new QTableWidget(0, 6);
    grdEventos->setObjectName(QStringLiteral("grdEventos"));
    grdEventos->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                                           QStringLiteral("% Multa"), QStringLiteral("Data Inicial"),
                                           QStringLiteral("Data Final")});
    grdEventos->verticalHeader()->hide();
    grdEventos->horizontalHeader()->setSectionResizeMode(Descricao, QHeaderView::Stretch);
    grdEventos->setMaximumHeight(160);
    auto* botoesEvento = new QVBoxLayout;
    connect(botao("Novo", "btnNovoEvento", botoesEvento), &QPushButton::clicked, this,
            &TFrm_EntraEvento3_Unit::novoEvento);
    connect(botao("Gravar", "btnGravarEvento", botoesEvento), &QPushButton::clicked, this,
            &TFrm_EntraEvento3_Unit::gravaEvento);
    botao("Excluir", "btnExcluirEvento", botoesEvento)->setEnabled(false);
    botoesEvento->addStretch();
    auto* eventosLinha = new QHBoxLayout;
    eventosLinha->addWidget(grdEventos, 1);
    eventosLinha->addLayout(botoesEvento);

    cbSerie = new QComboBox;
    cbSerie->setObjectName(QStringLiteral("cbSerie"));
    // The blank entry is the initial choice and reaches carregaTurma() as an empty series; the
    // class box below works the same way.
    cbSerie->addItem(QString());
    cbSerie->addItems(eventos::seriesDaUnidade(unidade_));
    cbTurma = new QComboBox;
    cbTurma->setObjectName(QStringLiteral("cbTurma"));
    cbTurma->addItem(QString());
    for (char c = 'A'; c <= 'H'; ++c)
        cbTurma->addItem(QString(QLatin1Char(c)));
    chkTodos = new QCheckBox(QStringLiteral("TODOS"));
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Série")));
    barra->addWidget(cbSerie);
    barra->addWidget(new QLabel(QStringLiteral("Turma")));
    barra->addWidget(cbTurma);
    connect(botao("Executar", "btnExecutar", barra), &QPushButton::clicked, this, &TFrm_EntraEvento3_Unit::executar);
    btnGravar = botao("Gravar", "btnGravar", barra);
    btnApagar = botao("Apagar", "btnApagar", barra);
    btnCancelar = botao("Cancelar", "btnCancelar", barra);
    connect(btnGravar, &QPushButton::clicked, this, &TFrm_EntraEvento3_Unit::gravar);
    connect(btnApagar, &QPushButton::clicked, this, &TFrm_EntraEvento3_Unit::apagar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrm_EntraEvento3_Unit::cancelar);
    barra->addWidget(chkTodos);
    connect(botao("Fechar", "btnFechar", barra), &QPushButton::clicked, this, &QDialog::accept);
    connect(botao("Sair", "btnFechar2", barra), &QPushButton::clicked, this, &QDialog::accept);

    grdAlunos = new QTableWidget(0, static_cast<int>(kColunasDaTurma.size()));
    grdAlunos->setObjectName(QStringLiteral("grdAlunos"));
    grdAlunos->setHorizontalHeaderLabels(kColunasDaTurma);
    grdAlunos->verticalHeader()->hide();

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(titulo);
    corpo->addLayout(eventosLinha);
    corpo->addLayout(barra);
    corpo->addWidget(grdAlunos, 1);

    // cellChanged is also emitted when the program fills cells, so changes made under preenchendo_
    // are not counted as edits.
    connect(grdEventos, &QTableWidget::cellChanged, this, [this](int linha, int) {
        if (!preenchendo_)
            alteradas_.insert(linha);
    });
    // Saves a changed row when the cursor leaves it. Moving between cells of the same row saves
    // nothing, since the previous and the new row are then equal.
    connect(grdEventos, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (!preenchendo_ && anterior >= 0 && anterior != linha && alteradas_.contains(anterior))
            gravaLinhaDeEvento(anterior);
    });
    barraDaTurma(false);
    carregaEventos();
}

// Switches the three buttons that act on a loaded class together.
void TFrm_EntraEvento3_Unit::barraDaTurma(bool ativa)
{
    btnGravar->setEnabled(ativa);
    btnApagar->setEnabled(ativa);
    btnCancelar->setEnabled(ativa);
}

void TFrm_EntraEvento3_Unit::carregaEventos(const QString& codigoAtual)
{
    // Stays raised until the end of the method, covering both the filling of cells and the change
    // of current cell; otherwise the reload would mark rows as edited or start a save.
    preenchendo_ = true;
    QString erro;
    const auto lidos = eventos::eventosDaUnidade(unidade_, &erro);
    if (!lidos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos.\n") + erro);
    eventos_ = lidos.value_or(QList<eventos::Evento>{});
    // The set holds row numbers of the old grid content, which mean nothing after the reload.
    alteradas_.clear();
    grdEventos->setRowCount(static_cast<int>(eventos_.size()));
    // The first row is selected when the code is not found or none was given.
    int atual = 0;
    for (int i = 0; i < eventos_.size(); ++i) {
        const eventos::Evento& e = eventos_[i];
        grdEventos->setItem(i, Codigo, item(e.codigo, false));
        grdEventos->setItem(i, Descricao, item(e.descricao, true));
        grdEventos->setItem(i, Valor, item(ui::numeroBR(e.valor, 2), true));
        grdEventos->setItem(i, Multa, item(ui::percentualBR(e.percentual), true));
        grdEventos->setItem(i, DataInicial, item(ui::dataBR(e.dataInicial), true));
        grdEventos->setItem(i, DataFinal, item(ui::dataBR(e.dataFinal), true));
        if (e.codigo == codigoAtual)
            atual = i;
    }
    if (!eventos_.isEmpty())
        grdEventos->setCurrentCell(atual, Descricao);
    preenchendo_ = false;
}

// Builds an event from a grid row and answers whether its numbers and dates could be read. On
// false, *e still carries the code of the stored event, which the caller uses to select the row
// again.
bool TFrm_EntraEvento3_Unit::leEvento(int linha, eventos::Evento* e) const
{
    auto texto = [this, linha](int c) {
        const QTableWidgetItem* i = grdEventos->item(linha, c);
        return i ? i->text().trimmed() : QString();
    };
    // A known row starts from the stored event, keeping its code and the fields without a column.
    // A row past the end of the list is one added by novoEvento() and gets just the unit.
    if (linha < eventos_.size())
        *e = eventos_[linha];
    else
        e->unidade = unidade_;
    e->descricao = texto(Descricao).left(30);
    // parte holds the result of the latest conversion and ok gathers them. An empty cell skips its
    // conversion and leaves parte as it was, which cannot turn ok back to true after an earlier
    // failure.
    bool ok = true, parte = true;
    e->valor = texto(Valor).isEmpty() ? db::Dinheiro() : db::Dinheiro::deReais(ui::leNumeroBR(texto(Valor), &parte));
    ok = ok && parte;
    e->percentual =
        texto(Multa).isEmpty() ? db::Dinheiro() : db::Dinheiro::deReais(ui::leNumeroBR(texto(Multa), &parte));
    ok = ok && parte;
    for (auto [coluna, data] : {std::pair{int(DataInicial), &e->dataInicial}, std::pair{int(DataFinal), &e->dataFinal}}) {
        // A cell holding just the separators, "//", counts as empty and clears the date without
        // being an error. A text such as "10/03" still has digits left and goes on to the date
        // reader.
        if (texto(coluna).remove(QLatin1Char('/')).isEmpty()) {
            *data = QDate();
            continue;
        }
        *data = ui::leDataBR(texto(coluna), &parte);
        ok = ok && parte;
    }
    return ok;
}

bool TFrm_EntraEvento3_Unit::gravaLinhaDeEvento(int linha)
{
    eventos::Evento e;
    QString motivo;
    // An unreadable row does not reach gravaEvento(), because the second half of the condition is
    // then skipped.
    const bool ok = leEvento(linha, &e) && eventos::gravaEvento(e, eventos::Numeracao::DaUnidade, &motivo);
    if (!ok)
        ui::erro(QStringLiteral("Erro"), kErroGravar);
    // Runs after success and failure alike, so the grid shows the events as read back and the
    // record of changed rows starts afresh.
    carregaEventos(e.codigo);
    return ok;
}

// Adds a blank row to the grid without adding anything to eventos_. That difference in size is how
// leEvento() recognises a new event and why eventoAtual() answers null on it.
void TFrm_EntraEvento3_Unit::novoEvento()
{
    preenchendo_ = true;
    const int linha = grdEventos->rowCount();
    grdEventos->setRowCount(linha + 1);
    grdEventos->setItem(linha, Codigo, item(QString(), false));
    for (int c = Descricao; c <= DataFinal; ++c)
        grdEventos->setItem(linha, c, item(QString(), true));
    // Marked by hand because cellChanged is ignored while preenchendo_ is raised; without the mark
    // gravaEvento() would pass over the row until a cell was edited.
    alteradas_.insert(linha);
    grdEventos->setCurrentCell(linha, Descricao);
    preenchendo_ = false;
    grdEventos->setFocus();
}

void TFrm_EntraEvento3_Unit::gravaEvento()
{
    const int linha = grdEventos->currentRow();
    // An unchanged row is left alone, which avoids a needless write and reload.
    if (linha >= 0 && alteradas_.contains(linha))
        gravaLinhaDeEvento(linha);
}

// The pointer leads into eventos_ and is valid until carregaEventos() replaces the list, so
// callers should not keep it across a reload.
const eventos::Evento* TFrm_EntraEvento3_Unit::eventoAtual() const
{
    const int linha = grdEventos->currentRow();
    return (linha >= 0 && linha < eventos_.size()) ? &eventos_[linha] : nullptr;
}

void TFrm_EntraEvento3_Unit::executar()
{
    const eventos::Evento* evento = eventoAtual();
    if (!evento)
        return;
    // Locks the choice of event while the class is handled: gravar() and apagar() ask for the
    // current event again and must get the one the class was loaded with. cancelar() unlocks it.
    grdEventos->setEnabled(false);
    QString erro;
    const auto turma = eventos::carregaTurma(unidade_, ano_, cbSerie->currentText(), cbTurma->currentText(), *evento,
                                             chkTodos->isChecked(), &erro);
    if (!turma)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos da turma.\n") + erro);
    // A failed read leaves an empty class, so rows of an earlier one are not kept under the new
    // choice.
    turma_ = turma.value_or(QList<eventos::LinhaDaTurma>{});
    grdAlunos->setRowCount(static_cast<int>(turma_.size()));
    for (int i = 0; i < turma_.size(); ++i) {
        const eventos::LinhaDaTurma& l = turma_[i];
        // Must follow the first eight labels of kColunasDaTurma. These cells are read-only, and
        // linhasDaGrade() takes their values from turma_.
        const QStringList fixos{l.unidade, l.codigo, l.ano, l.serie, l.turma, l.rgm, l.chamada, l.nome};
        for (int c = 0; c < fixos.size(); ++c)
            grdAlunos->setItem(i, c, item(fixos[c], false));
        // Month index 0 is January; index 2, March, lands in column 8 + 2 = 10.
        for (int m = 0; m < 12; ++m)
            grdAlunos->setItem(i, kPrimeiroMes + m, item(l.meses[m], true));
        grdAlunos->setItem(i, kMatricula, item(l.matricula, true));
        grdAlunos->setItem(i, kReserva, item(l.reserva, true));
    }
    barraDaTurma(!turma_.isEmpty());
    if (!turma_.isEmpty())
        grdAlunos->setCurrentCell(0, kPrimeiroMes);
}

// Returns the loaded class with the marks now on screen. It starts from a copy of turma_, so the
// identifying fields come from the data as read, and turma_ itself keeps the original marks.
QList<eventos::LinhaDaTurma> TFrm_EntraEvento3_Unit::linhasDaGrade() const
{
    QList<eventos::LinhaDaTurma> linhas = turma_;
    for (int i = 0; i < linhas.size(); ++i) {
        // A mark is a single character, so "XX" typed in a cell is returned as "X". A cell without
        // an item gives an empty mark.
        auto texto = [this, i](int c) { return grdAlunos->item(i, c) ? grdAlunos->item(i, c)->text().left(1) : QString(); };
        for (int m = 0; m < 12; ++m)
            linhas[i].meses[m] = texto(kPrimeiroMes + m);
        linhas[i].matricula = texto(kMatricula);
        linhas[i].reserva = texto(kReserva);
    }
    return linhas;
}

void TFrm_EntraEvento3_Unit::gravar()
{
    const eventos::Evento* evento = eventoAtual();
    if (evento && !turma_.isEmpty()) {
        // The marks come from the grid and the event from the locked upper grid, so both must
        // still be in place here; cancelar() clears the class afterwards.
        const eventos::Resultado r = eventos::gravaTurma(linhasDaGrade(), *evento);
        if (!r.ok)
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Os eventos da turma não foram gravados.\n") + r.erro);
    }
    cancelar();
}

void TFrm_EntraEvento3_Unit::apagar()
{
    const eventos::Evento* evento = eventoAtual();
    // Deletion needs an event with a valid initial date. Without one the method returns early and
    // the class stays open.
    if (!evento || !evento->dataInicial.isValid())
        return;
    // Turned off before the question is shown; answering no also goes on to cancelar(), so the
    // class is closed either way.
    barraDaTurma(false);
    if (ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Tem certeza que deseja excluir os dados atuais ? "))) {
        // Uses turma_ as it was loaded, so marks edited on the grid but not saved have no part in
        // what is deleted.
        const eventos::Resultado r = eventos::apagaTurma(turma_, *evento);
        if (!r.ok)
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Os eventos da turma não foram apagados.\n") + r.erro);
        else if (r.titulosMantidos > 0)
            ui::informa(QStringLiteral("Atenção"),
                        QStringLiteral("%1 título(s) já pago(s) foram mantidos, com os dados dos seus alunos.")
                            .arg(r.titulosMantidos));
    }
    cancelar();
}

// Common end of saving, deleting and giving up. turma_ and the grid are emptied together because
// linhasDaGrade() pairs them by row.
void TFrm_EntraEvento3_Unit::cancelar()
{
    grdEventos->setEnabled(true);
    barraDaTurma(false);
    turma_.clear();
    grdAlunos->setRowCount(0);
    // Works because the grid was enabled above; a disabled widget cannot take the focus.
    grdEventos->setFocus();
}

