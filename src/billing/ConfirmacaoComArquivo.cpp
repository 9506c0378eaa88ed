/*
 * Ends a unit of work so that titles and bank file are kept together or dropped together. The file
 * is written out in full and compressed, its bytes go into a receipt, the receipt is committed
 * with the titles, and only then does the file take its final name. Each exit before the commit
 * discards the file and rolls back; after it, the receipt is what can still produce the file. The
 * receipt is deleted only once nothing is left to do.
 */
#include "billing/ConfirmacaoComArquivo.h"

#include "cnab/Arquivo.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace billing {

namespace {
// Empty unless a test sets it; calling an empty std::function throws, hence the check before use.
std::function<void()> parada;
}

void paradaDepoisDoCommit(std::function<void()> p) { parada = std::move(p); }

Confirmacao confirmaComArquivo(db::UnidadeDeTrabalho& trabalho, cnab::ArquivoCnab* arquivo, const QString& caminho,
                               QString* erro, db::TipoDeArquivo tipo)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    // The file whole in its temporary, and the receipt's copy of it.
    std::optional<QByteArray> compactado = QByteArray();
    if (arquivo) {
        // An empty optional stands for both failures, a file not written out and contents not
        // compressed, so one branch handles them. Without a file the value stays an empty array,
        // which keeps the dereference below valid.
        compactado = arquivo->descarrega() ? arquivo->conteudoCompactado() : std::nullopt;
        if (!compactado) {
            *erro = QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(nome, arquivo->erro());
            arquivo->descarta();
            trabalho.rollback();
            return Confirmacao::Desfeita;
        }
    }
    const db::ArquivoDoRecibo conteudo{caminho, *compactado, tipo, true};
    QString falha;
    // Must come before the commit: written afterwards, a crash between the two would leave titles
    // with no copy of their file.
    const QString recibo = db::gravaRecibo(arquivo ? &conteudo : nullptr, &falha);
    if (recibo.isEmpty()) {
        *erro = QStringLiteral("O banco de dados não confirmou a gravação: ") + falha;
        if (arquivo)
            arquivo->descarta();
        trabalho.rollback();
        return Confirmacao::Desfeita;
    }
    switch (db::confirmaComRecibo(trabalho, recibo, &falha)) {
    case db::Desfecho::Gravada:
        break;
    case db::Desfecho::Desfeita:
        *erro = QStringLiteral("O banco de dados não confirmou a gravação: ") + falha;
        if (arquivo)
            arquivo->descarta();
        return Confirmacao::Desfeita;
    case db::Desfecho::Incerta:
        // The receipt holds the file: if the run was stored, the next start
        // of the program writes it.
        *erro = falha;
        // The temporary can go even though the titles may be stored, because the receipt was part
        // of the same commit and exists exactly when they do.
        if (arquivo) {
            arquivo->descarta();
            *erro += QStringLiteral("\nSe a geração foi gravada, o arquivo de remessa %1 será gravado quando o programa "
                                    "for aberto de novo nesta estação.")
                         .arg(nome);
        }
        return Confirmacao::Incerta;
    }
    if (parada)
        parada();
    // Returns without deleting the receipt, which now has the only lasting copy of the bytes. No
    // rollback is possible here, the titles being committed already.
    if (arquivo && !arquivo->conclui()) {
        // Its bytes stay in the receipt; a name another file took meanwhile
        // is never written over, so the clerk writes it under another.
        const bool ocupado = QFileInfo(caminho).isFile();
        *erro = QStringLiteral("Os títulos foram gravados, mas o arquivo de remessa %1 não pôde ser gravado: %2\n").arg(nome, arquivo->erro())
                + (ocupado ? QStringLiteral("O arquivo que tem esse nome não foi mudado. O desta geração ficou guardado no banco de "
                                            "dados: grave-o com outro nome em \"Arquivos de remessa não gravados\", que se abre "
                                            "com o programa nesta estação.")
                           : QStringLiteral("Ele será gravado de novo quando o programa for aberto outra vez nesta estação."));
        return Confirmacao::ArquivoSemNome;
    }
    db::apagaRecibo(recibo);
    return Confirmacao::Confirmada;
}

}  // namespace billing
