#include "db/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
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

QStringList linhasDoTexto(const QByteArray& bytes)
{
    QString texto = QString::fromUtf8(bytes);
    if (texto.startsWith(QChar(0xfeff)))
        texto.remove(0, 1);
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString& linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    }
    return linhas;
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
    const QStringList linhas = linhasDoTexto(entrada.readAll());
    for (int i = 0; i < linhas.size(); ++i) {
        QString valor;
        bool ruim = false;
        const QString chave = chaveDaLinha(linhas[i], &valor, &ruim);
        if (ruim)
            leitura.problemas << QStringLiteral("%1, linha %2: não é CHAVE=valor: %3").arg(arquivo).arg(i + 1).arg(linhas[i].trimmed());
        else if (!chave.isEmpty())
            leitura.valores.insert(chave, valor);
    }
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
        linhas = linhasDoTexto(entrada.readAll());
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
