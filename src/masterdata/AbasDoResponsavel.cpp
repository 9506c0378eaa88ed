/*
 * Edits the data of a student's family in a modal window with a page for each parent and one
 * further group. Constant tables list the label, column, width and type of the boxes; the
 * constructor feeds them to campos_, which then shows the record and later hands back the values
 * to save. The edition of the student window decides which group and which of the two derived
 * classes is used. abreAbasDoResponsavel opens the window, waits for it to close and has the
 * student window reload the family.
 */
#include "masterdata/AbasDoResponsavel.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "masterdata/TelaDoAluno.h"
#include "masterdata/Pesquisas.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "db/Rgm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

using T = CamposDeColunas::Tipo;
using C = CamposDeColunas::Caixa;

// One box bound to one column. The place of an entry in its table sets its place on screen, so
// inserting or moving entries shifts the layout.
struct Campo {
    const char* rotulo;
    const char* coluna;
    int largura;
    T tipo;
};

// The father's and the mother's pages: left column, then right column.
const Campo kPai[] = {
    {"Nome:", "RESNOMPAI", 40, T::Texto},       {"Profissão:", "RESPROPAI", 15, T::Texto},
    {"Nascimento:", "RESNASPAI", 10, T::Data},  {"Tel. Comercial:", "RESTELCON", 15, T::Texto},
    {"Ramal:", "RESPAIRAM", 5, T::Inteiro},     {"Nacionalidade:", "RESNACPAI", 15, T::Texto},
    {"Celular:", "RESCELPAI", 10, T::Texto},    {"Empresa:", "RESEMPPAI", 40, T::Texto},
    {"E-Mail:", "RESAMAILPA", 60, T::Texto},    {"Endereço:", "RESENDCOM", 40, T::Texto},
    {"Bairro:", "RESBAICOM", 15, T::Texto},     {"Cidade:", "RESCIDCOM", 15, T::Texto},
    {"CEP:", "RESCEPCOM", 8, T::Texto},         {"UF:", "RESUFECOM", 2, T::Texto},
    {"Tel.:", "RESTELPAI", 15, T::Texto},       {"CPF:", "RESCPFPAI", 18, T::Texto},
    {"Número R.G:", "RESPAIRG", 15, T::Texto},
};
// The e-mail entry is matched by its column name in pagina, which may swap it for another;
// renaming it here alone would stop the swap. With 17 entries and a split at 9, the left side gets
// nine boxes and the right side eight.
const Campo kMae[] = {
    {"Nome:", "RESNOMMAE", 40, T::Texto},       {"Profissão:", "RESPROMAE", 15, T::Texto},
    {"Nascimento:", "RESNASMAE", 10, T::Data},  {"Tel. Comercial:", "RESTELCOM", 15, T::Texto},
    {"Ramal:", "RESMAERAM", 5, T::Inteiro},     {"Nacionalidade:", "RESNACMAE", 15, T::Texto},
    {"Celular:", "RESCELMAE", 10, T::Texto},    {"Empresa:", "RESEMPMAE", 40, T::Texto},
    {"E-Mail:", "RESEMAILMA", 60, T::Texto},    {"Endereço:", "RESENDMAE", 40, T::Texto},
    {"Bairro:", "RESBAICOR", 15, T::Texto},     {"Cidade:", "RESCIDCOR", 15, T::Texto},
    {"CEP:", "RESCEPCOR", 8, T::Texto},         {"UF:", "RESUFECOR", 2, T::Texto},
    {"Tel.:", "RESTELMAE", 15, T::Texto},       {"CPF:", "RESCPFMAE", 18, T::Texto},
    {"Número R.G:", "RESMAERG", 15, T::Texto},
};
// This table and the next serve the last group, and only one of them is used in a window. Their
// type is not passed to campos_, so a type other than text set here would have no effect.
const Campo kCobranca[] = {
    {"Complemento:", "RESCOMPLE", 15, T::Texto}, {"Nome do Terceiro:", "RESNOMTER", 200, T::Texto},
    {"Telefone de Recado:", "RESTELRECA", 15, T::Texto}, {"CPF :", "RESCPF", 16, T::Texto},
    {"RG :", "RESRG", 16, T::Texto},
};
const Campo kTerceiro[] = {
    {"Nome:", "RESNOMTER", 200, T::Texto},        {"Endereço:", "RESTEREND", 200, T::Texto},
    {"Bairro:", "RESTERBAIRRO", 100, T::Texto},   {"Cidade:", "RESTERCID", 100, T::Texto},
    {"UF:", "RESTERUFE", 2, T::Texto},            {"CEP:", "RESTERCEP", 9, T::Texto},
    {"Telefone:", "RESTERTEL", 50, T::Texto},
};

