/*
 * Searches the payments between two dates, either those sent to the bank or those not sent, and
 * previews them as a graphic report. btPesqClick checks the dates, stores the Sim/Não choice in
 * enviados_ and the rows in linhas_, and shows the preview button. btImpClick builds the report
 * from those two members, so they must describe the same search. rgBancoClick guards this by
 * discarding the rows when the choice no longer matches.
 */
#include "reports/finance/TfrmCarBanco.h"
#include "reports/finance/Comum.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/PagamentosAoBanco.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmCarBanco::TfrmCarBanco(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frmCarBanco"));
    setWindowTitle(QStringLiteral("Pagamentos ao Banco"));
    auto* grade = new QGridLayout(this);
    auto data = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        // In a Qt mask "0" allows a digit without requiring it, so blank or partial dates can be
        // typed and have to be checked at the search.
        e->setInputMask(QStringLiteral("00/00/0000;_"));
        return e;
    };
    eData1 = data("eData1");
    eData2 = data("eData2");
    auto* grupo = new QGroupBox(QStringLiteral("Enviado ao Banco"), this);
    grupo->setObjectName(QStringLiteral("rgBanco"));
    auto* lg = new QHBoxLayout(grupo);
    sim_ = new QRadioButton(QStringLiteral("Sim"), grupo);
    sim_->setObjectName(QStringLiteral("rgBancoSim"));
    sim_->setChecked(true);
    nao_ = new QRadioButton(QStringLiteral("Não"), grupo);
    nao_->setObjectName(QStringLiteral("rgBancoNao"));
    lg->addWidget(sim_);
    lg->addWidget(nao_);
    auto* btPesq = financeiro::botao(this, QStringLiteral("Pesquisar"), "btPesq");
    btImp = financeiro::botao(this, QStringLiteral("Visualizar"), "btImp");
    auto* btFechar = financeiro::botao(this, QStringLiteral("Fechar"), "btFechar");
    btFechar->setToolTip(QStringLiteral("Fechar"));
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    grade->addWidget(eData1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 1, 0);
    grade->addWidget(eData2, 1, 1);
    grade->addWidget(grupo, 0, 2, 2, 1);
    grade->addWidget(btPesq, 2, 0);
    grade->addWidget(btImp, 2, 1);
    grade->addWidget(btFechar, 2, 2);
    btImp->setVisible(false);
    connect(btPesq, &QPushButton::clicked, this, &TfrmCarBanco::btPesqClick);
    connect(btImp, &QPushButton::clicked, this, &TfrmCarBanco::btImpClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // The clicked signal comes from the user only and once per click; toggled would fire for both
    // buttons at each change.
    connect(sim_, &QRadioButton::clicked, this, &TfrmCarBanco::rgBancoClick);
    connect(nao_, &QRadioButton::clicked, this, &TfrmCarBanco::rgBancoClick);
    ui::escFecha(this);
}

TfrmCarBanco::~TfrmCarBanco() = default;

void TfrmCarBanco::btPesqClick()
{
    bool ok = false;
    const QDate inicio = ui::leDataBR(eData1->text(), &ok);
    // The first date is mandatory: without it the search stops and the focus goes back to its
    // field.
    if (!ok || !inicio.isValid()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("A primeira data está incorreta ou nula."));
        eData1->setFocus();
        return;
    }
    QDate fim = ui::leDataBR(eData2->text(), &ok);
    // A missing or invalid second date turns the search into a single day. With 10/03/2024 in the
    // first field and the second blank, the second is filled with 10/03/2024 and only that day is
    // searched.
    if (!ok || !fim.isValid()) {
        eData2->setText(eData1->text());
        fim = inicio;
    }
    // Remembered with the rows, because the report must state the choice they were read with, not
    // the one on screen.
    enviados_ = sim_->isChecked();
    const auto linhas = financeiro::buscaPagamentosAoBanco(sessao().UnidadeAtual, inicio, fim, enviados_);
    if (!linhas) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos.\n") + linhas.mensagem());
        return;
    }
    linhas_ = *linhas;
    // Shown even if the search returned no rows.
    btImp->setVisible(true);
}

void TfrmCarBanco::btImpClick()
{
    const QImage logo = sessao().Logotipo;
    // The button isn't hidden afterwards, so the same rows can be previewed again; the logo,
    // school name and date are taken anew each time.
    auto r = financeiro::relatorioDePagamentosAoBanco(linhas_, enviados_, sessao().UniNome, logo,
                                                      QDate::currentDate());
    r->visualiza(this);
}

void TfrmCarBanco::rgBancoClick()
{
    // Clicking the option already searched keeps the result. After Sim was searched, a click on
    // Não drops the rows, and a click back on Sim does not restore them, since the button is
    // hidden by then and a new search is needed.
    if (sim_->isChecked() == enviados_ && btImp->isVisible())
        return;
    linhas_.clear();
    btImp->setVisible(false);
}
