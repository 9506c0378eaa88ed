#include "platform/ui/Formatos.h"

#include "platform/ui/Mascara.h"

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
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dataHoraBR(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QDate leDataBR(const QString& texto, bool* ok)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = forma.match(texto);
    QDate data;
    if (m.hasMatch()) {
        int ano = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            ano += ano < 50 ? 2000 : 1900;
        data = QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (ok)
        *ok = data.isValid();
    return data;
}

QString numeroBR(double valor, int casas)
{
    QString texto = brasil().toString(valor, 'f', casas);
    if (texto.startsWith(QLatin1Char('-')) && texto.contains(QRegularExpression(QStringLiteral("^-[0.,]*$"))))
        texto.remove(0, 1);  // no "-0,00"
    return texto;
}

QString dinheiroBR(double valor, int casas) { return numeroBR(valor, casas); }

QString numeroBR(db::Dinheiro valor, int casas)
{
    QString mascara = QStringLiteral("#,##0");
    if (casas > 0)
        mascara += QLatin1Char('.') + QString(casas, QLatin1Char('0'));
    return formataMascara(valor, mascara);
}

QString dinheiroBR(db::Dinheiro valor, int casas) { return numeroBR(valor, casas); }

double leNumeroBR(const QString& texto, bool* ok)
{
    QString t = texto.trimmed();
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool certo = false;
    const double valor = t.toDouble(&certo);
    if (ok)
        *ok = certo;
    return certo ? valor : 0.0;
}

QString nomeDoMes(int mes)
{
    static const QStringList nomes{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return nomes.value(mes - 1);
}

QString nomeDoMesMaiusculo(int mes) { return nomeDoMes(mes).toUpper(); }

QString nomeDoMesAbreviado(int mes) { return nomeDoMes(mes).left(3); }

}  // namespace ui
