/*
 * Runs a dialog in two stages: the upper panel picks the student, the kind and optional plan
 * terms, and the lower one shows the plan as a grid with one column per parcel. Ok loads the
 * stored plan and leaves the upper panel locked, so the RGM and kind read again at save time are
 * those of the load. Gravar reads the grid back, has it checked and hands it to gravaPlano.
 * Cancelar, which also runs after a good save, drops the state kept between these steps and
 * unlocks the panel for the next student.
 */
#include "events/TFRM_Dividas.h"

#include "events/BuscaDeAluno.h"
#include "events/Contexto.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

// Push buttons in a dialog are auto-default from the start, so Enter in a text box could click
// one; switching that off prevents it. The caption is read as UTF-8 and may hold accents, the
// object name as Latin-1.
QPushButton* botao(const char* texto, const char* nome)
{
    auto* b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// Each row of the plan takes what it stands for: the value (digits with a
// comma and thousands points, up to nine characters), the due and payment
// dates through a date mask, the one-letter cheque mark in upper case.
class MascarasDoPlano final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The row alone picks the editor, so a column of any parcel gets the same four boxes. Each
    // case yields a QLineEdit, which the casts in setEditorData and setModelData rely on.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        auto* caixa = new QLineEdit(pai);
        caixa->setFrame(false);
        switch (indice.row()) {
        case 0:
            // Nine characters are just enough for 12.345,67. The pattern wants a digit first, so a
            // value can't begin with a comma or a point.
            caixa->setMaxLength(9);
            caixa->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9][0-9.,]{0,8}")), caixa));
            break;
        case 1:
        case 2:
            caixa->setInputMask(QStringLiteral("99/99/9999;_"));
            break;
        default:
            caixa->setMaxLength(1);
            ui::maiusculas(caixa);
            break;
        }
        return caixa;
    }

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        static_cast<QLineEdit*>(editor)->setText(indice.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        // An untouched date mask returns "//", which is stored as an empty cell. A half typed date
        // such as "12//" still has digits, so it is stored as it stands and reaches consistePlano
        // on saving.
        QString texto = static_cast<QLineEdit*>(editor)->text();
        // A date box left blank reads as its bare separators.
        if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty())
            texto.clear();
        modelo->setData(indice, texto, Qt::EditRole);
    }
};

}  // namespace

