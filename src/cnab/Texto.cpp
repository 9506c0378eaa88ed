#include "cnab/Texto.h"

namespace cnab {

QString TiraAcentos(const QString& texto)
{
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
