#include "printing/GravacaoDeCarnes.h"

#include "billing/RegrasDoTitulo.h"
#include "billing/TCarne.h"
#include "db/Banco.h"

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
    auto falha = [erro](const QString& motivo) -> std::optional<Gravado> {
        if (erro)
            *erro = motivo;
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
