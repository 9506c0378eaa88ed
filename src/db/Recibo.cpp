#include "db/Recibo.h"

#include <QMap>

#include "cnab/Arquivo.h"
#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

QString gravaRecibo(const ArquivoDoRecibo* arquivo, QString* erro)
{
    const QString id = escreveRecibo(arquivo, erro);
    if (!id.isEmpty())
        reciboDaUnidadeDeTrabalho(id);
    return id;
}

Desfecho confirmaComRecibo(UnidadeDeTrabalho& trabalho, const QString&, QString* erro)
{
    if (trabalho.commit())
        return Desfecho::Gravada;
    if (erro)
        *erro = trabalho.erro();
    return trabalho.incerta() ? Desfecho::Incerta : Desfecho::Desfeita;
}

namespace {

// How long a file's bytes wait in its receipt for its workstation to come
// back, by default.
constexpr int kDiasDosArquivosPendentes = 30;
}  // namespace

int diasDosArquivosPendentes()
{
    bool ok = false;
    const int dias = configuracao(QStringLiteral("DIAS_DOS_ARQUIVOS_PENDENTES")).trimmed().toInt(&ok);
    return ok && dias > 0 ? dias : kDiasDosArquivosPendentes;
}

namespace {

// A name of one file, nothing that leads elsewhere or hides.
bool nomeSimples(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

bool mesmoConteudo(const QString& caminho, const QByteArray& conteudo)
{
    const QFileInfo info(caminho);
    if (info.isSymLink() || !info.isFile() || info.size() != conteudo.size())
        return false;
    QFile existente(caminho);
    return existente.open(QIODevice::ReadOnly) && existente.readAll() == conteudo;
}

// Writes the file whole under a temporary name in its folder, then gives it
// its name only when nothing is there under that name (cnab::daONomeSemSobrescrever),
// so no file, link or folder of that name is ever written over.
bool gravaSemSobrescrever(const QString& caminho, const QByteArray& conteudo, QString* erro)
{
    QTemporaryFile temporario(QFileInfo(caminho).path() + QStringLiteral("/.morvaline-XXXXXX"));
    if (!temporario.open() || temporario.write(conteudo) != conteudo.size()) {
        *erro = temporario.errorString();
        return false;
    }
    return cnab::daONomeSemSobrescrever(temporario, caminho, erro);
}

}  // namespace

namespace {

// Why the system can never hold a file under caminho: a name or a path
// longer than it takes (empty when it can).
QString nomeLongoDemais(const QString& caminho)
{
    const QFileInfo info(caminho);
    long maximoDoNome = 255;
    long maximoDoCaminho = 4096;
#ifdef Q_OS_UNIX
    const QByteArray pasta = QFile::encodeName(info.path());
    if (const long n = ::pathconf(pasta.constData(), _PC_NAME_MAX); n > 0)
        maximoDoNome = n;
    if (const long n = ::pathconf(pasta.constData(), _PC_PATH_MAX); n > 0)
        maximoDoCaminho = n;
#endif
    if (QFile::encodeName(info.fileName()).size() > maximoDoNome)
        return QStringLiteral("o nome do arquivo tem %1 caracteres e o sistema não grava nomes de mais de %2; ele nunca "
                              "será gravado com esse nome")
            .arg(info.fileName().size())
            .arg(maximoDoNome);
    if (QFile::encodeName(caminho).size() >= maximoDoCaminho)
        return QStringLiteral("o caminho do arquivo tem %1 caracteres e o sistema não grava caminhos de mais de %2; ele "
                              "nunca será gravado nesse caminho")
            .arg(caminho.size())
            .arg(maximoDoCaminho - 1);
    return {};
}

// Why caminho is not a plain name right in the folder of the kind, leaving
// aside what is there under that name.
QString foraDaPasta(const QString& tipo, const QString& caminho, bool* deOutraPasta = nullptr)
{
    if (deOutraPasta)
        *deOutraPasta = false;
    QList<TipoDeArquivo> tipos;
    if (tipo.trimmed().isEmpty()) {
        tipos = {TipoDeArquivo::Remessa, TipoDeArquivo::RemessaBancoDoBrasil};
    } else if (const auto conhecido = tipoDoCodigo(tipo)) {
        tipos = {*conhecido};
    } else {
        return QStringLiteral("o tipo de arquivo %1 não é conhecido").arg(tipo.trimmed());
    }
    if (caminho.isEmpty() || !QDir::isAbsolutePath(caminho) || QDir::cleanPath(caminho) != caminho)
        return QStringLiteral("o caminho não é o de um arquivo numa pasta de arquivos de banco");
    const QFileInfo info(caminho);
    if (!nomeSimples(info.fileName()))
        return QStringLiteral("o nome do arquivo não é um nome simples");
    const QString longo = nomeLongoDemais(caminho);
    if (!longo.isEmpty())
        return longo;
    const QString pasta = info.path();
    bool naPasta = false;
    for (const TipoDeArquivo t : tipos)
        naPasta = naPasta || pastaDoTipo(t) == pasta;
    // The working folder holds the settings and caminho.txt: no receipt
    // ever adds a file there.
    if (!naPasta || pasta == QDir::cleanPath(QDir::currentPath())) {
        // A start of the program whose folder of the kind is the file's may.
        if (deOutraPasta)
            *deOutraPasta = pasta != QDir::cleanPath(QDir::currentPath());
        return QStringLiteral("ele não fica na pasta %1, a dos arquivos desse tipo da abertura do programa na pasta %2")
            .arg(QDir::toNativeSeparators(pastaDoTipo(tipos.constFirst())),
                 QDir::toNativeSeparators(QDir::currentPath()));
    }
    return {};
}

}  // namespace

QString destinoRecusado(const QString& tipo, const QString& caminho)
{
    const QString fora = foraDaPasta(tipo, caminho);
    if (!fora.isEmpty())
        return fora;
    const QFileInfo info(caminho);
    if (info.isSymLink())
        return QStringLiteral("há um atalho com esse nome");
    if (info.isDir())
        return QStringLiteral("já existe uma pasta com esse nome");
    if (info.exists())
        return QStringLiteral("já existe um arquivo com esse nome");
    return {};
}

namespace {

// Why a kept file is not where its run meant it to be, as it stands now.
QString motivoDoPendente(const QString& tipo, const QString& caminho)
{
    const QString recusa = destinoRecusado(tipo, caminho);
    if (!recusa.isEmpty())
        return recusa;
    const QString pasta = QDir::toNativeSeparators(QFileInfo(caminho).path());
    const QFileInfo infoDaPasta(QFileInfo(caminho).path());
    if (!infoDaPasta.isDir())
        return QStringLiteral("a pasta %1 não existe").arg(pasta);
    if (!infoDaPasta.isWritable())
        return QStringLiteral("a pasta %1 não permite gravar").arg(pasta);
    return QStringLiteral("ainda não foi gravado: será gravado quando o programa for aberto outra vez");
}

// Why a kept file whose bytes do not come back whole is not written.
QString textoDeDanificado()
{
    return QStringLiteral("o conteúdo guardado no banco de dados está danificado e não pôde ser lido. Ele continua "
                          "guardado; gere a remessa de novo ou descarte-o.");
}

// Takes a kept file of this workstation out of its receipt inside the
// open unit of work, its bytes in arquivo when given (nothing there when
// they are damaged); false with erro when another start or window took it
// first.
bool tomaArquivoPendente(const QString& recibo, std::optional<QByteArray>* arquivo, QString* erro)
{
    const Resultado lido = executa(QStringLiteral("SELECT CONTEUDO, COMPACTADO FROM MORVALINE_RECIBO "
                                                  "WHERE ID = ? AND ESTACAO = ? AND CAMINHO IS NOT NULL"),
                                   {recibo, estacaoDoRecibo()});
    if (!lido) {
        *erro = lido.mensagem();
        return false;
    }
    const Resultado tomado = lido.linhas.isEmpty()
                                 ? Resultado{}
                                 : executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET CAMINHO = NULL, CONTEUDO = NULL "
                                                          "WHERE ID = ? AND ESTACAO = ? AND CAMINHO IS NOT NULL"),
                                           {recibo, estacaoDoRecibo()});
    if (lido.linhas.isEmpty() || (tomado && tomado.afetadas != 1)) {
        *erro = QStringLiteral("O arquivo já foi gravado ou descartado por outra abertura do programa.");
        return false;
    }
    if (!tomado) {
        *erro = tomado.mensagem();
        return false;
    }
    if (arquivo)
        *arquivo = arquivoDoRecibo(lido.linhas.constFirst().value(0), lido.linhas.constFirst().value(1));
    return true;
}

}  // namespace

