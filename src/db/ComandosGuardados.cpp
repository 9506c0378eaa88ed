/*
 * Runs plain SELECTs straight on the Firebird client library, over the driver's own connection
 * handle, and keeps the prepared statements by their text so that a repeated read skips the
 * prepare. A read finds or prepares its statement, binds the values, executes and fetches in a
 * transaction of its own, then collects the rows or hands them one by one to a reading. No result
 * means nothing was read and the caller must read another way; a result with ok false carries the
 * database's error. The statements belong to one thread and one connection handle: a new handle,
 * or the closing of the connection, empties the set.
 */
#include "db/ComandosGuardados.h"

#include "db/Conexao.h"
#include "db/PotenciaDeDez.h"
#include "db/Travas.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <climits>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>
#include <cstring>
#include <ibase.h>
#include <list>
#include <memory>
#include <vector>

namespace db {

namespace {

// How many statements a connection keeps prepared; the least used goes first.
constexpr int kGuardados = 256;


// A prepared statement; it goes with the last reading that holds it (one
// left out of the connection's list while a reading still runs it).
struct Comando {
    // Zero means no statement is held; a reading that runs on after the statement was dropped gets
    // an error from the client library.
    isc_stmt_handle alca = 0;
    // The row and parameter buffers belong to the statement and are reused by every run of it, so
    // two readings cannot share it at the same time.
    std::unique_ptr<DescricaoSql> saida, entrada;
    QSqlRecord colunas;
    bool lendo = false;  // a reading is handing its rows on: its cursor is open

