#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "db/RegistroDoBanco.h"

#include "db/ComandosGuardados.h"
#include "db/Conexao.h"
#include "db/Travas.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <optional>

namespace db {

namespace {

bool contemAlgum(const QString& texto, std::initializer_list<const char*> trechos)
{
    for (const char* t : trechos)
        if (texto.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

// UPDATE, INSERT or DELETE ... RETURNING and EXECUTE PROCEDURE give one
// row at most, and the driver goes on giving that row for as long as it is
// asked: it is read once.
bool linhaUnica(const QString& sql)
{
    const QString texto = sql.trimmed();
    if (texto.startsWith(QLatin1String("EXECUTE PROCEDURE"), Qt::CaseInsensitive))
        return true;
    static const QRegularExpression retorno(QStringLiteral("\\bRETURNING\\b"), QRegularExpression::CaseInsensitiveOption);
    return !texto.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && texto.contains(retorno);
}

QSqlError erroSemConexao()
{
    return QSqlError(QStringLiteral("Database not open"), QString(), QSqlError::ConnectionError);
}

// With a reading, the rows go to it as they are read and none is kept.
using Leitura = LeituraDoComando;

// The number of the transaction a conflict waited for, when the server gave it.
qint64 transacaoQueSegura(const QSqlError& erro)
{
    static const QRegularExpression numero(QStringLiteral("concurrent transaction number is (\\d+)"));
    const QRegularExpressionMatch m = numero.match(erro.databaseText() + QLatin1Char('\n') + erro.driverText());
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The marker of an error whose holder was looked up, with who it is.
const QString kEmUso = QStringLiteral("em uso por ");

// A conflict whose holding transaction is still at work after the wait
// ran out: the error names who holds the rows (the marker and the holder
// in front of the database's text).
QSqlError comQuemSegura(const QSqlError& erro)
{
    if (tipoDaFalha(erro) != Falha::Conflito || erro.databaseText().startsWith(kEmUso))
        return erro;
    const qint64 transacao = transacaoQueSegura(erro);
    if (transacao <= 0)
        return erro;
    const QString quem = quemSeguraATransacao(transacao);
    if (quem.isEmpty())
        return erro;
    return QSqlError(erro.driverText(), kEmUso + quem + QLatin1Char('\n') + erro.databaseText(), erro.type(),
                     erro.nativeErrorCode());
}

Resultado executaPreparada(QSqlQuery& q, const QString& sql, const QVariantList& valores, const Leitura* leitura);

Resultado executaUmaVez(const QString& sql, const QVariantList& valores, const Leitura* leitura)
{
    Resultado r;
    QSqlDatabase banco = ibdb();
    if (!banco.isOpen()) {
        r.erro = erroSemConexao();
        r.falha = Falha::SemConexao;
        return r;
    }
    if (mudaAEstrutura(sql))
        esqueceComandosGuardados();
    else if (!unidadeDeTrabalhoAberta())
        if (std::optional<LidasDoComando> lidas = leComComandoGuardado(banco, sql, valores, leitura)) {
            r.ok = lidas->ok;
            r.linhas = std::move(lidas->linhas);
            r.erro = lidas->erro;
            r.falha = tipoDaFalha(r.erro);
            return r;
        }
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        r.erro = q.lastError();
        r.falha = tipoDaFalha(r.erro);
        return r;
    }
    return executaPreparada(q, sql, valores, leitura);
}

// A statement prepared on q (sql its text) run with valores bound in order.
Resultado executaPreparada(QSqlQuery& q, const QString& sql, const QVariantList& valores, const Leitura* leitura)
{
    Resultado r;
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        r.erro = comQuemSegura(q.lastError());
        r.falha = tipoDaFalha(r.erro);
        return r;
    }
    if (q.isSelect() && leitura) {
        leitura->colunas(colunasDe(q));
        const LinhaDaConsulta linha(q);
        while (q.next())
            leitura->linha(linha);
        if (q.lastError().isValid()) {
            r.erro = q.lastError();
            r.falha = tipoDaFalha(r.erro);
            return r;
        }
    } else if (q.isSelect()) {
        const bool umaSo = linhaUnica(sql);
        // Every row is a copy of one record that holds the column definitions
        // once; the driver would build them anew for each row, and a report of
        // a hundred thousand rows would carry a hundred thousand copies.
        const QSqlRecord colunas = colunasDe(q);
        while (q.next()) {
            r.linhas.append(linhaDe(q, colunas));
            if (umaSo)
                break;
        }
        if (umaSo)
            r.afetadas = q.numRowsAffected();
        if (q.lastError().isValid()) {
            r.linhas.clear();
            r.erro = q.lastError();
            r.falha = tipoDaFalha(r.erro);
            return r;
        }
    } else {
        r.afetadas = q.numRowsAffected();
        // The count is asked of the database after the statement ran: a
        // connection that fell in between leaves it, and what the statement
        // did, unknown.
        if (r.afetadas < 0 && q.lastError().isValid()) {
            r.erro = q.lastError();
            r.falha = tipoDaFalha(r.erro);
            return r;
        }
    }
    r.ok = true;
    return r;
}

}  // namespace

namespace {

std::function<void(const QString&)>& registroDoBanco()
{
    static std::function<void(const QString&)> registra;
    return registra;
}

}  // namespace

void defineRegistroDoBanco(std::function<void(const QString&)> registra) { registroDoBanco() = std::move(registra); }

Falha tipoDaFalha(const QSqlError& erro)
{
    if (!erro.isValid())
        return Falha::Nenhuma;
    const QString texto = erro.databaseText() + QLatin1Char('\n') + erro.driverText();
    if (contemAlgum(texto, {"update conflicts with concurrent update", "deadlock", "lock conflict on no wait",
                            "lock time-out on wait transaction"}))
        return Falha::Conflito;
    if (erro.nativeErrorCode() == QLatin1String("-902") || erro.type() == QSqlError::ConnectionError
        || contemAlgum(texto, {"connection shutdown", "connection lost", "error reading data from the connection",
                               "error writing data to the connection", "unable to complete network request",
                               "connection rejected by remote", "database not open", "no active connection",
                               "invalid database handle"}))
        return Falha::SemConexao;
    return Falha::Outra;
}

bool chaveJaGravada(const QSqlError& erro)
{
    if (!erro.isValid())
        return false;
    return erro.nativeErrorCode() == QLatin1String("335544665") || erro.nativeErrorCode() == QLatin1String("-803")
           || contemAlgum(erro.databaseText() + QLatin1Char('\n') + erro.driverText(),
                          {"violation of PRIMARY or UNIQUE KEY constraint"});
}

bool emUsoPorOutraEstacao(const QSqlError& erro) { return comQuemSegura(erro).databaseText().startsWith(kEmUso); }

bool emUso(const Resultado& r) { return !r.ok && emUsoPorOutraEstacao(r.erro); }

QString mensagemDaFalha(const QSqlError& erroDoBanco)
{
    const QSqlError erro = comQuemSegura(erroDoBanco);
    const QString proprio = erro.text().trimmed();
    const QString detalhe = proprio.isEmpty() ? QString() : QStringLiteral("\n(") + proprio + QLatin1Char(')');
    switch (tipoDaFalha(erro)) {
    case Falha::Nenhuma:
        return {};
    case Falha::Conflito:
        // The database's own words on the lock ("deadlock - update conflicts
        // with concurrent update ...") help no clerk: they go to the log.
        if (registroDoBanco() && !proprio.isEmpty())
            registroDoBanco()(proprio);
        if (erro.databaseText().startsWith(kEmUso)) {
            const QString quem = erro.databaseText().mid(kEmUso.size()).section(QLatin1Char('\n'), 0, 0);
            return QStringLiteral("Estes dados estão em uso na estação %1 há mais de %2 segundos; nada foi gravado. "
                                  "Tente outra vez quando aquela estação terminar.")
                .arg(quem)
                .arg(esperaPorTrava());
        }
        return QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo; nada foi gravado. "
                              "Carregue os dados de novo e tente outra vez.");
    case Falha::SemConexao:
        return QStringLiteral("Não foi possível falar com o banco de dados (o servidor está fora do ar ou a conexão "
                              "caiu); nada foi gravado. Verifique a rede e o servidor e tente outra vez.")
               + detalhe;
    case Falha::Outra:
        break;
    }
    // The program looks for a row before it adds one: the key was taken by
    // another workstation between that look and the insert. The database's
    // words name a constraint, which helps no clerk: they go to the log.
    // A title's identity or nosso número taken (the UX_XOVDCAR indexes) is
    // named by the callers, which read those words.
    if (chaveJaGravada(erro)
        && !contemAlgum(erro.databaseText() + QLatin1Char('\n') + erro.driverText(), {"UX_XOVDCAR"})) {
        if (registroDoBanco() && !proprio.isEmpty())
            registroDoBanco()(proprio);
        return QStringLiteral("Outra estação acaba de gravar o mesmo registro; nada foi gravado. "
                              "Carregue os dados de novo e tente outra vez.");
    }
    // A value the statement could not hold (a text longer than its column,
    // a number too large) is the user's to correct: told in Portuguese.
    if (contemAlgum(erro.databaseText() + QLatin1Char('\n') + erro.driverText(),
                    {"arithmetic exception, numeric overflow, or string truncation", "string right truncation",
                     "numeric value is out of range"}))
        return QStringLiteral("Um valor não cabe no campo do banco de dados (um texto longo demais ou um número "
                              "grande demais); nada foi lido nem gravado. Corrija o valor e tente outra vez.");
    return QStringLiteral("Erro do banco de dados: ") + proprio;
}

QString mensagemDaConfirmacaoIncerta(const QSqlError& erro)
{
    const QString proprio = erro.text().trimmed();
    return QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era confirmada: não se sabe se "
                          "foi gravada. Confira o que está gravado antes de repetir a operação.")
           + (proprio.isEmpty() ? QString() : QStringLiteral("\n(") + proprio + QLatin1Char(')'));
}

