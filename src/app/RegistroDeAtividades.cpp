#include "app/RegistroDeAtividades.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "platform/ui/Formatos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {

// The user name names the file; keep it inside the working directory.
QString nomeSeguro(QString nome)
{
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (nome.startsWith(QLatin1Char('.')))
        nome.replace(0, 1, QLatin1Char('_'));
    return nome;
}

}  // namespace

void GravaLog(const QString& linha, const QString& arquivo, QPlainTextEdit* painel)
{
    if (painel)
        painel->appendPlainText(linha);
    const QString caminho = QDir::current().filePath(nomeSeguro(arquivo));
    QFile file(caminho);
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly)) {
            file.write("\r\n");
            file.close();
        }
    }
    if (file.open(QIODevice::Append)) {
        file.write(linha.toLatin1() + "\r\n");
        file.flush();
        file.close();
    }
}

QString arquivoDeLog() { return sessao().UsuarioLogado + QStringLiteral("xov.log"); }

QString momentoDoLog() { return ui::dataHoraBR(QDateTime::currentDateTime()); }

QString linhaDeInicioDoLog(const QString& ano)
{
    return sessao().UsuarioLogado + QStringLiteral(" - INÍCIO DO LOG  - ") + momentoDoLog()
           + QStringLiteral(" - MENU PRINCIPAL - FINA - Ano:") + ano;
}

QString linhaDeFimDoLog(const QString& ano)
{
    return sessao().UsuarioLogado + QStringLiteral(" - FIM DO LOG  - ") + momentoDoLog()
           + QStringLiteral(" - MENU PRINCIPAL - FINA - Ano:") + ano;
}

bool gravaPeriodoDeLog(const QString& unidade, const QString& usuario, const QString& texto)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("INSERT INTO XOVDLOG (LOGNUMUNI, LOGUSU, LOGDATA, LOGHIS) VALUES (?, ?, ?, ?)"));
    q.addBindValue(unidade);
    q.addBindValue(usuario);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(texto);
    return q.exec();
}