    Comando() = default;
    // A copy would hold the same handle and drop it a second time.
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    ~Comando() { solta(); }
    void solta()
    {
        ISC_STATUS_ARRAY status;
        if (alca)
            isc_dsql_free_statement(status, &alca, DSQL_drop);
        // Zeroed whatever the drop answered, so that the destructor after an earlier solta() does
        // nothing. The buffers stay, for a reading that may still point at them.
        alca = 0;
    }
};

// The kinds of column and value read here the way the driver reads them
// (a blob only as a column).
bool tipoConhecido(const XSQLVAR& v, bool coluna)
{
    // The lowest bit of sqltype only says that the value may be null; the kind is the even number
    // left without it.
    switch (v.sqltype & ~1) {
    // preenche has no case for a blob, so a statement with a blob parameter must be refused here.
    case SQL_BLOB: return coluna;
    case SQL_VARYING:
    case SQL_TEXT:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIME:
    case SQL_TYPE_DATE: return true;
    default: return false;
    }
}

// The type a column is announced with, and that its nulls take. An integer with a scale is a
// double: NUMERIC(10,2) comes as a whole number of hundredths. It knows more kinds than
// tipoConhecido because colunasDoComando also describes statements that are not read here.
QMetaType tipoDoValor(short tipo, bool comEscala)
{
    switch (tipo & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType::fromType<QString>();
    case SQL_LONG:
    case SQL_SHORT: return comEscala ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64: return comEscala ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::fromType<double>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    case SQL_ARRAY: return QMetaType::fromType<QVariantList>();
    case SQL_BLOB: return QMetaType::fromType<QByteArray>();
    case SQL_BOOLEAN: return QMetaType::fromType<bool>();
    default: return QMetaType();
    }
}

// Day zero of Firebird's dates: 18/11/1858 is stored as 1 and 01/01/2000 as 51544.
const QDate kDataBase(1858, 11, 17);

QSqlRecord colunasDaDescricaoSql(const XSQLDA* descricao);

// A value as the driver binds it: numbers with a scale rounded to it, a
// text cut to the parameter's length (in UTF-8 bytes) and, for CHAR, filled
// with spaces.
void preenche(XSQLVAR& v, const QVariant& valor)
{
    // Only a parameter that may be null has an indicator to set. With a null the data is left as
    // it was, since the server looks at the -1 alone; a null for any other parameter goes on to
    // the conversions below.
    if (v.sqltype & 1) {
        *v.sqlind = valor.isNull() ? -1 : 0;
        if (valor.isNull())
            return;
    }
    char* dado = v.sqldata;
    // The scale is zero or negative, so its sign is turned: with scale -2 the factor is 100 and
    // 12.34 is stored as 1234. Adding 0.5 before floor sends exact halves upward: 0.125 becomes
    // 13, and -0.125 becomes -12.
    const double fator = potenciaDeDez(-v.sqlscale);
    switch (v.sqltype & ~1) {
    case SQL_INT64: {
        const qint64 n = v.sqlscale < 0 ? qint64(std::floor(0.5 + valor.toDouble() * fator)) : valor.toLongLong();
        std::memcpy(dado, &n, sizeof n);
        break;
    }
    case SQL_LONG:
        if (v.sqllen == 4) {
            const qint32 n = v.sqlscale < 0 ? qint32(std::floor(0.5 + valor.toDouble() * fator)) : qint32(valor.toInt());
            std::memcpy(dado, &n, sizeof n);
        } else {
            const qint64 n = valor.toLongLong();
            std::memcpy(dado, &n, sizeof n);
        }
        break;
    case SQL_SHORT: {
        const short n = v.sqlscale < 0 ? short(std::floor(0.5 + valor.toDouble() * fator)) : short(valor.toInt());
        std::memcpy(dado, &n, sizeof n);
        break;
    }
    case SQL_FLOAT: {
        const float n = float(valor.toDouble());
        std::memcpy(dado, &n, sizeof n);
        break;
    }
    case SQL_DOUBLE: {
        const double n = valor.toDouble();
        std::memcpy(dado, &n, sizeof n);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime d = valor.toDateTime();
        ISC_TIMESTAMP t;
        // Firebird counts time in ten-thousandths of a second: 00:00:01.500 is 1500 ms, stored as
        // 15000.
        t.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(d.time()) * 10);
        t.timestamp_date = ISC_DATE(kDataBase.daysTo(d.date()));
        std::memcpy(dado, &t, sizeof t);
        break;
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME t = ISC_TIME(QTime(0, 0).msecsTo(valor.toTime()) * 10);
        std::memcpy(dado, &t, sizeof t);
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = ISC_DATE(kDataBase.daysTo(valor.toDate()));
        std::memcpy(dado, &d, sizeof d);
        break;
    }
    case SQL_VARYING:
    case SQL_TEXT: {
        QByteArray texto = valor.toString().toUtf8();
        if ((v.sqltype & ~1) == SQL_VARYING) {
            // A VARCHAR buffer is a two-byte length followed by the bytes, with no terminator. The
            // length counts bytes, not characters: "ação" has 6.
            const short n = short(qMin<qsizetype>(texto.size(), v.sqllen));
            std::memcpy(dado, &n, sizeof n);
            std::memcpy(dado + sizeof n, texto.constData(), std::size_t(n));
        } else {
            // Padded or cut to exactly sqllen bytes, which is what the copy below reads.
            texto = texto.leftJustified(v.sqllen, ' ', true);
            std::memcpy(dado, texto.constData(), std::size_t(v.sqllen));
        }
        break;
    }
    default: break;
    }
}

// A blob's bytes, read in the transaction of its row (empty when it cannot
// be read, as the driver gives it).
QVariant leBlob(isc_db_handle& banco, isc_tr_handle& transacao, const char* dado)
{
    // The row holds just the blob's identifier; its contents are fetched apart, which needs the
    // row's transaction still open.
    ISC_QUAD id;
    std::memcpy(&id, dado, sizeof id);
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    if (isc_open_blob2(status, &banco, &transacao, &blob, &id, 0, nullptr))
        return QVariant();
    QByteArray bytes;
    constexpr unsigned short kPedaco = SHRT_MAX / 2;
    char pedaco[kPedaco];
    unsigned short lidos = 0;
    ISC_STATUS lido;
    // isc_segment says the segment was larger than the buffer and the rest comes in the next call,
    // so its bytes count as well. A single segment of 40000 bytes arrives as 16383, 16383 and
    // 7234.
    while ((lido = isc_get_segment(status, &blob, &lidos, kPedaco, pedaco)) == 0 || status[1] == isc_segment)
        bytes.append(pedaco, lidos);
    // Must be taken before the close, which writes over status. Any ending but the end of the blob
    // is a failed read, and the bytes so far are discarded.
    const bool certo = status[1] == isc_segstr_eof;
    isc_close_blob(status, &blob);
    return certo ? QVariant(bytes) : QVariant();
}

// A value of type T where a column's buffer holds it (unaligned).
template <class T>
T doBuffer(const char* dado)
{
    T n;
    std::memcpy(&n, dado, sizeof n);
    return n;
}

// A column's value as the driver gives it.
QVariant valorDe(const XSQLVAR& v, isc_db_handle& banco, isc_tr_handle& transacao)
{
    const bool comEscala = v.sqlscale < 0;
    // The indicator is looked at only when the column may be null. The null is given the column's
    // type, so it agrees with the type announced in the record.
    if ((v.sqltype & 1) && *v.sqlind) {
        QVariant nulo;
        nulo.convert(tipoDoValor(v.sqltype, comEscala));
        return nulo;
    }
    const char* dado = v.sqldata;
    // The reverse of preenche's factor: with scale -2 it is 0.01, and a stored 1234 is read as
    // 12.34.
    const double fator = potenciaDeDez(v.sqlscale);
    QVariant valor;
    switch (v.sqltype & ~1) {
    case SQL_VARYING: valor = QString::fromUtf8(dado + sizeof(short), doBuffer<short>(dado)); break;
    // The whole width is taken, so a CHAR value keeps the spaces that fill it.
    case SQL_TEXT: valor = QString::fromUtf8(dado, v.sqllen); break;
    case SQL_INT64: {
        const qint64 n = doBuffer<qint64>(dado);
        valor = comEscala ? QVariant(double(n) * fator) : QVariant(n);
        break;
    }
    case SQL_LONG:
        if (v.sqllen == 4)
            valor = comEscala ? QVariant(doBuffer<qint32>(dado) * fator) : QVariant(doBuffer<qint32>(dado));
        else
            valor = QVariant(doBuffer<qint64>(dado));
        break;
    case SQL_SHORT:
        valor = comEscala ? QVariant(double(long(doBuffer<short>(dado))) * fator) : QVariant(int(doBuffer<short>(dado)));
        break;
    case SQL_FLOAT: valor = QVariant(double(doBuffer<float>(dado))); break;
    case SQL_DOUBLE: valor = QVariant(doBuffer<double>(dado)); break;
    case SQL_TIMESTAMP: {
        const auto t = doBuffer<ISC_TIMESTAMP>(dado);
        valor = QDateTime(kDataBase.addDays(t.timestamp_date), QTime(0, 0).addMSecs(int(t.timestamp_time / 10)));
        break;
    }
    case SQL_TYPE_TIME: valor = QTime(0, 0).addMSecs(int(doBuffer<ISC_TIME>(dado) / 10)); break;
    case SQL_TYPE_DATE: valor = kDataBase.addDays(doBuffer<ISC_DATE>(dado)); break;
    case SQL_BLOB: valor = leBlob(banco, transacao, dado); break;
    default: break;
    }
    // tipoDoValor announces a scaled integer as a double, so the value leaves as one; a value that
    // does not convert stays as it was read.
    if (comEscala) {
        QVariant duplo = valor;
        if (duplo.convert(QMetaType::fromType<double>()))
            valor = duplo;
    }
    return valor;
}

// The row a prepared statement stands on: each value read when asked, in
// the reading's transaction (a blob's bytes need it).
class LinhaDoComando final : public LinhaLida {
public:
    // Holds no data of its own: it points at the statement's buffers, which the next fetch
    // overwrites. A reading must take the values it wants before it returns from the row.
    LinhaDoComando(const XSQLDA* saida, isc_db_handle& banco, isc_tr_handle& transacao)
        : saida_(saida), banco_(banco), transacao_(transacao)
    {
    }
    QVariant value(int coluna) const override
    {
        // A column outside the row gives an invalid QVariant instead of reading past the
        // descriptors.
        return coluna >= 0 && coluna < saida_->sqld ? valorDe(saida_->sqlvar[coluna], banco_, transacao_) : QVariant();
    }

private:
    const XSQLDA* saida_;
    isc_db_handle& banco_;
    isc_tr_handle& transacao_;
};

// The error must be built before another client call reuses the same status. An SQL code of -1
// leaves the error's native code empty.
QSqlError erroDoBanco(const char* oQue, const ISC_STATUS* status, QSqlError::ErrorType tipo = QSqlError::StatementError)
{
    const ISC_LONG codigo = isc_sqlcode(status);
    return QSqlError(QString::fromLatin1(oQue), textoDoStatus(status), tipo,
                     codigo != -1 ? QString::number(codigo) : QString());
}

// The prepared statements of this thread's connection.
struct Guardados {
    // The connection handle the statements were prepared on; they mean nothing on another one.
    isc_db_handle banco = 0;
    // The key is the exact text, so a difference in spacing makes another statement. When a read
    // returns, the same texts are here and in usados.
    QHash<QString, std::shared_ptr<Comando>> porTexto;
    QSet<QString> doDriver;  // statements read through the driver (kinds not read here)
    std::list<QString> usados;  // the most recently used first

