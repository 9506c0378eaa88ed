/*
 * Loads a student's titles, recalculates fine and amount to receive, adds up the grid and stores
 * or undoes a settlement. A row starts in carregaTitulos, which also keeps the raw settlement
 * columns in lido. The recalculation and marking functions change only the row in memory, and
 * gravaLinha then writes title, cheques and event parcel in one unit of work. Its UPDATE matches
 * only while the columns still equal lido, so a change from another workstation is noticed. After
 * the commit lido is renewed, and the same row can be saved again.
 */
#include "settlement/Baixa.h"

#include "db/Banco.h"
#include "db/TotalImpresso.h"
#include "db/Travas.h"
#include "db/Consulta.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "settlement/MultaJuros.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>
#include <iterator>

namespace baixa {

namespace {

// A payment date up to and including this day is loaded as no payment.
const QDate kLimiteDoNaoPago(1950, 12, 31);

// A null that still carries its type, for binding to a column of that type.
QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }

// An absent amount is stored as NULL and a zero amount as 0, so the two stay distinct.
QVariant dinheiro(const std::optional<db::Dinheiro>& v) { return v ? QVariant(v->reais()) : nulo(QMetaType::Double); }

// Blank text goes in as NULL, never as an empty string.
QVariant texto(const QString& t) { return t.isEmpty() ? nulo(QMetaType::QString) : QVariant(t); }

QVariant data(const QDate& d) { return d.isValid() ? QVariant(d) : nulo(QMetaType::QDate); }

// An amount column; empty when NULL.
std::optional<db::Dinheiro> quantia(const QVariant& v)
{
    // Tested before the conversion, so that NULL does not turn into a zero amount.
    if (v.isNull())
        return std::nullopt;
    return db::Dinheiro::deValor(v);
}

// Any type not listed ends as "Carnê". Event titles do not come through here: carregaTitulos takes
// their description from the event table.
QString descricaoDoTipo(const QString& tipo, int edicao)
{
    if (tipo == QLatin1String("M"))
        return (edicao == 1 || edicao == 12) ? QStringLiteral("Material") : QStringLiteral("Matrícula");
    if (tipo == QLatin1String("R"))
        return QStringLiteral("Reserva");
    if (tipo == QLatin1String("D"))
        return QStringLiteral("Divida");
    if (tipo == QLatin1String("F"))
        return QStringLiteral("Parcela de Matricula");
    return QStringLiteral("Carnê");
}

// The title of a row, found by its key and due date (and event code for an
// event title); the conditions and their values.
QString condicaoDoTitulo(const LinhaDeBaixa& l, QVariantList& valores)
{
    // The values are appended in the order of the question marks. A caller with parameters of its
    // own ahead of the WHERE must put them in the list first, as gravaLinha does with its SET
    // values.
    QString sql = QStringLiteral(" WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARNUMPAR = ? AND "
                                 "CARTIPPAG = ?");
    valores << l.unidade << l.ano << l.rgm << l.parcela << l.tipo;
    // In SQL "= NULL" is never true, so a title without a due date needs IS NULL, which binds no
    // value.
    if (l.vencimento.isValid()) {
        sql += QStringLiteral(" AND CARDATVEN = ?");
        valores << l.vencimento;
    } else {
        sql += QStringLiteral(" AND CARDATVEN IS NULL");
    }
    // Two events may share the parcel and the due date; the code tells their titles apart.
    if (l.tituloEvento == QLatin1String("E")) {
        sql += QStringLiteral(" AND CARCODEVE = ?");
        valores << l.codigoEvento;
    }
    return sql;
}

// The settlement columns a save compares with the title as it was loaded.
const char* const kColunasLidas[] = {"CARDATPAG", "CARVALPAG", "CARVALMUL", "CARVALCAR", "CARTIPBAI", "CARPAG",
                                     "CARDATA",   "CARCHEBAN", "CARNUMCHE", "CARCONCHE", "CARCHEQUE"};

// Builds one condition for each loaded column, to follow those of condicaoDoTitulo. Position i of
// lido belongs to column i of kColunasLidas, so both must keep the same order.
QString comoLido(const LinhaDeBaixa& l, QVariantList& valores)
{
    // A row that does not carry one value for each column gets no conditions, and its title is
    // matched by the key alone.
    if (l.lido.size() != int(std::size(kColunasLidas)))
        return {};
    QString sql;
    for (int i = 0; i < l.lido.size(); ++i) {
        // Unlike "=", this comparison holds when both sides are NULL. An open title with no
        // payment date would otherwise never match.
        sql += QStringLiteral(" AND ") + QLatin1String(kColunasLidas[i]) + QStringLiteral(" IS NOT DISTINCT FROM ?");
        valores << l.lido[i];
    }
    return sql;
}

// pago means that the stored payment date is not NULL; valor is empty when the stored value is
// NULL.
struct TituloGravado {
    std::optional<db::Dinheiro> valor;
    bool pago = false;
};

// The stored title of the row; nullopt when there is none, and then erro
// says whether the database failed (empty when the title is just not there).
std::optional<TituloGravado> tituloGravado(const LinhaDeBaixa& l, QString* erro = nullptr)
{
    QVariantList valores;
    const QString cond = condicaoDoTitulo(l, valores);
    const db::Resultado r = db::executa(QStringLiteral("SELECT FIRST 1 CARVALCAR, CARDATPAG FROM XOVDCAR") + cond, valores);
    if (erro)
        *erro = r.mensagem();
    if (!r || r.linhas.isEmpty())
        return std::nullopt;
    return TituloGravado{quantia(r.linhas[0].value(0)), !r.linhas[0].value(1).isNull()};
}

// A rate of the year's parameters (0 when the year has none); nullopt when
// the database failed, with the reason in erro.
std::optional<double> parametro(const LinhaDeBaixa& l, const QString& coluna, QString* erro)
{
    // coluna is one of the program's own column names.
    const db::Resultado r = db::executa(QStringLiteral("SELECT ") + coluna
                                            + QStringLiteral(" FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ?"),
                                        {l.unidade, l.ano}, erro);
    if (!r)
        return std::nullopt;
    return r.valor().toDouble();
}

// The month is padded to two digits: 3 gives PARJURO03 and 11 gives PARJURO11.
QString taxaDoMes(int mes) { return QStringLiteral("PARJURO%1").arg(mes, 2, 10, QLatin1Char('0')); }

void aplica(LinhaDeBaixa& l, const Acrescimo& a)
{
    l.valorCarne = a.valor;
    l.valorMulta = a.multa;
    l.valorReceber = a.receber;
}

// Works out the amount to receive of an event title from its stored value, the event's percentage
// and the two dates. erro must point to an empty string, because its content decides the result.
bool recalculaEvento(LinhaDeBaixa& l, QString* erro)
{
    const auto titulo = tituloGravado(l, erro);
    // A title that is missing or already paid is left as it stands and counts as success; only a
    // database message makes this a failure.
    if (!titulo || titulo->pago)
        return erro->isEmpty();
    const db::Resultado evento =
        db::executa(QStringLiteral("SELECT EVE_PORC FROM XOVDEVE WHERE EVENUMUNI = ? AND EVECODEVE = ?"),
                    {l.unidade, l.codigoEventoTexto()}, erro);
    if (!evento)
        return false;
    // Starts from the stored value and not from the row's, so repeated recalculations do not pile
    // one surcharge on another.
    l.valorCarne = titulo->valor;
    l.valorReceber =
        receberEvento(titulo->valor.value_or(db::Dinheiro()), l.vencimento, l.dataPagto, evento.valor().toDouble());
    return true;
}

// Like recalculaEvento, works on the stored title and leaves a paid one alone, but also needs the
// grade's class value and two rates. As there, erro must come in empty.
bool recalculaPendrila(LinhaDeBaixa& l, const QString& serie, QString* erro)
{
    const auto titulo = tituloGravado(l, erro);
    if (!titulo || titulo->pago)
        return erro->isEmpty();
    const db::Resultado classe = db::executa(
        QStringLiteral("SELECT FIRST 1 CLAVALMAT, CLAVALIND FROM XOVDCLA WHERE CLANUMUNI = ? AND CLACODSER = ?"),
        {l.unidade, serie}, erro);
    if (!classe)
        return false;
    // Stays empty when the grade has no class row, which is passed on as such and not as zero.
    // Type "M" takes CLAVALMAT, the others CLAVALIND.
    std::optional<db::Dinheiro> valorDaClasse;
    if (!classe.linhas.isEmpty())
        valorDaClasse = db::Dinheiro::deValor(classe.linhas[0].value(l.tipo == QLatin1String("M") ? 0 : 1));
    // The rate is that of the month of payment: a payment in March reads PARJURO03. Without a
    // payment date the rate is 0 and no query is made.
    const auto taxa = l.dataPagto.isValid() ? parametro(l, taxaDoMes(l.dataPagto.month()), erro) : 0.0;
    // Asked for only when the monthly rate was read, so an empty juros stands for a failure of
    // either query and one test covers both.
    const auto juros = taxa ? parametro(l, QStringLiteral("PARJUROS"), erro) : std::nullopt;
    if (!juros)
        return false;
    // The stored value reaches the row even when the calculation below returns nothing; the fine
    // and the amount to receive then keep what they had.
    l.valorCarne = titulo->valor;
    if (auto a = multaJurosPendrila(titulo->valor.value_or(db::Dinheiro()), valorDaClasse, l.vencimento, l.dataPagto,
                                    *juros, *taxa))
        aplica(l, *a);
    return true;
}

}  // namespace

