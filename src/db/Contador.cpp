#include "db/Contador.h"

#include "db/Banco.h"
#include "db/ComandosGuardados.h"
#include "db/Recibo.h"
#include "db/Travas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include <cstdlib>
#include <optional>
#include <ibase.h>
#include <vector>

namespace db {

namespace {

// Tries of a take that met another workstation's take of the same row.
constexpr int kTentativas = 20;


// The statement in its own transaction, on the program's attachment; the
// transaction is committed when all went well and rolled back otherwise.
class Execucao {
public:
    explicit Execucao(isc_db_handle banco) : banco_(banco) {}
    ~Execucao()
    {
        if (comando_)
            isc_dsql_free_statement(status_, &comando_, DSQL_drop);
        if (transacao_)
            isc_rollback_transaction(status_, &transacao_);
    }

    // Starts the transaction: its wait for a locked row is bounded (the
    // program's setting), or none at all with semEspera.
    bool inicia(bool semEspera = false)
    {
        const QByteArray tpb =
            parametrosComEsperaLimitada({isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version});
        const char tpbSemEspera[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_nowait};
        return !(semEspera ? isc_start_transaction(status_, &transacao_, 1, &banco_,
                                                   static_cast<unsigned short>(sizeof tpbSemEspera), tpbSemEspera)
                           : isc_start_transaction(status_, &transacao_, 1, &banco_,
                                                   static_cast<unsigned short>(tpb.size()), tpb.constData()));
    }

    // The statement in its own transaction, committed when all went well.
    Resultado executa(const QString& sql, const QVariantList& valores)
    {
        if (!inicia())
            return falha();
        Resultado r = passo(sql, valores);
        if (r.ok && !confirma())
            return falha();
        return r;
    }

    // One statement in the started transaction, its first column back when
    // it returns a row (rows changed in afetadas).
    Resultado passo(const QString& sql, const QVariantList& valores)
    {
        if (isc_dsql_allocate_statement(status_, &banco_, &comando_))
            return falha();
        DescricaoSql saida(1);
        const QByteArray texto = sql.toUtf8();
        if (isc_dsql_prepare(status_, &transacao_, &comando_, 0, texto.constData(), SQL_DIALECT_V6, saida.get()))
            return falha();
        DescricaoSql entrada(int(valores.size()));
        if (isc_dsql_describe_bind(status_, &comando_, SQLDA_VERSION1, entrada.get()))
            return falha();
        if (entrada->sqld != valores.size() || saida->sqld > 1)
            return falha(QStringLiteral("o comando do contador não tem os valores esperados"));
        std::vector<QByteArray> textos(valores.size());
        std::vector<ISC_INT64> inteiros(valores.size());
        std::vector<short> nulos(valores.size());
        for (qsizetype i = 0; i < valores.size(); ++i) {
            XSQLVAR& v = entrada->sqlvar[i];
            const QVariant& valor = valores[i];
            nulos[i] = valor.isNull() ? -1 : 0;
            v.sqlind = &nulos[i];
            v.sqlscale = 0;
            const int tipo = valor.typeId();
            if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt) {
                inteiros[i] = valor.toLongLong();
                v.sqltype = SQL_INT64 + 1;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<ISC_SCHAR*>(&inteiros[i]);
            } else {
                textos[i] = valor.toString().toUtf8();
                v.sqltype = SQL_TEXT + 1;
                v.sqlsubtype = 4;  // UTF8
                v.sqllen = static_cast<ISC_SHORT>(textos[i].size());
                v.sqldata = textos[i].data();
            }
        }
        ISC_INT64 numero = 0;
        short numeroNulo = 0;
        if (saida->sqld == 1) {
            XSQLVAR& v = saida->sqlvar[0];
            v.sqltype = SQL_INT64 + 1;
            v.sqlscale = 0;
            v.sqllen = sizeof(ISC_INT64);
            v.sqldata = reinterpret_cast<ISC_SCHAR*>(&numero);
            v.sqlind = &numeroNulo;
        }
        // A block that returns its row with SUSPEND is read as a query.
        const char pedido[] = {isc_info_sql_stmt_type};
        char resposta[16] = {};
        if (isc_dsql_sql_info(status_, &comando_, sizeof pedido, pedido, sizeof resposta, resposta))
            return falha();
        const bool consulta = resposta[0] == isc_info_sql_stmt_type
                              && isc_vax_integer(resposta + 3, static_cast<short>(isc_vax_integer(resposta + 1, 2)))
                                     == isc_info_sql_stmt_select;
        if (consulta) {
            if (isc_dsql_execute(status_, &transacao_, &comando_, SQLDA_VERSION1, entrada.get()))
                return falha();
            const ISC_STATUS lida = isc_dsql_fetch(status_, &comando_, SQLDA_VERSION1, saida.get());
            if (lida == 100)
                numeroNulo = -1;
            else if (lida)
                return falha();
        } else if (isc_dsql_execute2(status_, &transacao_, &comando_, SQLDA_VERSION1, entrada.get(),
                                     saida->sqld == 1 ? saida.get() : nullptr)) {
            return falha();
        }
        int afetadas = -1;
        const char pedidoDeContagem[] = {isc_info_sql_records};
        char contagem[64] = {};
        if (!consulta && !isc_dsql_sql_info(status_, &comando_, sizeof pedidoDeContagem, pedidoDeContagem, sizeof contagem, contagem)
            && contagem[0] == isc_info_sql_records) {
            afetadas = 0;
            const char* p = contagem + 3;
            while (*p != isc_info_end && p < contagem + sizeof contagem - 3) {
                const char item = *p++;
                const short tamanho = static_cast<short>(isc_vax_integer(p, 2));
                p += 2;
                if (item == isc_info_req_update_count || item == isc_info_req_delete_count || item == isc_info_req_insert_count)
                    afetadas += int(isc_vax_integer(p, tamanho));
                p += tamanho;
            }
        }
        if (isc_dsql_free_statement(status_, &comando_, DSQL_drop))
            return falha();
        comando_ = 0;
        QSqlField campo(QStringLiteral("NUMERO"), QMetaType(QMetaType::LongLong));
        campo.setValue(saida->sqld == 1 && numeroNulo == 0 ? QVariant(qint64(numero)) : QVariant());
        QSqlRecord linha;
        linha.append(campo);
        Resultado r = Resultado::comLinhas({linha});
        r.afetadas = afetadas;
        return r;
    }

