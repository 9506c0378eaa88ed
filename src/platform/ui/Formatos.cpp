/*
 * Turns dates, numbers and amounts into Brazilian text and reads them back, and words the messages
 * for input that is refused. The readers report success through ok, apart from the value, because
 * a null date or 0.0 alone does not tell a refusal from an empty box or a typed zero. The
 * functions at the end fold accents and case away to sort and search names.
 */
#include "platform/ui/Formatos.h"

#include "platform/ui/Mascara.h"
#include "platform/ui/TextoDigitado.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace ui {

namespace {

const QLocale& brasil()
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

}  // namespace

QString dataBR(const QDate& data)
{
    if (!data.isValid())
        return {};
    int d = 0, m = 0, a = 0;
    data.getDate(&a, &m, &d);
    // Written digit by digit: reports print a date on every row, and a
    // format string is parsed anew on every call.
    if (a < 1 || a > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    // The digits are taken by division: 2025 gives 2, 0, 2 and 5. The array has no terminator,
    // hence the explicit length of 10.
    const char16_t texto[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'/', char16_t(u'0' + m / 10),
                                char16_t(u'0' + m % 10), u'/', char16_t(u'0' + a / 1000), char16_t(u'0' + a / 100 % 10),
                                char16_t(u'0' + a / 10 % 10), char16_t(u'0' + a % 10)};
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString dataHoraBR(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QDate leDataBR(const QString& texto, bool* ok)
{
    // The year has two or four digits; three are refused.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = forma.match(texto);
    QDate data;
    if (m.hasMatch()) {
        int ano = m.captured(3).toInt();
        // Two-digit years turn at 50: "49" is 2049 and "50" is 1950.
        if (m.captured(3).size() == 2)
            ano += ano < 50 ? 2000 : 1900;
        // The pattern lets 31/02/2025 through; QDate makes it an invalid date, and ok comes out
        // false.
        data = QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (ok)
        *ok = data.isValid();
    return data;
}

QDate leDataDaCelula(const QString& texto, bool* ok)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*\\d{1,2}/\\d{1,2}/\\d{4}\\s*$"));
    bool certo = forma.match(texto).hasMatch();
    // The pattern only insists on the four-digit year, so "10/03/25" stops here. leDataBR then
    // overwrites certo with whether the day exists.
    const QDate data = certo ? leDataBR(texto, &certo) : QDate();
    if (ok)
        *ok = certo;
    return data;
}

QDate leDataDaCaixa(const QString& texto, bool* ok)
{
    // A box with nothing but slashes and blanks counts as left empty: ok is true and the date is
    // null, so a caller has to look at both.
    if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty()) {
        if (ok)
            *ok = true;
        return {};
    }
    return leDataDaCelula(texto, ok);
}

QString dataInvalida(const QString& rotulo, const QString& texto)
{
    return QStringLiteral("%1 \"%2\" não é uma data válida. Escreva dia, mês e o ano com quatro algarismos "
                          "(10/03/2025).")
        .arg(rotulo, texto.trimmed());
}

QString numeroBR(double valor, int casas)
{
    QString texto = brasil().toString(valor, 'f', casas);
    // Rounding causes this: -0.001 with two places comes out as "-0,00". The pattern allows only
    // zeros and separators after the sign, so "-0,01" keeps it.
    if (texto.startsWith(QLatin1Char('-')) && texto.contains(QRegularExpression(QStringLiteral("^-[0.,]*$"))))
        texto.remove(0, 1);  // no "-0,00"
    return texto;
}

QString dinheiroBR(double valor, int casas) { return numeroBR(valor, casas); }

QString numeroBR(db::Dinheiro valor, int casas)
{
    // Masks are written with "," for thousands and "." for decimals: two places give "#,##0.00",
    // none gives "#,##0".
    QString mascara = QStringLiteral("#,##0");
    if (casas > 0)
        mascara += QLatin1Char('.') + QString(casas, QLatin1Char('0'));
    return formataMascara(valor, mascara);
}

QString dinheiroBR(db::Dinheiro valor, int casas) { return numeroBR(valor, casas); }

QString percentualBR(db::Dinheiro valor) { return formataMascara(valor, QStringLiteral("#########0.00##")); }

// The Brazilian way only: "." groups thousands in threes, "," is the decimal
// mark. "1.150" is one thousand one hundred and fifty; "1.15" or "1150.50"
// could be read two ways and are refused, as is any text that is no number.
double leNumeroBR(const QString& texto, bool* ok)
{
    static const QRegularExpression forma(
        QStringLiteral("^[-+]?(?:\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,\\d+)?$"));
    // The pattern above also matches an empty text or a lone sign, so at least one digit is asked
    // for as well. ",5" passes and reads as 0.5.
    static const QRegularExpression algarismo(QStringLiteral("\\d"));
    QString t = texto.trimmed();
    bool certo = forma.match(t).hasMatch() && t.contains(algarismo);
    double valor = 0.0;
    if (certo) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        valor = t.toDouble(&certo);
    }
    if (ok)
        *ok = certo;
    return certo ? valor : 0.0;
}

QString numeroInvalido(const QString& rotulo, const QString& texto)
{
    return QStringLiteral("%1 \"%2\" não é um valor válido. Escreva os milhares com ponto e os centavos com "
                          "vírgula (1.150,00).")
        .arg(rotulo, texto.trimmed());
}

QString percentualComCasasDemais(const QString& rotulo, const QString& texto)
{
    const QString t = texto.trimmed();
    // Only the characters after the last comma are counted; whether the text is a number at all is
    // not judged here. An empty answer means there is no objection.
    const qsizetype virgula = t.lastIndexOf(QLatin1Char(','));
    if (virgula < 0 || t.size() - virgula - 1 <= db::casasDoPercentual)
        return {};
    return QStringLiteral("O campo \"%1\" aceita no máximo %2 casas decimais; corrija-o antes de gravar.")
        .arg(rotulo)
        .arg(db::casasDoPercentual);
}

QString descontoRecusado(const QString& rotulo, const QString& texto)
{
    if (QString casas = percentualComCasasDemais(rotulo, texto); !casas.isEmpty())
        return casas;
    bool ok = false;
    const double valor = leNumeroBR(texto, &ok);
    // A text that is no number also gets an empty answer, so the caller learns that only from
    // leNumeroBR. Both ends, 0 and 100, are accepted.
    if (!ok || (valor >= 0 && valor <= 100))
        return {};
    return QStringLiteral("O campo \"%1\" aceita de 0 a 100; corrija-o antes de gravar.").arg(rotulo);
}

// Pads to two digits but does not cut: 7 gives "07" and 123 stays "123".
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString doisDigitos(const QString& digitado)
{
    bool ok = false;
    const int n = digitado.trimmed().toInt(&ok);
    // Anything but a whole number from 0 to 99 becomes "00".
    return doisDigitos(ok && n >= 0 && n < 100 ? n : 0);
}

QString nomeDoMes(int mes)
{
    static const QStringList nomes{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    // value() gives an empty text for an index outside the list, so month 0 or 13 has no name
    // instead of failing.
    return nomes.value(mes - 1);
}

QString nomeDoMesMaiusculo(int mes) { return nomeDoMes(mes).toUpper(); }

QString nomeDoMesAbreviado(int mes) { return nomeDoMes(mes).left(3); }

QString mesDoTitulo(const QDate& CARDATVEN) { return CARDATVEN.isValid() ? nomeDoMesMaiusculo(CARDATVEN.month()) : QString(); }

namespace {

// The text without its accents (each letter's decomposed marks dropped) and
// in upper case.
QString dobrado(const QString& texto)
{
    QString sem;
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    sem.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            sem += c;
    return sem.toUpper();
}

}  // namespace

// The folded name leads, so accents and case do not affect the order until two names are otherwise
// equal; the name itself then decides. Character 1 sorts below the blank, which puts "Ana" before
// "Ana Maria" when keys are compared by character code.
QString ordemDoNome(const QString& nome) { return dobrado(nome) + QChar(1) + nome; }

bool comecaCom(const QString& nome, const QString& digitado)
{
    // Both sides are folded, so "joao" finds "João". Every text starts with an empty one, so
    // without the first test an empty search would match all names.
    return !digitado.isEmpty() && dobrado(nome).startsWith(dobrado(digitado));
}

}  // namespace ui
