/*
 * Builds bank return files in memory, record by record, and offers a device whose content changes
 * between two readings. The constructor writes the header, detalhe and linha append lines, and
 * conteudo closes the file with a trailer. A shared counter numbers the records built here, so
 * they must be added in file order.
 */
#include "ArquivoDeRetornoDeTeste.h"

#include <algorithm>

QString ArquivoDeRetornoDeTeste::registro(QChar tipo, int sequencia)
{
    QString linha(400, QLatin1Char(' '));
    linha[0] = tipo;
    poe(linha, 395, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
    return linha;
}

void ArquivoDeRetornoDeTeste::poe(QString& linha, int de, const QString& valor)
{
    // Columns count from 1: column 77 is index 76. A value that fits keeps the record at 400
    // characters.
    linha.replace(de - 1, valor.size(), valor);
}

ArquivoDeRetornoDeTeste::ArquivoDeRetornoDeTeste(const QString& bancoDoLeiaute, const QString& bancoDoHeader)
    : banco_(bancoDoLeiaute)
{
    QString h = registro(QLatin1Char('0'), sequencia_++);
    poe(h, 2, QStringLiteral("2RETORNO01COBRANCA"));
    poe(h, 77, bancoDoHeader.isEmpty() ? bancoDoLeiaute : bancoDoHeader);
    linha(h);
}

ArquivoDeRetornoDeTeste& ArquivoDeRetornoDeTeste::detalhe(const DetalheDeTeste& d)
{
    QString l = registro(d.tipo, sequencia_++);
    const bool bb = banco_ == QLatin1String("001");
    // The bank given to the constructor chooses the columns here, whatever bank the header names.
    poe(l, banco_ == QLatin1String("341") ? 86 : bb ? 63 : 71, d.nossoNumero);
    if (!bb)
        poe(l, 109, d.ocorrencia);
    poe(l, 111, d.pagamento);
    if (!d.empresa.isEmpty())
        poe(l, 21, d.empresa);
    if (!d.contaItau.isEmpty())
        poe(l, 18, d.contaItau);
    poe(l, 254, d.valor);
    poe(l, 267, d.multa);
    poe(l, bb ? 176 : 296, d.credito);
    if (bb)
        poe(l, 306, d.liquido);
    return linha(l);
}

ArquivoDeRetornoDeTeste& ArquivoDeRetornoDeTeste::linha(const QString& texto)
{
    linhas_ += texto.toLatin1() + "\r\n";
    return *this;
}

ArquivoDeRetornoDeTeste& ArquivoDeRetornoDeTeste::empresaDoHeader(const QString& codigo)
{
    // Index 26 is column 27 of the header, the first line in the buffer.
    linhas_.replace(26, codigo.size(), codigo.toLatin1());
    return *this;
}

QByteArray ArquivoDeRetornoDeTeste::semTrailler() const { return linhas_; }

QByteArray ArquivoDeRetornoDeTeste::conteudo() const
{
    // The counter is read but not advanced, so repeated calls give the same bytes.
    return linhas_ + registro(QLatin1Char('9'), sequencia_).toLatin1() + "\r\n";
}

ArquivoQueMuda::ArquivoQueMuda(QByteArray antes, QByteArray depois) : antes_(std::move(antes)), depois_(std::move(depois))
{
    // Unbuffered, so that QIODevice keeps no old bytes that would hide the change.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool ArquivoQueMuda::seek(qint64 posicao)
{
    // Seeking to the start before any byte was read changes nothing.
    if (posicao == 0 && lido_)
        trocou_ = true;
    posicao_ = posicao;
    return QIODevice::seek(posicao);
}

qint64 ArquivoQueMuda::readData(char* dados, qint64 maximo)
{
    const QByteArray& conteudo = atual();
    const qint64 quantos = qBound<qint64>(0, conteudo.size() - posicao_, maximo);
    std::copy_n(conteudo.constData() + posicao_, quantos, dados);
    posicao_ += quantos;
    lido_ = lido_ || quantos > 0;
    return quantos;
}