    bool confirma()
    {
        if (isc_commit_transaction(status_, &transacao_))
            return false;
        transacao_ = 0;
        return true;
    }

    // Why the last step failed.
    Resultado falhou() { return falha(); }

private:
    Resultado falha(const QString& propria = {})
    {
        Resultado r;
        QString texto = propria;
        ISC_LONG codigo = 0;
        if (texto.isEmpty()) {
            codigo = isc_sqlcode(status_);
            texto = textoDoStatus(status_);
        }
        r.erro = QSqlError(QStringLiteral("Não foi possível tomar o número"), texto, QSqlError::UnknownError,
                           codigo ? QString::number(codigo) : QString());
        r.falha = tipoDaFalha(r.erro);
        return r;
    }

    isc_db_handle banco_;
    isc_tr_handle transacao_ = 0;
    isc_stmt_handle comando_ = 0;
    ISC_STATUS_ARRAY status_{};
};

bool outraEstacaoChegouAntes(const Resultado& r)
{
    return !esperaEsgotada(r) && (r.falha == Falha::Conflito || chaveJaGravada(r.erro));
}

// A take that a run may give back: the row that records it, written in the
// take's own transaction.
struct Emprestimo {
    QString id;
    QString devolucao;  // which give-back: the hash of its statement
};

QString valoresEmTexto(const QVariantList& valores)
{
    QJsonArray lista;
    for (const QVariant& v : valores) {
        const int tipo = v.typeId();
        QJsonObject item;
        if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt)
            item[QStringLiteral("i")] = QString::number(v.toLongLong());
        else
            item[QStringLiteral("s")] = v.toString();
        lista.append(item);
    }
    return QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact));
}

std::optional<QVariantList> valoresDoTexto(const QString& texto)
{
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8());
    if (!documento.isArray())
        return std::nullopt;
    QVariantList valores;
    for (const QJsonValue& item : documento.array()) {
        const QJsonObject o = item.toObject();
        if (o.contains(QStringLiteral("i"))) {
            bool ok = false;
            const qint64 n = o.value(QStringLiteral("i")).toString().toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            valores << QVariant(n);
        } else if (o.contains(QStringLiteral("s"))) {
            valores << QVariant(o.value(QStringLiteral("s")).toString());
        } else {
            return std::nullopt;
        }
    }
    return valores;
}

QString chaveDaDevolucao(const QString& devolucao)
{
    return QString::fromLatin1(QCryptographicHash::hash(devolucao.toUtf8(), QCryptographicHash::Sha1).toHex());
}

Resultado semConexao()
{
    Resultado r;
    r.erro = QSqlError(QStringLiteral("Database not open"), QString(), QSqlError::ConnectionError);
    r.falha = Falha::SemConexao;
    return r;
}

