/*
 * Prepares texts for the fixed columns of bank files: it strips accents, picks out digits, splits
 * a CEP and turns a finished record into bytes. The two byte conversions write exactly one byte
 * for each QChar, which keeps every later column of a record in its place.
 */
#include "cnab/Texto.h"

namespace cnab {

QString TiraAcentos(const QString& texto)
{
    // The two strings pair up by position, so a letter added to one needs its plain form at the
    // same place in the other.
    static const QString com = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString sem = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString r = texto;
    for (QChar& ch : r) {
        const qsizetype p = com.indexOf(ch);
        if (p >= 0)
            ch = sem.at(p);
    }
    return r;
}

QString PrefixoDoCep(const QString& cep) { return cep.trimmed().left(5); }

QString SufixoDoCep(const QString& cep)
{
    const QString t = cep.trimmed();
    // The suffix starts after the hyphen if there is one: index 6 in "01310-123", index 5 in
    // "01310123", both giving "123".
    return t.mid(t.mid(5, 1) == QLatin1String("-") ? 6 : 5, 3);
}

QString SoNumeros(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return texto;
    QString r;
    for (QChar ch : texto)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            r += ch;
    return r;
}

QString TipoDeInscricao(const QString& numero)
{
    // Only digits count: a CPF written with dots and hyphen has 14 characters but 11 digits, so it
    // gives "01".
    int digitos = 0;
    for (QChar ch : numero)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ++digitos;
    return digitos > 11 ? QStringLiteral("02") : QStringLiteral("01");
}

namespace {

// The plain character a bank reads in place of a character outside ASCII; 0
// when there is none.
char simplesParaOBanco(QChar ch)
{
    switch (ch.unicode()) {
    case 0x00BA: case 0x00B0:  // "º", and the degree sign typed for it
        return 'O';
    case 0x00AA:  // "ª"
        return 'A';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
        return '-';
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x00B4:
        return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x201F:
        return '"';
    default:
        break;
    }
    // A letter with an accent: the letter without it ("Á" is "A", "ç" is "c").
    if (!ch.isLetter())
        return 0;
    // "Á" decomposes into "A" and a combining accent, and the first is taken. A letter without a
    // decomposition, such as "ø", gives 0 and so a blank.
    const QString decomposto = ch.decomposition();
    if (!decomposto.isEmpty() && decomposto.at(0).unicode() >= 0x20 && decomposto.at(0).unicode() < 0x7f)
        return char(decomposto.at(0).unicode());
    return 0;
}

}  // namespace

QByteArray paraCaracteresDoBanco(const QString& texto)
{
    // The array starts uninitialized, so each pass must write one byte. A character outside the
    // 16-bit range is two QChars and becomes two blanks.
    QByteArray r(texto.size(), Qt::Uninitialized);
    char* saida = r.data();
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        const char c = u >= 0x20 && u < 0x7f ? char(u) : simplesParaOBanco(ch);
        *saida++ = c ? c : ' ';
    }
    return r;
}

QByteArray paraLatin1(const QString& texto)
{
    QByteArray r(texto.size(), Qt::Uninitialized);
    char* saida = r.data();
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0x7f)
            *saida++ = ' ';
        else if (u > 0xff)
            *saida++ = '?';
        else
            *saida++ = char(u);
    }
    return r;
}

}  // namespace cnab
