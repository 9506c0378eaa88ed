#include "printing/GravacaoDeCarnes.h"

#include "billing/RegrasDoTitulo.h"
#include "billing/TCarne.h"
#include "db/Banco.h"
#include "db/Consulta.h"

#include <QSqlError>
#include <QSqlQuery>

namespace carnes {

using db::Dinheiro;

std::optional<bool> nossoNumeroUsado(const QString& unidade, const QString& ano, const QString& nosso)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNOSSO = ?"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(nosso);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt() > 0;
}

QString faixaDeNossoNumeroOcupada(const QString& unidade, const QString& ano, qint64 primeiro, qint64 quantos)
{
    if (quantos <= 0)
        return {};
    const qint64 ultimo = primeiro + quantos - 1;
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT TRIM(CARNOSSO), CARNUMMAT, CARTIPPAG, CARNUMPAR FROM XOVDCAR WHERE CARNUMUNI = ? "
                       "AND CARANOLET = ? AND CARNOSSO IS NOT NULL ORDER BY CARNOSSO"),
        {unidade, ano});
    if (!r)
        return QStringLiteral("Não foi possível conferir os nossos números já dados: %1\nNada foi gravado.").arg(r.mensagem());
    // Read as numbers: "0501" is the bank's 501 as well.
    QStringList ocupados;
    for (const QSqlRecord& l : r.linhas) {
        bool ok = false;
        const qint64 numero = l.value(0).toString().toLongLong(&ok);
        if (ok && numero >= primeiro && numero <= ultimo)
            ocupados << QStringLiteral("%1 - RGM %2, tipo %3, parcela %4")
                            .arg(l.value(0).toString(), l.value(1).toString().trimmed(),
                                 l.value(2).toString().trimmed(), l.value(3).toString().trimmed());
    }
    if (ocupados.isEmpty())
        return {};
    return QStringLiteral("Os nossos números %1 a %2 desta geração não estão todos livres; já são de outros títulos:\n%3\n"
                          "Nada foi gravado. Escolha um nosso nº inicial a partir do qual haja %4 números livres.")
        .arg(primeiro)
        .arg(ultimo)
        .arg(ocupados.join(QLatin1Char('\n')))
        .arg(quantos);
}

std::optional<int> travaSequencia(const QString& unidade, const QString& ano)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = COALESCE(PARNUMSEQ, 0) "
                             "WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool gravaSequencia(const QString& unidade, const QString& ano, int proximo)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = ? WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"));
    q.addBindValue(proximo);
    q.addBindValue(unidade);
    q.addBindValue(ano);
    return q.exec() && q.next();
}

std::optional<Gravado> gravaTituloDoCarne(const TituloDoCarne& t, const QString& nosso, bool trocaNosso, QString* erro)
{
    auto falha = [erro, &t](const QString& motivo) -> std::optional<Gravado> {
        if (erro)
            *erro = billing::nossoNumeroDuplicado(motivo) ? billing::erroAoGravarTitulo(t.rgm, t.parcela, motivo) : motivo;
        return std::nullopt;
    };
    const bool evento = t.tipo == QLatin1String("E");
    const QString identidade = QStringLiteral("CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                              "AND CARNUMPAR = ?") +
                               (evento ? QStringLiteral(" AND CARCODEVE = ?") : QString());
    auto ligaIdentidade = [&](QSqlQuery& q) {
        for (const QString& v : {t.unidade, t.ano, t.rgm, t.tipo, t.parcela})
            q.addBindValue(v);
        if (evento)
            q.addBindValue(t.codigoEvento);
    };
    QSqlQuery busca(db::ibdb());
    busca.prepare(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE ") + identidade);
    ligaIdentidade(busca);
    if (!busca.exec())
        return falha(busca.lastError().text());
    bool existe = false;
    while (busca.next()) {
        existe = true;
        if (!billing::emAberto(busca.value(0).toDate()))
            return Gravado::Quitado;
    }
    if (existe) {
        if (!t.vencimento.isValid())
            return falha(QStringLiteral("vencimento inválido"));
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = ?, CARVALPAG = ?, CARDATVEN = ?, CARPERDES = ?") +
                  (trocaNosso ? QStringLiteral(", CARNOSSO = ?") : QString()) + QStringLiteral(" WHERE ") + identidade);
        q.addBindValue(t.valor.reais());
        q.addBindValue(t.valor.reais());
        q.addBindValue(t.vencimento);
        q.addBindValue(t.desconto.reais());
        if (trocaNosso)
            q.addBindValue(nosso);
        ligaIdentidade(q);
        if (!q.exec())
            return falha(q.lastError().text());
        return Gravado::Regravado;
    }
    billing::TCarne novo;
    novo.CARNUMUNI = t.unidade;
    novo.CARANOLET = t.ano;
    novo.CARNUMMAT = t.rgm;
    novo.CARNUMBAN = t.banco;
    novo.CARNUMPAR = t.parcela;
    novo.CARCODEVE = t.codigoEvento;
    novo.CARTIPPAG = t.tipo;
    novo.CARNOSSO = nosso;
    novo.CARCODIND = QStringLiteral("R$");
    novo.CARPERDES = t.desconto;
    novo.CARVALCAR = t.valor;
    novo.CARVALPAG = t.valor;
    novo.CARDATVEN = t.vencimento.isValid() ? t.vencimento : QDate();
    QString motivo;
    if (!novo.GravaCarne(&motivo))
        return falha(motivo);
    return Gravado::Novo;
}

}  // namespace carnes