Resultado tomaUmaVez(const QString& sql, const QVariantList& valores, const Emprestimo* emprestimo = nullptr)
{
    const auto alca = alcaDoBanco(ibdb());
    if (!alca)
        return semConexao();
    Resultado r;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        QElapsedTimer relogio;
        relogio.start();
        Execucao execucao(*alca);
        if (!execucao.inicia()) {
            r = execucao.falhou();
        } else {
            r = execucao.passo(sql, valores);
            if (r.ok && emprestimo && !r.valor().isNull()) {
                QVariantList daDevolucao = valores;
                daDevolucao << r.valor();
                const Resultado registro = execucao.passo(
                    QStringLiteral("INSERT INTO MORVALINE_NUMERO_TOMADO (ID, DEVOLUCAO, VALORES, ESTACAO, TOMADO, CONEXAO) "
                                   "VALUES (?, ?, ?, ?, CURRENT_TIMESTAMP, CURRENT_CONNECTION)"),
                    {emprestimo->id, emprestimo->devolucao, valoresEmTexto(daDevolucao), estacaoDoRecibo()});
                if (!registro.ok)
                    r = registro;
            }
            if (r.ok && !execucao.confirma())
                r = execucao.falhou();
        }
        // The server tells a wait that ran out as the same update conflict
        // as a holder that committed: the time spent tells them apart.
        if (!r.ok && r.falha == Falha::Conflito && relogio.hasExpired(qint64(esperaPorTrava()) * 1000 - 500)) {
            r.erro = QSqlError(r.erro.driverText(),
                               QStringLiteral("lock time-out on wait transaction (%1 s) - ").arg(esperaPorTrava())
                                   + r.erro.databaseText(),
                               r.erro.type(), r.erro.nativeErrorCode());
            break;
        }
        if (r.ok || !outraEstacaoChegouAntes(r))
            break;
    }
    if (r.falha == Falha::SemConexao)
        marcaConexaoPerdida();
    return r;
}

// Drops the record of one take and gives its numbers back unless its run
// stored its work, in a transaction of its own that does not wait (a
// record another workstation is dropping is left to it) and that reads
// what is committed now.
void devolve(const QString& id, const QString& devolucao, const QVariantList& valores)
{
    const auto alca = alcaDoBanco(ibdb());
    if (!alca)
        return;
    Execucao execucao(*alca);
    if (!execucao.inicia(true))
        return;
    const Resultado apagado = execucao.passo(QStringLiteral("DELETE FROM MORVALINE_NUMERO_TOMADO WHERE ID = ?"), {id});
    if (!apagado.ok || apagado.afetadas != 1)
        return;
    const Resultado usado = execucao.passo(QStringLiteral("DELETE FROM MORVALINE_NUMERO_USADO WHERE ID = ?"), {id});
    if (!usado.ok)
        return;
    if (usado.afetadas == 0 && !execucao.passo(devolucao, valores).ok)
        return;
    execucao.confirma();
}

// The takes of this give-back by runs whose connection is gone: the numbers
// of one whose run never stored its work go back while they are still the
// last; the record of one whose run stored its work just goes.
// Only a connection that sees every attachment (the program's user) can
// tell a connection gone from one it cannot see.
void devolveDeConexoesEncerradas(const QString& devolucao, const QString& chave)
{
    const Resultado orfaos = executa(
        QStringLiteral("SELECT L.ID, L.VALORES FROM MORVALINE_NUMERO_TOMADO L WHERE L.DEVOLUCAO = ? "
                       "AND L.CONEXAO <> CURRENT_CONNECTION AND CURRENT_USER = 'SYSDBA' "
                       "AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = L.CONEXAO) "
                       "ORDER BY L.TOMADO DESC"),
        {chave});
    for (const QSqlRecord& linha : orfaos.linhas) {
        const auto valores = valoresDoTexto(linha.value(1).toString());
        if (valores)
            devolve(linha.value(0).toString().trimmed(), devolucao, *valores);
    }
}

}  // namespace

bool esperaEsgotada(const Resultado& r) { return r.erro.databaseText().contains(QLatin1String("lock time-out")); }

Resultado tomaDoContador(const QString& sql, const QVariantList& valores, const QString& devolucao)
{
    if (devolucao.isEmpty() || !unidadeDeTrabalhoAberta())
        return tomaUmaVez(sql, valores);
    const QString chave = chaveDaDevolucao(devolucao);
    devolveDeConexoesEncerradas(devolucao, chave);
    const Emprestimo emprestimo{QUuid::createUuid().toString(QUuid::WithoutBraces), chave};
    Resultado r = tomaUmaVez(sql, valores, &emprestimo);
    if (r.ok && !r.valor().isNull()) {
        // The run's unit says, with its work, that the numbers were used;
        // rolled back, the numbers go back here and then.
        executa(QStringLiteral("INSERT INTO MORVALINE_NUMERO_USADO (ID) VALUES (?)"), {emprestimo.id});
        QVariantList daDevolucao = valores;
        daDevolucao << r.valor();
        const QString id = emprestimo.id;
        aoDesfazerSemCommit([id, devolucao, daDevolucao] { devolve(id, devolucao, daDevolucao); });
    }
    return r;
}

}  // namespace db
