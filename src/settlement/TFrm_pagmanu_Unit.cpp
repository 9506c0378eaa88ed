/*
 * Builds the window that lists a student's payments in a grid and copies the current one into edit
 * boxes to be corrected or deleted. The grid row number is also the index into pagamentos_, so
 * carregaPagamentos refills both together, for the student in rgm_. Selecting a row leads through
 * mostraLinha to the boxes; grava and exclui go the other way, through the caixa functions, and
 * then reload the list. The boxes are a working copy: until grava runs, typed text changes neither
 * pagamentos_ nor the database.
 */
#include "settlement/TFrm_pagmanu_Unit.h"
#include "db/Familias.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "masterdata/AlunoEmTela.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Auto-default is switched off because a push button in a QDialog has it on, and Enter in an edit
// box would then click a button. The object name is what findChild looks for in showEvent.
QPushButton* botao(const QString& texto, const char* nome, QBoxLayout* onde)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    onde->addWidget(b);
    return b;
}

// An absent amount gives an empty text, which keeps it apart from a zero amount. The mask has no
// thousands grouping, unlike the one used for the grid.
QString valorTexto(const std::optional<db::Dinheiro>& v)
{
    return v ? ui::formataMascara(*v, QStringLiteral("0.00")) : QString();
}

}  // namespace

