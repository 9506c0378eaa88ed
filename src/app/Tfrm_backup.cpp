/*
 * Runs the backup from a button and reports how it went. Button1Click calls fazBackup, which does
 * the work and calls back with table names; the callback updates the label and the log. The
 * outcome comes back as one ResultadoDoBackup value, which the switch turns into a message.
 */
#include "app/Tfrm_backup.h"

#include "app/Backup.h"
#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts the logged user and the time before the text, and passes the line on with both the log file
// and the session's log panel as targets.
void registra(const QString& texto)
{
    QPlainTextEdit* painel = sessao().PainelDeLog;
    GravaLog(sessao().UsuarioLogado + QStringLiteral("  ") + momentoDoLog() + texto, arquivoDeLog(), painel);
}

}  // namespace

Tfrm_backup::Tfrm_backup(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frm_backup"));
    setWindowTitle(QStringLiteral("LISTAS DE CLASSE"));
    auto* coluna = new QVBoxLayout(this);
    auto* lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("ListBox1"));
    lista->addItems(tabelasDoBackup());
    coluna->addWidget(lista);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    coluna->addWidget(Status);
    auto* backup = new QPushButton(QStringLiteral("BACKUP"), this);
    backup->setObjectName(QStringLiteral("Button1"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("fbtn_sair"));
    coluna->addWidget(backup);
    coluna->addWidget(sair);
    connect(backup, &QPushButton::clicked, this, &Tfrm_backup::Button1Click);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

Tfrm_backup::~Tfrm_backup() = default;

void Tfrm_backup::Button1Click()
{
    registra(QStringLiteral(" Início do Backup "));
    const QString ano = sessao().AnoLetivo;
    // The backup runs in the interface thread, so the window would not repaint by itself in the
    // meantime. processEvents lets the label show the current table. User input is held back, or a
    // second click on BACKUP could start another run inside this one.
    const Backup backup = fazBackup(ano, [this](const QString& tabela) {
        Status->setText(QStringLiteral("Tabela:") + tabela);
        registra(QStringLiteral(" Tabela:[ ") + tabela + QStringLiteral("]"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Written whatever the result: this line marks the end of the run, not its success.
    registra(QStringLiteral(" Fim do Backup "));
    Status->clear();
    const QString falhou = QStringLiteral("O arquivo de backup não pôde ser gerado ou copiado.");
    const QString anterior = QStringLiteral("\nO backup anterior continua onde estava.");
    switch (backup.resultado) {
    // The only failure that also gets its own line in the log; the others are just shown on
    // screen.
    case ResultadoDoBackup::TabelasNaoSalvas:
        registra(QStringLiteral(" Backup não feito: tabelas não salvas"));
        ui::erro(QStringLiteral("Erro"),
                 QStringLiteral("O backup não foi feito: estas tabelas não puderam ser salvas:\n") + backup.detalhe + anterior);
        break;
    case ResultadoDoBackup::SemArquivador:
        ui::informa(QStringLiteral("Atenção"),
                    QStringLiteral("não existe arquivo ") + backup.arquivador + QStringLiteral(" - A B O R T A N D O"));
        break;
    case ResultadoDoBackup::ArquivadorDesconhecido:
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O arquivador \"") + backup.arquivador
                                              + QStringLiteral("\" não é conhecido pelo backup: use zip, 7z ou rar."));
        break;
    case ResultadoDoBackup::SemDestino:
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Não há Disco no drive A:\nTente novamente."));
        break;
    // Packing and copying failures share one text, and backup.detalhe tells them apart.
    case ResultadoDoBackup::FalhaDoArquivador:
    case ResultadoDoBackup::FalhaDaCopia:
        ui::erro(QStringLiteral("Erro"), falhou + QStringLiteral("\n") + backup.detalhe + anterior);
        break;
    case ResultadoDoBackup::Concluido:
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("$$$   FIM DO BACKUP  $$$"));
        break;
    }
}
