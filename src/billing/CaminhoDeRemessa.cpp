/*
 * Chooses the default folder and file name of a remittance, and creates the folder on request.
 */
#include "billing/CaminhoDeRemessa.h"

#include "db/PastasDeArquivos.h"

#include <QDir>

namespace billing {

QString pastaDeRemessa()
{
    return db::pastaDoTipo(db::TipoDeArquivo::Remessa);
}

QString CaminhoPadraoRemessa(int tipoEscola, const QDate& hoje)
{
    // 5 March 2024 gives "CBR050301.rem" for school type 9 and "240305.rem" for the others.
    const QString nome = tipoEscola == 9 ? QStringLiteral("CBR") + hoje.toString(QStringLiteral("ddMM")) + QStringLiteral("01.rem")
                                         : hoje.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".rem");
    return QDir(pastaDeRemessa()).filePath(nome);
}

bool criaPastaDeRemessa(QString* erro)
{
    const QString pasta = pastaDeRemessa();
    // mkpath also creates the missing parent folders.
    if (QDir(pasta).exists() || QDir().mkpath(pasta))
        return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível criar a pasta de remessa %1.").arg(QDir::toNativeSeparators(pasta));
    return false;
}

}  // namespace billing
