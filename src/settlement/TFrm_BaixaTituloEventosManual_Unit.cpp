/*
 * Lets the user settle one student's titles of a year by hand in an editable grid. The student
 * comes from the session when the window is shown, or from the search; carregaAluno then fills
 * linhas_, which is the working copy, and the grid only mirrors it, row for row. An edited cell is
 * read back into its row, recalculated and redrawn, and nothing reaches the database until gravar
 * writes the rows flagged "S". While the grid is being filled, preenchendo_ keeps the program's
 * own changes from being taken for typing.
 */
#include "settlement/TFrm_BaixaTituloEventosManual_Unit.h"

#include "app/Acesso.h"
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Formularios.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "settlement/TFrm_CHEQUE_Unit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column positions of the grid. The header labels in the constructor and the texts in mostraLinha
// are listed in this same order and must change together with it.
enum Coluna { Parcela, Descricao, Tipo, Vencto, ValorCarne, ValorMulta, ValorReceber, DataPagto, ValorPago, Cheques };

// An absent amount shows as a blank cell, so it can be told from zero.
QString valor(const std::optional<db::Dinheiro>& v)
{
    return v ? ui::formataMascara(*v, QStringLiteral("###,##0.00")) : QString();
}

QLabel* rotulo(const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

}  // namespace

