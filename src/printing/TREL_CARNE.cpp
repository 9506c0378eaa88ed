/*
 * Works in two steps: a search that reads students and titles, then a view or print that makes
 * pages from what the search stored. SpeedButton2Click replaces alunos_, titulos_ and escolhas_
 * together, once both reads have succeeded, and only then shows the output buttons. imprime works
 * from those three, so boxes changed after the search do not reach the pages. The month is the one
 * part handed in at print time, which lets BEXClick repeat the same pages for a range of months.
 */
#include "printing/TREL_CARNE.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"
#include "printing/CarneBelmoro.h"
#include "printing/CarneBrix.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Returns the pointer it was given, so a widget can be created, named and stored in one expression
// without losing its own type.
template <typename T>
T* com(T* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

}  // namespace

TREL_CARNE::TREL_CARNE(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("REL_CARNE"));
    setWindowTitle(QStringLiteral("Carne de cobrança"));
    unidade_ = sessao().UniNumero.left(2);
    ano_ = sessao().AnoLetivo;

    auto* g = new QGridLayout(this);
    ComboBox3 = com(new QComboBox(this), "ComboBox3");
    ComboBox3->setEditable(true);
    ComboBox3->addItem(ano_);
    g->addWidget(new QLabel(QStringLiteral("ANO:"), this), 0, 0);
    g->addWidget(ComboBox3, 0, 1);
    R1 = com(new QRadioButton(QStringLiteral("SÉRIE:"), this), "R1");
    ComboBox1 = com(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({"M1", "M2", "J1", "J2", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C", "1M",
                         "2M", "3M", "4M"});
    ComboBox1->setEnabled(false);
    r2 = com(new QRadioButton(QStringLiteral("RGM"), this), "r2");
    MaskEdit1 = com(new QLineEdit(this), "MaskEdit1");
    // The mask allows up to five characters, all optional: a digit first, then digits or signs. An
    // empty box or a stray sign still gets through, which is why the search tests the number
    // again.
    MaskEdit1->setInputMask(QStringLiteral("0####;"));
    g->addWidget(R1, 1, 0);
    g->addWidget(ComboBox1, 1, 1);
    g->addWidget(r2, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("RGM:"), this), 2, 1);
    g->addWidget(MaskEdit1, 2, 2);
    RB1 = com(new QRadioButton(QStringLiteral("Mensal."), this), "RB1");
    RB2 = com(new QRadioButton(QStringLiteral("Eventos"), this), "RB2");
    RB3 = com(new QRadioButton(QStringLiteral("Material"), this), "RB3");
    RB2->setChecked(true);
    // The selection and the title type are two separate choices.
    for (const auto& grupo : {QList<QRadioButton*>{R1, r2}, QList<QRadioButton*>{RB1, RB2, RB3}}) {
        // Radio buttons with the same parent exclude one another by default. Without a group for
        // each set, choosing RB1 would uncheck R1 or r2.
        auto* botoes = new QButtonGroup(this);
        for (QRadioButton* r : grupo)
            botoes->addButton(r);
    }
    g->addWidget(RB1, 3, 0);
    g->addWidget(RB2, 3, 1);
    g->addWidget(RB3, 3, 2);
    CBpar = com(new QComboBox(this), "CBpar");
    // The values are padded to two digits, so 1 is listed as "01"; the list jumps from 12 to 91.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 91, 92, 93, 94, 95, 96, 97, 98, 99})
        CBpar->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    g->addWidget(new QLabel(QStringLiteral("Parcela ref.:"), this), 4, 0);
    g->addWidget(CBpar, 4, 1);
    EdM_Instrucoes = com(new QLineEdit(QStringLiteral("Após o venc.: MULTA  0,33% nos primeiros 30 dias . Juros 1% correç!ao IGPM"),
                                       this),
                         "EdM_Instrucoes");
    g->addWidget(new QLabel(QStringLiteral("Instruções"), this), 5, 0);
    g->addWidget(EdM_Instrucoes, 5, 1, 1, 3);
    // A hidden box that carries the month part of the document number. It starts as "00" and
    // BEXClick writes each month of its range into it.
    MMES = com(new QLineEdit(QStringLiteral("00"), this), "MMES");
    MMES->hide();

    meses = new QWidget(this);
    auto* linhaMeses = new QHBoxLayout(meses);
    MI = com(new QSpinBox(meses), "MI");
    MF = com(new QSpinBox(meses), "MF");
    for (QSpinBox* s : {MI, MF})
        s->setRange(1, 12);
    auto* BEX = com(new QPushButton(QStringLiteral("EXECUTAR"), meses), "BEX");
    linhaMeses->addWidget(new QLabel(QStringLiteral("MÊS INICIAL"), meses));
    linhaMeses->addWidget(MI);
    linhaMeses->addWidget(new QLabel(QStringLiteral("MÊS FINAL:"), meses));
    linhaMeses->addWidget(MF);
    linhaMeses->addWidget(BEX);
    meses->hide();
    g->addWidget(meses, 6, 0, 1, 4);

    auto* buscar = com(new QPushButton(QStringLiteral("Buscar"), this), "SpeedButton2");
    sbvisu = com(new QPushButton(QStringLiteral("Visualizar"), this), "sbvisu");
    sbpri = com(new QPushButton(QStringLiteral("Imprimir"), this), "sbpri");
    auto* fechar = com(new QPushButton(QStringLiteral("Fechar"), this), "SpeedButton3");
    int coluna = 0;
    for (QPushButton* b : {buscar, sbvisu, sbpri, fechar}) {
        b->setAutoDefault(false);
        g->addWidget(b, 7, coluna++);
    }
    BEX->setAutoDefault(false);
    // Both stay hidden until a search succeeds, since before that there are no students or titles
    // to make pages from.
    sbvisu->hide();
    sbpri->hide();
    // A series search has no month range, so the month panel goes away at once; after an RGM
    // search it comes back.
    connect(R1, &QRadioButton::clicked, this, [this] {
        meses->hide();
        ComboBox3->setEnabled(true);
        ComboBox1->setEnabled(true);
        MaskEdit1->setEnabled(false);
        ComboBox1->setFocus();
    });
    connect(r2, &QRadioButton::clicked, this, [this] {
        ComboBox3->setEnabled(true);
        MaskEdit1->setEnabled(true);
        ComboBox1->setEnabled(false);
        MaskEdit1->setFocus();
    });
    connect(buscar, &QPushButton::clicked, this, &TREL_CARNE::SpeedButton2Click);
    connect(sbvisu, &QPushButton::clicked, this, &TREL_CARNE::sbvisuClick);
    connect(sbpri, &QPushButton::clicked, this, &TREL_CARNE::sbpriClick);
    connect(BEX, &QPushButton::clicked, this, &TREL_CARNE::BEXClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}

