/*
 * Sends collection notices by e-mail, built from four DBF tables rather than from database
 * queries. executa() reads all the tables, derives the notices for the chosen series and final
 * date, and sends them one by one. Each notice passes to envia() through shared state: the address
 * through the para_ box and the message through corpo_, so both must be set before the call. The
 * first failed send ends the run.
 */
#include "reports/delinquency/TfrmMail.h"

#include "app/ImportacaoDbf.h"
#include "app/Sessao.h"
#include "db/Configuracao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/AvisoPorEmail.h"
#include "reports/delinquency/JanelaDeCarta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace inadimplencia;

TfrmMail::TfrmMail(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TfrmMail"));
    setWindowTitle(QStringLiteral("Enviar E-mail"));
    contexto_ = contextoDaSessao();
    serie_ = new QComboBox(this);
    serie_->setObjectName(QStringLiteral("cbSerie"));
    serie_->addItems({"1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C"});
    dataFinal_ = new QDateEdit(QDate::currentDate(), this);
    dataFinal_->setObjectName(QStringLiteral("dtpFinal"));
    dataFinal_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dataFinal_->setCalendarPopup(true);
    para_ = new QLineEdit(this);
    para_->setObjectName(QStringLiteral("edPara"));
    aluno_ = new QLabel(this);
    aluno_->setObjectName(QStringLiteral("lbAluno"));
    auto* executar = novoBotao(this, QStringLiteral("Executar"), "btExecutar");
    auto* cancelar = novoBotao(this, QStringLiteral("Cancelar"), "btCancelar");
    enviar_ = novoBotao(this, QStringLiteral("Enviar"), "btEnviar");
    enviar_->hide();
    auto* dados = new QGroupBox(QStringLiteral("Dados do E-mail"), this);
    auto* ld = new QHBoxLayout(dados);
    ld->addWidget(new QLabel(QStringLiteral("Para:"), dados));
    ld->addWidget(para_);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("SÉRIE:"), this), 0, 0);
    g->addWidget(serie_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 0, 2);
    g->addWidget(dataFinal_, 0, 3);
    g->addWidget(dados, 1, 0, 1, 4);
    g->addWidget(aluno_, 2, 0, 1, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(executar);
    botoes->addWidget(enviar_);
    botoes->addStretch();
    botoes->addWidget(cancelar);
    g->addLayout(botoes, 3, 0, 1, 4);
    connect(executar, &QPushButton::clicked, this, &TfrmMail::executa);
    connect(enviar_, &QPushButton::clicked, this, &TfrmMail::envia);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

// Sends corpo_ to whatever address para_ holds at that moment. The result tells executa() whether
// to go on; when the button's signal calls it, the return value is ignored. A blank address is
// refused before the mail server is contacted.
bool TfrmMail::envia()
{
    if (para_->text().trimmed().isEmpty()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O campo \"Para\" não pode ser nulo."));
        para_->setFocus();
        return false;
    }
    QString erro;
    if (!enviaEmail(servidorDeEmail(), para_->text().trimmed(), QStringLiteral("Aviso de cobrança"), corpo_, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return false;
    }
    return true;
}

void TfrmMail::executa()
{
    const QDir pasta(db::pastaDoAliasfina());
    TabelaDbf his, alu, res, car;
    // Pairs each file with the table it fills. All four are read before the first notice is built,
    // so an unreadable file stops the run with nothing sent.
    const std::pair<const char*, TabelaDbf*> tabelas[] = {
        {"Xovdhis.DBF", &his}, {"Xovdalu.DBF", &alu}, {"Xovdres.DBF", &res}, {"XOVDCAR.DBF", &car}};
    for (const auto& [arquivo, tabela] : tabelas) {
        QString erro;
        if (!leDbf(pasta.filePath(QString::fromLatin1(arquivo)), tabela, &erro)) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler \"%1\".\n%2")
                                                 .arg(pasta.filePath(QString::fromLatin1(arquivo)), erro));
            return;
        }
    }
    const QList<AvisoPorEmail> avisos =
        avisosPorEmail(his, alu, res, car, contexto_.ano, serie_->currentText(), dataFinal_->date());
    for (const AvisoPorEmail& aviso : avisos) {
        // Besides showing progress, this sets the recipient, since envia() reads the address from
        // the box.
        para_->setText(aviso.para);
        aluno_->setText(aviso.aluno);
        // The loop keeps the event loop from running, so the new address and name would not be
        // painted without this call. User input is held back, which prevents a click from starting
        // a second run or closing the dialog halfway; Qt delivers it later.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A notice not marked for sending still appears on screen for its turn, but the run moves
        // on without calling envia().
        if (!aviso.enviar)
            continue;
        corpo_ = corpoDoAviso(aviso, QDateTime::currentDateTime());
        // A blank address counts as a failure too and ends the run in the same way as a refused
        // message.
        if (!envia())
            return;  // the notices before this one went; the rest are not sent
    }
}