// Builds the window in code. The widgets are made without a parent and pass to the dialog through
// the layout set on it. The row buttons have to exist before botoesDeLinha is called near the end.
TFrm_BaixaTituloEventosManual_Unit::TFrm_BaixaTituloEventosManual_Unit(QWidget* dono)
    : QDialog(dono),
      ano_(sessao().anoOuAtual())
{
    setObjectName(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"));
    setWindowTitle(QStringLiteral("BAIXA DE TÍTULOS  E EVENTOS"));

    EdRGM = new QLineEdit;
    EdRGM->setObjectName(QStringLiteral("EdRGM"));
    EdRGM->setMaxLength(5);
    // The number is never typed here; carregaAluno fills it, padded to the five characters allowed
    // above.
    EdRGM->setEnabled(false);
    cBox1Geral = new QCheckBox(QStringLiteral("Geral"));
    cBox1Geral->setObjectName(QStringLiteral("cBox1Geral"));
    LBLAnoLetivo = rotulo(ano_, "LBLAnoLetivo");
    LBLSerie = rotulo(QStringLiteral("-"), "LBLSerie");
    LBLTurma = rotulo(QStringLiteral("-"), "LBLTurma");
    LBLPeriodo = rotulo(QStringLiteral("-"), "LBLPeriodo");
    LBLAluno = rotulo(QStringLiteral("-"), "LBLAluno");
    SBEsc = new QPushButton(QStringLiteral("Fechar"));
    SBEsc->setObjectName(QStringLiteral("SBEsc"));

    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(rotulo(QStringLiteral("RGM:")), 0, 0);
    cabecalho->addWidget(EdRGM, 0, 1);
    cabecalho->addWidget(cBox1Geral, 0, 2);
    cabecalho->addWidget(rotulo(QStringLiteral("Ano Letivo")), 0, 3);
    cabecalho->addWidget(LBLAnoLetivo, 0, 4);
    cabecalho->addWidget(rotulo(QStringLiteral("Série")), 0, 5);
    cabecalho->addWidget(LBLSerie, 0, 6);
    cabecalho->addWidget(rotulo(QStringLiteral("Turma")), 0, 7);
    cabecalho->addWidget(LBLTurma, 0, 8);
    cabecalho->addWidget(rotulo(QStringLiteral("Período")), 0, 9);
    cabecalho->addWidget(LBLPeriodo, 0, 10);
    cabecalho->addWidget(SBEsc, 0, 11);
    cabecalho->addWidget(rotulo(QStringLiteral("Nome do Aluno")), 1, 0);
    cabecalho->addWidget(LBLAluno, 1, 1, 1, 10);

    grade_ = new QTableWidget(0, 10);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Parc."), QStringLiteral("Descrição"), QStringLiteral("Tipo"),
                                       QStringLiteral("Vencto"), QStringLiteral("Valor Carnê"),
                                       QStringLiteral("Valor Multa"), QStringLiteral("Valor Receber"),
                                       QStringLiteral("Data Pagto"), QStringLiteral("Valor Pago"),
                                       QStringLiteral("Cheques")});
    // Has to come after the labels are set: until then the header has no item whose font could be
    // changed.
    QFont negrito = grade_->horizontalHeader()->font();
    negrito.setBold(true);
    grade_->horizontalHeaderItem(ValorReceber)->setFont(negrito);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setSectionResizeMode(Descricao, QHeaderView::Stretch);
    // This signal also fires when the program itself sets a cell, which is why the filling methods
    // raise preenchendo_.
    connect(grade_, &QTableWidget::cellChanged, this, &TFrm_BaixaTituloEventosManual_Unit::linhaEditada);

    totCarne_ = rotulo({}, "LBLCarne");
    totMulta_ = rotulo({}, "LBLMulta");
    totReceber_ = rotulo({}, "LBLReceber");
    totPago_ = rotulo({}, "LBLPago");
    totDiferenca_ = rotulo({}, "LBLDiferenca");
    auto* totais = new QHBoxLayout;
    totais->addWidget(rotulo(QStringLiteral("Totais =>")));
    for (auto [texto, l] : {std::pair{"Carnê:", totCarne_}, std::pair{"Multa:", totMulta_},
                            std::pair{"Receber:", totReceber_}, std::pair{"Pago:", totPago_},
                            std::pair{"Diferença:", totDiferenca_}}) {
        totais->addWidget(rotulo(QString::fromUtf8(texto)));
        totais->addWidget(l);
    }
    totais->addStretch();

    auto botao = [this](const char* texto, const char* nome, void (TFrm_BaixaTituloEventosManual_Unit::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nome));
        // In a dialog, Enter presses an auto-default button. Turned off, so that Enter pressed
        // while working in the grid does not set off a save or a cancel.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    sbGravar = botao("[F5]  Gravar   ", "sbGravar", &TFrm_BaixaTituloEventosManual_Unit::gravar);
    sbCancelar = botao("[F6] Cancelar", "sbCancelar", &TFrm_BaixaTituloEventosManual_Unit::cancelar);
    btnPESQUISAR = botao("[F9] Pesquisar Alunos", "btnPESQUISAR", &TFrm_BaixaTituloEventosManual_Unit::pesquisar);
    BTNCheque = botao("[F7] Lançto de Cheque", "BTNCheque", &TFrm_BaixaTituloEventosManual_Unit::lancaCheque);
    btnLimparAlt = botao("[F8] Limpar Alteração", "btnLimparAlt", &TFrm_BaixaTituloEventosManual_Unit::limpaAlteracao);
    SBEsc->setAutoDefault(false);
    connect(SBEsc, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {sbGravar, sbCancelar, btnPESQUISAR, BTNCheque, btnLimparAlt})
        botoes->addWidget(b);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(cabecalho);
    corpo->addWidget(grade_, 1);
    corpo->addLayout(totais);
    corpo->addLayout(botoes);
    botoesDeLinha(false);
    // The keys run the same methods as the buttons. lancaCheque and limpaAlteracao look for a
    // current row themselves and do not count on their buttons being visible.
    ui::teclasDeFuncao(this, {{Qt::Key_F5, [this] { gravar(); }},
                              {Qt::Key_F6, [this] { cancelar(); }},
                              {Qt::Key_F7, [this] { lancaCheque(); }},
                              {Qt::Key_F8, [this] { limpaAlteracao(); }},
                              {Qt::Key_F9, [this] { pesquisar(); }}});
}

// The search button is left out on purpose of this group: with no student loaded it is the way to
// get one.
void TFrm_BaixaTituloEventosManual_Unit::botoesDeLinha(bool visiveis)
{
    for (QPushButton* b : {sbGravar, sbCancelar, BTNCheque, btnLimparAlt})
        b->setVisible(visiveis);
}

// Clears labels and totals only; callers empty linhas_ and redraw the grid themselves.
void TFrm_BaixaTituloEventosManual_Unit::limpaCabecalho()
{
    LBLAnoLetivo->setText(ano_);
    for (QLabel* l : {LBLSerie, LBLTurma, LBLPeriodo, LBLAluno})
        l->setText(QStringLiteral("-"));
    for (QLabel* l : {totCarne_, totMulta_, totReceber_, totPago_, totDiferenca_})
        l->clear();
    EdRGM->clear();
}

