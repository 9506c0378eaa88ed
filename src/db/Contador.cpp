#include "db/Contador.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include <cstdlib>
#include <ibase.h>
#include <vector>

namespace db {

namespace {

// Tries of a take that met another workstation's take of the same row.
constexpr int kTentativas = 20;

// An XSQLDA of n variables, freed with it.
class Descritor {
public:
    explicit Descritor(int n) : n_(n < 1 ? 1 : n)
    {
        d_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n_)));
        d_->version = SQLDA_VERSION1;
        d_->sqln = static_cast<ISC_SHORT>(n_);
    }
    ~Descritor() { std::free(d_); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    XSQLDA* operator->() { return d_; }
    XSQLDA* get() { return d_; }

private:
    int n_;
    XSQLDA* d_;
};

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

    Resultado executa(const QString& sql, const QVariantList& valores)
    {
        const char espera = static_cast<char>(kEsperaPeloContador);
        const char tpb[] = {isc_tpb_version3, isc_tpb_write,        isc_tpb_read_committed, isc_tpb_rec_version,
                            isc_tpb_wait,     isc_tpb_lock_timeout, 1,                      espera};
        if (isc_start_transaction(status_, &transacao_, 1, &banco_, static_cast<unsigned short>(sizeof tpb), tpb))
            return falha();
        if (isc_dsql_allocate_statement(status_, &banco_, &comando_))
            return falha();
        Descritor saida(1);
        const QByteArray texto = sql.toUtf8();
        if (isc_dsql_prepare(status_, &transacao_, &comando_, 0, texto.constData(), SQL_DIALECT_V6, saida.get()))
            return falha();
        Descritor entrada(int(valores.size()));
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
        if (isc_dsql_free_statement(status_, &comando_, DSQL_drop))
            return falha();
        comando_ = 0;
        if (isc_commit_transaction(status_, &transacao_))
            return falha();
        transacao_ = 0;
        QSqlField campo(QStringLiteral("NUMERO"), QMetaType(QMetaType::LongLong));
        campo.setValue(saida->sqld == 1 && numeroNulo == 0 ? QVariant(qint64(numero)) : QVariant());
        QSqlRecord linha;
        linha.append(campo);
        return Resultado::comLinhas({linha});
    }

private:
    Resultado falha(const QString& propria = {})
    {
        Resultado r;
        QString texto = propria;
        ISC_LONG codigo = 0;
        if (texto.isEmpty()) {
            codigo = isc_sqlcode(status_);
            char linha[512];
            const ISC_STATUS* p = status_;
            while (fb_interpret(linha, sizeof linha, &p)) {
                if (!texto.isEmpty())
                    texto += QStringLiteral(" - ");
                texto += QString::fromUtf8(linha);
            }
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
    const QString texto = r.erro.databaseText();
    return !esperaEsgotada(r)
           && (r.falha == Falha::Conflito || texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY")));
}

Resultado tomaUmaVez(const QString& sql, const QVariantList& valores)
{
    QSqlDatabase banco = ibdb();
    const QVariant alca = banco.isOpen() && banco.driver() ? banco.driver()->handle() : QVariant();
    if (!alca.isValid() || alca.metaType() != QMetaType::fromType<isc_db_handle>()) {
        Resultado r;
        r.erro = QSqlError(QStringLiteral("Database not open"), QString(), QSqlError::ConnectionError);
        r.falha = Falha::SemConexao;
        return r;
    }
    Resultado r;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        QElapsedTimer relogio;
        relogio.start();
        r = Execucao(*static_cast<const isc_db_handle*>(alca.constData())).executa(sql, valores);
        // The server tells a wait that ran out as the same update conflict
        // as a holder that committed: the time spent tells them apart.
        if (!r.ok && r.falha == Falha::Conflito && relogio.hasExpired(qint64(kEsperaPeloContador) * 1000 - 500)) {
            r.erro = QSqlError(r.erro.driverText(),
                               QStringLiteral("lock time-out on wait transaction (%1 s) - ").arg(kEsperaPeloContador)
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

}  // namespace

bool esperaEsgotada(const Resultado& r) { return r.erro.databaseText().contains(QLatin1String("lock time-out")); }

Resultado tomaDoContador(const QString& sql, const QVariantList& valores, const QString& devolucao)
{
    Resultado r = tomaUmaVez(sql, valores);
    if (r.ok && !devolucao.isEmpty() && !r.valor().isNull() && unidadeDeTrabalhoAberta()) {
        QVariantList daDevolucao = valores;
        daDevolucao << r.valor();
        aoDesfazerSemCommit([devolucao, daDevolucao] { tomaUmaVez(devolucao, daDevolucao); });
    }
    return r;
}

}  // namespace db
