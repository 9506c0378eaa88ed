#include "billing/ConfirmacaoComArquivo.h"

#include "cnab/Arquivo.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>

namespace billing {

Confirmacao confirmaComArquivo(db::UnidadeDeTrabalho& trabalho, cnab::ArquivoCnab* arquivo, const QString& caminho,
                               QString* erro)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    if (arquivo && !arquivo->descarrega()) {
        *erro = QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(nome, arquivo->erro());
        arquivo->descarta();
        trabalho.rollback();
        return Confirmacao::Desfeita;
    }
    if (!trabalho.commit()) {
        *erro = QStringLiteral("O banco de dados não confirmou a gravação: ") + trabalho.erro();
        if (arquivo)
            arquivo->descarta();
        return Confirmacao::Desfeita;
    }
    if (arquivo && !arquivo->conclui()) {
        *erro = QStringLiteral("Os títulos foram gravados, mas o arquivo de remessa %1 não pôde ser gravado: %2")
                    .arg(nome, arquivo->erro());
        return Confirmacao::ArquivoSemNome;
    }
    return Confirmacao::Confirmada;
}

}  // namespace billing
