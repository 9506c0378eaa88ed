#include "db/LinhaDoRecibo.h"

#include "db/Conexao.h"
#include "db/Consulta.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace db {

QString estacaoDoRecibo() { return nomeDaEstacao(); }

QString escreveRecibo(const ArquivoDoRecibo* arquivo, QString* erro)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Dated by the database's clock, the one every age of a receipt is
    // counted by: no workstation's clock makes one older or newer. The file
    // goes in compressed (a whole-year run's file is tens of megabytes of
    // mostly blank columns), an empty one as it is; arquivoDoRecibo reads
    // it back.
    const bool compacta = arquivo && !arquivo->conteudo.isEmpty();
    const auto compactado = [&] { return arquivo->compactado ? arquivo->conteudo : qCompress(arquivo->conteudo, 1); };
    const Resultado r =
        arquivo ? executa(QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO, CAMINHO, CONTEUDO, TIPO, "
                                         "COMPACTADO) VALUES (?, ?, CURRENT_TIMESTAMP, ?, ?, ?, ?)"),
                          {id, estacaoDoRecibo(), QDir::cleanPath(QFileInfo(arquivo->caminho).absoluteFilePath()),
                           compacta ? compactado() : arquivo->conteudo, codigoDoTipo(arquivo->tipo),
                           compacta ? QVariant(1) : QVariant(QMetaType::fromType<int>())})
                : executa(QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO) VALUES (?, ?, CURRENT_TIMESTAMP)"),
                          {id, estacaoDoRecibo()});
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return {};
    }
    return id;
}

std::optional<QByteArray> arquivoDoRecibo(const QVariant& conteudo, const QVariant& compactado)
{
    const QByteArray bytes = conteudo.toByteArray();
    if (compactado.isNull() || compactado.toInt() != 1)
        return bytes;
    QByteArray arquivo = qUncompress(bytes);
    // A file is never empty (it has at least its header): nothing back
    // means the bytes are damaged.
    if (arquivo.isEmpty())
        return std::nullopt;
    return arquivo;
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