void TFrm_BaixaTituloEventosManual_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    botoesDeLinha(false);
    LBLAnoLetivo->setText(ano_);
    bool ok = false;
    // The session may hold no student or a text that is not a number; then nothing is loaded and
    // the focus goes to the search button.
    const int rgm = sessao().AlunoSelecionado.trimmed().toInt(&ok);
    if (ok && rgm > 0)
        carregaAluno(sessao().AlunoSelecionado.trimmed());
    botoesDeLinha(!linhas_.isEmpty());
    if (linhas_.isEmpty()) {
        btnPESQUISAR->setFocus();
    } else {
        atualizaTotais();
        grade_->setFocus();
    }
}

void TFrm_BaixaTituloEventosManual_Unit::carregaAluno(const QString& rgm)
{
    // Students are looked up by the five-character form: "123" becomes "00123".
    const QString numero = rgm.rightJustified(5, QLatin1Char('0'));
    EdRGM->setText(numero);
    // Emptied before reading, so a failed read cannot leave the previous student's titles under
    // the new number.
    linhas_.clear();
    QString erro;
    const auto aluno = baixa::carregaAluno(sessao().UnidadeAtual, ano_, numero, &erro);
    if (aluno)
        linhas_ = baixa::carregaTitulos(sessao().UnidadeAtual, ano_, numero, sessao().TipoEscola, &erro);
    // A student who is not enrolled leaves erro empty and gives no message; only a database
    // failure is reported.
    if (!erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Os títulos do aluno não puderam ser lidos.\n") + erro);
    if (aluno) {
        // The name and class appear only when there are titles to settle; otherwise the dashes
        // stay. aluno_ is kept because linhaEditada needs the series to recalculate a row.
        if (!linhas_.isEmpty()) {
            aluno_ = *aluno;
            LBLSerie->setText(aluno->serie);
            LBLTurma->setText(aluno->turma);
            LBLPeriodo->setText(aluno->periodo);
            LBLAluno->setText(aluno->nome);
        }
    }
    mostraLinhas();
}

void TFrm_BaixaTituloEventosManual_Unit::mostraLinhas()
{
    preenchendo_ = true;
    grade_->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i)
        mostraLinha(i);
    preenchendo_ = false;
    // Starts on the payment date of the first title, the first cell that can be typed in.
    if (!linhas_.isEmpty())
        grade_->setCurrentCell(0, DataPagto);
}

void TFrm_BaixaTituloEventosManual_Unit::mostraLinha(int i)
{
    // Called for a single row and also from mostraLinhas, which has already raised the flag.
    // Putting back the earlier value, not false, keeps the guard up for the rows still to be
    // drawn.
    const bool antes = preenchendo_;
    preenchendo_ = true;
    const baixa::LinhaDeBaixa& l = linhas_[i];
    const QStringList textos{l.parcela,
                             l.descricao,
                             l.tipo,
                             ui::dataBR(l.vencimento),
                             valor(l.valorCarne),
                             valor(l.valorMulta),
                             valor(l.valorReceber),
                             ui::dataBR(l.dataPagto),
                             valor(l.valorPago),
                             l.marca};
    for (int c = 0; c < textos.size(); ++c) {
        // Each redraw makes new items; setItem takes ownership and deletes the one it replaces.
        auto* item = new QTableWidgetItem(textos[c]);
        // Payment date and amount paid are the two columns the user may edit; linhaEditada ignores
        // changes in the others.
        if (c != DataPagto && c != ValorPago)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if ((c >= ValorCarne && c <= ValorReceber) || c == ValorPago)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == ValorReceber) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        if (c == Cheques)
            item->setForeground(Qt::red);
        grade_->setItem(i, c, item);
    }
    preenchendo_ = antes;
}