QString mensagemDaFalha(const QString& textoDoBanco)
{
    if (textoDoBanco.trimmed().isEmpty())
        return {};
    // A text that is already one of these messages stays as it is.
    for (const QString& prefixo : {QStringLiteral("Outra estação alterou"), QStringLiteral("Outra estação acaba de gravar"), QStringLiteral("Não foi possível falar com o banco"),
                                   QStringLiteral("Erro do banco de dados:"), QStringLiteral("Um valor não cabe"),
                                   QStringLiteral("Estes dados estão em uso na estação"),
                                   QStringLiteral("A conexão com o banco de dados caiu")})
        if (textoDoBanco.startsWith(prefixo))
            return textoDoBanco;
    return mensagemDaFalha(QSqlError(QString(), textoDoBanco, QSqlError::UnknownError));
}

QString alteradoPorOutraEstacao(const QString& oQue)
{
    return oQue
           + QStringLiteral(" foi alterado por outra estação depois de carregado; nada foi gravado. "
                            "Carregue os dados de novo e tente outra vez.");
}

Resultado Resultado::comLinhas(QList<QSqlRecord> linhas)
{
    Resultado r;
    r.ok = true;
    r.linhas = std::move(linhas);
    return r;
}

namespace {

Resultado executaReconectando(const QString& sql, const QVariantList& valores, const Leitura* leitura)
{
    const bool deveEstarAberta = ibdb().isOpen() || conexaoPerdida();
    Resultado r = executaUmaVez(sql, valores, leitura);
    if (r.falha != Falha::SemConexao || !deveEstarAberta)
        return r;
    if (unidadeDeTrabalhoAberta()) {
        marcaConexaoPerdida();
        return r;  // the unit's transaction is gone with the connection
    }
    if (!reconecta())
        return r;
    return executaUmaVez(sql, valores, leitura);
}

}  // namespace

