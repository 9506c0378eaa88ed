/*
 * Finds families by the name of the father, mother or third party and edits the chosen one on a
 * second page of the same dialog. The search fills achados_, whose order matches the grid rows;
 * editing copies one record to atual_ and shows it through campos_. Saving writes the field values
 * under the code and unit of that record, then repeats the search to refresh the grid. A separate
 * modal list shows the students of the family on screen.
 */
#include "masterdata/Tcadres_fina.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "masterdata/Pesquisas.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using T = masterdata::CamposDeColunas::Tipo;
using C = masterdata::CamposDeColunas::Caixa;

struct Campo {
    const char* rotulo;
    const char* coluna;
    int largura;
    T tipo;
};

// Position in the list gives the place on the page, two fields per row. The seventeenth entry
// therefore sits alone on row 8, and montaPagina2 puts its button on row 9.
const Campo kPai[] = {
    {"Nome:", "RESNOMPAI", 40, T::Texto},      {"Endereço:", "RESENDCOM", 40, T::Texto},
    {"Bairro:", "RESBAICOM", 15, T::Texto},    {"Cidade:", "RESCIDCOM", 15, T::Texto},
    {"UF:", "RESUFECOM", 2, T::Texto},         {"CEP:", "RESCEPCOM", 8, T::Texto},
    {"Tel. Res.:", "RESTELPAI", 15, T::Texto}, {"Celular:", "RESCELPAI", 10, T::Texto},
    {"CPF:", "RESCPFPAI", 18, T::Texto},       {"R.G:", "RESPAIRG", 15, T::Texto},
    {"Nasc.:", "RESNASPAI", 10, T::Data},      {"Nac.:", "RESNACPAI", 15, T::Texto},
    {"Profissão:", "RESPROPAI", 15, T::Texto}, {"Empresa:", "RESEMPPAI", 40, T::Texto},
    {"Tel. Com.:", "RESTELCON", 15, T::Texto}, {"Ramal:", "RESPAIRAM", 5, T::Inteiro},
    {"e-mail:", "RESAMAILPA", 60, T::Texto},
};
// Column suffixes do not reliably tell the parent. The address columns ending in COM belong to the
// father and those ending in COR to the mother, yet RESTELCOM is the mother's work phone and
// RESTELCON the father's.
const Campo kMae[] = {
    {"Nome:", "RESNOMMAE", 40, T::Texto},      {"Endereço:", "RESENDMAE", 40, T::Texto},
    {"Bairro:", "RESBAICOR", 15, T::Texto},    {"Cidade:", "RESCIDCOR", 15, T::Texto},
    {"UF:", "RESUFECOR", 2, T::Texto},         {"CEP:", "RESCEPCOR", 8, T::Texto},
    {"Tel. Res.:", "RESTELMAE", 15, T::Texto}, {"Celular:", "RESCELMAE", 10, T::Texto},
    {"CPF:", "RESCPFMAE", 18, T::Texto},       {"RG:", "RESMAERG", 15, T::Texto},
    {"Nasc.:", "RESNASMAE", 10, T::Data},      {"Nac.:", "RESNACMAE", 15, T::Texto},
    {"Profissão:", "RESPROMAE", 15, T::Texto}, {"Empresa:", "RESEMPMAE", 40, T::Texto},
    {"Tel. Com.:", "RESTELCOM", 15, T::Texto}, {"Ramal:", "RESMAERAM", 5, T::Inteiro},
    {"e-mail", "RESEMAILMAE", 60, T::Texto},
};
const Campo kCorrespondencia[] = {
    {"Nome do Terceiro:", "RESNOMTER", 200, T::Texto}, {"Endereço:", "RESDESEND", 40, T::Texto},
    {"Complemento:", "RESCOMPLE", 15, T::Texto},       {"Bairro:", "RESDESBAI", 15, T::Texto},
    {"Cidade:", "RESDESCID", 15, T::Texto},            {"UF:", "RESDESUFE", 2, T::Texto},
    {"CEP:", "RESNUMCEP", 8, T::Texto},                {"Contato:", "RESNOMCON", 15, T::Texto},
    {"Telefone:", "RESNUMTEL", 15, T::Texto},          {"e-mail:", "RESEMAIL", 30, T::Texto},
};