// Builds one page from a table whose length N is deduced from the array. The first metade entries
// go to the left side, the rest to the right, counting rows from zero again: with metade 9, entry
// 8 is left row 8 and entry 10 is right row 1. A null emailDaMae keeps the column named in the
// table.
template <size_t N>
QWidget* pagina(QWidget* pai, CamposDeColunas& campos, const Campo (&lista)[N], int metade, const char* emailDaMae)
{
    auto* w = new QWidget(pai);
    auto* g = new QGridLayout(w);
    for (size_t i = 0; i < N; ++i) {
        QString coluna = QString::fromLatin1(lista[i].coluna);
        if (coluna == QLatin1String("RESEMAILMA") && emailDaMae)
            coluna = QString::fromLatin1(emailDaMae);
        // Tested after the swap above, on a part that the e-mail columns of both parents share.
        // These boxes get C::Livre, the others C::Alta.
        const bool email = coluna.contains(QLatin1String("MAIL"));
        const int linha = static_cast<int>(i) < metade ? static_cast<int>(i) : static_cast<int>(i) - metade;
        campos.adiciona(g, linha, static_cast<int>(i) < metade ? 0 : 1, QString::fromUtf8(lista[i].rotulo), coluna,
                        lista[i].largura, lista[i].tipo, email ? C::Livre : C::Alta);
    }
    return w;
}

}  // namespace

AbasDoResponsavel::AbasDoResponsavel(TelaDoAluno& aluno, QWidget* dono) : QDialog(dono), aluno_(aluno)
{
    const bool tovane = aluno.edicao() == Edicao::Tovane;
    setWindowTitle(QStringLiteral("Cadastro de Responsáveis"));
    codigo_ = aluno.codigoDaFamilia();
    // toInt gives 0 when the code is not a number.
    setProperty("tag", codigo_.toInt());

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código"), this));
    codigoCaixa_ = new QLineEdit(this);
    codigoCaixa_->setObjectName(QStringLiteral("Codigo"));
    codigoCaixa_->setReadOnly(true);
    codigoCaixa_->setFixedWidth(70);
    topo->addWidget(codigoCaixa_);
    topo->addWidget(new QLabel(QStringLiteral("Ano Letivo:"), this));
    ano_ = new QLabel(this);
    topo->addWidget(ano_);
    nome_ = new QLabel(this);
    nome_->setObjectName(QStringLiteral("LabelAluno"));
    topo->addWidget(nome_, 1);
    auto* grava = new QPushButton(QStringLiteral("Gravar"), this);
    grava->setObjectName(QStringLiteral("grava"));
    auto* cancela = new QPushButton(QStringLiteral("Cancelar"), this);
    cancela->setObjectName(QStringLiteral("cancela"));
    topo->addWidget(grava);
    topo->addWidget(cancela);
    raiz->addLayout(topo);

    // The mother's e-mail lives in a differently named column for this school type, except in the
    // Tovane edition. Null means no swap.
    const char* emailDaMae = (!tovane && sessao().TipoEscola == 10) ? "RESEMAILMAE" : nullptr;
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    paginas_->addTab(pagina(paginas_, campos_, kPai, 9, nullptr), QStringLiteral("Pai"));
    QWidget* mae = pagina(paginas_, campos_, kMae, 9, emailDaMae);
    // Two boxes of the mother's page that are bound to no column.
    auto* gm = static_cast<QGridLayout*>(mae->layout());
    // Rows 9 and 10 are free because pagina filled only rows 0 to 8; a longer table or another
    // split would need new rows here.
    gm->addWidget(new QLabel(QStringLiteral("Número R.G:"), mae), 9, 2);
    gm->addWidget(new QLineEdit(mae), 9, 3);
    gm->addWidget(new QLabel(QStringLiteral("E-Mail:"), mae), 10, 2);
    gm->addWidget(new QLineEdit(mae), 10, 3);
    paginas_->addTab(mae, QStringLiteral("Mãe"));
    // Opens on the mother's page, the second tab.
    paginas_->setCurrentIndex(1);
    raiz->addWidget(paginas_, 1);
    auto* grupo = new QGroupBox(tovane ? QStringLiteral("Terceiro") : QStringLiteral("Cobrança"), this);
    auto* gg = new QGridLayout(grupo);
    if (tovane) {
        // Fills the group two boxes to a row: entry 3 goes to row 1, second column. The other
        // branch does the same with its own table.
        for (size_t i = 0; i < std::size(kTerceiro); ++i)
            campos_.adiciona(gg, static_cast<int>(i) / 2, static_cast<int>(i) % 2, QString::fromUtf8(kTerceiro[i].rotulo),
                             QString::fromLatin1(kTerceiro[i].coluna), kTerceiro[i].largura);
    } else {
        for (size_t i = 0; i < std::size(kCobranca); ++i)
            campos_.adiciona(gg, static_cast<int>(i) / 2, static_cast<int>(i) % 2, QString::fromUtf8(kCobranca[i].rotulo),
                             QString::fromLatin1(kCobranca[i].coluna), kCobranca[i].largura);
    }
    raiz->addWidget(grupo);

    // Runs after the pages and the group have added their boxes, so that the record reaches all of
    // them.
    campos_.mostra(aluno.registro().responsavel);
    connect(grava, &QPushButton::clicked, this, &AbasDoResponsavel::gravaClick);
    connect(cancela, &QPushButton::clicked, this, &AbasDoResponsavel::cancelaClick);
    ui::escFecha(this);
}

