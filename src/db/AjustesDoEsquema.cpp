/*
 * Carries out the schema upgrade steps that need arithmetic on money, which SQL alone does not do
 * here. acaoDoPasso finds the step by name in kAcoes and the caller runs its function, which reads
 * the candidate rows, gathers the changes in memory and only then updates them. After each update
 * the old and new amounts are inserted in MORVALINE_AJUSTES and a readable line goes to the
 * caller's list. Every function returns false at the first failing statement, with the database
 * message in erro if given. Nothing here commits or rolls back, so earlier updates may already
 * have run by then.
 */
#include "db/AjustesDoEsquema.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "db/ValorAPagar.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

namespace db {

namespace {

// A null that still carries the type double, bound for ANTES when the column was empty before the
// change.
QVariant nuloDouble() { return QVariant(QMetaType(QMetaType::Double)); }

// A value as the list shows it: "2.111,103", "400,00", "(vazio)".
QString textoDoValor(const std::optional<Dinheiro>& v)
{
    if (!v)
        return QStringLiteral("(vazio)");
    // The units are ten-thousandths: 2.111,103 is 21111030, giving 2111 before the comma and 1030
    // after it. The sign is taken off first, because division and remainder of a negative number
    // would both come out negative.
    const qint64 u = v->unidades();
    const qint64 absoluto = u < 0 ? -u : u;
    QString inteiro = QString::number(absoluto / 10000);
    // Dots go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234.567, then 1.234.567. The loop stops at position 0, which keeps 400 from getting a
    // leading dot.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    // Padding to four digits keeps the zeros after the comma, as in 0050 for half a cent. Trailing
    // zeros then go, but two decimals always stay: 1030 becomes 103 and 0000 becomes 00.
    QString decimais = QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
    while (decimais.size() > 2 && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    return (u < 0 ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') + decimais;
}

// Keeps an empty column apart from a zero amount; the steps treat the two differently.
std::optional<Dinheiro> dinheiroOuVazio(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<Dinheiro>(Dinheiro::deValor(v));
}

// One column of one row to change. chave is the readable name of the row, used for the list and
// the record; it does not find the row in an UPDATE, for which the raw key values travel
// separately. antes is empty when the column was null.
struct Ajuste {
    QString tabela, chave, coluna;
    std::optional<Dinheiro> antes;
    Dinheiro depois;
};

// Records the change (MORVALINE_AJUSTES) and names it in the list.
bool anota(const QString& passo, const QString& rotulo, const Ajuste& a, QStringList* lista, QString* erro)
{
    db::ConsultaPreparada q(ibdb());
    q.prepare(QStringLiteral("INSERT INTO MORVALINE_AJUSTES (PASSO, TABELA, CHAVE, COLUNA, ANTES, DEPOIS) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    // The order of the values is the order of the columns in the INSERT. The amounts are stored as
    // numbers, so that a later step can read them back and compare them.
    for (const QVariant& v : {QVariant(passo), QVariant(a.tabela), QVariant(a.chave), QVariant(a.coluna),
                              a.antes ? QVariant(a.antes->reais()) : nuloDouble(), QVariant(a.depois.reais())})
        q.addBindValue(v);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    // Reached only once the record is in the table, so the list never names a change that was not
    // recorded.
    lista->append(rotulo + QLatin1Char(' ') + a.chave + QStringLiteral(": ") + a.coluna + QStringLiteral(" de ")
                  + textoDoValor(a.antes) + QStringLiteral(" para ") + textoDoValor(a.depois));
    return true;
}

// The values are bound by position, so they must come in the order of the question marks in sql.
// For an UPDATE that means the new amounts first and the key of the WHERE after them.
bool executaComValores(const QString& sql, const QVariantList& valores, QString* erro)
{
    db::ConsultaPreparada q(ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    if (erro)
        *erro = q.lastError().text();
    return false;
}

// A title as the lists of the upgrade name it ("01/2026 RGM 00123 D/02",
// an event title with its event), from its key columns CARNUMUNI,
// CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR and CARCODEVE read from
// position primeira on.
QString chaveDoTitulo(const QSqlQuery& q, int primeira = 0)
{
    const auto texto = [&](int i) { return q.value(primeira + i).toString().trimmed(); };
    QString chave = QStringLiteral("%1/%2 RGM %3 %4/%5").arg(texto(0), texto(1), texto(2), texto(3), texto(4));
    if (texto(3) == QLatin1String("E"))
        chave += QStringLiteral(" evento %1").arg(q.value(primeira + 5).toInt());
    return chave;
}

// IS NOT DISTINCT FROM also matches null with null, where a plain equals sign would find no row
// for a title with an empty key column. It takes six values in the order CARNUMUNI, CARANOLET,
// CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, the order in which every SELECT on XOVDCAR here
// reads them.
const char* const kOndeEstaOTitulo =
    " WHERE CARNUMUNI IS NOT DISTINCT FROM ? AND CARANOLET IS NOT DISTINCT FROM ? AND CARNUMMAT IS NOT DISTINCT FROM ? "
    "AND CARTIPPAG IS NOT DISTINCT FROM ? AND CARNUMPAR IS NOT DISTINCT FROM ? AND CARCODEVE IS NOT DISTINCT FROM ?";

// A title is open when it has no payment date or one before 1950: 30/12/1899 counts as open,
// 01/01/1950 as paid.
bool emAbertoNaData(const QVariant& CARDATPAG)
{
    const QDate pago = CARDATPAG.toDate();
    return !pago.isValid() || pago < QDate(1950, 1, 1);
}

// Writes each title's new CARVALPAG (the title's key columns first, then
// the change) and lists it.
bool gravaValoresAPagar(const QString& passo, const QList<std::pair<QVariantList, Ajuste>>& ajustes, QStringList* lista,
                        QString* erro)
{
    for (const auto& [identidade, a] : ajustes) {
        // The update comes first and the record second, joined by a short circuit, so a failed
        // update is never recorded. The new amount stands before the key because the SET comes
        // before the WHERE.
        if (!executaComValores(QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = ?") + QLatin1String(kOndeEstaOTitulo),
                               QVariantList{a.depois.reais()} + identidade, erro)
            || !anota(passo, QStringLiteral("Título"), a, lista, erro))
            return false;
    }
    return true;
}

// Titles to the cent they bill, open titles open for it (but an open
// refinanced instalment keeps the amount to pay agreed), sales to the cent
// they charge.
bool valoresNoCentavo(const QString& passo, QStringList* lista, QString* erro)
{
    QSqlQuery titulos(ibdb());
    titulos.setForwardOnly(true);
    if (!titulos.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARVALCAR, "
                                     "CARVALPAG, CARDATPAG, CARTIPBAI FROM XOVDCAR "
                                     "ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE"))) {
        if (erro)
            *erro = titulos.lastError().text();
        return false;
    }
    struct Mudanca {
        QVariantList chave;
        QList<Ajuste> ajustes;
    };
    QList<Mudanca> mudancas;
    while (titulos.next()) {
        // A title without a billed amount is skipped whole: there is nothing to round and nothing
        // to set CARVALPAG from.
        const std::optional<Dinheiro> valcar = dinheiroOuVazio(titulos.value(6));
        if (!valcar)
            continue;
        const std::optional<Dinheiro> valpag = dinheiroOuVazio(titulos.value(7));
        // Only for these titles does CARVALPAG follow the billed amount. A settled title keeps
        // here what was received, and an open refinanced instalment keeps its agreed amount.
        const bool abertoPeloValor = emAbertoNaData(titulos.value(8))
                                     && !aPagarCombinado(titulos.value(3).toString(), titulos.value(9).toString());
        const QString chave = chaveDoTitulo(titulos);
        Mudanca m;
        // The key values are kept as read, untrimmed, because the WHERE must compare them with
        // what the row holds.
        for (int i = 0; i < 6; ++i)
            m.chave << titulos.value(i);
        const Dinheiro cobrado = valcar->comoImpresso();
        if (cobrado != *valcar)
            m.ajustes.append({QStringLiteral("XOVDCAR"), chave, QStringLiteral("CARVALCAR"), valcar, cobrado});
        // The comparison is between optionals, so an empty CARVALPAG counts as different and gets
        // filled. With CARVALCAR 100,456 and CARVALPAG empty, the title gets two changes, both to
        // 100,46. With CARVALCAR already at 100,46 and CARVALPAG at 100,456, it gets the second
        // alone.
        if (abertoPeloValor && valpag != std::optional<Dinheiro>(cobrado))
            m.ajustes.append({QStringLiteral("XOVDCAR"), chave, QStringLiteral("CARVALPAG"), valpag, cobrado});
        if (!m.ajustes.isEmpty())
            mudancas.append(m);
    }
    // The writing starts when the reading is over, so no update touches XOVDCAR while its rows are
    // still being fetched. A title with both changes gets one UPDATE, "SET CARVALCAR = ?,
    // CARVALPAG = ?", but one record and one list line per column.
    for (const Mudanca& m : mudancas) {
        QStringList colunas;
        QVariantList valores;
        for (const Ajuste& a : m.ajustes) {
            colunas << a.coluna + QStringLiteral(" = ?");
            valores << a.depois.reais();
        }
        const QString sql = QStringLiteral("UPDATE XOVDCAR SET ") + colunas.join(QStringLiteral(", "))
                            + QLatin1String(kOndeEstaOTitulo);
        if (!executaComValores(sql, valores + m.chave, erro))
            return false;
        for (const Ajuste& a : m.ajustes)
            if (!anota(passo, QStringLiteral("Título"), a, lista, erro))
                return false;
    }

    // The sales come after the titles have been written. Null amounts are left out by the SELECT,
    // so each row read below has an amount to convert.
    QSqlQuery vendas(ibdb());
    vendas.setForwardOnly(true);
    if (!vendas.exec(QStringLiteral("SELECT PAGNUMSEQ, PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGVALPAG FROM XOVDPAG "
                                    "WHERE PAGVALPAG IS NOT NULL ORDER BY PAGNUMSEQ"))) {
        if (erro)
            *erro = vendas.lastError().text();
        return false;
    }
    QList<std::pair<int, Ajuste>> ajustes;
    while (vendas.next()) {
        const Dinheiro valor = Dinheiro::deValor(vendas.value(4));
        const Dinheiro cobrado = valor.comoImpresso();
        if (cobrado == valor)
            continue;
        const QString chave = QStringLiteral("%1/%2 RGM %3 autenticação %4")
                                  .arg(vendas.value(1).toString().trimmed(), vendas.value(2).toString().trimmed(),
                                       vendas.value(3).toString().trimmed())
                                  .arg(vendas.value(0).toInt());
        ajustes.append({vendas.value(0).toInt(), Ajuste{QStringLiteral("XOVDPAG"), chave, QStringLiteral("PAGVALPAG"), valor, cobrado}});
    }
    // PAGNUMSEQ alone finds the sale; unit, year and registration serve just to name it in the
    // list.
    for (const auto& [numero, a] : ajustes) {
        if (!executaComValores(QStringLiteral("UPDATE XOVDPAG SET PAGVALPAG = ? WHERE PAGNUMSEQ = ?"),
                               {a.depois.reais(), numero}, erro)
            || !anota(passo, QStringLiteral("Venda"), a, lista, erro))
            return false;
    }
    return true;
}

// The events' values to the cent their titles bill, each change listed.
bool eventosNoCentavo(const QString& passo, QStringList* lista, QString* erro)
{
    QSqlQuery eventos(ibdb());
    eventos.setForwardOnly(true);
    if (!eventos.exec(QStringLiteral("SELECT EVENUMUNI, EVECODEVE, EVEVALEVE FROM XOVDEVE WHERE EVEVALEVE IS NOT NULL "
                                     "ORDER BY EVENUMUNI, EVECODEVE"))) {
        if (erro)
            *erro = eventos.lastError().text();
        return false;
    }
    QList<std::pair<QVariantList, Ajuste>> ajustes;
    while (eventos.next()) {
        const Dinheiro valor = Dinheiro::deValor(eventos.value(2));
        const Dinheiro cobrado = valor.comoImpresso();
        if (cobrado == valor)
            continue;
        const QString chave = QStringLiteral("%1 evento %2").arg(eventos.value(0).toString().trimmed(),
                                                                 eventos.value(1).toString().trimmed());
        // The raw key values go with the change for the WHERE, while the trimmed text made from
        // them goes to the list and the record.
        ajustes.append({{eventos.value(0), eventos.value(1)},
                        Ajuste{QStringLiteral("XOVDEVE"), chave, QStringLiteral("EVEVALEVE"), valor, cobrado}});
    }
    for (const auto& [chave, a] : ajustes) {
        if (!executaComValores(QStringLiteral("UPDATE XOVDEVE SET EVEVALEVE = ? WHERE EVENUMUNI = ? AND EVECODEVE = ?"),
                               QVariantList{a.depois.reais()} + chave, erro)
            || !anota(passo, QStringLiteral("Evento"), a, lista, erro))
            return false;
    }
    return true;
}

// The amounts received of settled titles to their cent, each change
// listed; an open title (whose CARVALPAG is what it bills, or a refinanced
// instalment's amount to pay agreed) is left alone.
bool pagamentosNoCentavo(const QString& passo, QStringList* lista, QString* erro)
{
    QSqlQuery titulos(ibdb());
    titulos.setForwardOnly(true);
    if (!titulos.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARVALPAG, "
                                     "CARDATPAG FROM XOVDCAR WHERE CARVALPAG IS NOT NULL "
                                     "ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE"))) {
        if (erro)
            *erro = titulos.lastError().text();
        return false;
    }
    QList<std::pair<QVariantList, Ajuste>> ajustes;
    while (titulos.next()) {
        // The date is tested before the amount, so an open title is passed over even when its
        // CARVALPAG has a fraction of a cent.
        if (emAbertoNaData(titulos.value(7)))
            continue;
        const Dinheiro pago = Dinheiro::deValor(titulos.value(6));
        // The received amount is rounded by itself, without looking at what the title bills:
        // 99,996 becomes 100,00 even if the title bills 120,00.
        const Dinheiro recebido = pago.comoImpresso();
        if (recebido == pago)
            continue;
        QVariantList identidade;
        for (int i = 0; i < 6; ++i)
            identidade << titulos.value(i);
        ajustes.append({identidade, Ajuste{QStringLiteral("XOVDCAR"), chaveDoTitulo(titulos), QStringLiteral("CARVALPAG"),
                                           pago, recebido}});
    }
    return gravaValoresAPagar(passo, ajustes, lista, erro);
}

// The rows of a table whose amounts past the cent go to their cent (half
// up), each change recorded and each row listed once with its changes.
struct ValoresDaTabela {
    const char* tabela;
    const char* rotulo;          // "Título", "Evento", "Cheque"
    // Also the order in which the rows are read. The SELECT lists these columns first, then
    // valores, then outras, and the functions below read by those positions.
    QStringList chave;           // the columns that find one row
    QStringList valores;         // the money columns
    // Whether the row's money column i is an amount (a column that holds
    // something else on some rows is left alone there); the row's columns
    // are read after the key's and the values'.
    std::function<bool(const QSqlQuery&, int)> eDinheiro;
    // Called for every row read, changed or not, with the query standing on that row.
    std::function<QString(const QSqlQuery&)> nome;
    // The first of them is at position chave.size() + valores.size(). Adding a key or money column
    // moves them all, and the numbers written in eDinheiro and nome must move along.
    QStringList outras;          // more columns read for eDinheiro and nome
};

bool valoresDaTabelaNoCentavo(const QString& passo, const ValoresDaTabela& t, QStringList* lista, QString* erro)
{
    QSqlQuery q(ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + (t.chave + t.valores + t.outras).join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + QLatin1String(t.tabela) + QStringLiteral(" ORDER BY ")
                + t.chave.join(QStringLiteral(", ")))) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    // The changes of one row together with its key, so that the row is updated in one statement.
    struct Linha {
        QVariantList chave;
        QList<Ajuste> ajustes;
    };
    QList<Linha> linhas;
    const int k = int(t.chave.size());
    while (q.next()) {
        Linha l;
        const QString nome = t.nome(q);
        for (int i = 0; i < t.valores.size(); ++i) {
            const std::optional<Dinheiro> v = dinheiroOuVazio(q.value(k + i));
            // Left alone are an empty column, a column that holds no amount on this row, and an
            // amount already at its cent. eDinheiro gets i, the position within valores, and not
            // the position k + i in the query.
            if (!v || !t.eDinheiro(q, i) || v->comoImpresso() == *v)
                continue;
            l.ajustes.append({QLatin1String(t.tabela), nome, t.valores[i], v, v->comoImpresso()});
        }
        if (l.ajustes.isEmpty())
            continue;
        for (int i = 0; i < k; ++i)
            l.chave << q.value(i);
        linhas.append(l);
    }
    for (const Linha& l : linhas) {
        QStringList colunas, mudancas;
        QVariantList valores;
        for (const Ajuste& a : l.ajustes) {
            colunas << a.coluna + QStringLiteral(" = ?");
            valores << a.depois.reais();
        }
        QStringList onde;
        // Built from the same list as the key values bound below, so marks and values agree in
        // number and order; null key columns match too.
        for (const QString& c : t.chave)
            onde << c + QStringLiteral(" IS NOT DISTINCT FROM ?");
        if (!executaComValores(QStringLiteral("UPDATE ") + QLatin1String(t.tabela) + QStringLiteral(" SET ")
                                   + colunas.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                                   + onde.join(QStringLiteral(" AND ")),
                               valores + l.chave, erro))
            return false;
        // anota adds a line per column, but here the list wants one per row. Its lines go to this
        // local list and are dropped, while the record in MORVALINE_AJUSTES stays one per column.
        QStringList naoListadas;
        for (const Ajuste& a : l.ajustes) {
            if (!anota(passo, QString::fromUtf8(t.rotulo), a, &naoListadas, erro))
                return false;
            mudancas << a.coluna + QStringLiteral(" de ") + textoDoValor(a.antes) + QStringLiteral(" para ")
                            + textoDoValor(a.depois);
        }
        // Gives for example "Título 01/2026 RGM 00123 D/02: CARVALPAG de 100,456 para 100,46,
        // CARVALMUL de 2,004 para 2,00". The label is read as UTF-8 because of its accent. first()
        // has an element to return, since rows without changes were not kept.
        lista->append(QString::fromUtf8(t.rotulo) + QLatin1Char(' ') + l.ajustes.first().chave + QStringLiteral(": ")
                      + mudancas.join(QStringLiteral(", ")));
    }
    return true;
}

// The amounts of the settlements to their cent, each row listed once:
// a settled title's amount received and every title's fine, the payment
// columns of the students' event rows (a parcel's EVE2MULTA only once paid:
// an unpaid parcel holds there the event's late percentage) and the
// cheques' values.
bool baixasNoCentavo(const QString& passo, QStringList* lista, QString* erro)
{
    const QStringList colunasDaChave{QStringLiteral("CARNUMUNI"), QStringLiteral("CARANOLET"), QStringLiteral("CARNUMMAT"),
                                    QStringLiteral("CARTIPPAG"), QStringLiteral("CARNUMPAR"), QStringLiteral("CARCODEVE")};
    // Positions in the query: the key is 0 to 5, CARVALPAG 6, CARVALMUL 7, CARDATPAG 8. The fine,
    // i == 1, is rounded on open titles too; the amount to pay waits for a payment date.
    const ValoresDaTabela titulos{
        "XOVDCAR", "Título", colunasDaChave, {QStringLiteral("CARVALPAG"), QStringLiteral("CARVALMUL")},
        [](const QSqlQuery& q, int i) { return i == 1 || !emAbertoNaData(q.value(8)); },
        [](const QSqlQuery& q) { return chaveDoTitulo(q); }, {QStringLiteral("CARDATPAG")}};

    QStringList colunasDoEvento, datasDoEvento;
    // Each parcel adds value, amount received and fine in that order, which the test i % 3 below
    // relies on. The first name has a two-digit number and the others do not: EVE2VALEVE01 but
    // EVE2VLRRECEB1.
    for (int n = 1; n <= 12; ++n) {
        colunasDoEvento << QStringLiteral("EVE2VALEVE%1").arg(n, 2, 10, QLatin1Char('0'))
                        << QStringLiteral("EVE2VLRRECEB%1").arg(n) << QStringLiteral("EVE2MULTA%1").arg(n);
        datasDoEvento << QStringLiteral("EVE2DTAPGTO%1").arg(n);
    }
    // For the fine of parcel 2, i is 5: the remainder by 3 is 2, so its date is looked up at 4 +
    // 36 + 1 = 41, which is EVE2DTAPGTO2. If that is null the column is left as it is.
    const ValoresDaTabela eventos{
        "XOVDEVE2", "Evento",
        {QStringLiteral("EVE2NUMUNI"), QStringLiteral("EVE2ANOLET"), QStringLiteral("EVE2CODEVE"), QStringLiteral("EVE2NUMMAT")},
        colunasDoEvento,
        // Columns in threes by parcel; the dates after the 4 key and 36 amount columns.
        [](const QSqlQuery& q, int i) { return i % 3 != 2 || !q.value(4 + 36 + i / 3).isNull(); },
        [](const QSqlQuery& q) {
            // The key has the event at position 2 and the registration at 3, and the text names
            // them the other way round.
            return QStringLiteral("%1/%2 RGM %3 evento %4")
                .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(3).toString().trimmed(),
                     q.value(2).toString().trimmed());
        },
        datasDoEvento};

