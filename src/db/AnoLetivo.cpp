/*
 * Deals with dates of a school year in two ways. DatasDoAnoLetivo turns a month, a day of a month
 * or a period into a piece of SQL with its bound values. CalendarioDoAno loads the due dates of
 * the payment plan, grouped by student, and works out from them the calendar year of a month or
 * the month in which a student's year starts. It falls back on the number of the school year where
 * the plan says nothing.
 */
#include "db/AnoLetivo.h"

#include "db/Consulta.h"

#include <algorithm>

namespace db {

// The month is required and the day optional. Day 29 with month 2 is accepted, day 30 with month 2
// is refused, and so is text that is not a number.
std::optional<DatasDoAnoLetivo> DatasDoAnoLetivo::doMes(const QString& mes, const QString& dia)
{
    bool ok = false;
    const int m = mes.trimmed().toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return std::nullopt;
    DatasDoAnoLetivo d;
    d.mes_ = m;
    if (dia.trimmed().isEmpty())
        return d;
    const int n = dia.trimmed().toInt(&ok);
    // 2000 is a leap year: a day and month some calendar year has.
    if (!ok || !QDate(2000, m, n).isValid())
        return std::nullopt;
    d.dia_ = n;
    return d;
}

DatasDoAnoLetivo DatasDoAnoLetivo::doPeriodo(const QDate& inicio, const QDate& fim)
{
    DatasDoAnoLetivo d;
    d.inicio_ = inicio;
    d.fim_ = fim;
    return d;
}

// The text starts with AND, so it must follow a condition already in the WHERE. It appends its
// values to the list, so it has to be called in the order in which the pieces of SQL are joined.
// With nothing chosen it returns an empty text and adds no value.
QString DatasDoAnoLetivo::condicao(const QString& coluna, QVariantList& valores) const
{
    if (inicio_.isValid() || fim_.isValid()) {
        valores << inicio_ << fim_;
        return QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(coluna);
    }
    if (mes_ == 0)
        return {};
    valores << mes_;
    // Written as IX_XOVDCAR_MES_DO_PAGAMENTO is, so a month of payments is
    // read through it.
    QString sql = QStringLiteral(" AND EXTRACT(MONTH FROM %1) = ?").arg(coluna);
    if (dia_ > 0) {
        valores << dia_;
        sql += QStringLiteral(" AND EXTRACT(DAY FROM %1) = ?").arg(coluna);
    }
    return sql;
}

CalendarioDoAno::CalendarioDoAno(const QString& ano) : ano_(ano.trimmed().toInt()) {}

// A blank rgm loads the plans of the whole unit and year. A failed query gives no calendar,
// whereas a plan without rows gives an empty one that answers from the school year's number.
std::optional<CalendarioDoAno> CalendarioDoAno::le(const QString& unidade, const QString& ano, const QString& rgm,
                                                   QString* erro)
{
    QVariantList valores{unidade, ano};
    QString sql = QStringLiteral("SELECT PLANNUMMAT, PLANNUMPAR, PLANDATVEN FROM XOVDPLAN WHERE PLANNUMUNI = ? AND PLANANOLET = ?");
    if (!rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND PLANNUMMAT = ?");
        valores << rgm.trimmed();
    }
    const Resultado r = executa(sql, valores);
    if (!r.ok) {
        if (erro)
            *erro = r.mensagem();
        return std::nullopt;
    }
    CalendarioDoAno c(ano);
    for (const QSqlRecord& l : r.linhas)
        c.acrescenta(l.value(0).toString(), l.value(1).toString(), l.value(2).toDate());
    return c;
}

void CalendarioDoAno::acrescenta(const QString& rgm, const QString& parcela, const QDate& vencimento)
{
    // Rows without a date stop here, so the other methods can use month and year unchecked.
    if (!vencimento.isValid())
        return;
    QList<Linha>& linhas = linhas_[rgm.trimmed()];
    const Linha nova{parcela.trimmed(), vencimento};
    // Keeps the rows sorted by instalment, compared as text, so "10" comes before "2". Equal
    // instalments stay in the order they arrived, and diaDoPlano returns the first.
    const auto depois = std::upper_bound(linhas.begin(), linhas.end(), nova,
                                         [](const Linha& a, const Linha& b) { return a.parcela < b.parcela; });
    linhas.insert(depois, nova);
}

int CalendarioDoAno::anoDoMes(const QString& rgm, int mes) const
{
    int ano = 0;
    for (const Linha& l : linhas_.value(rgm.trimmed())) {
        if (l.vencimento.month() != mes)
            continue;
        if (l.vencimento.year() == ano_)
            return ano_;
        // Keeps the first year found but goes on looking, since a later row may fall in the school
        // year itself, which wins. In 2026, with a single January row due in 2027, January gives
        // 2027 and a month without rows gives 2026.
        if (ano == 0)
            ano = l.vencimento.year();
    }
    return ano ? ano : ano_;
}

int CalendarioDoAno::anoDoMes(const QString& rgm, int mes, const QDate& inicio, const QDate& fim) const
{
    if (inicio.isValid() && fim.isValid() && inicio <= fim) {
        // No event lasts longer than a few school years.
        QDate m(inicio.year(), inicio.month(), 1);
        // The first month of the period that matches decides: from November 2026 to February 2027,
        // January is 2027. If none matches, the plan decides.
        for (int i = 0; i < 48 && m <= fim; ++i, m = m.addMonths(1))
            if (m.month() == mes)
                return m.year();
    }
    return anoDoMes(rgm, mes);
}

QDate CalendarioDoAno::mes(const QString& rgm, int mes) const
{
    if (mes < 1 || mes > 12)
        return {};
    return QDate(anoDoMes(rgm, mes), mes, 1);
}

QDate CalendarioDoAno::diaDoPlano(const QString& rgm, const QString& parcela) const
{
    for (const Linha& l : linhas_.value(rgm.trimmed()))
        if (l.parcela == parcela.trimmed())
            return l.vencimento;
    return {};
}

QDate CalendarioDoAno::mesDaParcela(const QString& rgm, const QString& parcela, int mes) const
{
    // The plan's date wins over the month passed in, which serves only when the instalment has no
    // row.
    const QDate doPlano = diaDoPlano(rgm, parcela);
    if (doPlano.isValid())
        return QDate(doPlano.year(), doPlano.month(), 1);
    return this->mes(rgm, mes);
}

QDate CalendarioDoAno::primeiroMes(const QString& rgm) const
{
    const QDate dezembro(ano_, 12, 1);
    // A school year that was not a number is held as 0, and QDate has no year 0, so the result is
    // an invalid date.
    if (!dezembro.isValid())
        return {};
    QDate primeira, ultima;  // the months of his earliest and latest plan rows
    for (const Linha& l : linhas_.value(rgm.trimmed())) {
        const QDate mes(l.vencimento.year(), l.vencimento.month(), 1);
        if (!primeira.isValid() || mes < primeira)
            primeira = mes;
        if (!ultima.isValid() || mes > ultima)
            ultima = mes;
    }
    // A plan whose rows reach over twelve months dates his whole year: it
    // ends with its last row, also before December of the school year's
    // number (a year numbered by the calendar year it ends in, August to
    // July). A plan of fewer months leaves his year ending in December.
    const bool anoInteiro = ultima.isValid() && primeira.addMonths(11) <= ultima;
    // For 2026, rows from August 2025 to July 2026 end the year in July and start it in August
    // 2025. Rows from February to November 2026 leave December as the end and January 2026 as the
    // start. Rows up to February 2027 start it in March 2026.
    const QDate fim = ultima.isValid() && (ultima > dezembro || anoInteiro) ? ultima : dezembro;
    return fim.addMonths(-11);
}

// Moves a date before the student's first month up to that month: December 2025 becomes January
// 2026 if the year starts there. Later dates just become the first day of their month.
QDate CalendarioDoAno::mesDoAnoLetivo(const QString& rgm, const QDate& data) const
{
    const QDate mes(data.year(), data.month(), 1);
    const QDate primeiro = primeiroMes(rgm);
    return primeiro.isValid() && mes < primeiro ? primeiro : mes;
}

// Counting months as year times 12 plus month makes the order hold across years: December 2025 is
// 24312 and January 2026 is 24313. Two dates in the same month do not satisfy it.
QString mesAntesDe(const QString& coluna, const QString& outraColuna)
{
    return QStringLiteral("EXTRACT(YEAR FROM %1) * 12 + EXTRACT(MONTH FROM %1) < "
                          "EXTRACT(YEAR FROM %2) * 12 + EXTRACT(MONTH FROM %2)")
        .arg(coluna, outraColuna);
}

}  // namespace db
