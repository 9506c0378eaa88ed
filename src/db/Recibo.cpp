#include "db/Recibo.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlRecord>
#include <QSysInfo>
#include <QUuid>

namespace db {

QString estacaoDoRecibo()
{
    const QString nome = QSysInfo::machineHostName().trimmed();
    return nome.isEmpty() ? QStringLiteral("?") : nome.left(255);
}

QString gravaRecibo(const ArquivoDoRecibo* arquivo, QString* erro)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QVariant semTexto{QMetaType(QMetaType::QString)};
    const Resultado r = executa(
        QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO, CAMINHO, CONTEUDO) VALUES (?, ?, ?, ?, ?)"),
        {id, estacaoDoRecibo(), QDateTime::currentDateTime(),
         arquivo ? QVariant(QFileInfo(arquivo->caminho).absoluteFilePath()) : semTexto,
         arquivo ? QVariant(arquivo->conteudo) : QVariant(QMetaType(QMetaType::QByteArray))});
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return {};
    }
    return id;
}

Desfecho confirmaComRecibo(UnidadeDeTrabalho& trabalho, const QString& recibo, QString* erro)
{
    if (trabalho.commit())
        return Desfecho::Gravada;
    if (!trabalho.incerta()) {
        if (erro)
            *erro = trabalho.erro();
        return Desfecho::Desfeita;
    }
    // The unit's transaction is gone either way; the receipt is read in a
    // transaction of its own on a new connection.
    QString motivo;
    if (reconecta(&motivo)) {
        const Resultado lido = executa(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE ID = ?"), {recibo});
        if (lido) {
            if (lido.valor().toInt() > 0)
                return Desfecho::Gravada;
            if (erro)
                *erro = QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era confirmada; "
                                       "conferido depois de reconectar: nada foi gravado.");
            return Desfecho::Desfeita;
        }
        if (lido.falha == Falha::SemConexao)
            marcaConexaoPerdida();
    }
    if (erro)
        *erro = trabalho.erro();
    return Desfecho::Incerta;
}

void apagaRecibo(const QString& recibo)
{
    if (!recibo.isEmpty())
        executa(QStringLiteral("DELETE FROM MORVALINE_RECIBO WHERE ID = ?"), {recibo});
}

namespace {

bool gravaArquivo(const QString& caminho, const QByteArray& conteudo, QString* erro)
{
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.commit())
        return true;
    *erro = arquivo.errorString();
    arquivo.cancelWriting();
    return false;
}

void arquivoConcluido(const QString& recibo)
{
    executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET CAMINHO = NULL, CONTEUDO = NULL WHERE ID = ?"), {recibo});
}

bool mesmoConteudo(const QString& caminho, const QByteArray& conteudo)
{
    QFile existente(caminho);
    return existente.size() == conteudo.size() && existente.open(QIODevice::ReadOnly) && existente.readAll() == conteudo;
}

}  // namespace

QStringList concluiArquivosPendentes()
{
    QStringList textos;
    // A receipt is read back only by the run that wrote it, moments after
    // its commit: one a day old has told what it had to. A file's receipt
    // that is done loses its file and stays for that day, so a run of
    // another copy of the program on this machine can still read it.
    executa(QStringLiteral("DELETE FROM MORVALINE_RECIBO WHERE ESTACAO = ? AND CAMINHO IS NULL AND GRAVADO < ?"),
            {estacaoDoRecibo(), QDateTime::currentDateTime().addDays(-1)});
    const Resultado pendentes = executa(QStringLiteral("SELECT ID, CAMINHO, CONTEUDO, GRAVADO FROM MORVALINE_RECIBO "
                                                       "WHERE ESTACAO = ? AND CAMINHO IS NOT NULL ORDER BY GRAVADO"),
                                        {estacaoDoRecibo()});
    if (!pendentes) {
        textos << QStringLiteral("Não foi possível procurar os arquivos de remessa de gerações interrompidas.\n")
                      + pendentes.mensagem();
        return textos;
    }
    for (const QSqlRecord& linha : pendentes.linhas) {
        const QString id = linha.value(0).toString().trimmed();
        const QString caminho = linha.value(1).toString();
        const QByteArray conteudo = linha.value(2).toByteArray();
        const QDateTime gravado = linha.value(3).toDateTime();
        const QFileInfo existente(caminho);
        const QString nome = QDir::toNativeSeparators(caminho);
        if (existente.exists() && mesmoConteudo(caminho, conteudo)) {
            arquivoConcluido(id);
            continue;
        }
        // A file written under that name after the run is another run's:
        // it stays, and this run's file goes beside it.
        QString destino = caminho;
        if (existente.exists() && existente.lastModified() > gravado)
            destino = caminho + QStringLiteral(".recuperado");
        QString erro;
        if (!gravaArquivo(destino, conteudo, &erro)) {
            textos << QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida não pôde ser gravado: "
                                     "%2\nEle será gravado de novo quando o programa for aberto outra vez.")
                          .arg(nome, erro);
            continue;
        }
        arquivoConcluido(id);
        textos << QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) foi gravado agora.")
                      .arg(QDir::toNativeSeparators(destino), gravado.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    }
    return textos;
}

}  // namespace db