Resultado executa(const QString& sql, const QVariantList& valores)
{
    return executaReconectando(sql, valores, nullptr);
}

Resultado percorre(const QString& sql, const QVariantList& valores,
                   const std::function<void(const QSqlRecord& colunas)>& colunas,
                   const std::function<void(const LinhaLida& linha)>& linha)
{
    const Leitura leitura{colunas, linha};
    return executaReconectando(sql, valores, &leitura);
}

Resultado executa(const QString& sql, const QVariantList& valores, QString* erro)
{
    Resultado r = executa(sql, valores);
    if (!r && erro)
        *erro = r.mensagem();
    return r;
}

Falhou falhaDaLeitura(const Resultado& resultado, const QString& titulo, const QString& texto)
{
    return {titulo, texto + QLatin1Char('\n') + resultado.mensagem()};
}

QSqlRecord colunasDe(const QSqlQuery& q)
{
    if (!q.isActive())
        return {};
    const std::optional<QSqlRecord> colunas = colunasDoComando(q.result() ? q.result()->handle() : QVariant());
    return colunas ? *colunas : q.record();  // not a Firebird statement
}

QSqlRecord linhaDe(const QSqlQuery& q, const QSqlRecord& colunas)
{
    QSqlRecord linha = colunas;
    if (q.isValid())
        for (int c = 0; c < linha.count(); ++c)
            linha.setValue(c, q.value(c));
    return linha;
}

