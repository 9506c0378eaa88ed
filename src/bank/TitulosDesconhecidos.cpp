#include "bank/TitulosDesconhecidos.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bank {

namespace {

QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

}  // namespace

Registro registraDesconhecido(const PagamentoDesconhecido& p, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRNUMUNI = ? AND BXERRANOLET = ? AND BXERRNOSSO = ?"));
    q.addBindValue(p.unidade);
    q.addBindValue(p.ano);
    q.addBindValue(p.nossoNumero);
    if (!q.exec() || !q.next()) {
        if (erro)
            *erro = q.lastError().text();
        return Registro::Falhou;
    }
    if (q.value(0).toInt() > 0)
        return Registro::JaExistia;
    QSqlQuery ins(db::ibdb());
    ins.prepare(QStringLiteral("INSERT INTO XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRDATPAG, BXERRVALMUL, "
                               "BXERRVALPAG, BXERRDATCRE, BXERRDATREG, BXERRBAIXOU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N')"));
    for (const QVariant& v : {QVariant(p.unidade), QVariant(p.ano), QVariant(p.nossoNumero), dataOuNulo(p.dataPagamento),
                              QVariant(p.multa), QVariant(p.valorPago), dataOuNulo(p.dataCredito),
                              QVariant(QDateTime::currentDateTime())})
        ins.addBindValue(v);
    if (!ins.exec()) {
        if (erro)
            *erro = ins.lastError().text();
        return Registro::Falhou;
    }
    return Registro::Gravado;
}

QList<QSqlRecord> listaDesconhecidos(const QString& unidade, const QString& ano, bool baixados, bool* ok)
{
    QList<QSqlRecord> linhas;
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRDATPAG, BXERRVALMUL, BXERRVALPAG, "
                             "BXERRDATCRE, BXERRDATREG, BXERRBAIXOU FROM XOVDBXERR "
                             "WHERE BXERRNUMUNI = ? AND BXERRANOLET = ? AND BXERRBAIXOU = ? ORDER BY BXERRNOSSO"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(baixados ? QStringLiteral("S") : QStringLiteral("N"));
    const bool certo = q.exec();
    while (certo && q.next())
        linhas.append(q.record());
    if (ok)
        *ok = certo;
    return linhas;
}

bool baixaDesconhecido(const QString& unidade, const QString& ano, const QString& nossoNumero, QString* erro)
{
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDBXERR SET BXERRBAIXOU = 'S' "
                             "WHERE BXERRNUMUNI = ? AND BXERRANOLET = ? AND BXERRNOSSO = ?"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(nossoNumero);
    if (trabalho.iniciada() && q.exec() && q.numRowsAffected() == 1 && trabalho.commit())
        return true;
    if (erro)
        *erro = !trabalho.erro().isEmpty() ? trabalho.erro()
              : q.lastError().isValid() && !q.lastError().text().trimmed().isEmpty() ? q.lastError().text()
                                                                                     : QStringLiteral("registro não encontrado");
    return false;
}

}  // namespace bank
