/*
 * Searches overdue titles and turns them into payment slips. The radio buttons decide which filter
 * boxes are open, busca() runs three queries and keeps their results together with a snapshot of
 * the boxes, and imprime() builds the slips from that stored state alone, apart from session and
 * configuration data. The print buttons stay hidden until a search succeeds and are hidden again
 * by each print, so every print needs its own search.
 */
#include "reports/delinquency/TREL_CARNE_atraso.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/CarneEmAtraso.h"
#include "reports/delinquency/JanelaDeCarta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

using namespace inadimplencia;

TREL_CARNE_atraso::TREL_CARNE_atraso(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TREL_CARNE_atraso"));
    setWindowTitle(QStringLiteral("Carne de cobrança em atraso"));
    contexto_ = contextoDaSessao();
    auto radio = [this](const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        // clicked fires only for the user's action, not for setChecked(), which is why the
        // constructor ends by calling escolhe() itself.
        connect(r, &QRadioButton::clicked, this, [this, r] { escolhe(r); });
        return r;
    };
    rbger_ = radio(QStringLiteral("GERAL"), "rbger");
    R1_ = radio(QStringLiteral("SÉRIE:"), "R1");
    r3_ = radio(QStringLiteral("TURMA"), "r3");
    r2_ = radio(QStringLiteral("RGM"), "r2");
    auto combo = [this](const char* nome, const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        // The blank first entry at index 0 stands for no choice; escolhe() relies on it when it
        // resets the boxes.
        c->addItem(QString());
        c->addItems(itens);
        return c;
    };
    CBser_ = combo("CBser", {"M1", "J1", "J2", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "1C", "2C", "3C",
                             "1M", "2M", "3M", "4M"});
    cbtur_ = combo("cbtur", {"A", "B", "C", "D", "E", "F", "G", "H"});
    CBpar_ = combo("CBpar", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"});
    ergm_ = new QLineEdit(this);
    ergm_->setObjectName(QStringLiteral("ergm"));
    ergm_->setMaxLength(5);
    dtpref_ = new QDateEdit(QDate::currentDate(), this);
    dtpref_->setObjectName(QStringLiteral("dtpref"));
    dtpref_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpref_->setCalendarPopup(true);
    // Object names count from 1 while the array counts from 0: instrucoes_[0] is EdM_Instrucoes1.
    // The same three boxes take grid rows 7 to 9 below, so a fourth would collide with the check
    // box in row 10.
    for (int i = 0; i < 3; ++i) {
        instrucoes_[i] = new QLineEdit(this);
        instrucoes_[i]->setObjectName(QStringLiteral("EdM_Instrucoes%1").arg(i + 1));
    }
    instrucoes_[0]->setText(QStringLiteral("Após o venc.: MULTA  2% nos primeiros 30 dias . Juros 1% correçao IGPM"));
    CBlin_ = new QCheckBox(QStringLiteral("Linha de corte"), this);
    CBlin_->setObjectName(QStringLiteral("CBlin"));
    auto* buscar = novoBotao(this, QStringLiteral("Buscar"), "btBuscar");
    visualizar_ = novoBotao(this, QStringLiteral("Visualizar"), "btVisualizar");
    imprimir_ = novoBotao(this, QStringLiteral("Imprimir"), "btImprimir");
    auto* fechar = novoBotao(this, QStringLiteral("Fechar"), "btFechar");
    visualizar_->hide();
    imprimir_->hide();

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Carnês em atraso"), this), 0, 0, 1, 4);
    g->addWidget(rbger_, 1, 0);
    g->addWidget(R1_, 2, 0);
    g->addWidget(CBser_, 2, 1);
    g->addWidget(r3_, 3, 0);
    g->addWidget(cbtur_, 3, 1);
    g->addWidget(r2_, 4, 0);
    g->addWidget(new QLabel(QStringLiteral("RGM:"), this), 4, 1);
    g->addWidget(ergm_, 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Parcela ref.:"), this), 5, 0);
    g->addWidget(CBpar_, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Data ref.:"), this), 5, 2);
    g->addWidget(dtpref_, 5, 3);
    g->addWidget(new QLabel(QStringLiteral("Instruções"), this), 6, 0);
    for (int i = 0; i < 3; ++i)
        g->addWidget(instrucoes_[i], 7 + i, 0, 1, 4);
    g->addWidget(CBlin_, 10, 0);
    g->addWidget(new QLabel(QStringLiteral("Quando utilizar a opção geral não é necessário selecionar os itens."), this),
                 11, 0, 1, 4);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {buscar, visualizar_, imprimir_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar);
    g->addLayout(botoes, 12, 0, 1, 4);
    connect(buscar, &QPushButton::clicked, this, &TREL_CARNE_atraso::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    rbger_->setChecked(true);
    escolhe(rbger_);
}

// Every click starts from blank filters, so a value typed under one option cannot linger in a
// disabled box and still narrow the search.
void TREL_CARNE_atraso::escolhe(QRadioButton* opcao)
{
    // The choice only enables and clears the boxes; the search uses what they hold.
    CBser_->setCurrentIndex(0);
    cbtur_->setCurrentIndex(0);
    CBpar_->setCurrentIndex(0);
    ergm_->clear();
    // A class is picked within a series, so r3_ opens both boxes while R1_ opens only the series.
    // CBpar_ is cleared above but never disabled, because the parcel can go with each option.
    CBser_->setEnabled(opcao == R1_ || opcao == r3_);
    cbtur_->setEnabled(opcao == r3_);
    ergm_->setEnabled(opcao == r2_);
    if (opcao == r2_)
        ergm_->setFocus();
    else if (opcao != rbger_)
        CBser_->setFocus();
}

// Results are stored only after all three queries succeed. If one fails, the method returns with
// the previous lists, snapshot and button state untouched, so what can be printed still belongs to
// a single search.
void TREL_CARNE_atraso::busca()
{
    const ui::EscolhasDaBusca escolhas(this);
    // Stays empty when the box is blank, and is then passed to the title query as it is.
    QString rgm;
    if (!escolhas.texto(ergm_).trimmed().isEmpty()) {
        rgm = rgmComCincoDigitos(escolhas.texto(ergm_));
        // Shows the user the number in the form that was searched for.
        ergm_->setText(rgm);
    }
    // The session's unit wins over the caption's: a UniNumero of "0312" gives "03", and an empty
    // one falls back to contexto_.unidadeDoCaption.
    const QString unidade = sessao().UniNumero.left(2).isEmpty() ? contexto_.unidadeDoCaption : sessao().UniNumero.left(2);
    // Series and class go only to the student query, while RGM, parcel and reference date go only
    // to the title query. The two results are brought together later, in carnesEmAtraso().
    const auto alunos =
        ui::lidoOuAvisa(buscaAlunosDoCarne(unidade, contexto_.ano, escolhas.texto(CBser_), escolhas.texto(cbtur_)));
    if (!alunos)
        return;
    const auto titulos = ui::lidoOuAvisa(
        buscaTitulosDoCarne(unidade, contexto_.ano, rgm, escolhas.texto(CBpar_), escolhas.data(dtpref_)));
    if (!titulos)
        return;
    const auto eventos = ui::lidoOuAvisa(consulta(QStringLiteral("SELECT EVECODEVE, EVEDESEVE FROM XOVDEVE WHERE EVENUMUNI = ?"), {unidade}));
    if (!eventos)
        return;
    escolhas_ = escolhas;
    alunos_ = *alunos;
    titulos_ = *titulos;
    eventos_.clear();
    // Should a code occur twice, the later row wins, since QHash::insert replaces the value of an
    // existing key.
    for (const Linha& e : *eventos)
        eventos_.insert(texto(e, "EVECODEVE"), texto(e, "EVEDESEVE"));
    visualizar_->show();
    imprimir_->show();
}

// The buttons are hidden before the test for titles, so an empty search also ends with them hidden
// and a new search is needed.
void TREL_CARNE_atraso::imprime(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    if (titulos_.isEmpty())
        return;  // no title matched: nothing to print
    DadosDoCarne d;
    d.anoLetivo = contexto_.ano;
    // Skips the first three characters of the caption and keeps at most fifteen: "01-ESCOLA" gives
    // "ESCOLA". A caption of three characters or fewer gives an empty name.
    d.nomeCurto = contexto_.captionDaUnidade.mid(3, 15);
    d.nomeFixo = db::configuracao(QStringLiteral("CARNE_ATRASO_NOME_ESCOLA"), sessao().UniNome);
    d.cnpj = sessao().UniCnpj;
    d.logo = contexto_.logo;
    d.parcela = escolhas_.texto(CBpar_);
    // The instructions come from the snapshot, so text edited after the search is printed only
    // once Buscar has been pressed again.
    for (QLineEdit* e : instrucoes_)
        d.instrucoes << escolhas_.texto(e);
    d.linhaDeCorte = escolhas_.marcada(CBlin_);
    d.hoje = QDate::currentDate();
    auto r = carnesEmAtraso(titulos_, alunos_, eventos_, d);
    mostraOuImprime(*r, visualizar, this);
}