// Unit and school year are taken from the session once, here; later searches and corrections in
// this window keep using them even if the session changes.
TFrm_pagmanu_Unit::TFrm_pagmanu_Unit(QWidget* dono)
    : QDialog(dono),
      unidade_(sessao().UnidadeAtual),
      ano_(sessao().anoOuAtual())
{
    setObjectName(QStringLiteral("TFrm_pagmanu_Unit"));
    setWindowTitle(QStringLiteral("Menutenção do Frente de Caixa - Alterar/delete"));
    MKRGM = new QLineEdit;
    MKRGM->setObjectName(QStringLiteral("MKRGM"));
    MKRGM->setReadOnly(true);
    LBLNome = new QLabel;
    LBLNome->setObjectName(QStringLiteral("LBLNome"));
    LBLSerie = new QLabel;
    LBLSerie->setObjectName(QStringLiteral("LBLSerie"));
    LBLResponsavel = new QLabel;
    LBLResponsavel->setObjectName(QStringLiteral("LBLResponsavel"));
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("RGM:")));
    cabecalho->addWidget(MKRGM);
    connect(botao(QStringLiteral("Pesquisar"), "btnPesquisar", cabecalho), &QPushButton::clicked, this,
            &TFrm_pagmanu_Unit::pesquisar);
    // The labels are narrow literals with accents, so they need fromUtf8; fromLatin1 would garble
    // "Série:".
    for (auto [t, l] : {std::pair{"Nome:", LBLNome}, std::pair{"Série:", LBLSerie},
                        std::pair{"Responsável:", LBLResponsavel}}) {
        cabecalho->addWidget(new QLabel(QString::fromUtf8(t)));
        cabecalho->addWidget(l, 1);
    }
    connect(botao(QStringLiteral("Fechar"), "SBEsc", cabecalho), &QPushButton::clicked, this, &QDialog::reject);

    grade_ = new QTableWidget(0, 4);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("COD PROD"), QStringLiteral("AUTENTICAÇÃO"), QStringLiteral("DATA"),
                                       QStringLiteral("Valor Pago")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    // The lambda takes just the first argument of the signal, the new row. The signal also comes
    // when the current column changes within a row, and the boxes are then filled again from
    // pagamentos_.
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) { mostraLinha(linha); });

    EdPagamento = new QLineEdit;
    EdPagamento->setObjectName(QStringLiteral("EdPagamento"));
    // With this mask text() gives "//" for an empty box, not an empty string, and editingFinished
    // is held back until the mask is completely filled. An incomplete date therefore reaches grava
    // without passing through formataData.
    EdPagamento->setInputMask(QStringLiteral("99/99/9999;_"));
    EdQtd = new QLineEdit;
    EdQtd->setObjectName(QStringLiteral("EdQtd"));
    EdDesc = new QLineEdit;
    EdDesc->setObjectName(QStringLiteral("EdDesc"));
    EdValor = new QLineEdit;
    EdValor->setObjectName(QStringLiteral("EdValor"));
    connect(EdPagamento, &QLineEdit::editingFinished, this, &TFrm_pagmanu_Unit::formataData);
    connect(EdValor, &QLineEdit::editingFinished, this, &TFrm_pagmanu_Unit::formataValor);
    connect(EdDesc, &QLineEdit::editingFinished, this, &TFrm_pagmanu_Unit::formataValor);
    auto* editor = new QFormLayout;
    editor->addRow(QStringLiteral("Pagamento"), EdPagamento);
    editor->addRow(QStringLiteral("QTD:"), EdQtd);
    editor->addRow(QStringLiteral("% DESC"), EdDesc);
    editor->addRow(QStringLiteral("Valor Pago"), EdValor);
    auto* botoes = new QHBoxLayout;
    connect(botao(QStringLiteral("Grava   "), "btnGrava", botoes), &QPushButton::clicked, this, &TFrm_pagmanu_Unit::grava);
    connect(botao(QStringLiteral("Cancel"), "btnCancel", botoes), &QPushButton::clicked, this, &TFrm_pagmanu_Unit::cancela);
    connect(botao(QStringLiteral("Del."), "btnDel", botoes), &QPushButton::clicked, this, &TFrm_pagmanu_Unit::exclui);
    auto* lado = new QVBoxLayout;
    lado->addLayout(editor);
    lado->addLayout(botoes);
    lado->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addWidget(grade_, 1);
    meio->addLayout(lado);
    // Being made on the dialog, corpo gives the widgets of the nested layouts the dialog as their
    // parent. They are destroyed with it, and findChild can reach them.
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(cabecalho);
    corpo->addLayout(meio, 1);
    ui::setasNavegam(this, grade_);

    // The student on screen in the Tovane student window comes in with the window.
    if (const auto tovane = masterdata::alunoDaJanelaTovane(); tovane && tovane->registro.encontrado()) {
        const masterdata::RegistroDoAluno& r = tovane->registro;
        MKRGM->setText(masterdata::textoDe(r.aluno, "ALUNUMMAT"));
        LBLNome->setText(masterdata::textoDe(r.aluno, "ALUNOMALU"));
        LBLSerie->setText(masterdata::textoDe(r.historico, "HISNUMSER"));
        LBLResponsavel->setText(masterdata::textoDe(r.responsavel, "RESNOMPAI"));
        // Must be set before the load: carregaPagamentos takes the student from rgm_, not from the
        // box.
        rgm_ = MKRGM->text();
        carregaPagamentos();
    }
}

void TFrm_pagmanu_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnPesquisar")))
        b->setFocus();
}

// The search hands over its choice through sessao().AlunoSelecionado. The heading is read again
// just for a positive whole number, while rgm_ and the list follow the choice in either case, so a
// blank choice empties the grid.
void TFrm_pagmanu_Unit::pesquisar()
{
    abrePesquisaDeAlunos(this);
    bool ok = false;
    if (sessao().AlunoSelecionado.trimmed().toInt(&ok) > 0 && ok)
        carregaAluno();
    rgm_ = sessao().AlunoSelecionado.trimmed();
    carregaPagamentos();
}