    const ValoresDaTabela cheques{
        "XOVDCHEQUE", "Cheque", {QStringLiteral("CHEQID")}, {QStringLiteral("CHEQVALOR")},
        [](const QSqlQuery&, int) { return true; },
        [](const QSqlQuery& q) {
            // Position 0 is CHEQID and 1 the value, so the further columns start at 2. The payment
            // type, 6, is put before the instalment, 5, to name the title in the form
            // chaveDoTitulo uses.
            QString nome = QStringLiteral("%1/%2 RGM %3 %4/%5").arg(q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                                                  q.value(4).toString().trimmed(), q.value(6).toString().trimmed(),
                                                                  q.value(5).toString().trimmed());
            if (q.value(6).toString().trimmed() == QLatin1String("E"))
                nome += QStringLiteral(" evento %1").arg(q.value(7).toInt());
            return nome + QStringLiteral(" cheque %1 %2").arg(q.value(8).toString().trimmed(), q.value(9).toString().trimmed());
        },
        {QStringLiteral("CHEQNUMUNI"), QStringLiteral("CHEQANOLET"), QStringLiteral("CHEQNUMMAT"), QStringLiteral("CHEQNUMPAR"),
         QStringLiteral("CHEQTIPPAG"), QStringLiteral("CHEQCODEVE"), QStringLiteral("CHEQBANCO"), QStringLiteral("CHEQNUMCHE")}};

