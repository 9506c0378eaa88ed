#include "platform/ui/Mascara.h"

#include "db/PotenciaDeDez.h"

#include <QDate>
#include <QDateTime>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool ehDigitoDaMascara(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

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
    bool deData = false;  // a date mask: a number under it is written plain
    bool numerica = false;
    QString secao, prefixo, sufixo;
    bool milhares = false;
    int minimoInteiro = 0, maximoDecimal = 0, minimoDecimal = 0;
};

MascaraNumerica leMascara(const QString& mascara)
{
    MascaraNumerica m;
    m.deData = ehMascaraDeData(mascara);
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

// The digits of the absolute value already scaled to the mask's decimals,
// written straight into the text: the reports format every value they print
// through here.
QString escreve(const MascaraNumerica& m, QStringView digitos, bool negativo)
{
    const qsizetype n = digitos.size();
    const bool zero = std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c == QLatin1Char('0'); });
    // Zeros before the digits until there is one above the decimals.
    const qsizetype total = std::max<qsizetype>(n, m.maximoDecimal + 1);
    const qsizetype antes = total - n;
    auto digito = [&](qsizetype k) { return k < antes ? QLatin1Char('0') : digitos[k - antes]; };
    const qsizetype fimDoInteiro = total - m.maximoDecimal;
    qsizetype fimDosDecimais = total;
    while (fimDosDecimais - fimDoInteiro > m.minimoDecimal && digito(fimDosDecimais - 1) == QLatin1Char('0'))
        --fimDosDecimais;
    qsizetype inicio = 0;
    while (fimDoInteiro - inicio > 1 && digito(inicio) == QLatin1Char('0'))
        ++inicio;
    qsizetype tamanho = fimDoInteiro - inicio;
    if (tamanho == 1 && digito(inicio) == QLatin1Char('0') && m.minimoInteiro == 0)
        tamanho = 0;
    const qsizetype zerosAEsquerda = std::max<qsizetype>(0, m.minimoInteiro - tamanho);
    const qsizetype inteiro = zerosAEsquerda + tamanho;

    QString texto;
    texto.reserve(m.prefixo.size() + 1 + inteiro + inteiro / 3 + 1 + (fimDosDecimais - fimDoInteiro) + m.sufixo.size());
    texto += m.prefixo;
    if (negativo && !zero)
        texto += QLatin1Char('-');
    for (qsizetype i = 0; i < inteiro; ++i) {
        if (m.milhares && i > 0 && (inteiro - i) % 3 == 0)
            texto += QLatin1Char('.');
        texto += i < zerosAEsquerda ? QLatin1Char('0') : digito(inicio + i - zerosAEsquerda);
    }
    if (fimDosDecimais > fimDoInteiro) {
        texto += QLatin1Char(',');
        for (qsizetype k = fimDoInteiro; k < fimDosDecimais; ++k)
            texto += digito(k);
    }
    texto += m.sufixo;
    return texto;
}

// The decimal digits of n, added to the end of `saida`.
using Digitos = QVarLengthArray<char16_t, 40>;
void acrescentaDigitos(Digitos& saida, quint64 n)
{
    char16_t digitos[20];
    qsizetype inicio = 20;
    do {
        digitos[--inicio] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    saida.append(digitos + inicio, 20 - inicio);
}

QString numeroNaMascara(double valor, const MascaraNumerica& m)
{
    if (!m.numerica)
        return m.secao;
    // Rounded half away from zero on the decimal value as written, so that
    // 2.675 becomes 2,68 as on paper.
    const double escala = db::potenciaDeDez(m.maximoDecimal);
    double absoluto = std::fabs(valor) * escala;
    absoluto = std::floor(absoluto * (1.0 + 1e-12) + 0.5);
    // A whole number below 2^63 is exact as an integer: its digits are
    // written here, any other (and NaN) as Qt writes it.
    if (!(absoluto < 9.2e18))
        return escreve(m, QString::number(absoluto, 'f', 0), valor < 0);
    Digitos digitos;
    acrescentaDigitos(digitos, quint64(absoluto));
    return escreve(m, QStringView(digitos.constData(), digitos.size()), valor < 0);
}

}  // namespace

QString formataMascara(double valor, const QString& mascara)
{
    return numeroNaMascara(valor, mascaraLida(mascara));
}

QString formataMascara(db::Dinheiro valor, const QString& mascara)
{
    const MascaraNumerica& m = mascaraLida(mascara);
    if (!m.numerica)
        return m.secao;
    // Exact: the units scaled to the mask's decimals, a half going away from zero.
    const qint64 unidades = valor.unidades();
    quint64 absoluto = unidades < 0 ? quint64(-(unidades + 1)) + 1 : quint64(unidades);
    if (m.maximoDecimal < 4) {
        quint64 divisor = 1;
        for (int i = m.maximoDecimal; i < 4; ++i)
            divisor *= 10;
        absoluto = absoluto / divisor + (absoluto % divisor >= (divisor + 1) / 2 ? 1 : 0);
    }
    // Its digits, then the zeros of decimals past the fourth.
    Digitos digitos;
    acrescentaDigitos(digitos, absoluto);
    for (int i = 4; i < m.maximoDecimal; ++i)
        digitos.append(u'0');
    return escreve(m, QStringView(digitos.constData(), digitos.size()), unidades < 0);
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
        // No mask, or a date's: the number as it stands.
        if (!mascara.isEmpty())
            if (const MascaraNumerica& m = mascaraLida(mascara); !m.deData)
                return numeroNaMascara(valor.toDouble(), m);
        return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        break;
    }
    return valor.toString();
}

}  // namespace ui