// The heading is emptied first, so a failed query or a result other than one row leaves it blank
// instead of showing the previous student.
void TFrm_pagmanu_Unit::carregaAluno()
{
    MKRGM->clear();
    for (QLabel* l : {LBLNome, LBLSerie, LBLResponsavel})
        l->clear();
    // The three values are bound in the order of the question marks, so the condition added by
    // familiaDoAluno must bring no placeholder of its own. The number is padded to five digits:
    // "123" is looked up as "00123".
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, HISNUMSER, RESNOMPAI FROM XOVDALU, XOVDRES, XOVDHIS "
                       "WHERE ALUNUMUNI = ? AND ALUNUMMAT = ? AND ALUNUMMAT = HISNUMMAT AND ALUNUMUNI = HISNUMUNI "
                       "AND HISANOLET = ? AND ") + db::familiaDoAluno(),
        {unidade_, sessao().AlunoSelecionado.trimmed().rightJustified(5, QLatin1Char('0')), ano_});
    if (!r) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Os registros do aluno não puderam ser lidos.\n") + r.mensagem());
        return;
    }
    if (r.linhas.size() != 1)
        return;  // not exactly one student
    const QSqlRecord& q = r.linhas.first();
    // Read by position: the indexes follow the order of the SELECT list and must change with it.
    const QStringList dados{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    MKRGM->setText(dados[0]);
    LBLNome->setText(dados[1]);
    LBLSerie->setText(dados[2]);
    LBLResponsavel->setText(dados[3]);
}