void TREL_CARNE::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Puts back the year taken from the session in the constructor each time the window is shown,
    // replacing whatever was typed in the box before.
    ComboBox3->setCurrentText(ano_);
}

// Works on the boxes as captured in e, not on the live buttons. The search and the later print
// therefore agree on the letter even if another type is clicked in between. With neither RB1 nor
// RB3 marked the answer is E.
QString TREL_CARNE::tipo(const ui::EscolhasDaBusca& e) const
{
    return e.marcada(RB1) ? QStringLiteral("P") : e.marcada(RB3) ? QStringLiteral("M") : QStringLiteral("E");
}

void TREL_CARNE::SpeedButton2Click()
{
    const ui::EscolhasDaBusca e(this);
    carnes::SelecaoDoCarneEscolar s;
    s.unidade = unidade_;
    s.ano = ano_;
    s.tipo = tipo(e);
    s.parcela = e.texto(CBpar);
    s.soEmAberto = false;
    if (e.marcada(R1)) {
        s.modo = carnes::SelecaoDoCarneEscolar::Modo::Serie;
        s.serie = e.texto(ComboBox1);
    } else if (e.marcada(r2)) {
        // An empty box fails the conversion too, so it is refused here before a query runs.
        bool ok = false;
        e.texto(MaskEdit1).trimmed().toInt(&ok);
        if (!ok) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("RGM inválido."));
            return;
        }
        s.modo = carnes::SelecaoDoCarneEscolar::Modo::Rgm;
        s.rgms << carnes::rgmComCincoDigitos(e.texto(MaskEdit1));
    } else {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Escolha a seleção dos alunos."));
        return;
    }
    const auto alunos = carnes::alunosDoCarneEscolar(s);
    // When the students could not be read, titulos takes over that failed result and the titles
    // are not queried. The single test below then covers both reads, and mensagem() speaks of the
    // one that failed.
    const auto titulos = alunos ? carnes::titulosDoCarneEscolar(s) : alunos;
    if (!titulos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos e os títulos.\n") + titulos.mensagem());
        return;
    }
    // Stored only now, after the last return. A refused or failed search leaves the previous lists
    // together with the choices they were read with, never a mix of two searches.
    escolhas_ = e;
    alunos_ = *alunos;
    titulos_ = *titulos;
    meses->setVisible(s.modo == carnes::SelecaoDoCarneEscolar::Modo::Rgm);
    sbvisu->show();
    sbpri->show();
}

bool TREL_CARNE::imprime(bool visualizar, const QString& mes)
{
    carnes::DadosDoCarneBelmoro d;
    d.cedentes = carnes::CedentesBelmoro::daConfiguracao();
    d.tipo = tipo(escolhas_);
    // With month "03" and 2024 in the year box the document number reads "03/2024"; view and print
    // from the two buttons start with "00/2024".
    d.documento = mes + QLatin1Char('/') + escolhas_.texto(ComboBox3);
    d.instrucoes = escolhas_.texto(EdM_Instrucoes);
    // A null report means that there is no page to make. The false returned for it is what ends
    // the loop in BEXClick.
    auto r = carnes::relatorioDoCarneBelmoro(alunos_, titulos_, d);
    if (!r) {
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
        return false;
    }
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
    return true;
}

void TREL_CARNE::sbvisuClick()
{
    // Both buttons go before the preview opens, so one search serves one view or one print from
    // them; another search brings them back.
    sbvisu->hide();
    sbpri->hide();
    imprime(true, MMES->text());
}

void TREL_CARNE::sbpriClick()
{
    sbvisu->hide();
    sbpri->hide();
    imprime(false, MMES->text());
}

void TREL_CARNE::BEXClick()
{
    meses->hide();
    // Each month is a print of its own: from 3 to 5, three reports go out with 03, 04 and 05 in
    // their document numbers. When the final month is below the initial one the loop does not run
    // and nothing is printed.
    for (int mes = MI->value(); mes <= MF->value(); ++mes) {
        MMES->setText(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
        if (!imprime(false, MMES->text()))
            break;  // the same pages each month: none this month, none the next
    }
}
