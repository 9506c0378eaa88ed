#include "db/Configuracao.h"

#include "cnab/Linhas.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <functional>
#include <utility>

namespace db {

namespace {

QString arquivoDaPasta() { return QDir::current().filePath(QStringLiteral("morvaline.conf")); }

// The key of a "KEY=value" line (upper case), or empty for blank lines,
// comments and section headers; a line that is none of these sets *ruim.
QString chaveDaLinha(const QString& linha, QString* valor, bool* ruim)
{
    *ruim = false;
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))
        || (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))))
        return {};
    const int igual = t.indexOf(QLatin1Char('='));
    const QString chave = igual < 0 ? QString() : t.left(igual).trimmed().toUpper();
    if (chave.isEmpty()) {
        *ruim = true;
        return {};
    }
    *valor = t.mid(igual + 1).trimmed();
    return chave;
}

// The longest line of the settings file: a longer one is no setting the
// program wrote or a person typed.
constexpr qint64 kMaiorLinhaDaConfiguracao = 4096;

// Each line of the file in turn (UTF-8, CR LF or LF, numbered from 1), read
// a line at a time in a fixed amount of memory whatever the file's size. A
// line longer than kMaiorLinhaDaConfiguracao is not taken: it comes empty,
// with `longa` set.
bool cadaLinhaDoArquivo(QFile& entrada, const std::function<void(int numero, const QString& linha, bool longa)>& faz,
                        QString* erro)
{
    cnab::LeitorDeLinhas leitor(entrada, nullptr, kMaiorLinhaDaConfiguracao);
    QString bruta;
    while (leitor.proxima(bruta)) {
        QString linha = QString::fromUtf8(bruta.toLatin1());
        if (leitor.numero() == 1 && linha.startsWith(QChar(0xfeff)))
            linha.remove(0, 1);
        const bool longa = leitor.tamanho() > kMaiorLinhaDaConfiguracao;
        if (longa)
            linha.clear();
        faz(leitor.numero(), linha, longa);
    }
    *erro = leitor.erro();
    return erro->isEmpty();
}

// The file's lines, for rewriting it; the numbers of the lines too long to
// be taken go to *longas.
bool linhasDoArquivo(QFile& entrada, QStringList* linhas, QList<int>* longas, QString* erro)
{
    return cadaLinhaDoArquivo(
        entrada,
        [&](int numero, const QString& linha, bool longa) {
            if (longa)
                *longas << numero;
            *linhas << linha;
        },
        erro);
}

// The most lines a reading reports: a file of many more is no settings
// file, and the message at start-up names the first ones and counts the rest.
constexpr int kMaisProblemas = 20;

QString linhaLonga(const QString& arquivo, int linha)
{
    return QStringLiteral("%1, linha %2: tem mais de %3 caracteres e não foi lida").arg(arquivo).arg(linha).arg(kMaiorLinhaDaConfiguracao);
}

}  // namespace

LeituraDaConfiguracao leConfiguracao(const QString& arquivo)
{
    LeituraDaConfiguracao leitura;
    QFile entrada(arquivo);
    if (!entrada.exists())
        return leitura;
    if (!entrada.open(QIODevice::ReadOnly)) {
        leitura.problemas << QStringLiteral("%1 não pôde ser lido: %2").arg(arquivo, entrada.errorString());
        return leitura;
    }
    int outros = 0;
    const auto problema = [&](const QString& texto) {
        if (leitura.problemas.size() < kMaisProblemas)
            leitura.problemas << texto;
        else
            ++outros;
    };
    QString erro;
    const bool lido = cadaLinhaDoArquivo(
        entrada,
        [&](int numero, const QString& linha, bool longa) {
            if (longa) {
                problema(linhaLonga(arquivo, numero));
                return;
            }
            QString valor;
            bool ruim = false;
            const QString chave = chaveDaLinha(linha, &valor, &ruim);
            if (ruim)
                problema(QStringLiteral("%1, linha %2: não é CHAVE=valor: %3").arg(arquivo).arg(numero).arg(linha.trimmed()));
            else if (!chave.isEmpty())
                leitura.valores.insert(chave, valor);
        },
        &erro);
    if (outros > 0)
        leitura.problemas << QStringLiteral("%1: mais %2 linha(s) com problemas.").arg(arquivo).arg(outros);
    if (!lido)
        leitura.problemas.prepend(QStringLiteral("%1 não pôde ser lido: %2").arg(arquivo, erro));
    return leitura;
}

QString configuracao(const QString& chave, const QString& padrao)
{
    const QByteArray ambiente = "MORVALINE_" + chave.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(ambiente.constData()))
        return qEnvironmentVariable(ambiente.constData());
    return leConfiguracao(arquivoDaPasta()).valores.value(chave.toUpper(), padrao);
}

QStringList problemasDaConfiguracao() { return leConfiguracao(arquivoDaPasta()).problemas; }

bool gravaConfiguracao(const QString& arquivo, const QMap<QString, QString>& valores, QString* erro)
{
    QStringList linhas;
    QFile entrada(arquivo);
    if (entrada.exists()) {
        if (!entrada.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = QStringLiteral("%1 não pôde ser lido: %2").arg(arquivo, entrada.errorString());
            return false;
        }
        // A line too long to be read would be lost on writing: the file is
        // left as it is.
        QList<int> longas;
        QString falha;
        if (!linhasDoArquivo(entrada, &linhas, &longas, &falha) || !longas.isEmpty()) {
            if (erro)
                *erro = longas.isEmpty() ? QStringLiteral("%1 não pôde ser lido: %2").arg(arquivo, falha)
                                         : linhaLonga(arquivo, longas.first()) + QStringLiteral("; corrija-a antes de gravar.");
            return false;
        }
        entrada.close();
        while (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
    }
    QMap<QString, QString> faltando = valores;
    QStringList novas;
    for (const QString& linha : std::as_const(linhas)) {
        QString valor;
        bool ruim = false;
        const QString chave = chaveDaLinha(linha, &valor, &ruim);
        if (!chave.isEmpty() && faltando.contains(chave))
            novas << chave + QLatin1Char('=') + faltando.take(chave);
        else if (chave.isEmpty() || !valores.contains(chave))
            novas << linha;  // a repeated key being set is left out
    }
    linhas = novas;
    for (auto it = faltando.cbegin(); it != faltando.cend(); ++it)
        linhas << it.key() + QLatin1Char('=') + it.value();
    QSaveFile saida(arquivo);
    const bool ok = saida.open(QIODevice::WriteOnly) && saida.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0
                    && saida.commit()
                    && QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ok && erro)
        *erro = QStringLiteral("%1 não pôde ser gravado: %2").arg(arquivo, saida.errorString());
    return ok;
}

QString pastaDoAliasfina()
{
    return QDir::cleanPath(
        QDir::current().absoluteFilePath(configuracao(QStringLiteral("PASTA_ALIASFINA"), QStringLiteral("."))));
}

}  // namespace db
