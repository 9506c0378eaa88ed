#include "platform/ui/Mascara.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace ui {

namespace {

bool ehDigitoDaMascara(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

QString agrupaMilhares(const QString& inteiro)
{
    QString saida;
    const int n = int(inteiro.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            saida += QLatin1Char('.');
        saida += inteiro[i];
    }
    return saida;
}

bool ehMascaraDeData(const QString& mascara)
{
    return mascara.contains(QLatin1String("dd")) || mascara.contains(QLatin1String("yy"))
        || mascara.contains(QLatin1String("hh"));
}

// "nn" is the minutes of the masks; Qt calls them "mm" and the month "MM".
QString mascaraQtDeData(QString mascara)
{
    QString saida;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char('m'))
            saida += QLatin1Char('M');
        else if (c == QLatin1Char('n'))
            saida += QLatin1Char('m');
        else if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('h') || c == QLatin1Char('s')
                 || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char(' ') || c == QLatin1Char('.')
                 || c == QLatin1Char('-'))
            saida += c;
        else
            saida += QLatin1Char('\'') + QString(c) + QLatin1Char('\'');
    }
    return saida;
}

}  // namespace

QString formataMascara(double valor, const QString& mascara)
{
    const QString secao = mascara.section(QLatin1Char(';'), 0, 0);
    int primeiro = -1, ultimo = -1;
    for (int i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        if (ehDigitoDaMascara(c) || ((c == QLatin1Char('.') || c == QLatin1Char(',')) && primeiro >= 0)) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        } else if (c == QLatin1Char('.') && primeiro < 0 && i + 1 < secao.size() && ehDigitoDaMascara(secao[i + 1])) {
            primeiro = ultimo = i;
        }
    }
    if (primeiro < 0)
        return secao;
    const QString prefixo = secao.left(primeiro);
    const QString sufixo = secao.mid(ultimo + 1);
    const QString numero = secao.mid(primeiro, ultimo - primeiro + 1);

    const int ponto = int(numero.indexOf(QLatin1Char('.')));
    const QString parteInteira = ponto < 0 ? numero : numero.left(ponto);
    const QString parteDecimal = ponto < 0 ? QString() : numero.mid(ponto + 1);
    const bool milhares = parteInteira.contains(QLatin1Char(','));
    const int minimoInteiro = int(parteInteira.count(QLatin1Char('0')));
    int maximoDecimal = 0, minimoDecimal = 0;
    for (QChar c : parteDecimal) {
        if (ehDigitoDaMascara(c))
            ++maximoDecimal;
        if (c == QLatin1Char('0'))
            minimoDecimal = maximoDecimal;
    }

    // Rounded half away from zero on the decimal value as written, so that
    // 2.675 becomes 2,68 as on paper.
    const double escala = std::pow(10.0, maximoDecimal);
    double absoluto = std::fabs(valor) * escala;
    absoluto = std::floor(absoluto * (1.0 + 1e-12) + 0.5);
    QString digitos = QString::number(absoluto, 'f', 0);
    while (digitos.size() <= maximoDecimal)
        digitos.prepend(QLatin1Char('0'));
    QString inteiro = digitos.left(digitos.size() - maximoDecimal);
    QString decimais = digitos.right(maximoDecimal);
    while (decimais.size() > minimoDecimal && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    if (inteiro == QLatin1String("0") && minimoInteiro == 0)
        inteiro.clear();
    while (inteiro.size() < minimoInteiro)
        inteiro.prepend(QLatin1Char('0'));
    if (milhares)
        inteiro = agrupaMilhares(inteiro);
    QString texto = inteiro;
    if (!decimais.isEmpty())
        texto += QLatin1Char(',') + decimais;
    const bool zero = absoluto == 0;
    return prefixo + (valor < 0 && !zero ? QStringLiteral("-") : QString()) + texto + sufixo;
}

QString formataValor(const QVariant& valor, const QString& mascara)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(mascaraQtDeData(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(
            mascaraQtDeData(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (mascara.isEmpty() || ehMascaraDeData(mascara))
            return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        return formataMascara(valor.toDouble(), mascara);
    default:
        break;
    }
    return valor.toString();
}

}  // namespace ui