// N is deduced from the array, so lists of different lengths share this code and no count has to
// be kept in step. With edicao3 set, the mother's e-mail uses the column RESEMAILMA instead of
// RESEMAILMAE.
template <size_t N>
void adicionaTodos(QGridLayout* g, masterdata::CamposDeColunas& campos, const Campo (&lista)[N], bool edicao3 = false)
{
    for (size_t i = 0; i < N; ++i) {
        QString coluna = QString::fromLatin1(lista[i].coluna);
        if (edicao3 && coluna == QLatin1String("RESEMAILMAE"))
            coluna = QStringLiteral("RESEMAILMA");
        // Column names containing "MAIL" mark the e-mail fields, which get the Baixa box; the
        // others get Alta. A new e-mail column must keep that text in its name to be treated
        // alike.
        const bool email = coluna.contains(QLatin1String("MAIL"));
        // Index 5, for example, gives row 2 and the second field position.
        campos.adiciona(g, static_cast<int>(i) / 2, static_cast<int>(i) % 2, QString::fromUtf8(lista[i].rotulo), coluna,
                        lista[i].largura, lista[i].tipo, email ? C::Baixa : C::Alta);
    }
}

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

}  // namespace

Tcadres_fina::Tcadres_fina(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("cadres_fina"));
    setWindowTitle(QStringLiteral("Cadastro de Responsáveis"));
    resize(800, 447);
    QFont fonte = font();
    fonte.setPointSize(8);
    setFont(fonte);
    // Taken once, when the dialog opens. The search and the list of children use it, whereas
    // saving uses the unit stored in the row.
    unidade_ = contextoDaSessao().unidadeDoCaption;

    Notebook_ = new QStackedWidget(this);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Notebook_);

    auto* p1 = new QWidget(Notebook_);
    p1->setObjectName(QStringLiteral("PAGINA1"));
    auto* l1 = new QVBoxLayout(p1);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("LOCALIZAR POR NOME:"), p1));
    MKLOOK_ = new QLineEdit(p1);
    MKLOOK_->setObjectName(QStringLiteral("MKLOOK"));
    ui::maiusculas(MKLOOK_);
    busca->addWidget(MKLOOK_, 1);
    BtLocalizar_ = botao(p1, QStringLiteral("Localizar"), "BtLocalizar");
    busca->addWidget(BtLocalizar_);
    r1_ = new QRadioButton(QStringLiteral("Pai"), p1);
    r1_->setObjectName(QStringLiteral("r1"));
    r1_->setChecked(true);
    r2_ = new QRadioButton(QStringLiteral("Mãe"), p1);
    r2_->setObjectName(QStringLiteral("r2"));
    R3_ = new QRadioButton(QStringLiteral("Terceiro"), p1);
    R3_->setObjectName(QStringLiteral("R3"));
    // The box takes what the chosen name holds.
    MKLOOK_->setMaxLength(masterdata::larguraDoNome(masterdata::NomeDaFamilia::Pai));
    // The clicked signal comes from the user's action and not from setChecked, which is why the
    // limit for the initial choice is set separately above. Switching to a name with a shorter
    // limit cuts the text already typed.
    for (auto [r, nome] : {std::pair{r1_, masterdata::NomeDaFamilia::Pai}, std::pair{r2_, masterdata::NomeDaFamilia::Mae},
                           std::pair{R3_, masterdata::NomeDaFamilia::Terceiro}}) {
        busca->addWidget(r);
        connect(r, &QRadioButton::clicked, MKLOOK_, [this, nome] {
            MKLOOK_->setMaxLength(masterdata::larguraDoNome(nome));
            MKLOOK_->setFocus();
        });
    }
    l1->addLayout(busca);
    auto* meio = new QHBoxLayout;
    // The grid must stay unsorted: its row number is used directly as an index into achados_, so
    // reordering the rows would open another family.
    grade_ = new QTableWidget(0, 3, p1);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Cód. Resp."), QStringLiteral("Nome do Pai"), QStringLiteral("Nome da Mãe")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setStretchLastSection(true);
    meio->addWidget(grade_, 1);
    auto* botoes = new QVBoxLayout;
    auto* editar = botao(p1, QStringLiteral("Editar"), "bteditar");
    auto* fechar = botao(p1, QStringLiteral("Fechar"), "btfechar");
    botoes->addWidget(editar);
    botoes->addWidget(fechar);
    botoes->addStretch();
    meio->addLayout(botoes);
    l1->addLayout(meio, 1);
    Notebook_->addWidget(p1);

    // Page 2 scrolls when the work area is shorter than its boxes.
    auto* rolagem = new QScrollArea(Notebook_);
    // Lets the page follow the width of the dialog, which matters because the horizontal scroll
    // bar is switched off below.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* p2 = new QWidget(rolagem);
    p2->setObjectName(QStringLiteral("PAGINA2"));
    montaPagina2(p2);
    rolagem->setWidget(p2);
    // The stack holds the scroll area, not p2 itself. Being added second makes it index 1, the
    // number bteditarClick switches to.
    Notebook_->addWidget(rolagem);

    connect(BtLocalizar_, &QPushButton::clicked, this, &Tcadres_fina::BtLocalizarClick);
    connect(editar, &QPushButton::clicked, this, &Tcadres_fina::bteditarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

// Both tabs and the correspondence box register their fields in the same campos_, so one call
// shows a whole record and one call collects it, whichever tab is visible.
void Tcadres_fina::montaPagina2(QWidget* p2)
{
    auto* l2 = new QVBoxLayout(p2);
    auto* topo = new QHBoxLayout;
    status_ = new QLabel(p2);
    status_->setObjectName(QStringLiteral("LBSTATUS"));
    topo->addWidget(status_);
    topo->addWidget(new QLabel(QStringLiteral("Código:"), p2));
    codigo_ = new QLineEdit(p2);
    codigo_->setObjectName(QStringLiteral("RESNUMCOD"));
    // Read-only because this text is the key used for saving and for listing the children.
    codigo_->setReadOnly(true);
    codigo_->setFixedWidth(70);
    topo->addWidget(codigo_);
    topo->addStretch();
    auto* gravar = botao(p2, QStringLiteral("Gravar"), "btgravar");
    auto* cancelar = botao(p2, QStringLiteral("Cancelar"), "btcancelar");
    auto* fechar = botao(p2, QStringLiteral("Fechar"), "btfechar2");
    topo->addWidget(gravar);
    topo->addWidget(cancelar);
    topo->addWidget(fechar);
    l2->addLayout(topo);
    auto* abas = new QTabWidget(p2);
    auto* pai = new QWidget(abas);
    auto* gp = new QGridLayout(pai);
    adicionaTodos(gp, campos_, kPai);
    auto* filhos = botao(pai, QStringLiteral("Consultar os Filhos"), "BitBtn2");
    gp->addWidget(filhos, 9, 2, 1, 2);
    abas->addTab(pai, QStringLiteral("Pai"));
    auto* mae = new QWidget(abas);
    // The alternative column name is requested only for school type 3. The mother's list is the
    // only one containing the column concerned, so the other calls leave the flag at its default.
    adicionaTodos(new QGridLayout(mae), campos_, kMae, sessao().TipoEscola == 3);
    abas->addTab(mae, QStringLiteral("Mãe"));
    l2->addWidget(abas, 1);
    auto* corr = new QGroupBox(QStringLiteral("Correspondência"), p2);
    adicionaTodos(new QGridLayout(corr), campos_, kCorrespondencia);
    l2->addWidget(corr);
    connect(gravar, &QPushButton::clicked, this, &Tcadres_fina::btgravarClick);
    connect(cancelar, &QPushButton::clicked, this, &Tcadres_fina::btcancelarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(filhos, &QPushButton::clicked, this, &Tcadres_fina::BitBtn2Click);
}

QString Tcadres_fina::codigoAtual() const { return codigo_->text(); }

// Also called after a successful save, to read the rows again. An empty search text leaves the
// current list as it is.
void Tcadres_fina::BtLocalizarClick()
{
    if (MKLOOK_->text().isEmpty())
        return;
    BtLocalizar_->setEnabled(false);
    // The father is the fallback when neither of the other two buttons is checked.
    const auto nome = r2_->isChecked() ? masterdata::NomeDaFamilia::Mae
                                       : (R3_->isChecked() ? masterdata::NomeDaFamilia::Terceiro : masterdata::NomeDaFamilia::Pai);
    QString erro;
    const auto lista = masterdata::pesquisaResponsaveis(unidade_, MKLOOK_->text(), nome, &erro);
    if (!lista)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível pesquisar os responsáveis.\n") + erro);
    // After a failure the list becomes empty and the grid is cleared with it, so no row from an
    // earlier search can be opened.
    achados_ = lista.value_or(QList<QSqlRecord>{});
    // The row count comes first because setItem needs an existing cell. The table owns the items
    // and deletes those that are replaced.
    grade_->setRowCount(static_cast<int>(achados_.size()));
    for (int i = 0; i < achados_.size(); ++i) {
        const QSqlRecord& r = achados_.at(i);
        grade_->setItem(i, 0, new QTableWidgetItem(r.value(QStringLiteral("RESNUMCOD")).toString().trimmed()));
        grade_->setItem(i, 1, new QTableWidgetItem(r.value(QStringLiteral("RESNOMPAI")).toString().trimmed()));
        grade_->setItem(i, 2, new QTableWidgetItem(r.value(QStringLiteral("RESNOMMAE")).toString().trimmed()));
    }
    // Makes the first match current, so Editar works without a click in the grid.
    if (!achados_.isEmpty())
        grade_->selectRow(0);
    BtLocalizar_->setEnabled(true);
}

void Tcadres_fina::bteditarClick()
{
    const int linha = grade_->currentRow();
    // The current row is -1 when nothing is selected, for instance after a search without matches.
    if (linha < 0 || linha >= achados_.size()) {
        ui::erro(QStringLiteral("Edição"), QStringLiteral("Erro ao tentar editar registro, tente mais tarde."));
        return;
    }
    status_->setText(QStringLiteral("Editar..."));
    // A copy, so the record being edited keeps its unit even when a later search replaces
    // achados_.
    atual_ = achados_.at(linha);
    codigo_->setText(atual_.value(QStringLiteral("RESNUMCOD")).toString().trimmed());
    campos_.mostra(atual_);
    Notebook_->setCurrentIndex(1);
}

// Saves the fields shown on the second page. After success the search is repeated, since achados_
// would otherwise still hold the old values and a new edit would show them.
void Tcadres_fina::btgravarClick()
{
    // No result means that the fields gave no usable set of values; the page stays open with what
    // was typed.
    const auto valores = campos_.valores();
    if (!valores)
        return;
    QString erro;
    // The row shown, whose unit may not be this one: the student window
    // files the families of every unit under 01.
    if (!masterdata::gravaColunasDaFamilia(codigo_->text(), atual_.value(QStringLiteral("RESNUMUNI")).toString().trimmed(),
                                           *valores, &erro))
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
    else
        BtLocalizarClick();
    // Reached after success and failure alike; only the early return above keeps the second page
    // open.
    Notebook_->setCurrentIndex(0);
}

// Nothing has to be undone, because the fields are filled again from the record at the next edit.
void Tcadres_fina::btcancelarClick() { Notebook_->setCurrentIndex(0); }

void Tcadres_fina::BitBtn2Click()
{
    // The slot is a reference into the registry, so the assignment below registers the window and
    // a second call returns while it is open. QPointer resets itself when the dialog is deleted.
    QPointer<QDialog>& slot = FormRegistry::slot(QStringLiteral("Tcons_filhos"));
    if (slot)
        return;
    auto* lista = new Tcons_filhos(unidade_, codigo_->text(), this);
    slot = lista;
    lista->exec();
    // Without this, each list would stay alive as a child of this dialog until the dialog itself
    // was destroyed.
    delete lista;
}

// Reads the students while it is being built, so the list is a snapshot. If the read fails, the
// message appears first and the window then opens with an empty grid.
Tcons_filhos::Tcons_filhos(const QString& unidade, const QString& codigo, QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("cons_filhos"));
    setWindowTitle(QStringLiteral("Lista dos Filhos"));
    resize(420, 300);
    auto* grade = new QTableWidget(0, 2, this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    QString erro;
    const auto lidos = masterdata::filhosDaFamilia(unidade, codigo, &erro);
    if (!lidos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos da família.\n") + erro);
    const auto filhos = lidos.value_or(QList<QSqlRecord>{});
    grade->setRowCount(static_cast<int>(filhos.size()));
    for (int i = 0; i < filhos.size(); ++i) {
        grade->setItem(i, 0, new QTableWidgetItem(filhos.at(i).value(QStringLiteral("ALUNUMCOD")).toString().trimmed()));
        grade->setItem(i, 1, new QTableWidgetItem(filhos.at(i).value(QStringLiteral("ALUNOMALU")).toString().trimmed()));
    }
    auto* fechar = botao(this, QStringLiteral("Fechar"), "btFechar");
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grade, 1);
    raiz->addWidget(fechar, 0, Qt::AlignRight);
    // Closing ends the exec call in BitBtn2Click, which then deletes the dialog.
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}
