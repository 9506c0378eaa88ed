/*
 * Finds the titles of one parcel, for a student or a class, and prints them again. CHECAClick
 * validates the fields, runs the search and keeps the rows in titulos_; PRINT1Click prepares those
 * rows on a boleto account and prints the documents that result. The search therefore has to come
 * first, and the print button stays hidden until one has run. A successful preparation empties
 * titulos_, so each further printing needs a new search.
 */
#include "billing/Tfrm_via2.h"
#include "app/CaixaDeSeries.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/SegundaVia.h"
#include "db/Banco.h"
#include "platform/boleto/Conta.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

Tfrm_via2::Tfrm_via2(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Tfrm_via2"));
    setWindowTitle(QStringLiteral("Emissão de 2a Via"));
    auto* titulo = new QLabel(QStringLiteral("Emissão de 2ª Via"), this);
    titulo->setObjectName(QStringLiteral("Panel1"));
    editANO_ = new QLineEdit(this);
    editANO_->setObjectName(QStringLiteral("editANO"));
    editANO_->setMaxLength(4);
    editANO_->setText(sessao().AnoLetivo);
    editRGM_ = new QLineEdit(this);
    editRGM_->setObjectName(QStringLiteral("editRGM"));
    editRGM_->setMaxLength(5);
    editParcela_ = new QLineEdit(QStringLiteral("09"), this);
    editParcela_->setObjectName(QStringLiteral("editParcela"));
    editParcela_->setMaxLength(2);
    cbSer_ = new QComboBox(this);
    cbSer_->setObjectName(QStringLiteral("cbSer"));
    cbSer_->setEditable(true);
    // The blank entry comes first and so is the one selected at the start, which leaves the class
    // search unset until the user picks something.
    cbSer_->addItem(QString());
    for (const QString& serie : seriesParaJanela())
        cbSer_->addItem(serie.trimmed());
    cbTur_ = new QComboBox(this);
    cbTur_->setObjectName(QStringLiteral("cbTur"));
    cbTur_->setEditable(true);
    cbTur_->addItem(QString());
    // The list offers A to G, but the box is editable and another class can be typed.
    for (char c = 'A'; c <= 'G'; ++c)
        cbTur_->addItem(QString(QLatin1Char(c)));
    auto* CHECA = new QPushButton(QStringLiteral("Pesquisar"), this);
    CHECA->setObjectName(QStringLiteral("CHECA"));
    PRINT1_ = new QPushButton(QStringLiteral("Imprimir"), this);
    PRINT1_->setObjectName(QStringLiteral("PRINT1"));
    PRINT1_->hide();
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("SpeedButton3"));
    // Keeps Enter in a text field from pressing one of these buttons, since push buttons in a
    // QDialog are auto-default.
    for (auto* b : {CHECA, PRINT1_, fechar})
        b->setAutoDefault(false);
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    Memo1_->setReadOnly(true);
    painelValor_ = new QWidget(this);
    painelValor_->setObjectName(QStringLiteral("PanelValor"));
    editValor_ = new QLineEdit(painelValor_);
    editValor_->setObjectName(QStringLiteral("editValor"));
    editDataVencimento_ = new QLineEdit(painelValor_);
    editDataVencimento_->setObjectName(QStringLiteral("editDataVencimento"));
    auto* valor = new QFormLayout(painelValor_);
    valor->addRow(QStringLiteral("Valor:"), editValor_);
    valor->addRow(QStringLiteral("Data de Vencimento:"), editDataVencimento_);
    painelValor_->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ano:"), editANO_);
    form->addRow(QStringLiteral("RGM:"), editRGM_);
    form->addRow(QStringLiteral("Parcela:"), editParcela_);
    auto* turma = new QGroupBox(QStringLiteral("Busca por Turma"), this);
    auto* formTurma = new QFormLayout(turma);
    formTurma->addRow(QStringLiteral("Série:"), cbSer_);
    formTurma->addRow(QStringLiteral("Turma:"), cbTur_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CHECA);
    botoes->addWidget(PRINT1_);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(form);
    layout->addWidget(turma);
    layout->addWidget(new QLabel(QStringLiteral("Instruções ao Caixa:"), this));
    layout->addWidget(Memo1_);
    layout->addWidget(painelValor_);
    layout->addLayout(botoes);

    connect(CHECA, &QPushButton::clicked, this, &Tfrm_via2::CHECAClick);
    connect(PRINT1_, &QPushButton::clicked, this, &Tfrm_via2::PRINT1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

// Searches by RGM when one is typed and otherwise needs both grade and class. Bad input returns
// before titulos_ is touched, so the rows of the previous search stay in place.
void Tfrm_via2::CHECAClick()
{
    const QString ano = editANO_->text().trimmed();
    bool parcelaOk = false, anoOk = false;
    const int parcela = editParcela_->text().trimmed().toInt(&parcelaOk);
    // The number itself is not used: this call just proves that the year is numeric, and the text
    // goes to the query.
    ano.toInt(&anoOk);
    if (!anoOk || !parcelaOk) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Informe o ano e a parcela em números."));
        return;
    }
    QString rgm;
    if (!editRGM_->text().trimmed().isEmpty()) {
        bool rgmOk = false;
        const int numero = editRGM_->text().trimmed().toInt(&rgmOk);
        if (!rgmOk) {
            ui::avisa(QStringLiteral("Atenção"), QStringLiteral("O RGM deve ser um número."));
            return;
        }
        // Going through a number and back gives one fixed form of five digits: both 123 and 0123
        // become 00123.
        rgm = QString::number(numero).rightJustified(5, QLatin1Char('0'));
    } else if (cbSer_->currentText().trimmed().isEmpty() || cbTur_->currentText().trimmed().isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Informe o RGM ou a série e a turma."));
        return;
    }
    // The parcel is padded to two digits, so 9 is searched as 09. An empty rgm tells the query
    // that the search is by class; grade and class are passed along in both cases.
    const auto achados = billing::titulosDaSegundaVia(ano, rgm, cbSer_->currentText().trimmed(), cbTur_->currentText().trimmed(),
                                                      QString::number(parcela).rightJustified(2, QLatin1Char('0')));
    // A failed query gives an empty list here, so rows from an earlier search cannot be printed
    // under the new fields. achados itself is still needed below to tell a failure from a search
    // that found nothing.
    titulos_ = achados.value_or(QList<QSqlRecord>());
    editValor_->clear();
    editDataVencimento_->clear();
    painelValor_->hide();
    if (!achados)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível consultar os títulos."));
    else if (titulos_.isEmpty())
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Não foi encontrado registro do aluno no financeiro!"));
    PRINT1_->show();
}

