/*
 * Reads what a row says of a child's enrolment and rewords a printout's text to match it.
 * matriculaNoImpresso builds the state that palavrasDaMatricula and fraseDaMatricula take.
 */
#include "db/MatriculaNoImpresso.h"

#include <QRegularExpression>

namespace db {

MatriculaNoImpresso matriculaNoImpresso(const QVariantMap& linha)
{
    MatriculaNoImpresso m;
    const QVariant registro = linha.value(QStringLiteral("HISNUMMAT"));
    m.registro = !registro.isNull() && !registro.toString().trimmed().isEmpty();
    if (!m.registro)
        return m;
    m.transferido = linha.value(QStringLiteral("TIPODOANO")).toString().trimmed() == QLatin1String("T");
    // Dates up to 01/01/1950 are no date, as the program has always read them.
    const QDate saida = linha.value(QStringLiteral("HISTRAN")).toDate();
    // 01/01/1950 itself is refused too; saida then stays invalid, and the wording leaves out the
    // day.
    if (m.transferido && saida.isValid() && saida > QDate(1950, 1, 1))
        m.saida = saida;
    return m;
}

QString palavrasDaMatricula(const MatriculaNoImpresso& m, const QString& palavras)
{
    if (!m.registro)
        return {};
    if (!m.transferido)
        return palavras;
    static const QRegularExpression matriculado(
        QStringLiteral("(?:(?:devidamente|regularmente)\\s+)?matriculado(?:\\(a\\))?"));
    // Only a "na" that ends the text, trailing spaces aside, stands before the class. "na(o)"
    // becomes "da(o)"; with no "(o)" the captured group is empty and it becomes "da".
    static const QRegularExpression na(QStringLiteral("\\bna(\\(o\\))?(?=\\s*$)"));
    QString saiu = QStringLiteral("transferido(a)");
    if (m.saida.isValid())
        saiu += QStringLiteral(" em ") + m.saida.toString(QStringLiteral("dd/MM/yyyy"));
    QString s = palavras;
    s.replace(matriculado, saiu);
    s.replace(na, QStringLiteral("da\\1"));
    return s;
}

QString fraseDaMatricula(const MatriculaNoImpresso& m, const QString& palavras, const QString& classe)
{
    return m.registro ? palavrasDaMatricula(m, palavras) + classe : QString();
}

}  // namespace db