ComandoDaUnidade::ComandoDaUnidade(QString sql) : sql_(std::move(sql)) {}

ComandoDaUnidade::~ComandoDaUnidade() = default;

Resultado ComandoDaUnidade::executa(const QVariantList& valores) { return roda(valores, nullptr, nullptr); }

Resultado ComandoDaUnidade::executa(const QVariantList& valores, QString* erro)
{
    Resultado r = executa(valores);
    if (!r && erro)
        *erro = r.mensagem();
    return r;
}

Resultado ComandoDaUnidade::percorre(const QVariantList& valores, const std::function<void(const QSqlRecord& colunas)>& colunas,
                                     const std::function<void(const LinhaLida& linha)>& linha)
{
    return roda(valores, &colunas, &linha);
}

Resultado ComandoDaUnidade::roda(const QVariantList& valores, const std::function<void(const QSqlRecord&)>* colunas,
                                 const std::function<void(const LinhaLida&)>* linha)
{
    const std::optional<Leitura> comLeitura =
        colunas && linha ? std::optional<Leitura>(Leitura{*colunas, *linha}) : std::nullopt;
    const Leitura* leitura = comLeitura ? &*comLeitura : nullptr;
    if (!unidadeDeTrabalhoAberta()) {
        preparada_.reset();
        return executaReconectando(sql_, valores, leitura);
    }
    if (!ibdb().isOpen()) {
        Resultado r;
        r.erro = erroSemConexao();
        r.falha = Falha::SemConexao;
        return r;
    }
    // The driver's statement keeps the transaction it was prepared in: a
    // new transaction of the unit prepares it again.
    if (!preparada_ || transacao_ != transacaoDaUnidadeDeTrabalho()) {
        preparada_ = std::make_unique<QSqlQuery>(ibdb());
        preparada_->setForwardOnly(true);
        if (!preparada_->prepare(sql_)) {
            Resultado r;
            r.erro = preparada_->lastError();
            r.falha = tipoDaFalha(r.erro);
            preparada_.reset();
            if (r.falha == Falha::SemConexao)
                marcaConexaoPerdida();
            return r;
        }
        transacao_ = transacaoDaUnidadeDeTrabalho();
    }
    Resultado r = executaPreparada(*preparada_, sql_, valores, leitura);
    preparada_->finish();
    // The unit's transaction is gone with the connection.
    if (r.falha == Falha::SemConexao)
        marcaConexaoPerdida();
    return r;
}

}  // namespace db
