/*
 * Links bank return files to their names on disk: a configured folder and a pattern make a mask,
 * the mask gives a name-sorted list of paths, and a file already read has the start of its name
 * overwritten by a prefix. With the prefix BKP, a MEN file leaves the default Itaú mask and enters
 * that of the processed ones.
 */
#include "bank/BaixaPorRetorno.h"

#include "db/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The return files in their folders: the masks the windows propose, the
// files a mask finds, and the name a file takes once it was read.
namespace bank {

using cnab::BancoDoRetorno;

QString nomeDeProcessado(const QString& caminho, const QString& prefixo)
{
    const QFileInfo info(caminho);
    // The prefix replaces as many leading characters instead of lengthening the name: with "BKP",
    // MEN01.RET becomes BKP01.RET.
    return info.dir().filePath(prefixo + info.fileName().mid(prefixo.size()));
}

bool renomeiaProcessado(const QString& caminho, QString* erro, const QString& prefixo)
{
    const QString novo = nomeDeProcessado(caminho, prefixo);
    QFile arquivo(caminho);
    // Names that differ only in the replaced characters end up equal, so an existing target is
    // refused and the file keeps its name.
    if (QFileInfo::exists(novo)) {
        if (erro)
            *erro = QStringLiteral("o arquivo %1 já existe").arg(QDir::toNativeSeparators(novo));
        return false;
    }
    if (arquivo.rename(novo))
        return true;
    if (erro)
        *erro = arquivo.errorString();
    return false;
}

QStringList listaArquivosRetorno(const QString& mascara)
{
    const QFileInfo info(mascara);
    QDir pasta;
    QStringList filtros;
    // A folder given instead of a mask leaves the filters empty, which lists every file in it.
    if (info.isDir()) {
        pasta = QDir(info.absoluteFilePath());
    } else {
        pasta = info.dir();
        filtros << info.fileName();
    }
    QStringList caminhos;
    if (!pasta.exists())
        return caminhos;
    for (const QString& nome : pasta.entryList(filtros, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        caminhos << pasta.filePath(nome);
    return caminhos;
}

namespace {

struct Padrao {
    const char* chave;
    const char* pasta;
    const char* mascara;
};

Padrao padraoDe(BancoDoRetorno banco)
{
    return banco == BancoDoRetorno::Itau       ? Padrao{"PASTA_RETORNO_ITAU", "retorno", "MEN*.RET"}
         : banco == BancoDoRetorno::Bradesco   ? Padrao{"PASTA_RETORNO_BRADESCO", "Retorno", "*.RET"}
                                               : Padrao{"PASTA_RETORNO_BB", "bbtransf/retorno", "CBR*.RET"};
}

QString mascaraNaPasta(BancoDoRetorno banco, const QString& mascara)
{
    const Padrao p = padraoDe(banco);
    const QString pasta = db::configuracao(QString::fromLatin1(p.chave), QString::fromLatin1(p.pasta));
    // A relative folder is taken from the current directory; an absolute one in the configuration
    // stays as it is.
    return QDir(QDir::current().absoluteFilePath(pasta)).filePath(mascara);
}

}  // namespace

QString mascaraPadrao(BancoDoRetorno banco) { return mascaraNaPasta(banco, QString::fromLatin1(padraoDe(banco).mascara)); }

QString mascaraDosProcessadosItau() { return mascaraNaPasta(BancoDoRetorno::Itau, QStringLiteral("BKP*.RET")); }

}  // namespace bank