// Joins the student with the enrolment of the given year, so a student who exists but has no row
// for that year gives nullopt too. The caller tells this from a database failure by erro.
std::optional<Aluno> carregaAluno(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT ALUNOMALU, HISNUMSER, HISTIPTUR, HISTIPPER FROM XOVDALU, XOVDHIS "
                                   "WHERE ALUNUMUNI = ? AND ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT "
                                   "AND HISANOLET = ? AND ALUNUMMAT = ?"),
                    {unidade, ano, rgm});
    if (erro)
        *erro = r.mensagem();
    if (!r || r.linhas.isEmpty())
        return std::nullopt;
    const QSqlRecord& a = r.linhas[0];
    return Aluno{a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString()};
}

// erro is written only on failure. carregaTitulos relies on this when it passes one string through
// many calls and looks at it afterwards.
QString descricaoEvento(const QString& unidade, int codigo, QString* erro)
{
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT EVEDESEVE FROM XOVDEVE WHERE EVENUMUNI = ? AND EVECODEVE = ?"),
                    {unidade, QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'))});
    // The event table is searched by a two-digit text code: 7 is looked up as "07", hence the
    // padding in the query above.
    if (!r && erro)
        *erro = r.mensagem();
    return r.valor().toString();
}

// Reads the titles in one query, then completes each row with its description and cheque mark by
// further queries. A failure in either stage returns an empty list with the reason in erro, so an
// empty list alone does not prove that the student has no titles.
QList<LinhaDeBaixa> carregaTitulos(const QString& unidade, const QString& ano, const QString& rgm, int edicao,
                                   QString* erro)
{
    QList<LinhaDeBaixa> linhas;
    QString colunasLidas;
    // The compared columns follow the displayed ones, so several are selected twice: once to be
    // converted for the grid and once to be kept raw.
    for (const char* c : kColunasLidas)
        colunasLidas += QStringLiteral(", ") + QLatin1String(c);
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT CARTIPPAG, CARNUMPAR, CARCODEVE, CARDATVEN, CARVALCAR, CARVALMUL, CARVALPAG, CARDATPAG, "
                       "CARCHEBAN, CARNUMCHE, CARCONCHE, CARPAG, CARCHEQUE")
            + colunasLidas
            + QStringLiteral(" FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMUNI = ? AND CARNUMMAT = ? "
                             "ORDER BY CARDATVEN, CARTIPPAG, CARNUMPAR, CARCODEVE"),
        {ano, unidade, rgm});
    if (erro)
        *erro = r.mensagem();
    if (!r)
        return linhas;
    // The 13 displayed columns take positions 0 to 12. Adding or removing one means changing this
    // number, or lido would be filled from the wrong columns.
    constexpr int kPrimeiraLida = 13;
    for (const QSqlRecord& t : r.linhas) {
        LinhaDeBaixa l;
        l.unidade = unidade;
        l.ano = ano;
        l.rgm = rgm;
        l.tipo = t.value(0).toString();
        l.tituloEvento = l.tipo == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("T");
        l.parcela = t.value(1).toString();
        l.codigoEvento = t.value(2).toInt();
        l.vencimento = t.value(3).toDate();
        l.valorCarne = quantia(t.value(4));
        l.valorMulta = quantia(t.value(5));
        l.valorReceber = quantia(t.value(6));
        // A date not after the limit leaves dataPagto invalid, and the row shows as open:
        // 31/12/1950 is dropped, 01/01/1951 is kept.
        const QDate pago = t.value(7).toDate();
        if (pago.isValid() && pago > kLimiteDoNaoPago)
            l.dataPagto = pago;
        l.chequeBanco = t.value(8).toString();
        l.chequeNumero = t.value(9).toString();
        l.compensado = t.value(10).toString();
        // The amount received of a title settled by hand; an undone one
        // keeps its "S" but has no payment left to show.
        if (t.value(11).toString() == QLatin1String("S") && l.dataPagto.isValid())
            l.valorPago = l.valorReceber;
        l.marcaCheque = t.value(12).toString();
        // Kept exactly as the database gave them, including a payment date that was dropped above,
        // because the save compares them with the stored columns.
        for (int i = 0; i < int(std::size(kColunasLidas)); ++i)
            l.lido << t.value(kPrimeiraLida + i);
        linhas << l;
    }
    QString falha;
    // One failed lookup discards the whole list, so the grid never shows titles with descriptions
    // or cheque marks missing because of an error.
    for (LinhaDeBaixa& l : linhas) {
        l.descricao = l.tituloEvento == QLatin1String("E") ? descricaoEvento(unidade, l.codigoEvento, &falha)
                                                            : descricaoDoTipo(l.tipo, edicao);
        // The cheques are read only to learn whether there are any; they are not put in l.cheques.
        l.marca = chequesDoTitulo(l, &falha).isEmpty() ? QString() : QStringLiteral("F7");
        if (!falha.isEmpty()) {
            if (erro)
                *erro = falha;
            return {};
        }
    }
    return linhas;
}