    // Each table is read and written completely before the next is read, and the first failure
    // leaves the remaining tables untouched.
    for (const ValoresDaTabela* t : {&titulos, &eventos, &cheques})
        if (!valoresDaTabelaNoCentavo(passo, *t, lista, erro))
            return false;
    return true;
}

// The amounts to pay of open refinanced instalments that step 171 of
// earlier versions set to the title's value, put back as the clerk agreed
// them: each one that step listed, where the instalment is still open,
// still saved by the refinancing form and still holds what the step wrote.
bool aPagarCombinadoDeVolta(const QString& passo, QStringList* lista, QString* erro)
{
    QSqlQuery listados(ibdb());
    listados.setForwardOnly(true);
    // Entries without ANTES are left out: the column was empty before, so there is no agreed
    // amount to return to.
    if (!listados.exec(QStringLiteral("SELECT CHAVE, ANTES, DEPOIS FROM MORVALINE_AJUSTES WHERE PASSO = "
                                      "'171_amounts_to_the_cent.sql' AND TABELA = 'XOVDCAR' AND COLUNA = 'CARVALPAG' "
                                      "AND ANTES IS NOT NULL"))) {
        if (erro)
            *erro = listados.lastError().text();
        return false;
    }
    QHash<QString, std::pair<Dinheiro, Dinheiro>> escritoPeloPasso;  // key -> (before, after)
    QSet<QString> maisDeUmaVez;
    while (listados.next()) {
        const QString chave = listados.value(0).toString();
        // The same text listed twice does not tell which title or which amount is meant, so the
        // key is marked and skipped below. The map itself keeps just the last pair.
        if (escritoPeloPasso.contains(chave))
            maisDeUmaVez.insert(chave);
        escritoPeloPasso.insert(chave, {Dinheiro::deValor(listados.value(1)), Dinheiro::deValor(listados.value(2))});
    }
    // Without any such entry there is nothing to put back, and the step succeeds with an empty
    // list.
    if (escritoPeloPasso.isEmpty())
        return true;

    QSqlQuery titulos(ibdb());
    titulos.setForwardOnly(true);
    if (!titulos.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARVALPAG, "
                                     "CARDATPAG FROM XOVDCAR WHERE ")
                      + QLatin1String(kCondicaoAPagarCombinado)
                      + QStringLiteral(" ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR"))) {
        if (erro)
            *erro = titulos.lastError().text();
        return false;
    }
    QList<std::pair<QVariantList, Ajuste>> ajustes;
    while (titulos.next()) {
        const QString chave = chaveDoTitulo(titulos);
        const auto escrito = escritoPeloPasso.constFind(chave);
        const std::optional<Dinheiro> valpag = dinheiroOuVazio(titulos.value(6));
        // The test for a missing entry has to stay first, because escrito is dereferenced in the
        // last one. If the step changed 150,00 to 200,00, an open title still at 200,00 goes back
        // to 150,00, while one now at 180,00 was changed since and keeps that. After a run the
        // amount no longer equals DEPOIS, so a second run leaves it alone.
        if (escrito == escritoPeloPasso.cend() || maisDeUmaVez.contains(chave) || !emAbertoNaData(titulos.value(7))
            || valpag != std::optional<Dinheiro>(escrito->second))
            continue;
        QVariantList identidade;
        for (int i = 0; i < 6; ++i)
            identidade << titulos.value(i);
        ajustes.append({identidade, Ajuste{QStringLiteral("XOVDCAR"), chave, QStringLiteral("CARVALPAG"), valpag,
                                           escrito->first}});
    }
    return gravaValoresAPagar(passo, ajustes, lista, erro);
}

