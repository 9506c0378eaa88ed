// morvaline-db: creates, upgrades and fills MORVALINE databases.
//   morvaline-db create PATH    new database with the whole schema
//   morvaline-db upgrade PATH   applies the schema steps an older database lacks
//   morvaline-db demo PATH [--edicao N]
//                               new database with the demo school (edition 3
//                               unless N is given) and, in PATH's folder, its
//                               bank return files and the caminho.txt that
//                               points the program started there at it
#include "bank/RetornosDaDemonstracao.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/Criacao.h"
#include "db/Demo.h"
#include "db/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

int falha(const QString& texto)
{
    std::fprintf(stderr, "morvaline-db: %s\n", qPrintable(texto));
    return 1;
}

// Points the program started in the database's folder at it. A caminho.txt
// already there is the workstation's own choice and stays as it is.
bool apontaOProgramaParaOBanco(const QString& caminho, QString* aviso)
{
    const QString arquivo = QFileInfo(caminho).dir().filePath(QStringLiteral("caminho.txt"));
    if (QFileInfo::exists(arquivo)) {
        *aviso = arquivo + QStringLiteral(" já existe e não foi alterado; para usar este banco, ponha na sua "
                                          "primeira linha: ") + caminho;
        return true;
    }
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(caminho.toUtf8() + '\n') < 0 || !f.commit()) {
        *aviso = arquivo + QStringLiteral(": ") + f.errorString();
        return false;
    }
    *aviso = QStringLiteral("Caminho do banco gravado em ") + arquivo;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    db::OpcoesDaDemo opcoes;
    bool valido = args.size() == 3 && QStringList{"create", "upgrade", "demo"}.contains(args[1]);
    if (args.size() == 5 && args[1] == QLatin1String("demo") && args[3] == QLatin1String("--edicao")) {
        opcoes.edicao = args[4].toInt(&valido);
        valido = valido && opcoes.edicao >= 0;
    }
    if (!valido) {
        std::fprintf(stderr, "uso: morvaline-db create|upgrade|demo CAMINHO\n"
                             "     morvaline-db demo CAMINHO --edicao N   (N: código da edição, 0 a genérica; 3 se omitido)\n");
        return 2;
    }
    const QString comando = args[1];
    const QString caminho = QFileInfo(args[2]).absoluteFilePath();
    QString erro;
    if (comando == QLatin1String("upgrade")) {
        QStringList avisos;
        if (!db::abreBanco(caminho, &erro) || !db::aplicaEsquema(&erro, &avisos))
            return falha(erro);
        db::fechaBanco();
        for (const QString& linha : avisos)
            std::printf("%s\n", qPrintable(linha));
        std::printf("Banco atualizado: %s\n", qPrintable(caminho));
        return 0;
    }
    if (!db::criaBancoComEsquema(caminho, &erro))
        return falha(erro);
    // The password the database was made with goes beside it, where the
    // program run in that folder reads it.
    const QString conf = QFileInfo(caminho).dir().filePath(QStringLiteral("morvaline.conf"));
    if (!db::gravaConfiguracao(conf, {{QStringLiteral("SENHA_BANCO_1"), db::senhasDoBanco().constFirst()}}, &erro))
        return falha(erro);
    std::printf("Senha do banco gravada em %s (SENHA_BANCO_1)\n", qPrintable(conf));
    if (comando == QLatin1String("demo")) {
        QString senha;
        if (!db::preencheDemo(&senha, &erro, opcoes))
            return falha(erro);
        const auto retornos =
            bank::gravaRetornosDaDemonstracao(QFileInfo(caminho).absolutePath(), opcoes.edicao, opcoes.hoje);
        if (!retornos.ok)
            return falha(retornos.erro);
        std::printf("Escola de demonstração criada: %s\n", qPrintable(caminho));
        for (const QString& arquivo : retornos.arquivos)
            std::printf("Arquivo de retorno: %s\n", qPrintable(arquivo));
        QString aviso;
        if (!apontaOProgramaParaOBanco(caminho, &aviso))
            return falha(aviso);
        std::printf("%s\n", qPrintable(aviso));
        std::printf("Unidades: 01 e 02   Usuário: ADMIN   Senha: %s\n", qPrintable(senha));
        std::printf("(a senha é mostrada só agora; anote-a)\n");
    } else {
        std::printf("Banco criado: %s\n", qPrintable(caminho));
    }
    db::fechaBanco();
    return 0;
}