    // Each statement is dropped by hand before the clear, because a reading's own shared_ptr would
    // otherwise keep it prepared on a connection about to close.
    void esquece()
    {
        // A reading still running one finds it gone and fails.
        for (const auto& c : std::as_const(porTexto))
            c->solta();
        porTexto.clear();
        doDriver.clear();
        usados.clear();
        banco = 0;
    }
};

Guardados& guardados()
{
    // Each thread gets its own set, while the closing step below is registered once for the whole
    // process, at the first use.
    thread_local Guardados g;
    // The statements go before the connection closes.
    static const bool registrado = (aoFecharAConexao([] { esqueceComandosGuardados(); }), true);
    Q_UNUSED(registrado);
    return g;
}

}  // namespace

std::optional<isc_db_handle> alcaDoBanco(const QSqlDatabase& banco)
{
    const QVariant alca = banco.isOpen() && banco.driver() ? banco.driver()->handle() : QVariant();
    // The type is checked before the cast below: a driver of another database gives a handle of
    // another type, and reading that as Firebird's would be undefined.
    if (!alca.isValid() || alca.metaType() != QMetaType::fromType<isc_db_handle>())
        return std::nullopt;
    const isc_db_handle h = *static_cast<const isc_db_handle*>(alca.constData());
    if (!h)
        return std::nullopt;
    return h;
}

