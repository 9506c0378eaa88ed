#include "app/Tfrm_backup.h"

#include "app/Backup.h"
#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void registra(const QString& texto)
{
    QPlainTextEdit* painel = sessao().principal ? sessao().principal->memolog() : nullptr;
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

Tfrm_backup::~Tfrm_backup()
{
    if (sessao().principal)
        sessao().principal->Lmem()->setText(QStringLiteral("Menu Principal"));
}

void Tfrm_backup::Button1Click()
{
    registra(QStringLiteral(" Início do Backup "));
    const QString ano = sessao().principal ? sessao().principal->anoLetivo() : QString();
    const QStringList arquivos = exportaTabelas(QDir::currentPath(), ano, [this](const QString& tabela) {
        Status->setText(QStringLiteral("Tabela:") + tabela);
        registra(QStringLiteral(" Tabela:[ ") + tabela + QStringLiteral("]"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    registra(QStringLiteral(" Fim do Backup "));
    Status->clear();
    switch (empacotaECopia(QDir::currentPath(), arquivos)) {
    case ResultadoDoBackup::SemArquivador:
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("não existe arquivo rar.exe - A B O R T A N D O"));
        break;
    case ResultadoDoBackup::SemDestino:
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Não há Disco no drive A:\nTente novamente."));
        break;
    case ResultadoDoBackup::FalhaDoArquivador:
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O arquivo de backup não pôde ser gerado ou copiado."));
        break;
    case ResultadoDoBackup::Concluido:
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("$$$   FIM DO BACKUP  $$$"));
        break;
    }
}