// Prints what the last search left in titulos_. Each failure before the clear below keeps the
// rows, so the user can press the button again without a new search.
void Tfrm_via2::PRINT1Click()
{
    // The line is written before the account is loaded, so it records the request even when
    // nothing gets printed. It quotes the fields as they stand at the click.
    GravaLog(sessao().UsuarioLogado + QStringLiteral(" HISTÓPRICO Ocr:/impressão: - ") + momentoDoLog()
                 + QStringLiteral(" Impressão 2ª via.") + QStringLiteral(" Ano:") + editANO_->text() + QStringLiteral(" rgm:")
                 + editRGM_->text() + QStringLiteral(" serie:") + cbSer_->currentText() + QStringLiteral(" turma:")
                 + cbTur_->currentText() + QStringLiteral(" valor:") + editValor_->text() + QStringLiteral(" dtvencto:")
                 + editDataVencimento_->text(),
             arquivoDeLog(), sessao().PainelDeLog);
    QString erro;
    auto conta = billing::contaDaSegundaVia(&erro);
    if (!conta) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    // Starts from an empty document list, because the test for an empty Documentos() further down
    // must reflect what this preparation added.
    conta->limpaDocumentos();
    QStringList memo;
    // The current date goes in with the rows; the call fills both the documents of the account and
    // the lines for the memo.
    if (!billing::preparaSegundaVia(*conta, titulos_, QDate::currentDate(), &memo, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    titulos_.clear();  // printed: a new search brings them again
    // With no new lines the memo keeps its earlier text.
    if (!memo.isEmpty())
        Memo1_->setPlainText(memo.join(QLatin1Char('\n')));
    // The preparation can succeed without adding a document; the memo has been updated by then and
    // there is nothing to send to the printer.
    if (conta->Documentos().isEmpty())
        return;
    // A false result with an empty error text ends quietly; a message appears just when imprime
    // gives a reason.
    if (!conta->imprime(&erro) && !erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), erro);
}