namespace {

// Judges by the text alone. A query that starts with WITH or with a comment is left to the driver.
// So is WITH LOCK, since its locks would end with the short transaction each read here commits.
bool ehSelectSimples(const QString& sql)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trava(QStringLiteral("\\bWITH\\s+LOCK\\b"), QRegularExpression::CaseInsensitiveOption);
    return inicio.match(sql).hasMatch() && !trava.match(sql).hasMatch();
}

// Prepares `sql` in `transacao`; nothing when the statement is not a
// SELECT of the kinds read here (it is then read through the driver).
std::shared_ptr<Comando> prepara(isc_db_handle& banco, isc_tr_handle& transacao, const QString& sql, QSqlError* erro)
{
    ISC_STATUS_ARRAY status;
    auto c = std::make_shared<Comando>();
    // A null return has two meanings, told apart by erro: set, the database refused the statement;
    // untouched, the statement is just not one to be read here.
    if (isc_dsql_allocate_statement(status, &banco, &c->alca)) {
        *erro = erroDoBanco("Could not allocate statement", status);
        return nullptr;
    }
    c->saida = std::make_unique<DescricaoSql>(40);
    const QByteArray texto = sql.toUtf8();
    if (isc_dsql_prepare(status, &transacao, &c->alca, 0, texto.constData(), SQL_DIALECT_V6, c->saida->da())) {
        *erro = erroDoBanco("Could not prepare statement", status);
        // The error was built first, because this call writes over the same status.
        isc_dsql_free_statement(status, &c->alca, DSQL_drop);
        return nullptr;
    }
    // Drops the statement and zeroes the handle, so Comando's destructor has nothing left to drop,
    // and returns null without setting erro.
    const auto solta = [&] {
        isc_dsql_free_statement(status, &c->alca, DSQL_drop);
        c->alca = 0;
        return std::shared_ptr<Comando>();
    };
    // The server says what kind of statement it is, as the text cannot tell a SELECT ... FOR
    // UPDATE, which has a kind of its own. The answer is one byte naming the item, two bytes of
    // length and then the value, hence the offsets 1 and 3.
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    if (isc_dsql_sql_info(status, &c->alca, sizeof pedido, pedido, sizeof resposta, resposta)
        || resposta[0] != isc_info_sql_stmt_type
        || isc_vax_integer(resposta + 3, static_cast<short>(isc_vax_integer(resposta + 1, 2))) != isc_info_sql_stmt_select)
        return solta();
    // sqld is how many columns there are and sqln how many fit. With 55 columns the first
    // description of 40 is too small, so one of 55 is made and filled again.
    if (c->saida->da()->sqld > c->saida->da()->sqln) {
        c->saida = std::make_unique<DescricaoSql>(c->saida->da()->sqld);
        if (isc_dsql_describe(status, &c->alca, SQLDA_VERSION1, c->saida->da()))
            return solta();
    }
    c->entrada = std::make_unique<DescricaoSql>(20);
    if (isc_dsql_describe_bind(status, &c->alca, SQLDA_VERSION1, c->entrada->da()))
        return solta();
    if (c->entrada->da()->sqld > c->entrada->da()->sqln) {
        c->entrada = std::make_unique<DescricaoSql>(c->entrada->da()->sqld);
        if (isc_dsql_describe_bind(status, &c->alca, SQLDA_VERSION1, c->entrada->da()))
            return solta();
    }
    for (int i = 0; i < c->saida->da()->sqld; ++i)
        if (!tipoConhecido(c->saida->da()->sqlvar[i], true))
            return solta();
    for (int i = 0; i < c->entrada->da()->sqld; ++i)
        if (!tipoConhecido(c->entrada->da()->sqlvar[i], false))
            return solta();
    // Given only now, when both descriptors are final: a larger one replaces the first whole.
    c->saida->daBuffers();
    c->entrada->daBuffers();
    // Built once per prepare; each row read later starts as a copy of it.
    c->colunas = colunasDaDescricaoSql(c->saida->da());
    return c;
}

}  // namespace