TFRM_Dividas::TFRM_Dividas(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("FRM_Dividas"));
    setWindowTitle(QStringLiteral("Controle de Dívidas"));
    unidade_ = eventos::unidadeDaJanela();
    ano_ = eventos::anoDaJanela();

    auto* ltit = new QLabel(QStringLiteral(" Refinanciamento de Dívidas - ") + ano_);
    ltit->setObjectName(QStringLiteral("ltit"));

    P1 = new QWidget;
    P1->setObjectName(QStringLiteral("P1"));
    auto* g = new QGridLayout(P1);
    CBAluno = new QComboBox;
    CBAluno->setObjectName(QStringLiteral("CBAluno"));
    CBAluno->setEditable(true);
    CBAluno->setInsertPolicy(QComboBox::NoInsert);
    ui::maiusculas(CBAluno->lineEdit());
    auto* localizar = botao("Localizar", "BtnLocalizar");
    localizar->setToolTip(QStringLiteral("Localizar alunos a partir das iniciais do seu nome..."));
    EdRGM = new QLineEdit;
    EdRGM->setObjectName(QStringLiteral("EdRGM"));
    EdRGM->setMaxLength(5);
    CBTipo = new QComboBox;
    CBTipo->setObjectName(QStringLiteral("CBTipo"));
    CBTipo->addItems({QStringLiteral(" Mensalidade"), QStringLiteral(" Matrícula")});
    // No kind is selected at first, which lets BtnOkClick tell a missing choice from a real one.
    CBTipo->setCurrentIndex(-1);
    auto* ok = botao("Ok", "BtnOk");
    CHB1 = new QCheckBox(QStringLiteral("Opcionais"));
    CHB1->setObjectName(QStringLiteral("CHB1"));
    EDvrtot = new QLineEdit;
    EDvrtot->setObjectName(QStringLiteral("EDvrtot"));
    EDvrtot->setMaxLength(9);
    CBpar = new QComboBox;
    CBpar->setObjectName(QStringLiteral("CBpar"));
    // Fills 00 to 12 with two digits each, so index 0, where BtnCancelClick returns the box, means
    // 00.
    for (int i = 0; i <= 12; ++i)
        CBpar->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    EDvenc = new QLineEdit;
    EDvenc->setObjectName(QStringLiteral("EDvenc"));
    EDvenc->setInputMask(QStringLiteral("99/99/9999;_"));
    g->addWidget(new QLabel(QStringLiteral("Aluno:")), 0, 0);
    g->addWidget(CBAluno, 0, 1, 1, 3);
    g->addWidget(localizar, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("RGM:")), 1, 0);
    g->addWidget(EdRGM, 1, 1);
    g->addWidget(CBTipo, 1, 2);
    g->addWidget(ok, 1, 3);
    g->addWidget(CHB1, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Valor total:")), 2, 1);
    g->addWidget(EDvrtot, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Número de parcelas:")), 3, 1);
    g->addWidget(CBpar, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Primeiro vencimento:")), 4, 1);
    g->addWidget(EDvenc, 4, 2);

    P4 = new QWidget;
    P4->setObjectName(QStringLiteral("P4"));
    auto* v4 = new QVBoxLayout(P4);
    auto* resp = new QHBoxLayout;
    resp->addWidget(new QLabel(QStringLiteral("Responsável:")));
    LBRES = new QLabel;
    LBRES->setObjectName(QStringLiteral("LBRES"));
    resp->addWidget(LBRES, 1);
    SGDiv = new QTableWidget(4, 13);
    SGDiv->setObjectName(QStringLiteral("SGDiv"));
    SGDiv->setVerticalHeaderLabels({QStringLiteral("Valor"), QStringLiteral("Data Venc."), QStringLiteral("Data Pag."),
                                    QStringLiteral("Cheque S/N/C")});
    SGDiv->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A view doesn't take ownership of its delegate; the grid is passed as parent so that it
    // deletes the delegate.
    SGDiv->setItemDelegate(new MascarasDoPlano(SGDiv));
    auto* botoes = new QHBoxLayout;
    auto* cancelar = botao("Cancelar", "BtnCancel");
    auto* gravar = botao("Gravar", "BtnGravar");
    botoes->addStretch();
    botoes->addWidget(cancelar);
    botoes->addWidget(gravar);
    botoes->addStretch();
    v4->addLayout(resp);
    v4->addWidget(SGDiv);
    v4->addLayout(botoes);
    P4->hide();

    auto* sair = botao("Sair", "BtnSair");
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(ltit);
    corpo->addWidget(P1);
    corpo->addWidget(P4, 1);
    corpo->addWidget(sair, 0, Qt::AlignRight);

    connect(localizar, &QPushButton::clicked, this, &TFRM_Dividas::BtnLocalizarClick);
    connect(ok, &QPushButton::clicked, this, &TFRM_Dividas::BtnOkClick);
    connect(gravar, &QPushButton::clicked, this, &TFRM_Dividas::BtnGravarClick);
    connect(cancelar, &QPushButton::clicked, this, &TFRM_Dividas::BtnCancelClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    ui::rgmDoNome(CBAluno, EdRGM, true);
    ui::escFecha(this);
}

// Index 0 and no selection both give Mensalidade. BtnOkClick refuses an empty selection before it
// calls this, so the fallback doesn't decide which plan is loaded.
eventos::Especie TFRM_Dividas::especie() const
{
    return CBTipo->currentIndex() == 1 ? eventos::Especie::Matricula : eventos::Especie::Mensalidade;
}

void TFRM_Dividas::BtnLocalizarClick() { eventos::localizaAlunos(CBAluno, unidade_); }

void TFRM_Dividas::BtnOkClick()
{
    const QString rgm = eventos::normalizaRgm(EdRGM->text());
    EdRGM->setText(rgm);
    // The panel is locked before the reads, and each early return below must unlock it again or
    // the user would be stuck. On success it stays locked until BtnCancelClick.
    P1->setEnabled(false);
    if (CBTipo->currentIndex() < 0) {
        ui::informa(kAtencao, QStringLiteral("Escolha um tipo.   "));
        P1->setEnabled(true);
        return;
    }
    bool ok = false;
    QString erro;
    const auto aluno = eventos::alunoPorRgm(unidade_, rgm, &ok, &erro);
    if (!ok || !aluno) {
        if (ok)
            ui::informa(kAtencao, QStringLiteral("Rgm inexistente.   "));
        else
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o aluno.\n") + erro);
        P1->setEnabled(true);
        return;
    }
    // A name already in the box is kept; the record fills it when the user gave just the RGM.
    if (CBAluno->currentText().trimmed().isEmpty())
        CBAluno->setEditText(aluno->nome);
    LBRES->setText(aluno->responsavel);
    int parcelas = 0;
    const eventos::Plano plano = eventos::carregaPlano(unidade_, ano_, rgm, especie(), &ok, &parcelas, &erro);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler as parcelas do aluno.\n") + erro);
        P1->setEnabled(true);
        return;
    }
    // Must hold the stored titles and not the proposal shown further down, because planoDaGrade
    // takes comoLido from here to tell what was read.
    carregado_ = plano;
    // A receipt belongs to the plan that was on screen when the save was tried, so it must not
    // follow into a newly loaded one.
    reciboIncerto_.clear();
    mostraPlano(plano);
    P4->show();
    SGDiv->setFocus();
    // The typed terms are used just when no parcel is stored, so a proposal can't cover an
    // existing plan. The proposed cells are shown even when a message comes with them, and they
    // stay on screen only until Gravar sends them on.
    if (parcelas == 0 && CHB1->isChecked()) {
        const eventos::Proposta p =
            eventos::propoePlano(especie(), EDvrtot->text(), CBpar->currentText(), EDvenc->text(), ano_);
        mostraPlano(p.plano);
        if (!p.mensagem.isEmpty())
            ui::informa(kAtencao, p.mensagem);
    }
}

// Rebuilds the grid from a plan and can run twice in one load, first with the stored plan and then
// with a proposal. The column count follows the kind, and headers are numbered from 01 while
// columns count from 0.
void TFRM_Dividas::mostraPlano(const eventos::Plano& plano)
{
    const int colunas = eventos::colunasDoPlano(especie());
    SGDiv->clearContents();
    SGDiv->setColumnCount(colunas);
    QStringList cabecalho;
    for (int c = 1; c <= colunas; ++c)
        cabecalho << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    SGDiv->setHorizontalHeaderLabels(cabecalho);
    // Stops at the shorter of grid and plan; columns past the plan's end get no items, and
    // planoDaGrade reads those as empty text.
    for (int c = 0; c < colunas && c < plano.size(); ++c) {
        const eventos::CelulasDaParcela& p = plano[c];
        const QStringList linhas{p.valor, p.vencimento, p.pagamento, p.cheque};
        for (int l = 0; l < 4; ++l)
            SGDiv->setItem(l, c, new QTableWidgetItem(linhas[l]));
    }
}

// Returns 13 parcels whatever the grid's width, those beyond its last column staying default. The
// four texts come from the cells, but comoLido comes from carregado_, so an edited parcel still
// carries what was read for it. Where carregado_ is shorter, value(c) gives a default instead of
// failing.
eventos::Plano TFRM_Dividas::planoDaGrade() const
{
    eventos::Plano plano(13);
    for (int c = 0; c < SGDiv->columnCount() && c < 13; ++c) {
        auto texto = [this, c](int l) { return SGDiv->item(l, c) ? SGDiv->item(l, c)->text() : QString(); };
        plano[c] = {texto(0), texto(1), texto(2), texto(3), carregado_.value(c).comoLido};
    }
    return plano;
}

// A refusal by consistePlano returns before anything is written and leaves a pending receipt
// untouched. After a failed save the grid stays open with the user's edits, so Gravar can be
// pressed again.
void TFRM_Dividas::BtnGravarClick()
{
    const eventos::Plano plano = planoDaGrade();
    const QString recusa = eventos::consistePlano(plano);
    if (!recusa.isEmpty()) {
        ui::informa(kAtencao, recusa);
        return;
    }
    const eventos::GravacaoDoPlano r = eventos::gravaPlano(unidade_, ano_, EdRGM->text(), especie(), plano, reciboIncerto_);
    // The receipt survives just while the outcome is unknown. The next attempt passes it back to
    // gravaPlano, which can then answer jaGravado instead of writing the plan twice.
    reciboIncerto_ = r.incerta ? r.recibo : QString();
    // Tested before ok, because the message below says nothing was changed, and that isn't known
    // for an uncertain save.
    if (r.incerta) {
        ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    if (!r.ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O plano não foi gravado; nada foi alterado.\n") + r.erro);
        return;
    }
    if (r.jaGravado)
        ui::informa(kAtencao, QStringLiteral("O plano já tinha sido gravado na tentativa anterior; nada foi gravado de novo."));
    BtnCancelClick();
}

// Serves both the Cancelar button and the end of a good save. The kind and the Opcionais box keep
// their settings for the next student.
void TFRM_Dividas::BtnCancelClick()
{
    carregado_.clear();
    reciboIncerto_.clear();
    CBAluno->clear();
    CBAluno->setEditText(QString());
    LBRES->clear();
    P1->setEnabled(true);
    P4->hide();
    EDvrtot->clear();
    EDvenc->clear();
    CBpar->setCurrentIndex(0);
}