// Picks the calculation by kind of title first and by edition second, so an event title is
// recalculated even in the editions that leave the others untouched. Returns false only when a
// database read failed.
bool recalculaLinha(LinhaDeBaixa& l, int edicao, const QString& serie, const QDate& hoje, QString* erro)
{
    QString falha;
    // The lambda gathers the many exits, so that erro is filled in one place. falha also gives the
    // helpers the non-null, empty string they require.
    const bool certo = [&] {
        if (l.tituloEvento == QLatin1String("E"))
            return recalculaEvento(l, &falha);
        // These editions keep the amounts already in the row.
        if (edicao == 3 || edicao == 11)
            return true;
        if (edicao == 4)
            return recalculaPendrila(l, serie, &falha);
        // Here the monthly rate follows hoje and not the date of payment, unlike edition 4: with
        // hoje in May, PARJURO05 is read even for a payment dated April.
        const auto juros = parametro(l, QStringLiteral("PARJUROS"), &falha);
        const auto taxa = juros ? parametro(l, taxaDoMes(hoje.month()), &falha) : std::nullopt;
        if (!taxa)
            return false;
        // Starts from the row's valorCarne, which is not changed. When no result comes back the
        // fine and the amount to receive stay as they were.
        if (auto a = multaJuros(l.valorCarne.value_or(db::Dinheiro()), l.vencimento, l.dataPagto, *juros, *taxa)) {
            l.valorMulta = a->multa;
            l.valorReceber = a->receber;
        }
        return true;
    }();
    if (!certo && erro)
        *erro = falha;
    return certo;
}