// Describes a statement that somebody else prepared. The handle is copied and not freed here, as
// it stays its owner's; nullopt when it is not a Firebird statement handle or cannot be described.
std::optional<QSqlRecord> colunasDoComando(const QVariant& alca)
{
    if (!alca.isValid() || alca.metaType() != QMetaType::fromType<isc_stmt_handle>())
        return std::nullopt;
    isc_stmt_handle comando = *static_cast<const isc_stmt_handle*>(alca.constData());
    if (!comando)
        return std::nullopt;
    ISC_STATUS_ARRAY status;
    auto descricao = std::make_unique<DescricaoSql>(40);
    if (isc_dsql_describe(status, &comando, SQLDA_VERSION1, descricao->da()))
        return std::nullopt;
    if (descricao->da()->sqld > descricao->da()->sqln) {
        descricao = std::make_unique<DescricaoSql>(descricao->da()->sqld);
        if (isc_dsql_describe(status, &comando, SQLDA_VERSION1, descricao->da()))
            return std::nullopt;
    }
    return colunasDaDescricaoSql(descricao->da());
}

namespace {

QSqlRecord colunasDaDescricaoSql(const XSQLDA* descricao)
{
    QSqlRecord colunas;
    for (int i = 0; i < descricao->sqld; ++i) {
        const XSQLVAR& v = descricao->sqlvar[i];
        // The name is the alias, so a column renamed with AS is found under its new name.
        QSqlField campo(QString::fromLatin1(v.aliasname, v.aliasname_length).simplified(),
                        tipoDoValor(v.sqltype, v.sqlscale < 0), QString::fromLatin1(v.relname, v.relname_length));
        // The length is in bytes, and the precision below is the number of decimal places: 2 for
        // NUMERIC(10,2), not 10.
        campo.setLength(v.sqllen);
        campo.setPrecision(qAbs(v.sqlscale));
        campo.setRequiredStatus((v.sqltype & 1) == 0 ? QSqlField::Required : QSqlField::Optional);
        campo.setSqlType(v.sqltype);
        colunas.append(campo);
    }
    return colunas;
}

}  // namespace