std::optional<QList<ArquivoPendente>> arquivosPendentes(QString* erro)
{
    const Resultado lido = executa(QStringLiteral("SELECT ID, TIPO, CAMINHO, GRAVADO FROM MORVALINE_RECIBO "
                                                  "WHERE ESTACAO = ? AND CAMINHO IS NOT NULL ORDER BY GRAVADO"),
                                   {estacaoDoRecibo()});
    if (!lido) {
        if (erro)
            *erro = lido.mensagem();
        return std::nullopt;
    }
    QList<ArquivoPendente> arquivos;
    for (const QSqlRecord& linha : lido.linhas) {
        ArquivoPendente a;
        a.recibo = linha.value(0).toString().trimmed();
        a.tipo = linha.value(1).toString().trimmed();
        a.caminho = linha.value(2).toString();
        a.gravado = linha.value(3).toDateTime();
        a.motivo = motivoDoPendente(a.tipo, a.caminho);
        arquivos << a;
    }
    return arquivos;
}

bool gravaArquivoPendenteEm(const QString& recibo, const QString& destino, bool substitui, QString* erro)
{
    QString semErro;
    if (!erro)
        erro = &semErro;
    const QFileInfo info(destino);
    if (!QDir::isAbsolutePath(destino) || !nomeSimples(info.fileName())) {
        *erro = QStringLiteral("O nome %1 não é o nome simples de um arquivo.").arg(QDir::toNativeSeparators(destino));
        return false;
    }
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        *erro = QStringLiteral("%1 não é um arquivo que possa ser substituído.").arg(QDir::toNativeSeparators(destino));
        return false;
    }
    UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        *erro = trabalho.erro();
        return false;
    }
    std::optional<QByteArray> conteudo;
    if (!tomaArquivoPendente(recibo, &conteudo, erro)) {
        trabalho.rollback();
        return false;
    }
    if (!conteudo) {
        trabalho.rollback();
        *erro = QStringLiteral("O arquivo %1 não foi gravado: ").arg(QDir::toNativeSeparators(destino)) + textoDeDanificado();
        return false;
    }
    QString falha;
    bool gravado = false;
    if (substitui && info.exists()) {
        QSaveFile arquivo(destino);
        gravado = arquivo.open(QIODevice::WriteOnly) && arquivo.write(*conteudo) == conteudo->size() && arquivo.commit();
        falha = arquivo.errorString();
    } else {
        gravado = gravaSemSobrescrever(destino, *conteudo, &falha);
    }
    if (!gravado) {
        trabalho.rollback();
        *erro = QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(QDir::toNativeSeparators(destino), falha);
        return false;
    }
    if (!trabalho.commit()) {
        *erro = QStringLiteral("O arquivo foi gravado em %1, mas o banco de dados não pôde registrar isso e ele pode "
                               "continuar na lista: descarte-o depois de conferir o arquivo gravado.\n%2")
                    .arg(QDir::toNativeSeparators(destino), trabalho.erro());
        return false;
    }
    return true;
}

