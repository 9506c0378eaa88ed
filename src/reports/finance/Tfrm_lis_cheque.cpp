#include "reports/finance/Tfrm_lis_cheque.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/ListaDeCheques.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

Tfrm_lis_cheque::Tfrm_lis_cheque(QWidget* dono, bool belmoro)
    : QDialog(dono), belmoro_(belmoro), contexto_(listas::contextoAtual())
{
    setObjectName(belmoro ? QStringLiteral("frm_lis_cheque_belmoro") : QStringLiteral("frm_lis_cheque"));
    setWindowTitle(QStringLiteral("RELAÇÃO DE PAGAMENTOS COM CHEQUE"));
    auto* grade = new QGridLayout(this);
    auto botao = [this](const char* texto, const char* nome) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    auto* fechar = botao("", "BitBtn4");
    fechar->setToolTip(QStringLiteral("Fechar"));
    grade->addWidget(new QLabel(QStringLiteral("RELAÇÃO DE PAGAMENTOS COM CHEQUE"), this), 0, 0);
    grade->addWidget(fechar, 0, 1);
    auto* periodo = new QGroupBox(QStringLiteral("Busca por Vencimento"), this);
    auto* gp = new QGridLayout(periodo);
    const QDate hoje = QDate::currentDate();
    dtpIni = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), periodo);
    dtpIni->setObjectName(QStringLiteral("dtpIni"));
    dtpFin = new QDateEdit(QDate(hoje.year(), hoje.month(), 28), periodo);
    dtpFin->setObjectName(QStringLiteral("dtpFin"));
    for (QDateEdit* d : {dtpIni, dtpFin}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    gp->addWidget(new QLabel(QStringLiteral("Inicial:"), periodo), 0, 0);
    gp->addWidget(dtpIni, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Final:"), periodo), 1, 0);
    gp->addWidget(dtpFin, 1, 1);
    grade->addWidget(periodo, 1, 0);
    auto* turma = new QGroupBox(QStringLiteral("Busca por Turma"), this);
    auto* gt = new QGridLayout(turma);
    cbSer = new QComboBox(turma);
    cbSer->setObjectName(QStringLiteral("cbSer"));
    cbSer->setEditable(true);
    cbSer->addItem(QString());
    cbSer->addItems(listas::seriesDeTodasAsUnidades());
    cbTur = new QComboBox(turma);
    cbTur->setObjectName(QStringLiteral("cbTur"));
    cbTur->setEditable(true);
    cbTur->addItem(QString());
    cbTur->addItems(listas::letras(QLatin1Char('A'), QLatin1Char('G')));
    gt->addWidget(new QLabel(QStringLiteral("Série:"), turma), 0, 0);
    gt->addWidget(cbSer, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Turma:"), turma), 1, 0);
    gt->addWidget(cbTur, 1, 1);
    grade->addWidget(turma, 1, 1);
    if (belmoro) {
        CBast = new QCheckBox(QStringLiteral("Asterisco?"), this);
        CBast->setObjectName(QStringLiteral("CBast"));
        grade->addWidget(CBast, 2, 0);
    }
    auto* btBuscar = botao("Buscar (F5)", "btBuscar");
    btVis = botao("Visualizar (F6)", "btVis");
    btImp = botao("Imprimir (F7)", "btImp");
    grade->addWidget(btBuscar, 3, 0);
    grade->addWidget(btVis, 3, 1);
    grade->addWidget(btImp, 4, 0);
    btVis->setVisible(false);
    btImp->setVisible(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_lis_cheque::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_lis_cheque::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_lis_cheque::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

void Tfrm_lis_cheque::btBuscarClick()
{
    financeiro::FiltroDeCheques f;
    f.unidade = contexto_.unidadeDoCaption;
    f.anoLetivo = contexto_.ano;
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    f.belmoro = belmoro_;
    const QString recusa = financeiro::validaFiltroDeCheques(f);
    if (!recusa.isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"), recusa);
        return;
    }
    if (cbSer->currentText().trimmed().isEmpty() && !cbTur->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    f.serie = cbSer->currentText();
    f.turma = cbTur->currentText();
    linhas_ = financeiro::buscaPagamentosComCheque(f);
    const bool achou = linhas_ && !linhas_->isEmpty();
    btVis->setVisible(achou);
    btImp->setVisible(achou);
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void Tfrm_lis_cheque::imprime(bool visualizar)
{
    if (!linhas_ || linhas_->isEmpty())
        return;
    btVis->setVisible(false);
    btImp->setVisible(false);
    const auto cheques = financeiro::ChequesDosTitulos::carrega(contexto_.unidadeAtual, contexto_.ano);
    if (!cheques)
        return;
    financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDosCheques();
    c.escola = contexto_.escolaDoCaption;
    c.inicio = dtpIni->date();
    c.fim = dtpFin->date();
    c.serie = cbSer->currentText();
    c.turma = cbTur->currentText();
    c.emissao = QDateTime::currentDateTime();
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(QStringLiteral("Rdprint Preview"));
    t.setVisualizar(visualizar);
    t.abre();
    financeiro::imprimeCheques(t, *linhas_, *cheques, c, CBast && CBast->isChecked());
    t.fecha();
}

void Tfrm_lis_cheque::btVisClick() { imprime(true); }

void Tfrm_lis_cheque::btImpClick() { imprime(false); }