// Fills the heading when the window is shown, not when it is built. The code box matters beyond
// display: gravaClick uses its text as the family code. A code that cannot be converted is shown
// as "00000".
void AbasDoResponsavel::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    codigoCaixa_->setText(db::rgmComCincoDigitos(codigo_).value_or(QStringLiteral("00000")));
    ano_->setText(aluno_.AnoLetivoCadAluno());
    nome_->setText(QStringLiteral("Aluno(a): ") + aluno_.nomeDoAluno());
}

void AbasDoResponsavel::gravaClick()
{
    const auto valores = campos_.valores();
    // Without a usable set of values nothing is written and the window stays open, so the entries
    // can be corrected.
    if (!valores)
        return;
    QString erro;
    if (!gravaColunasDaFamilia(codigoCaixa_->text(), QString(), *valores, &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
    close();
}

void AbasDoResponsavel::cancelaClick() { close(); }

// Runs the editor from opening to reload and returns only after it was closed. The reload happens
// after a cancel as well as after a save.
void abreAbasDoResponsavel(TelaDoAluno& aluno)
{
    const bool tovane = aluno.edicao() == Edicao::Tovane;
    const QString classe = tovane ? QStringLiteral("TFrm_Cadastro_Respon2_Unit") : QStringLiteral("TFrm_Cadastro_Res_padrao");
    QPointer<QDialog>& slot = FormRegistry::slot(classe);
    // The slot of the class is still filled while an editor is open, so a second request is
    // ignored.
    if (slot)
        return;
    // The two branches have different pointer types; casting one to QDialog* gives the conditional
    // a common type.
    QDialog* editor = tovane ? static_cast<QDialog*>(new TFrm_Cadastro_Respon2_Unit(aluno, &aluno.janela()))
                             : new TFrm_Cadastro_Res_padrao(aluno, &aluno.janela());
    slot = editor;
    editor->exec();
    // Deleting the dialog also resets the slot, since a QPointer turns null with its object; the
    // next call can then open a new editor.
    delete editor;
    aluno.recarregaResponsavel();
}

}  // namespace masterdata

// Differs from its sibling only in the object name. The boxes are chosen in the base constructor
// by the student's edition, not by the class, so the choice of class in abreAbasDoResponsavel has
// to follow the same test.
TFrm_Cadastro_Res_padrao::TFrm_Cadastro_Res_padrao(masterdata::TelaDoAluno& aluno, QWidget* dono)
    : AbasDoResponsavel(aluno, dono)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Res_padrao"));
}

TFrm_Cadastro_Respon2_Unit::TFrm_Cadastro_Respon2_Unit(masterdata::TelaDoAluno& aluno, QWidget* dono)
    : AbasDoResponsavel(aluno, dono)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Respon2_Unit"));
}
