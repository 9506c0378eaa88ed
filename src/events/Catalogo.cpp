/*
 * Keeps the event catalogue, table XOVDEVE: lists, numbers, saves and deletes events, and finds
 * one by its description. gravaEvento goes by the code: an empty one leads to insere, which asks
 * proximoCodigo for a number, and a filled one to an UPDATE. Each write runs in its own
 * UnidadeDeTrabalho and counts only once committed. localiza searches a list already loaded,
 * without a query.
 */
#include "events/Catalogo.h"
#include "platform/ui/TextoDigitado.h"

#include "db/Banco.h"
#include "events/Execucao.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Formatos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace eventos {

namespace {

// An invalid date becomes a null of date-time type, so the column is stored empty; a valid one is
// stored as the start of its day.
QVariant data(const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)); }

// Makes one attempt at adding the event, reading the next code and inserting within the same work.
// erro is written without a null test, so it must point to a string.
bool insere(Evento& e, Numeracao numeracao, QString* erro)
{
    db::UnidadeDeTrabalho unidade;
    const std::optional<QString> proximo = proximoCodigo(e.unidade, numeracao, erro);
    if (!proximo)
        return false;
    const QString codigo = *proximo;
    // An empty code means the numbers ran out, unlike nullopt above, which means the query failed
    // and erro is already filled.
    if (codigo.isEmpty()) {
        *erro = QStringLiteral("Não há mais códigos de evento livres (o último é 99).");
        return false;
    }
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE, EVE_PORC, "
                             "EVE_DATA_INICIAL, EVE_DATA_FINAL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : QVariantList{e.unidade, codigo, e.descricao, e.valor.reais(), e.percentual.reais(),
                                          data(e.dataInicial), data(e.dataFinal)})
        q.addBindValue(v);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return false;
    }
    if (!unidade.commit()) {
        *erro = unidade.erro();
        return false;
    }
    // Set only after the commit, so a failed attempt leaves e without a code and it still counts
    // as new.
    e.codigo = codigo;
    return true;
}

}  // namespace

std::optional<QList<Evento>> eventosDaUnidade(const QString& unidade, QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE, EVE_PORC, "
                                                   "EVE_DATA_INICIAL, EVE_DATA_FINAL FROM XOVDEVE WHERE EVENUMUNI = ? "
                                                   "ORDER BY EVECODEVE"),
                                    {unidade}, erro);
    if (!r)
        return std::nullopt;
    QList<Evento> eventos;
    // Evento is filled by position, so this list and the SELECT's columns must change together.
    for (const QSqlRecord& l : r.linhas)
        eventos << Evento{l.value(0).toString(),           l.value(1).toString(),           l.value(2).toString(),
                          db::Dinheiro::deValor(l.value(3)), db::Dinheiro::deValor(l.value(4)), l.value(5).toDate(),
                          l.value(6).toDate()};
    return eventos;
}

// Takes one more than the highest code, of the unit or of the whole table depending on numeracao.
// Gaps are not reused: after 01, 02 and 07 comes 08.
std::optional<QString> proximoCodigo(const QString& unidade, Numeracao numeracao, QString* erro)
{
    const bool daUnidade = numeracao == Numeracao::DaUnidade;
    const db::Resultado r = db::executa(QStringLiteral("SELECT MAX(EVECODEVE) FROM XOVDEVE")
                                        + (daUnidade ? QStringLiteral(" WHERE EVENUMUNI = ?") : QString()),
                                    daUnidade ? QVariantList{unidade} : QVariantList{}, erro);
    if (!r)
        return std::nullopt;
    bool ok = false;
    const int ultimo = r.valor().toString().trimmed().toInt(&ok);
    // With no events the maximum is NULL, whose text is not a number, so numbering starts at 01.
    if (!ok)
        return QStringLiteral("01");
    // 98 still gives 99; after 99 the empty string tells the caller that no code is left.
    if (ultimo >= 99)
        return QString();
    return ui::doisDigitos(ultimo + 1);
}

// The rounded value is written into the caller's e, and stays there even when saving fails.
bool gravaEvento(Evento& e, Numeracao numeracao, QString* erro)
{
    // The event's value is the cent each of its titles bills (and the one
    // its windows show): every generator, booklet and slip reads it as
    // stored.
    e.valor = e.valor.comoImpresso();
    QString motivo;
    if (e.codigo.isEmpty()) {
        // A code taken by another workstation meanwhile breaks the unique
        // key; the next attempt reads the new highest code.
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            // Each attempt opens its own unit of work. Any failure is retried, not just a repeated
            // key, and the reason of the last attempt is the one reported.
            if (insere(e, numeracao, &motivo))
                return true;
        }
        if (erro)
            *erro = motivo;
        return false;
    }
    db::UnidadeDeTrabalho unidade;
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDEVE SET EVEDESEVE = ?, EVEVALEVE = ?, EVE_PORC = ?, EVE_DATA_INICIAL = ?, "
                             "EVE_DATA_FINAL = ? WHERE EVENUMUNI = ? AND EVECODEVE = ?"));
    // Same order as the placeholders: the new values first, the unit and code of the WHERE last.
    for (const QVariant& v : QVariantList{e.descricao, e.valor.reais(), e.percentual.reais(), data(e.dataInicial),
                                          data(e.dataFinal), e.unidade, e.codigo})
        q.addBindValue(v);
    // After a failed exec the commit is not tried. A valid query error therefore means the UPDATE
    // failed; otherwise the text comes from the commit.
    if (!q.exec() || !unidade.commit()) {
        if (erro)
            *erro = q.lastError().isValid() ? q.lastError().text() : unidade.erro();
        return false;
    }
    return true;
}

// The number of rows removed is not checked, so a code that does not exist also returns true.
bool excluiEvento(const QString& unidade, const QString& codigo, QString* erro)
{
    db::UnidadeDeTrabalho u;
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("DELETE FROM XOVDEVE WHERE EVENUMUNI = ? AND EVECODEVE = ?"));
    q.addBindValue(unidade);
    q.addBindValue(codigo);
    if (!q.exec() || !u.commit()) {
        if (erro)
            *erro = q.lastError().isValid() ? q.lastError().text() : u.erro();
        return false;
    }
    return true;
}

// Compares only the first two characters typed, so "Passeio" searches for "Pa", and gives the
// index of the first match in list order. Empty text or no match gives -1.
int localiza(const QList<Evento>& eventos, const QString& texto)
{
    const QString inicio = texto.left(2);
    if (inicio.isEmpty())
        return -1;
    for (int i = 0; i < eventos.size(); ++i)
        if (ui::comecaCom(eventos[i].descricao, inicio))
            return i;
    return -1;
}

}  // namespace eventos
