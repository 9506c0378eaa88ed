#include "platform/ui/Mascara.h"

#include "db/PotenciaDeDez.h"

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

namespace {

// A number mask cut into the text around the digits and the digits' rules.
struct MascaraNumerica {
    bool numerica = false;
    QString secao, prefixo, sufixo;
    bool milhares = false;
    int minimoInteiro = 0, maximoDecimal = 0, minimoDecimal = 0;
};

MascaraNumerica leMascara(const QString& mascara)
{
    MascaraNumerica m;
    m.secao = mascara.section(QLatin1Char(';'), 0, 0);
    const QString& secao = m.secao;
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
        return m;
    m.numerica = true;
    m.prefixo = secao.left(primeiro);
    m.sufixo = secao.mid(ultimo + 1);
    const QString numero = secao.mid(primeiro, ultimo - primeiro + 1);

    const int ponto = int(numero.indexOf(QLatin1Char('.')));
    const QString parteInteira = ponto < 0 ? numero : numero.left(ponto);
    const QString parteDecimal = ponto < 0 ? QString() : numero.mid(ponto + 1);
    m.milhares = parteInteira.contains(QLatin1Char(','));
    m.minimoInteiro = int(parteInteira.count(QLatin1Char('0')));
    for (QChar c : parteDecimal) {
        if (ehDigitoDaMascara(c))
            ++m.maximoDecimal;
        if (c == QLatin1Char('0'))
            m.minimoDecimal = m.maximoDecimal;
    }
    return m;
}

// A report formats column after column with the same few masks: the last
// ones read, on this thread, are kept read.
const MascaraNumerica& mascaraLida(const QString& mascara)
{
    struct Lida {
        bool usada = false;
        QString mascara;
        MascaraNumerica m;
    };
    thread_local Lida lidas[4];
    thread_local int proxima = 0;
    for (const Lida& l : lidas)
        if (l.usada && l.mascara == mascara)
            return l.m;
    Lida& nova = lidas[proxima];
    proxima = (proxima + 1) % 4;
    nova = Lida{true, mascara, leMascara(mascara)};
    return nova.m;
}

// The digits of the absolute value already scaled to the mask's decimals.
QString escreve(const MascaraNumerica& m, QString digitos, bool negativo)
{
    const bool zero = digitos.count(QLatin1Char('0')) == digitos.size();
    while (digitos.size() <= m.maximoDecimal)
        digitos.prepend(QLatin1Char('0'));
    QString inteiro = digitos.left(digitos.size() - m.maximoDecimal);
    QString decimais = digitos.right(m.maximoDecimal);
    while (decimais.size() > m.minimoDecimal && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    if (inteiro == QLatin1String("0") && m.minimoInteiro == 0)
        inteiro.clear();
    while (inteiro.size() < m.minimoInteiro)
        inteiro.prepend(QLatin1Char('0'));
    if (m.milhares)
        inteiro = agrupaMilhares(inteiro);
    QString texto = inteiro;
    if (!decimais.isEmpty())
        texto += QLatin1Char(',') + decimais;
    return m.prefixo + (negativo && !zero ? QStringLiteral("-") : QString()) + texto + m.sufixo;
}

}  // namespace

QString formataMascara(double valor, const QString& mascara)
{
    const MascaraNumerica& m = mascaraLida(mascara);
    if (!m.numerica)
        return m.secao;
    // Rounded half away from zero on the decimal value as written, so that
    // 2.675 becomes 2,68 as on paper.
    const double escala = db::potenciaDeDez(m.maximoDecimal);
    double absoluto = std::fabs(valor) * escala;
    absoluto = std::floor(absoluto * (1.0 + 1e-12) + 0.5);
    return escreve(m, QString::number(absoluto, 'f', 0), valor < 0);
}

QString formataMascara(db::Dinheiro valor, const QString& mascara)
{
    const MascaraNumerica& m = mascaraLida(mascara);
    if (!m.numerica)
        return m.secao;
    // Exact: the units scaled to the mask's decimals, a half going away from zero.
    const qint64 unidades = valor.unidades();
    quint64 absoluto = unidades < 0 ? quint64(-(unidades + 1)) + 1 : quint64(unidades);
    QString sufixoDeZeros;
    if (m.maximoDecimal < 4) {
        quint64 divisor = 1;
        for (int i = m.maximoDecimal; i < 4; ++i)
            divisor *= 10;
        absoluto = absoluto / divisor + (absoluto % divisor >= (divisor + 1) / 2 ? 1 : 0);
    } else {
        sufixoDeZeros = QString(m.maximoDecimal - 4, QLatin1Char('0'));
    }
    return escreve(m, QString::number(absoluto) + sufixoDeZeros, unidades < 0);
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