// Adds each column over all the rows, paid or not, with an absent amount counted as zero.
Totais totais(const QList<LinhaDeBaixa>& linhas)
{
    // Each total adds the cents its column shows in the grid.
    db::TotalImpresso carne, multa, receber, pago;
    for (const LinhaDeBaixa& l : linhas) {
        carne += l.valorCarne.value_or(db::Dinheiro());
        multa += l.valorMulta.value_or(db::Dinheiro());
        receber += l.valorReceber.value_or(db::Dinheiro());
        pago += l.valorPago.value_or(db::Dinheiro());
    }
    Totais t{carne, multa, receber, pago, {}};
    // Negative when less was paid than was due: 90,00 paid against 100,00 to receive gives -10,00.
    // While either total is not positive the difference stays at zero, so a grid with no payments
    // shows no shortfall.
    t.diferenca = (t.pago.positivo() && t.receber.positivo()) ? t.pago - t.receber : db::Dinheiro();
    return t;
}

// Finds the cheques by the title's key without the due date, in CHEQID order. The list is empty
// both when there are none and when the query failed, so a caller that must know the difference
// has to look at erro.
QList<Cheque> chequesDoTitulo(const LinhaDeBaixa& l, QString* erro)
{
    QList<Cheque> cheques;
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT CHEQBANCO, CHEQNUMCHE, CHEQDATACHE, CHEQDATAENT, CHEQCOMPENSADO, "
                                   "CHEQVALOR, CHEQMEMO FROM XOVDCHEQUE WHERE CHEQNUMUNI = ? AND CHEQANOLET = ? "
                                   "AND CHEQNUMMAT = ? AND CHEQNUMPAR = ? AND CHEQTIPPAG = ? AND CHEQCODEVE = ? "
                                   "ORDER BY CHEQID"),
                    {l.unidade, l.ano, l.rgm, l.parcela, l.tipo, l.codigoEvento});
    if (!r && erro)
        *erro = r.mensagem();
    for (const QSqlRecord& q : r.linhas)
        cheques << Cheque{q.value(0).toString(), q.value(1).toString(), q.value(2).toDate(), q.value(3).toDate(),
                          q.value(4).toString(), db::Dinheiro::deValor(q.value(5)), q.value(6).toString()};
    return cheques;
}

