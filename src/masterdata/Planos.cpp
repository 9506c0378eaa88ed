/*
 * Reads, stores and deletes the fee plan rows of one student in XOVDPLAN. The reads return their
 * rows directly. The writes build a statement with bound values and pass it to the local executa,
 * which commits when exactly one row was affected. The rows are addressed by their whole former
 * content, so a caller must keep the record it read and hand it back untouched to change or delete
 * that row.
 */
#include "masterdata/Planos.h"
#include "db/Familias.h"

#include "db/UnidadeDeTrabalho.h"
#include "masterdata/Sql.h"

namespace masterdata {

namespace {

// gravaPlano lists its values in this same order, and the INSERT text repeats it. Adding or moving
// a column means changing all three, or values land in the wrong columns.
const char* const kColunas[] = {"PLANNUMUNI", "PLANANOLET", "PLANNUMMAT", "PLANNUMPAR", "PLANDATVEN",
                                "PLANVALCAR", "PLANPERDES", "PLANTIPPAG", "PLANCODEVE"};

// The row that the record is: every column equal (nulls included); with
// ROWS 1 a statement touches one row even when another is identical.
QString condicaoDaLinha(const QSqlRecord& original, QVariantList& valores)
{
    QStringList partes;
    for (const char* c : kColunas) {
        const QString coluna = QString::fromLatin1(c);
        // A plain "=" is never true for null, so a row with an empty due date or amount would not
        // be found; IS NOT DISTINCT FROM matches null with null.
        partes << coluna + QStringLiteral(" IS NOT DISTINCT FROM ?");
        // Appends to what the list already holds: the UPDATE puts its new values in first, because
        // the SET placeholders come before those of the WHERE.
        valores << original.value(coluna);
    }
    return partes.join(QStringLiteral(" AND "));
}

// Runs one write in its own unit of work. Each failure leaves before the commit, with the reason
// in erro when the caller gave one.
bool executa(const QString& sql, const QVariantList& valores, QString* erro)
{
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        if (erro)
            *erro = trabalho.erro();
        return false;
    }
    const db::Resultado r = db::executa(sql, valores, erro);
    if (!r)
        return false;
    // Zero rows means that the stored row no longer equals the record the caller read, for example
    // because it was changed or deleted in the meantime.
    if (r.afetadas != 1) {
        if (erro)
            *erro = QStringLiteral("registro não encontrado");
        return false;
    }
    if (!trabalho.commit()) {
        if (erro)
            *erro = trabalho.erro();
        return false;
    }
    return true;
}

// Turns an invalid or null value into a null that still carries the column's type, so the bound
// parameter is typed even when empty.
QVariant ouNulo(const QVariant& v, QMetaType::Type tipo)
{
    return v.isValid() && !v.isNull() ? v : QVariant(QMetaType(tipo));
}

}  // namespace

std::optional<QSqlRecord> alunoDoPlano(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    const auto linhas = sql::linhas(
        QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, HISNUMSER, HISTIPTUR FROM XOVDALU a, XOVDHIS c "
                       "WHERE ALUNUMUNI = ? AND ALUNUMMAT = ? AND ALUNUMMAT = HISNUMMAT AND ALUNUMUNI = HISNUMUNI "
                       "AND HISANOLET = ? AND ") + db::temFamilia(QStringLiteral("a")),
        {unidade, rgm, ano}, erro);
    if (!linhas)
        return std::nullopt;
    // Two or more matches give the same empty record as none, so no student is picked arbitrarily.
    return linhas->size() == 1 ? linhas->first() : QSqlRecord();
}

std::optional<QList<QSqlRecord>> linhasDoPlano(const QString& unidade, const QString& ano, const QString& rgm,
                                               QString* erro)
{
    db::Resultado r = db::executa(QStringLiteral("SELECT * FROM XOVDPLAN WHERE PLANNUMUNI = ? AND PLANANOLET = ? AND "
                                                  "PLANNUMMAT = ?"),
                                   {unidade, ano, rgm}, erro);
    if (!r)
        return std::nullopt;
    // The list is a member of r, so without the move it would be copied.
    return std::move(r.linhas);
}

bool gravaPlano(const QSqlRecord* original, const LinhaDoPlano& l, QString* erro)
{
    // The generators apply one fee plan row per parcel: a second one would
    // leave to chance which of them bills it.
    const auto mudou = [&](const char* coluna, const QString& valor) {
        return original->value(QString::fromLatin1(coluna)).toString() != valor;
    };
    // True for a new row or when the unit, year, student, parcel or type changes. Editing the
    // amount of parcel "03" skips the count, which would otherwise find the row itself and refuse
    // it; moving it to "04" counts the fee rows of "04".
    const bool outraParcela = !original || mudou("PLANNUMUNI", l.unidade) || mudou("PLANANOLET", l.ano)
                              || mudou("PLANNUMMAT", l.rgm) || mudou("PLANNUMPAR", l.parcela)
                              || mudou("PLANTIPPAG", l.tipo);
    if (outraParcela && l.tipo == QLatin1String("P")) {
        const db::Resultado existe = db::executa(
            QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANNUMUNI = ? AND PLANANOLET = ? AND PLANNUMMAT = ? "
                           "AND PLANNUMPAR = ? AND PLANTIPPAG = 'P'"),
            {l.unidade, l.ano, l.rgm, l.parcela}, erro);
        if (!existe)
            return false;
        if (existe.valor().toInt() > 0) {
            if (erro)
                *erro = QStringLiteral("A parcela %1 já tem um plano.").arg(l.parcela);
            return false;
        }
    }
    QVariantList valores{l.unidade,
                         l.ano,
                         l.rgm,
                         l.parcela,
                         ouNulo(l.vencimento.isValid() ? QVariant(l.vencimento) : QVariant(), QMetaType::QDate),
                         ouNulo(l.valor, QMetaType::Double),
                         ouNulo(l.percentual, QMetaType::Double),
                         l.tipo,
                         ouNulo(l.evento, QMetaType::Int)};
    if (!original)
        return executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, "
                                      "PLANVALCAR, PLANPERDES, PLANTIPPAG, PLANCODEVE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       valores, erro);
    QStringList atribuicoes;
    for (const char* c : kColunas)
        atribuicoes << QString::fromLatin1(c) + QStringLiteral(" = ?");
    // Adds nine former values after the nine new ones: 18 values for the 18 placeholders, SET
    // first and WHERE second.
    const QString condicao = condicaoDaLinha(*original, valores);
    return executa(QStringLiteral("UPDATE XOVDPLAN SET ") + atribuicoes.join(QStringLiteral(", "))
                       + QStringLiteral(" WHERE ") + condicao + QStringLiteral(" ROWS 1"),
                   valores, erro);
}

bool excluiPlano(const QSqlRecord& original, QString* erro)
{
    QVariantList valores;
    const QString condicao = condicaoDaLinha(original, valores);
    return executa(QStringLiteral("DELETE FROM XOVDPLAN WHERE ") + condicao + QStringLiteral(" ROWS 1"), valores, erro);
}

}  // namespace masterdata
