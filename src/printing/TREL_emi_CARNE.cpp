/*
 * Gathers a series or one RGM with a due day and month, then prints or previews payment slips for
 * the matching students. The search checks the date, reads the students and the year's calendar,
 * and only after both reads succeed stores them with the choices and shows the two output buttons.
 * Output works from that stored set, not from the boxes on screen, and hides the buttons again, so
 * another run takes another search.
 */
#include "printing/TREL_emi_CARNE.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "printing/CarneMatricial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TREL_emi_CARNE::TREL_emi_CARNE(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("REL_emi_CARNE"));
    setWindowTitle(QStringLiteral("Carne de cobrança"));
    unidade_ = sessao().UniNumero.left(2);
    ano_ = sessao().AnoLetivo;

    auto* grade = new QGridLayout(this);
    R1 = new QRadioButton(QStringLiteral("SÉRIE:"), this);
    R1->setObjectName(QStringLiteral("R1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({"M1", "N1", "N2", "N3", "1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C", "1M",
                         "2M", "3M", "4M"});
    // Adding items to an empty combo box selects the first one; -1 clears that, so M1 is not taken
    // for a choice.
    ComboBox1->setCurrentIndex(-1);
    r2 = new QRadioButton(QStringLiteral("RGM"), this);
    r2->setObjectName(QStringLiteral("r2"));
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // Up to five characters, none of them required: a digit, then digits or signs. The dot only
    // marks empty positions and is left out of text().
    MaskEdit1->setInputMask(QStringLiteral("0####;."));
    grade->addWidget(R1, 0, 0);
    grade->addWidget(ComboBox1, 0, 1);
    grade->addWidget(r2, 1, 0);
    grade->addWidget(MaskEdit1, 1, 1);

    grade->addWidget(new QLabel(QStringLiteral("VENCIMENTO"), this), 2, 0, 1, 2);
    MDIA = new QLineEdit(QStringLiteral("00"), this);
    MDIA->setObjectName(QStringLiteral("MDIA"));
    MMES = new QLineEdit(QStringLiteral("00"), this);
    MMES->setObjectName(QStringLiteral("MMES"));
    // The text is read before the mask goes on and written back after it, so both boxes start at
    // 00 under the two-digit mask.
    for (QLineEdit* caixa : {MDIA, MMES}) {
        const QString texto = caixa->text();
        caixa->setInputMask(QStringLiteral("99;."));
        caixa->setText(texto);
    }
    grade->addWidget(new QLabel(QStringLiteral("DIA"), this), 3, 0);
    grade->addWidget(MDIA, 3, 1);
    grade->addWidget(new QLabel(QStringLiteral("MÊS"), this), 4, 0);
    grade->addWidget(MMES, 4, 1);

    auto* buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("SpeedButton2"));
    sbvisu = new QPushButton(QStringLiteral("Visualizar"), this);
    sbvisu->setObjectName(QStringLiteral("sbvisu"));
    sbpri = new QPushButton(QStringLiteral("Imprimir"), this);
    sbpri->setObjectName(QStringLiteral("sbpri"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("SpeedButton3"));
    int coluna = 0;
    // Push buttons in a dialog are auto-default, so Enter in a box would click one of them;
    // turning this off leaves Enter without that effect.
    for (QPushButton* b : {buscar, sbvisu, sbpri, fechar}) {
        b->setAutoDefault(false);
        grade->addWidget(b, 5, coluna++);
    }
    sbvisu->hide();
    sbpri->hide();
    connect(R1, &QRadioButton::clicked, ComboBox1, [this] { ComboBox1->setFocus(); });
    connect(r2, &QRadioButton::clicked, MaskEdit1, [this] { MaskEdit1->setFocus(); });
    connect(buscar, &QPushButton::clicked, this, &TREL_emi_CARNE::SpeedButton2Click);
    connect(sbvisu, &QPushButton::clicked, this, &TREL_emi_CARNE::sbvisuClick);
    connect(sbpri, &QPushButton::clicked, this, &TREL_emi_CARNE::sbpriClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    R1->setFocus();
}

// The due day and month are taken with the students: a date that is no
// date is refused here, before the slips can be printed with it.
void TREL_emi_CARNE::SpeedButton2Click()
{
    // One snapshot feeds both the checks and the stored result, so the date that was checked is
    // the date that gets printed.
    const ui::EscolhasDaBusca e(this);
    if (!e.marcada(R1) && !e.marcada(r2))
        return;
    const QString recusa = carnes::recusaDoVencimento(e.texto(MDIA), e.texto(MMES), ano_);
    if (!recusa.isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"), recusa);
        return;
    }
    // Only the field of the checked radio is filled. With the series chosen, an RGM still typed in
    // MaskEdit1 is not passed on.
    carnes::SelecaoDoCarneMatricial s{unidade_, ano_, {}, {}};
    if (e.marcada(R1))
        s.serie = e.texto(ComboBox1).trimmed();
    else
        s.rgm = e.texto(MaskEdit1);
    // No value means the read failed, which is not the same as a list with no students.
    const auto alunos = carnes::alunosDoCarneMatricial(s);
    if (!alunos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos."));
        return;
    }
    QString erro;
    auto calendario = db::CalendarioDoAno::le(unidade_, ano_, {}, &erro);
    if (!calendario) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os planos de pagamento: ") + erro);
        return;
    }
    // Each refusal above returns before this point, so a failed search leaves the earlier choices,
    // students and calendar matching one another.
    escolhas_ = e;
    alunos_ = *alunos;
    calendario_ = std::move(calendario);
    sbvisu->show();
    sbpri->show();
}

// Preview and print share this path and differ only in the flag given to the job.
void TREL_emi_CARNE::executa(bool visualizar)
{
    sbvisu->hide();
    sbpri->hide();
    // The calendar is dereferenced below, and the public click methods can be called before a
    // search has filled it.
    if (!calendario_)
        return;
    matricial::Trabalho t(matricial::formato32x80());
    // Title and preview mode are set before the job opens; the slips go between abre and fecha.
    t.setTitulo(QStringLiteral("BOLETO_BANCARIO"));
    t.setVisualizar(visualizar);
    t.abre();
    carnes::imprimeCarneMatricial(t, alunos_, escolhas_.texto(MDIA), escolhas_.texto(MMES),
                                  *calendario_, QDate::currentDate());
    t.fecha();
}