// Derives the row's cheque marks from l.cheques, which must already hold the full list. Changes
// only the row; gravaLinha stores the result.
void marcaCheques(LinhaDeBaixa& l, int edicao)
{
    if (l.cheques.isEmpty()) {
        // Edition 3 marks the row "S" even without cheques.
        l.marcaCheque = edicao == 3 ? QStringLiteral("S") : QString();
        l.compensado.clear();
        l.marca.clear();
    } else {
        l.marca = QStringLiteral("F7");
        // One cheque is enough to set either mark. With the due date on the 10th, an entry date on
        // the 11th makes the row "P", while one on the 10th leaves it "S". One "N" among cleared
        // cheques makes the whole row "N".
        bool predatado = false, pendente = false;
        for (const Cheque& c : l.cheques) {
            predatado = predatado || (c.dataEntrada.isValid() && l.vencimento.isValid() && c.dataEntrada > l.vencimento);
            pendente = pendente || c.compensado == QLatin1String("N");
        }
        l.marcaCheque = predatado ? QStringLiteral("P") : QStringLiteral("S");
        l.compensado = pendente ? QStringLiteral("N") : QStringLiteral("S");
    }
    l.flag = QStringLiteral("S");
}

namespace {

// Narrows a result to true or false for statements that return no rows, and touches erro only on
// failure. True means the statement ran, not that it changed a row.
bool executa(const QString& sql, const QVariantList& valores, QString* erro)
{
    const db::Resultado r = db::executa(sql, valores);
    if (!r && erro)
        *erro = r.mensagem();
    return r.ok;
}

// Replaces the title's cheques by `cheques` (none: the title's cheques go).
bool gravaCheques(const LinhaDeBaixa& l, const QList<Cheque>& cheques, QString* erro)
{
    // Serves both statements, so its order must match the DELETE conditions and the first six
    // columns of the INSERT.
    const QVariantList chave{l.unidade, l.ano, l.rgm, l.parcela, l.tipo, l.codigoEvento};
    // The old cheques go before the new ones are written, so the caller must have a unit of work
    // open: a failed INSERT would otherwise leave the title with part of its cheques.
    if (!executa(QStringLiteral("DELETE FROM XOVDCHEQUE WHERE CHEQNUMUNI = ? AND CHEQANOLET = ? AND "
                                "CHEQNUMMAT = ? AND CHEQNUMPAR = ? AND CHEQTIPPAG = ? AND CHEQCODEVE = ?"),
                 chave, erro))
        return false;
    for (const Cheque& c : cheques) {
        QVariantList valores = chave;
        // Each amount is brought to its printed cent before it is stored.
        valores << texto(c.banco) << texto(c.numero) << data(c.dataCheque) << data(c.dataEntrada) << texto(c.compensado)
                << c.valor.comoImpresso().reais() << texto(c.memo);
        if (!executa(QStringLiteral("INSERT INTO XOVDCHEQUE (CHEQNUMUNI, CHEQANOLET, CHEQNUMMAT, "
                                    "CHEQNUMPAR, CHEQTIPPAG, CHEQCODEVE, CHEQBANCO, CHEQNUMCHE, "
                                    "CHEQDATACHE, CHEQDATAENT, CHEQCOMPENSADO, CHEQVALOR, CHEQMEMO) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     valores, erro))
            return false;
    }
    return true;
}

// The parcel's payment columns of the student's event row: the amount
// received as the title stores it (the typed "Valor Pago", or the amount to
// receive when none was typed), the fine and the amount to receive, each
// the cent the grid shows. A title with no event row of its own (the event
// generator's) or a parcel outside 1 to 12 has none to write.
bool gravaParcelaDoEvento(const LinhaDeBaixa& l, const std::optional<db::Dinheiro>& pago, QString* erro)
{
    // Text that is not a number converts to 0 and so falls outside the range as well.
    const int n = l.parcela.trimmed().toInt();
    if (n < 1 || n > 12)
        return true;
    const QString p = QString::number(n);
    // The parcel number is part of the column names, with two digits in the first and none padded
    // in the rest: parcel 3 writes EVE2VALEVE03 but EVE2DTAPGTO3 and EVE2MULTA3. The second arg
    // fills every %2 at once.
    const QString sql = QStringLiteral("UPDATE XOVDEVE2 SET EVE2VALEVE%1 = ?, EVE2DTAPGTO%2 = ?, EVE2MULTA%2 = ?, "
                                       "EVE2VLRRECEB%2 = ?, EVE2BANCO%2 = ?, EVE2CHEQUE%2 = ?, EVE2COMPENSADO%2 = ? "
                                       "WHERE EVE2NUMUNI = ? AND EVE2CODEVE = ? AND EVE2ANOLET = ? AND EVE2NUMMAT = ?")
                            .arg(n, 2, 10, QLatin1Char('0'))
                            .arg(p);
    // An UPDATE that finds no event row still succeeds, as the number of rows is not checked.
    return executa(sql,
                   {dinheiro(pago), data(l.dataPagto), dinheiro(l.valorMulta), dinheiro(l.valorReceber),
                    texto(l.chequeBanco), texto(l.chequeNumero), texto(l.compensado), l.unidade,
                    l.codigoEventoTexto(), l.ano, l.rgm},
                   erro);
}

}  // namespace

// Empties the payment in the row only; nothing reaches the database until gravaLinha runs. The
// fine and the amount to receive stay in the row, and gravaLinha ignores them when undoing.
void marcaParaDesfazer(LinhaDeBaixa& l)
{
    l.dataPagto = QDate();
    l.chequeBanco.clear();
    l.chequeNumero.clear();
    l.valorPago.reset();
    l.compensado.clear();
    l.cheques.clear();  // the undo removes the payment's cheques too
    l.chequesAbertos = true;
    l.marca.clear();
    l.marcaCheque.clear();
    // Lets gravaLinha accept the row without a payment date.
    l.desfazer = true;
    l.flag = QStringLiteral("S");
}

// Gives the heading for a failure at the stage gravaLinha reported. The switch has no default, so
// a compiler can warn when a new stage is not handled.
QString tituloDaFalha(EtapaDaGravacao etapa)
{
    switch (etapa) {
    case EtapaDaGravacao::BuscaDoTitulo:
        return QStringLiteral("Alterações canceladas");
    case EtapaDaGravacao::Evento:
        return QStringLiteral("Gravação do Evento");
    case EtapaDaGravacao::Titulo:
        break;
    }
    return QStringLiteral("Gravação do Título");
}

// Stores the row's settlement, or reopens the title when l.desfazer is set. Nothing counts as
// stored until confirmaComRecibo at the end, and each earlier failure returns before it. On
// failure erro and etapa, when given, tell the reason and the stage. The rounding of the amounts
// stays in the row even if the save fails.
bool gravaLinha(LinhaDeBaixa& l, QString* erro, EtapaDaGravacao* etapa, const QDate& hoje)
{
    // Notes the stage and yields false, so each failure leaves with a single return.
    const auto falhouEm = [etapa](EtapaDaGravacao e) {
        if (etapa)
            *etapa = e;
        return false;
    };
    // Every amount is stored to the cent the counter shows (10,005 typed is
    // 10,01 received), as the cash desk stores the cent it charges.
    for (std::optional<db::Dinheiro>* v : {&l.valorPago, &l.valorMulta, &l.valorReceber})
        if (*v)
            **v = (*v)->comoImpresso();
    // A settlement is undone only by the undo's own mark, never because a
    // payment date went missing on the way.
    if (!l.desfazer && !l.dataPagto.isValid()) {
        if (erro)
            *erro = QStringLiteral("A parcela %1 não tem data de pagamento; nada foi gravado. "
                                   "Para desfazer um pagamento use \"[F8] Limpar Alteração\".")
                        .arg(l.parcela);
        return falhouEm(EtapaDaGravacao::Titulo);
    }
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada()) {
        if (erro)
            *erro = unidade.erro();
        return falhouEm(EtapaDaGravacao::BuscaDoTitulo);
    }
    QString falha;
    // Read inside the unit, both to prove that the title exists and to get the stored value that
    // the UPDATE writes back.
    const auto titulo = tituloGravado(l, &falha);
    if (!titulo) {
        if (erro)
            *erro = !falha.isEmpty()
                        ? falha
                        : QStringLiteral("O título da parcela %1 não foi encontrado; nada foi gravado.").arg(l.parcela);
        return falhouEm(EtapaDaGravacao::BuscaDoTitulo);
    }
    const bool desfaz = l.desfazer;
    // A typed amount counts only when positive. With 0,00 typed and 105,00 to receive, 105,00 is
    // stored as paid.
    const std::optional<db::Dinheiro> pago =
        l.valorPago.value_or(db::Dinheiro()).positivo() ? l.valorPago : l.valorReceber;
    // Only "S" and "N" reach the column; anything else is stored as NULL.
    const QString conche =
        (l.compensado == QLatin1String("S") || l.compensado == QLatin1String("N")) ? l.compensado : QString();
    // An undone title is open again as the generators leave an open title:
    // its amount due (the value) in CARVALPAG, which the summaries count.
    const std::optional<db::Dinheiro> valor = titulo->valor ? titulo->valor : pago;
    // Ten values in the order of the SET list, followed by those of the key and then those of
    // lido. The SQL joins its pieces in this same order, and changing one without the other would
    // bind values to the wrong columns.
    QVariantList valores{hoje,
                         data(l.dataPagto),
                         desfaz ? nulo(QMetaType::Double) : dinheiro(l.valorMulta),
                         desfaz ? dinheiro(valor) : dinheiro(pago),
                         desfaz ? nulo(QMetaType::QString) : QVariant(QStringLiteral("M")),
                         texto(l.chequeBanco),
                         texto(l.chequeNumero),
                         texto(conche),
                         desfaz ? nulo(QMetaType::QString) : texto(l.marcaCheque),
                         desfaz ? dinheiro(valor) : dinheiro(titulo->valor)};
    const QString cond = condicaoDoTitulo(l, valores);
    const QString lido = comoLido(l, valores);
    // CARPAG becomes 'S' for an undo as well as for a payment, which is why carregaTitulos also
    // asks for a valid payment date before it shows an amount paid.
    const db::Resultado escrita =
        db::executa(QStringLiteral("UPDATE XOVDCAR SET CARDATA = ?, CARDATPAG = ?, CARVALMUL = ?, CARVALPAG = ?, "
                                   "CARPAG = 'S', CARTIPBAI = ?, CARCHEBAN = ?, CARNUMCHE = ?, CARCONCHE = ?, "
                                   "CARCHEQUE = ?, CARVALCAR = ?")
                        + cond + lido + QStringLiteral(" ROWS 1"),
                    valores);
    const QString oTitulo = QStringLiteral("O título da parcela %1").arg(l.parcela);
    // A conflict not caused by a record in use is told as a change from another workstation; other
    // failures keep the database's own message.
    if (!escrita) {
        if (erro)
            *erro = escrita.falha == db::Falha::Conflito && !db::emUso(escrita) ? db::alteradoPorOutraEstacao(oTitulo)
                                                                             : escrita.mensagem();
        return falhouEm(EtapaDaGravacao::Titulo);
    }
    if (escrita.afetadas != 1) {
        // Found at the start of this unit, not as it was loaded: another
        // workstation settled or changed it since.
        if (erro)
            *erro = db::alteradoPorOutraEstacao(oTitulo);
        return falhouEm(EtapaDaGravacao::Titulo);
    }
    // An undone payment takes its cheques with it; otherwise the cheques are
    // written when the cheque window was opened for the row.
    if (desfaz && !gravaCheques(l, {}, erro))
        return falhouEm(EtapaDaGravacao::Titulo);
    // With the window never opened the stored cheques are left alone. Opened and left empty, it
    // removes them, since gravaCheques deletes before it inserts.
    if (!desfaz && l.chequesAbertos && !gravaCheques(l, l.cheques, erro))
        return falhouEm(EtapaDaGravacao::Titulo);
    // Belongs to the same unit, so a failure here also keeps the title's new payment from being
    // confirmed.
    if (l.tituloEvento == QLatin1String("E") && !desfaz && !gravaParcelaDoEvento(l, pago, erro))
        return falhouEm(EtapaDaGravacao::Evento);
    // Reads the columns back as the database now holds them, since a stored value may differ in
    // type or precision from the one bound. Done before the commit, so that a later change by
    // another workstation is not mistaken for this row's own.
    QString colunasLidas;
    for (const char* c : kColunasLidas)
        colunasLidas += (colunasLidas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c);
    QVariantList chave;
    const QString condicao = condicaoDoTitulo(l, chave);
    const db::Resultado gravado =
        db::executa(QStringLiteral("SELECT FIRST 1 ") + colunasLidas + QStringLiteral(" FROM XOVDCAR") + condicao, chave);
    if (!gravado || gravado.linhas.isEmpty()) {
        if (erro)
            *erro = gravado.mensagem();
        return falhouEm(EtapaDaGravacao::Titulo);
    }
    // The receipt tells, when the commit's answer is lost, whether the
    // payment was stored; the user hears that before anything else.
    const QString recibo = db::gravaRecibo(nullptr, &falha);
    if (recibo.isEmpty()) {
        if (erro)
            *erro = falha;
        return falhouEm(EtapaDaGravacao::Titulo);
    }
    // Any outcome other than Gravada is reported as a failure, with the explanation in falha.
    if (db::confirmaComRecibo(unidade, recibo, &falha) != db::Desfecho::Gravada) {
        if (erro)
            *erro = falha;
        return falhouEm(EtapaDaGravacao::Titulo);
    }
    // Once the outcome is known the receipt has served its purpose.
    db::apagaRecibo(recibo);
    // The row is updated only after the commit. After a failed save it still has its undo mark and
    // its old lido, so a new attempt compares with what was loaded.
    l.desfazer = false;
    l.lido.clear();
    for (int i = 0; i < int(std::size(kColunasLidas)); ++i)
        l.lido << gravado.linhas[0].value(i);
    return true;
}

}  // namespace baixa
