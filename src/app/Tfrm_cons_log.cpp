/*
 * Searches the stored logs by user and period, shows the text found and turns it into a report.
 * fbtn_consulta1Click is the centre: it fills the memo, linhas_ and escolhas_ together.
 * FlatButton2Click and PRINT2Click build their report from those two fields and don't search
 * again. An empty linhas_ means there is nothing to report.
 */
#include "app/Tfrm_cons_log.h"

#include "app/ConsultaDeLog.h"
#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Buttons in a QDialog are autoDefault unless told otherwise, and Enter typed in a field could
// then press one of them.
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Tfrm_cons_log::Tfrm_cons_log(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frm_cons_log"));
    setWindowTitle(QStringLiteral("Consulta do log"));

    auto* coluna = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    cbUsuario = new QComboBox(this);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    // Editable, so a name that is not in the list can be typed as well.
    cbUsuario->setEditable(true);
    dtInicial = new QDateEdit(QDate::currentDate(), this);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new QDateEdit(QDate::currentDate(), this);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    for (QDateEdit* d : {dtInicial, dtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    campos->addWidget(new QLabel(QStringLiteral("Usuário:"), this), 0, 0);
    campos->addWidget(cbUsuario, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Data da ocorrencia"), this), 0, 1);
    campos->addWidget(dtInicial, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Até"), this), 0, 2);
    campos->addWidget(dtFinal, 1, 2);
    coluna->addLayout(campos);

    auto* botoes = new QHBoxLayout;
    fbtn_consulta1 = botao(QStringLiteral("Execute"), QStringLiteral("fbtn_consulta1"), this);
    FlatButton1 = botao(QStringLiteral("Localizar Texto"), QStringLiteral("FlatButton1"), this);
    FlatButton2 = botao(QStringLiteral("Visuzlizar"), QStringLiteral("FlatButton2"), this);
    PRINT2 = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINT2"), this);
    fbtn_sair = botao(QStringLiteral("Sair"), QStringLiteral("fbtn_sair"), this);
    for (QPushButton* b : {fbtn_consulta1, FlatButton1, FlatButton2, PRINT2})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fbtn_sair);
    coluna->addLayout(botoes);

    Mhis = new QPlainTextEdit(this);
    Mhis->setObjectName(QStringLiteral("Mhis"));
    Mhis->setReadOnly(true);
    Mhis->setLineWrapMode(QPlainTextEdit::NoWrap);
    coluna->addWidget(Mhis, 1);

    connect(fbtn_consulta1, &QPushButton::clicked, this, &Tfrm_cons_log::fbtn_consulta1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &Tfrm_cons_log::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &Tfrm_cons_log::FlatButton2Click);
    connect(PRINT2, &QPushButton::clicked, this, &Tfrm_cons_log::PRINT2Click);
    connect(fbtn_sair, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);

    // Preview and print stay off until a search finds something.
    FlatButton2->setEnabled(false);
    PRINT2->setEnabled(false);
    QString erro;
    // A failed read of the user names is reported but the window still opens: the user box is just
    // empty and a name can be typed.
    if (const auto nomes = consultaDeLog::usuariosDaUnidade(sessao().UnidadeAtual, &erro))
        cbUsuario->addItems(*nomes);
    else
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os usuários da unidade.\n") + erro);
}

// The old result is dropped before the search, so a search that fails or finds nothing leaves no
// earlier rows to print. An empty result is silent: only the cleared memo and the two disabled
// buttons show it.
void Tfrm_cons_log::fbtn_consulta1Click()
{
    linhas_.clear();
    Mhis->clear();
    QString erro;
    const auto texto = consultaDeLog::buscaLogs(sessao().UnidadeAtual, cbUsuario->currentText(), dtInicial->date(),
                                                dtFinal->date(), &erro);
    if (!texto)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível consultar o log.\n") + erro);
    // A null result is an error, already reported above; an empty text is a search that worked but
    // found nothing.
    const bool achou = texto && !texto->isEmpty();
    if (achou) {
        QString t = *texto;
        // The last line break would make an extra blank row: "a\nb\n" splits into three parts,
        // "a\nb" into two. Just one break is removed, so blank lines before it are kept.
        if (t.endsWith(QLatin1Char('\n')))
            t.chop(1);
        Mhis->setPlainText(t);
        // Read back from the memo and not from t, so that the rows follow the line breaks as the
        // memo holds them.
        linhas_ = Mhis->toPlainText().split(QLatin1Char('\n'));
        // Taken at the time of the search: the boxes can be changed afterwards, and the report
        // must name the user and date its rows were searched with. It is not renewed when nothing
        // is found, which does no harm because linhas_ is then empty and both report methods stop.
        escolhas_ = ui::EscolhasDaBusca(this);
    }
    FlatButton2->setEnabled(achou);
    PRINT2->setEnabled(achou);
}

// Cancelling the box gives an empty text, which localizaTexto ignores without a message.
void Tfrm_cons_log::FlatButton1Click()
{
    const QString texto = QInputDialog::getText(this, QStringLiteral("Localizar Texto"),
                                                QStringLiteral("Texto à pesquisar:"));
    localizaTexto(texto);
}

void Tfrm_cons_log::localizaTexto(const QString& texto)
{
    // Trimming serves only to detect blank input. The search uses the text with its spaces, so "
    // ab" does not match a line that starts with "ab".
    if (texto.trimmed().isEmpty())
        return;
    if (Mhis->toPlainText().contains(texto, Qt::CaseSensitive))
        ui::informa(QStringLiteral("Localizar Texto"), QStringLiteral("Texto Localizado."));
    else
        ui::informa(QStringLiteral("Localizar Texto"), QStringLiteral("Texto pesquisado não localizado."));
}

void Tfrm_cons_log::FlatButton2Click()
{
    // The button is disabled without rows, but the method is public and can be called directly.
    if (linhas_.isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Sem conteúdo para visualizar."));
        return;
    }
    relatorio::Relatorio r;
    consultaDeLog::montaRelatorio(r, linhas_, escolhas_.texto(cbUsuario), escolhas_.data(dtInicial));
    r.visualiza(this);
}

void Tfrm_cons_log::PRINT2Click()
{
    if (linhas_.isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Sem conteúdo para imprimir."));
        return;
    }
    // Built in the same way as for the preview, so a change to the arguments here belongs in
    // FlatButton2Click too.
    relatorio::Relatorio r;
    consultaDeLog::montaRelatorio(r, linhas_, escolhas_.texto(cbUsuario), escolhas_.data(dtInicial));
    r.imprime();
}

