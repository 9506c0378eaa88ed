#include "db/LinhaDoRecibo.h"

#include "db/Conexao.h"
#include "db/Consulta.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

namespace db {

QString estacaoDoRecibo()
{
    const QString nome = QSysInfo::machineHostName().trimmed();
    return nome.isEmpty() ? QStringLiteral("?") : nome.left(255);
}

QString escreveRecibo(const ArquivoDoRecibo* arquivo, QString* erro)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Dated by the database's clock, the one every age of a receipt is
    // counted by: no workstation's clock makes one older or newer.
    const Resultado r =
        arquivo ? executa(QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO, CAMINHO, CONTEUDO, TIPO) "
                                         "VALUES (?, ?, CURRENT_TIMESTAMP, ?, ?, ?)"),
                          {id, estacaoDoRecibo(), QDir::cleanPath(QFileInfo(arquivo->caminho).absoluteFilePath()),
                           arquivo->conteudo, codigoDoTipo(arquivo->tipo)})
                : executa(QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO) VALUES (?, ?, CURRENT_TIMESTAMP)"),
                          {id, estacaoDoRecibo()});
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return {};
    }
    return id;
}

Desfecho desfechoDoRecibo(const QString& recibo)
{
    if (conexaoPerdida() && !reconecta())
        return Desfecho::Incerta;
    const Resultado lido = executa(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE ID = ?"), {recibo});
    if (!lido) {
        if (lido.falha == Falha::SemConexao)
            marcaConexaoPerdida();
        return Desfecho::Incerta;
    }
    return lido.valor().toInt() > 0 ? Desfecho::Gravada : Desfecho::Desfeita;
}

void apagaRecibo(const QString& recibo)
{
    if (!recibo.isEmpty())
        executa(QStringLiteral("DELETE FROM MORVALINE_RECIBO WHERE ID = ?"), {recibo});
}

}  // namespace db