// Either cell triggers the same full pass: both are read, the row is updated, recalculated and
// redrawn. A refusal redraws the row from linhas_, which puts the former text back in the cell.
void TFrm_BaixaTituloEventosManual_Unit::linhaEditada(int linha, int coluna)
{
    if (preenchendo_ || linha < 0 || linha >= linhas_.size() || (coluna != DataPagto && coluna != ValorPago))
        return;
    baixa::LinhaDeBaixa& l = linhas_[linha];
    const QString digitada = grade_->item(linha, DataPagto)->text().trimmed();
    const QString pagoDigitado = grade_->item(linha, ValorPago)->text().trimmed();
    // Both cells are read before the row changes: a text that does not read
    // is named and the row keeps what it held.
    bool dataOk = true;
    // An empty cell is a valid entry here and gives a null date, unlike a text that does not read.
    const QDate data = digitada.isEmpty() ? QDate() : ui::leDataDaCelula(digitada, &dataOk);
    bool valorOk = true;
    const double pago = pagoDigitado.isEmpty() ? 0.0 : ui::leNumeroBR(pagoDigitado, &valorOk);
    if (!dataOk || !valorOk) {
        ui::erro(QStringLiteral("Erro"), !dataOk ? ui::dataInvalida(QStringLiteral("Data de pagamento"), digitada)
                                                 : ui::numeroInvalido(QStringLiteral("Valor pago"), pagoDigitado));
        mostraLinha(linha);
        return;
    }
    // Edition 1 takes payments of the current year only. A refused date
    // changes nothing: the row keeps its date and its mark (undoing a
    // payment is "[F8] Limpar Alteração"'s, with its question).
    if (sessao().TipoEscola == 1 && data.isValid() && data.year() != QDate::currentDate().year()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("DATA INVALIDA"));
        mostraLinha(linha);
        return;
    }
    // From here on the row changes, so every refusal has to come before this point.
    l.dataPagto = data;
    // Typing in the row calls off an undo still waiting to be saved.
    l.desfazer = false;
    // Clearing the date gives "N", and gravar skips the row: an emptied date does not undo a
    // settlement.
    l.flag = data.isValid() ? QStringLiteral("S") : QStringLiteral("N");
    // An empty cell means no amount, while a typed 0 is kept as zero. The amount is brought to the
    // cent before it is held.
    l.valorPago = pagoDigitado.isEmpty() ? std::nullopt : std::optional<db::Dinheiro>(db::Dinheiro::deReais(pago).comoImpresso());
    QString erro;
    // When this fails the new date and the "S" stay on the row, but the fine and the amount to
    // receive are still the earlier ones.
    if (!baixa::recalculaLinha(l, sessao().TipoEscola, aluno_.serie, QDate::currentDate(), &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O valor a receber não pôde ser calculado.\n") + erro);
    // Shows the date and amounts in their regular format, in place of the text as typed.
    mostraLinha(linha);
    atualizaTotais();
}

void TFrm_BaixaTituloEventosManual_Unit::atualizaTotais()
{
    const baixa::Totais t = baixa::totais(linhas_);
    const QString m = QStringLiteral("###,##0.00");
    totCarne_->setText(ui::formataMascara(t.carne, m));
    totMulta_->setText(ui::formataMascara(t.multa, m));
    totReceber_->setText(ui::formataMascara(t.receber, m));
    totPago_->setText(ui::formataMascara(t.pago, m));
    totDiferenca_->setText(ui::formataMascara(t.diferenca, m));
}

// The grid may have no current cell, or none that matches a title; callers take -1 as nothing to
// do.
int TFrm_BaixaTituloEventosManual_Unit::linhaAtual() const
{
    const int r = grade_->currentRow();
    return (r >= 0 && r < linhas_.size()) ? r : -1;
}

// Writes row by row, each in its own unit of work, so one failure does not take back the rows
// saved before it or stop those after it.
void TFrm_BaixaTituloEventosManual_Unit::gravar()
{
    bool algumaFalhou = false;
    for (baixa::LinhaDeBaixa& l : linhas_) {
        if (l.flag != QLatin1String("S"))
            continue;
        QString erro;
        baixa::EtapaDaGravacao etapa = baixa::EtapaDaGravacao::Titulo;
        if (baixa::gravaLinha(l, &erro, &etapa)) {
            // Clearing the flag keeps a saved row out of the next attempt: if two of three rows go
            // through, pressing F5 again writes only the third.
            l.flag.clear();
            continue;
        }
        algumaFalhou = true;
        ui::erro(QStringLiteral("Erro"), baixa::tituloDaFalha(etapa)
                                             + QStringLiteral("\nA parcela %1 (%2) não foi gravada e ficou como estava.\n%3")
                                                   .arg(l.parcela, l.descricao, erro));
    }
    // What was typed on a row that could not be written stays on the screen,
    // still marked, to be saved again (or reloaded with "[F9] Pesquisar Alunos").
    if (algumaFalhou)
        return;
    // With everything written, the form is emptied for the next student.
    cancelar();
    // When the registry has an entry for this form, the window also closes after saving; otherwise
    // it stays open, empty.
    if (FormRegistry::slot(QStringLiteral("TFrm_CadAluno_Unit")))
        accept();
}

// Drops whatever was typed and not saved, without asking; the database is not touched.
void TFrm_BaixaTituloEventosManual_Unit::cancelar()
{
    botoesDeLinha(false);
    limpaCabecalho();
    linhas_.clear();
    mostraLinhas();
    btnPESQUISAR->setFocus();
}

// The current student leaves the form before the search opens, so giving up the search also leaves
// it empty.
void TFrm_BaixaTituloEventosManual_Unit::pesquisar()
{
    botoesDeLinha(false);
    limpaCabecalho();
    linhas_.clear();
    mostraLinhas();
    const QString escolhido = abrePesquisaDeAlunos(this);
    bool ok = false;
    const int rgm = escolhido.trimmed().toInt(&ok);
    // No choice, or one that is not a positive number, ends in the cleared state.
    if (!ok || rgm < 1) {
        cancelar();
        return;
    }
    carregaAluno(escolhido.trimmed());
    botoesDeLinha(!linhas_.isEmpty());
    if (linhas_.isEmpty()) {
        btnPESQUISAR->setFocus();
        return;
    }
    atualizaTotais();
    grade_->setFocus();
}

void TFrm_BaixaTituloEventosManual_Unit::lancaCheque()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    baixa::LinhaDeBaixa& l = linhas_[r];
    if (!l.dataPagto.isValid()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Antes de adicionar cheques, preencha a data de pagamento."));
        return;
    }
    if (l.tituloEvento != QLatin1String("E") && l.tituloEvento != QLatin1String("T"))
        return;
    // The stored cheques are read once per row. Reading them again on a second opening would throw
    // away cheques entered but not yet saved.
    if (!l.chequesAbertos) {
        QString erro;
        l.cheques = baixa::chequesDoTitulo(l, &erro);
        if (!erro.isEmpty()) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Os cheques do título não puderam ser lidos.\n") + erro);
            return;
        }
        // Set only after a successful read, because the save writes the list of an opened row:
        // after a failed read that list would be empty and not the title's real cheques.
        l.chequesAbertos = true;
    }
    TFrm_CHEQUE_Unit cheques(l, this);
    ui::preparaSobreJanelaPrincipal(&cheques);
    ui::mostraModal(&cheques);
    // Runs however the cheque window was closed, so the marks agree with the list the row now
    // holds.
    baixa::marcaCheques(l, sessao().TipoEscola);
    mostraLinha(r);
    grade_->setFocus();
}

void TFrm_BaixaTituloEventosManual_Unit::limpaAlteracao()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    if (!ui::pergunta(QStringLiteral("Confirmação"), QStringLiteral("Limpar altereções atuais")))
        return;
    // Changes the row in memory only; the settlement itself is undone at the next save, and F6
    // before that leaves it as it was.
    baixa::marcaParaDesfazer(linhas_[r]);
    mostraLinha(r);
}

void TFrm_BaixaTituloEventosManual_Unit::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape)
        return;  // only the close button closes the form
    QDialog::keyPressEvent(evento);
}

// Accepting and rejecting a dialog both pass through here, so the cleanup sits in one place.
void TFrm_BaixaTituloEventosManual_Unit::done(int resultado)
{
    // showEvent loads whoever the session names, so without this the next opening would bring back
    // the same student.
    sessao().AlunoSelecionado.clear();
    limpaCabecalho();
    linhas_.clear();
    mostraLinhas();
    cBox1Geral->setChecked(false);
    // Called last, since it hides the window and ends its modal loop; the form is already empty by
    // then.
    QDialog::done(resultado);
}
