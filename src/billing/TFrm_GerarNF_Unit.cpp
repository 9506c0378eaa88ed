/*
 * Collects a month, a student number and an issue date, and passes them with the unit and school
 * year to the invoice functions. One button saves the invoices, one calls the list and one writes
 * the RPS file and then opens it in a read-only text window. The month and the student number are
 * normalised when their box loses focus, through the event filter, and again by the buttons that
 * need it. The text window reads its file once, while it is being built.
 */
#include "billing/TFrm_GerarNF_Unit.h"

#include "app/Sessao.h"
#include "billing/NotasFiscais.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_GerarNF_Unit::TFrm_GerarNF_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_GerarNF_Unit"));
    setWindowTitle(QStringLiteral("GERAÇÃO DE NOTA FISCAL"));
    // Unit and year are copied once here, so a later change in the session does not reach a window
    // that is already open.
    ano_ = sessao().AnoLetivo;
    unidade_ = sessao().UnidadeAtual;

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Entre com o mês dos carnês a serem emitidos"), this));
    auto* campos = new QFormLayout;
    mkmes = new QComboBox(this);
    mkmes->setObjectName(QStringLiteral("mkmes"));
    // Being editable, the box can hold text outside the twelve items, which is why mkmesExit
    // checks it.
    mkmes->setEditable(true);
    for (int m = 1; m <= 12; ++m)
        mkmes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    ED_RGM = new QLineEdit(this);
    ED_RGM->setObjectName(QStringLiteral("ED_RGM"));
    // Five characters match the five digits that ED_RGMExit pads to.
    ED_RGM->setMaxLength(5);
    dtEmissao = new QDateEdit(QDate(2012, 10, 1), this);
    dtEmissao->setObjectName(QStringLiteral("dtEmissao"));
    dtEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    campos->addRow(QStringLiteral("Mês:"), mkmes);
    campos->addRow(QStringLiteral("RGM"), ED_RGM);
    campos->addRow(QStringLiteral("DATA DE EMISSÃO"), dtEmissao);
    coluna->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    auto* gerar = new QPushButton(QStringLiteral("&Gerar NF"), this);
    gerar->setObjectName(QStringLiteral("sbGERARCARNE"));
    auto* visualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    visualizar->setObjectName(QStringLiteral("SpeedButton1"));
    auto* texto = new QPushButton(QStringLiteral("&Arq. Texto"), this);
    texto->setObjectName(QStringLiteral("SpeedButton2"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    // A QDialog clicks an auto-default button when Enter is pressed; turning that off keeps Enter
    // in a box from starting a generation.
    for (QPushButton* b : {gerar, visualizar, texto, fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    coluna->addLayout(botoes);
    connect(gerar, &QPushButton::clicked, this, &TFrm_GerarNF_Unit::sbGERARCARNEClick);
    connect(visualizar, &QPushButton::clicked, this, &TFrm_GerarNF_Unit::SpeedButton1Click);
    connect(texto, &QPushButton::clicked, this, &TFrm_GerarNF_Unit::SpeedButton2Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    // Without these two filters eventFilter never sees the boxes lose focus, and the texts would
    // stay as typed until a button normalises them.
    mkmes->installEventFilter(this);
    ED_RGM->installEventFilter(this);
    ui::enterAvanca(this);
    ui::escFecha(this);
}

TFrm_GerarNF_Unit::~TFrm_GerarNF_Unit() = default;

bool TFrm_GerarNF_Unit::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event is only observed: it still goes on to the base class, so the box finishes its own
    // focus handling.
    if (evento->type() == QEvent::FocusOut) {
        if (alvo == mkmes)
            mkmesExit();
        else if (alvo == ED_RGM)
            ED_RGMExit();
    }
    return QDialog::eventFilter(alvo, evento);
}

QString TFrm_GerarNF_Unit::mes() const { return mkmes->currentText().trimmed(); }

bool TFrm_GerarNF_Unit::mkmesExit()
{
    // An empty or non-numeric text leaves ok false and is refused just like 0 or 13; "3" becomes
    // "03".
    bool ok = false;
    const int m = mes().toInt(&ok);
    if (ok && m >= 1 && m <= 12) {
        mkmes->setCurrentText(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        return true;
    }
    ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro: Mês fora da faixa."));
    mkmes->setCurrentText(QStringLiteral("01"));
    mkmes->setFocus();
    return false;
}

void TFrm_GerarNF_Unit::ED_RGMExit()
{
    // "42" becomes "00042"; an empty or unreadable text empties the box, and generation then
    // receives an empty student number.
    bool ok = false;
    const int numero = ED_RGM->text().trimmed().toInt(&ok);
    ED_RGM->setText(ok ? QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')) : QString());
}

void TFrm_GerarNF_Unit::sbGERARCARNEClick()
{
    mkmesExit();
    ED_RGMExit();
    // Override cursors stack, so each set needs its restore. The restore comes before the messages
    // so that they do not appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoNF resultado = GeraDadosNF(unidade_, ano_, mes(), ED_RGM->text(), dtEmissao->date());
    QApplication::restoreOverrideCursor();
    // An error takes precedence over the count; without one, zero saved invoices gets a notice of
    // its own instead of a success message.
    if (!resultado.erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), resultado.erro);
    else if (resultado.gravadas == 0)
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Nenhuma nota fiscal foi gravada: as do mês já estavam gravadas, "
                                                           "ou não há título do mês."));
    else
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Notas fiscais gravadas: %1").arg(resultado.gravadas));
}

void TFrm_GerarNF_Unit::SpeedButton1Click() { ImprimeListaNF(unidade_, ano_, mes()); }

void TFrm_GerarNF_Unit::SpeedButton2Click()
{
    // The month names the file: a refused one writes nothing.
    if (!mkmesExit())
        return;
    QString erro;
    if (!GeraArquivoRPS(unidade_, ano_, mes(), QDir::currentPath(), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    // The path is put together again from the current directory, year and month, so it must stay
    // in step with the arguments given to GeraArquivoRPS above. The dialog lives on the stack:
    // exec() blocks until it is closed, and it is destroyed before its parent.
    Tfrm_texto texto(QDir::current().filePath(nomeDoArquivoRPS(ano_, mes())), this);
    texto.exec();
}

Tfrm_texto::Tfrm_texto(const QString& arquivo, QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frm_texto"));
    setWindowTitle(QStringLiteral("frm_texto"));
    resize(800, 500);
    auto* coluna = new QVBoxLayout(this);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    // No wrapping and a fixed-pitch font keep each record on one line with its columns aligned.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    memo->setFont(fixa);
    QFile f(arquivo);
    // The bytes are read as Latin-1, one character per byte. If the file cannot be opened the memo
    // stays empty.
    if (f.open(QIODevice::ReadOnly))
        memo->setPlainText(QString::fromLatin1(f.readAll()));
    coluna->addWidget(memo);
    ui::escFecha(this);
}