// The names are compared whole and are also stored as PASSO. The first one is written out again in
// the query of aPagarCombinadoDeVolta, so the two must stay equal.
const AcaoDoEsquema kAcoes[] = {
    {"171_amounts_to_the_cent.sql", valoresNoCentavo,
     "%1: %2 valor(es) levado(s) ao centavo que cobram (títulos e vendas do caixa; anotados em MORVALINE_AJUSTES):"},
    {"245_refinanced_amounts_to_pay_back.sql", aPagarCombinadoDeVolta,
     "%1: %2 valor(es) a pagar de parcelas de refinanciamento em aberto voltaram ao combinado (anotados em "
     "MORVALINE_AJUSTES):"},
    {"255_event_values_to_the_cent.sql", eventosNoCentavo,
     "%1: %2 valor(es) de evento levado(s) ao centavo que seus títulos cobram (anotados em MORVALINE_AJUSTES):"},
    {"300_payments_to_the_cent.sql", pagamentosNoCentavo,
     "%1: %2 valor(es) pago(s) levado(s) ao centavo recebido (títulos pagos; anotados em MORVALINE_AJUSTES):"},
    {"490_settlements_to_the_cent.sql", baixasNoCentavo,
     "%1: %2 linha(s) com valores de baixa levados ao centavo (valores pagos e multas dos títulos, parcelas pagas "
     "dos eventos, cheques; anotados em MORVALINE_AJUSTES):"},
};

}  // namespace

// The pointer leads into the static table and stays valid for the whole run; the caller does not
// free it. The comparison is exact, including case and the .sql ending.
const AcaoDoEsquema* acaoDoPasso(const QString& passo)
{
    for (const AcaoDoEsquema& a : kAcoes)
        if (passo == QLatin1String(a.passo))
            return &a;
    return nullptr;
}

}  // namespace db