bool descartaArquivoPendente(const QString& recibo, QString* erro)
{
    QString semErro;
    if (!erro)
        erro = &semErro;
    UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        *erro = trabalho.erro();
        return false;
    }
    if (!tomaArquivoPendente(recibo, nullptr, erro)) {
        trabalho.rollback();
        return false;
    }
    if (!trabalho.commit()) {
        *erro = trabalho.erro();
        return false;
    }
    return true;
}

namespace {

// This start of the program, as a receipt names the one that wrote its file.
QString estaAbertura()
{
    return QStringLiteral("na pasta %1 (processo %2)")
        .arg(QDir::toNativeSeparators(QDir::currentPath()))
        .arg(QCoreApplication::applicationPid());
}

QString textoDeNaoGravado(const QString& nome, const QString& quando, const QString& recusa, int dias)
{
    return QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) não foi gravado: %3.\n"
                          "Ele fica guardado no banco de dados por até %4 dias.")
        .arg(nome, quando, recusa)
        .arg(dias);
}

}  // namespace

QStringList concluiArquivosPendentes()
{
    QStringList textos;
    // A receipt is read back only by the run that wrote it, moments after
    // its commit: one a day old has told what it had to. A file's receipt
    // that is done loses its file and stays for that day, so a run of
    // another copy of the program on this machine can still read it.
    // Ages are counted by the database's clock. A receipt dated ahead of it
    // (written by a workstation whose clock ran ahead) would never age: its
    // age counts from now.
    executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO = CURRENT_TIMESTAMP WHERE GRAVADO > CURRENT_TIMESTAMP"));
    executa(QStringLiteral("DELETE FROM MORVALINE_RECIBO WHERE ESTACAO = ? AND CAMINHO IS NULL "
                           "AND GRAVADO < DATEADD(-1 DAY TO CURRENT_TIMESTAMP)"),
            {estacaoDoRecibo()});
    const int dias = diasDosArquivosPendentes();
    const Resultado pendentes = executa(QStringLiteral("SELECT ID, CAMINHO, CONTEUDO, GRAVADO, TIPO, COMPACTADO FROM MORVALINE_RECIBO "
                                                       "WHERE ESTACAO = ? AND CAMINHO IS NOT NULL ORDER BY GRAVADO"),
                                        {estacaoDoRecibo()});
    if (!pendentes)
        textos << QStringLiteral("Não foi possível procurar os arquivos de remessa de gerações interrompidas.\n")
                      + pendentes.mensagem();
    // A file this start could not write is told once, by the age below
    // when that drops it.
    QMap<QString, qsizetype> naoGravados;
    // Files this start may not write (another start of this workstation,
    // working in another folder, may): told once no start holds them.
    QList<QStringList> alheios;
    for (const QSqlRecord& linha : pendentes.linhas) {
        const QString id = linha.value(0).toString().trimmed();
        const QString caminho = linha.value(1).toString();
        const std::optional<QByteArray> lido = arquivoDoRecibo(linha.value(2), linha.value(5));
        const QString quando = linha.value(3).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        const QString tipo = linha.value(4).toString();
        const QString nome = QDir::toNativeSeparators(caminho);
        if (!lido) {
            // Kept as it is: nothing of it is written, nothing dropped.
            naoGravados.insert(id, textos.size());
            textos << QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) não foi gravado: ")
                              .arg(nome, quando)
                          + textoDeDanificado();
            continue;
        }
        const QByteArray& conteudo = *lido;
        bool deOutraPasta = false;
        const QString fora = foraDaPasta(tipo, caminho, &deOutraPasta);
        if (!fora.isEmpty()) {
            // Not taken: a start that may write it is never held by this one.
            alheios << QStringList{id, nome, quando, fora, deOutraPasta ? QStringLiteral("S") : QString()};
            continue;
        }
        // The file is this start's once its receipt is: another start at
        // the same moment waits here, then finds it taken and says nothing.
        UnidadeDeTrabalho trabalho;
        if (!trabalho.iniciada())
            continue;
        const Resultado tomado = executa(
            QStringLiteral("UPDATE MORVALINE_RECIBO SET CAMINHO = NULL, CONTEUDO = NULL WHERE ID = ? AND CAMINHO IS NOT NULL"),
            {id});
        if (!tomado || tomado.afetadas != 1)
            continue;
        if (mesmoConteudo(caminho, conteudo)) {
            // Written by a start that stopped before it could say so.
            trabalho.commit();
            continue;
        }
        const QString recusa = destinoRecusado(tipo, caminho);
        if (!recusa.isEmpty()) {
            trabalho.rollback();
            naoGravados.insert(id, textos.size());
            textos << textoDeNaoGravado(nome, quando, recusa, dias);
            continue;
        }
        QString erro;
        if (!gravaSemSobrescrever(caminho, conteudo, &erro)) {
            trabalho.rollback();
            naoGravados.insert(id, textos.size());
            textos << QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida não pôde ser gravado: "
                                     "%2\nEle será gravado de novo quando o programa for aberto outra vez.")
                          .arg(nome, erro);
            continue;
        }
        // Written: should this commit fail, the next start finds the file
        // with the receipt's bytes and takes it as written.
        executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO_POR = ? WHERE ID = ?"), {estaAbertura(), id});
        trabalho.commit();
        textos << QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) foi gravado agora.")
                      .arg(nome, quando);
    }
    for (const QStringList& alheio : alheios) {
        const QString& id = alheio.at(0);
        // A start writing it holds its receipt until it is done: wait for
        // it (an update that changes nothing waits for that start's lock).
        {
            UnidadeDeTrabalho espera;
            if (espera.iniciada()) {
                executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO = GRAVADO WHERE ID = ? AND CAMINHO IS NOT NULL"),
                        {id});
                espera.rollback();
            }
        }
        const Resultado agora =
            executa(QStringLiteral("SELECT CAMINHO, GRAVADO_POR FROM MORVALINE_RECIBO WHERE ID = ?"), {id});
        if (agora && (agora.linhas.isEmpty() || agora.linhas.constFirst().value(0).isNull())) {
            const QString quem = agora.linhas.isEmpty() ? QString() : agora.linhas.constFirst().value(1).toString().trimmed();
            textos << (quem.isEmpty()
                           ? QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) foi gravado ou "
                                            "descartado por outra abertura do programa.")
                                 .arg(alheio.at(1), alheio.at(2))
                           : QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) foi gravado "
                                            "pela abertura do programa %3.")
                                 .arg(alheio.at(1), alheio.at(2), quem));
            continue;
        }
        naoGravados.insert(id, textos.size());
        if (alheio.at(4).isEmpty()) {
            textos << textoDeNaoGravado(alheio.at(1), alheio.at(2), alheio.at(3), dias);
            continue;
        }
        // A start in the file's folder writes it, perhaps one starting at
        // this very moment that has not taken it yet: this start cannot know
        // which, and says what it knows.
        textos << QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida (%2) não é gravado por "
                                 "esta abertura do programa: %3.\nUma abertura do programa que tenha a pasta dele como pasta "
                                 "desses arquivos o grava (se uma está começando agora, é ela); até lá ele fica guardado "
                                 "no banco de dados por até %4 dias.")
                      .arg(alheio.at(1), alheio.at(2), alheio.at(3))
                      .arg(dias);
    }
    // The families' data in a file that no workstation wrote back stays no
    // longer than the set age, whichever workstation's it was. Aged after
    // this start wrote what it could: its own file is written even when its
    // age by the clock (on an embedded database, this machine's) has passed.
    const Resultado velhos = executa(QStringLiteral("SELECT ID, CAMINHO, ESTACAO, GRAVADO FROM MORVALINE_RECIBO "
                                                    "WHERE CAMINHO IS NOT NULL "
                                                    "AND GRAVADO < DATEADD(DAY, -CAST(? AS INTEGER), CURRENT_TIMESTAMP) "
                                                    "ORDER BY GRAVADO"),
                                     {dias});
    for (const QSqlRecord& linha : velhos.linhas) {
        const Resultado descartado =
            executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET CAMINHO = NULL, CONTEUDO = NULL WHERE ID = ? AND CAMINHO IS NOT NULL"),
                    {linha.value(0).toString().trimmed()});
        if (!descartado || descartado.afetadas != 1)
            continue;
        const QString texto = QStringLiteral("O arquivo de remessa %1 de uma geração gravada e interrompida na estação %2 (%3) "
                                     "nunca foi gravado e foi descartado: passou de %4 dias.")
                          .arg(QDir::toNativeSeparators(linha.value(1).toString()), linha.value(2).toString().trimmed(),
                               linha.value(3).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")))
                          .arg(dias);
        // Dropped after this start failed to write it: one text says so.
        const QString id = linha.value(0).toString().trimmed();
        if (naoGravados.contains(id))
            textos[naoGravados.value(id)] = texto;
        else
            textos << texto;
    }
    return textos;
}

}  // namespace db