void TFrm_pagmanu_Unit::carregaPagamentos()
{
    const QString rgm = rgm_.trimmed();
    QString erro;
    // Without a student no query is made and the list becomes empty.
    pagamentos_ = rgm.isEmpty() ? QList<caixa::Pagamento>{}
                                : caixa::pagamentos(unidade_, ano_, rgm.rightJustified(5, QLatin1Char('0')), true, &erro);
    if (!erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Os registros do aluno não puderam ser lidos.\n") + erro);
    // Remembered before setRowCount, which can move or drop the current cell when rows disappear.
    const int atual = grade_->currentRow();
    grade_->setRowCount(static_cast<int>(pagamentos_.size()));
    for (int i = 0; i < pagamentos_.size(); ++i) {
        const caixa::Pagamento& p = pagamentos_[i];
        grade_->setItem(i, 0, new QTableWidgetItem(QString::number(p.produto)));
        grade_->setItem(i, 1, new QTableWidgetItem(QString::number(p.autenticacao)));
        grade_->setItem(i, 2, new QTableWidgetItem(ui::dataBR(p.data)));
        grade_->setItem(i, 3, new QTableWidgetItem(p.valor ? ui::formataMascara(*p.valor, QStringLiteral("###,##0.00"))
                                                           : QString()));
    }
    // Keeps the selection near where it was. If the last of five rows (index 4) is deleted, four
    // remain and 4 is limited to 3; with no row selected before, -1 becomes 0.
    if (!pagamentos_.isEmpty())
        grade_->setCurrentCell(qBound(0, atual, static_cast<int>(pagamentos_.size()) - 1), 0);
    // Called directly because setCurrentCell sends no signal when the cell stays the same, and the
    // boxes would keep their old text after a save. With an empty grid the row is -1 and the boxes
    // are cleared.
    mostraLinha(grade_->currentRow());
}

void TFrm_pagmanu_Unit::mostraLinha(int linha)
{
    if (linha < 0 || linha >= pagamentos_.size()) {
        for (QLineEdit* c : {EdPagamento, EdQtd, EdDesc, EdValor})
            c->clear();
        return;
    }
    const caixa::Pagamento& p = pagamentos_[linha];
    EdPagamento->setText(ui::dataBR(p.data));
    EdQtd->setText(QString::number(p.quantidade));
    EdDesc->setText(ui::percentualBR(p.desconto));
    EdValor->setText(valorTexto(p.valor));
    // setText does not send editingFinished, so the formatting done on leaving a box is called
    // here by hand.
    formataData();
    formataValor();
}

void TFrm_pagmanu_Unit::formataData()
{
    bool ok = false;
    const QDate d = ui::leDataDaCaixa(EdPagamento->text(), &ok);
    if (ok)  // a text that is no date stays for the user to correct
        EdPagamento->setText(ui::dataBR(d));
}

// Rewrites the amount with two decimal places after a pass through db::Dinheiro, so the box shows
// the value as that type holds it.
void TFrm_pagmanu_Unit::formataValor()
{
    bool ok = false;
    const double v = ui::leNumeroBR(EdValor->text().trimmed(), &ok);
    if (ok)  // a text that is no amount stays for the user to correct
        EdValor->setText(valorTexto(db::Dinheiro::deReais(v)));
}

// Drops the typed text by copying the current row from pagamentos_ again; the database is not
// read.
void TFrm_pagmanu_Unit::cancela() { mostraLinha(grade_->currentRow()); }

// The boxes are checked before anything is stored. A text that does not read is reported, its box
// gets the focus, and the method returns with the typed texts still in place.
void TFrm_pagmanu_Unit::grava()
{
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= pagamentos_.size())
        return;
    // A copy, so that fields without a box, such as the product and the authentication number, go
    // along unchanged and a refused entry leaves pagamentos_ as it was.
    caixa::Pagamento p = pagamentos_[linha];
    bool ok = false;
    // A blank date box clears the payment date; a date that does not read
    // is named and nothing is stored.
    const QDate d = ui::leDataDaCaixa(EdPagamento->text(), &ok);
    if (!ok) {
        ui::avisa(QStringLiteral("Atenção"), ui::dataInvalida(QStringLiteral("Pagamento"), EdPagamento->text()));
        EdPagamento->setFocus();
        return;
    }
    p.data = d;
    // A quantity that is no whole number is named; the row keeps its own.
    p.quantidade = EdQtd->text().trimmed().toInt(&ok);
    // toInt also fails on a blank text but gives 0; the second condition lets that through, so a
    // blank quantity goes on as 0.
    if (!ok && !EdQtd->text().trimmed().isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"),
                  QStringLiteral("'%1' não é um número inteiro válido.").arg(EdQtd->text().trimmed()));
        EdQtd->setFocus();
        return;
    }
    // This loop just checks; the values are read again below. Inside it caixa is the edit box, not
    // the namespace. Blank boxes are skipped, so both fields may be left empty.
    for (const auto& [caixa, rotulo] : {std::pair{EdDesc, QStringLiteral("% DESC")}, {EdValor, QStringLiteral("Valor Pago")}}) {
        if (caixa->text().trimmed().isEmpty())
            continue;
        ui::leNumeroBR(caixa->text(), &ok);
        if (!ok) {
            ui::avisa(QStringLiteral("Atenção"), ui::numeroInvalido(rotulo, caixa->text()));
            caixa->setFocus();
            return;
        }
    }
    // When a read fails here, the discount falls back to a default db::Dinheiro but the amount to
    // nullopt, so a missing amount stays distinct from zero. The percentage is held in the same
    // type as money.
    const double desconto = ui::leNumeroBR(EdDesc->text().trimmed(), &ok);
    p.desconto = ok ? db::Dinheiro::deReais(desconto) : db::Dinheiro();
    const double v = ui::leNumeroBR(EdValor->text().trimmed(), &ok);
    p.valor = ok ? std::optional<db::Dinheiro>(db::Dinheiro::deReais(v)) : std::nullopt;
    QString erro;
    if (!caixa::corrige(ano_, MKRGM->text(), p, &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("A correção não foi gravada.\n") + erro);
    // Runs after a failure too, so the grid and the boxes return to what the query gives and the
    // typed text is dropped.
    carregaPagamentos();
}

// Deletes the entry of pagamentos_ at the current row, once the user agrees; text typed in the
// boxes plays no part. The entry is passed before the reload replaces the list.
void TFrm_pagmanu_Unit::exclui()
{
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= pagamentos_.size())
        return;
    if (!ui::pergunta(QStringLiteral("DELETAR"), QStringLiteral("Excluir o registro atual ?")))
        return;
    QString erro;
    if (!caixa::exclui(ano_, MKRGM->text(), pagamentos_[linha], &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O registro não foi excluído.\n") + erro);
    carregaPagamentos();
}