QString textoDoStatus(const ISC_STATUS* status)
{
    QString texto;
    char linha[512];
    const ISC_STATUS* p = status;
    // Each call writes one message and moves p to the next, until none is left; a status usually
    // holds a general message followed by its details.
    while (fb_interpret(linha, sizeof linha, &p)) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" - ");
        texto += QString::fromUtf8(linha);
    }
    return texto;
}

// Looks only at how the statement begins, so one that opens with a comment, or changes the
// structure inside an EXECUTE BLOCK, is not recognised.
bool mudaAEstrutura(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

// Empties the calling thread's set only.
void esqueceComandosGuardados() { guardados().esquece(); }

// Every return of nullopt comes before the reading is told anything, so the caller can run the
// same statement by another path without rows being handed over twice.
std::optional<LidasDoComando> leComComandoGuardado(const QSqlDatabase& conexao, const QString& sql, const QVariantList& valores,
                                                   const LeituraDoComando* leitura)
{
    if (!ehSelectSimples(sql) || guardados().doDriver.contains(sql))
        return std::nullopt;
    auto banco = alcaDoBanco(conexao);
    if (!banco)
        return std::nullopt;
    Guardados& g = guardados();
    // The connection was reopened, or another one is in use: what was prepared on the old handle
    // cannot run on this one.
    if (g.banco != *banco) {
        g.esquece();
        g.banco = *banco;
    }
    // This shared_ptr keeps the statement alive should a read made from within the rows push it
    // out of the set.
    std::shared_ptr<Comando> c = g.porTexto.value(sql);
    // Read again while its rows are handed on (by the reading of one of
    // them): the cursor is that reading's.
    if (c && c->lendo)
        return std::nullopt;
    ISC_STATUS_ARRAY status;
    isc_tr_handle transacao = 0;
    LidasDoComando r;
    // Takes the error from status first and rolls back with a status of its own, so the rollback
    // cannot hide the reason. Rows collected so far are cleared; those already handed to a reading
    // stay with it.
    const auto falhou = [&](const char* oQue, QSqlError::ErrorType tipo = QSqlError::StatementError) {
        r.erro = erroDoBanco(oQue, status, tipo);
        r.ok = false;
        r.linhas.clear();
        if (transacao) {
            ISC_STATUS_ARRAY desfazer;
            isc_rollback_transaction(desfazer, &transacao);
        }
        return r;
    };
    // As the driver's own read: a snapshot, with the program's bounded wait
    // for a locked row.
    const QByteArray parametros = parametrosComEsperaLimitada({isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency});
    struct {
        isc_db_handle* banco;
        int tamanho;
        const char* parametros;
    } doBanco{&*banco, int(parametros.size()), parametros.constData()};  // isc_start_multiple's layout of a database
    if (isc_start_multiple(status, &transacao, 1, &doBanco))
        return falhou("Could not start transaction", QSqlError::TransactionError);
    if (c) {
        // Taken out of its place in the order of use, to go back in at the front below.
        g.usados.remove(sql);
    } else {
        QSqlError erro;
        c = prepara(*banco, transacao, sql, &erro);
        if (!c) {
            isc_rollback_transaction(status, &transacao);
            // No error means the statement is of a kind not read here. Its text is remembered, up
            // to 1024 of them, so the next read skips the prepare; beyond that it is prepared and
            // refused each time.
            if (!erro.isValid()) {
                if (g.doDriver.size() < 4 * kGuardados)
                    g.doDriver.insert(sql);
                return std::nullopt;
            }
            r.erro = erro;
            return r;
        }
        // With 256 kept, a new text drops the one unused for longest. If an outer reading is still
        // running that one, it is freed when that reading ends.
        if (g.porTexto.size() >= kGuardados && !g.usados.empty()) {
            g.porTexto.remove(g.usados.back());
            g.usados.pop_back();
        }
        g.porTexto.insert(sql, c);
    }
    // Done before the count of values is checked, so that every text in porTexto is also in usados
    // whichever way the read ends.
    g.usados.push_front(sql);
    XSQLDA* entrada = c->entrada->da();
    // A wrong number of values is left to the other path to report; the statement itself is good
    // and stays prepared.
    if (entrada->sqld != valores.size()) {
        isc_rollback_transaction(status, &transacao);
        return std::nullopt;
    }
    for (int i = 0; i < entrada->sqld; ++i)
        preenche(entrada->sqlvar[i], valores[i]);
    if (isc_dsql_execute(status, &transacao, &c->alca, SQLDA_VERSION1, entrada))
        return falhou("Unable to execute query", QSqlError::UnknownError);
    XSQLDA* saida = c->saida->da();
    // Marks the statement as in use until the function is left by whatever way, an exception from
    // the reading included.
    struct Lendo {
        Comando& c;
        explicit Lendo(Comando& comando) : c(comando) { c.lendo = true; }
        ~Lendo() { c.lendo = false; }
    } lendo(*c);
    // Called once before the first row, even when there are no rows, so a reading can clear what
    // it gathers here.
    if (leitura)
        leitura->colunas(c->colunas);
    const LinhaDoComando lida(saida, *banco, transacao);
    for (;;) {
        const ISC_STATUS buscada = isc_dsql_fetch(status, &c->alca, SQLDA_VERSION1, saida);
        // 100 is the client library's answer for no more rows; any other value but zero is an
        // error.
        if (buscada == 100)
            break;
        if (buscada) {
            falhou("Could not fetch next item");
            ISC_STATUS_ARRAY fechamento;
            // DSQL_close ends the cursor and keeps the statement prepared, so the next read can
            // execute it again. It has its own status, the error being already in r.
            isc_dsql_free_statement(fechamento, &c->alca, DSQL_close);
            return r;
        }
        if (leitura) {
            leitura->linha(lida);
            continue;
        }
        QSqlRecord linha = c->colunas;
        for (int i = 0; i < saida->sqld; ++i)
            linha.setValue(i, lida.value(i));
        r.linhas.append(std::move(linha));
    }
    // The cursor has to be closed on success too, or the next execute of the kept statement would
    // find it open.
    if (isc_dsql_free_statement(status, &c->alca, DSQL_close))
        return falhou("Unable to close statement", QSqlError::UnknownError);
    // A failed commit makes the whole read fail, and the collected rows are cleared with it; ok is
    // set only after this point.
    if (isc_commit_transaction(status, &transacao))
        return falhou("Unable to commit transaction", QSqlError::TransactionError);
    r.ok = true;
    return r;
}

}  // namespace db
