/*
 * Shared calculations and lookups for other windows. The overdue value is reduced to a count of
 * days here, while the arithmetic is left to db::Dinheiro; series codes are matched against fixed
 * lists and patterns. The two "in use" questions go through one query helper on the shared
 * database connection, which tells the user about a failure itself.
 */
#include "app/Rotinas.h"

#include "cnab/Digitos.h"
#include "cnab/Texto.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/ui/Mensagens.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

// The days are counted on the calendar: a change to or from summer time
// between the two dates moves no day (a 23-hour day is still a day).
db::Dinheiro ValorCorrigido(const QDateTime& vencimento, db::Dinheiro valor, db::Dinheiro multa,
                            db::Dinheiro juroDiario, const QDate& hoje)
{
    // Due on the 10th at 14:00 with today the 12th: daysTo gives 2 and the time of day takes one
    // off, leaving 1. A due date still ahead passes its negative count on unchanged.
    qint64 dias = 0;
    if (vencimento.isValid() && hoje.isValid()) {
        dias = vencimento.date().daysTo(hoje);
        // Due after midnight: the last day is not whole yet.
        if (dias > 0 && vencimento.time() > QTime(0, 0))
            --dias;
    }
    return valor.valorCorrigido(multa, juroDiario, dias);
}

db::Dinheiro ValorCorrigido(const QDate& vencimento, db::Dinheiro valor, db::Dinheiro multa, db::Dinheiro juroDiario,
                            const QDate& hoje)
{
    // With no time of day nothing is taken off: due on the 10th, the 12th counts 2 days.
    return valor.valorCorrigido(multa, juroDiario,
                                vencimento.isValid() && hoje.isValid() ? vencimento.daysTo(hoje) : 0);
}

QString NivelDaSerie(const QString& serie)
{
    static const QStringList infantil{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
                                      QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("J1"),
                                      QStringLiteral("J2"), QStringLiteral("P1"), QStringLiteral("P2"),
                                      QStringLiteral("MT")};
    static const QStringList medio{QStringLiteral("1C"), QStringLiteral("2C"), QStringLiteral("3C")};
    static const QStringList normal{QStringLiteral("1E"), QStringLiteral("2E"), QStringLiteral("3E"),
                                    QStringLiteral("4E"), QStringLiteral("1M"), QStringLiteral("2M"),
                                    QStringLiteral("3M"), QStringLiteral("4M")};
    if (infantil.contains(serie))
        return QStringLiteral("Educação Infantil");
    // The size is tested first because the indexing below needs two characters. "3S" and "3A"
    // match; "0S" and "10S" do not, and "1C" goes on to the next list.
    if (serie.size() == 2 && serie[0] >= QLatin1Char('1') && serie[0] <= QLatin1Char('9')
        && (serie[1] == QLatin1Char('S') || serie[1] == QLatin1Char('A')))
        return QStringLiteral("Ensino Fundamental");
    if (medio.contains(serie))
        return QStringLiteral("Ensino Médio");
    if (normal.contains(serie))
        return QStringLiteral("Curso Normal");
    return {};
}

// The caller's infant list is tried first, so a code in it wins over the patterns below. Unlike
// NivelDaSerie, only "S" counts as Fundamental: "3A" gives " indefinido ", and so does "9S" when
// ultimaSerie is '8'.
QString FraseDoNivel(const QString& serie, const QStringList& infantil, QChar ultimaSerie)
{
    if (infantil.contains(serie))
        return QStringLiteral(" da Educação Infantil ");
    if (serie.size() == 2 && serie[0] >= QLatin1Char('1') && serie[0] <= ultimaSerie && serie[1] == QLatin1Char('S'))
        return QStringLiteral(" do Ensino Fundamental ");
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return QStringLiteral(" do Ensino Médio ");
    return QStringLiteral(" indefinido ");
}

QString TiraAcentos(const QString& texto) { return cnab::TiraAcentos(texto); }

QString DigitoNossoNumero(int tipo, const QString& agencia, const QString& conta, const QString& carteira,
                          const QString& parcela, const QString& rgm, const QString& ano, bool* ok)
{
    return cnab::DigitoNossoNumero(tipo, agencia, conta, carteira, parcela, rgm, ano, ok);
}

namespace {

// Three outcomes: true, false, or empty after a failed query. Callers must test for a value before
// reading it, since an optional holding false still converts to true. The values are bound in list
// order, which must follow the question marks in the SQL.
std::optional<bool> existe(const QString& sql, const QVariantList& valores)
{
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& valor : valores)
        q.addBindValue(valor);
    if (!q.exec()) {
        ui::erro(QStringLiteral("Erro"),
                 QStringLiteral("Não foi possível consultar o banco de dados: %1").arg(q.lastError().text()));
        return std::nullopt;
    }
    // Being able to step onto a first row is the whole answer; the column's content is never read.
    return q.next();
}

}  // namespace

std::optional<bool> SerieEmUso(const QString& serie, const QString& unidadeDaClasse)
{
    // Each unit keeps its own class of a series code the units share: only
    // the class's own unit's records hold it (another unit's records join
    // their own unit's class).
    return existe(QStringLiteral("SELECT FIRST 1 HISNUMSER FROM XOVDHIS WHERE HISNUMUNI = ? AND HISNUMSER = ?"),
                  {unidadeDaClasse, serie});
}

std::optional<bool> EventoEmUso(const QString& evento, const QString& unidade)
{
    bool numero = false;
    // " 12 " is accepted as 12, while "1A", an empty text or a number too large for int stops
    // here, before any query is run.
    const int codigo = evento.trimmed().toInt(&numero);
    if (!numero) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'%1' não é um número inteiro válido.").arg(evento));
        return std::nullopt;
    }
    return existe(QStringLiteral("SELECT FIRST 1 CARCODEVE FROM XOVDCAR WHERE CARNUMUNI = ? AND CARCODEVE = ?"),
                  {unidade, codigo});
}
