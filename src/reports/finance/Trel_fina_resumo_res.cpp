/*
 * One search loads two lists, the students of a year and the titles of a date range, and one print
 * routine turns them into either a graphic report or a dot-matrix listing. The graphic report uses
 * the students alone; the listing needs both lists and the title type. Year and type are stored
 * with the search so that the printouts describe the loaded rows and not the current boxes. The
 * two lists are replaced together, and only when both reads succeed.
 */
#include "reports/finance/Trel_fina_resumo_res.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"
#include "reports/finance/ResumoPorAluno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Trel_fina_resumo_res::Trel_fina_resumo_res(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("rel_fina_resumo_res"));
    // The unit is fixed when the window opens, and every search in this window uses it.
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    auto* grade = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Resumo Financeiro Reservas"), this);
    titulo->setObjectName(QStringLiteral("Panel1"));
    auto data = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        // A 0 in a Qt mask permits a digit without requiring one, so an incomplete date can be
        // left in the field. That is why the search checks the ok flags when it parses the text.
        e->setInputMask(QStringLiteral("00/00/0000;_"));
        return e;
    };
    DATAINICIAL = data("DATAINICIAL");
    DATAFINAL = data("DATAFINAL");
    anobox = new QComboBox(this);
    anobox->setObjectName(QStringLiteral("anobox"));
    anobox->setEditable(true);
    anobox->setCurrentText(ano_);
    matricula_ = new QRadioButton(QStringLiteral("MATRÍCULA"), this);
    matricula_->setObjectName(QStringLiteral("RadioButton1"));
    auto* mensalidades = new QRadioButton(QStringLiteral("MENSALIDADES"), this);
    mensalidades->setObjectName(QStringLiteral("RadioButton2"));
    // Both radio buttons have the dialog as parent and so exclude each other. One is checked from
    // the start, which lets the search test matricula_ alone and take the other for granted.
    mensalidades->setChecked(true);
    cbm = new QCheckBox(QStringLiteral("Imprime em matricial?"), this);
    cbm->setObjectName(QStringLiteral("cbm"));
    cbm->setVisible(false);
    auto* checa = financeiro::botao(this, QStringLiteral("Pesquisar"), "CHECA");
    PRINT1 = financeiro::botao(this, QStringLiteral("Visualizar"), "PRINT1");
    PRINT2 = financeiro::botao(this, QStringLiteral("Imprimir"), "PRINT2");
    auto* fechar = financeiro::botao(this, QStringLiteral("Fechar"), "SpeedButton6");
    grade->addWidget(titulo, 0, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Data inicial:"), this), 1, 0);
    grade->addWidget(DATAINICIAL, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 2, 0);
    grade->addWidget(DATAFINAL, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Ano Letivo"), this), 3, 0);
    grade->addWidget(anobox, 3, 1);
    grade->addWidget(matricula_, 4, 0);
    grade->addWidget(mensalidades, 4, 1);
    grade->addWidget(cbm, 5, 0);
    grade->addWidget(checa, 6, 0);
    grade->addWidget(PRINT1, 6, 1);
    grade->addWidget(PRINT2, 6, 2);
    grade->addWidget(fechar, 0, 3);
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, false);
    connect(checa, &QPushButton::clicked, this, &Trel_fina_resumo_res::CHECAClick);
    connect(PRINT1, &QPushButton::clicked, this, &Trel_fina_resumo_res::PRINT1Click);
    connect(PRINT2, &QPushButton::clicked, this, &Trel_fina_resumo_res::PRINT2Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

Trel_fina_resumo_res::~Trel_fina_resumo_res() = default;

void Trel_fina_resumo_res::CHECAClick()
{
    bool inicioOk = false, fimOk = false;
    const QDate inicio = ui::leDataBR(DATAINICIAL->text(), &inicioOk);
    const QDate fim = ui::leDataBR(DATAFINAL->text(), &fimOk);
    // Returning before tipo_ and ano_ are assigned keeps the previous search whole: its lists
    // still go with its year and type.
    if (!inicioOk || !fimOk) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Data inválida."));
        return;
    }
    tipo_ = matricula_->isChecked() ? QStringLiteral("M") : QStringLiteral("P");
    // The year in the box is the one searched, and the one both printouts
    // head their pages with.
    ano_ = anobox->currentText().trimmed();
    const auto alunos = financeiro::alunosDoResumo(unidade_, ano_);
    // When the students cannot be read, the titles are not queried and the failed result is passed
    // on. The single test below then covers both reads, and mensagem() belongs to the one that
    // failed.
    const auto titulos = alunos ? financeiro::titulosDoResumo(unidade_, inicio, fim) : alunos;
    if (!titulos) {
        // At this point ano_ and tipo_ are new while the lists are still those of the last good
        // search, so the outputs have to go: they would print old rows under a new year.
        financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, false);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os alunos e os títulos.\n") + titulos.mensagem());
        return;
    }
    alunos_ = *alunos;
    titulos_ = *titulos;
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, true);
}

void Trel_fina_resumo_res::imprime(bool visualizar)
{
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, false);
    // Only this branch uses the titles and their type. The dates and the choice between the two
    // radio buttons therefore have no effect on the graphic report below.
    if (cbm->isChecked()) {
        matricial::Trabalho t(matricial::formato66x80());
        financeiro::abreImpressao(t, visualizar);
        financeiro::imprimePagamentosDoResumo(t, titulos_, alunos_, tipo_, ano_, sessao().UniNome, QDate::currentDate());
        t.fecha();
        return;
    }
    const QString unidade = sessao().LegendaUnidade;
    const QImage logo = sessao().Logotipo;
    // The report is built from the students alone, with the searched year in its heading, and r
    // owns it until the function returns.
    auto r = financeiro::relatorioDoResumoPorAluno(alunos_, unidade, ano_, logo, QDate::currentDate());
    if (visualizar)
        r->visualiza(this);
    else
        r->imprime();
}

void Trel_fina_resumo_res::PRINT1Click() { imprime(true); }

void Trel_fina_resumo_res::PRINT2Click() { imprime(false); }
