/*
 * Builds fixed-width records from field tables and reads them back. monta() walks a layout's
 * fields in order, looks each value up by name, has formata() turn it into text and accepts the
 * text only at the field's exact width, so one bad field rejects the whole record.
 * verificaLayout() checks that a table covers its columns without gaps or overlaps. For reading,
 * le() cuts a line into named texts, which soAlgarismos(), dataDdmmaa() and centavos() can then
 * check and convert.
 */
#include "cnab/Registro.h"

#include "cnab/Texto.h"

#include <QDate>
#include <QHash>

namespace cnab {

namespace {

QString texto(const QVariant& valor, int opcoes)
{
    QString t = valor.toString();
    if (opcoes & SemAcento)
        t = TiraAcentos(t);
    return t;
}

// The field's text from its value, or a null QString with erro filled when
// the value cannot be laid out.
QString formata(const Campo& c, const QVariant& valor, QString* erro)
{
    const int w = c.largura();
    switch (c.forma) {
    case Forma::Literal:
        // leftJustified() pads but does not cut. Here and in the forms below that have no left(w),
        // a text that is too long keeps its length, and monta() rejects it.
        return QString::fromUtf8(c.valor).leftJustified(w, QLatin1Char(' '));
    case Forma::Brancos:
        return QString(w, QLatin1Char(' '));
    case Forma::Zeros:
        return QString(w, QLatin1Char('0'));
    // Neither padded nor cut: the value must already have the field's width.
    case Forma::Copia:
        return texto(valor, c.opcoes);
    case Forma::Texto:
        return texto(valor, c.opcoes).left(w).leftJustified(w, QLatin1Char(' '));
    case Forma::TextoSemCorte:
        // preencheAte, when set, replaces the field's width as the padding target.
        return texto(valor, c.opcoes).leftJustified(c.preencheAte > 0 ? c.preencheAte : w, QLatin1Char(' '));
    case Forma::ZerosADireita:
        return texto(valor, c.opcoes).leftJustified(w, QLatin1Char('0'));
    case Forma::ZerosADireitaCorta:
        return texto(valor, c.opcoes).left(w).leftJustified(w, QLatin1Char('0'));
    case Forma::Numero: {
        QString digitos;
        // Punctuation is dropped: "12.345-6" in 8 columns becomes "00123456".
        for (QChar ch : texto(valor, c.opcoes))
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                digitos += ch;
        return digitos.rightJustified(w, QLatin1Char('0'));
    }
    case Forma::Inteiro:
    case Forma::Sequencia: {
        const qint64 n = valor.toLongLong();
        if (n < 0) {
            *erro = QStringLiteral("valor negativo");
            return {};
        }
        return QString::number(n).rightJustified(w, QLatin1Char('0'));
    }
    case Forma::Valor13: {
        const qint64 v = valor.toLongLong();
        if (v < 0) {
            *erro = QStringLiteral("valor negativo");
            return {};
        }
        // The value is in hundredths: 123456 becomes "00000001234" and "56", 13 columns with no
        // separator.
        return QString::number(v / 100).rightJustified(11, QLatin1Char('0'))
               + QString::number(v % 100).rightJustified(2, QLatin1Char('0'));
    }
    case Forma::Data: {
        const QDate d = valor.toDate();
        if (!d.isValid()) {
            *erro = QStringLiteral("data inválida");
            return {};
        }
        const auto dois = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
        // 5 March 2024 becomes "050324".
        return dois(d.day()) + dois(d.month()) + dois(d.year() % 100);
    }
    }
    return {};
}

// The value names of the field tables are constants: each is converted once.
const QString& nomeDoValor(const char* valor)
{
    // The key is the pointer, not the text, so the names must stay in place unchanged while the
    // thread runs. One table per thread needs no lock. The returned reference is meant for
    // immediate use, since a later insertion may move the entries.
    thread_local QHash<const char*, QString> nomes;
    auto achado = nomes.constFind(valor);
    if (achado == nomes.cend())
        achado = nomes.insert(valor, QString::fromUtf8(valor));
    return *achado;
}

QString colunas(const Campo& c)
{
    return c.de == c.ate ? QStringLiteral("coluna %1").arg(c.de) : QStringLiteral("colunas %1-%2").arg(c.de).arg(c.ate);
}

}  // namespace

QString monta(const Layout& layout, const Valores& valores, QString* erro)
{
    QString registro;
    registro.reserve(layout.tamanho);
    for (const Campo& c : layout.campos) {
        QString falha;
        QVariant valor;
        // These forms need no lookup; for a Literal, c.valor is the text itself and not a name.
        const bool semValor = c.forma == Forma::Literal || c.forma == Forma::Brancos || c.forma == Forma::Zeros;
        if (!semValor) {
            const auto achado = valores.constFind(nomeDoValor(c.valor));
            if (achado == valores.cend())
                falha = QStringLiteral("valor ausente");
            else
                valor = *achado;
        }
        // Checked before formatting, because padding would turn an empty value into a field of
        // valid width.
        if (falha.isEmpty() && (c.opcoes & Obrigatorio) && valor.toString().trimmed().isEmpty())
            falha = QStringLiteral("está em branco");
        const QString parte = falha.isEmpty() ? formata(c, valor, &falha) : QString();
        // A part of the wrong width would shift every column after it, so the record is given up
        // here.
        if (!falha.isEmpty() || parte.size() != c.largura()) {
            const QString nome = c.forma == Forma::Literal ? QStringLiteral("fixo") : QString::fromUtf8(c.valor);
            if (falha.isEmpty())
                falha = QStringLiteral("tem %1 caracteres (\"%2\") e deveria ter %3").arg(parte.size()).arg(parte).arg(c.largura());
            if (erro)
                *erro = QStringLiteral("%1, campo %2 (%3): %4.").arg(QString::fromUtf8(layout.nome), nome, colunas(c), falha);
            return {};
        }
        registro += parte;
    }
    // The widths were right one by one, so a difference here means that the table does not add up
    // to the record's length.
    if (registro.size() != layout.tamanho) {
        if (erro)
            *erro = QStringLiteral("%1: o registro tem %2 colunas e deveria ter %3.")
                        .arg(QString::fromUtf8(layout.nome))
                        .arg(registro.size())
                        .arg(layout.tamanho);
        return {};
    }
    return registro;
}

QString verificaLayout(const Layout& layout)
{
    // Columns count from 1 and both ends are included: after a field at 1-2, the next must start
    // at 3.
    int proxima = 1;
    for (const Campo& c : layout.campos) {
        if (c.de != proxima || c.ate < c.de)
            return QStringLiteral("%1: campo %2 começa na coluna %3, esperada %4")
                .arg(QString::fromUtf8(layout.nome), QString::fromUtf8(c.valor))
                .arg(c.de)
                .arg(proxima);
        if (c.forma == Forma::Literal && int(qstrlen(c.valor)) > c.largura())
            return QStringLiteral("%1: literal \"%2\" não cabe em %3 colunas")
                .arg(QString::fromUtf8(layout.nome), QString::fromUtf8(c.valor))
                .arg(c.largura());
        proxima = c.ate + 1;
    }
    // proxima is one past the last column, so a layout of 400 must end with 401.
    if (proxima != layout.tamanho + 1)
        return QStringLiteral("%1: os campos terminam na coluna %2").arg(QString::fromUtf8(layout.nome)).arg(proxima - 1);
    return {};
}

QHash<QString, QString> le(const QList<CampoLido>& campos, const QString& linha)
{
    QHash<QString, QString> r;
    // Columns 3-5 become mid(2, 3). On a line that is too short the field comes back shorter or
    // empty, with no error.
    for (const CampoLido& c : campos)
        r.insert(QString::fromUtf8(c.nome), linha.mid(c.de - 1, c.ate - c.de + 1));
    return r;
}

bool soAlgarismos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar ch : texto)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// Years are taken as 2000 to 2099: "050324" is 5 March 2024. Impossible dates such as "310224"
// give an invalid QDate, just like malformed text.
QDate dataDdmmaa(const QString& texto)
{
    if (texto.size() != 6 || !soAlgarismos(texto))
        return {};
    return QDate(2000 + texto.mid(4, 2).toInt(), texto.mid(2, 2).toInt(), texto.left(2).toInt());
}

qint64 centavos(const QString& texto, bool* ok)
{
    bool certo = soAlgarismos(texto);
    // Digits too many for 64 bits make toLongLong() clear certo, so overflow is reported like a
    // non-digit: 0 with ok false. ok is what tells that from a real zero.
    const qint64 v = certo ? texto.toLongLong(&certo) : 0;
    if (ok)
        *ok = certo;
    return certo ? v : 0;
}

}  // namespace cnab
